// The grid's per-cell hooks (colours, alignment, fixed cells, check texts,
// editability), the per-cell and per-row accessors, the access to cells of
// hidden rows by real row, and the hooks that insert and delete rows.

#include <algorithm>
#include <cstdio>

#include "framework/Codepage.h"
#include "grid/core/GridCellText.h"
#include "grid/core/GridNumberText.h"
#include "grid/core/MouseActions.h"
#include "grid/core/Navigation.h"
#include "grid/core/ProGrid.h"
#include "visuals/ProHintInfo.h"

// ---------------------------------------------------------------------------
// Hooks

void TProStringGrid::ApplyCellFontAndColor(int ACol, int ARow, TFont* AFont, TBrush* ABrush, TGridDrawState AState)
{
    // The header cells of the active cell take the active-cell font and colour: the fixed cell in
    // column 0 of the current row, and the fixed cell in row 0 of the current column. ACol is a
    // real column, so it is first turned into a display column to compare with Col(); ARow is
    // compared with Row() as it is.
    if (ActiveCellShow) {
        const int D = RealToDisplayCol(ACol);
        if ((ARow == Row() && D == 0 && TStringGrid::FixedCols() > 0)
            || (D == Col() && ARow == 0 && TStringGrid::FixedRows() > 0)) {
            AFont->Assign(FActiveCellFont.get());
            ABrush->SetColor(ActiveCellColor);
        }
    }
    // Cell properties override the active-cell look, and each only when it is set: clNone colours,
    // an empty style, a size of 0 and an empty name leave the font and brush as they were. The
    // brush colour depends on the draw state.
    if (TCellProperties* Props = CellProperties(ACol, ARow)) {
        const TColor Own = TGridCellPainter::OwnBrushColor(Props, AState);
        if (Own != clNone)
            ABrush->SetColor(Own);
        if (Props->FontColor != clNone)
            AFont->SetColor(Props->FontColor);
        if (!Props->FontStyle.Empty())
            AFont->SetStyle(Props->FontStyle);
        if (Props->FontSize != 0)
            AFont->SetSize(Props->FontSize);
        if (!Props->FontName.empty())
            AFont->SetName(Props->FontName);
    }
    // The application's handler runs last, so it sees the header and property colours and can
    // replace them.
    if (OnGetCellColor)
        OnGetCellColor(this, ARow, ACol, AState, ABrush, AFont);
}

void TProStringGrid::DoGetAlignment(int ACol, int ARow, TAlignment& HAlign, TVAlignment& VAlign)
{
    // In hotmail-style row select, column 0 is centred before the application gets its say.
    if (ACol == 0 && FMouseActions->HotmailRowSelect())
        HAlign = taCenter;
    if (OnGetAlignment)
        OnGetAlignment(this, ARow, ACol, HAlign, VAlign);
}

void TProStringGrid::GetIsFixedCell(int ACol, int ARow, bool& IsFixed)
{
    // A cell is fixed when it lies in the fixed columns or rows. It is also fixed when
    // FixedRowAlways holds and the grid has only its wanted fixed rows, or when FixedColAlways
    // holds, the grid has only its wanted fixed columns and the cell lies among them.
    if (!IsFixed)
        IsFixed = ACol < TStringGrid::FixedCols() || ARow < TStringGrid::FixedRows()
            || (FixedRowAlways && RowCount() == FRowSteps->WantedFixedRows())
            || (FixedColAlways && ACol < FRowSteps->WantedFixedCols() && ColCount() == FRowSteps->WantedFixedCols());
    // The handler is asked only about cells that are not fixed yet, so it can add fixed cells but
    // never unfix one.
    if (!IsFixed && OnIsFixedCell)
        OnIsFixedCell(this, ARow, ACol, IsFixed);
}

void TProStringGrid::DoGetWordWrap(int ACol, int ARow, bool& AWordWrap)
{
    if (OnGetWordWrap)
        OnGetWordWrap(this, ACol, ARow, AWordWrap);
}

