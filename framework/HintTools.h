#pragma once
// Hints: each form has one tool tip window that shows the Hint of every
// control on it whose ShowHint holds. A windowed control is a tool by its
// window, a window-less one by its rectangle in its parent. The controls'
// window procedures hand the tool tip the mouse messages it watches
// (HintToolRelayMouse): a tool tip that subclasses its tools itself
// (TTF_SUBCLASS) looks up its subclass property at every message of the
// tool's window, which under Wine asks the server each time. The controls
// call HintToolChanged whenever the hint, ShowHint, the bounds or the
// window change.

#include "framework/Types.h"

#include <windows.h>

class TControl;
class TCustomForm;

// Adds, updates or removes the control's tool as its state says.
void HintToolChanged(TControl* Control);
void HintToolRemoved(TControl* Control);
// Destroys the tool tip of a form that is being freed and forgets it.
void HintToolFormRemoved(TCustomForm* Form);
// The text that the tool tip holds for the control; empty when it has no tool.
String HintToolText(TControl* Control);
// The tool tip window of the control's form, or nullptr.
HWND HintToolWindow(TControl* Control);
// Hands a mouse message of Control's window Wnd (a tool, or the parent of
// window-less tools) to its form's tool tip, as the tool tip's own
// subclass would: moves and button presses and releases.
void HintToolRelayMouse(TControl* Control, HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);
