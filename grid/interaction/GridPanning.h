#pragma once
// The grid's panning part: the mouse wheel (moving the current row or
// scrolling, zooming with Ctrl) and panning with the middle button, the grid
// scrolling (or moving its current cell) toward the pointer by a timer
// while an anchor mark shows where the press was (ProGridWheel.cpp). It
// reaches the grid through its public members and the host the grid hands
// it.

#include "grid/core/GridInputLinks.h"

class TGridPanning : public IGridPanningLink {
public:
    TGridPanning(TProStringGrid& AGrid, IGridInputHost& AHost) : G(AGrid), Host(AHost) {}

    bool WheelPanMessage(TMessage& Message) override;
    bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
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
    // The grid's own wheel step before the base grid's; true when the
    // message goes no further.
    bool WheelMessageStep(TMessage& Message);

    TProStringGrid& G;
    IGridInputHost& Host;
    bool FPanning = false;
    TPoint FAnchor{0, 0};
    HCURSOR FCursor = nullptr;
    HCURSOR FCursorBefore = nullptr;
};
