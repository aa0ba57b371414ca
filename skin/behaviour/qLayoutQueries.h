#pragma once
// Layout queries: how a control's text is aligned, where a window's client
// area lies in it, the room aligned children take, the desktop's work area.

#include "framework/WinControl.h"

UINT TextAlignFlags(TControl* Control, TAlignment Alignment);
void GetClientRectInWindow(HWND Wnd, TRect& R);
int AlignedControlsSize(TWinControl* Control, TAlign Alignment, bool IncludeWindowless);
void GetWorkArea(TRect& R);
