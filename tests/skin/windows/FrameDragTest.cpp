// Frame dragging of a skinned form (ResizeMode rmBorder) driven by the
// mouse through SendInput: during a drag the window stays put and an
// inverted outline lies on the desktop; the release erases it and moves or
// sizes the window once; Escape, a lost capture and the form's destruction
// cancel. Also the snapping to the work area's edges and the answers to
// WM_GETMINMAXINFO, as tables.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <windowsx.h>

#include "../../support/RealInput.h"
#include "../support/PngFile.h"
#include "ProviderSupport.h"
#include "framework/WindowHooks.h"
#include "skin/windows/qFrameDrag.h"

using namespace providertest;

namespace {

constexpr int FormX = 300, FormY = 250, FormW = 360, FormH = 240;

// The pixels of the outline's path: the boundary of [L, R] x [T, B]. The
// outline of a window rectangle runs along its left and top edges and one
// pixel outside its right and bottom edges.
std::vector<POINT> OutlinePath(const RECT& O)
{
    std::vector<POINT> path;
    for (int x = O.left; x <= O.right; ++x) {
        path.push_back({x, O.top});
        path.push_back({x, O.bottom});
    }
    for (int y = O.top + 1; y < O.bottom; ++y) {
        path.push_back({O.left, y});
        path.push_back({O.right, y});
    }
    return path;
}

bool Inside(const RECT& R, POINT P)
{
    return P.x >= R.left && P.x < R.right && P.y >= R.top && P.y < R.bottom;
}

void MouseTo(POINT Screen)
{
    gui::MoveMouseTo(Screen);
    // Until the move has been taken from the queue (bounded: a point the
    // mouse already was at may bring no message).
    gui::PumpUntil(
        [&] {
            const DWORD at = GetMessagePos();
            return GET_X_LPARAM(at) == Screen.x && GET_Y_LPARAM(at) == Screen.y;
        },
        2000);
    gui::PumpFor(20);
}

// Escape pressed and released through the system's input queue.
void PressEscape()
{
    INPUT keys[2]{};
    keys[0].type = keys[1].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = keys[1].ki.wVk = VK_ESCAPE;
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof(INPUT));
    gui::PumpUntil([] { return GetCapture() == nullptr; }, 2000);
    gui::PumpFor(20);
}

RECT WindowRect(HWND Wnd)
{
    RECT r{};
    GetWindowRect(Wnd, &r);
    return r;
}

// A screen point of the skinned window Wnd whose hit code is Code and where
// Wnd is under the mouse (the skin's region cuts the corners).
POINT PointWithHitCode(HWND Wnd, const TqSkinProvider* P, LRESULT Code)
{
    const RECT r = WindowRect(Wnd);
    const int w = r.right - r.left, h = r.bottom - r.top;
    std::vector<POINT> tries;
    for (int a = 1; a < 24; ++a)
        for (int b = 1; b < 4; ++b) {
            tries.push_back({b, h / 2}), tries.push_back({w - 1 - b, h / 2});
            tries.push_back({w / 2, b}), tries.push_back({w / 2, h - 1 - b});
            tries.push_back({b, a}), tries.push_back({a, b}), tries.push_back({w - 1 - b, a});
            tries.push_back({w - 1 - a, b}), tries.push_back({b, h - 1 - a}), tries.push_back({a, h - 1 - b});
            tries.push_back({w - 1 - b, h - 1 - a}), tries.push_back({w - 1 - a, h - 1 - b});
        }
    tries.push_back({w / 3, P->Geometry().FH() + P->Geometry().CH() / 2});
    for (POINT p : tries) {
        const POINT s{r.left + p.x, r.top + p.y};
        if (SendMessageW(Wnd, WM_NCHITTEST, 0, MAKELPARAM(s.x, s.y)) == Code && WindowFromPoint(s) == Wnd)
            return s;
    }
    ADD_FAILURE() << "no point with hit code " << Code;
    return POINT{r.left + w / 2, r.top + h / 2};
}

