#pragma once
// The grid's floating footer part: the strip (TFooterPanel) that shows the
// footer, made on first use as a component owned by the grid and docked at
// its bottom edge, and the flag its painting sets while it draws cells
// through the grid's cell painters (they leave rectangles unmirrored then,
// as the strip mirrors them itself), and the room a footer strip takes from
// the rows (the host changes the cells' area). The settings stay in the
// grid's TFloatingFooter.

#include "grid/core/GridInputLinks.h"

class TFooterPanel;

class TGridFooter : public IGridFooterLink {
public:
    TGridFooter(TProStringGrid& AGrid, IGridInputHost& AHost) : G(AGrid), Host(AHost) {}

    // The strip, made on first use (hidden, height 0, with the settings'
    // ShowHint).
    TFooterPanel* Panel();
    TControl* Strip() override;
    TControl* MadeStrip() const override;
    void Repaint() override;
    bool Painting() const override { return FPainting; }
    void SetPainting(bool Value) { FPainting = Value; }
    void RoomChanged() override;

private:
    TProStringGrid& G;
    IGridInputHost& Host;
    // A component owned by the grid.
    TFooterPanel* FPanel = nullptr;
    bool FPainting = false;
};
