#pragma once
// Timing of a skinned program's main window, in the program's own process:
// a skin switch (SkinName set to another stored skin, then every window
// repainted) against one full repaint of the skinned window, with the part
// of the switch that only reads the skin; one full repaint skinned against
// the same with the skin off; and, each skinned against the same with the
// skin off: a popup menu and the title-bar menu shown, a message box, a
// modal form or a file dialog opened and closed, a resize step painted.
// Medians of several runs: a busy moment of a shared machine moves them less
// than means. Each ratio is measured side by side in one run and printed
// with its aim, and "ABOVE AIM" when it misses. Untimed runs beside them
// count, per window, the paints of one switch and the skin command
// messages of one full repaint (links on every window, never while timing),
// and the process's page faults of a switch, a repaint, a resize step and a
// message box (see PageFaults.h).

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "benchmarks/PageFaults.h"
#include "framework/Application.h"
#include "framework/Exception.h"
#include "framework/FileDialogs.h"
#include "framework/Form.h"
#include "framework/Menus.h"
#include "framework/SystemMessageBox.h"
#include "skin/behaviour/qSkinManager.h"
#include "skin/behaviour/qShowCover.h"
#include "skin/behaviour/qShowHold.h"
#include "framework/WindowHooks.h"
#include "skin/model/qConst.h"
#include "skin/behaviour/qSkinMessages.h"
#include "skin/windows/qProviderMessages.h"
#include "skin/windows/qSkinProvider.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/SkinSwitchWatch.h"
#include "tests/support/TempDir.h"