void TProStringGrid::GetCheckTrue(int ACol, int ARow, String& Value)
{
    // Each cell starts from the grid-wide check text, which the handler may replace for that cell.
    Value = CheckTrue;
    if (OnGetCheckTrue)
        OnGetCheckTrue(this, ACol, ARow, Value);
}

void TProStringGrid::GetCheckFalse(int ACol, int ARow, String& Value)
{
    Value = CheckFalse;
    if (OnGetCheckFalse)
        OnGetCheckFalse(this, ACol, ARow, Value);
}

// No cell here has a fixed drop down.
bool TProStringGrid::HasFixedDropDown(int, int) { return false; }

void TProStringGrid::DoCanAddRow(bool& CanAdd)
{
    if (OnCanAddRow)
        OnCanAddRow(this, CanAdd);
}

void TProStringGrid::DoCanInsertRow(int ARow, bool& CanInsert)
{
    if (OnCanInsertRow)
        OnCanInsertRow(this, ARow, CanInsert);
}

void TProStringGrid::DoGridHint(int ACol, int ARow, String& Hint, WideString& WideHint)
{
    if (OnGridHint)
        OnGridHint(this, ARow, ACol, Hint);
    // The office hint's notes take the narrow hint as it stands after OnGridHint. A wide hint set
    // later replaces Hint but not the notes.
    FOfficeHint->Notes()->SetText(Hint);
    if (OnGridWideHint) {
        OnGridWideHint(this, ARow, ACol, WideHint);
        // An empty wide hint leaves the narrow text in place.
        if (!WideHint.empty())
            Hint = PackWideText(WideHint);
    }
    if (OnOfficeHint)
        OnOfficeHint(this, ACol, ARow, FOfficeHint.get());
}

// The answer is the base cell's: a covered cell of a merged range is edited
// there. A cell with properties is refused when it is read-only, and in a grid
// that does not edit at all (no goEditing, no range-select-and-edit, editing
// not merely suspended for a read-only cell); a cell without properties keeps
// the caller's answer. The application has the last word.
bool TProStringGrid::CanEditCell(int ACol, int ARow, bool Allow)
{
    const TPoint Base = BaseCell(ACol, ARow);
    const int C = static_cast<int>(Base.x);
    const int R = static_cast<int>(Base.y);
    if (const TCellProperties* Props = CellProperties(C, R)) {
        if (Allow)
            Allow = !Props->ReadOnly;
        if (!HasOption(goEditing) && !EditingLink().Suspended() && !FMouseActions->RangeSelectAndEdit)
            Allow = false;
    }
    // The handler receives the base cell's coordinates, not ACol and ARow.
    DoCanEditCell(C, R, Allow);
    return Allow;
}

void TProStringGrid::GetCellStyle(int ACol, int ARow, TCellStyle& Style)
{
    // The base grid fills the style first. The resolved colours then add the gradient, the mirror
    // colours, word wrap and the gradient direction.
    TBaseGrid::GetCellStyle(ACol, ARow, Style);
    TGridDrawState State = 0;
    TResolvedCellColors Colors;
    Colors.WordWrap = Style.WordWrap;
    ResolveCellColors(ACol, ARow, State, false, false, false, Style.Brush, Style.Font, Colors);
    Style.ColorTo = Colors.ColorTo;
    Style.MirrorColor = Colors.MirrorColor;
    Style.MirrorColorTo = Colors.MirrorColorTo;
    Style.WordWrap = Colors.WordWrap;
    Style.GradientDirection = Colors.GradientDirection;
    // A background that bands, a gradient background or the selection would
    // supply is not taken over.
    const bool Supplied = (FBands && FBands->Active())
        || (FBackGround && (FBackGround->Display() == bdGradientHorz || FBackGround->Display() == bdGradientVert));
    // A cleared brush and a ColorTo of clNone leave the background to bands, the gradient or the
    // selection.
    if (Supplied || (State & gdSelected)) {
        if (Style.Brush)
            Style.Brush->SetColor(clNone);
        Style.ColorTo = clNone;
    }
}

