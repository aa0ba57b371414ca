#pragma once
// A skinned form's MDI support. An MDI form's part keeps the skinned client
// window (Attach), draws a maximised child's icon and buttons in its menu
// line, where the system would put them into the bar (hit-tested and
// clicked like title buttons), paints the MDI area of the frame cache, and
// shows a small form that keeps the child's buttons visible while the
// system tracks the menu bar. A child's part handles the window commands
// and activations that change what its MDI form shows.
//
// The program-wide MDI state (below) names the MDI form's provider and the
// maximised child's; a provider takes itself out when it or its form's
// window goes.

#include <array>
#include <functional>
#include <memory>

#include "framework/Form.h"
#include "framework/Messages.h"
#include "skin/paint/qSkinPaint.h"
#include "skin/windows/qTitleButtonBar.h"

class TqMDIForm;
class TqSkinProvider;

class TqProviderMdi {
public:
    explicit TqProviderMdi(TqSkinProvider& AProvider);
    ~TqProviderMdi();

    // The MDI form's provider while it and its form live, else nullptr.
    static TqSkinProvider* Parent();

    bool IsChild() const;
    bool IsParent() const;
    // An MDI form's active child is maximised.
    bool ActiveChildMaximized() const;
    // The maximised child's buttons show in this form's menu line.
    bool ButtonsShown() const;

    // The skinned client window of an MDI form, nullptr when not attached.
    TqMDIForm* MDIForm() const { return FMDIForm.get(); }
    void Attach(bool Value);
    // The program-wide state forgets this provider (its form's window goes).
    void ForgetGlobals();
    // The frame painted at once: a maximised MDI child's on its MDI form.
    void RepaintFrameNow();
    // The MDI form stops or starts drawing while a child changes its state.
    void Freeze(bool Value);

    // A maximised child's buttons in the menu line: their records, masks,
    // painting, hit test and click.
    TqButtonRecord* ButtonRecord(int Code);
    void LoadButtonMasks(int Min, int Max, int Close);
    void PaintButtons();
    void PaintButton(int Code);
    void PaintChildIcon();
    int ButtonHitTest(int X, int Y);
    void ButtonClick(int Code);
    // The MDI area of the frame cache.
    void PaintArea(const TCacheInfo& CI);

    // The "zqMDIIcons" form shown during a menu loop, and its OnPaint.
    TCustomForm* IconsForm() const { return FIconsForm.get(); }
    void ShowIcons();
    void HideIcons() { FIconsForm.reset(); }
    void IconsPaint(TObject* Sender);

    // A child's window commands and MDI activation, and the MDI form's
    // menu loop.
    void ChildSysCommand(TMessage& M);
    void Activate(TMessage& M);
    void MenuLoop(TMessage& M);

private:
    // A child's window commands: minimise, maximise, close, restore (false
    // when the restore is left out: the child is maximised at its first
    // paint). Leaving: the child leaves its maximised state; MdiParent: the
    // MDI form's provider, nullptr without one.
    void ChildMinimize(TMessage& M, bool Leaving);
    void ChildMaximize(TMessage& M, TqSkinProvider* MdiParent);
    void ChildClose(TMessage& M, TqSkinProvider* MdiParent, bool Leaving);
    bool ChildRestore(TMessage& M, TqSkinProvider* MdiParent, bool Leaving);
    // Passes a command on with the child's frame and redraw held, and its
    // MDI form's too; Then runs before they are let go.
    void PassHeld(TMessage& M, TqSkinProvider* MdiParent, const std::function<void()>& Then);

    TqSkinProvider& P;
    std::unique_ptr<TqMDIForm> FMDIForm;
    std::unique_ptr<TCustomForm> FIconsForm;
    // A maximised MDI child's close, restore, minimize.
    std::array<TqButtonRecord, 3> FButtons{};
    // The MDI form's redraw switched off while a child changes state.
    bool FRedrawHeld = false;
};

// Program-wide MDI state: the provider of the MDI form that attached MDI
// support last, the provider of the MDI child that is (or is being)
// maximised, and a child made while the active child is maximised that is
// maximised at its first paint. A provider takes itself out when it or its
// form's window goes.
extern TqSkinProvider* MdiParentProvider;
extern TqSkinProvider* MaximizedChildProvider;
extern bool PendingMaximize;
// The MDI form's active child is maximised (and so shows its icon in the
// MDI form's menu line).
bool MaximizedChildHasIcon();
// The MDI form's frame and client repainted after a change of its children.
void RefreshMdiParent();
