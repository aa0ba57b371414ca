#pragma once
// Hover tracking of a skin manager: which window is under the mouse. The
// window the pointer enters gets sub-command 29 (scmMouseEnter), the one it
// left gets 30 (scmMouseLeave) first, each sent with the manager in lParam.
// The window subclasses, the dialog subclass and the per-control skin state
// report their own window from their mouse handling.
//
// The hover ends when the pointer leaves, however it leaves: while a window
// is hovered, a short thread timer looks where the pointer is and ends the
// hover once it is over no part of that window (a jump to elsewhere in the
// form, off the form or onto another program sends the hovered window no
// message at all). Every control whose look follows the hover relies on
// this one check. GUI thread only.

#include <functional>

#include "framework/Messages.h"

class TqSkinCommand;
class TqSkinManager;

// The answer to sub-commands 29 and 30 of a window whose look follows the
// hover (it paints itself anew for them); any other window answers
// something else, mostly 0.
constexpr LRESULT HoverLookAnswer = 0x4C6F6F6B;

// The answer of a window whose look follows the hover to sub-command 29 or
// 30: LookDone puts the look right (a window subclass repaints its hover
// look, a skinned form or dialog turns its hot title button normal), then
// the answer tells the hover tracking that the window took care of its
// look. True: the command is answered.
bool AnswerWithHoverLook(TqSkinCommand& C, const std::function<void()>& LookDone);

// Whether the pointer at a screen point is over Wnd: over the window itself
// or one of its children, as the window under the point says.
bool PointerOver(HWND Wnd, POINT Screen);

class TqHoverTracking {
public:
    // How often the pointer is looked at while a window is hovered, in ms.
    static constexpr UINT CheckInterval = 40;

    explicit TqHoverTracking(TqSkinManager& Manager) : FManager(Manager) {}
    ~TqHoverTracking();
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
    // Looks where the pointer is: the hover ends when it is no longer over
    // the hovered window. Run by the timer; callable at any time.
    void CheckPointer();

private:
    void StartChecking();
    void StopChecking();

    TqSkinManager& FManager;
    HWND FHoveredWindow = nullptr;
    UINT_PTR FTimer = 0;
};
