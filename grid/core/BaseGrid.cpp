/*
 * Extends a string grid with a properties object per cell, kept in the grid's Objects slots,
 * together with merged cell ranges, its own painting of cells and grid lines, and an undo/redo
 * list. EnsureCellProperties creates properties on demand and seeds them from GetCellStyle.
 * Creating them sets PropertiesCreated, and until then lookups return at once. Merges live in the
 * properties: a base cell holds the extra columns and rows of its range, each covered cell holds
 * its offset back to the base, and -1 marks an unmerged cell. During one Paint pass DrawCell draws
 * a covered cell's range once through its base, and the key and wheel handlers move the cursor out
 * of ranges and then snap it to the base cell.
 */
#include "grid/core/BaseGrid.h"

#include <algorithm>
#include <atomic>

#include "framework/Codepage.h"
#include "grid/core/GridCellText.h"
#include "grid/core/GridDrawing.h"

namespace {
// Counts the properties objects alive across all grids; it is atomic, so construction on several
// threads keeps the count right.
std::atomic<long> LivePropertiesCount{0};
}

// ---------------------------------------------------------------------------
// TCellProperties

TCellProperties::TCellProperties(TBaseGrid* AGrid, int ACol, int ARow)
    : OwnerCol(ACol), OwnerRow(ARow), FGrid(AGrid)
{
    ++LivePropertiesCount;
    if (FGrid) {
        // A new properties object takes the grid's word-wrap default, and PropertiesCreated turns
        // on the CellProperties lookups.
        FWordWrap = FGrid->WordWrapDefault;
        FGrid->PropertiesCreated = true;
    }
}

TCellProperties::~TCellProperties() { --LivePropertiesCount; }

long TCellProperties::LiveCount() { return LivePropertiesCount.load(); }

void TCellProperties::Assign(const TPersistent* Source)
{
    // A source that is not a TCellProperties leaves this object unchanged.
    auto* S = dynamic_cast<const TCellProperties*>(Source);
    if (!S)
        return;
    IsBaseCell = S->IsBaseCell;
    CellSpanX = S->CellSpanX;
    CellSpanY = S->CellSpanY;
    OwnerRow = S->OwnerRow;
    OwnerCol = S->OwnerCol;
    Alignment = S->Alignment;
    BorderColor = S->BorderColor;
    BorderWidth = S->BorderWidth;
    // Fields are copied directly rather than through their setters, so Assign causes no repaint.
    FBrushColor = S->FBrushColor;
    BrushStyle = S->BrushStyle;
    FontColor = S->FontColor;
    FontStyle = S->FontStyle;
    FontName = S->FontName;
    FontSize = S->FontSize;
    ReadOnly = S->ReadOnly;
    Editor = S->Editor;
    FVAlignment = S->FVAlignment;
    FWordWrap = S->FWordWrap;
    NodeLevel = S->NodeLevel;
    Control = S->Control;
}

TPoint TCellProperties::BaseCellOf(int ACol, int ARow) const
{
    // An unmerged cell (span -1) or a base cell is its own base. A covered cell stores its offset,
    // e.g. cell (5,7) with offsets (2,1) has its base at (3,6).
    if (IsBaseCell || CellSpanX == -1 || CellSpanY == -1)
        return Point(ACol, ARow);
    return Point(ACol - CellSpanX, ARow - CellSpanY);
}

void TCellProperties::Repaint()
{
    // Properties made without a grid have nothing to repaint.
    if (FGrid)
        FGrid->RepaintCell(OwnerCol, OwnerRow);
}

void TCellProperties::SetBrushColor(TColor Value)
{
    FBrushColor = Value;
    Repaint();
}

void TCellProperties::SetBrushColorTo(TColor Value)
{
    FBrushColorTo = Value;
    Repaint();
}

void TCellProperties::SetVAlignment(TVAlignment Value)
{
    FVAlignment = Value;
    Repaint();
}

void TCellProperties::SetWordWrap(bool Value)
{
    FWordWrap = Value;
    Repaint();
}

// ---------------------------------------------------------------------------
// TProGridUndoRedo

TProGridUndoRedo::TProGridUndoRedo(TComponent* AOwner) : TComponent(AOwner) {}

TProGridUndoRedo::~TProGridUndoRedo()
{
    // The grid is detached only while it still points at this list, so another list set on it
    // later is left alone.
    if (Grid && Grid->UndoRedo() == this)
        Grid->SetUndoRedo(nullptr);
}

void TProGridUndoRedo::AddChange(int Col, int Row, const String& OrigValue, const String& NewValue)
{
    // MaxLevel limits the change records; the oldest change goes and the
    // sequence markers stay, so that a bracketed paste is never cut open.
    auto IsChange = [](const std::unique_ptr<TUndoRedoItem>& I) { return !I->SequenceStart && !I->SequenceStop; };
    // Example: MaxLevel 3 with three change records plus markers erases the first change record
    // and keeps the markers, then appends the new one.
    if (MaxLevel > 0 && std::count_if(FItems.begin(), FItems.end(), IsChange) >= MaxLevel) {
        auto It = std::find_if(FItems.begin(), FItems.end(), IsChange);
        if (It != FItems.end())
            FItems.erase(It);
    }
    auto Item = std::make_unique<TUndoRedoItem>();
    Item->Col = Col;
    Item->Row = Row;
    Item->Value = NewValue;
    Item->OrigValue = OrigValue;
    FItems.push_back(std::move(Item));
    Level = Count();
}