namespace skinbench {

// The rows a run measures: every row, or only those named on the command
// line (switch, repaint, messages, box, about, dialog, resize, menu, popup),
// so that one row can be run again and again on its own.
inline std::vector<std::wstring>& ChosenRows()
{
    static std::vector<std::wstring> rows;
    return rows;
}
inline void ChooseRows(int Count, wchar_t** Args)
{
    for (int i = 1; i < Count; ++i)
        ChosenRows().emplace_back(Args[i]);
}
inline bool Runs(const wchar_t* Row)
{
    const auto& rows = ChosenRows();
    return rows.empty() || std::find(rows.begin(), rows.end(), Row) != rows.end();
}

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

// The rounds of a side-by-side row: the two sides (skinned and plain, or a
// repaint and a switch) take turns, so that a change of the machine's load
// during the row moves both sides alike instead of only the one measured
// then.
constexpr int SideRounds = 3;

inline double Median(std::vector<double> Values)
{
    std::sort(Values.begin(), Values.end());
    return Values[Values.size() / 2];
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

inline const char* AboveAim(bool Missed) { return Missed ? "  ABOVE AIM" : ""; }

// The moments of one switch as the main form sees them: the new skin
// announced (scmSkinLoaded: choosing and reading it, and the forms' freeze,
// are done), the form told to refresh (scmRefresh: the announcement went
// round), the form's drawing thawed (the first WM_SETREDRAW 1 after that:
// the refresh went round, and the form was covered with its old look and
// given its new region), then the switch's return and the paints left
// waiting after it.
struct TSwitchPhases {
    double Start = 0, Announced = 0, Refreshed = 0, Thawed = 0, Returned = 0, Painted = 0;
};

// Switches Manager between the stored skins Skins (round robin) and prints
// the switch against a full repaint of Main, and the median time of each
// phase of it (see TSwitchPhases).
inline void ReportSkinSwitch(const char* Program, TCustomForm* Main, TqSkinManager* Manager,
                             const std::vector<String>& Skins)
{
    const HWND wnd = Main->Handle();
    // Rounds of a full repaint and then switches, in turn: a change of the
    // machine's load during the row moves both alike.
    constexpr int SwitchesARound = 4;
    std::vector<double> repaints, switches;
    std::vector<TSwitchPhases> phases;
    TSwitchPhases now;
    int run = 0;
    for (int round = 0; round < SideRounds; ++round) {
        PaintPending(wnd);
        repaints.push_back(FullRepaintMs(wnd));
        TWindowHook hook = HookWindowProc(Main, [&](TMessage& M, const TCallPrevious& Previous) {
            if (M.Msg == SM_ZORVIKCMD && HIWORD(M.WParam) == scmSkinLoaded && now.Announced == 0)
                now.Announced = Seconds();
            else if (M.Msg == SM_ZORVIKCMD && HIWORD(M.WParam) == scmRefresh && now.Refreshed == 0)
                now.Refreshed = Seconds();
            else if (M.Msg == WM_SETREDRAW && M.WParam != 0 && now.Refreshed != 0 && now.Thawed == 0)
                now.Thawed = Seconds();
            Previous(M);
        });
        for (int i = 0; i < SwitchesARound; ++i, ++run) {
            now = TSwitchPhases{};
            now.Start = Seconds();
            Manager->SetSkinName(Skins[static_cast<std::size_t>(run) % Skins.size()]);
            now.Returned = Seconds();
            PaintPending(wnd);
            now.Painted = Seconds();
            phases.push_back(now);
            switches.push_back((now.Painted - now.Start) * 1000.0);
        }
        hook.Remove();
    }
    const double repaint = Median(repaints);
    const double switched = Median(switches);
    // The median length of one phase, from mark From to mark To (0 when a
    // mark was not seen).
    const auto phaseMs = [&](double TSwitchPhases::*From, double TSwitchPhases::*To) {
        std::vector<double> ms;
        for (const TSwitchPhases& p : phases)
            ms.push_back(p.*From > 0 && p.*To > 0 ? (p.*To - p.*From) * 1000.0 : 0);
        std::sort(ms.begin(), ms.end());
        return ms[ms.size() / 2];
    };
    const double ratio = switched / repaint;
    std::printf("%s: skin switch of the main window %7.1f ms (aim < 150 ms%s), full repaint of the skinned window "
                "%6.1f ms, ratio %5.2f (aim <= 2%s)\n",
                Program, switched, AboveAim(switched >= 150), repaint, ratio, AboveAim(ratio > 2));
    std::printf("%s:   phases (medians): choosing and reading the skin, freezing the forms %6.1f ms, announcing it "
                "%6.1f ms, refreshing and covering the windows %6.1f ms, thawing and painting %6.1f ms, paints left after the switch %6.1f ms\n",
                Program, phaseMs(&TSwitchPhases::Start, &TSwitchPhases::Announced),
                phaseMs(&TSwitchPhases::Announced, &TSwitchPhases::Refreshed),
                phaseMs(&TSwitchPhases::Refreshed, &TSwitchPhases::Thawed),
                phaseMs(&TSwitchPhases::Thawed, &TSwitchPhases::Returned),
                phaseMs(&TSwitchPhases::Returned, &TSwitchPhases::Painted));

    const double faults = benchfaults::FaultsPerRun(static_cast<int>(Skins.size()) * 2, [&](int Run) {
        Manager->SetSkinName(Skins[static_cast<std::size_t>(Run) % Skins.size()]);
        PaintPending(wnd);
    });
    std::printf("%s:   page faults a switch %.0f\n", Program, faults);

    // One more switch, untimed, its paints counted per window.
    skintest::TWindowMessageCounter counter;
    Manager->SetSkinName(Skins[10 % Skins.size()]);
    PaintPending(wnd);
    int paints = 0, hidden = 0, prints = 0, most = 0, twice = 0, painted = 0, ncPaints = 0, appeared = 0, ncMost = 0;
    std::map<std::wstring, int> repainted;   // class names of the windows painted more than once
    std::map<std::wstring, int> ncRepainted;   // the same for frames: WM_NCPAINT in all
    for (const auto& [window, c] : counter.Counts) {
        paints += c.Paint;
        hidden += c.PaintHidden;
        prints += c.Print;
        ncPaints += c.NcPaint;
        ncMost = std::max(ncMost, c.NcPaint);
        appeared += c.Appeared;
        most = std::max(most, c.Paint + c.Print);
        twice += c.Paint + c.Print > 1;
        painted += c.Paint > 0;
        wchar_t name[64] = {};
        GetClassNameW(window, name, 64);
        if (c.Paint + c.Print > 1)
            ++repainted[name];
        if (c.NcPaint > 1)
            ncRepainted[name] += c.NcPaint;
    }
    std::printf("%s: one switch: %zu windows (%d of them shown during the switch), %d painted; WM_PAINT %d (%d while "
                "hidden), WM_PRINT %d (%.2f paints a window), most on one window %d, %d windows painted more than once "
                "(aim: each window at most once%s)\n",
                Program, counter.Counts.size(), appeared, painted, paints, hidden, prints,
                counter.Counts.empty() ? 0.0 : double(paints + prints) / double(counter.Counts.size()), most, twice,
                AboveAim(most > 1));
    std::printf("%s:   WM_NCPAINT %d, most on one window %d (aim: each window at most once%s)\n", Program, ncPaints,
                ncMost, AboveAim(ncMost > 1));
    for (const auto& [name, n] : ncRepainted)
        std::printf("%s:   frames painted more than once: %d WM_NCPAINT to %ls windows\n", Program, n, name.c_str());
    for (const auto& [name, n] : repainted)
        std::printf("%s:   painted more than once: %d %ls\n", Program, n, name.c_str());
}

// The skin command messages of one full repaint of Main (frame and every
// child), counted untimed: in all, and the questions whether a parent's
// background is changing against the windows painted.
inline void ReportSkinMessages(const char* Program, TCustomForm* Main)
{
    const HWND wnd = Main->Handle();
    PaintPending(wnd);
    skintest::TWindowMessageCounter counter;
    RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PaintPending(wnd);
    int skin = 0, changing = 0, painted = 0;
    std::map<int, int> bySub;
    for (const auto& [window, c] : counter.Counts) {
        skin += c.Skin;
        changing += c.BgChanging;
        painted += c.Paint > 0;
        for (const auto& [sub, n] : c.BySubCommand)
            bySub[sub] += n;
    }
    std::vector<std::pair<int, int>> most(bySub.begin(), bySub.end());
    std::sort(most.begin(), most.end(), [](const auto& A, const auto& B) { return A.second > B.second; });
    std::string mostText;
    for (std::size_t i = 0; i < most.size() && i < 5; ++i)
        mostText += (i > 0 ? ", " : "") + std::to_string(most[i].second) + " of sub-command " +
                    std::to_string(most[i].first);
    std::printf("%s: one full repaint: %d windows painted, %d skin command messages (%.1f a window), %d of them asking "
                "whether a background is changing (aim: at most one a window painted%s)\n",
                Program, painted, skin, painted > 0 ? double(skin) / painted : 0.0, changing,
                AboveAim(changing > painted));
    std::printf("%s:   the most sent: %s\n", Program, mostText.c_str());
}

// The visible dialog window of this thread that has no paint pending and
// shows (is not held off the screen), if any.
inline BOOL CALLBACK FindPaintedBox(HWND Wnd, LPARAM Found)
{
    wchar_t name[16] = {};
    GetClassNameW(Wnd, name, 16);
    if (lstrcmpW(name, L"#32770") != 0 || !IsWindowVisible(Wnd) || GetUpdateRect(Wnd, nullptr, FALSE) ||
        WindowHeld(Wnd))
        return TRUE;
    *reinterpret_cast<HWND*>(Found) = Wnd;
    return FALSE;
}

// Measure run with the skin on and then with Manager off, the main window
// painted before each, Rounds times in turn; each side's median over the
// rounds. The manager is on again afterwards.
inline std::pair<double, double> SkinnedAndPlain(TCustomForm* Main, TqSkinManager* Manager,
                                                 const std::function<double()>& Measure, int Rounds = SideRounds)
{
    std::vector<double> skinned, plain;
    for (int round = 0; round < Rounds; ++round) {
        PaintPending(Main->Handle());
        skinned.push_back(Measure());
        Manager->SetActive(false);
        PaintPending(Main->Handle());
        plain.push_back(Measure());
        Manager->SetActive(true);
    }
    PaintPending(Main->Handle());
    return {Median(skinned), Median(plain)};
}

// The page faults of Runs runs of Work, per run, with the skin on and then
// with Manager off: untimed runs after the timed ones, so that what stays
// in use from run to run is in use already.
inline std::pair<double, double> FaultsSkinnedAndPlain(TCustomForm* Main, TqSkinManager* Manager, int Runs,
                                                       const std::function<void(int Run)>& Work)
{
    double counted[2] = {};
    int side = 0;
    SkinnedAndPlain(
        Main, Manager,
        [&] {
            counted[side] = benchfaults::FaultsPerRun(Runs, Work);
            side = 1 - side;
            return 0.0;
        },
        1);
    return {counted[0], counted[1]};
}

// The thread's visible system dialog (a message box, a file dialog) that
// has no paint pending, cancelled: a thread timer, which the dialog's own
// loop runs.
inline void CALLBACK CancelPaintedDialog(HWND, UINT, UINT_PTR, DWORD)
{
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindPaintedBox, reinterpret_cast<LPARAM>(&box));
    if (box != nullptr)
        PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
}

// Open, run while a thread timer with Closer ends it once it has painted,
// timed as a median; a run still open after 10 s is ended and fails the
// benchmark, so that a changed dialog never hangs it.
inline double ModalMs(TIMERPROC Closer, const std::function<void()>& Open, const char* What)
{
    const UINT_PTR timer = SetTimer(nullptr, 0, 1, Closer);
    gui::ModalBound bound(10000);
    const double ms = MedianMs(9, [&](int) {
        Open();
        Drain();
    });
    KillTimer(nullptr, timer);
    if (bound.Fired())
        throw Exception(String(What) + " did not close once painted");
    return ms;
}

// Open (a modal window closed by Closer) timed with the skin on against the
// same with Manager off, printed with its aim.
inline void ReportModal(const char* Program, const char* What, TCustomForm* Main, TqSkinManager* Manager,
                        TIMERPROC Closer, const std::function<void()>& Open, double Aim)
{
    const auto [skinned, plain] = SkinnedAndPlain(Main, Manager, [&] { return ModalMs(Closer, Open, What); });
    const double ratio = skinned / plain;
    std::printf("%s: %s opened and closed skinned %6.1f ms, unskinned %6.1f ms, ratio %5.2f (aim <= %.1f%s)\n",
                Program, What, skinned, plain, ratio, Aim, AboveAim(ratio > Aim));
}

// Ends the visible dialog windows and modal forms of this thread.
inline void CALLBACK EndShownModalWindows(HWND, UINT, UINT_PTR, DWORD)
{
    struct TWalk {
        static BOOL CALLBACK End(HWND Wnd, LPARAM)
        {
            if (!IsWindowVisible(Wnd))
                return TRUE;
            wchar_t name[16] = {};
            GetClassNameW(Wnd, name, 16);
            if (lstrcmpW(name, L"#32770") == 0)
                PostMessageW(Wnd, WM_COMMAND, IDOK, 0);
            else if (auto* form = dynamic_cast<TCustomForm*>(FindControl(Wnd)); form != nullptr && form->Modal())
                form->SetModalResult(mrCancel);
            return TRUE;
        }
    };
    EnumThreadWindows(GetCurrentThreadId(), TWalk::End, 0);
}

// The times of a modal window: opened (from the call until the window is
// up and painted) and closed (from then until the call returns).
struct TBoxMs {
    double Open = 0, Close = 0;
};

// SkinnedAndPlain for a box: the opening's and the closing's medians over
// the rounds, each side on its own.
inline std::pair<TBoxMs, TBoxMs> BoxSkinnedAndPlain(TCustomForm* Main, TqSkinManager* Manager,
                                                    const std::function<TBoxMs()>& Measure)
{
    std::vector<double> open[2], close[2];
    int side = 0;
    SkinnedAndPlain(Main, Manager, [&] {
        const TBoxMs ms = Measure();
        open[side].push_back(ms.Open);
        close[side].push_back(ms.Close);
        side = 1 - side;
        return 0.0;
    });
    return {TBoxMs{Median(open[0]), Median(close[0])}, TBoxMs{Median(open[1]), Median(close[1])}};
}

// Watches the modal windows of this thread while alive (the windows that
// Which picks as they are activated): each is linked when it is activated,
// after the other creation hooks of the thread (the skin's) have had it, and
// closed by Close at the end of its first WM_PAINT, its controls' paints
// waiting then done first. (A thread timer would close it late: Wine lets
// it fire no sooner than about 10 ms, which would add the same wait to both
// sides of the ratio, or close it before its controls have painted.) The
// hook sees only creation and activation, not each message.
class TPaintedCloser {
public:
    TPaintedCloser(std::function<bool(HWND)> Which, std::function<void(HWND)> Close)
        : FWhich(std::move(Which)), FClose(std::move(Close))
    {
        Current() = this;
        FHook = SetWindowsHookExW(WH_CBT, Activated, nullptr, GetCurrentThreadId());
        // A window covered or held off the screen while it paints shows once its look
        // goes onto the screen, after its paints.
        WindowLookShown = [this](HWND Wnd) {
            if (FPainted)
                CloseWhenShown(Wnd);
        };
    }
    ~TPaintedCloser()
    {
        WindowLookShown = nullptr;
        if (FHook != nullptr)
            UnhookWindowsHookEx(FHook);
        Current() = nullptr;
    }
    TPaintedCloser(const TPaintedCloser&) = delete;
    TPaintedCloser& operator=(const TPaintedCloser&) = delete;
    double Up = 0;   // when the last window was up and painted; 0 before

private:
    static TPaintedCloser*& Current()
    {
        static TPaintedCloser* current = nullptr;
        return current;
    }
    static LRESULT CALLBACK Activated(int Code, WPARAM W, LPARAM L)
    {
        const LRESULT result = CallNextHookEx(nullptr, Code, W, L);
        TPaintedCloser* self = Current();
        const auto wnd = reinterpret_cast<HWND>(W);
        if (Code == HCBT_ACTIVATE && self != nullptr && self->FWhich(wnd)) {
            self->FPainted = false;
            self->FLink = HookWndProc(wnd, [self, wnd](TMessage& M, const TCallPrevious& Previous) {
                Previous(M);
                if (M.Msg != WM_PAINT || self->Up != 0 || self->FPainted)
                    return;
                RedrawWindow(wnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
                GdiFlush();
                self->FPainted = true;
                self->CloseWhenShown(wnd);
            });
        }
        return result;
    }
    void CloseWhenShown(HWND Wnd)
    {
        if (Up != 0 || WindowAwaitingPaint() == Wnd || WindowHeld(Wnd))
            return;
        Up = Seconds();
        FClose(Wnd);
    }
    bool FPainted = false;   // the window of the moment has painted
    std::function<bool(HWND)> FWhich;
    std::function<void(HWND)> FClose;
    HHOOK FHook = nullptr;
    TWindowHook FLink;   // on the window of the moment
};

inline bool IsDialogBox(HWND Wnd)
{
    wchar_t name[16] = {};
    return GetClassNameW(Wnd, name, 16) > 0 && lstrcmpW(name, L"#32770") == 0;
}

// Open (a call that returns once its modal window has closed) run 9 times,
// the window picked by Which closed by Close once painted: medians of the
// opening (from the call until the window is up and painted) and of the
// closing (from then until the call returns). A window still open after
// 10 s is ended and fails the benchmark.
inline TBoxMs PaintedModalMs(const String& What, const std::function<bool(HWND)>& Which,
                             const std::function<void(HWND)>& Close, const std::function<void()>& Open)
{
    TPaintedCloser closer(Which, Close);
    // Should the window never paint, it is closed after 5 s all the same
    // and the run fails.
    const UINT_PTR timer = SetTimer(nullptr, 0, 5000, EndShownModalWindows);
    std::vector<double> open, close;
    for (int i = 0; i < 9; ++i) {
        closer.Up = 0;
        const double start = Seconds();
        Open();
        Drain();
        const double end = Seconds();
        if (closer.Up == 0) {
            KillTimer(nullptr, timer);
            throw Exception(What + " closed without having painted");
        }
        open.push_back((closer.Up - start) * 1000.0);
        close.push_back((end - closer.Up) * 1000.0);
    }
    KillTimer(nullptr, timer);
    std::sort(open.begin(), open.end());
    std::sort(close.begin(), close.end());
    return {open[open.size() / 2], close[close.size() / 2]};
}

// A message box of Owner opened, painted and closed: medians of each part.
inline TBoxMs MessageBoxMs(const char* Program, TCustomForm* Owner)
{
    return PaintedModalMs(
        String(Program) + ": the message box", IsDialogBox, [](HWND Box) { PostMessageW(Box, WM_COMMAND, IDOK, 0); },
        [&] {
            SystemMessageBox(Owner->Handle(), L"\x8BBE\x7F6E\x5B8C\x6210", StrToWide(Program),
                             MB_OK | MB_ICONINFORMATION);
        });
}

// A modal form of the program (Open shows it modally) opened, painted and
// closed, with the skin on against the same with Manager off, the opening
// and the closing each on its own.
inline void ReportModalForm(const char* Program, const char* What, TCustomForm* Main, TqSkinManager* Manager,
                            const std::function<void()>& Open, double Aim)
{
    const auto isModalForm = [](HWND Wnd) {
        auto* form = dynamic_cast<TCustomForm*>(FindControl(Wnd));
        return form != nullptr && form->Modal();
    };
    const auto close = [](HWND Wnd) {
        if (auto* form = dynamic_cast<TCustomForm*>(FindControl(Wnd)))
            form->SetModalResult(mrOk);
    };
    const String what = String(Program) + ": the " + What;
    const auto [skinned, plain] =
        BoxSkinnedAndPlain(Main, Manager, [&] { return PaintedModalMs(what, isModalForm, close, Open); });
    const double ratio = (skinned.Open + skinned.Close) / (plain.Open + plain.Close);
    std::printf("%s: %s opened and closed skinned %6.1f ms, unskinned %6.1f ms, ratio %5.2f (aim <= %.1f%s)\n",
                Program, What, skinned.Open + skinned.Close, plain.Open + plain.Close, ratio, Aim,
                AboveAim(ratio > Aim));
    std::printf("%s:   opened skinned %6.1f ms, unskinned %6.1f ms; closed skinned %6.1f ms, unskinned %6.1f ms\n",
                Program, skinned.Open, plain.Open, skinned.Close, plain.Close);
}

// A message box opened and closed with the skin on against the same with
// Manager off, the opening and the closing each on its own.
inline void ReportMessageBox(const char* Program, TCustomForm* Main, TqSkinManager* Manager)
{
    const auto [skinned, plain] = BoxSkinnedAndPlain(Main, Manager, [&] { return MessageBoxMs(Program, Main); });
    const double ratio = (skinned.Open + skinned.Close) / (plain.Open + plain.Close);
    std::printf("%s: message box opened and closed skinned %6.1f ms, unskinned %6.1f ms, ratio %5.2f (aim <= 1.5%s)\n",
                Program, skinned.Open + skinned.Close, plain.Open + plain.Close, ratio, AboveAim(ratio > 1.5));
    std::printf("%s:   opened skinned %6.1f ms, unskinned %6.1f ms, ratio %5.2f (aim <= 1.5%s); closed skinned %6.1f ms, "
                "unskinned %6.1f ms, ratio %5.2f (aim <= 1.5%s)\n",
                Program, skinned.Open, plain.Open, skinned.Open / plain.Open, AboveAim(skinned.Open / plain.Open > 1.5),
                skinned.Close, plain.Close, skinned.Close / plain.Close, AboveAim(skinned.Close / plain.Close > 1.5));
    // MessageBoxMs opens the box 9 times.
    const auto [skinnedFaults, plainFaults] =
        FaultsSkinnedAndPlain(Main, Manager, 1, [&](int) { MessageBoxMs(Program, Main); });
    std::printf("%s:   page faults a message box opened and closed skinned %.0f, unskinned %.0f\n", Program,
                skinnedFaults / 9, plainFaults / 9);
}

// One full repaint of Main with every control drawn from the skin against
// the same repaint with Manager switched off (the framework's and the
// system's drawing), as a ratio; the manager is on again afterwards. The
// client area must look different in the two states, else the ratio would
// compare the window with itself: then it fails instead of printing.
inline void ReportPaintRatio(const char* Program, TCustomForm* Main, TqSkinManager* Manager)
{
    const HWND wnd = Main->Handle();
    std::unique_ptr<TBitmap> looks[2];
    int side = 0;
    const auto [skinned, plain] = SkinnedAndPlain(Main, Manager, [&] {
        if (looks[side] == nullptr)
            looks[side] = gui::Capture(wnd);
        side = 1 - side;
        return FullRepaintMs(wnd);
    });
    const auto& skinnedLook = looks[0];
    const auto& plainLook = looks[1];
    const int differ = DifferentPixels(*skinnedLook, *plainLook);
    if (differ < skinnedLook->Width() * skinnedLook->Height() / 10) {
        std::printf("%s: the main window looks nearly the same with the skin off (%d pixels differ)\n", Program,
                    differ);
        throw Exception(String(Program) + ": the skin did not change the main window");
    }
    std::printf("%s: full repaint of the main window skinned %6.1f ms, with the skin off %6.1f ms, ratio %5.2f"
                " (aim <= 1.1%s)\n",
                Program, skinned, plain, skinned / plain, AboveAim(skinned / plain > 1.1));
    const auto [skinnedFaults, plainFaults] = FaultsSkinnedAndPlain(Main, Manager, 5, [&](int) {
        RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        PaintPending(wnd);
    });
    std::printf("%s:   page faults a full repaint skinned %.0f, with the skin off %.0f\n", Program, skinnedFaults,
                plainFaults);
}

// Shows a menu Runs times, untimed (Show shows it once and returns once it
// has closed), and fails unless every showing made a popup-menu window that
// painted: a timing of showings that painted no menu would compare nothing.
// The menu windows are seen made by a creation hook and their paints
// counted from links: never while timing.
inline void CheckMenuPainted(const char* What, int Runs, const std::function<void()>& Show)
{
    static std::vector<HWND>* made = nullptr;
    std::vector<HWND> windows;
    made = &windows;
    struct TSeeMade {
        static LRESULT CALLBACK Proc(int Code, WPARAM W, LPARAM L)
        {
            wchar_t name[16] = {};
            if (Code == HCBT_CREATEWND && made != nullptr && GetClassNameW(reinterpret_cast<HWND>(W), name, 16) > 0 &&
                lstrcmpW(name, L"#32768") == 0)
                made->push_back(reinterpret_cast<HWND>(W));
            return CallNextHookEx(nullptr, Code, W, L);
        }
    };
    const HHOOK hook = SetWindowsHookExW(WH_CBT, TSeeMade::Proc, nullptr, GetCurrentThreadId());
    int painted = 0;
    {
        skintest::TWindowMessageCounter counter;
        for (int i = 0; i < Runs; ++i)
            Show();
        for (HWND wnd : windows)
            painted += counter.Counts.count(wnd) != 0 && counter.Counts[wnd].Paint > 0;
    }
    UnhookWindowsHookEx(hook);
    made = nullptr;
    if (static_cast<int>(windows.size()) != Runs || painted != Runs) {
        std::printf("%s: %d showings made %zu menu windows, %d of them painted\n", What, Runs, windows.size(), painted);
        throw Exception(String(What) + ": a showing did not paint its menu");
    }
}

// The showings timed for a menu's median: a showing is short and the
// machine's load moves single ones by several times.
constexpr int MenuShowings = 31;

// Shows Menu at (X, Y) until it has painted, and closes it: an Escape key
// waiting in the queue ends the menu's loop once the menu is up. Every
// showing is checked to paint its menu first.
inline double PopupMs(const char* What, HWND Owner, TPopupMenu* Menu, int X, int Y)
{
    const auto show = [&] {
        PostMessageW(Owner, WM_KEYDOWN, VK_ESCAPE, 0);
        Menu->Popup(X, Y);
        Drain();
    };
    CheckMenuPainted(What, 3, show);
    return MedianMs(MenuShowings, [&](int) { show(); });
}

// The main window made 4 pixels wider and higher, and back, each step
// painted, skinned against the same with Manager off: the skinned steps
// should come at least half as often as the unskinned ones.
inline double ResizeStepMs(HWND Wnd)
{
    RECT r{};
    GetWindowRect(Wnd, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    const double ms = MedianMs(16, [&](int Run) {
        const int grow = Run % 2 == 0 ? 4 : 0;
        SetWindowPos(Wnd, nullptr, 0, 0, w + grow, h + grow, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        PaintPending(Wnd);
    });
    SetWindowPos(Wnd, nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    PaintPending(Wnd);
    return ms;
}
// The paints of one resize step as above, untimed and counted (links on
// every window): the frames painted (the skinned frame's own count, which
// leaves out a WM_NCPAINT that it held; else the WM_NCPAINT messages), the
// WM_NCPAINT messages and the client paints of the window, and the paints
// of its child windows, per step.
struct TStepPaints {
    double FramePainted = 0, NcPaint = 0, Paint = 0, ChildPaint = 0;
};
inline TStepPaints ResizeStepPaints(HWND Wnd, const TqSkinProvider* Provider)
{
    RECT r{};
    GetWindowRect(Wnd, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    constexpr int Steps = 4;
    PaintPending(Wnd);
    const int framesBefore = Provider != nullptr ? Provider->Messages().FramePaints() : 0;
    TStepPaints paints;
    {
        skintest::TWindowMessageCounter counter;
        for (int i = 0; i < Steps; ++i) {
            const int grow = i % 2 == 0 ? 4 : 0;
            SetWindowPos(Wnd, nullptr, 0, 0, w + grow, h + grow, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            PaintPending(Wnd);
        }
        for (const auto& [window, c] : counter.Counts) {
            if (window == Wnd) {
                paints.NcPaint += c.NcPaint;
                paints.Paint += c.Paint;
            } else if (IsChild(Wnd, window)) {
                paints.ChildPaint += c.Paint;
            }
        }
    }
    paints.FramePainted = Provider != nullptr ? Provider->Messages().FramePaints() - framesBefore : paints.NcPaint;
    for (double* count : {&paints.FramePainted, &paints.NcPaint, &paints.Paint, &paints.ChildPaint})
        *count /= Steps;
    return paints;
}
inline void ReportResizeStep(const char* Program, TCustomForm* Main, TqSkinManager* Manager)
{
    const auto [skinned, plain] = SkinnedAndPlain(Main, Manager, [&] { return ResizeStepMs(Main->Handle()); });
    std::printf("%s: a resize step of 4 px, painted, skinned %6.1f ms, unskinned %6.1f ms, ratio %5.2f (aim <= 2%s)\n",
                Program, skinned, plain, skinned / plain, AboveAim(skinned / plain > 2));
    TStepPaints counted[2];
    int run = 0;
    SkinnedAndPlain(
        Main, Manager,
        [&] {
            counted[run] = ResizeStepPaints(Main->Handle(), run == 0 ? GetFormProvider(Main) : nullptr);
            ++run;
            return 0.0;
        },
        1);
    std::printf("%s:   per step, skinned / unskinned: frames painted %.1f / %.1f (WM_NCPAINT %.1f / %.1f), "
                "WM_PAINT %.1f / %.1f, child windows' WM_PAINT %.1f / %.1f\n",
                Program, counted[0].FramePainted, counted[1].FramePainted, counted[0].NcPaint, counted[1].NcPaint,
                counted[0].Paint, counted[1].Paint, counted[0].ChildPaint, counted[1].ChildPaint);
    RECT r{};
    GetWindowRect(Main->Handle(), &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    const auto [skinnedFaults, plainFaults] = FaultsSkinnedAndPlain(Main, Manager, 8, [&](int Run) {
        const int grow = Run % 2 == 0 ? 4 : 0;
        SetWindowPos(Main->Handle(), nullptr, 0, 0, w + grow, h + grow, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        PaintPending(Main->Handle());
    });
    std::printf("%s:   page faults a step skinned %.0f, unskinned %.0f\n", Program, skinnedFaults, plainFaults);
}

// The title-bar menu (a right click on the caption) shown until it has
// painted and closed by an Escape key waiting in the queue, skinned against
// the system's menu with Manager off. A right click on the caption reaches
// the skin as WM_NCRBUTTONUP; the system answers it with WM_CONTEXTMENU,
// which shows its menu.
inline double TitleMenuMs(HWND Wnd, bool Skinned)
{
    RECT r{};
    GetWindowRect(Wnd, &r);
    const LPARAM at = MAKELPARAM(r.left + 60, r.top + 8);
    gui::ModalBound bound(10000);
    const auto show = [&] {
        PostMessageW(Wnd, WM_KEYDOWN, VK_ESCAPE, 0);
        if (Skinned)
            SendMessageW(Wnd, WM_NCRBUTTONUP, HTCAPTION, at);
        else
            SendMessageW(Wnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Wnd), at);
        Drain();
    };
    CheckMenuPainted("the title-bar menu", 3, show);
    const double ms = MedianMs(MenuShowings, [&](int) { show(); });
    if (bound.Fired())
        throw Exception("the title-bar menu did not close");
    return ms;
}
inline void ReportTitleMenu(const char* Program, TCustomForm* Main, TqSkinManager* Manager)
{
    const auto [skinned, plain] =
        SkinnedAndPlain(Main, Manager, [&] { return TitleMenuMs(Main->Handle(), Manager->Active()); });
    std::printf("%s: title-bar menu shown skinned %6.2f ms, system's %6.2f ms, ratio %5.2f (aim <= 1.3%s)\n",
                Program, skinned, plain, skinned / plain, AboveAim(skinned / plain > 1.3));
}

// Runs Body with Settings as the program's Configure.ini (beside the
// benchmark) and its message boxes answered and counted; the forms go at the
// end, then the settings file.
inline int RunProgram(const char* Program, const std::string& Settings, const std::function<void()>& Body)
{
    const String path = Application->ExePath() + "Configure.ini";
    testfs::WriteBytes(StrToWide(path), Settings);
    int boxes = 0;
    // A box says why a run failed: its text is printed.
    Application->MessageBoxHook = [&boxes, Program](const String& Text, const String&, UINT) {
        ++boxes;
        std::printf("%s: message box answered: %s\n", Program, Text.c_str());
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