// What MoveWindow and the platform's move loop do to a window. Each
// MoveWindow asks for a place and a size, also those the window already has:
// Moves counts those requests and LastMove is the last rectangle asked for.
// MinTrack, when set, is the window's own minimum tracking size.
struct TMoveWatch {
    explicit TMoveWatch(HWND Wnd)
        : Hook(HookWndProc(Wnd, [this](TMessage& M, const TCallPrevious& Previous) {
              if (M.Msg == WM_WINDOWPOSCHANGING) {
                  const auto* pos = reinterpret_cast<const WINDOWPOS*>(M.LParam);
                  if ((pos->flags & (SWP_NOMOVE | SWP_NOSIZE)) == 0) {
                      ++Moves;
                      LastMove = RECT{pos->x, pos->y, pos->x + pos->cx, pos->y + pos->cy};
                  }
              }
              if (M.Msg == WM_ENTERSIZEMOVE)
                  ++SystemLoops;
              Previous(M);
              if (M.Msg == WM_GETMINMAXINFO && MinTrack.cx > 0)
                  reinterpret_cast<MINMAXINFO*>(M.LParam)->ptMinTrackSize = {MinTrack.cx, MinTrack.cy};
          }))
    {
    }
    TWindowHook Hook;
    int Moves = 0;
    RECT LastMove{};
    int SystemLoops = 0;
    SIZE MinTrack{0, 0};
};

// A skinned sizeable form in frame-drag mode, its moves watched.
struct TDragForm {
    explicit TDragForm(const char* Skin, TqResizeMode Mode = rmBorder)
        : Manager(ShippedManager(Skin)), F(bsSizeable, biSystemMenu | biMinimize | biMaximize, FormX, FormY),
          Watch(F.Wnd())
    {
        F.Provider->ResizeMode = Mode;
        gui::PumpFor(60);
    }
    RECT Rect() const { return WindowRect(F.Wnd()); }
    POINT PointOf(LRESULT Code) const { return PointWithHitCode(F.Wnd(), F.Provider, Code); }

    std::unique_ptr<TqSkinManager> Manager;
    TSkinnedForm F;
    TMoveWatch Watch;
};

// The rectangle a drag of hit code Code by (DX, DY) gives the window R,
// the minimum size being Min.
RECT ExpectedDragRect(RECT R, LRESULT Code, int DX, int DY, SIZE Min)
{
    if (Code == HTCAPTION)
        return RECT{R.left + DX, R.top + DY, R.right + DX, R.bottom + DY};
    RECT e = R;
    const bool l = Code == HTLEFT || Code == HTTOPLEFT || Code == HTBOTTOMLEFT;
    const bool r = Code == HTRIGHT || Code == HTTOPRIGHT || Code == HTBOTTOMRIGHT;
    const bool t = Code == HTTOP || Code == HTTOPLEFT || Code == HTTOPRIGHT;
    const bool b = Code == HTBOTTOM || Code == HTBOTTOMLEFT || Code == HTBOTTOMRIGHT;
    if (l)
        e.left = std::min(R.left + DX, R.right - static_cast<int>(Min.cx));
    if (r)
        e.right = std::max(R.right + DX, R.left + static_cast<int>(Min.cx));
    if (t)
        e.top = std::min(R.top + DY, R.bottom - static_cast<int>(Min.cy));
    if (b)
        e.bottom = std::max(R.bottom + DY, R.top + static_cast<int>(Min.cy));
    return e;
}

// How many points of Path do not show the inversion (Inverted) or the
// original (not Inverted) of the Before picture taken of Area; points
// inside any of Skip are left out.
int Mismatches(const std::vector<POINT>& Path, const RECT& Area, TBitmap* Before, TBitmap* Now, bool Inverted,
               const std::vector<RECT>& Skip = {})
{
    int bad = 0;
    for (POINT p : Path) {
        bool skip = !Inside(Area, p);
        for (const RECT& s : Skip)
            skip = skip || Inside(s, p);
        if (skip)
            continue;
        const COLORREF b = PixelOf(Before, p.x - Area.left, p.y - Area.top);
        const COLORREF n = PixelOf(Now, p.x - Area.left, p.y - Area.top);
        if (n != (Inverted ? (~b & 0xFFFFFF) : b))
            ++bad;
    }
    return bad;
}

RECT Grown(RECT R, int By)
{
    return RECT{std::max(0L, R.left - By), std::max(0L, R.top - By), R.right + By, R.bottom + By};
}