void TProStringGrid::GetDisplText(int ACol, int ARow, String& Value)
{
    TBaseGrid::GetDisplText(ACol, ARow, Value);
    // A grouped header row shows the number of rows of its group.
    if (!FGrouping || !FGrouping->ShowGroupCount || ACol != FGroupColumn || !IsNodeRow(ARow))
        return;
    // The count leaves out the header row itself. For example, a span of 5 with an offset of 0
    // shows 4.
    const int N = GetNodeSpan(ARow) - GetNodeCountOffset(ARow) - 1;
    const String& Format = FGrouping->GroupCountFormat;
    // Without a format, or with one that does not take one number (it would
    // read a value that is not there), the count shows as " (N)".
    if (FormatArgKind(Format) != fakInteger) {
        Value += " (" + std::to_string(N) + ")";
        return;
    }
    char Buf[256];
    // snprintf returns the full length even when it truncates, so at most 255 characters are
    // appended. A length of 0 or less appends nothing.
    const int Len = std::snprintf(Buf, sizeof Buf, Format.c_str(), N);
    if (Len > 0)
        Value.append(Buf, static_cast<std::size_t>(std::min<int>(Len, sizeof Buf - 1)));
}

bool TProStringGrid::IsFixedCell(int ACol, int ARow)
{
    // ACol is a display column. It goes to a real column to find the base cell, and the base
    // cell's column comes back to a display column.
    const TPoint Base = BaseCell(DisplayToRealCol(ACol), ARow);
    const int BaseCol = RealToDisplayCol(Base.x);
    // The last FFixedFooters rows and the rightmost FFixedRightCols columns are fixed whatever the
    // hooks say.
    if (ARow >= RowCount() - FFixedFooters || BaseCol >= ColCount() - FFixedRightCols)
        return true;
    bool IsFixed = false;
    GetIsFixedCell(BaseCol, static_cast<int>(Base.y), IsFixed);
    return IsFixed;
}

bool TProStringGrid::IsCellEditable(int ACol, int ARow)
{
    // Editing only suspended on a read-only current cell is editing allowed.
    if (!HasOption(goEditing) && !EditingLink().Suspended() && !FMouseActions->RangeSelectAndEdit &&
        !FNavigation->AlwaysEdit)
        return false;
    const TPoint Base = BaseCell(ACol, ARow);
    const int C = static_cast<int>(Base.x);
    const int R = static_cast<int>(Base.y);
    // A fixed base cell is never editable, even when CanEditCell allows it.
    if (!CanEditCell(C, R, true))
        return false;
    bool IsFixed = false;
    GetIsFixedCell(RealToDisplayCol(C), R, IsFixed);
    return !IsFixed;
}

void TProStringGrid::SetCellFromEditor(int ACol, int ARow, const String& Value)
{
    // The editor text goes to the display column through SetEditText, and to the real column's
    // stored text through WriteCellText.
    SetEditText(RealToDisplayCol(ACol), ARow, Value);
    WriteCellText(ACol, ARow, Value);
}

void TProStringGrid::DoSelectionChanged(int ALeft, int ATop, int ARight, int ABottom)
{
    if (OnSelectionChanged)
        OnSelectionChanged(this, ALeft, ATop, ARight, ABottom);
}

void TProStringGrid::AutoInsertRow(int ARow)
{
    // Without nodes, a plain row is inserted at the display row. With nodes, a row outside any
    // node becomes one new row at its real row, and a row inside a node gets a new child row. The
    // handler receives the display row in every case.
    if (!HasNodes())
        InsertRows(ARow, 1);
    else if (ParentNodeRow(ARow) < 0)
        InsertOneRow(DisplayToRealRow(ARow));
    else
        InsertNodeChildRow(DisplayToRealRow(ARow), 0);
    if (OnAutoInsertRow)
        OnAutoInsertRow(this, ARow);
}

