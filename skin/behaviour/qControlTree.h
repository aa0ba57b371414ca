#pragma once
// Routines over trees of controls and windows: sending the skin command
// message to a control or a window, asking whether one is skinned,
// repainting and telling the children after a change, painting a whole
// control tree into a bitmap, painting a form's window-less controls over
// its cache, whether a control is ready and the form that owns it. The
// fade-in and the covers are in qFormFade.h, the visual styles in
// qVisualStyles.h, the layout queries in qLayoutQueries.h.

#include <vector>

#include "framework/Bitmap.h"
#include "framework/CustomControl.h"
#include "framework/Messages.h"

class TCustomForm;

// SendMessage(Wnd, SM_ZORVIKCMD, MAKELONG(Flag, SubCommand), LParam); 0 for no window.
LRESULT SendSkinCommand(HWND Wnd, int SubCommand, LPARAM LParam, int Flag = 0);
// To a windowed control by its handle (0 without a handle or while it is
// destroyed), to a window-less one through its window procedure.
LRESULT SendControlCommand(TControl* Control, int SubCommand, LPARAM LParam, int Flag = 0);
// Whether Control answers SubCommand with 1: through its window procedure
// (the lParam field), else by SendMessage (the result).
bool ControlHandlesCommand(TWinControl* Control, int SubCommand);
bool WindowHandlesCommand(HWND Wnd, int SubCommand);
// Sub-command 25 with the control to its parent form.
void AnnounceToForm(TControl* Control);

// Sub-command 6 to every child control, or to every child window.
void RepaintChildControls(TWinControl* Control);
void RepaintChildWindows(const std::vector<HWND>& Children);
// The child windows of Wnd, top of the z-order first when walked. Each step
// of a walk asks Wine's server, so a paint asks once and hands the list on;
// the list of the last call for Wnd is checked with two questions and given
// again while Wnd has the same children (their order among themselves may
// have changed since).
std::vector<HWND> ChildWindows(HWND Wnd);
// Hands a skin-change message down to the skinned parts of a tree.
void BroadcastToChildControls(TWinControl* Control, TMessage& Message);
// The background colour of Control, into ExchangeColor (RGB).
void QueryControlColor(TWinControl* Control);

// Paints Control and its windowed children into Bmp (a picture of a form).
void PaintControlTree(TBitmap* Bmp, TControl* Control);
// Paints the window-less controls of Form (a form or any skinned control
// that holds some) over its cache onto DC at Offset.
void PaintGraphicControls(HDC DC, TWinControl* Form, TPoint Offset);

bool ControlIsReady(TControl* Control);
TCustomForm* GetOwnerForm(TComponent* Component);