void TProGridUndoRedo::AddMarker(bool Start)
{
    auto Item = std::make_unique<TUndoRedoItem>();
    // A marker has col and row -1 and exactly one of the two sequence flags set, which IsChange
    // uses to leave markers out of the MaxLevel count.
    Item->Col = -1;
    Item->Row = -1;
    Item->SequenceStart = Start;
    Item->SequenceStop = !Start;
    FItems.push_back(std::move(Item));
    Level = Count();
}

void TProGridUndoRedo::StartSequence() { AddMarker(true); }

void TProGridUndoRedo::StopSequence() { AddMarker(false); }

void TProGridUndoRedo::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == TOperation::opRemove && AComponent == Grid)
        Grid = nullptr;
}

// ---------------------------------------------------------------------------
// TBaseGrid: construction and published look

TBaseGrid::TBaseGrid(TComponent* AOwner) : TStringGrid(AOwner)
{
    // The base grid's default drawing and grid lines are switched off for good; DrawCell paints
    // cells and lines itself.
    TStringGrid::SetDefaultDrawing(false);
    TStringGrid::SetGridLineWidth(0);
    SetOptions(Options() | goDrawFocusSelected);
}

TBaseGrid::~TBaseGrid()
{
    // Owned properties are freed first, then the undo list is detached so its destructor does not
    // call back into this grid.
    FreeAllCellObjects();
    if (FUndoRedo) {
        FUndoRedo->RemoveFreeNotification(this);
        FUndoRedo->Grid = nullptr;
    }
}

void TBaseGrid::SetDefaultDrawing(bool Value)
{
    // The wanted value is only recorded; the base grid's default drawing stays off.
    FDefaultDrawing = Value;
    TStringGrid::SetDefaultDrawing(false);
}

void TBaseGrid::SetGridLineWidth(int Value)
{
    // The base grid keeps line width 0, and DrawCell draws lines of FGridLineWidth inside each
    // cell.
    FGridLineWidth = Value;
    TStringGrid::SetGridLineWidth(0);
    Invalidate();
}

void TBaseGrid::SetGridLineColor(TColor Value)
{
    FGridLineColor = Value;
    Invalidate();
}

void TBaseGrid::SetGridFixedLineColor(TColor Value)
{
    FGridFixedLineColor = Value;
    Invalidate();
}

void TBaseGrid::SetActiveRowShow(bool Value)
{
    FActiveRowShow = Value;
    Invalidate();
}

void TBaseGrid::SetActiveRowColor(TColor Value)
{
    FActiveRowColor = Value;
    Invalidate();
}

void TBaseGrid::SetUndoRedo(TProGridUndoRedo* Value)
{
    if (FUndoRedo == Value)
        return;
    if (FUndoRedo)
        FUndoRedo->RemoveFreeNotification(this);
    // Free notification is requested on the new list, so whichever side is freed first clears the
    // other's pointer through Notification.
    FUndoRedo = Value;
    if (FUndoRedo) {
        FUndoRedo->Grid = this;
        FUndoRedo->FreeNotification(this);
    }
}

void TBaseGrid::Notification(TComponent* AComponent, TOperation Operation)
{
    TStringGrid::Notification(AComponent, Operation);
    if (Operation == TOperation::opRemove && AComponent == FUndoRedo)
        FUndoRedo = nullptr;
}

// ---------------------------------------------------------------------------
// Cell storage

TObject* TBaseGrid::GetCellObjectRaw(int ACol, int ARow) const { return Objects(ACol, ARow); }

void TBaseGrid::SetCellObjectRaw(int ACol, int ARow, TObject* Obj) { SetObjects(ACol, ARow, Obj); }

String TBaseGrid::GetCellTextRaw(int ACol, int ARow) const { return Cells(ACol, ARow); }

void TBaseGrid::SetCellTextRaw(int ACol, int ARow, const String& Value) { SetCells(ACol, ARow, Value); }

// Counts any object in the slot, including one that is not a TCellProperties, unlike
// CellProperties.
bool TBaseGrid::HasCellProperties(int ACol, int ARow) const { return Objects(ACol, ARow) != nullptr; }

TCellProperties* TBaseGrid::CellProperties(int ACol, int ARow) const
{
    // A grid that never made cell properties has none to look up (a sort
    // or filter asks for every cell of a million rows).
    if (!PropertiesCreated)
        return nullptr;
    // A slot holding some other kind of object gives null.
    return dynamic_cast<TCellProperties*>(Objects(ACol, ARow));
}

