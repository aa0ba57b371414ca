#pragma once
// The cover of a top-level window that is being shown. A new window is
// mapped on the display before its first paint reaches it, and its pixels
// are sent there in pieces while its controls paint: the screen would show
// a black window filling in. Instead, the place where the window shows is
// covered, as it is shown, with what the screen showed there; the window
// shows and paints under the cover, and once it and all its children have
// painted (the thread has no paint left to do), its complete picture goes
// onto the cover and the cover goes. One cover window serves every showing
// and is kept hidden between them.

#include <windows.h>

#include <functional>

// Covers Place (screen coordinates), where the top-level window Wnd is
// about to show, until Wnd has painted. A window covered before is shown
// as it is now first. Nothing is covered when the screen cannot be read.
void CoverWhileShowing(HWND Wnd, const RECT& Place);
// The focus is about to go to Wnd: when Wnd is the covered window or one
// of its children, the cover is put back on top once Wnd has the focus
// (the display raises the window that takes the focus).
void CoverFocusChanging(HWND Wnd);
// Wnd is hidden or destroyed: its cover, if any, goes at once.
void UncoverWindow(HWND Wnd);
// What a skinned top-level window's WM_WINDOWPOSCHANGING (Pos, as its
// handlers left it) means for its cover, if it has one: hidden, the cover
// goes; moved or sized, the window shows as it is drawn now and the cover
// goes, so that it never hides the window elsewhere. Only a first show is covered (by
// CoverWhileShowing), not a window shown again.
void CoverPosChanging(HWND Wnd, const WINDOWPOS& Pos);
// The thread has nothing left to paint (its message loop is idle): the
// covered window shows.
void CoveredWindowPainted();
// Called with the covered window as its complete look goes onto the screen
// (tests and benchmarks wait for it).
extern std::function<void(HWND Wnd)> WindowLookShown;
// The covered window whose complete look does not show yet (neither on
// the cover nor by itself), or nullptr.
HWND WindowAwaitingPaint();
// The cover's window while it exists (made at the first showing), or nullptr.
HWND ShowCoverHandle();
// How long a cover may wait for a window's paints to end, in ms: after
// that it shows the window as it is (a window that keeps asking for paint).
constexpr DWORD ShowCoverBound = 1000;
