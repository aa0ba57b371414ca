#pragma once
// Where a skinned form stands and how large it may become: the frame-drag
// mode (ResizeMode rmBorder), screen snapping (ScreenSnap, SnapBuffer) and
// the maximum tracking size and maximised position of WM_GETMINMAXINFO.
//
// Frame-drag mode: pressing the caption or a sizing edge captures the mouse
// and draws an inverted outline (R2_NOT) on the desktop; each mouse move
// erases it by drawing it again and draws it at its new place; releasing
// the button erases it and moves or sizes the window with one MoveWindow.
// The platform's own move and size loop does not run. Escape, the loss of
// the mouse capture, the window's destruction and the provider's end cancel
// a drag: the outline is erased, the desktop's DC and the capture are given
// back and the window stays where it was. While a drag of either mode runs,
// no key reaches the focused control.
//
// Standard mode (rmStandard): pressing the caption or a sizing edge captures
// the mouse and the window itself is moved or sized at each mouse move, by
// the skin and not by the platform's move loop (under a window manager that
// loop hands the drag to the manager, which follows the pointer until the
// next click when the button came up before it took the drag). Escape puts
// the window back where it stood and ends the drag.
//
// A drag begun by a press on the frame runs only while that button is down:
// it does not start when the button is already up, and each mouse message
// that says it is up, and any button's release, ends it (as a release of
// that button would). A drag begun by the system menu's Move or Size
// follows the mouse until a click.
//
// The drag state is program-wide: one drag at a time runs in the program,
// on the form that started it (the capture keeps its messages there).

#include "framework/Messages.h"

class TqProviderSite;

// The entry points of the provider's window procedure; each does nothing
// unless the message concerns it.
class TqFrameDrag {
public:
    // Runs first for every message of a provider's form, skinned or not:
    // cancels the drag of that form when the capture goes elsewhere, when
    // the window is destroyed, or when the form is no longer skinned.
    static void Watch(TqProviderSite& P, const TMessage& M);
    // The provider is being freed: its drag is cancelled.
    static void Forget(const TqProviderSite* P);

    // WM_NCHITTEST, after the hit code has been settled: records a sizing
    // or caption hit when none is recorded.
    static void RecordEdge(const TMessage& M);
    // WM_NCLBUTTONDOWN with a code that is no title button: starts a drag;
    // false when the message is left to the previous procedure.
    static bool ButtonDown(TqProviderSite& P, TMessage& M);
    // The standard mode's press on the caption or a sizing edge: the window
    // itself follows the mouse while the button is down (it is moved or
    // sized at each mouse move; the platform's move loop, which a window
    // manager may run in its own way, does not run). False when the press
    // starts no drag.
    static bool StartLive(TqProviderSite& P, TMessage& M);
    // The same drag for a window with no form provider (a skinned system
    // dialog: its drag is always the standard mode's). StartWindowDrag takes
    // its WM_NCLBUTTONDOWN (false when the press starts no drag);
    // WindowDragMessage sees every other message of it first and ends the
    // drag as a form's ends: true when it took the message (the release).
    static bool StartWindowDrag(HWND Wnd, TMessage& M);
    static bool WindowDragMessage(HWND Wnd, TMessage& M);
    // WM_SYSCOMMAND: a move or size command in frame-drag mode captures the
    // mouse and is not passed on (the platform's loop would move the window
    // itself); a command that no button press announced starts a drag at
    // the cursor. True when the command is taken.
    static bool Announce(TqProviderSite& P, const TMessage& M);
    // WM_MOUSEMOVE, after the previous procedure.
    static void MouseMove(TqProviderSite& P, const TMessage& M);
    // WM_LBUTTONUP and WM_NCLBUTTONUP: ends a running drag; true when it did.
    static bool ButtonUp(TqProviderSite& P, TMessage& M);
    // WM_NCLBUTTONDBLCLK: ends a running drag before the double click.
    static void DoubleClick(TqProviderSite& P);

    // The outline's start at a screen point, and its drawing (drawing it
    // again at the same place erases it).
    static void Start(TqProviderSite& P, int X, int Y);
    static void DrawFrame(const TqProviderSite& P, int X, int Y);

    // WM_WINDOWPOSCHANGING: snaps the new position to the work area's edges.
    static void Snap(TqProviderSite& P, TMessage& M);
    // WM_GETMINMAXINFO: the previous procedure, then the maximum tracking
    // size and the maximised position it left unset.
    static void MinMaxInfo(TqProviderSite& P, TMessage& M);
};

// A drag of a skinned frame by the mouse runs only while the button that
// began it is down. A move or size command that a press on the frame sent
// (the hit code in its low bits: SC_MOVE + HTCAPTION, SC_SIZE + an edge)
// does not go on to the platform when the button is up by the time the
// command comes: a short click lets go before the platform's move loop or
// the window manager's move could see the release, and the window manager's
// would then follow the pointer until the next click.
// Whether the left button (as the user's mouse has it) is down now. The
// input that waits is read first, so that a release that came before the
// question, also one the system has not handed to the program yet, counts;
// a release waiting in the queue means up. ReleasedAt, when given, gets
// where the button came up: the waiting release's point, else the cursor.
bool DragButtonDown(POINT* ReleasedAt = nullptr);
// WM_SYSCOMMAND to Wnd: true when it is a move or size that a press on the
// frame sent and the button is up already; the command is then not passed
// on. A move takes the window as far as the pointer went from the press
// (the message being handled) to the release, in one step; a click that did
// not move moves nothing, and a size changes nothing.
bool TakeEndedPressCommand(HWND Wnd, WPARAM Command);

// The snapping step: when Coordinate + Extent lies closer than SnapBuffer
// to Edge, Coordinate := Edge - Extent.
void SnapCoordinate(int& Coordinate, int Edge, int Extent, int SnapBuffer);
