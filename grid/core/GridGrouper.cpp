// The grid's grouping part: runs of equal values of one column put under
// node header rows (with optional summary rows), a second level inside the
// groups, and taking both levels away again.
#include "grid/core/GridGrouper.h"

#include <set>

#include "grid/core/GridCoreHost.h"
#include "grid/core/ProGrid.h"

namespace {
// The previous value the walks start with: no cell text equals it.
const String GroupStartValue("\xFF\xFE", 2);

// Convert turns the setting into a plain RGB value with ColorToRGB; without it the colour is
// passed on as stored.
TColor Converted(TColor C, bool Convert)
{
    return Convert ? static_cast<TColor>(ColorToRGB(C)) : C;
}
} // namespace

// Only references are kept, so the grid and the host must outlive the grouper.
TGridGrouper::TGridGrouper(TProStringGrid& AGrid, IGridCoreHost& AHost) : Grid(AGrid), Host(AHost) {}

// ---------------------------------------------------------------------------
// Helpers

void TGridGrouper::SaveGroupColumn(int ACol)
{
    // The host learns the column so a group count can show in it. Width and the header and footer
    // texts are saved because Group removes the column and UnGroup rebuilds it from these.
    Host.SetGroupColumn(ACol);
    FGroupColumnWidth = Grid.ColWidths(ACol);
    if (Grid.TStringGrid::FixedRows() > 0)
        FGroupHeaderText = Grid.Cells(ACol, 0);
    if (Grid.FixedFooters() > 0)
        FGroupFooterText = Grid.Cells(ACol, Grid.RowCount() - 1);
}

void TGridGrouper::SetRowColors(int ARow, TColor Brush, TColor BrushTo, TColor Font, bool Convert)
{
    // A setting of clNone leaves that colour of the row as it was.
    if (Brush != clNone)
        Grid.SetRowBrushColor(ARow, Converted(Brush, Convert));
    if (BrushTo != clNone)
        Grid.SetRowBrushColorTo(ARow, Converted(BrushTo, Convert));
    if (Font != clNone)
        Grid.SetRowFontColor(ARow, Converted(Font, Convert));
}

void TGridGrouper::SetCellColors(int ACol, int ARow, TColor Brush, TColor BrushTo, TColor Font, bool Convert)
{
    if (Brush != clNone)
        Grid.SetCellBrushColor(ACol, ARow, Converted(Brush, Convert));
    if (BrushTo != clNone)
        Grid.SetCellBrushColorTo(ACol, ARow, Converted(BrushTo, Convert));
    if (Font != clNone)
        Grid.SetCellFontColor(ACol, ARow, Converted(Font, Convert));
}

void TGridGrouper::ClearRowBrushColors(int ARow, TColor Brush, TColor BrushTo)
{
    // Only the brush colours the settings set are cleared again; the font colour is left.
    if (Brush != clNone)
        Grid.SetRowBrushColor(ARow, clNone);
    if (BrushTo != clNone)
        Grid.SetRowBrushColorTo(ARow, clNone);
}

// A summary row inserted at ARow, coloured as the settings say unless it
// is merged.
void TGridGrouper::InsertSummaryRow(int ARow, bool Convert)
{
    const TGrouping& G = *Grid.Grouping();
    // A summary row is the row right after a group's span; UnGroup finds it at that place.
    Grid.InsertRows(ARow, 1, true);
    Grid.SetSummaryRow(ARow);
    if (!G.MergeSummary)
        SetRowColors(ARow, G.SummaryColor, G.SummaryColorTo, G.SummaryTextColor, Convert);
}

bool TGridGrouper::HasSubGroupLevels()
{
    // Sub-level nodes carry their column in CellVar (CloseSubGroup sets it); a top-level node has
    // -1 there.
    for (int R = Grid.TStringGrid::FixedRows(); R < Grid.RowCount(); ++R)
        if (TCellGraphic* G = Grid.Nodes().NodeGraphic(R); G && G->CellVar != -1)
            return true;
    return false;
}

// ---------------------------------------------------------------------------
// Group and UnGroup

