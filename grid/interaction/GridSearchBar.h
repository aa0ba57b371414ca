#pragma once
// The grid's search bar part: the bar (TSearchPanel) made on first use as a
// component owned by the grid and docked at its bottom edge, its buttons and
// edit handed to the grid's search, and its look and captions following the
// grid's search footer settings, and the text search itself, which the
// grid's search members forward to (GridSearch.cpp).

#include <utility>
#include <vector>

#include "grid/core/GridInputLinks.h"

class TGridSearchBar : public IGridSearchBarLink {
public:
    TGridSearchBar(TProStringGrid& AGrid, IGridInputHost& AHost) : G(AGrid), Host(AHost) {}

    TSearchPanel* Panel() override;
    // The bar when it is made, else null.
    TSearchPanel* MadePanel() const { return FPanel; }
    TControl* MadeStrip() const override;
    void Update() override;

    // GridSearch.cpp
    TGridCoord SearchFrom(TGridCoord Start, const String& Text, TGridCoord& Found, TFindParams Options) override;
    TGridCoord SearchCells(TGridCoord Start, const String& Text, TGridCoord& Found, TFindParams Options) override;
    bool CellMatchesSearch(int ACol, int ARow) override;
    void DoSearchFooterAction(const String& Value, int ACol, int ARow, TSearchAction Action) override;
    void SearchEditChanged(const String& Value) override;
    void SearchFooterFindNext() override;
    void SearchFooterFindPrevious() override;
    void SearchFooterHighlight() override;
    void SearchFooterClose() override;
    int FindSortedPrefixRow(const String& Text) override;
    void HighlightMatches(bool WholeGrid, bool CaseSensitive, const String& Text) override;
    void RemoveHighlights(bool WholeGrid) override;
    // The one column a search with soPresetColumn looks in (ignored while
    // outside the columns); a search from the bar sets it from the search
    // footer's column.
    int PresetSearchColumn = -1;

private:
    TProStringGrid& G;
    IGridInputHost& Host;
    // A component owned by the grid.
    TSearchPanel* FPanel = nullptr;
    // Each cell text the search highlight changed, as (before, after): removing
    // the highlight gives back exactly the text before, and leaves a cell's own
    // tags of the same name alone.
    std::vector<std::pair<String, String>> FHighlights;
};
