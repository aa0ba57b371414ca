#pragma once
// Hover tracking of a skin manager: which window is under the mouse. The
// window the pointer enters gets sub-command 29 (scmMouseEnter), the one it
// left gets 30 (scmMouseLeave) first, each sent with the manager in lParam.
// The window subclasses, the dialog subclass and the per-control skin state
// report their own window from their mouse handling. GUI thread only.

#include "framework/Messages.h"

class TqSkinManager;

// The answer to sub-commands 29 and 30 of a window whose look follows the
// hover (it paints itself anew for them); any other window answers
// something else, mostly 0.
constexpr LRESULT HoverLookAnswer = 0x4C6F6F6B;

class TqHoverTracking {
public:
    explicit TqHoverTracking(TqSkinManager& Manager) : FManager(Manager) {}
    TqHoverTracking(const TqHoverTracking&) = delete;
    TqHoverTracking& operator=(const TqHoverTracking&) = delete;

    // Wnd becomes the hovered window (nothing when it is already; none for
    // nullptr).
    void SetActiveControl(HWND Wnd);
    // The hovered window, or none.
    HWND ActiveControl() const { return FHoveredWindow; }
    // Ends the hover of a window that is Top or lies in it (Top lost the
    // activation: the pointer's last position there no longer counts); a
    // window whose look follows the hover is painted again.
    void EndHoverWithin(HWND Top);

private:
    TqSkinManager& FManager;
    HWND FHoveredWindow = nullptr;
};
