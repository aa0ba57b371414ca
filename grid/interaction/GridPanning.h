#pragma once
// The grid's panning part: panning with the middle button, the grid
// scrolling (or moving its current cell) toward the pointer by a timer
// while an anchor mark shows where the press was (ProGridWheel.cpp). It
// reaches the grid through its public members only.

#include "grid/core/GridInputLinks.h"

class TGridPanning : public IGridPanningLink {
public:
    explicit TGridPanning(TProStringGrid& AGrid) : G(AGrid) {}

    bool Panning() const override { return FPanning; }
    void DrawAnchor() override;
    void EraseAnchor() override;
    // The press point the anchor mark shows at, in client coordinates.
    TPoint Anchor() const { return FAnchor; }
    // Panning starts at the client point (X, Y): the pan cursor, the
    // timer, the mouse captured and the mark drawn. Stop undoes them.
    void Start(int X, int Y);
    void Stop();
    // A pan timer tick: scrolls or moves toward the pointer.
    void Tick();

private:
    TProStringGrid& G;
    bool FPanning = false;
    TPoint FAnchor{0, 0};
    HCURSOR FCursor = nullptr;
    HCURSOR FCursorBefore = nullptr;
};