void TGridGrouper::Group(int ACol)
{
    // Column 0 carries the node graphics: it is refused like a fixed column.
    if (ACol < Grid.TStringGrid::FixedCols() || ACol <= 0 || ACol >= Grid.ColCount())
        return;
    // Grouping again first takes the current grouping away.
    if (FTopGroupColumn != -1)
        Grid.UnGroup();
    const int First = Grid.TStringGrid::FixedRows();
    // Nothing to group: no normal row between the fixed rows and the footers.
    if (Grid.RowCount() - Grid.FixedFooters() - First < 1)
        return;
    const TGrouping& G = *Grid.Grouping();
    Grid.BeginUpdate();
    try {
        SaveGroupColumn(ACol);
        FTopGroupColumn = ACol;
        FTopGroupWidth = FGroupColumnWidth;
        FTopGroupHeader = FGroupHeaderText;
        FTopGroupFooter = FGroupFooterText;
        // The header text goes into the column that is column 1 once ACol is removed: column 2
        // when column 1 itself is grouped, since it shifts left.
        const int H = ACol == 1 ? 2 : 1;
        // Sorting puts equal values next to each other; without it one value can form several
        // groups.
        if (Grid.SortSettings()->AutoSortForGrouping) {
            Grid.SortSettings()->Column = ACol;
            Grid.SortRows();
        }

        // The start value differs from any cell text, so the first normal row always opens a
        // group.
        String Prev = GroupStartValue;
        int I = -1;
        int B = First;
        while (B <= Grid.RowCount() - 1 - Grid.FixedFooters()) {
            const String Cur = Grid.ReadCellText(ACol, B);
            if (Cur != Prev) {
                // A group is closed when the next one starts. Its summary row goes in at I, before
                // the closing group's header, so it follows the group before it. Trace with First
                // = 1 and values A, A, B: header at 1, group A closes as node (1, 3), header B
                // goes in at 4. At the end a summary row goes in at 4, B's header moves to 5, and
                // the last summary lands at 7.
                if (I != -1) {
                    if (I > First && G.Summary) {
                        InsertSummaryRow(I, true);
                        ++I;
                        // The span gets one more row because the inserted summary row pushed B
                        // down as well.
                        Grid.AddNode(I, B - I + 1);
                        ++B;
                    } else {
                        Grid.AddNode(I, B - I);
                    }
                }
                // The header row takes the new value and goes in above the first row that holds
                // it.
                Grid.InsertRows(B, 1, true);
                Grid.WriteCellText(H, B, Cur);
                if (!G.MergeHeader)
                    SetRowColors(B, G.HeaderColor, G.HeaderColorTo, G.HeaderTextColor, true);
                I = B;
                ++B;
            }
            // Prev becomes the text of the data row just passed, which the next row is compared
            // with.
            if (B < Grid.RowCount() - 1)
                Prev = Grid.ReadCellText(ACol, B);
            ++B;
        }
        // The last group closes after the walk, with its summary row inserted the same way.
        if (I != -1) {
            if (I > First && G.Summary) {
                InsertSummaryRow(I, true);
                ++I;
                ++B;
            }
            Grid.AddNode(I, B - I);
            if (!G.MergeHeader)
                SetRowColors(I, G.HeaderColor, G.HeaderColorTo, G.HeaderTextColor, false);
        }
        // The last group's summary row follows it directly.
        if (G.Summary)
            InsertSummaryRow(B, false);
        // The grouped values now live only in the header rows.
        Grid.RemoveCols(ACol, 1);

        if (G.MergeHeader || (G.MergeSummary && G.Summary)) {
            // Footer rows are no summaries: the pass ends at the last normal row.
            const int Last = Grid.RowCount() - 1 - Grid.FixedFooters();
            for (int R = First; R <= Last; ++R) {
                if (Grid.IsNodeRow(R) && G.MergeHeader) {
                    Grid.MergeCells(1, R, Grid.ColCount() - 1, 1);
                    SetCellColors(1, R, G.HeaderColor, G.HeaderColorTo, G.HeaderTextColor, true);
                }
                // A summary row is merged only where it ends a group: the next row is a header, or
                // it is the last normal row.
                if ((R == Last || Grid.IsNodeRow(R + 1)) && G.MergeSummary && G.Summary && Grid.IsSummaryRow(R)) {
                    Grid.MergeCells(1, R, Grid.ColCount() - 1, 1);
                    SetCellColors(1, R, G.SummaryColor, G.SummaryColorTo, G.SummaryTextColor, false);
                }
            }
        }
        Grid.SetCurrentRow(First);
    } catch (...) {
        Grid.EndUpdate();
        throw;
    }
    Grid.EndUpdate();
}

