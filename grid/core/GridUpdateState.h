#pragma once
// The grid's update state part: how deep BeginUpdate calls hold the grid's
// drawing (the window's redraw switch goes off at the first and on again at
// the last EndUpdate), the one invalidation that the input side asks to skip,
// and whether the grid finished loading (GridUpdateState.cpp). It owns that
// state and reaches the grid through its public members.

class TProStringGrid;

class TGridUpdateState {
public:
    explicit TGridUpdateState(TProStringGrid& AGrid) : Grid(AGrid) {}
    TGridUpdateState(const TGridUpdateState&) = delete;
    TGridUpdateState& operator=(const TGridUpdateState&) = delete;

    // ---- Update holding ----
    // The count balances whether or not the grid has a window; only the
    // redraw switch needs the window.
    void BeginUpdate();
    void EndUpdate();
    // The count alone, without the redraw switch (the wheel and hover
    // handling hold the drawing around one step of theirs).
    void IncUpdateCount() { ++FUpdateCount; }
    void ResetUpdateCount() { FUpdateCount = 0; }
    int UpdateCount() const { return FUpdateCount; }
    bool UpdateHeld() const { return FUpdateCount > 0; }

    // ---- One skipped invalidation ----
    void SkipNextInvalidate() { FSkipNextInvalidate = true; }
    // Whether this invalidation is the one to skip; the request is used up.
    bool TakeSkippedInvalidate()
    {
        const bool Skip = FSkipNextInvalidate;
        FSkipNextInvalidate = false;
        return Skip;
    }

    // ---- Loading ----
    bool GridLoaded() const { return FGridLoaded; }
    void SetGridLoaded() { FGridLoaded = true; }

private:
    TProStringGrid& Grid;
    int FUpdateCount = 0;
    bool FSkipNextInvalidate = false;
    bool FGridLoaded = false;
};
