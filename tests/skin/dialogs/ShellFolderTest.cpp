// The shell-folder unit's start-up: the desktop folder is made once, by the
// first unit that starts on any thread, and freed by that unit; a further
// unit neither replaces nor frees it. This program has no start-up unit of
// its own (the library's tests make theirs).
#include <gtest/gtest.h>

#include <atomic>

#include <windows.h>

#include "skin/windows/zqShellFolder.h"

TEST(ShellFolderUnit, TheDesktopFolderIsMadeOnceAndFreedByItsMaker)
{
    ASSERT_EQ(nullptr, DesktopShellFolder());
    {
        TzqShellFolderUnit first;
        TzqShellFolder* desktop = DesktopShellFolder();
        ASSERT_NE(nullptr, desktop);
        ASSERT_NE(nullptr, desktop->Folder());
        {
            TzqShellFolderUnit second;
            EXPECT_EQ(desktop, DesktopShellFolder());
        }
        EXPECT_EQ(desktop, DesktopShellFolder()) << "a later unit took the first one's folder away";
    }
    EXPECT_EQ(nullptr, DesktopShellFolder());
}

TEST(ShellFolderUnit, UnitsStartingTogetherOnSeveralThreadsShareOneFolder)
{
    constexpr int Threads = 6;
    static std::atomic<bool> go;
    static std::atomic<int> started;
    static TzqShellFolder* seen[Threads];
    static HANDLE release;
    go = false;
    started = 0;
    release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE threads[Threads] = {};
    for (int i = 0; i < Threads; ++i) {
        seen[i] = nullptr;
        threads[i] = CreateThread(
            nullptr, 0,
            [](LPVOID Index) -> DWORD {
                for (const DWORD start = GetTickCount(); !go && GetTickCount() - start < 10000;)
                    Sleep(0);
                TzqShellFolderUnit unit;
                seen[reinterpret_cast<INT_PTR>(Index)] = DesktopShellFolder();
                ++started;
                // Every unit alive until all have looked.
                WaitForSingleObject(release, 10000);
                return 0;
            },
            reinterpret_cast<LPVOID>(static_cast<INT_PTR>(i)), 0, nullptr);
        ASSERT_NE(nullptr, threads[i]);
    }
    go = true;
    for (const DWORD start = GetTickCount(); started < Threads && GetTickCount() - start < 10000;)
        Sleep(1);
    ASSERT_EQ(Threads, started.load());
    ASSERT_NE(nullptr, seen[0]);
    for (int i = 0; i < Threads; ++i)
        EXPECT_EQ(seen[0], seen[i]) << "thread " << i;
    EXPECT_EQ(seen[0], DesktopShellFolder());
    SetEvent(release);
    EXPECT_EQ(WAIT_OBJECT_0, WaitForMultipleObjects(Threads, threads, TRUE, 10000));
    for (HANDLE thread : threads)
        CloseHandle(thread);
    CloseHandle(release);
    EXPECT_EQ(nullptr, DesktopShellFolder());
}
