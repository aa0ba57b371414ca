#pragma once
// Registration of the window classes of the common controls library
// (tool tips, tool bars, status bars), once per class group and run.

#include <windows.h>

// Classes: ICC_ flags of InitCommonControlsEx.
void InitCommonControlClasses(DWORD Classes);

// The item state a common control passes with a custom-draw notification
// (NMCUSTOMDRAW's uItemState), as a set.
enum TCustomDrawStateFlag : unsigned {
    cdsSelected = 1, cdsGrayed = 2, cdsDisabled = 4, cdsChecked = 8, cdsFocused = 16, cdsDefault = 32,
    cdsHot = 64, cdsMarked = 128, cdsIndeterminate = 256
};
using TCustomDrawState = unsigned;
TCustomDrawState CustomDrawStateOf(UINT ItemState);

// The drawing stage a custom-draw handler is called for.
enum TCustomDrawStage { cdPrePaint, cdPostPaint, cdPreErase, cdPostErase };
