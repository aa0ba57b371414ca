// Grid dimensions: counts with the always-fixed rules, fixed sizes, footer
// rows, word wrap, scroll-bar visibility, header lists, vertical merging of
// equal cells in listed columns, change notifications and update brackets.

#include <algorithm>

#include "grid/core/FloatingFooter.h"
#include "grid/core/ProGrid.h"

namespace {
// The header text of a list line: each two-character "\n" becomes a carriage return.
String HeaderText(const String& Line)
{
    String S;
    for (std::size_t I = 0; I < Line.size(); ++I) {
        // "Total\nsum" (backslash, n) gives Total, a carriage return, then sum; a lone trailing
        // backslash is kept.
        if (Line[I] == '\\' && I + 1 < Line.size() && Line[I + 1] == 'n') {
            S.push_back('\r');
            ++I;
        } else {
            S.push_back(Line[I]);
        }
    }
    return S;
}
} // namespace

void TProStringGrid::SetRowCount(int Value)
{
    const int Old = RowCount();
    FRowSteps->ChangeRowCount(Value);
    if (FFloatingFooter && FFloatingFooter->Visible() && Value != Old && Old > 0 && Value > 0) {
        // The footer row stays last: the old last row's cells move to the
        // new last row (the storage keeps rows beyond the count), and the old
        // place is cleared without freeing what moved.
        for (int C = 0; C < AllColCount(); ++C) {
            // When shrinking, the place that becomes the footer row may hold properties of its
            // own; they are freed before being overwritten.
            if (Value < Old && Objects(C, Value - 1))
                FreeCellProperties(C, Value - 1);
            SetCells(C, Value - 1, Cells(C, Old - 1));
            SetObjects(C, Value - 1, Objects(C, Old - 1));
            SetCells(C, Old - 1, "");
            SetObjects(C, Old - 1, nullptr);
        }
        RecalcFooterColumn(-1);
    }
    // RowsChanged runs for every count change, with or without a footer.
    FRowSteps->RowsChanged();
}

void TProStringGrid::SetColCount(int Value)
{
    TBaseGrid::SetColCount(Value);
    const int WantedFixedCols = FRowSteps->WantedFixedCols();
    // With FixedColAlways, the wanted fixed-column count is restored once the new column count can
    // hold it.
    if (WantedFixedCols < ColCount() && FixedColAlways && TStringGrid::FixedCols() != WantedFixedCols)
        TBaseGrid::SetFixedCols(WantedFixedCols);
    FRowSteps->NoteColCount(Value);
    RepaintFloatingFooter();
    // The integral height depends on whether a horizontal scroll bar shows.
    SetBounds(Left(), Top(), Width(), Height());
    UpdateScrollBarVisibility(false);
}

int TProStringGrid::FixedRows() const
{
    const int F = TStringGrid::FixedRows();
    // With FixedRowAlways, a grid with no fixed rows still reports one.
    return F == 0 && FixedRowAlways ? 1 : F;
}

void TProStringGrid::SetFixedRows(int Value)
{
    int V = Value;
    // FixedRowAlways keeps at least one non-fixed row, so asking for 5 fixed rows in a 5-row grid
    // sets 4. Outside loading, the requested value, not the clamped one, is remembered.
    if (Value >= RowCount() && FixedRowAlways)
        V = RowCount() - 1;
    TBaseGrid::SetFixedRows(V);
    if (!IsLoading())
        FRowSteps->SetWantedFixedRows(Value);
}

int TProStringGrid::FixedCols() const
{
    const int F = TStringGrid::FixedCols();
    return F == 0 && FixedColAlways ? 1 : F;
}

void TProStringGrid::SetFixedCols(int Value)
{
    int V = Value;
    // This applies the same clamp as SetFixedRows, for columns.
    if (Value >= ColCount() && FixedColAlways)
        V = ColCount() - 1;
    TBaseGrid::SetFixedCols(V);
    if (!IsLoading())
        FRowSteps->SetWantedFixedCols(Value);
}

int TProStringGrid::FixedColWidth() const { return ColWidths(0); }