// A drag pressed at the screen point At and carried by (DX, DY) in two
// mouse moves (none when both are 0), the button left down, on a window
// whose rectangle Start should give Target: the screen around both before
// the press and during the drag, and the path the outline should take.
struct TDragGesture {
    TDragGesture(POINT At, const RECT& Start, const RECT& Target, int DX, int DY) : Path(OutlinePath(Target))
    {
        UnionRect(&Area, &Start, &Target);
        Area = Grown(Area, 4);
        MouseTo(At);
        Before = gui::CaptureScreen(Area, TPixelFormat::pf24bit);
        MouseButton(true);
        if (DX != 0 || DY != 0) {
            MouseTo(POINT{At.x + DX / 2, At.y + DY / 2});
            MouseTo(POINT{At.x + DX, At.y + DY});
        }
        During = gui::CaptureScreen(Area, TPixelFormat::pf24bit);
    }
    // Points of the path that do not show the outline during the drag.
    int OutlineMissing() const { return Mismatches(Path, Area, Before.get(), During.get(), true); }
    // Points of the path (outside Skip) that do not show the screen as it
    // was before the drag.
    int OutlineLeft(const std::vector<RECT>& Skip) const
    {
        auto after = gui::CaptureScreen(Area, TPixelFormat::pf24bit);
        return Mismatches(Path, Area, Before.get(), after.get(), false, Skip);
    }

    std::vector<POINT> Path;
    RECT Area{};
    std::unique_ptr<TBitmap> Before, During;
};

// The work area set to Wanted for the object's life; the one before comes
// back at its end. Set: the system's work area is now Wanted.
struct TWorkArea {
    explicit TWorkArea(RECT Area) : Wanted(Area)
    {
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &Saved, 0);
        Changed = SystemParametersInfoW(SPI_SETWORKAREA, 0, &Wanted, 0) != 0;
    }
    ~TWorkArea()
    {
        if (Changed)
            SystemParametersInfoW(SPI_SETWORKAREA, 0, &Saved, 0);
    }
    TWorkArea(const TWorkArea&) = delete;
    TWorkArea& operator=(const TWorkArea&) = delete;
    bool Set() const
    {
        RECT now{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &now, 0);
        return EqualRect(&now, &Wanted) != 0;
    }
    RECT Wanted;
    RECT Saved{};
    bool Changed = false;
};

}   // namespace

