#pragma once
// What the fixtures of the two programs' window tests share: whole files by
// Windows path, one-shot timers that act from inside the program's own
// waits, and a test base that answers and records message boxes and leaves
// no Configure.ini, timer or quit message to the next test.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "framework/Application.h"
#include "framework/Codepage.h"
#include "tests/support/GuiHarness.h"

namespace programtest {

// Whole files by Windows path (Z:\... reaches the Unix file system); read
// while the program may hold the file open.
inline std::string ReadBytes(const String& Path)
{
    std::string bytes;
    HANDLE file = CreateFileW(StrToWide(Path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    CloseHandle(file);
    return bytes;
}

inline void WriteBytes(const String& Path, const std::string& Bytes)
{
    HANDLE file = CreateFileW(StrToWide(Path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << "cannot write " << gui::Utf8(Path);
    DWORD written = 0;
    WriteFile(file, Bytes.data(), static_cast<DWORD>(Bytes.size()), &written, nullptr);
    CloseHandle(file);
    ASSERT_EQ(written, Bytes.size()) << gui::Utf8(Path);
}

inline bool PathExists(const String& Path)
{
    return GetFileAttributesW(StrToWide(Path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Removes a file or a folder with all it holds, read-only ones too; nothing
// when Path is not there.
inline void RemovePath(const String& Path)
{
    const WideString wide = StrToWide(Path);
    SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        DeleteFileW(wide.c_str());
        return;
    }
    const String folder = Path.back() == '\\' ? Path : Path + "\\";
    std::vector<String> entries;
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((StrToWide(folder) + L"*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const WideString name = found.cFileName;
            if (name != L"." && name != L"..")
                entries.push_back(folder + WideToStr(name));
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    for (const String& entry : entries)
        RemovePath(entry);
    RemoveDirectoryW(wide.c_str());
}

namespace detail {

inline std::map<UINT_PTR, std::function<void()>>& PendingActions()
{
    static std::map<UINT_PTR, std::function<void()>> actions;
    return actions;
}

inline void CALLBACK RunPendingAction(HWND, UINT, UINT_PTR Id, DWORD)
{
    KillTimer(nullptr, Id);
    auto found = PendingActions().find(Id);
    if (found == PendingActions().end())
        return;
    const std::function<void()> action = std::move(found->second);
    PendingActions().erase(found);
    action();
}

}   // namespace detail

// A one-shot thread timer: runs Action from the message loop after Ms, also
// inside the waits of a running command (they handle messages).
inline void After(unsigned Ms, std::function<void()> Action)
{
    const UINT_PTR id = SetTimer(nullptr, 0, Ms, detail::RunPendingAction);
    detail::PendingActions()[id] = std::move(Action);
}

// Drops the actions of After that have not run yet, with their timers.
inline void CancelPendingActions()
{
    for (auto& [id, action] : detail::PendingActions())
        KillTimer(nullptr, id);
    detail::PendingActions().clear();
}

// A test of a program's windows. The fixture's SetUp calls this one's once
// its device runs, then creates the windows; its TearDown destroys them,
// then calls this one's.
class TProgramTest : public ::testing::Test {
protected:
    void SetUp() override { Boxes = std::make_unique<gui::MessageBoxAnswers>(); }
    void TearDown() override
    {
        // Timers of a test that failed early must not run in the next one.
        CancelPendingActions();
        RemovePath(SettingsPath());
        // A close of the main window posted a quit message: take it here, so
        // that the next test starts with a running application.
        gui::Settle();
        Application->ResetTerminated();
        Boxes.reset();
    }

    // The program's settings file, beside the test executable.
    String SettingsPath() const { return Application->ExePath() + "Configure.ini"; }
    // A fresh settings file with Text (none when Text is null).
    void WriteSettings(const std::string* Text)
    {
        RemovePath(SettingsPath());
        if (Text != nullptr)
            WriteBytes(SettingsPath(), *Text);
    }

    // The texts of the message boxes shown so far (UTF-8), then forgets them.
    std::vector<std::string> TakeBoxes()
    {
        std::vector<std::string> texts;
        for (const auto& box : Boxes->Boxes)
            texts.push_back(gui::Utf8(box.Text));
        Boxes->Boxes.clear();
        return texts;
    }

    std::unique_ptr<gui::MessageBoxAnswers> Boxes;
};

}   // namespace programtest