void TProStringGrid::AutoDeleteRow(int ARow)
{
    if (HasNodes()) {
        if (ParentNodeRow(ARow) < 0)
            RemoveOneRow(DisplayToRealRow(ARow));
        else
            RemoveNodeChildRow(DisplayToRealRow(ARow));
    } else if (RowCount() - TStringGrid::FixedRows() - FFixedFooters > 1 || FixedRowAlways) {
        RemoveRows(ARow, 1);
    } else {
        ClearRows(ARow, 1);
    }
    if (OnAutoDeleteRow)
        OnAutoDeleteRow(this, ARow);
}

void TProStringGrid::AppendRow() { SetRowCount(RowCount() + 1); }

// The footer is recalculated for one column, or for every column when -1 is passed.
void TProStringGrid::CellChanged(int ACol) { RecalcFooterColumn(ACol); }

void TProStringGrid::CellsChanged(const TRect& R)
{
    if (OnCellsChanged)
        OnCellsChanged(this, R);
    RecalcFooterColumn(-1);
}

void TProStringGrid::AllCellsChanged() { RecalcFooterColumn(-1); }

// ---------------------------------------------------------------------------
// Current row and active headers

void TProStringGrid::SetCurrentRow(int ARow)
{
    SetRow(ARow);
    // OnRowUpdate fires only when a handler is assigned and the row differs from the last reported
    // row. Only then is the last reported row updated.
    if (Row() != FSelectionLists->LastReportedRow() && OnRowUpdate) {
        const int Old = FSelectionLists->LastReportedRow();
        FSelectionLists->SetLastReportedRow(Row());
        OnRowUpdate(this, Old, Row());
    }
}

void TProStringGrid::RepaintActiveHeaders(int Col1, int Row1, int Col2, int Row2)
{
    // Both corners of the old and new range get their header cells repainted: the cell in the last
    // fixed row above the column, and the cell in the last fixed column beside the row.
    for (const TPoint P : {Point(Col1, Row1), Point(Col2, Row2)}) {
        if (TStringGrid::FixedRows() > 0)
            RepaintCell(static_cast<int>(P.x), TStringGrid::FixedRows() - 1);
        if (TStringGrid::FixedCols() > 0)
            RepaintCell(TStringGrid::FixedCols() - 1, static_cast<int>(P.y));
    }
}

// ---------------------------------------------------------------------------
// Per-cell and per-row accessors

TColor TProStringGrid::GetCellBrushColor(int ACol, int ARow) const
{
    TCellProperties* Props = CellProperties(ACol, ARow);
    // A cell without properties reads as clNone, and no properties are created for it.
    return Props ? Props->BrushColor() : clNone;
}

void TProStringGrid::SetCellBrushColor(int ACol, int ARow, TColor Color)
{
    // The setter creates the cell's properties when they are missing. Repainting happens only
    // outside BeginUpdate, and it takes the display column of the real column ACol.
    EnsureCellProperties(ACol, ARow)->SetBrushColor(Color);
    if (FUpdates.UpdateCount() == 0)
        RepaintCell(RealToDisplayCol(ACol), ARow);
}

void TProStringGrid::SetCellBrushColorTo(int ACol, int ARow, TColor Color)
{
    EnsureCellProperties(ACol, ARow)->SetBrushColorTo(Color);
    if (FUpdates.UpdateCount() == 0)
        RepaintCell(RealToDisplayCol(ACol), ARow);
}

void TProStringGrid::SetCellFontColor(int ACol, int ARow, TColor Color)
{
    EnsureCellProperties(ACol, ARow)->FontColor = Color;
    if (FUpdates.UpdateCount() == 0)
        RepaintCell(RealToDisplayCol(ACol), ARow);
}

// Reading creates the cell's properties when it has none.
bool TProStringGrid::GetCellReadOnly(int ACol, int ARow) { return EnsureCellProperties(ACol, ARow)->ReadOnly; }

TControl* TProStringGrid::GetCellControl(int ACol, int ARow) const
{
    TCellProperties* Props = CellProperties(ACol, ARow);
    return Props ? Props->Control : nullptr;
}

