#pragma once
// The grid's search bar part: the bar (TSearchPanel) made on first use as a
// component owned by the grid and docked at its bottom edge, its buttons and
// edit handed to the grid's search, and its look and captions following the
// grid's search footer settings. The search itself stays the grid's
// (GridSearch.cpp).

#include "grid/core/GridInputLinks.h"

class TGridSearchBar : public IGridSearchBarLink {
public:
    TGridSearchBar(TProStringGrid& AGrid, IGridInputHost& AHost) : G(AGrid), Host(AHost) {}

    TSearchPanel* Panel() override;
    // The bar when it is made, else null.
    TSearchPanel* MadePanel() const { return FPanel; }
    TControl* MadeStrip() const override;
    void Update() override;

private:
    TProStringGrid& G;
    IGridInputHost& Host;
    // A component owned by the grid.
    TSearchPanel* FPanel = nullptr;
};