void TGridGrouper::UnGroup()
{
    // -1 means not grouped; this also returns when column 0 is stored.
    if (FTopGroupColumn <= 0)
        return;
    // All rows are expanded so the walk sees every row and spans count from open nodes.
    Grid.ExpandAllNodes();
    // Sub-levels first, so that every node left is a group header.
    for (int Guard = 0; Guard < 64 && HasSubGroupLevels(); ++Guard) {
        std::set<int> Levels;
        for (int R = Grid.TStringGrid::FixedRows(); R < Grid.RowCount(); ++R)
            if (TCellGraphic* G = Grid.Nodes().NodeGraphic(R); G && G->CellVar != -1)
                Levels.insert(G->CellVar);
        for (int Level : Levels)
            Grid.UngroupLevel(Level);
    }
    const TGrouping& G = *Grid.Grouping();
    const int GroupCol = FTopGroupColumn;
    // After InsertCols the header text shifts to column 2 when column 1 was the grouped one.
    const int T = GroupCol == 1 ? 2 : 1;
    Grid.InsertCols(GroupCol, 1);
    Grid.SetColWidths(GroupCol, FTopGroupWidth);
    if (Grid.TStringGrid::FixedRows() > 0)
        Grid.SetCells(GroupCol, 0, FTopGroupHeader);
    if (Grid.FixedFooters() > 0)
        Grid.SetCells(GroupCol, Grid.RowCount() - 1, FTopGroupFooter);

    String Text;
    int R = Grid.TStringGrid::FixedRows();
    // R advances only on data rows; a removed row's successor slides into R.
    while (R <= Grid.RowCount() - 1 - Grid.FixedFooters()) {
        if (!Grid.IsNodeRow(R)) {
            // Each data row gets back the value of the header above it.
            Grid.WriteCellText(GroupCol, R, Text);
            ++R;
            continue;
        }
        // The group's summary row is the row after its span; only a row
        // that is one is removed.
        const int S = R + Grid.GetNodeSpan(R);
        // The summary row is removed before the header, since removing the header first would move
        // the summary row up one place.
        if (S < Grid.RowCount() - Grid.FixedFooters() && Grid.IsSummaryRow(S)) {
            if (G.MergeSummary)
                Grid.SplitCells(1, S);
            else
                ClearRowBrushColors(S, G.SummaryColor, G.SummaryColorTo);
            // The row's cell objects are freed before the row goes.
            Grid.RowSteps().FreeRowObjects(S);
            Grid.RemoveRowRange(S, 1, nullptr);
        }
        Text = Grid.ReadCellText(T, R);
        Grid.RemoveNode(R);
        if (G.MergeHeader)
            Grid.SplitCells(1, R);
        else
            ClearRowBrushColors(R, G.HeaderColor, G.HeaderColorTo);
        Grid.ClearRect(0, R, Grid.ColCount() - 1, R);
        Grid.RowSteps().FreeRowObjects(R);
        Grid.RemoveRowRange(R, 1, nullptr);
    }
    Host.SetGroupColumn(-1);
    FTopGroupColumn = -1;
    Grid.Invalidate();
}

// ---------------------------------------------------------------------------
// Sub-levels

