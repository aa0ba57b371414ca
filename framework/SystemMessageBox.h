#pragma once
// The system's message box (MessageBoxW), made wide enough for its caption.
//
// The platform sizes a message box from its text and buttons; a short text
// under a longer caption gives a box too narrow to show the caption (Wine
// draws a box about 100 pixels wide for a four-character text). Windows
// widens such a box for its caption, and so does this: a thread-local
// creation hook (WH_CBT) waits for the box's window and leaves at once; a
// link on that window sees the box's WM_INITDIALOG handled (the box laid
// out, not yet shown) and leaves too. When the caption needs more room than
// the box has, the box is widened around its centre and its contents moved
// along, so that they stay centred. No hook stays up while the box runs:
// under Wine a message hook makes every message of the thread a round trip
// to the server.

#include <windows.h>

#include "framework/Types.h"

// Before the caption's fit, a box whose client area is too small for its
// text, icon and buttons (laid out for a frame it did not have then) is made
// large enough to hold them.
int SystemMessageBox(HWND Owner, const WideString& Text, const WideString& Caption, UINT Flags);

// The outer width a window's caption needs for Caption with the system's
// caption font and metrics: the frame, room for the caption's icon, the
// text with a caption button's width of space on each side, and the close
// button.
int CaptionWidthNeeded(HWND Wnd, const WideString& Caption);
