#pragma once
// Holding a top-level window off the screen while it shows and paints (a
// message box, a file dialog, a form shown modally). A window is put on the
// display as it shows, before it has painted, and Wine passes its pixels on
// in pieces while it and its controls paint: the screen would show the
// black or half-painted window first. A held window is made a layered
// window without layering attributes just before it shows: the display does
// not show such a window, and the system does not tell it to paint either,
// so it is told to as it shows, and paints as usual. Once it has painted
// whole (its controls too) with nothing waiting that comes before paints,
// or else once the thread has nothing left to paint, it gets opaque
// attributes, which put it on the display with the pixels it has painted,
// and at the thread's next idle moment it loses the layered style again.

#include <windows.h>

// Holds Wnd, which is about to show, off the screen until it has painted.
// A window held already stays held; a visible or layered window is left
// as it is.
void HoldWhileShowing(HWND Wnd);
// The thread has nothing left to paint (its message loop is idle, or the
// system's modal loop of a dialog is): every held window that has shown
// shows on the screen.
void HeldWindowsPainted();
// Every held window goes back to what it was, the ones that show onto the
// screen as they are (the skin goes).
void ReleaseHeldWindows();
// Whether Wnd is held off the screen now.
bool WindowHeld(HWND Wnd);
// How long a window may be held from its showing while the thread keeps
// painting, in ms: then it shows as it is.
constexpr DWORD ShowHoldBound = 3000;