TCellProperties* TBaseGrid::EnsureCellProperties(int ACol, int ARow)
{
    // An occupied slot is returned as it is; an object of another kind gives null and is not
    // replaced.
    if (TObject* Obj = Objects(ACol, ARow))
        return dynamic_cast<TCellProperties*>(Obj);
    auto* Props = new TCellProperties(this, ACol, ARow);
    // The object is stored before it is seeded, so the repaints started by the setters below find
    // it.
    SetObjects(ACol, ARow, Props);

    // GetCellStyle is virtual, and the default copies the grid's font and color into these
    // temporary objects.
    TFont StyleFont;
    TBrush StyleBrush;
    TCellStyle Style;
    Style.Font = &StyleFont;
    Style.Brush = &StyleBrush;
    GetCellStyle(ACol, ARow, Style);

    Props->Alignment = Style.Alignment;
    Props->SetVAlignment(Style.VAlignment);
    Props->SetWordWrap(Style.WordWrap);
    Props->FontName = StyleFont.Name();
    Props->FontSize = StyleFont.Size();
    Props->FontStyle = StyleFont.Style();
    Props->FontColor = StyleFont.Color();
    Props->SetBrushColor(StyleBrush.Color());
    Props->SetBrushColorTo(Style.ColorTo);
    Props->GradientDirection = Style.GradientDirection;
    return Props;
}

void TBaseGrid::FreeOwnedCellObject(TObject* Obj)
{
    // Only the grid's own properties objects are freed; an application
    // object stored in a slot by other means stays its creator's.
    if (auto* Props = dynamic_cast<TCellProperties*>(Obj)) {
        // The graphic object is deleted with the properties, but CellObject is not.
        delete Props->GraphicObject;
        Props->GraphicObject = nullptr;
        delete Props;
    }
}

void TBaseGrid::ReplaceCellProperties(int ACol, int ARow, TCellProperties* Obj)
{
    // Whatever was in the slot goes first; only TCellProperties objects are deleted.
    FreeOwnedCellObject(Objects(ACol, ARow));
    SetObjects(ACol, ARow, Obj);
}

void TBaseGrid::FreeCellProperties(int ACol, int ARow)
{
    TObject* Obj = Objects(ACol, ARow);
    if (!Obj)
        return;
    // The slot is emptied before the delete, so the grid never holds a freed pointer.
    SetObjects(ACol, ARow, nullptr);
    FreeOwnedCellObject(Obj);
}

void TBaseGrid::FreeCellObjects(int ACol1, int ARow1, int ACol2, int ARow2)
{
    // A grid that never made properties has none to free.
    if (!PropertiesCreated)
        return;
    // Objects live only in stored cells: the loops end with the storage.
    for (int R = NextStoredRow(ARow1); R <= ARow2 && R < RowCount() && R < StoredRowCount(); R = NextStoredRow(R + 1))
        for (int C = std::max(ACol1, 0); C <= ACol2 && C < ColCount() && C < StoredColCount(R); ++C)
            FreeCellProperties(C, R);
}

void TBaseGrid::FreeAllCellObjects() { FreeCellObjects(0, 0, ColCount() - 1, RowCount() - 1); }

TObject* TBaseGrid::GetCellObject(int ACol, int ARow) const
{
    TCellProperties* Props = CellProperties(ACol, ARow);
    // CellObject lives on the properties, so a cell without properties has none.
    return Props ? Props->CellObject : nullptr;
}

void TBaseGrid::SetCellObject(int ACol, int ARow, TObject* Obj)
{
    // An empty cell gets a single space while its properties are made, then is emptied again, so
    // its text ends as it began.
    const bool WasEmpty = ReadCellText(ACol, ARow).empty();
    if (WasEmpty)
        WriteCellText(ACol, ARow, " ");
    EnsureCellProperties(ACol, ARow)->CellObject = Obj;
    if (WasEmpty)
        WriteCellText(ACol, ARow, "");
}

TCellGraphic* TBaseGrid::GetCellGraphicObject(int ACol, int ARow) const
{
    TCellProperties* Props = CellProperties(ACol, ARow);
    return Props ? Props->GraphicObject : nullptr;
}

// Null-safe reading of a properties object's graphic.
TCellGraphic* TBaseGrid::GetPropertiesGraphic(const TCellProperties* Props)
{
    return Props ? Props->GraphicObject : nullptr;
}

void TBaseGrid::SetCellGraphicObject(int ACol, int ARow, TCellGraphic* Graphic)
{
    const bool WasEmpty = ReadCellText(ACol, ARow).empty();
    if (WasEmpty)
        WriteCellText(ACol, ARow, " ");
    EnsureCellProperties(ACol, ARow)->GraphicObject = Graphic;
    if (WasEmpty)
        WriteCellText(ACol, ARow, "");
}

void TBaseGrid::ClearCell(int ACol, int ARow)
{
    // Text is written while the slot still holds properties, so WriteCellText sends it to the base
    // cell. The slot is then emptied without the object being freed.
    WriteCellText(ACol, ARow, "");
    SetObjects(ACol, ARow, nullptr);
}

void TBaseGrid::ClearColCells(int ACol)
{
    for (int R = 0; R < RowCount(); ++R) {
        // Here the slot is emptied first, so the text is written to each cell itself, not to its
        // base.
        SetObjects(ACol, R, nullptr);
        WriteCellText(ACol, R, "");
    }
}

void TBaseGrid::ClearRowCells(int ARow)
{
    for (int C = 0; C < ColCount(); ++C) {
        SetObjects(C, ARow, nullptr);
        WriteCellText(C, ARow, "");
    }
}

