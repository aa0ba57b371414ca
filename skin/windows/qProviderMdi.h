#pragma once
// A skinned form's MDI support. An MDI form's part keeps the skinned client
// window (Attach), draws a maximised child's icon and buttons in its menu
// line, where the system would put them into the bar (hit-tested and
// clicked like title buttons), and paints the MDI area of the frame cache.
// The window commands and activations that change what an MDI form shows,
// and the menu loop, are TqMdiCommands'.
//
// The program-wide MDI state (below) names the MDI form's provider and the
// maximised child's; a provider takes itself out when it or its form's
// window goes.

#include <array>
#include <memory>

#include "skin/paint/qSkinPaint.h"
#include "skin/windows/qTitleButtons.h"

class TqMDIForm;
class TqProviderSite;

class TqProviderMdi {
public:
    explicit TqProviderMdi(TqProviderSite& AProvider);
    ~TqProviderMdi();

    // The MDI form's provider while it and its form live, else nullptr.
    static TqProviderSite* Parent();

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

    // A maximised child's buttons in the menu line: their records, masks,
    // painting (the menu line's items ItemHeight high), hit test and click.
    TqButtonRecord* ButtonRecord(int Code);
    void LoadButtonMasks(int Min, int Max, int Close);
    void PaintButtons(int ItemHeight);
    void PaintButton(int Code);
    void PaintChildIcon(int ItemHeight);
    int ButtonHitTest(int X, int Y);
    void ButtonClick(int Code);
    // The MDI area of the frame cache.
    void PaintArea(const TCacheInfo& CI);

private:
    TqProviderSite& P;
    std::unique_ptr<TqMDIForm> FMDIForm;
    // A maximised MDI child's close, restore, minimize.
    std::array<TqButtonRecord, 3> FButtons{};
};

// Program-wide MDI state: the provider of the MDI form that attached MDI
// support last, the provider of the MDI child that is (or is being)
// maximised, and a child made while the active child is maximised that is
// maximised at its first paint. A provider takes itself out when it or its
// form's window goes.
extern TqProviderSite* MdiParentProvider;
extern TqProviderSite* MaximizedChildProvider;
extern bool PendingMaximize;
// The MDI form's provider and its form live (its window may be gone).
bool MdiParentAlive();
// The MDI form's active child is maximised (and so shows its icon in the
// MDI form's menu line).
bool MaximizedChildHasIcon();
