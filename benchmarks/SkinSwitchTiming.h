#pragma once
// Timing of a skinned program's main window, in the program's own process:
// a skin switch (SkinName set to another stored skin, then every window
// repainted) against one full repaint of the skinned window, with the part
// of the switch that only reads the skin; one full repaint skinned against
// the same with the skin off; and a popup menu shown skinned against
// unskinned. Medians of several runs: a busy moment of a shared machine
// moves them less than means.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "framework/Application.h"
#include "framework/Exception.h"
#include "framework/Form.h"
#include "framework/Menus.h"
#include "skin/engine/qSkinManager.h"
#include "framework/WindowHooks.h"
#include "skin/engine/qConst.h"
#include "skin/engine/qSkinMessages.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/TempDir.h"

namespace skinbench {

inline double Seconds()
{
    LARGE_INTEGER frequency, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Handles every waiting message, the paints they cause included.
inline void Drain()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Paints now whatever of the window and its children is invalid.
inline void PaintPending(HWND Wnd)
{
    Drain();
    RedrawWindow(Wnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    Drain();
    GdiFlush();
}

inline double MedianMs(int Runs, const std::function<void(int Run)>& Step)
{
    std::vector<double> ms;
    for (int i = 0; i < Runs; ++i) {
        const double start = Seconds();
        Step(i);
        ms.push_back((Seconds() - start) * 1000.0);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// One full repaint of the window, frame and every child included, until
// it is on the screen.
inline double FullRepaintMs(HWND Wnd)
{
    return MedianMs(15, [&](int) {
        RedrawWindow(Wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        PaintPending(Wnd);
    });
}

// The number of pixels in which two pictures differ; all of them when
// their sizes differ.
inline int DifferentPixels(TBitmap& A, TBitmap& B)
{
    if (A.Width() != B.Width() || A.Height() != B.Height())
        return std::max(A.Width() * A.Height(), B.Width() * B.Height());
    int n = 0;
    for (int y = 0; y < A.Height(); ++y)
        for (int x = 0; x < A.Width(); ++x)
            n += gui::PixelAt(&A, x, y) != gui::PixelAt(&B, x, y);
    return n;
}

// Switches Manager between the stored skins Skins (round robin) and prints
// the switch against a full repaint of Main, and how much of the switch
// goes before the new skin is announced to the windows (choosing and
// reading it): the rest is the windows taking it and painting.
inline void ReportSkinSwitch(const char* Program, TCustomForm* Main, TqSkinManager* Manager,
                             const std::vector<String>& Skins)
{
    const HWND wnd = Main->Handle();
    PaintPending(wnd);
    const double repaint = FullRepaintMs(wnd);
    double announced = 0;
    TWindowHook hook = HookWindowProc(Main, [&](TMessage& M, const TCallPrevious& Previous) {
        if (M.Msg == SM_ZORVIKCMD && HIWORD(M.WParam) == scmSkinLoaded && announced == 0)
            announced = Seconds();
        Previous(M);
    });
    std::vector<double> reading;
    const double switched = MedianMs(10, [&](int Run) {
        announced = 0;
        const double start = Seconds();
        Manager->SetSkinName(Skins[static_cast<std::size_t>(Run) % Skins.size()]);
        PaintPending(wnd);
        reading.push_back(announced > 0 ? (announced - start) * 1000.0 : 0);
    });
    hook.Remove();
    std::sort(reading.begin(), reading.end());
    const double read = reading[reading.size() / 2];
    std::printf("%s: skin switch of the main window %7.1f ms, full repaint of the skinned window %6.1f ms, ratio %5.1f;"
                " choosing and reading the skin %6.1f ms of it (%2.0f%%), the windows taking it and painting the rest\n",
                Program, switched, repaint, switched / repaint, read, 100.0 * read / switched);
}

// One full repaint of Main with every control drawn from the skin against
// the same repaint with Manager switched off (the framework's and the
// system's drawing), as a ratio; the manager is on again afterwards. The
// client area must look different in the two states, else the ratio would
// compare the window with itself: then it fails instead of printing.
inline void ReportPaintRatio(const char* Program, TCustomForm* Main, TqSkinManager* Manager)
{
    const HWND wnd = Main->Handle();
    PaintPending(wnd);
    const auto skinnedLook = gui::Capture(wnd);
    const double skinned = FullRepaintMs(wnd);
    Manager->SetActive(false);
    PaintPending(wnd);
    const auto plainLook = gui::Capture(wnd);
    const double plain = FullRepaintMs(wnd);
    Manager->SetActive(true);
    PaintPending(wnd);
    const int differ = DifferentPixels(*skinnedLook, *plainLook);
    if (differ < skinnedLook->Width() * skinnedLook->Height() / 10) {
        std::printf("%s: the main window looks nearly the same with the skin off (%d pixels differ)\n", Program,
                    differ);
        throw Exception(String(Program) + ": the skin did not change the main window");
    }
    std::printf("%s: full repaint of the main window skinned %6.1f ms, with the skin off %6.1f ms, ratio %5.2f\n",
                Program, skinned, plain, skinned / plain);
}

// Shows Menu at (X, Y) until it has painted, and closes it: an Escape key
// waiting in the queue ends the menu's loop once the menu is up.
inline double PopupMs(HWND Owner, TPopupMenu* Menu, int X, int Y)
{
    return MedianMs(15, [&](int) {
        PostMessageW(Owner, WM_KEYDOWN, VK_ESCAPE, 0);
        Menu->Popup(X, Y);
        Drain();
    });
}

// Runs Body with Settings as the program's Configure.ini (beside the
// benchmark) and its message boxes answered and counted; the forms go at the
// end, then the settings file.
inline int RunProgram(const char* Program, const std::string& Settings, const std::function<void()>& Body)
{
    const String path = Application->ExePath() + "Configure.ini";
    testfs::WriteBytes(StrToWide(path), Settings);
    int boxes = 0;
    Application->MessageBoxHook = [&boxes](const String&, const String&, UINT) {
        ++boxes;
        return IDOK;
    };
    const int result = GuardCallback([&] {
        Body();
        return 0;
    }, 1);
    Application->DestroyComponents();
    DeleteFileW(StrToWide(path).c_str());
    if (boxes > 0)
        std::printf("%s: %d message boxes answered\n", Program, boxes);
    return result;
}

}   // namespace skinbench