// ---------------------------------------------------------------------------
// Cell text

String TBaseGrid::ReadCellText(int ACol, int ARow)
{
    // A covered cell shows its base cell's text.
    const TPoint Base = BaseCell(ACol, ARow);
    String Text = Cells(Base.x, Base.y);
    // Only rows below NormalRowCount pass through the display hooks; the wide hook gets the text
    // unpacked to wide form and its result is packed back.
    if (Base.y < NormalRowCount) {
        GetDisplText(Base.x, Base.y, Text);
        if (OnGetDisplWideText) {
            WideString Wide = UnpackWideText(Text);
            GetDisplWideText(Base.x, Base.y, Wide);
            Text = PackWideText(Wide);
        }
    }
    return Text;
}

void TBaseGrid::WriteCellText(int ACol, int ARow, const String& Value)
{
    // A cell with any object in its slot writes to its base cell and is repainted once the grid
    // has a parent; a plain cell is written directly.
    if (HasCellProperties(ACol, ARow)) {
        const TPoint Base = BaseCell(ACol, ARow);
        SetCells(Base.x, Base.y, Value);
        if (Parent())
            RepaintCell(ACol, ARow);
    } else {
        SetCells(ACol, ARow, Value);
    }
    // Writing the hidden last row notifies the virtual LastRowWritten.
    if (HideLastRow && ARow == RowCount() - 1)
        LastRowWritten();
}

// ---------------------------------------------------------------------------
// Merged cells

TPoint TBaseGrid::BaseCell(int ACol, int ARow) const
{
    TCellProperties* Props = CellProperties(ACol, ARow);
    if (!Props)
        return Point(ACol, ARow);
    return Props->BaseCellOf(ACol, ARow);
}

bool TBaseGrid::IsBaseCellAt(int ACol, int ARow) const
{
    TCellProperties* Props = CellProperties(ACol, ARow);
    // A cell without properties counts as a base cell.
    return !Props || Props->IsBaseCell;
}

bool TBaseGrid::IsMergedCell(int ACol, int ARow) const
{
    TCellProperties* Props = CellProperties(ACol, ARow);
    // Either span above 0 marks a merge: a base holds its extents, and a covered cell holds
    // offsets that are non-zero except at the base.
    return Props && (Props->CellSpanX > 0 || Props->CellSpanY > 0);
}

bool TBaseGrid::IsCoveredCell(int ACol, int ARow) const
{
    TCellProperties* Props = CellProperties(ACol, ARow);
    return Props && (Props->CellSpanX > 0 || Props->CellSpanY > 0) && !Props->IsBaseCell;
}

bool TBaseGrid::IsMergedHorizontally(int ACol, int ARow) const
{
    if (!CellProperties(ACol, ARow))
        return false;
    // Decided by the base cell's span, so a covered cell in the base's column still counts as
    // merged horizontally if its range is wider than one column.
    return MergedSpan(ACol, ARow).x > 0;
}

bool TBaseGrid::IsMergedVertically(int ACol, int ARow) const
{
    if (!CellProperties(ACol, ARow))
        return false;
    return MergedSpan(ACol, ARow).y > 0;
}

TPoint TBaseGrid::MergedSpan(int ACol, int ARow) const
{
    TCellProperties* Props = CellProperties(ACol, ARow);
    // Example: covered cell (4,3) with offsets (1,1) leads to base (3,2), whose spans, say (2,1),
    // are returned; unmerged or orphaned cells give (0,0).
    if (!Props || Props->CellSpanX == -1 || Props->CellSpanY == -1)
        return Point(0, 0);
    const TPoint Base = Props->BaseCellOf(ACol, ARow);
    TCellProperties* BaseProps = CellProperties(Base.x, Base.y);
    if (!BaseProps)
        return Point(0, 0);
    return Point(BaseProps->CellSpanX, BaseProps->CellSpanY);
}

bool TBaseGrid::RowsShareMerge(int RowA, int RowB) const
{
    // Columns where either row is not merged vertically are skipped. The result is true only if at
    // least one column has both rows in vertical merges and every such column puts them under the
    // same base row.
    bool Found = false;
    for (int C = 0; C < ColCount(); ++C) {
        if (MergedSpan(C, RowA).y <= 0 || MergedSpan(C, RowB).y <= 0)
            continue;
        if (BaseCell(C, RowA).y != BaseCell(C, RowB).y)
            return false;
        Found = true;
    }
    return Found;
}