// A row colour of clNone clears that colour in the cells that have
// properties; check boxes, merges and the other properties stay.
void TProStringGrid::SetRowBrushColor(int ARow, TColor Color)
{
    // The loop starts at the first non-fixed column and runs over AllColCount(), hidden columns
    // included. Clearing with clNone touches only existing properties and never creates any.
    for (int C = TStringGrid::FixedCols(); C < AllColCount(); ++C) {
        if (Color == clNone) {
            if (TCellProperties* Props = CellProperties(C, ARow))
                Props->SetBrushColor(clNone);
        } else {
            EnsureCellProperties(C, ARow)->SetBrushColor(Color);
        }
    }
    RedrawRow(ARow);
}

void TProStringGrid::SetRowBrushColorTo(int ARow, TColor Color)
{
    for (int C = TStringGrid::FixedCols(); C < AllColCount(); ++C) {
        if (Color == clNone) {
            if (TCellProperties* Props = CellProperties(C, ARow))
                Props->SetBrushColorTo(clNone);
        } else {
            EnsureCellProperties(C, ARow)->SetBrushColorTo(Color);
        }
    }
    RedrawRow(ARow);
}

void TProStringGrid::SetRowFontColor(int ARow, TColor Color)
{
    for (int C = TStringGrid::FixedCols(); C < AllColCount(); ++C) {
        if (Color == clNone) {
            if (TCellProperties* Props = CellProperties(C, ARow))
                Props->FontColor = clNone;
        } else {
            EnsureCellProperties(C, ARow)->FontColor = Color;
        }
    }
    RedrawRow(ARow);
}

void TProStringGrid::SetFixedGradientFrom(TColor Color)
{
    // The colour is stored as its RGB value, so a system colour keeps the value it has at this
    // moment. The whole grid repaints.
    FixedGradientFrom = static_cast<TColor>(ColorToRGB(Color));
    Invalidate();
}

void TProStringGrid::SetFixedGradientTo(TColor Color)
{
    FixedGradientTo = static_cast<TColor>(ColorToRGB(Color));
    Invalidate();
}

void TProStringGrid::SetFixedGradientMirrorFrom(TColor Color)
{
    FixedGradientMirrorFrom = static_cast<TColor>(ColorToRGB(Color));
    Invalidate();
}

void TProStringGrid::SetFixedGradientMirrorTo(TColor Color)
{
    FixedGradientMirrorTo = static_cast<TColor>(ColorToRGB(Color));
    Invalidate();
}

// ---------------------------------------------------------------------------
// Cells by real row

THiddenRowRef TProStringGrid::GetHiddenRowData(int ARow) const
{
    const std::size_t Pos = FHiddenRows.Find(ARow);
    // Find returns size() for a row that is not hidden, which gives an empty reference.
    return Pos < FHiddenRows.size() ? FHiddenRows[Pos] : THiddenRowRef();
}

String TProStringGrid::ReadRealCellText(int ACol, int ARow)
{
    if (const THiddenRowRef Item = GetHiddenRowData(ARow)) {
        // A hidden row reads its stored strings, and a column outside them reads empty. The text
        // then passes through GetDisplText like a shown cell's, so a group count is added there
        // too.
        String Text = ACol >= 0 && ACol < Item->Items.Count() ? Item->Items.Strings(ACol) : String();
        GetDisplText(ACol, ARow, Text);
        return Text;
    }
    // A shown real row is read at its display row.
    return ReadCellText(ACol, RealToDisplayRow(ARow));
}

TObject* TProStringGrid::GetRealCellObject(int ACol, int ARow) const
{
    // A hidden row gives its stored object, or null outside its stored columns. A shown row is
    // read raw at its display row.
    if (const THiddenRowRef Item = GetHiddenRowData(ARow))
        return ACol >= 0 && ACol < Item->Items.Count() ? Item->Items.Objects(ACol) : nullptr;
    return GetCellObjectRaw(ACol, RealToDisplayRow(ARow));
}
