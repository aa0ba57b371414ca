// Hover tracking: which window is under the mouse, told to the windows
// that the pointer enters and leaves.

#include "skin/engine/qHoverTracking.h"

#include "skin/engine/qConst.h"
#include "skin/engine/qSkinManager.h"
#include "skin/engine/paint/qControlTree.h"

void TqHoverTracking::SetActiveControl(HWND Wnd)
{
    if (Wnd == FHoveredWindow)
        return;
    const HWND previous = FHoveredWindow;
    FHoveredWindow = Wnd;
    if (previous != nullptr)
        SendSkinCommand(previous, scmMouseLeave, reinterpret_cast<LPARAM>(&FManager));
    SendSkinCommand(Wnd, scmMouseEnter, reinterpret_cast<LPARAM>(&FManager));
}

void TqHoverTracking::EndHoverWithin(HWND Top)
{
    const HWND hovered = FHoveredWindow;
    if (hovered == nullptr || Top == nullptr || (hovered != Top && !IsChild(Top, hovered)))
        return;
    FHoveredWindow = nullptr;
    // A window whose look follows the hover paints again: the activation's
    // repaint may have held back its own repaint for the leave. Any other (a
    // table that fills half the form, say) looks the same either way and is
    // not painted again.
    if (SendSkinCommand(hovered, scmMouseLeave, reinterpret_cast<LPARAM>(&FManager)) == HoverLookAnswer)
        RedrawWindow(hovered, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
}
