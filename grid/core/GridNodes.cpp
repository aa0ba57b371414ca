// The grid's nodes part: node rows in column 0 with their spans and levels,
// expanding and contracting them through hidden rows, and inserting and
// removing child rows that keep the spans.
#include "grid/core/GridNodes.h"

#include <algorithm>

#include "grid/core/ProGrid.h"

TGridNodes::TGridNodes(TProStringGrid& AGrid) : Grid(AGrid) {}

// The test for a node used throughout. It takes a display row and returns its column 0 graphic
// only when its type is ctNode; rows out of range or of any other type give null.
TCellGraphic* TGridNodes::NodeGraphic(int ARow)
{
    if (ARow < 0 || ARow >= Grid.RowCount())
        return nullptr;
    TCellGraphic* G = Grid.GetCellGraphicObject(0, ARow);
    return G && G->CellType == ctNode ? G : nullptr;
}

// Creates the column 0 properties when they are missing and clamps the level at 0, so a level 0
// row given -1 stays at 0.
void TGridNodes::ChangeNodeLevel(int ARow, int Delta)
{
    if (ARow < 0 || ARow >= Grid.RowCount())
        return;
    TCellProperties* Props = Grid.EnsureCellProperties(0, ARow);
    Props->NodeLevel = std::max(Props->NodeLevel + Delta, 0);
}

// Gives RowCount when no node follows. Spans of 0 or less end at this row.
int TGridNodes::NextNodeRow(int ARow)
{
    for (int R = ARow + 1; R < Grid.RowCount(); ++R)
        if (NodeGraphic(R))
            return R;
    return Grid.RowCount();
}

// The result is the level times NodeIndent: level 2 with an indent of 12 gives 24.
int TGridNodes::GetRowIndent(int ARow)
{
    if (!Grid.HasNodes() || ARow < 0 || ARow >= Grid.RowCount())
        return 0;
    TCellProperties* Props = Grid.CellProperties(0, ARow);
    return Props ? Props->NodeLevel * Grid.CellNode()->NodeIndent() : 0;
}

// Takes a real row. CellBoolean false marks the node expanded, CellIndex holds the span and
// CellErrFrom the count offset. Each row of the span, the node row included, goes one level
// deeper: a node at display row 3 with span 4 raises rows 3 to 6.
void TGridNodes::AddNode(int ARow, int Span)
{
    const int R = Grid.RealToDisplayRow(ARow);
    TCellGraphic* G = Grid.NewCellGraphic(0, R);
    G->CellType = ctNode;
    G->CellAngle = R;
    G->CellBoolean = false;
    G->CellIndex = Span;
    G->CellHAlign = haBeforeText;
    G->CellVAlign = vaCenter;
    G->CellErrFrom = 0;
    G->CellVar = -1;
    for (int I = R; I < R + Span && I < Grid.RowCount(); ++I)
        ChangeNodeLevel(I, 1);
    if (FCount == 0)
        Grid.RedrawCol(0);
    ++FCount;
    // Moves the current column off column 0 when another column exists.
    if (Grid.Col() == 0 && Grid.ColCount() > 1)
        Grid.SetCol(1);
}

void TGridNodes::SetSummaryRow(int ARow)
{
    TCellGraphic* G = Grid.NewCellGraphic(0, Grid.RealToDisplayRow(ARow));
    G->CellType = ctSummary;
}

bool TGridNodes::RemoveNode(int ARow)
{
    // Expands first so the span's rows are shown before the display row is taken.
    ExpandSingleNode(ARow);
    const int R = Grid.RealToDisplayRow(ARow);
    TCellGraphic* G = NodeGraphic(R);
    if (!G)
        return false;
    const int Span = G->CellIndex;
    for (int I = R; I < R + Span && I < Grid.RowCount(); ++I)
        ChangeNodeLevel(I, -1);
    Grid.RemoveCellGraphic(0, R);
    FCount = std::max(FCount - 1, 0);
    return true;
}

void TGridNodes::RemoveAllNodes()
{
    int R = 0;
    while (R < Grid.RowCount()) {
        TCellGraphic* G = NodeGraphic(R);
        if (!G) {
            ++R;
            continue;
        }
        // The node's real row is what expanding takes.
        ExpandNode(Grid.DisplayToRealRow(R));
        G = NodeGraphic(R);
        const int Span = G ? G->CellIndex : 1;
        const int End = Span > 0 ? R + Span : NextNodeRow(R);
        for (int I = R; I < End && I < Grid.RowCount(); ++I)
            if (TCellProperties* Props = Grid.CellProperties(0, I))
                Props->NodeLevel = 0;
        Grid.RemoveCellGraphic(0, R);
        FCount = std::max(FCount - 1, 0);
        R = std::max(End, R + 1);
    }
}