void TProStringGrid::SetFixedColWidth(int Value)
{
    // The call is ignored during loading and when the value equals the default width; only the
    // base grid's fixed columns change.
    if (IsLoading() || Value == DefaultColWidth())
        return;
    for (int C = 0; C < TStringGrid::FixedCols(); ++C)
        SetColWidths(C, Value);
}

void TProStringGrid::SetFixedRowHeight(int Value)
{
    // The value is stored even while loading, when nothing is applied.
    FFixedRowHeight = Value;
    if (IsLoading())
        return;
    // When the value equals the default height, the default row height itself is set instead of
    // each fixed row.
    if (Value == DefaultRowHeight()) {
        TBaseGrid::SetDefaultRowHeight(Value);
        return;
    }
    for (int R = 0; R < TStringGrid::FixedRows(); ++R)
        SetRowHeights(R, Value);
}

void TProStringGrid::SetDefaultRowHeight(int Value)
{
    TBaseGrid::SetDefaultRowHeight(Value);
    // At design time the fixed-row height follows the default.
    if (IsDesigning())
        FFixedRowHeight = Value;
    if (FFloatingFooter) {
        FFloatingFooter->FooterHeight = Value;
        // A shown footer strip follows at once.
        if (FFloatingFooter->Visible())
            FooterLink().Strip()->SetHeight(Value);
    }
}

void TProStringGrid::SetWordWrap(bool Value)
{
    FWordWrap = Value;
    WordWrapDefault = Value;
    // The grid is repainted at once only outside an update bracket.
    if (FUpdates.UpdateCount() == 0)
        Invalidate();
}

void TProStringGrid::SetFixedFooters(int Value)
{
    FFixedFooters = Value;
    Invalidate();
}

void TProStringGrid::SetFixedRightCols(int Value)
{
    FFixedRightCols = Value;
    Invalidate();
}

void TProStringGrid::UpdateScrollBarVisibility(bool Force)
{
    if (!HandleAllocated())
        return;
    // Rows fit when the visible plus fixed rows cover all rows, for example 10 visible and 1 fixed
    // with 11 rows.
    const bool RowsFit = VisibleRowCount() + TStringGrid::FixedRows() >= RowCount();
    const bool ColsFit = VisibleColCount() + TStringGrid::FixedCols() >= ColCount();
    // With a forced bar setting, an unneeded bar is still shown or hidden as ScrollBarAlways says
    // but disabled, while a needed bar is enabled.
    if (ScrollBarAlways != saNone) {
        if (RowsFit)
            ShowScrollBar(Handle(), SB_VERT, ScrollBarAlways == saVert || ScrollBarAlways == saBoth);
        if (ColsFit)
            ShowScrollBar(Handle(), SB_HORZ, ScrollBarAlways == saHorz || ScrollBarAlways == saBoth);
        EnableScrollBar(Handle(), SB_VERT, RowsFit ? ESB_DISABLE_BOTH : ESB_ENABLE_BOTH);
        EnableScrollBar(Handle(), SB_HORZ, ColsFit ? ESB_DISABLE_BOTH : ESB_ENABLE_BOTH);
    } else if (Force) {
        if (RowsFit)
            ShowScrollBar(Handle(), SB_VERT, FALSE);
        if (ColsFit)
            ShowScrollBar(Handle(), SB_HORZ, FALSE);
    }
}

// ---------------------------------------------------------------------------
// Headers

void TProStringGrid::SetColumnHeaders(const TStrings* Value)
{
    // The change handler is detached during Assign so that assigning does not fire it; the headers
    // are then applied once.
    auto Keep = FColumnHeaders->OnChange;
    FColumnHeaders->OnChange = nullptr;
    FColumnHeaders->Assign(Value);
    FColumnHeaders->OnChange = Keep;
    // Row 0 is cleared first so that columns beyond the new list lose their old headers.
    if (TStringGrid::FixedRows() > 0)
        ClearHeaderRow();
    ApplyColumnHeaders();
}

