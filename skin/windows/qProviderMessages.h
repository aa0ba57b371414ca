#pragma once
// A skinned form's window procedure: the window messages of a skinned form,
// one handler each; the skin command message goes to the provider
// (TqProviderSkinCommands). Messages it does not handle go to the form's
// previous procedure (what lies below the provider's link).

#include <utility>
#include <vector>

#include "framework/Messages.h"

class TqProviderSite;

// The window messages of a provider's form, and what they leave to be done
// later (the paints and the activation dropped while the form was made, a
// repaint waiting for the end of a change of the window's place, the show
// animation under way).
class TqProviderMessages {
public:
    explicit TqProviderMessages(TqProviderSite& AProvider) : P(AProvider) {}

    // Every message of the provider's form.
    void Dispatch(TMessage& M);
    // The form's show animation runs: nothing is painted meanwhile.
    bool ShowAnimation() const { return FShowAnimation; }
    // The frames painted so far (WM_NCPAINT that painted, not held).
    int FramePaints() const { return FFramePaints; }

private:
    void Window(TMessage& M);
    void NcDestroy(TMessage& M);
    void Create(TMessage& M);
    void Size(TMessage& M);
    void Activate(TMessage& M);
    void SetText(TMessage& M);
    void Paint(TMessage& M);
    void SysColorChange(TMessage& M);
    void ChildActivate(TMessage& M);
    void ShowWindow(TMessage& M);
    void MeasureItem(TMessage& M);
    void SettingChange(TMessage& M);
    void PosChanging(TMessage& M);
    void PosChanged(TMessage& M);
    void NcHitTest(TMessage& M);
    void NcPaint(TMessage& M);
    void Print(TMessage& M);
    void NcActivate(TMessage& M);
    void NcLButtonDown(TMessage& M);
    void NcLButtonUp(TMessage& M);
    void LButtonUp(TMessage& M);
    void NcLButtonDblClk(TMessage& M);
    void NcRButtonDown(TMessage& M);
    void NcRButtonUp(TMessage& M);
    void SysCommand(TMessage& M);
    void MouseMove(TMessage& M);
    void InitMenuPopup(TMessage& M);
    void Sizing(TMessage& M);
    void NcMouseMove(TMessage& M);
    void MouseLeave(TMessage& M);
    void EnabledChanged(TMessage& M);
    void ColorChanged(TMessage& M);
    void MenuChanged(TMessage& M);
    void ShowingChanged(TMessage& M);
    void ControlListChange(TMessage& M);
    void Float(TMessage& M);
    void ParentNotify(TMessage& M);

    // Paints what a new size changed: the frame, and of the client what the
    // new frame picture changed or the form gained, and the child windows
    // that are not in the Places they had before (everything when Places
    // is nullptr).
    void RepaintAfterSize(const std::vector<std::pair<HWND, RECT>>* Places);
    // The frame picture of the new size built and the window's region of
    // that size set, nothing painted yet.
    void PrepareFrameForSize();
    // A new size of the window is under way and the form does not have
    // it yet.
    bool SizeNotTakenYet() const;
    // The form is shown, with the show animation of old platforms.
    void Show(TMessage& M);
    // The rest of an activation: the frame's state, the menus, the adapter
    // and a repaint.
    void Activated(bool Active);
    // The activation and the paints dropped while the form was being made,
    // once it is made and shows.
    void MadeUpAfterCreation();
    // The preconditions of painting the frame (WM_NCPAINT, WM_PRINT); it
    // also takes SkinData's updating state.
    bool FramePaintable();
    TPoint WindowOrigin() const;

    TqProviderSite& P;
    // A window shown while its form was still being made (the system shows
    // an MDI child as it creates it): the paints and the activation that
    // came then were dropped, and are made up for once the form is made.
    bool FPaintLostInCreation = false;
    bool FActivatedInCreation = false;
    bool FActiveInCreation = false;
    // A change of the window's place is under way (the form's WM_SIZE comes
    // inside it), and the form got a new size in it.
    bool FSizeInPosChange = false;
    bool FSizedInPosChange = false;
    bool FShowAnimation = false;
    bool FShowingNow = false;   // the form's showing is being changed
    // The window is being given a new size: the system can paint its
    // frame before the form has taken the new bounds (SizeNotTakenYet),
    // and that paint is held until it has (FFramePaintHeld).
    bool FSizeChanging = false;
    bool FFramePaintHeld = false;
    int FFramePaints = 0;   // the frames painted (WM_NCPAINT) so far
};
