#pragma once
// The process's count of GDI objects, and the check that repeating some
// work (repaints, skin switches, dialogs opened and closed) leaves that count
// where it was: the loop that every leak test runs, written once.

#include <cstring>
#include <functional>

#include <gtest/gtest.h>
#include <windows.h>
#include <winternl.h>

namespace gdi {

// GDI objects of this process. GetGuiResources answers 0 under Wine, so the
// GDI handle table that the system maps into every process (its address is
// in the process environment block) is counted instead: entries of a kernel
// pointer, the owning process id, a count, the handle's upper word, the
// object type and a user pointer. Stock objects (owner 0) count too; they do
// not change.
inline int GdiObjectCount()
{
    const DWORD reported = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    if (reported != 0)
        return static_cast<int>(reported);
#ifdef _WIN64
    constexpr std::size_t tableOffset = 0xF8, entrySize = 24, ownerOffset = 8, typeOffset = 14;
#else
    constexpr std::size_t tableOffset = 0x94, entrySize = 16, ownerOffset = 4, typeOffset = 10;
#endif
    using TQuery = NTSTATUS(WINAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);
    const auto query = reinterpret_cast<TQuery>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
    PROCESS_BASIC_INFORMATION info{};
    if (query == nullptr || query(GetCurrentProcess(), ProcessBasicInformation, &info, sizeof info, nullptr) != 0)
        return -1;
    const auto* peb = reinterpret_cast<const BYTE*>(info.PebBaseAddress);
    const BYTE* table = nullptr;
    std::memcpy(&table, peb + tableOffset, sizeof table);
    if (table == nullptr)
        return -1;
    const auto pid = static_cast<USHORT>(GetCurrentProcessId());
    int n = 0;
    for (std::size_t i = 0; i < 0x10000; ++i) {
        const BYTE* e = table + i * entrySize;
        USHORT owner = 0;
        USHORT type = 0;
        std::memcpy(&owner, e + ownerOffset, sizeof owner);
        std::memcpy(&type, e + typeOffset, sizeof type);
        n += type != 0 && (owner == pid || owner == 0);
    }
    return n;
}

// Whether Rounds calls of Step leave the GDI object count where it was.
// Step(0) .. Step(Warm - 1) run first, for what is made once and kept
// (caches, fonts, brushes); then Settle, when given (the painting that
// waits); then the count; then Step(Warm) .. Step(Warm + Rounds - 1) and
// Settle again. At most Slack objects more pass. A count that cannot be
// read fails, so that the check never passes by counting nothing.
inline ::testing::AssertionResult StaysFlat(int Warm, int Rounds, const std::function<void(int)>& Step,
                                            const std::function<void()>& Settle = {}, int Slack = 0)
{
    for (int i = 0; i < Warm; ++i)
        Step(i);
    if (Settle)
        Settle();
    const int before = GdiObjectCount();
    if (before <= 0)
        return ::testing::AssertionFailure() << "the GDI object count could not be read (" << before << ")";
    for (int i = Warm; i < Warm + Rounds; ++i)
        Step(i);
    if (Settle)
        Settle();
    const int after = GdiObjectCount();
    if (after > before + Slack || after < before - Slack)
        return ::testing::AssertionFailure() << "GDI objects: " << before << " before " << Rounds << " rounds, "
                                             << after << " after";
    return ::testing::AssertionSuccess();
}

} // namespace gdi