void TProStringGrid::SetRowHeaders(const TStrings* Value)
{
    auto Keep = FRowHeaders->OnChange;
    FRowHeaders->OnChange = nullptr;
    FRowHeaders->Assign(Value);
    FRowHeaders->OnChange = Keep;
    // Column 0 is cleared only at design time.
    if (IsDesigning() && TStringGrid::FixedCols() > 0)
        ClearHeaderCol();
    ApplyRowHeaders();
}

void TProStringGrid::ApplyColumnHeaders()
{
    if (TStringGrid::FixedRows() <= 0)
        return;
    // Headers go to row 0 of each listed column, up to the column count including hidden columns;
    // extra lines are ignored.
    for (int I = 0; I < FColumnHeaders->Count() && I < ColCount() + FHiddenColCount; ++I)
        WriteCellText(I, 0, HeaderText(FColumnHeaders->Strings(I)));
}

void TProStringGrid::ApplyRowHeaders()
{
    if (TStringGrid::FixedCols() <= 0)
        return;
    for (int I = 0; I < FRowHeaders->Count() && I < RowCount(); ++I)
        WriteCellText(0, I, HeaderText(FRowHeaders->Strings(I)));
}

void TProStringGrid::ClearHeaderRow()
{
    for (int C = 0; C < ColCount(); ++C)
        WriteCellText(C, 0, "");
}

void TProStringGrid::ClearHeaderCol()
{
    for (int R = 0; R < RowCount(); ++R)
        WriteCellText(0, R, "");
}

// ---------------------------------------------------------------------------
// Vertical merging of equal cells

void TProStringGrid::MergeColumnsChanged()
{
    // Merges made for the previous list are split before the listed columns are merged again.
    SplitAllColumnMerges();
    MergeListedColumns();
}

void TProStringGrid::SplitAllColumnMerges()
{
    for (int C = 0; C < ColCount(); ++C)
        SplitColumnMerges(C);
}

void TProStringGrid::MergeListedColumns()
{
    // Only the first listed column merges freely; later columns merge rows only where
    // RowsShareMerge also holds.
    for (int I = 0; I < FSorter->MergedColumns()->Count(); ++I)
        MergeColumnRuns(FSorter->MergedColumns()->GetInteger(I), I == 0);
}

void TProStringGrid::SplitColumnMerges(int ACol)
{
    int R = 0;
    // The scan covers rows up to the one before the footers, and after splitting a merged run it
    // skips past it: with a span of 2, R moves from 3 to 6.
    while (R < RowCount() - FFixedFooters - 1) {
        if (IsMergedVertically(ACol, R)) {
            // A negative span counts as 0.
            const int Span = std::max(MergedSpan(ACol, R).y, 0L);
            SplitCells(ACol, R);
            R += Span + 1;
        } else {
            ++R;
        }
    }
}

void TProStringGrid::MergeColumnRuns(int ACol, bool MergeFreely)
{
    const int First = TStringGrid::FixedRows();
    const int Last = RowCount() - FFixedFooters - 1;
    // At least two rows between the fixed rows and the footers are needed.
    if (Last <= First)
        return;
    int Start = First;
    int Count = 1;
    // Runs of equal text are merged. Texts A, A, B, B, B from row 1 merge rows 1-2 and then rows
    // 3-5, the last run after the loop.
    for (int A = First + 1; A <= Last; ++A) {
        const bool Breaks = ReadCellText(ACol, A) != ReadCellText(ACol, A - 1)
            || (!MergeFreely && !RowsShareMerge(A, A - 1));
        if (Breaks) {
            if (Count > 1)
                MergeCells(ACol, Start, 1, Count);
            Start = A;
            Count = 1;
        } else {
            ++Count;
        }
    }
    if (Count > 1)
        MergeCells(ACol, Start, 1, Count);
}

// ---------------------------------------------------------------------------
// Update bracketing: the update state part's (GridUpdateState.cpp).

void TProStringGrid::BeginUpdate() { FUpdates.BeginUpdate(); }

void TProStringGrid::EndUpdate() { FUpdates.EndUpdate(); }

void TProStringGrid::ResetColumnOrder()
{
    // The order becomes the identity, 0 to ColCount-1.
    FColumnOrder->Clear();
    for (int C = 0; C < ColCount(); ++C)
        FColumnOrder->Add(C);
}