void TBaseGrid::MergeCells(int ACol, int ARow, int NumCols, int NumRows)
{
    // Zero or negative sizes leave the grid untouched.
    if (NumCols <= 0 || NumRows <= 0)
        return;
    // A merge over an existing merge first splits every range it touches,
    // so that no covered cell is left pointing at a base outside its range.
    for (int C = ACol; C < ACol + NumCols; ++C)
        for (int R = ARow; R < ARow + NumRows; ++R)
            if (IsMergedCell(C, R))
                SplitCells(C, R);
    // Example: MergeCells(2,3,3,2) gives base (2,3) spans (2,1) and covered cell (4,4) offsets
    // (2,1).
    for (int C = ACol; C < ACol + NumCols; ++C)
        for (int R = ARow; R < ARow + NumRows; ++R) {
            TCellProperties* Props = EnsureCellProperties(C, R);
            Props->IsBaseCell = C == ACol && R == ARow;
            if (Props->IsBaseCell) {
                Props->CellSpanX = NumCols - 1;
                Props->CellSpanY = NumRows - 1;
            } else {
                Props->CellSpanX = C - ACol;
                Props->CellSpanY = R - ARow;
            }
        }
    // Repaints come after all cells are set, so each cell's rect already covers the whole new
    // range.
    for (int C = ACol; C < ACol + NumCols; ++C)
        for (int R = ARow; R < ARow + NumRows; ++R)
            RepaintCell(C, R);
}

void TBaseGrid::SplitCells(int ACol, int ARow)
{
    TCellProperties* Props = EnsureCellProperties(ACol, ARow);
    // Properties are made if missing; a cell already unmerged ends here.
    if (Props->CellSpanX == -1 || Props->CellSpanY == -1)
        return;
    const TPoint Base = Props->BaseCellOf(ACol, ARow);
    TCellProperties* BaseProps = CellProperties(Base.x, Base.y);
    if (!BaseProps) {
        // A covered cell whose base lost its properties: release the cell alone.
        Props->IsBaseCell = true;
        Props->CellSpanX = -1;
        Props->CellSpanY = -1;
        return;
    }
    // Spans below 0 are treated as 0, so the loops cover at least the base.
    const int SX = std::max(BaseProps->CellSpanX, 0);
    const int SY = std::max(BaseProps->CellSpanY, 0);
    for (int C = Base.x; C <= Base.x + SX; ++C)
        for (int R = Base.y; R <= Base.y + SY; ++R) {
            // Parts of a range past the grid's current size are skipped.
            if (C >= ColCount() || R >= RowCount())
                continue;
            TCellProperties* P = CellProperties(C, R);
            if (!P)
                continue;
            P->IsBaseCell = true;
            P->CellSpanX = -1;
            P->CellSpanY = -1;
        }
    // The whole former range is repainted, since its cells now draw on their own.
    for (int C = Base.x; C <= Base.x + SX; ++C)
        for (int R = Base.y; R <= Base.y + SY; ++R)
            RepaintCell(C, R);
}

TRect TBaseGrid::CalcCellRect(int ACol, int ARow) const
{
    // Example: ACol 5, LeftCol 3, one fixed column: X is the widths of columns 0 to 4 less those
    // of 0 to 2, i.e. widths 3 and 4, and Origin.left (the screen left of column 3) is added.
    int X = 0;
    for (int C = 0; C < ACol; ++C)
        X += ColWidths(C);
    int Y = 0;
    for (int R = 0; R < ARow; ++R)
        Y += RowHeights(R);
    if (ACol >= TStringGrid::FixedCols())
        for (int C = 0; C < LeftCol(); ++C)
            X -= ColWidths(C);
    if (ARow >= TStringGrid::FixedRows())
        for (int R = 0; R < TopRow(); ++R)
            Y -= RowHeights(R);
    // Columns from LeftCol (rows from TopRow) start where the base grid puts
    // that cell on screen; fixed ones start at 0. The sums run from the
    // left; a mirrored grid shows the result mirrored.
    TRect Origin = CellRect(LeftCol(), TopRow());
    if (!IsRectEmpty(&Origin))
        Origin = MirroredRect(Origin);
    const int OX = ACol < TStringGrid::FixedCols() ? 0 : Origin.left;
    const int OY = ARow < TStringGrid::FixedRows() ? 0 : Origin.top;
    return MirroredRect(TRect{X + OX, Y + OY, X + OX + ColWidths(ACol), Y + OY + RowHeights(ARow)});
}

TRect TBaseGrid::MergedCellRect(int ACol, int ARow) const
{
    TCellProperties* Props = CellProperties(ACol, ARow);
    // Any span other than -1 means the cell is part of a merge.
    if (Props && (Props->CellSpanX != -1 || Props->CellSpanY != -1)) {
        const TPoint Base = Props->BaseCellOf(ACol, ARow);
        TCellProperties* BaseProps = CellProperties(Base.x, Base.y);
        const int SX = BaseProps ? std::max(BaseProps->CellSpanX, 0) : 0;
        const int SY = BaseProps ? std::max(BaseProps->CellSpanY, 0) : 0;
        TRect A = CalcCellRect(Base.x, Base.y);
        // The far corner is clamped to the last column and row, so a range cut short by a smaller
        // grid still gives a rect.
        TRect B = CalcCellRect(std::min(static_cast<int>(Base.x) + SX, ColCount() - 1), std::min(static_cast<int>(Base.y) + SY, RowCount() - 1));
        TRect U;
        UnionRect(&U, &A, &B);
        return U;
    }
    // A cell with a Control gets the computed rect.
    if (Props && Props->Control)
        return CalcCellRect(ACol, ARow);
    // The base grid's rect is widened to the full column width and row height.
    TRect R = MirroredRect(CellRect(ACol, ARow));
    R.right = R.left + ColWidths(ACol);
    R.bottom = R.top + RowHeights(ARow);
    return MirroredRect(R);
}

