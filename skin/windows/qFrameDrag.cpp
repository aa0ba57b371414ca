// The form skin provider's frame dragging (ResizeMode rmBorder), screen
// snapping and WM_GETMINMAXINFO answers. See qFrameDrag.h.
#include "skin/windows/qFrameDrag.h"

#include <algorithm>
#include <cstdlib>

#include <windowsx.h>

#include "framework/Application.h"
#include "skin/windows/qFrameGeometry.h"
#include "skin/windows/qProviderSite.h"

namespace {

// The one drag of the program. Owner is the provider whose form announced
// the drag (and holds the mouse capture); Active: the outline is on the
// desktop. The outline's rectangle and the start point are in screen
// coordinates, an MDI child's too; FL, FT, FWidth, FHeight are the form's
// window rectangle on the screen when the drag began, which does not change
// while it runs.
struct TDragState {
    TqProviderSite* Owner = nullptr;
    // The window dragged: the owner's form, or a window with no provider
    // (a skinned system dialog, whose drag is always the standard mode's).
    HWND Wnd = nullptr;
    bool Active = false;
    bool Moving = false;
    bool NotMoved = false;
    // A button press is announcing its drag: the command it sends must not
    // start one at the cursor.
    bool Starting = false;
    // The drag was begun by a press on the frame and lasts while that
    // button is down.
    bool ByPress = false;
    // The standard mode's drag: the window itself follows the mouse (no
    // outline), moved or sized at each mouse move.
    bool Live = false;
    int HitCode = 0;
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int StartX = 0, StartY = 0;
    int FL = 0, FT = 0, FWidth = 0, FHeight = 0;
    int MinWidth = 0, MinHeight = 0;
    HWND Desktop = nullptr;
    HDC DC = nullptr;
    int SavedDC = 0;
    HHOOK KeyHook = nullptr;
};

TDragState Drag;

bool IsSizingCode(int Code)
{
    return Code >= HTLEFT && Code <= HTBOTTOMRIGHT;
}

// Draws the closed outline of the rectangle (X, Y, X2, Y2) on the desktop
// in the R2_NOT mode: drawing it twice leaves the screen as it was. Each
// pixel of the path is drawn once (a polyline leaves out its last point).
void PolyOutline(int X, int Y, int X2, int Y2)
{
    if (Drag.DC == nullptr)
        return;
    const POINT points[5] = {{X, Y}, {X, Y2}, {X2, Y2}, {X2, Y}, {X, Y}};
    Polyline(Drag.DC, points, 5);
}

// The outline as the drag state stands, on the screen.
void DrawOutline()
{
    if (Drag.Moving)
        PolyOutline(Drag.Left, Drag.Top, Drag.Left + Drag.FWidth, Drag.Top + Drag.FHeight);
    else
        PolyOutline(Drag.Left, Drag.Top, Drag.Right, Drag.Bottom);
}

LRESULT CALLBACK EscapeHook(int Code, WPARAM WParam, LPARAM LParam);

// Ends the drag of the program: the outline is erased, the desktop's DC, the
// keyboard hook and the mouse capture are given back; Apply: the window is
// then moved or sized to the outline. PutBack: a window that followed the
// mouse goes back to where it stood when the drag began. The state is
// cleared first, so that the capture change that ReleaseCapture causes
// finds no drag to cancel.
void FinishDrag(bool Apply, bool PutBack = false)
{
    const HWND wnd = Drag.Wnd != nullptr && IsWindow(Drag.Wnd) ? Drag.Wnd : nullptr;
    const bool active = Drag.Active;
    const bool live = Drag.Live;
    Drag.Owner = nullptr;
    Drag.Wnd = nullptr;
    Drag.Active = false;
    Drag.ByPress = false;
    Drag.Live = false;
    if (active) {
        DrawOutline();
        if (Drag.DC != nullptr) {
            RestoreDC(Drag.DC, Drag.SavedDC);
            ReleaseDC(Drag.Desktop, Drag.DC);
        }
        Drag.DC = nullptr;
        Drag.Desktop = nullptr;
    }
    if (Drag.KeyHook != nullptr) {
        UnhookWindowsHookEx(Drag.KeyHook);
        Drag.KeyHook = nullptr;
    }
    if (wnd != nullptr && GetCapture() == wnd)
        ReleaseCapture();
    if (live && wnd != nullptr) {
        if (PutBack) {
            POINT at{Drag.FL, Drag.FT};
            if ((GetWindowLongPtrW(wnd, GWL_STYLE) & WS_CHILD) != 0)
                MapWindowPoints(nullptr, GetParent(wnd), &at, 1);
            SetWindowPos(wnd, nullptr, at.x, at.y, Drag.FWidth, Drag.FHeight, SWP_NOZORDER | SWP_NOACTIVATE);
        }
        SendMessageW(wnd, WM_EXITSIZEMOVE, 0, 0);
    }
    if (!Apply || !active || wnd == nullptr)
        return;
    // A child window (an MDI child in its MDI client) is placed in its
    // parent's client coordinates.
    POINT at{Drag.Left, Drag.Top};
    if ((GetWindowLongPtrW(wnd, GWL_STYLE) & WS_CHILD) != 0)
        MapWindowPoints(nullptr, GetParent(wnd), &at, 1);
    if (Drag.Moving)
        MoveWindow(wnd, at.x, at.y, Drag.FWidth, Drag.FHeight, TRUE);
    else if (!Drag.NotMoved)
        MoveWindow(wnd, at.x, at.y, Drag.Right - Drag.Left, Drag.Bottom - Drag.Top, TRUE);
    Drag.NotMoved = false;
}

// While a drag runs, the keys are the drag's, whichever window of the
// thread has the focus: Escape cancels it (the window stays, or goes back,
// where it stood), and no key reaches the focused control.
LRESULT CALLBACK EscapeHook(int Code, WPARAM WParam, LPARAM LParam)
{
    if (Code == HC_ACTION && (Drag.Active || Drag.Live)) {
        if (WParam == VK_ESCAPE && (LParam & 0x80000000) == 0)
            GuardCallback([] { FinishDrag(false, true); });
        return 1;
    }
    return CallNextHookEx(nullptr, Code, WParam, LParam);
}

void HookKeys()
{
    if (Drag.KeyHook == nullptr)
        Drag.KeyHook = SetWindowsHookExW(WH_KEYBOARD, EscapeHook, nullptr, GetCurrentThreadId());
}

// The smallest size the form may take, as the form reports it on
// WM_GETMINMAXINFO: the platform clamps the final MoveWindow to it, so the
// outline stops where the window will.
SIZE MinTrackSize(HWND Wnd)
{
    MINMAXINFO info{};
    info.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    info.ptMaxTrackSize = {GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    info.ptMaxSize = {GetSystemMetrics(SM_CXMAXIMIZED), GetSystemMetrics(SM_CYMAXIMIZED)};
    SendMessageW(Wnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    return SIZE{std::max(0L, info.ptMinTrackSize.x), std::max(0L, info.ptMinTrackSize.y)};
}

RECT WorkArea()
{
    RECT r{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
    return r;
}

// The edges of a sizing drag after a mouse delta (DX, DY) from the start
// point, by the recorded hit code; each edge stops where the form would
// become smaller than its minimum size.
void SizeEdges(int DX, int DY)
{
    const auto left = [&] {
        Drag.Left = Drag.FL + DX;
        if (Drag.Right - Drag.Left < Drag.MinWidth)
            Drag.Left = Drag.Right - Drag.MinWidth;
    };
    const auto right = [&] {
        Drag.Right = Drag.FL + Drag.FWidth + DX;
        if (Drag.Right - Drag.Left < Drag.MinWidth)
            Drag.Right = Drag.FL + Drag.MinWidth;
    };
    const auto top = [&] {
        Drag.Top = Drag.FT + DY;
        if (Drag.Bottom - Drag.Top < Drag.MinHeight)
            Drag.Top = Drag.Bottom - Drag.MinHeight;
    };
    const auto bottom = [&] {
        Drag.Bottom = Drag.FT + Drag.FHeight + DY;
        if (Drag.Bottom - Drag.Top < Drag.MinHeight)
            Drag.Bottom = Drag.FT + Drag.MinHeight;
    };
    switch (Drag.HitCode) {
    case HTLEFT: left(); break;
    case HTRIGHT: right(); break;
    case HTTOP: top(); break;
    case HTTOPLEFT:
        top();
        left();
        break;
    case HTTOPRIGHT:
        top();
        right();
        break;
    case HTBOTTOM: bottom(); break;
    case HTBOTTOMLEFT:
        bottom();
        left();
        break;
    default:   // HTBOTTOMRIGHT, and a drag with no edge (the menu's Size)
        bottom();
        right();
        break;
    }
}

// Puts the window of the standard mode's drag where the drag has it now.
void PlaceLive(HWND Wnd)
{
    POINT at{Drag.Left, Drag.Top};
    if ((GetWindowLongPtrW(Wnd, GWL_STYLE) & WS_CHILD) != 0)
        MapWindowPoints(nullptr, GetParent(Wnd), &at, 1);
    if (Drag.Moving)
        SetWindowPos(Wnd, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    else
        SetWindowPos(Wnd, nullptr, at.x, at.y, Drag.Right - Drag.Left, Drag.Bottom - Drag.Top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
}

}   // namespace

bool DragButtonDown(POINT* ReleasedAt)
{
    // Looking into the queue makes the system read the input that waits.
    MSG waiting{};
    if (PeekMessageW(&waiting, nullptr, WM_LBUTTONUP, WM_LBUTTONUP, PM_NOREMOVE | PM_NOYIELD) ||
        PeekMessageW(&waiting, nullptr, WM_NCLBUTTONUP, WM_NCLBUTTONUP, PM_NOREMOVE | PM_NOYIELD)) {
        if (ReleasedAt != nullptr)
            *ReleasedAt = waiting.pt;
        return false;
    }
    const int key = GetSystemMetrics(SM_SWAPBUTTON) != 0 ? VK_RBUTTON : VK_LBUTTON;
    if ((GetAsyncKeyState(key) & 0x8000) != 0)
        return true;
    if (ReleasedAt != nullptr)
        GetCursorPos(ReleasedAt);
    return false;
}

bool TakeEndedPressCommand(HWND Wnd, WPARAM Command)
{
    const WPARAM command = Command & 0xFFF0;
    // The hit code in the low bits: the command of a press on the frame
    // (SC_MOVE + HTCAPTION, SC_SIZE + an edge), not the menu's or a key's.
    if ((command != SC_MOVE && command != SC_SIZE) || (Command & 0xF) == 0)
        return false;
    // Where the press was, before the queue is looked into.
    const DWORD pressed = GetMessagePos();
    POINT released{};
    if (DragButtonDown(&released))
        return false;
    const int dx = released.x - GET_X_LPARAM(pressed), dy = released.y - GET_Y_LPARAM(pressed);
    if (command != SC_MOVE || Wnd == nullptr || (dx == 0 && dy == 0))
        return true;
    RECT bounds{};
    GetWindowRect(Wnd, &bounds);
    POINT at{bounds.left + dx, bounds.top + dy};
    if ((GetWindowLongPtrW(Wnd, GWL_STYLE) & WS_CHILD) != 0)
        MapWindowPoints(nullptr, GetParent(Wnd), &at, 1);
    SetWindowPos(Wnd, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

void SnapCoordinate(int& Coordinate, int Edge, int Extent, int SnapBuffer)
{
    if (std::abs(Coordinate + Extent - Edge) < SnapBuffer)
        Coordinate = Edge - Extent;
}

namespace {

// The messages of the dragged window that end its drag, of either mode: the
// capture gone elsewhere, the window's destruction and, for a drag that
// lasts while a button is down, any button's release. True when the message
// is one of them.
bool WatchDragged(HWND Wnd, const TMessage& M)
{
    switch (M.Msg) {
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(M.LParam) != Wnd)
            FinishDrag(false);
        return true;
    case WM_DESTROY:
    case WM_NCDESTROY: FinishDrag(false); return true;
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_XBUTTONUP:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONUP:
    case WM_NCXBUTTONUP:
        if (Drag.ByPress)
            FinishDrag(true);
        return true;
    default: return false;
    }
}

// The standard mode's press (WM_NCLBUTTONDOWN) on the caption or a sizing
// edge of Wnd, whose provider is Owner (none for a system dialog): the
// window follows the mouse while the button is down. False when the press
// starts no drag.
bool BeginLive(TqProviderSite* Owner, HWND Wnd, const TMessage& M)
{
    const int code = static_cast<int>(M.WParam);
    if (Wnd == nullptr || !(code == HTCAPTION || IsSizingCode(code)) || IsIconic(Wnd) || IsZoomed(Wnd) ||
        Drag.Owner != nullptr || Drag.Wnd != nullptr)
        return false;
    // The press is over already (a short click, or a whole drag that came
    // while the program was busy): the window goes as far as the pointer
    // went, and nothing follows the mouse.
    if (TakeEndedPressCommand(Wnd, code == HTCAPTION ? SC_MOVE | HTCAPTION : SC_SIZE | (code - HTLEFT + WMSZ_LEFT)))
        return true;
    RECT bounds{};
    GetWindowRect(Wnd, &bounds);
    Drag.Owner = Owner;
    Drag.Wnd = Wnd;
    Drag.Live = true;
    Drag.ByPress = true;
    Drag.Moving = code == HTCAPTION;
    Drag.HitCode = code;
    Drag.FL = Drag.Left = bounds.left;
    Drag.FT = Drag.Top = bounds.top;
    Drag.FWidth = bounds.right - bounds.left;
    Drag.FHeight = bounds.bottom - bounds.top;
    Drag.Right = bounds.right;
    Drag.Bottom = bounds.bottom;
    const SIZE minimum = MinTrackSize(Wnd);
    Drag.MinWidth = minimum.cx;
    Drag.MinHeight = minimum.cy;
    Drag.StartX = GET_X_LPARAM(M.LParam);
    Drag.StartY = GET_Y_LPARAM(M.LParam);
    SendMessageW(Wnd, WM_ENTERSIZEMOVE, 0, 0);
    SetCapture(Wnd);
    if (GetCapture() != Wnd)
        FinishDrag(false);
    else
        HookKeys();
    return true;
}

// WM_MOUSEMOVE of the standard mode's drag: the window goes where the mouse
// has it, or the drag ends where the window is when the button is up (its
// release went elsewhere, or this move came after it).
void LiveMouseMove(HWND Wnd, const TMessage& M)
{
    if ((M.WParam & MK_LBUTTON) == 0 || !DragButtonDown()) {
        FinishDrag(false);
        return;
    }
    POINT p{GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam)};
    ClientToScreen(Wnd, &p);
    if (Drag.Moving) {
        Drag.Left = Drag.FL + p.x - Drag.StartX;
        Drag.Top = Drag.FT + p.y - Drag.StartY;
    } else {
        SizeEdges(p.x - Drag.StartX, p.y - Drag.StartY);
    }
    PlaceLive(Wnd);
}

}   // namespace

bool TqFrameDrag::StartWindowDrag(HWND Wnd, TMessage& M)
{
    return BeginLive(nullptr, Wnd, M);
}

bool TqFrameDrag::WindowDragMessage(HWND Wnd, TMessage& M)
{
    if (Wnd == nullptr || Drag.Wnd != Wnd || Drag.Owner != nullptr)
        return false;
    switch (M.Msg) {
    case WM_MOUSEMOVE:
        if (Drag.Live)
            LiveMouseMove(Wnd, M);
        return false;
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP:
        if (!Drag.Live)
            return false;
        FinishDrag(true);
        M.Result = 0;
        return true;
    default: WatchDragged(Wnd, M); return false;
    }
}

void TqFrameDrag::Start(TqProviderSite& P, int X, int Y)
{
    const HWND wnd = P.FormWnd();
    if (P.ResizeMode != rmBorder || wnd == nullptr || Drag.Active)
        return;
    // What waits to be painted is painted before the outline goes down: a
    // paint under the outline would be inverted by its erasing.
    UpdateWindow(wnd);
    Drag.Owner = &P;
    Drag.Active = true;
    Drag.Desktop = GetDesktopWindow();
    Drag.DC = GetWindowDC(Drag.Desktop);
    if (Drag.DC != nullptr) {
        Drag.SavedDC = SaveDC(Drag.DC);
        SetROP2(Drag.DC, R2_NOT);
    }
    Drag.Wnd = wnd;
    HookKeys();
    // Where the form is on the screen: an MDI child's Left and Top are in
    // its MDI client, and the outline must lie over the child.
    RECT bounds{};
    GetWindowRect(wnd, &bounds);
    Drag.FL = Drag.Left = bounds.left;
    Drag.FT = Drag.Top = bounds.top;
    Drag.FWidth = bounds.right - bounds.left;
    Drag.FHeight = bounds.bottom - bounds.top;
    // The mouse deltas of both kinds of drag are measured from the point
    // where it began.
    Drag.StartX = X;
    Drag.StartY = Y;
    if (Drag.Moving) {
        DrawFrame(P, Drag.Left, Drag.Top);
        return;
    }
    const SIZE minimum = MinTrackSize(wnd);
    Drag.MinWidth = minimum.cx;
    Drag.MinHeight = minimum.cy;
    Drag.Bottom = Drag.FT + Drag.FHeight;
    Drag.Right = Drag.FL + Drag.FWidth;
    DrawFrame(P, 0, 0);
}

void TqFrameDrag::DrawFrame(const TqProviderSite& P, int X, int Y)
{
    if (P.ResizeMode != rmBorder || Drag.Owner != &P || !Drag.Active)
        return;
    if (Drag.Moving)
        PolyOutline(X, Y, X + Drag.FWidth, Y + Drag.FHeight);
    else
        DrawOutline();
}

void TqFrameDrag::Watch(TqProviderSite& P, const TMessage& M)
{
    if (Drag.Owner != &P)
        return;
    if (!WatchDragged(Drag.Wnd, M) && (P.FormGoing() || !P.Skinned()))
        FinishDrag(false);
}

void TqFrameDrag::Forget(const TqProviderSite* P)
{
    if (Drag.Owner == P)
        FinishDrag(false);
}

void TqFrameDrag::RecordEdge(const TMessage& M)
{
    const int code = static_cast<int>(M.Result);
    if (Drag.HitCode == 0 && (code == HTCAPTION || IsSizingCode(code)))
        Drag.HitCode = code;
}

bool TqFrameDrag::ButtonDown(TqProviderSite& P, TMessage& M)
{
    const int code = static_cast<int>(M.WParam);
    // The caption and the sizing edges start a drag, and so does the border
    // of a form that does not size (it moves the form); the menu line and
    // the scroll bars keep their own handling.
    if (P.ResizeMode != rmBorder)
        return StartLive(P, M);
    if (!(code == HTCAPTION || code == HTBORDER || IsSizingCode(code)))
        return false;
    if (P.Iconic() || P.Maximized() || Drag.Active)
        return false;
    const HWND wnd = P.FormWnd();
    const bool moving = !IsSizingCode(code);
    Drag.Starting = true;
    try {
        // The caption's press activates the form as the platform does it.
        if (code == HTCAPTION)
            P.CallPrevious(M);
        Drag.Moving = moving;
        SendMessageW(wnd, WM_SYSCOMMAND, moving ? SC_MOVE : SC_SIZE, 0);
    } catch (...) {
        Drag.Starting = false;
        throw;
    }
    Drag.Starting = false;
    // The size command forgets the recorded edge: the edge is the one pressed.
    if (!moving)
        Drag.HitCode = code;
    // A button already let go (a short click) starts nothing.
    if (Drag.Owner == &P && GetCapture() == wnd && DragButtonDown()) {
        Drag.ByPress = true;
        Start(P, GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam));
    } else if (Drag.Owner == &P) {
        FinishDrag(false);
    }
    return true;
}

bool TqFrameDrag::StartLive(TqProviderSite& P, TMessage& M)
{
    if (P.Iconic() || P.Maximized())
        return false;
    return BeginLive(&P, P.FormWnd(), M);
}

bool TqFrameDrag::Announce(TqProviderSite& P, const TMessage& M)
{
    const WPARAM command = M.WParam & 0xFFF0;
    if (command != SC_MOVE && command != SC_SIZE)
        return false;
    if (P.ResizeMode != rmBorder || P.Iconic() || P.Maximized())
        return false;
    if (Drag.Active)
        return true;   // changes nothing of the running drag
    SetCapture(P.FormWnd());
    Drag.Owner = &P;
    Drag.Wnd = P.FormWnd();
    Drag.NotMoved = true;
    Drag.Moving = command == SC_MOVE;
    if (!Drag.Moving)
        Drag.HitCode = 0;
    if (!Drag.Starting) {
        // The system menu's Move and Size, or a command sent by code: the
        // outline follows the mouse from where it is; a click ends the drag.
        POINT cursor{};
        GetCursorPos(&cursor);
        Start(P, cursor.x, cursor.y);
    }
    return true;
}

void TqFrameDrag::MouseMove(TqProviderSite& P, const TMessage& M)
{
    if (Drag.Owner != &P)
        return;
    if (Drag.Live) {
        LiveMouseMove(P.FormWnd(), M);
        return;
    }
    if (P.ResizeMode != rmBorder)
        return;
    // The button that began the drag is up (its release went elsewhere, or
    // came before the drag took the mouse): the drag ends as at a release.
    if (Drag.ByPress && Drag.Active && !((M.WParam & MK_LBUTTON) != 0 && DragButtonDown())) {
        FinishDrag(true);
        return;
    }
    POINT p{GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam)};
    ClientToScreen(P.FormWnd(), &p);
    Drag.NotMoved = false;
    if (!Drag.Active)
        return;
    DrawOutline();
    if (Drag.Moving) {
        Drag.Left += p.x - Drag.StartX;
        Drag.Top += p.y - Drag.StartY;
        Drag.StartX = p.x;
        Drag.StartY = p.y;
    } else {
        SizeEdges(p.x - Drag.StartX, p.y - Drag.StartY);
    }
    DrawOutline();
}

bool TqFrameDrag::ButtonUp(TqProviderSite& P, TMessage& M)
{
    if (Drag.Owner != &P || !(Drag.Active || Drag.Live))
        return false;
    FinishDrag(true);
    M.WParam = 0;
    M.Result = 0;
    return true;
}

void TqFrameDrag::DoubleClick(TqProviderSite& P)
{
    if (Drag.Owner == &P && (Drag.Active || Drag.Live))
        FinishDrag(true);
}

void TqFrameDrag::Snap(TqProviderSite& P, TMessage& M)
{
    auto* pos = reinterpret_cast<WINDOWPOS*>(M.LParam);
    if (!P.ScreenSnap || P.Maximized() || pos == nullptr || (pos->x == 0 && pos->y == 0))
        return;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(P.FormWnd(), MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT work = WorkArea();
    // Right and bottom first: a left or top snap that also applies wins.
    SnapCoordinate(pos->x, work.right, P.Form()->Width(), P.SnapBuffer);
    SnapCoordinate(pos->y, work.bottom, P.Form()->Height(), P.SnapBuffer);
    SnapCoordinate(pos->x, work.left, monitor.rcMonitor.left, P.SnapBuffer);
    SnapCoordinate(pos->y, work.top, monitor.rcMonitor.top, P.SnapBuffer);
}

void TqFrameDrag::MinMaxInfo(TqProviderSite& P, TMessage& M)
{
    auto* info = reinterpret_cast<MINMAXINFO*>(M.LParam);
    if (info == nullptr) {
        P.CallPrevious(M);
        return;
    }
    info->ptMaxTrackSize = {-1, -1};
    info->ptMaxPosition = {-1, -1};
    P.CallPrevious(M);
    const int k = P.Geometry().Framed() ? 1 : 0;
    const int fw = P.Geometry().FW();
    const RECT work = WorkArea();
    if (info->ptMaxTrackSize.x == -1)
        info->ptMaxTrackSize.x = work.right - work.left + 2 * k * fw;
    if (info->ptMaxTrackSize.y == -1)
        info->ptMaxTrackSize.y = work.bottom - work.top + 2 * k * fw;
    if (info->ptMaxPosition.x == -1)
        info->ptMaxPosition.x = -k * fw;
    if (info->ptMaxPosition.y == -1)
        info->ptMaxPosition.y = -k * fw;
}