void TGridNodes::ExpandNode(int ARow)
{
    // With ExpandOne, every other expanded node is contracted first so only this one stays open.
    // Contracting shifts display rows, so nodes are matched by real row.
    if (Grid.CellNode()->ExpandOne) {
        for (int R = Grid.TStringGrid::FixedRows(); R < Grid.RowCount(); ++R) {
            TCellGraphic* G = NodeGraphic(R);
            if (G && !G->CellBoolean && Grid.DisplayToRealRow(R) != ARow)
                ContractNode(Grid.DisplayToRealRow(R));
        }
    }
    ExpandSingleNode(ARow);
}

void TGridNodes::ExpandSingleNode(int ARow)
{
    const int B = Grid.RealToDisplayRow(ARow);
    // Nothing happens when the node row is hidden inside a contracted parent, or when the node is
    // already expanded.
    if (Grid.IsHiddenRow(ARow))
        return;
    TCellGraphic* G = NodeGraphic(B);
    if (!G || !G->CellBoolean)
        return;
    G->CellBoolean = false;
    // Display row B + 1 is the first visible row after the node, so the real rows between the two
    // form the hidden block. For example, a node at real row 10 shown at display 5, with display 6
    // at real row 14, unhides real rows 11 to 13.
    int E = B + 1;
    if (G->CellIndex <= 0)
        E = NextNodeRow(B);
    const int OldTop = Grid.TopRow();
    const int OldRow = Grid.Row();
    // Row select is off while the rows are unhidden. Once it is back on, the old current row (if
    // still below RowCount) and the old top row are restored.
    const bool RowSelect = Grid.HasOption(goRowSelect);
    if (RowSelect)
        Grid.SetOptions(Grid.Options() & ~static_cast<TGridOptions>(goRowSelect));
    Grid.BeginUpdate();
    Grid.UnHideRows(Grid.DisplayToRealRow(B) + 1, Grid.DisplayToRealRow(E) - 1);
    if (RowSelect) {
        Grid.SetOptions(Grid.Options() | goRowSelect);
        if (OldRow < Grid.RowCount())
            Grid.SetRow(OldRow);
        Grid.SetTopRow(OldTop);
    }
    Grid.EndUpdate();
    Grid.RecalcFooterColumn(-1);
}

void TGridNodes::ContractNode(int ARow)
{
    if (Grid.IsHiddenRow(ARow))
        return;
    const int B = Grid.RealToDisplayRow(ARow);
    TCellGraphic* G = NodeGraphic(B);
    if (!G || G->CellBoolean)
        return;
    G->CellBoolean = true;
    const int C = B + 1;
    // End comes from the span, which counts real rows, so a contracted child's hidden rows make it
    // too large. Meeting such a child hides display rows C to I, marks the child expanded and
    // lowers End. Example: a parent at display 2 with span 6 has End 8. A child at I = 4 with span
    // 3 gets rows 3 and 4 hidden, End becomes 8 + 3 - 3 - 4 = 4, and the walk restarts at C.
    int End = G->CellIndex > 0 ? B + G->CellIndex : NextNodeRow(B);
    End = std::min(End, Grid.RowCount());
    int I = C;
    // Every restart hides at least one row, so the walk ends.
    while (I < End && I < Grid.RowCount()) {
        TCellGraphic* Child = NodeGraphic(I);
        if (Child && Child->CellBoolean) {
            Child->CellBoolean = false;
            const int ChildSpan = Child->CellIndex > 0 ? Child->CellIndex : NextNodeRow(I) - I;
            Grid.HideRows(Grid.DisplayToRealRow(C), Grid.DisplayToRealRow(I));
            End = End + C - ChildSpan - I;
            I = C;
        } else {
            ++I;
        }
    }
    // Hides the rows the walk passed after its last restart.
    if (I - 1 >= C)
        Grid.HideRows(Grid.DisplayToRealRow(C), Grid.DisplayToRealRow(I - 1));
    Grid.RecalcFooterColumn(-1);
}

void TGridNodes::ExpandAllNodes()
{
    Grid.UnHideRowsAll();
    for (int R = Grid.TStringGrid::FixedRows(); R < Grid.RowCount(); ++R)
        if (TCellGraphic* G = NodeGraphic(R))
            G->CellBoolean = false;
    Grid.RecalcFooterColumn(-1);
}

