#pragma once
// A skinned form's MDI window commands. A child's part handles the window
// commands and activations that change what its MDI form shows (the MDI
// form's frame held still while a child leaves its maximised state, and
// rebuilt after); an MDI form's part shows a small form that keeps the
// maximised child's buttons visible while the system tracks the menu bar.
// What an MDI form draws of its children is TqProviderMdi's.

#include <functional>
#include <memory>

#include "framework/Form.h"
#include "framework/Messages.h"

class TqProviderSite;

class TqMdiCommands {
public:
    explicit TqMdiCommands(TqProviderSite& AProvider);
    ~TqMdiCommands();

    // The frame painted at once: a maximised MDI child's on its MDI form.
    void RepaintFrameNow();
    // The MDI form stops or starts drawing while a child changes its state.
    void Freeze(bool Value);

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
    void ChildMaximize(TMessage& M, TqProviderSite* MdiParent);
    void ChildClose(TMessage& M, TqProviderSite* MdiParent, bool Leaving);
    bool ChildRestore(TMessage& M, TqProviderSite* MdiParent, bool Leaving);
    // Passes a command on with the child's frame and redraw held, and its
    // MDI form's too; Then runs before they are let go.
    void PassHeld(TMessage& M, TqProviderSite* MdiParent, const std::function<void()>& Then);

    TqProviderSite& P;
    std::unique_ptr<TCustomForm> FIconsForm;
    // The MDI form's redraw switched off while a child changes state.
    bool FRedrawHeld = false;
};

// The MDI form's frame and client repainted after a change of its children.
void RefreshMdiParent();
