#pragma once

#include <windows.h>

#include "framework/Types.h"

// What a dialog's wrapper asks of the dialog provider that made it
// (TzqProvider implements it): the children wrapped again (a dialog makes
// new ones while it shows), the provider's end when the dialog's window
// goes, and the kind of dialog the provider recognised from its children.
class TzqDialogSite {
public:
    // A few system dialogs are recognised by exact sizes of some children
    // (kinds 1 and 3; 0 for any other): the system paints part of them
    // itself (DialogKind1Rect, DialogKind3Rects in zqDialogWnd.h).
    Byte DialogKind = 0;

    // Wraps every child of Wnd (z-order, depth first) not yet skinned;
    // false when a child refuses to be wrapped.
    virtual bool WrapChildren(HWND Wnd) = 0;
    // The dialog's window is gone: the provider goes once the message under
    // way is over.
    virtual void DialogGone() = 0;

protected:
    ~TzqDialogSite() = default;
};