void TGridGrouper::SubGroup(int ACol)
{
    // A second level needs groups to live in, a column of its own beside
    // the node column and a column to its right for the header value.
    if (ACol < Grid.TStringGrid::FixedCols() || ACol <= 0 || ACol + 1 >= Grid.ColCount() || FTopGroupColumn == -1)
        return;
    const int First = Grid.TStringGrid::FixedRows();
    // A second level needs at least two normal rows.
    if (Grid.RowCount() - Grid.FixedFooters() - First < 2)
        return;
    const TGrouping& G = *Grid.Grouping();
    Grid.ExpandAllNodes();
    Grid.BeginUpdate();
    try {
        SaveGroupColumn(ACol);
        // The sub-header text goes into the column right of ACol; ACol itself stays.
        const int H = ACol + 1;
        // Headers and summary rows never belong to a sub-group and reset the comparison.
        auto Special = [this](int R) { return Grid.IsNodeRow(R) || Grid.IsSummaryRow(R); };
        auto ColourHeader = [&](int R, bool Convert) {
            if (G.MergeHeader) {
                Grid.MergeCells(H, R, Grid.ColCount() - H, 1);
                SetCellColors(H, R, G.HeaderColor, G.HeaderColorTo, G.HeaderTextColor, Convert);
            } else {
                SetRowColors(R, G.HeaderColor, G.HeaderColorTo, G.HeaderTextColor, Convert);
            }
        };
        auto CloseSubGroup = [&](int I, int B) {
            Grid.AddNode(I, B - I);
            // CellVar marks the node as a sub-level of ACol for HasSubGroupLevels and
            // UngroupLevel.
            if (TCellGraphic* N = Grid.Nodes().NodeGraphic(I))
                N->CellVar = ACol;
        };

        String Prev = GroupStartValue;
        int I = -1;
        // The walk starts below the first row, which is the first top-level header.
        int B = First + 1;
        while (B < Grid.RowCount() - Grid.FixedFooters()) {
            const String Cur = Grid.ReadCellText(ACol, B);
            // A changed value, or a header or summary row, ends the open sub-group.
            if (!(Cur == Prev && !Special(B))) {
                if (I != -1 && !Special(I))
                    CloseSubGroup(I, B);
                if (Special(B)) {
                    I = B;
                    ++B;
                    Prev = GroupStartValue;
                    continue;
                }
                Grid.InsertNodeChildRow(B, 0);
                Grid.WriteCellText(H, B, Cur);
                ColourHeader(B, true);
                I = B;
                ++B;
            }
            // The data row's text becomes the next Prev and is blanked, so the value shows only in
            // its sub-header.
            if (B < Grid.RowCount() && !Special(B - 1)) {
                Prev = Grid.ReadCellText(ACol, B);
                Grid.WriteCellText(ACol, B, "");
                ++B;
            } else {
                Prev = GroupStartValue;
            }
        }
        // The last sub-group closes after the walk, with a summary row after it when summaries are
        // on.
        if (I != -1 && !Special(I)) {
            CloseSubGroup(I, B);
            ColourHeader(I, false);
            if (G.Summary) {
                Grid.InsertRows(B, 1, true);
                Grid.SetSummaryRow(B);
                if (G.MergeSummary) {
                    Grid.MergeCells(H, B, Grid.ColCount() - H, 1);
                    SetCellColors(H, B, G.SummaryColor, G.SummaryColorTo, G.SummaryTextColor, false);
                } else {
                    SetRowColors(B, G.SummaryColor, G.SummaryColorTo, G.SummaryTextColor, false);
                }
            }
        }
        Grid.SetCurrentRow(First);
    } catch (...) {
        Grid.EndUpdate();
        throw;
    }
    Grid.EndUpdate();
}

void TGridGrouper::UngroupLevel(int ACol)
{
    // Expanded rows keep all nodes and spans visible to the walk.
    Grid.ExpandAllNodes();
    String Text;
    int A = Grid.TStringGrid::FixedRows();
    while (A <= Grid.RowCount() - 1 - Grid.FixedFooters()) {
        TCellGraphic* N = Grid.Nodes().NodeGraphic(A);
        // A sub-header of this level is removed with its row, so A stays on the row that slides
        // up.
        if (N && N->CellVar == ACol) {
            Text = Grid.ReadCellText(ACol + 1, A);
            Grid.RemoveNode(A);
            Grid.RemoveNodeChildRow(A);
        } else if (N) {
            ++A;
        } else {
            // Plain rows get the text of the last sub-header back into ACol; rows before any such
            // header get an empty text.
            Grid.WriteCellText(ACol, A, Text);
            ++A;
        }
    }
}
