#pragma once
// The pointer moved, pressed and released through the X server (XTest, by
// xdotool), as the user's mouse does it: the program reads these as X
// events, with the timing a real click has, a window manager sees them too,
// and Wine's own input state follows them. Also the checks built on it
// that every skinned program window must pass: clicks on the title that
// move nothing, and hover looks that end when the pointer leaves.

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "tests/graphics/PaintProbe.h"
#include "framework/WindowHooks.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/UnixCommand.h"

namespace xpointer {

// Runs xdotool with Args and waits for it; true when it ran.
inline bool Run(const std::string& Args)
{
    return RunUnix("xdotool " + Args, 15000) == 0;
}

// Starts xdotool with Args and returns at once, so that the program takes
// its messages while the steps run, as it does for a user.
inline bool Start(const std::string& Args)
{
    return RunUnix("(xdotool " + Args + ") >/dev/null 2>&1 &", 15000) == 0;
}

inline std::string To(POINT P)
{
    return "mousemove " + std::to_string(P.x) + " " + std::to_string(P.y);
}

inline std::string Pause(int Ms)
{
    char text[32];
    snprintf(text, sizeof text, " sleep %d.%03d ", Ms / 1000, Ms % 1000);
    return text;
}

inline RECT WindowRect(HWND Wnd)
{
    RECT r{};
    GetWindowRect(Wnd, &r);
    return r;
}

inline std::string RectText(const RECT& R)
{
    return std::to_string(R.left) + "," + std::to_string(R.top) + " " + std::to_string(R.right - R.left) + "x" +
           std::to_string(R.bottom - R.top);
}

// A point of the screen off Wnd and off every window of the program.
inline POINT Away(HWND Wnd)
{
    const RECT r = WindowRect(Wnd);
    POINT p{GetSystemMetrics(SM_CXSCREEN) - 8, GetSystemMetrics(SM_CYSCREEN) - 8};
    if (p.x < r.right && p.y < r.bottom)
        p = POINT{r.right + 8 < GetSystemMetrics(SM_CXSCREEN) ? r.right + 8 : 4, 4};
    return p;
}

// A point of Wnd's title bar, left of its buttons.
inline POINT TitlePoint(HWND Wnd)
{
    const RECT r = WindowRect(Wnd);
    for (int y = r.top + 3; y < r.top + 40; y += 2)
        for (int x = r.left + (r.right - r.left) / 2; x > r.left + 40; x -= 17)
            if (SendMessageW(Wnd, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCAPTION)
                return POINT{x, y};
    ADD_FAILURE() << "no title point";
    return POINT{r.left + 60, r.top + 8};
}

// Puts Wnd back where it stood (a window manager moves it on request too).
inline void PutBack(HWND Wnd, const RECT& Place)
{
    SetWindowPos(Wnd, nullptr, Place.left, Place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    gui::PumpUntil(
        [&] {
            const RECT now = WindowRect(Wnd);
            return EqualRect(&Place, &now) != FALSE;
        },
        3000);
}

// The title bar of Wnd under clicks of every speed: each press and release
// (0 to 200 ms apart), and a double click, followed by pointer moves with no
// button held, leave the window where it was and leave no drag behind; a
// press, a drag and a release move it by the drag, and nothing follows the
// release. A window that ran away is stopped by a click off it.
inline void ExpectTitleClicksMoveNothing(HWND Wnd)
{
    const RECT place = WindowRect(Wnd);
    const POINT title = TitlePoint(Wnd);
    const POINT away = Away(Wnd);
    const POINT after1{title.x + 40, title.y + 60}, after2{title.x + 90, title.y + 130};
    struct TClick {
        const char* What;
        std::string Steps;
        int Ms;
    };
    const TClick clicks[] = {
        {"press and release together", "mousedown 1 mouseup 1", 0},
        {"press and release 12 ms apart (a plain click)", "click 1", 12},
        {"press and release 50 ms apart", "mousedown 1" + Pause(50) + "mouseup 1", 50},
        {"press and release 200 ms apart", "mousedown 1" + Pause(200) + "mouseup 1", 200},
        {"a double click", "click --repeat 2 --delay 90 1", 200},
    };
    // The program's press on the frame takes 100 ms, as a program's does
    // that is busy (activating, painting, a loaded machine): a click's
    // release comes on the X server before the press has been handled, and
    // a move started then would have no button held.
    const TWindowHook slowPress = HookWndProc(Wnd, [](TMessage& M, const TCallPrevious& Previous) {
        if (M.Msg == WM_NCLBUTTONDOWN && M.WParam == HTCAPTION)
            Sleep(100);
        Previous(M);
    });
    // A small window of the test's own, away from the program's, made the
    // active one before each click: the click then also activates the
    // program's window, whose activation and painting the press waits for,
    // as when a user clicks on the title of a window that is not active.
    // Destroyed however the loop ends (a failed ASSERT returns at once).
    std::unique_ptr<std::remove_pointer_t<HWND>, BOOL (*)(HWND)> other(
        CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"other", WS_POPUP | WS_VISIBLE | WS_BORDER, away.x - 30,
                        away.y - 30, 24, 24, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr),
        [](HWND Wnd) { return DestroyWindow(Wnd); });
    for (const TClick& click : clicks) {
        SCOPED_TRACE(click.What);
        SetForegroundWindow(other.get());
        gui::PumpFor(200);
        ASSERT_TRUE(Start(To(title) + " " + click.Steps)) << "xdotool did not run";
        gui::PumpFor(click.Ms + 450);
        ASSERT_TRUE(Run(To(after1)));
        gui::PumpFor(150);
        ASSERT_TRUE(Run(To(after2)));
        gui::PumpFor(400);
        const RECT now = WindowRect(Wnd);
        EXPECT_TRUE(EqualRect(&now, &place)) << "the window followed the pointer with no button held: "
                                               << RectText(place) << " became " << RectText(now);
        EXPECT_EQ(nullptr, GetCapture()) << "a drag is left holding the mouse";
        EXPECT_FALSE((GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0) << "the button is still held";
        if (!EqualRect(&now, &place)) {
            Run(To(away) + " click 1");
            gui::PumpFor(300);
            PutBack(Wnd, place);
        }
    }
    other.reset();
    {
        SCOPED_TRACE("press, drag by (40, 30), release");
        ASSERT_TRUE(Start(To(title) + " mousedown 1" + Pause(150) + "mousemove_relative 20 15" + Pause(100) +
                          "mousemove_relative 20 15" + Pause(200) + "mouseup 1"));
        gui::PumpFor(900);
        const RECT dropped = WindowRect(Wnd);
        EXPECT_EQ(place.left + 40, dropped.left) << RectText(dropped);
        EXPECT_EQ(place.top + 30, dropped.top) << RectText(dropped);
        ASSERT_TRUE(Run(To(after2)));
        gui::PumpFor(400);
        const RECT now = WindowRect(Wnd);
        EXPECT_TRUE(EqualRect(&now, &dropped)) << "the window went on after the release: " << RectText(now);
        EXPECT_EQ(nullptr, GetCapture());
        if (!EqualRect(&now, &dropped)) {
            Run(To(away) + " click 1");
            gui::PumpFor(300);
        }
        PutBack(Wnd, place);
    }
    {
        // Another button's release ends the drag as the first one's does:
        // the moves after it, the first button still down, move nothing.
        SCOPED_TRACE("press, drag by (40, 30), a middle click, a further move, release");
        ASSERT_TRUE(Start(To(title) + " mousedown 1" + Pause(150) + "mousemove_relative 20 15" + Pause(100) +
                          "mousemove_relative 20 15" + Pause(200) + "click 2" + Pause(300) +
                          "mousemove_relative 30 20" + Pause(150) + "mousemove_relative 30 20" + Pause(300) +
                          "mouseup 1"));
        gui::PumpFor(1500);
        const RECT now = WindowRect(Wnd);
        EXPECT_EQ(place.left + 40, now.left) << "the drag did not end at the middle button's release: "
                                             << RectText(now);
        EXPECT_EQ(place.top + 30, now.top) << RectText(now);
        EXPECT_EQ(nullptr, GetCapture()) << "a drag is left holding the mouse";
        if (now.left != place.left + 40 || now.top != place.top + 30) {
            Run(To(away) + " click 1");
            gui::PumpFor(300);
        }
        PutBack(Wnd, place);
    }
    Run(To(away));
    gui::PumpFor(100);
}

// A press on the title of Wnd, a drag by (40, 30) and Escape with the
// button still down: the window follows the drag, goes back where it stood
// at the Escape and stays there after the release; the key reaches no
// control (a dialog that Escape would cancel stays open).
inline void ExpectEscapeCancelsADrag(HWND Wnd)
{
    const RECT place = WindowRect(Wnd);
    const POINT title = TitlePoint(Wnd);
    RECT dragged = place;
    OffsetRect(&dragged, 40, 30);
    ASSERT_TRUE(Start(To(title) + " mousedown 1" + Pause(150) + "mousemove_relative 20 15" + Pause(100) +
                      "mousemove_relative 20 15" + Pause(600) + "key Escape" + Pause(300) +
                      "mousemove_relative 30 20" + Pause(150) + "mouseup 1"))
        << "xdotool did not run";
    const bool followed = gui::PumpUntil(
        [&] {
            const RECT now = WindowRect(Wnd);
            return EqualRect(&now, &dragged) != FALSE;
        },
        3000);
    EXPECT_TRUE(followed) << "the window did not follow the drag: " << RectText(WindowRect(Wnd));
    gui::PumpUntil(
        [&] {
            const RECT now = WindowRect(Wnd);
            return EqualRect(&now, &place) != FALSE;
        },
        3000);
    // The rest of the steps (a move and the release) come after the Escape.
    gui::PumpFor(900);
    const RECT now = WindowRect(Wnd);
    EXPECT_TRUE(EqualRect(&now, &place)) << "not put back by Escape: " << RectText(place) << " became "
                                         << RectText(now);
    EXPECT_EQ(nullptr, GetCapture()) << "a drag is left holding the mouse";
    EXPECT_TRUE(IsWindowVisible(Wnd) != FALSE) << "the Escape reached the window and closed it";
    if (!EqualRect(&now, &place)) {
        Run(To(Away(Wnd)) + " click 1");
        gui::PumpFor(300);
        PutBack(Wnd, place);
    }
}

// One control whose look follows the hover: where the pointer goes onto it
// (a screen point) and the screen rectangle its look shows in.
struct THoverCase {
    const char* What;
    POINT On;
    RECT Look;
};

inline POINT CentreOf(const RECT& R)
{
    return POINT{(R.left + R.right) / 2, (R.top + R.bottom) / 2};
}

inline POINT CentreOf(HWND Wnd)
{
    return CentreOf(WindowRect(Wnd));
}

// The case of a control whose look shows in its own window: the pointer
// goes onto its centre.
inline THoverCase HoverOn(const char* What, HWND Control)
{
    return THoverCase{What, CentreOf(Control), WindowRect(Control)};
}

// Where the pointer jumps from a hovered control, straight, in one move.
struct TJump {
    const char* Where;
    POINT To;
};

// A plain top-level window of the test's own, shown without taking the
// activation, for the pointer to jump onto: another program's window, as
// far as the program under test can tell.
class TOtherWindow {
public:
    explicit TOtherWindow(const RECT& Place)
        : FWnd(CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_TOPMOST, L"STATIC", L"",
                               WS_POPUP | WS_VISIBLE | SS_GRAYRECT, Place.left, Place.top, Place.right - Place.left,
                               Place.bottom - Place.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr))
    {
        gui::PumpFor(200);
    }
    ~TOtherWindow()
    {
        if (FWnd != nullptr)
            DestroyWindow(FWnd);
    }
    TOtherWindow(const TOtherWindow&) = delete;
    TOtherWindow& operator=(const TOtherWindow&) = delete;
    HWND Handle() const { return FWnd; }
    POINT Centre() const { return CentreOf(FWnd); }

private:
    HWND FWnd;
};

// A screen rectangle beside Wnd, off it, for another window.
inline RECT BesideWindow(HWND Wnd)
{
    const RECT r = WindowRect(Wnd);
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int left = r.right + 20 + 120 <= screenWidth ? r.right + 20 : (r.left >= 140 ? r.left - 140 : 0);
    const int top = r.right + 20 + 120 <= screenWidth || r.left >= 140 ? r.top + 20 : r.bottom + 20;
    return RECT{left, top, left + 120, top + 80};
}

// A screen point inside Container (a window of the program) that shows
// Container itself, no control of it, at least Margin pixels from every
// control; Container's centre row is searched first. False when none is.
inline bool PointOnItself(HWND Container, int Margin, POINT& At)
{
    RECT c{};
    GetClientRect(Container, &c);
    const auto free = [&](int X, int Y) {
        for (int dy = -Margin; dy <= Margin; dy += Margin)
            for (int dx = -Margin; dx <= Margin; dx += Margin) {
                POINT p{X + dx, Y + dy};
                if (p.x < 0 || p.y < 0 || p.x >= c.right || p.y >= c.bottom ||
                    ChildWindowFromPointEx(Container, p, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT) != Container)
                    return false;
            }
        return true;
    };
    for (int y = c.bottom / 2, step = 0; step < c.bottom; ++step, y = c.bottom / 2 + (step % 2 ? 1 : -1) * (step / 2 * 4))
        for (int x = Margin; x < c.right - Margin; x += 4)
            if (y >= 0 && y < c.bottom && free(x, y)) {
                At = POINT{x, y};
                ClientToScreen(Container, &At);
                return true;
            }
    return false;
}

// The screen rectangle of the part of Wnd's frame around At that answers
// the hit test Hit (a title button).
inline RECT HitArea(HWND Wnd, POINT At, LRESULT Hit)
{
    const auto hits = [&](int X, int Y) { return SendMessageW(Wnd, WM_NCHITTEST, 0, MAKELPARAM(X, Y)) == Hit; };
    RECT r{At.x, At.y, At.x + 1, At.y + 1};
    while (hits(r.left - 1, At.y))
        --r.left;
    while (hits(r.right, At.y))
        ++r.right;
    while (hits(At.x, r.top - 1))
        --r.top;
    while (hits(At.x, r.bottom))
        ++r.bottom;
    return r;
}

// For each case and each jump: the look at rest, then the pointer onto the
// control (the look must change), then a jump straight to the jump's
// point: at most 300 ms later the look is the rest look again, pixel for
// pixel, and still so a second later. Read from the screen.
inline void ExpectHoverEndsWhenThePointerJumpsAway(HWND Wnd, const THoverCase* Cases, size_t Count,
                                                   const std::vector<TJump>& Jumps)
{
    const POINT away = Away(Wnd);
    for (size_t i = 0; i < Count; ++i) {
        const THoverCase& c = Cases[i];
        SCOPED_TRACE(c.What);
        ASSERT_TRUE(Run(To(away)));
        gui::PumpFor(350);
        const auto rest = gui::CaptureScreen(c.Look);
        for (const TJump& jump : Jumps) {
            SCOPED_TRACE(std::string("a jump ") + jump.Where);
            ASSERT_TRUE(Run(To(c.On)));
            ASSERT_TRUE(Run("mousemove_relative 1 0"));
            bool changed = false;
            gui::PumpUntil(
                [&] {
                    changed = !paint_probe::SamePixels(*rest, *gui::CaptureScreen(c.Look));
                    return changed;
                },
                2000);
            EXPECT_TRUE(changed) << "the pointer on it showed no hover look";
            ASSERT_TRUE(Run(To(jump.To)));
            gui::PumpFor(300);
            EXPECT_TRUE(paint_probe::SamePixels(*rest, *gui::CaptureScreen(c.Look)))
                << "the hover look stayed after the pointer jumped away";
            gui::PumpFor(1000);
            EXPECT_TRUE(paint_probe::SamePixels(*rest, *gui::CaptureScreen(c.Look)))
                << "the hover look came back a second after the pointer jumped away";
        }
    }
}

} // namespace xpointer