TPoint TBaseGrid::MergedCellSize(int ACol, int ARow) const
{
    TRect R = IsMergedCell(ACol, ARow) ? MergedCellRect(ACol, ARow) : CalcCellRect(ACol, ARow);
    return Point(R.right - R.left, R.bottom - R.top);
}

void TBaseGrid::RepaintCell(int ACol, int ARow)
{
    // Without a window handle, or while updates are held, nothing is invalidated.
    if (!HandleAllocated() || UpdateHeld())
        return;
    TRect R = MergedCellRect(ACol, ARow);
    // TRUE erases the background of the whole merged rect.
    InvalidateRect(Handle(), &R, TRUE);
}

void TBaseGrid::SnapToBaseCell()
{
    // The cursor is moved onto the base cell so a covered cell is never current.
    if (!HasCellProperties(Col(), Row()))
        return;
    const TPoint Base = BaseCell(Col(), Row());
    if (Base.x != Col())
        SetCol(Base.x);
    if (Base.y != Row())
        SetRow(Base.y);
}

int TBaseGrid::FixedColsWidth() const
{
    int W = 0;
    for (int C = 0; C < TStringGrid::FixedCols(); ++C)
        W += ColWidths(C);
    return W;
}

int TBaseGrid::FixedRowsHeight() const
{
    int H = 0;
    for (int R = 0; R < TStringGrid::FixedRows(); ++R)
        H += RowHeights(R);
    return H;
}

void TBaseGrid::RepaintMergedFixedColCells(bool ReachingOnly)
{
    const int Fixed = TStringGrid::FixedCols();
    if (Fixed <= 0)
        return;
    // The bound is inclusive, taking in one more row than VisibleRowCount for a partly shown last
    // row.
    for (int R = TopRow(); R <= TopRow() + VisibleRowCount() && R < RowCount(); ++R)
        for (int C = 0; C < Fixed; ++C)
            if (IsMergedCell(C, R) && (!ReachingOnly || BaseCell(C, R).x + MergedSpan(C, R).x >= Fixed))
                RepaintCell(C, R);
}

void TBaseGrid::RepaintMergedFixedRowCells(bool ReachingOnly)
{
    const int Fixed = TStringGrid::FixedRows();
    if (Fixed <= 0)
        return;
    // Mirrors the fixed-column version across the other axis, over the visible columns.
    for (int C = LeftCol(); C <= LeftCol() + VisibleColCount() && C < ColCount(); ++C)
        for (int R = 0; R < Fixed; ++R)
            if (IsMergedCell(C, R) && (!ReachingOnly || BaseCell(C, R).y + MergedSpan(C, R).y >= Fixed))
                RepaintCell(C, R);
}

// ---------------------------------------------------------------------------
// Virtual slots

bool TBaseGrid::IsFixedCell(int, int) { return false; }

int TBaseGrid::GetRowIndent(int) { return 0; }

bool TBaseGrid::HasNodes() const { return false; }

void TBaseGrid::LastRowWritten() {}

void TBaseGrid::GetDisplText(int ACol, int ARow, String& Value)
{
    if (OnGetDisplText)
        OnGetDisplText(this, ACol, ARow, Value);
}

void TBaseGrid::GetDisplWideText(int ACol, int ARow, WideString& Value)
{
    if (OnGetDisplWideText)
        OnGetDisplWideText(this, ACol, ARow, Value);
}

// The default style is the grid's font and color, left and top alignment, the word-wrap default, a
// vertical gradient direction and no gradient colors.
void TBaseGrid::GetCellStyle(int, int, TCellStyle& Style)
{
    if (Style.Font)
        Style.Font->Assign(Font());
    if (Style.Brush)
        Style.Brush->SetColor(Color());
    Style.ColorTo = clNone;
    Style.MirrorColor = clNone;
    Style.MirrorColorTo = clNone;
    Style.Alignment = taLeftJustify;
    Style.VAlignment = vtaTop;
    Style.WordWrap = WordWrapDefault;
    Style.GradientDirection = GradientVertical;
}

// The default leaves the brush and font as given and fills in no colors.
void TBaseGrid::ResolveCellColors(int, int, TGridDrawState&, bool, bool, bool, TBrush*, TFont*, TResolvedCellColors&) {}

int TBaseGrid::DisplayCol(int ACol) const { return ACol; }

