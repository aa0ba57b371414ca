#pragma once
// The grid's grouping part: grouping the normal rows by the values of a
// column under node header rows (with summary rows as the grouping settings
// ask), a second level inside the groups, and taking the levels away again
// (GridGrouper.cpp). It keeps what ungrouping puts back (the grouped
// column's width, header and footer texts) and reaches the grid through its
// public members and the grid's core host. The grid's grouping members
// forward to it; it calls the grid's virtual steps (sorting, inserting and
// removing rows and columns, ungrouping a level) as the grid has them.

#include "framework/Graphics.h"

class TProStringGrid;
class IGridCoreHost;

class TGridGrouper {
public:
    TGridGrouper(TProStringGrid& AGrid, IGridCoreHost& AHost);
    TGridGrouper(const TGridGrouper&) = delete;
    TGridGrouper& operator=(const TGridGrouper&) = delete;

    void Group(int ACol);
    void UnGroup();
    void SubGroup(int ACol);
    void UngroupLevel(int ACol);
    // The width, header text and footer text the column grouped last had.
    int GroupColumnWidth() const { return FGroupColumnWidth; }
    const String& GroupHeaderText() const { return FGroupHeaderText; }
    const String& GroupFooterText() const { return FGroupFooterText; }

private:
    // Records ACol as the column grouped by, with its width and texts.
    void SaveGroupColumn(int ACol);
    // The colours of a group's header or summary row (row or cell), each
    // only when given (not clNone), with Convert as system colours resolved.
    void SetRowColors(int ARow, TColor Brush, TColor BrushTo, TColor Font, bool Convert);
    void SetCellColors(int ACol, int ARow, TColor Brush, TColor BrushTo, TColor Font, bool Convert);
    void ClearRowBrushColors(int ARow, TColor Brush, TColor BrushTo);
    void InsertSummaryRow(int ARow, bool Convert);
    // Whether a node of a second level is left.
    bool HasSubGroupLevels();

    TProStringGrid& Grid;
    IGridCoreHost& Host;
    int FGroupColumnWidth = 0;
    String FGroupHeaderText;
    String FGroupFooterText;
    // The column the first level was grouped by, kept apart from the
    // values a sub-level records, so that UnGroup restores the right column.
    int FTopGroupColumn = -1;
    int FTopGroupWidth = 0;
    String FTopGroupHeader;
    String FTopGroupFooter;
};