void TGridNodes::ContractAllNodes()
{
    Grid.BeginUpdate();
    // Expands everything first so the walk sees every row, then hides all collected rows with one
    // HideRowList call.
    ExpandAllNodes();
    std::vector<int> Rows;
    int R = Grid.TStringGrid::FixedRows();
    while (R < Grid.RowCount()) {
        TCellGraphic* G = NodeGraphic(R);
        if (!G) {
            ++R;
            continue;
        }
        G->CellBoolean = true;
        // A span of 0 or less reaches to the next node row, and the walk
        // always advances.
        const int End = G->CellIndex > 0 ? std::min(R + G->CellIndex, Grid.RowCount()) : NextNodeRow(R);
        // Nodes inside the span are skipped by the jump and stay marked expanded, while their rows
        // are hidden with the parent's.
        for (int I = R + 1; I < End; ++I)
            Rows.push_back(I);
        R = std::max(End, R + 1);
    }
    Grid.HideRowList(Rows);
    Grid.EndUpdate();
    Grid.RecalcFooterColumn(-1);
}

bool TGridNodes::IsNodeRow(int ARow) { return ARow >= 0 && NodeGraphic(ARow) != nullptr; }

bool TGridNodes::IsSummaryRow(int ARow) { return ARow >= 0 && Grid.GetCellType(0, ARow) == ctSummary; }

bool TGridNodes::IsNodeContracted(int ARow)
{
    TCellGraphic* G = NodeGraphic(ARow);
    return G && G->CellBoolean;
}

int TGridNodes::GetNodeLevel(int ARow)
{
    if (!NodeGraphic(ARow))
        return -1;
    TCellProperties* Props = Grid.CellProperties(0, ARow);
    return Props ? Props->NodeLevel : -1;
}

int TGridNodes::GetNodeSpan(int ARow)
{
    TCellGraphic* G = NodeGraphic(ARow);
    return G ? G->CellIndex : -1;
}

int TGridNodes::GetNodeCountOffset(int ARow)
{
    TCellGraphic* G = NodeGraphic(ARow);
    return G ? G->CellErrFrom : 0;
}

void TGridNodes::AddNodeSpan(int ARow, int Delta)
{
    if (TCellGraphic* G = NodeGraphic(ARow))
        G->CellIndex += Delta;
}

void TGridNodes::AddNodeCountOffset(int ARow, int Delta)
{
    if (TCellGraphic* G = NodeGraphic(ARow))
        G->CellErrFrom += Delta;
}

// ARow is a display row. A node row accepts only ancestors of a lower level and falls back to
// itself; any other row accepts any node and falls back to -1. Each contracted node met on the way
// up adds its span less one to Skip, which shortens the reach of the nodes above it. Example: a
// plain row 4 below an expanded node at row 2 with span 5 gives 2, since 4 < 2 + 5.
int TGridNodes::ParentNodeRow(int ARow)
{
    if (!Grid.HasNodes())
        return -1;
    int Result = -1;
    int Level = 0xFFFF;
    if (IsNodeRow(ARow)) {
        Level = GetNodeLevel(ARow);
        Result = ARow;
    }
    int Skip = 0;
    for (int I = ARow; I >= Grid.TStringGrid::FixedRows(); --I) {
        if (!IsNodeRow(I) || GetNodeLevel(I) >= Level)
            continue;
        const int S = GetNodeSpan(I);
        if (IsNodeContracted(I))
            Skip += S - 1;
        if (ARow < I + S - Skip)
            return I;
    }
    return Result;
}

// Gives 0 for a node row. Gives 2 when the next row is not a footer and its level is at least this
// row's, with missing properties counting as level 0. Gives 1 otherwise, for example a level 2 row
// followed by a level 1 row.
int TGridNodes::TreeLineKind(int ARow)
{
    if (IsNodeRow(ARow))
        return 0;
    if (ARow < Grid.RowCount() - Grid.FixedFooters() - 1) {
        TCellProperties* Next = Grid.CellProperties(0, ARow + 1);
        TCellProperties* Cur = Grid.CellProperties(0, ARow);
        if (Next && Next->NodeLevel >= (Cur ? Cur->NodeLevel : 0))
            return 2;
    }
    return 1;
}

