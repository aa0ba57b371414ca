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
    SetActiveControl(nullptr);
    // A window whose paint the activation's repaint held back paints again.
    RedrawWindow(hovered, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
}