TEST(FrameDrag, CaptionEdgesAndCornersDragAnOutlineAndMoveOnce)
{
    struct TCase {
        LRESULT Code;
        int DX, DY;
        SIZE Min;   // the form's own minimum tracking size; 0: the platform's
    };
    const TCase cases[] = {
        {HTCAPTION, 70, 45, {}},     {HTCAPTION, -60, -35, {}},  {HTLEFT, -40, 0, {}},
        {HTRIGHT, 50, 0, {}},        {HTTOP, 0, -30, {}},        {HTBOTTOM, 0, 40, {}},
        {HTTOPLEFT, -25, -20, {}},   {HTTOPRIGHT, 30, -25, {}},  {HTBOTTOMLEFT, -35, 30, {}},
        {HTBOTTOMRIGHT, 45, 35, {}},
        // Past the opposite edge: the edge stops at the minimum size.
        {HTLEFT, 600, 0, {}},        {HTLEFT, 600, 0, {300, 200}}, {HTRIGHT, -600, 0, {300, 200}},
        {HTTOP, 0, 500, {300, 200}}, {HTBOTTOM, 0, -230, {300, 200}},
        // Released before any mouse move: a move still calls MoveWindow
        // (to the same place), a sizing drag leaves the window alone.
        {HTCAPTION, 0, 0, {}},       {HTRIGHT, 0, 0, {}},
    };
    const char* skins[] = {"Basalt", "Clearwater", "Terracotta"};
    int n = 0;
    for (const char* skin : skins)
        for (const TCase& c : cases) {
            SCOPED_TRACE(std::string(skin) + " hit " + std::to_string(c.Code) + " by " + std::to_string(c.DX) + "," +
                         std::to_string(c.DY) + " min " + std::to_string(c.Min.cx));
            TDragForm d(skin);
            d.Watch.MinTrack = c.Min;
            const SIZE platform{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
            const SIZE min = c.Min.cx > 0 ? c.Min : platform;
            const RECT start = d.Rect();
            const POINT at = d.PointOf(c.Code);
            const RECT target = ExpectedDragRect(start, c.Code, c.DX, c.DY, min);
            const TDragGesture drag(at, start, target, c.DX, c.DY);
            // During the drag: the window stays, the outline is inverted.
            RECT now = d.Rect();
            EXPECT_TRUE(EqualRect(&now, &start)) << "moved during the drag";
            EXPECT_EQ(0, d.Watch.Moves);
            EXPECT_EQ(0, d.Watch.SystemLoops) << "the platform's move loop ran";
            EXPECT_EQ(d.F.Wnd(), GetCapture());
            const bool moves = c.DX != 0 || c.DY != 0 || c.Code == HTCAPTION;
            if (moves) {
                EXPECT_EQ(0, drag.OutlineMissing()) << "outline not inverted";
            }
            if (++n == 2)
                skintest::SavePng(*drag.During, ScreenshotDir() + "/frame-drag-during.png");

            MouseButton(false);
            gui::PumpUntil([&] { return d.Watch.Moves > 0; }, moves ? 3000 : 300);
            gui::PumpFor(60);
            now = d.Rect();
            EXPECT_EQ(target.left, now.left);
            EXPECT_EQ(target.top, now.top);
            EXPECT_EQ(target.right, now.right);
            EXPECT_EQ(target.bottom, now.bottom);
            EXPECT_EQ(moves ? 1 : 0, d.Watch.Moves) << "one MoveWindow at the end";
            if (moves) {
                EXPECT_TRUE(EqualRect(&d.Watch.LastMove, &target)) << "MoveWindow to the outline";
            }
            EXPECT_EQ(nullptr, GetCapture());
            // The outline is gone where no window paints.
            EXPECT_EQ(0, drag.OutlineLeft({start, now}));
        }
}

TEST(FrameDrag, AnMdiChildsOutlineLiesOverTheChildOnTheScreen)
{
    // The child's Left and Top are in the MDI client: the outline is drawn
    // where the child is on the screen, and the release places the child
    // in its client window.
    auto manager = ShippedManager("Clearwater");
    TForm parent(Application);
    parent.SetFormStyle(fsMDIForm);
    parent.SetBounds(FormX - 150, FormY - 120, 640, 460);
    new TqSkinProvider(&parent);
    parent.Show();
    SetForegroundWindow(parent.Handle());
    gui::PumpFor(60);
    ASSERT_NE(parent.ClientHandle(), nullptr);
    struct TCase {
        LRESULT Code;
        int DX, DY;
    };
    const TCase cases[] = {{HTCAPTION, 70, 45}, {HTBOTTOMRIGHT, 50, 30}, {HTTOPLEFT, -25, -20}, {HTLEFT, 400, 0}};
    const SIZE min{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    for (const TCase& c : cases) {
        SCOPED_TRACE("hit " + std::to_string(c.Code) + " by " + std::to_string(c.DX) + "," + std::to_string(c.DY));
        auto child = std::make_unique<TForm>(Application);
        child->SetFormStyle(fsMDIChild);
        child->SetBounds(60, 50, 300, 200);
        child->SetCaption("Child");
        auto* provider = new TqSkinProvider(child.get());
        provider->ResizeMode = rmBorder;
        child->Show();
        gui::PumpFor(80);
        const HWND wnd = child->Handle();
        ASSERT_EQ(GetParent(wnd), parent.ClientHandle());
        const RECT start = WindowRect(wnd);
        POINT inClient{start.left, start.top};
        ScreenToClient(parent.ClientHandle(), &inClient);
        ASSERT_EQ(60, inClient.x);
        ASSERT_EQ(50, inClient.y);
        ASSERT_NE(start.left, 60) << "the child's screen place must differ from its place in the client";
        const POINT at = PointWithHitCode(wnd, provider, c.Code);
        const RECT target = ExpectedDragRect(start, c.Code, c.DX, c.DY, min);
        const TDragGesture drag(at, start, target, c.DX, c.DY);
        RECT now = WindowRect(wnd);
        EXPECT_TRUE(EqualRect(&now, &start)) << "moved during the drag";
        EXPECT_EQ(0, drag.OutlineMissing()) << "outline not over the child";

        MouseButton(false);
        gui::PumpUntil([&] { return !EqualRect(&start, &(now = WindowRect(wnd))); }, 3000);
        gui::PumpFor(60);
        now = WindowRect(wnd);
        EXPECT_EQ(target.left, now.left);
        EXPECT_EQ(target.top, now.top);
        EXPECT_EQ(target.right, now.right);
        EXPECT_EQ(target.bottom, now.bottom);
        EXPECT_EQ(nullptr, GetCapture());
        EXPECT_EQ(0, drag.OutlineLeft({start, now})) << "outline left on the MDI form";
        child.reset();
        gui::PumpFor(40);
    }
}

TEST(FrameDrag, EscapeLostCaptureAndDestructionCancel)
{
    struct TCase {
        const char* Name;
        std::function<void(TDragForm&)> Cancel;
    };
    const TCase cases[] = {
        {"Escape", [](TDragForm&) { PressEscape(); }},
        {"capture released", [](TDragForm&) { ReleaseCapture(); gui::PumpFor(40); }},
        {"capture taken", [](TDragForm&) { SetCapture(Application->Handle()); gui::PumpFor(40); ReleaseCapture(); }},
        {"form destroyed", [](TDragForm& D) { D.F.Form.reset(); gui::PumpFor(60); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto d = std::make_unique<TDragForm>("Clearwater");
        const RECT start = d->Rect();
        const POINT at = d->PointOf(HTCAPTION);
        const RECT target{start.left + 60, start.top + 40, start.right + 60, start.bottom + 40};
        const TDragGesture drag(at, start, target, 60, 40);
        ASSERT_EQ(0, drag.OutlineMissing());

        const bool destroyed = std::string(c.Name) == "form destroyed";
        c.Cancel(*d);
        EXPECT_EQ(nullptr, GetCapture());
        // Erased: the path shows what it showed before (where the window
        // was, unless it went).
        EXPECT_EQ(0, drag.OutlineLeft(destroyed ? std::vector<RECT>{start} : std::vector<RECT>{}));
        MouseButton(false);
        gui::PumpFor(60);
        if (!destroyed) {
            const RECT now = d->Rect();
            EXPECT_TRUE(EqualRect(&now, &start));
            EXPECT_EQ(0, d->Watch.Moves);
        }
        d.reset();
        // The next drag, on another form, runs as usual.
        TDragForm next("Clearwater");
        const RECT r = next.Rect();
        const POINT p = next.PointOf(HTCAPTION);
        MouseTo(p);
        MouseButton(true);
        MouseTo(POINT{p.x + 20, p.y + 10});
        MouseButton(false);
        gui::PumpUntil([&] { return next.Watch.Moves > 0; }, 3000);
        EXPECT_EQ(r.left + 20, next.Rect().left);
        EXPECT_EQ(r.top + 10, next.Rect().top);
    }
}

TEST(FrameDrag, ADoubleClickEndsTheDragBeforeItMaximises)
{
    TDragForm d("Terracotta");
    const RECT start = d.Rect();
    const POINT at = d.PointOf(HTCAPTION);
    MouseTo(at);
    MouseButton(true);
    MouseTo(POINT{at.x + 30, at.y + 20});
    SendMessageW(d.F.Wnd(), WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(at.x + 30, at.y + 20));
    gui::PumpFor(60);
    EXPECT_EQ(nullptr, GetCapture());
    EXPECT_TRUE(IsZoomed(d.F.Wnd()));
    MouseButton(false);
    ShowWindow(d.F.Wnd(), SW_RESTORE);
    gui::PumpFor(60);
    // The drag's move came first: the restored place is the dragged one.
    EXPECT_EQ(start.left + 30, d.Rect().left);
    EXPECT_EQ(start.top + 20, d.Rect().top);
}

TEST(FrameDrag, MenuMoveAndSizeFollowTheMouseUntilAClick)
{
    struct TCase {
        WPARAM Command;
        int DX, DY;
        bool Moves, Sizes;
    };
    const TCase cases[] = {{SC_MOVE, 50, 30, true, false}, {SC_SIZE, 50, 30, false, true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Command == SC_MOVE ? "Move" : "Size");
        TDragForm d("Basalt");
        const RECT start = d.Rect();
        const POINT from{start.left + 100, start.top + 100};
        MouseTo(from);
        // What the system menu's items send.
        SendMessageW(d.F.Wnd(), WM_SYSCOMMAND, c.Command, 0);
        EXPECT_EQ(d.F.Wnd(), GetCapture());
        MouseTo(POINT{from.x + c.DX, from.y + c.DY});
        EXPECT_EQ(0, d.Watch.Moves);
        MouseButton(true);
        MouseButton(false);
        gui::PumpUntil([&] { return d.Watch.Moves > 0; }, 3000);
        const RECT now = d.Rect();
        EXPECT_EQ(start.left + (c.Moves ? c.DX : 0), now.left);
        EXPECT_EQ(start.top + (c.Moves ? c.DY : 0), now.top);
        EXPECT_EQ(start.right + c.DX, now.right);
        EXPECT_EQ(start.bottom + c.DY, now.bottom);
        EXPECT_EQ(1, d.Watch.Moves);
        EXPECT_EQ(nullptr, GetCapture());
    }
}

// In the standard mode a press on the caption makes the skin move the
// window itself while the button is down (the next test), never the
// platform's move loop. A gesture whose release came before the press was
// handled moves the window by the way the pointer went up to the release,
// once and with no drag at all (under a window manager a move handed on
// would be the manager's, which would follow the pointer with no button
// held); a click moves nothing.
TEST(FrameDrag, StandardModeMovesOnlyWhileTheButtonIsDown)
{
    enum TWay { QueuedDrag, QueuedClick };
    const struct {
        const char* What;
        TWay Way;
    } cases[] = {
        {"press, move and release queued before the press is handled", QueuedDrag},
        {"press and release queued before the press is handled", QueuedClick},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TDragForm d("Terracotta", rmStandard);
        const RECT start = d.Rect();
        const POINT at = d.PointOf(HTCAPTION);
        SetCursorPos(at.x, at.y);
        gui::PumpFor(40);
        INPUT in[3]{};
        in[0].type = in[1].type = in[2].type = INPUT_MOUSE;
        in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        in[1].mi.dx = (at.x + 40) * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
        in[1].mi.dy = (at.y + 30) * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
        in[1].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        in[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        if (c.Way == QueuedDrag) {
            SendInput(3, in, sizeof(INPUT));
        } else {
            in[1] = in[2];
            SendInput(2, in, sizeof(INPUT));
        }
        const bool moves = c.Way != QueuedClick;
        gui::PumpUntil([&] { return d.Rect().left != start.left; }, moves ? 5000 : 600);
        gui::PumpFor(60);
        EXPECT_EQ(0, d.Watch.SystemLoops);
        EXPECT_EQ(start.left + (moves ? 40 : 0), d.Rect().left);
        EXPECT_EQ(start.top + (moves ? 30 : 0), d.Rect().top);
        EXPECT_EQ(nullptr, GetCapture());
    }
}

// In the standard mode the window itself follows a drag of the caption or
// an edge while the button is held (moved at each mouse move, inside one
// WM_ENTERSIZEMOVE / WM_EXITSIZEMOVE round); the release ends it, and a
// later move with no button held moves nothing. A double click on the
// caption still maximises.
TEST(FrameDrag, StandardModeDragsTheWindowItselfWhileTheButtonIsHeld)
{
    const struct {
        const char* What;
        LRESULT Code;
    } cases[] = {{"the caption", HTCAPTION}, {"the right edge", HTRIGHT}, {"the bottom edge", HTBOTTOM}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TDragForm d("Terracotta", rmStandard);
        const RECT start = d.Rect();
        const POINT at = d.PointOf(c.Code);
        MouseTo(at);
        MouseButton(true);
        gui::PumpUntil([&] { return GetCapture() == d.F.Wnd(); }, 2000);
        EXPECT_EQ(d.F.Wnd(), GetCapture()) << "the press took no drag";
        MouseTo(POINT{at.x + 20, at.y + 15});
        MouseTo(POINT{at.x + 40, at.y + 30});
        const RECT during = d.Rect();
        MouseButton(false);
        gui::PumpUntil([&] { return GetCapture() == nullptr; }, 2000);
        MouseTo(POINT{at.x + 90, at.y + 80});
        gui::PumpFor(100);
        const RECT expected = ExpectedDragRect(start, c.Code, 40, 30, SIZE{0, 0});
        EXPECT_TRUE(EqualRect(&expected, &during)) << "the window did not follow the drag";
        const RECT after = d.Rect();
        EXPECT_TRUE(EqualRect(&expected, &after)) << "the window moved after the release";
        // One move-or-size round told to the window, the drag's own.
        EXPECT_EQ(1, d.Watch.SystemLoops);
        EXPECT_EQ(nullptr, GetCapture());
    }
    {
        SCOPED_TRACE("a double click on the caption");
        TDragForm d("Terracotta", rmStandard);
        MouseTo(d.PointOf(HTCAPTION));
        for (int i = 0; i < 2; ++i) {
            MouseButton(true);
            gui::PumpFor(30);
            MouseButton(false);
            gui::PumpFor(30);
        }
        EXPECT_TRUE(gui::PumpUntil([&] { return IsZoomed(d.F.Wnd()) != FALSE; }, 3000)) << "not maximised";
        EXPECT_EQ(nullptr, GetCapture());
    }
}

// Escape during a standard-mode drag puts the window back where it stood
// and ends the drag, as the platform's own move does; the keys pressed
// during the drag reach no window of the program.
TEST(FrameDrag, EscapePutsTheWindowOfAStandardModeDragBack)
{
    const struct {
        const char* What;
        LRESULT Code;
    } cases[] = {{"the caption", HTCAPTION}, {"the bottom right corner", HTBOTTOMRIGHT}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TDragForm d("Terracotta", rmStandard);
        int keys = 0;
        const TWindowHook keyWatch = HookWndProc(d.F.Wnd(), [&](TMessage& M, const TCallPrevious& Previous) {
            if (M.Msg == WM_KEYDOWN || M.Msg == WM_CHAR || M.Msg == WM_SYSKEYDOWN)
                ++keys;
            Previous(M);
        });
        SetFocus(d.F.Wnd());
        const RECT start = d.Rect();
        const POINT at = d.PointOf(c.Code);
        MouseTo(at);
        MouseButton(true);
        gui::PumpUntil([&] { return GetCapture() == d.F.Wnd(); }, 2000);
        ASSERT_EQ(d.F.Wnd(), GetCapture()) << "the press took no drag";
        MouseTo(POINT{at.x + 40, at.y + 30});
        const RECT expected = ExpectedDragRect(start, c.Code, 40, 30, SIZE{0, 0});
        const RECT during = d.Rect();
        EXPECT_TRUE(EqualRect(&expected, &during)) << "the window did not follow the drag";
        INPUT letter[2]{};
        letter[0].type = letter[1].type = INPUT_KEYBOARD;
        letter[0].ki.wVk = letter[1].ki.wVk = 'A';
        letter[1].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(2, letter, sizeof(INPUT));
        gui::PumpFor(60);
        EXPECT_EQ(d.F.Wnd(), GetCapture()) << "a letter ended the drag";
        PressEscape();
        EXPECT_EQ(nullptr, GetCapture()) << "Escape did not end the drag";
        const RECT back = d.Rect();
        EXPECT_TRUE(EqualRect(&back, &start)) << "not put back";
        MouseTo(POINT{at.x + 70, at.y + 50});
        MouseButton(false);
        gui::PumpFor(80);
        const RECT after = d.Rect();
        EXPECT_TRUE(EqualRect(&after, &start)) << "the window moved after Escape";
        EXPECT_EQ(0, keys) << "a key pressed during the drag reached the focused window";
        EXPECT_EQ(1, d.Watch.SystemLoops);
    }
}

TEST(FrameDrag, SnapCoordinateTable)
{
    struct TCase {
        int C, Edge, Extent, Buffer, Expected;
    };
    const TCase cases[] = {
        {911, 1280, 360, 10, 920},  {910, 1280, 360, 10, 910}, {929, 1280, 360, 10, 920},
        {930, 1280, 360, 10, 930},  {9, 0, 0, 10, 0},          {10, 0, 0, 10, 10},
        {-9, 0, 0, 10, 0},          {1, 0, 0, 0, 1},           {0, 0, 0, 0, 0},
    };
    for (const TCase& c : cases) {
        int v = c.C;
        SnapCoordinate(v, c.Edge, c.Extent, c.Buffer);
        EXPECT_EQ(c.Expected, v) << c.C << " to edge " << c.Edge << " extent " << c.Extent << " buffer " << c.Buffer;
    }
}

TEST(FrameDrag, ScreenSnappingToTheWorkArea)
{
    TWorkArea area(RECT{40, 30, 1240, 1000});
    ASSERT_TRUE(area.Set()) << "the work area cannot be set";
    const RECT work = area.Wanted;
    const int w = FormW, h = FormH, l = work.left, t = work.top, r = work.right, b = work.bottom;
    struct TCase {
        const char* Name;
        bool Snap;
        int Buffer;
        POINT To, Expected;
    };
    const TCase cases[] = {
        {"9 from the right", true, 10, {r - w - 9, 300}, {r - w, 300}},
        {"10 from the right", true, 10, {r - w - 10, 300}, {r - w - 10, 300}},
        {"9 over the right", true, 10, {r - w + 9, 300}, {r - w, 300}},
        {"9 from the bottom", true, 10, {300, b - h - 9}, {300, b - h}},
        {"10 from the bottom", true, 10, {300, b - h - 10}, {300, b - h - 10}},
        {"9 from the left", true, 10, {l + 9, 300}, {l, 300}},
        {"10 from the left", true, 10, {l + 10, 300}, {l + 10, 300}},
        {"9 over the left", true, 10, {l - 9, 300}, {l, 300}},
        {"9 from the top", true, 10, {300, t + 9}, {300, t}},
        {"10 from the top", true, 10, {300, t + 10}, {300, t + 10}},
        {"corner", true, 10, {r - w - 5, b - h + 5}, {r - w, b - h}},
        {"buffer 0", true, 0, {l + 1, t + 1}, {l + 1, t + 1}},
        {"snapping off", false, 10, {l + 5, t + 5}, {l + 5, t + 5}},
        {"x and y 0 never snap", true, 200, {0, 0}, {0, 0}},
        {"y not 0 snaps both", true, 200, {0, 5}, {l, t}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TDragForm d("Clearwater");
        d.F.Provider->ScreenSnap = c.Snap;
        d.F.Provider->SnapBuffer = c.Buffer;
        MoveWindow(d.F.Wnd(), c.To.x, c.To.y, w, h, TRUE);
        EXPECT_EQ(c.Expected.x, d.Rect().left);
        EXPECT_EQ(c.Expected.y, d.Rect().top);
    }
    // A maximised form is where it would be without snapping.
    RECT plain{}, snapped{};
    for (bool snap : {false, true}) {
        TDragForm d("Clearwater");
        d.F.Provider->ScreenSnap = snap;
        d.F.Provider->SnapBuffer = 50;
        ShowWindow(d.F.Wnd(), SW_MAXIMIZE);
        gui::PumpFor(60);
        (snap ? snapped : plain) = d.Rect();
    }
    EXPECT_TRUE(EqualRect(&plain, &snapped));
    // A release near an edge after a frame drag lands flush.
    {
        TDragForm d("Clearwater");
        d.F.Provider->ScreenSnap = true;
        const RECT start = d.Rect();
        const POINT at = d.PointOf(HTCAPTION);
        MouseTo(at);
        MouseButton(true);
        MouseTo(POINT{at.x - (start.left - l) + 6, at.y});
        MouseButton(false);
        gui::PumpUntil([&] { return d.Watch.Moves > 0; }, 3000);
        EXPECT_EQ(l, d.Rect().left);
        EXPECT_EQ(start.top, d.Rect().top);
    }
}

TEST(FrameDrag, MinMaxInfoTable)
{
    TWorkArea work(RECT{0, 0, 1920, 1040});
    ASSERT_TRUE(work.Set()) << "the work area cannot be set";
    struct TCase {
        const char* Name;
        TFormBorderStyle Style;
        int FW;
        POINT OwnTrack;      // set by the form's own handling; {0, 0}: none
        POINT OwnPosition;   // likewise
        POINT Track, Position;
    };
    const TCase cases[] = {
        {"sizeable", bsSizeable, 4, {}, {}, {1928, 1048}, {-4, -4}},
        {"single", bsSingle, 3, {}, {}, {1926, 1046}, {-3, -3}},
        {"dialog", bsDialog, 3, {}, {}, {1926, 1046}, {-3, -3}},
        {"no border", bsNone, 0, {}, {}, {1920, 1040}, {0, 0}},
        {"own track size", bsSizeable, 4, {800, 600}, {}, {800, 600}, {-4, -4}},
        {"own position", bsSizeable, 4, {}, {20, 10}, {1928, 1048}, {20, 10}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto manager = ShippedManager("Basalt");
        auto form = std::make_unique<TForm>(Application);
        form->SetBorderStyle(c.Style);
        form->SetBounds(200, 200, FormW, FormH);
        // Below the provider: the form's own handling.
        TWindowHook own = HookWindowProc(form.get(), [&](TMessage& M, const TCallPrevious& Previous) {
            Previous(M);
            if (M.Msg != WM_GETMINMAXINFO)
                return;
            auto* info = reinterpret_cast<MINMAXINFO*>(M.LParam);
            if (c.OwnTrack.x != 0)
                info->ptMaxTrackSize = c.OwnTrack;
            if (c.OwnPosition.x != 0)
                info->ptMaxPosition = c.OwnPosition;
        });
        auto* provider = new TqSkinProvider(form.get());
        form->Show();
        gui::PumpFor(60);
        ASSERT_EQ(c.FW, provider->Geometry().FW());
        MINMAXINFO info{};
        info.ptMaxSize = {777, 666};
        info.ptMinTrackSize = {123, 45};
        info.ptMaxTrackSize = {5000, 5000};
        info.ptMaxPosition = {99, 99};
        SendMessageW(form->Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        EXPECT_EQ(c.Track.x, info.ptMaxTrackSize.x);
        EXPECT_EQ(c.Track.y, info.ptMaxTrackSize.y);
        EXPECT_EQ(c.Position.x, info.ptMaxPosition.x);
        EXPECT_EQ(c.Position.y, info.ptMaxPosition.y);
        EXPECT_EQ(777, info.ptMaxSize.x);
        EXPECT_EQ(666, info.ptMaxSize.y);
        EXPECT_EQ(123, info.ptMinTrackSize.x);
        EXPECT_EQ(45, info.ptMinTrackSize.y);
    }
}