// The node button of a row lies in the indent of its level (the grid is
// laid out left to right).
bool TGridNodes::IsOnNodeButton(int ARow, int X)
{
    // Left to right, the button lies strictly between (L - 1) * N and L * N: level 2 with an
    // indent of 12 takes X from 13 to 23.
    const int L = GetNodeLevel(ARow);
    const int N = Grid.CellNode()->NodeIndent();
    if (Grid.UseRightToLeftAlignment()) {
        // Column 0 is at the right edge: measured from the control's width,
        // less the vertical scroll bar while the rows do not all fit.
        const int V = Grid.VisibleRowCount() < Grid.RowCount() - Grid.FixedRows() ? GetSystemMetrics(SM_CXVSCROLL) : 0;
        return X + V >= Grid.Width() - L * N - 2 && X + V < Grid.Width() - (L - 1) * N;
    }
    return (L - 1) * N < X && X < L * N;
}

void TGridNodes::InsertNodeChildRow(int ARow, int After)
{
    const int B = Grid.RealToDisplayRow(ARow);
    // ARow is real. Display rows are read again after each ExpandNode because contracting other
    // nodes shifts them.
    int Level = 1;
    const int P = ParentNodeRow(B);
    int ParentLevel = 1;
    if (P >= 0) {
        const int PReal = Grid.DisplayToRealRow(P);
        // The direct parent grows by one row and is expanded. Each lower-level ancestor up the
        // chain does the same, until level 1 or the fixed rows are reached.
        AddNodeSpan(P, 1);
        AddNodeCountOffset(P, 1);
        ExpandNode(PReal);
        Level = GetNodeLevel(Grid.RealToDisplayRow(PReal));
        ParentLevel = Level;
        int Prev = Grid.RealToDisplayRow(PReal);
        while (Level > 1) {
            int Q = ParentNodeRow(Prev - 1);
            while (Q >= Grid.TStringGrid::FixedRows() && GetNodeLevel(Q) >= Level)
                Q = ParentNodeRow(Q - 1);
            if (Q < Grid.TStringGrid::FixedRows())
                break;
            const int QReal = Grid.DisplayToRealRow(Q);
            AddNodeSpan(Q, 1);
            AddNodeCountOffset(Q, 1);
            ExpandNode(QReal);
            Prev = Grid.RealToDisplayRow(QReal);
            Level = GetNodeLevel(Prev);
        }
    }
    const int Base = Grid.RealToDisplayRow(ARow);
    const bool NodeRow = IsNodeRow(Base);
    // At a node row the new row always goes just below it. Each column's text moves down into the
    // new row and the node row is left blank. Cell objects move too, except in column 0, where the
    // node graphic stays.
    if (NodeRow)
        After = 1;
    // The insertion renumbers the hidden rows after it itself.
    Grid.InsertRows(Base + After, 1);
    if (NodeRow) {
        for (int C = 0; C < Grid.AllColCount(); ++C) {
            Grid.SetCells(C, Base + 1, Grid.Cells(C, Base));
            Grid.SetCells(C, Base, "");
            if (C > 0) {
                Grid.SetCellObject(C, Base + 1, Grid.GetCellObject(C, Base));
                if (Grid.HasCellProperties(C, Base))
                    Grid.CellProperties(C, Base)->CellObject = nullptr;
            }
        }
    }
    // The new row takes the direct parent's level. Without a parent, its level is left as it was.
    if (P >= 0)
        Grid.EnsureCellProperties(0, Base + After)->NodeLevel = ParentLevel;
}

// Walks up from the row's parent, expanding each node and lowering its span and count offset only
// while the span exceeds 1. It stops at level 1 or below, or when the next parent up is not below
// the first parent's level. The row is then removed by its real index.
void TGridNodes::RemoveNodeChildRow(int ARow)
{
    const int B = Grid.RealToDisplayRow(ARow);
    int P = ParentNodeRow(B);
    if (P >= 0) {
        const int L0 = GetNodeLevel(P);
        while (P >= 0) {
            const int PReal = Grid.DisplayToRealRow(P);
            if (GetNodeSpan(P) > 1) {
                AddNodeSpan(P, -1);
                AddNodeCountOffset(P, -1);
            }
            ExpandNode(PReal);
            P = Grid.RealToDisplayRow(PReal);
            if (GetNodeLevel(P) <= 1)
                break;
            const int Q = ParentNodeRow(P - 1);
            if (Q < 0 || GetNodeLevel(Q) >= L0)
                break;
            P = Q;
        }
    }
    Grid.RemoveOneRow(ARow);
}