void TBaseGrid::DrawGridCell(TCanvas* ACanvas, int ACol, TGridDrawState, TRect ARect, int ARow)
{
    // A clear brush keeps the background already painted behind the text.
    ACanvas->Brush()->SetStyle(TBrushStyle::bsClear);
    ACanvas->DrawTextRect(Cells(ACol, ARow), ARect, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    ACanvas->Brush()->SetStyle(TBrushStyle::bsSolid);
}

// ---------------------------------------------------------------------------
// Painting

void TBaseGrid::Paint()
{
    TStringGrid::Paint();
    // PaintID goes up after each full paint, so every DrawCell call within one pass sees the same
    // value.
    ++PaintID;
}

void TBaseGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState)
{
    TCanvas* Cv = Canvas();
    // The hidden last row is filled with the grid's color and nothing else.
    if (HideLastRow && ARow == RowCount() - 1) {
        Cv->Brush()->SetColor(Color());
        Cv->Pen()->SetColor(Color());
        Cv->Rectangle(ARect.left, ARect.top, ARect.right, ARect.bottom);
        return;
    }
    if (IsCoveredCell(ACol, ARow)) {
        const TPoint Base = BaseCell(ACol, ARow);
        TCellProperties* BaseProps = CellProperties(Base.x, Base.y);
        // A covered cell draws its base once per pass; the base's own DrawCell also stamps
        // LastPaintID, so the range is not drawn twice.
        if (BaseProps && BaseProps->LastPaintID != PaintID) {
            BaseProps->LastPaintID = PaintID;
            DrawCell(Base.x, Base.y, ARect, AState);
        }
        return;
    }
    const bool Fixed = IsFixedCell(ACol, ARow);
    if (Fixed) {
        // Fixed cells are drawn as fixed and never as selected.
        AState |= gdFixed;
        AState &= ~static_cast<TGridDrawState>(gdSelected);
    }
    if (TCellProperties* Props = CellProperties(ACol, ARow))
        Props->LastPaintID = PaintID;
    // The canvas of a mirrored grid is mirrored: the cell is drawn where a
    // grid laid out from the left has it.
    TRect Rect = MirroredRect(MergedCellRect(ACol, ARow));

    // A merged range scrolled under the fixed area is clipped to the normal area.
    const int X0 = ACol >= TStringGrid::FixedCols() ? FixedColsWidth() : 0;
    const int Y0 = ARow >= TStringGrid::FixedRows() ? FixedRowsHeight() : 0;
    HRGN Clip = nullptr;
    // Clipping applies only to normal cells of a grid that has fixed cells on that axis and whose
    // rect starts inside the fixed area.
    if ((ACol >= TStringGrid::FixedCols() && TStringGrid::FixedCols() > 0 && Rect.left < X0)
        || (ARow >= TStringGrid::FixedRows() && TStringGrid::FixedRows() > 0 && Rect.top < Y0)) {
        Clip = CreateRectRgn(X0, Y0, Width(), Height());
        SelectClipRgn(Cv->Handle(), Clip);
    }

    Cv->Pen()->SetWidth(1);
    Cv->Font()->Assign(Font());
    TResolvedCellColors Colors;
    // ResolveCellColors is virtual and writes the cell's brush and font straight onto the canvas.
    ResolveCellColors(ACol, ARow, AState, false, true, true, Cv->Brush(), Cv->Font(), Colors);
    // The pen matches the fill, so the rectangle shows no outline; the active-row color then
    // overrides the fill, except on the selected cell while the selection is shown.
    Cv->Pen()->SetColor(Cv->Brush()->Color());
    if (FActiveRowShow && ARow == Row() && (ACol != Col() || !ShowSelection))
        Cv->Brush()->SetColor(FActiveRowColor);
    Cv->Pen()->SetColor(Cv->Brush()->Color());

    // A plain fill, a two-color gradient, or a mirrored four-color background is chosen, depending
    // on which colors are clNone.
    if (Colors.ColorTo == clNone)
        Cv->Rectangle(Rect.left, Rect.top, Rect.right, Rect.bottom);
    else if (Colors.MirrorColorTo == clNone)
        DrawGradientRect(Cv, Cv->Brush()->Color(), Colors.ColorTo, Colors.GradientDirection == GradientHorizontal,
                         Rect, 64);
    else
        DrawGradientBackground(Cv, Rect, Cv->Brush()->Color(), true, false, clNone, true, Colors.MirrorColorTo,
                               Colors.MirrorColor, Colors.ColorTo);

    int C;
    if (Fixed) {
        Cv->Pen()->SetColor(FGridFixedLineColor);
        Cv->Pen()->SetWidth(1);
        C = 1;
    } else {
        if (FGridLineWidth > 0)
            Cv->Pen()->SetColor(FGridLineColor);
        Cv->Pen()->SetWidth(FGridLineWidth);
        // C keeps lines inside the cell's right and bottom edges, e.g. line width 3 gives C 2, so
        // the bottom line lies at bottom-2.
        C = (FGridLineWidth + 1) / 2;
    }
    const TGridOptions Opt = Options();
    // In a grid with nodes, cells whose base column is 0 get no horizontal line.
    const bool TreeColumn = BaseCell(ACol, ARow).x == 0 && HasNodes();
    if (!TreeColumn && (((Opt & goHorzLine) && !Fixed) || ((Opt & goFixedHorzLine) && Fixed))
        && (Fixed || FGridLineWidth > 0)) {
        Cv->MoveTo(Rect.left - C + 1, Rect.bottom - C);
        Cv->LineTo(Rect.right - C + 1, Rect.bottom - C);
    }
    if ((((Opt & goVertLine) && !Fixed) || ((Opt & goFixedVertLine) && Fixed))
        && (Fixed || FGridLineWidth > 0)) {
        Cv->MoveTo(Rect.right - C, Rect.bottom - C);
        Cv->LineTo(Rect.right - C, Rect.top - C);
    }

    // The text rect is shrunk by the line width, so text does not overlap the lines.
    const int Shrink = Fixed ? 1 : FGridLineWidth;
    InflateRect(&Rect, -Shrink, -Shrink);
    DrawGridCell(Cv, ACol, AState, Rect, ARow);

    // The clip region is dropped from the canvas before it is deleted.
    if (Clip) {
        SelectClipRgn(Cv->Handle(), nullptr);
        DeleteObject(Clip);
    }
}

// ---------------------------------------------------------------------------
// Navigation

bool TBaseGrid::SelectCell(int ACol, int ARow)
{
    // Old and new cells are repainted over their merged rects, so a whole range takes up or drops
    // the selection.
    RepaintCell(Col(), Row());
    const bool Result = TStringGrid::SelectCell(ACol, ARow);
    RepaintCell(ACol, ARow);
    return Result;
}

void TBaseGrid::KeyDown(Word& Key, TShiftState Shift)
{
    if (HasCellProperties(Col(), Row())) {
        const TPoint Base = BaseCell(Col(), Row());
        TCellProperties* BaseProps = CellProperties(Base.x, Base.y);
        const int BX = static_cast<int>(Base.x);
        const int BY = static_cast<int>(Base.y);
        const int SX = BaseProps ? BaseProps->CellSpanX : -1;
        const int SY = BaseProps ? BaseProps->CellSpanY : -1;
        // The ordinary move that follows starts from the far edge of the
        // range in the key's direction, so one key press leaves the range.
        MergeKeyMove = true;
        try {
            // Under right-to-left alignment the arrows move as they point on
            // screen: Left leaves the range towards higher columns.
            Word Direction = Key;
            if (UseRightToLeftAlignment() && (Direction == VK_LEFT || Direction == VK_RIGHT))
                Direction = Direction == VK_LEFT ? VK_RIGHT : VK_LEFT;
            switch (Direction) {
            case VK_RIGHT:
                // Example: a range based at column 2 with span 2, cursor at column 3: Right first
                // moves to column 4, then the base grid moves on to column 5.
                if (SX > 0 && BX + SX >= Col() && Col() < ColCount() - 1 && BX < ColCount() - 1 && BX + SX < ColCount())
                    SetCol(BX + SX);
                break;
            case VK_DOWN:
                if (SY > 0 && BY + SY >= Row() && Row() < RowCount() - 1 && BY < RowCount() - 1 && BY + SY < RowCount())
                    SetRow(BY + SY);
                break;
            case VK_LEFT:
                // Left moves to the base column first, but only when the base lies outside the
                // fixed columns.
                if (BX < Col() && BX >= TStringGrid::FixedCols())
                    SetCol(BX);
                break;
            case VK_UP:
                if (BY < Row() && BY >= TStringGrid::FixedRows())
                    SetRow(BY);
                break;
            default:
                break;
            }
        } catch (...) {
            MergeKeyMove = false;
            throw;
        }
        MergeKeyMove = false;
    }
    // When the view already reaches the hidden last row, Page Down sets the row just above it
    // first.
    if (Key == VK_NEXT && VisibleRowCount() + TopRow() - TStringGrid::FixedRows() == RowCount() - 1 && HideLastRow
        && RowCount() > 1)
        SetRow(RowCount() - 2);
    TStringGrid::KeyDown(Key, Shift);
    // After any move the cursor is moved onto its cell's base.
    SnapToBaseCell();
}

bool TBaseGrid::DoMouseWheelDown(TShiftState Shift, TPoint MousePos)
{
    const bool Result = TStringGrid::DoMouseWheelDown(Shift, MousePos);
    // Once the wheel has taken the cursor below the visible rows, the view scrolls one more row.
    if (VisibleRowCount() < Row() - TopRow() && Row() < RowCount() - 1 && HideLastRow)
        SetTopRow(TopRow() + 1);
    SnapToBaseCell();
    return Result;
}

bool TBaseGrid::DoMouseWheelUp(TShiftState Shift, TPoint MousePos)
{
    const bool Result = TStringGrid::DoMouseWheelUp(Shift, MousePos);
    SnapToBaseCell();
    return Result;
}

void TBaseGrid::TopLeftChanged()
{
    TStringGrid::TopLeftChanged();
    // A scroll along one axis shifts the fixed cells beside the scrolled
    // ones with them: their merges are repainted whole (a merge shows its
    // text over what is on screen of it). The fixed cells across that axis
    // stay where they are; of their merges only those reaching into the
    // scrolled cells change.
    const bool Vert = TopRow() != FSeenTopLeft.y;
    const bool Horz = LeftCol() != FSeenTopLeft.x;
    FSeenTopLeft = Point(LeftCol(), TopRow());
    // Both is true when both axes or neither changed, and then every merged fixed cell is
    // repainted. Example: a vertical-only scroll repaints all merges in the fixed columns but only
    // the fixed-row merges that reach into the scrolled rows.
    const bool Both = Vert == Horz;
    RepaintMergedFixedColCells(!Both && !Vert);
    RepaintMergedFixedRowCells(!Both && !Horz);
}
