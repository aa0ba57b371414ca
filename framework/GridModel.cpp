// TCustomGrid: the counts, the options, the current cell and the selection,
// moving and deleting rows and columns; and TDrawGrid's events.
#include "framework/Grids.h"

#include <algorithm>

#include "framework/PropertyRegistry.h"

// The size lists start with one entry per column and per row, each at the default, so every cell
// of the starting counts has a width and a height to read.
TCustomGrid::TCustomGrid(TComponent* AOwner) : TCustomControl(AOwner)
{
    ControlStyle = csCaptureMouse | csClickEvents | csDoubleClicks | csOpaque;
    FColWidths.assign(static_cast<std::size_t>(FColCount), FDefaultColWidth);
    FRowHeights.assign(static_cast<std::size_t>(FRowCount), FDefaultRowHeight);
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 320, 120);
}

TCustomGrid::~TCustomGrid()
{
    Destroying();
}

void TCustomGrid::SetColCount(int Value)
{
    ChangeSize(Value, FRowCount);
}

void TCustomGrid::SetRowCount(int Value)
{
    ChangeSize(FColCount, Value);
}

void TCustomGrid::ChangeSize(int NewColCount, int NewRowCount)
{
    // Both counts are kept at one or more. Unchanged counts return here, with no hook and no
    // repaint.
    NewColCount = std::max(1, NewColCount);
    NewRowCount = std::max(1, NewRowCount);
    const int oldCols = FColCount;
    const int oldRows = FRowCount;
    if (NewColCount == oldCols && NewRowCount == oldRows)
        return;
    // Sizes that leave with a shrink no longer count as custom (with none
    // custom, none is looked at).
    for (int c = NewColCount; c < oldCols && FCustomColWidths > 0; ++c)
        FCustomColWidths -= FColWidths.Get(static_cast<std::size_t>(c)) != FDefaultColWidth;
    // Each comparison adds 0 or 1. For example, shrinking from 5 rows to 3 with row 4 custom
    // lowers FCustomRowHeights by one.
    for (int r = NewRowCount; r < oldRows && FCustomRowHeights > 0; ++r)
        FCustomRowHeights -= FRowHeights.Get(static_cast<std::size_t>(r)) != FDefaultRowHeight;
    // Entries added by a grow take the default, so they never add to the custom counters.
    FColWidths.resize(static_cast<std::size_t>(NewColCount), FDefaultColWidth);
    FRowHeights.resize(static_cast<std::size_t>(NewRowCount), FDefaultRowHeight);
    // The cached position sums are rebuilt on next use, since any entry past the old end may have
    // changed.
    FColSumsValid = false;
    FRowSumsValid = false;
    FColCount = NewColCount;
    FRowCount = NewRowCount;
    // Fixed counts stay below the count, so one scrollable cell remains. For example, 3 fixed
    // columns with a new count of 2 leave 1 fixed column.
    FFixedCols = std::min(FFixedCols, FColCount - 1);
    FFixedRows = std::min(FFixedRows, FRowCount - 1);
    // Runs after the new counts are stored. It receives the old counts, so an override can resize
    // its own storage before anything is repainted.
    StorageCountsChanged(oldCols, oldRows);
    // The editor is closed only when its cell fell outside the new counts.
    if (FEditorMode && (FEditCell.X >= FColCount || FEditCell.Y >= FRowCount))
        HideEditor();
    KeepStateInside();
    // Scroll range, repaint and editor placement need a window, so without one only the model
    // changes.
    if (HandleAllocated()) {
        UpdateScrollRange();
        Invalidate();
        UpdateEditorPlace();
    }
    // Notified last, once the current cell, anchor and top-left are valid for the new counts.
    SizeChanged(oldCols, oldRows);
}

// After the counts or the fixed counts changed: the current cell and the
// anchor inside the counts, the top-left cell inside its range.
void TCustomGrid::KeepStateInside()
{
    // Only the upper bound is applied. For example, current column 7 in a grid of 5 columns
    // becomes 4.
    auto inside = [this](TGridCoord& C) {
        C.X = std::min(C.X, FColCount - 1);
        C.Y = std::min(C.Y, FRowCount - 1);
    };
    inside(FCurrent);
    inside(FAnchor);
    // Passing the current top-left back through SetTopLeft makes it re-check that value against
    // the new limits.
    SetTopLeft(FTopLeft.X, FTopLeft.Y);
}

void TCustomGrid::SetFixedCols(int Value)
{
    // The range 0..count-1 keeps at least one scrollable column.
    if (Value < 0 || Value >= FColCount)
        throw EInvalidGridOperation("Fixed column count must be less than column count");
    if (Value == FFixedCols)
        return;
    FFixedCols = Value;
    // The current cell and the anchor are pushed out of the new fixed area onto the first
    // scrollable column.
    if (FCurrent.X < Value)
        FCurrent.X = Value;
    if (FAnchor.X < Value)
        FAnchor.X = Value;
    FTopLeft.X = std::max(FTopLeft.X, Value);
    // A left column past the last useful one is pulled back, never below the fixed count. For
    // example, Value 2, left column 5 and MaxLeftCol 3 give 3.
    if (FTopLeft.X > Value && FTopLeft.X > MaxLeftCol())
        FTopLeft.X = std::max(Value, MaxLeftCol());
    KeepStateInside();
    if (HandleAllocated()) {
        UpdateScrollRange();
        Invalidate();
        UpdateEditorPlace();
    }
}

void TCustomGrid::SetFixedRows(int Value)
{
    if (Value < 0 || Value >= FRowCount)
        throw EInvalidGridOperation("Fixed row count must be less than row count");
    if (Value == FFixedRows)
        return;
    FFixedRows = Value;
    if (FCurrent.Y < Value)
        FCurrent.Y = Value;
    if (FAnchor.Y < Value)
        FAnchor.Y = Value;
    FTopLeft.Y = std::max(FTopLeft.Y, Value);
    if (FTopLeft.Y > Value && FTopLeft.Y > MaxTopRow())
        FTopLeft.Y = std::max(Value, MaxTopRow());
    KeepStateInside();
    if (HandleAllocated()) {
        UpdateScrollRange();
        Invalidate();
        UpdateEditorPlace();
    }
}

void TCustomGrid::SetGridLineWidth(int Value)
{
    // Negative widths are treated as 0.
    Value = std::max(0, Value);
    if (Value == FGridLineWidth)
        return;
    FGridLineWidth = Value;
    // The line width changes how many cells fit, so the top-left is checked again.
    SetTopLeft(FTopLeft.X, FTopLeft.Y);
    if (HandleAllocated()) {
        UpdateScrollRange();
        Invalidate();
        UpdateEditorPlace();
    }
}

void TCustomGrid::SetDefaultDrawing(bool Value)
{
    if (Value == FDefaultDrawing)
        return;
    FDefaultDrawing = Value;
    Invalidate();
}

void TCustomGrid::SetOptions(TGridOptions Value)
{
    if (Value == FOptions)
        return;
    const TGridOptions old = FOptions;
    FOptions = Value;
    // Editing off or row select on closes the editor. It is opened here only when
    // goAlwaysShowEditor has just been turned on.
    if ((Value & goEditing) == 0 || (Value & goRowSelect) != 0)
        HideEditor();
    else if ((Value & goAlwaysShowEditor) != 0 && (old & goAlwaysShowEditor) == 0)
        ShowEditor();
    // Without range select the anchor collapses onto the current cell, leaving a one-cell
    // selection.
    if ((Value & goRangeSelect) == 0)
        FAnchor = FCurrent;
    Invalidate();
}

void TCustomGrid::SetScrollBars(TScrollStyle Value)
{
    if (Value == FScrollBars)
        return;
    FScrollBars = Value;
    UpdateScrollRange();
}

void TCustomGrid::SetBorderStyle(TBorderStyle Value)
{
    if (Value == FBorderStyle)
        return;
    FBorderStyle = Value;
    // The border is part of the window's style, so the window is rebuilt to show it.
    if (HandleAllocated())
        RecreateWnd();
}

void TCustomGrid::SetFixedColor(TColor Value)
{
    if (Value == FFixedColor)
        return;
    FFixedColor = Value;
    Invalidate();
}

void TCustomGrid::SetCol(int Value)
{
    // Moves the anchor with the cell, so any range collapses, and scrolls the cell into view.
    MoveColRow(Value, FCurrent.Y, true, true);
}

void TCustomGrid::SetRow(int Value)
{
    MoveColRow(FCurrent.X, Value, true, true);
}

TGridRect TCustomGrid::Selection() const
{
    // The rectangle is normalised whichever corner the anchor is on. For example, anchor (4,2) and
    // current (1,5) give Left 1, Top 2, Right 4, Bottom 5.
    TGridRect r{std::min(FAnchor.X, FCurrent.X), std::min(FAnchor.Y, FCurrent.Y), std::max(FAnchor.X, FCurrent.X),
                std::max(FAnchor.Y, FCurrent.Y)};
    if ((FOptions & goRowSelect) != 0) {
        // Row select widens the selection to every scrollable column.
        r.Left = FFixedCols;
        r.Right = FColCount - 1;
    }
    return r;
}

void TCustomGrid::SetSelection(const TGridRect& Value)
{
    const TGridRect old = Selection();
    // Left/Top becomes the anchor and Right/Bottom the current cell. No range check is made and
    // SelectCell is not asked.
    FAnchor = TGridCoord{Value.Left, Value.Top};
    FCurrent = TGridCoord{Value.Right, Value.Bottom};
    InvalidateSelectionChange(old);
}

bool TCustomGrid::MoveColRow(int ACol, int ARow, bool MoveAnchor, bool Show)
{
    // Throws for any index outside the counts. SelectCell is asked only when the cell actually
    // changes, and a veto returns false with nothing changed.
    if (ACol < 0 || ARow < 0 || ACol >= FColCount || ARow >= FRowCount)
        throw EInvalidGridOperation("Grid index out of range");
    const bool changes = ACol != FCurrent.X || ARow != FCurrent.Y;
    if (changes && !SelectCell(ACol, ARow))
        return false;
    // The old selection is taken before any change, so both the old and the new area can be
    // repainted.
    const TGridRect old = Selection();
    if (changes && (FOptions & goAlwaysShowEditor) == 0)
        HideEditor();
    FCurrent = TGridCoord{ACol, ARow};
    // The anchor stays put only when range select is on and the caller asks to extend.
    if (MoveAnchor || (FOptions & goRangeSelect) == 0)
        FAnchor = FCurrent;
    if (Show)
        ClampInView(ACol, ARow);
    InvalidateSelectionChange(old);
    // With both editing and always-show on, the editor is rebuilt for the new cell.
    if (changes && (FOptions & (goEditing | goAlwaysShowEditor)) == (goEditing | goAlwaysShowEditor)) {
        if (FEditorMode)
            HideEditor();
        ShowEditor();
    }
    // Compared after the calls in between, so the result tells whether the current cell ended
    // where it was asked to be.
    return FCurrent.X == ACol && FCurrent.Y == ARow;
}

namespace {

void MoveEntry(TGridSizeList& Sizes, int From, int To)
{
    Sizes.Move(static_cast<std::size_t>(From), static_cast<std::size_t>(To));
}

} // namespace

// For example, From 1 and To 4 map 1 to 4, 2..4 to 1..3 and leave other indexes alone. From 4 and
// To 1 map 4 to 1 and 1..3 to 2..4.
int TCustomGrid::MovedIndex(int Index, int From, int To)
{
    if (Index == From)
        return To;
    if (From < To && Index > From && Index <= To)
        return Index - 1;
    if (To < From && Index >= To && Index < From)
        return Index + 1;
    return Index;
}

void TCustomGrid::MoveColumn(int FromIndex, int ToIndex)
{
    if (FromIndex < 0 || ToIndex < 0 || FromIndex >= FColCount || ToIndex >= FColCount)
        throw EInvalidGridOperation("Grid index out of range");
    if (FromIndex == ToIndex)
        return;
    // The editor's cell index is about to change, so the editor is closed first.
    HideEditor();
    // The width travels with its column.
    MoveEntry(FColWidths, FromIndex, ToIndex);
    FColSumsValid = false;
    FCurrent.X = MovedIndex(FCurrent.X, FromIndex, ToIndex);
    FAnchor.X = MovedIndex(FAnchor.X, FromIndex, ToIndex);
    Invalidate();
    // The hook runs after the sizes, the current cell and the anchor have moved.
    ColumnMoved(FromIndex, ToIndex);
}

void TCustomGrid::MoveRow(int FromIndex, int ToIndex)
{
    if (FromIndex < 0 || ToIndex < 0 || FromIndex >= FRowCount || ToIndex >= FRowCount)
        throw EInvalidGridOperation("Grid index out of range");
    if (FromIndex == ToIndex)
        return;
    HideEditor();
    MoveEntry(FRowHeights, FromIndex, ToIndex);
    FRowSumsValid = false;
    FCurrent.Y = MovedIndex(FCurrent.Y, FromIndex, ToIndex);
    FAnchor.Y = MovedIndex(FAnchor.Y, FromIndex, ToIndex);
    Invalidate();
    RowMoved(FromIndex, ToIndex);
}

void TCustomGrid::DeleteRow(int ARow)
{
    if (ARow < 0 || ARow >= FRowCount)
        throw EInvalidGridOperation("Grid index out of range");
    HideEditor();
    const int oldRows = FRowCount;
    // Subtracts 1 only when the removed row had a custom height.
    FCustomRowHeights -= FRowHeights.Get(static_cast<std::size_t>(ARow)) != FDefaultRowHeight;
    FRowHeights.Erase(static_cast<std::size_t>(ARow), 1);
    FRowSumsValid = false;
    // The last row is never removed: its entry is replaced by a default one and the count stays at
    // 1.
    if (FRowCount == 1)
        FRowHeights.push_back(FDefaultRowHeight);
    else
        --FRowCount;
    FollowDeletedRow(ARow);
    KeepStateInside();
    if (HandleAllocated()) {
        UpdateScrollRange();
        Invalidate();
    }
    // Skipped when only the sole row was emptied, because the count did not change.
    if (FRowCount != oldRows)
        SizeChanged(FColCount, oldRows);
}

// After row ARow went: the fixed rows stay below the count; the current
// cell and the anchor stay on their rows (on the deleted row they take the
// one that moved up into its place); the top row follows its row.
void TCustomGrid::FollowDeletedRow(int ARow)
{
    // The fixed count is clamped before the coordinates are checked against it.
    FFixedRows = std::min(FFixedRows, FRowCount - 1);
    auto follow = [this, ARow](TGridCoord& C) {
        // Rows below the deleted one move up by one.
        if (C.Y > ARow)
            --C.Y;
        C.Y = std::min(C.Y, FRowCount - 1);
        // A coordinate left in the fixed area after a scrollable row went moves to the first
        // scrollable row.
        if (C.Y < FFixedRows && ARow >= FFixedRows)
            C.Y = std::min(FFixedRows, FRowCount - 1);
    };
    follow(FCurrent);
    follow(FAnchor);
    // The top row follows when a row above it went, but never moves into the fixed rows.
    if (FTopLeft.Y > ARow && FTopLeft.Y > FFixedRows)
        --FTopLeft.Y;
}

void TCustomGrid::DeleteRows(int ARow, int ACount)
{
    if (ARow < 0 || ARow >= FRowCount || ACount < 0)
        throw EInvalidGridOperation("Grid index out of range");
    // The count is clamped to the rows from ARow to the end. For example, 10 rows, ARow 8 and
    // ACount 5 give 2.
    ACount = std::min(ACount, FRowCount - ARow);
    if (ACount == 0)
        return;
    HideEditor();
    const int oldRows = FRowCount;
    // CountOther counts the non-default heights in the range, that is, the custom rows being
    // removed.
    FCustomRowHeights -= static_cast<int>(
        FRowHeights.CountOther(static_cast<std::size_t>(ARow), static_cast<std::size_t>(ACount), FDefaultRowHeight));
    FRowHeights.Erase(static_cast<std::size_t>(ARow), static_cast<std::size_t>(ACount));
    // Down to the last row, which is emptied rather than removed: it comes
    // back with the default height.
    if (ACount == FRowCount)
        FRowHeights.push_back(FDefaultRowHeight);
    FRowSumsValid = false;
    // The counts and positions step as DeleteRow steps them, row by row.
    for (int i = 0; i < ACount; ++i) {
        // The count never drops below 1, matching DeleteRow's handling of the last row.
        if (FRowCount > 1)
            --FRowCount;
        FollowDeletedRow(ARow);
    }
    KeepStateInside();
    if (HandleAllocated()) {
        UpdateScrollRange();
        Invalidate();
    }
    // Down to the last row the rows go as DeleteRow takes them one at a
    // time, each removed row a size change of its own; otherwise the rows
    // go as one change.
    if (ACount >= oldRows - 1)
        for (int rows = oldRows; rows > FRowCount; --rows)
            SizeChanged(FColCount, rows);
    else
        SizeChanged(FColCount, oldRows);
}

void TCustomGrid::DeleteColumn(int ACol)
{
    if (ACol < 0 || ACol >= FColCount)
        throw EInvalidGridOperation("Grid index out of range");
    HideEditor();
    const int oldCols = FColCount;
    // Subtracts 1 only when the removed column had a custom width.
    FCustomColWidths -= FColWidths.Get(static_cast<std::size_t>(ACol)) != FDefaultColWidth;
    FColWidths.Erase(static_cast<std::size_t>(ACol), 1);
    FColSumsValid = false;
    // As for rows, the sole column is reset to the default width rather than removed.
    if (FColCount == 1)
        FColWidths.push_back(FDefaultColWidth);
    else
        --FColCount;
    // Follows the same steps as FollowDeletedRow, on the column axis.
    FFixedCols = std::min(FFixedCols, FColCount - 1);
    auto follow = [this, ACol](TGridCoord& C) {
        if (C.X > ACol)
            --C.X;
        C.X = std::min(C.X, FColCount - 1);
        if (C.X < FFixedCols && ACol >= FFixedCols)
            C.X = std::min(FFixedCols, FColCount - 1);
    };
    follow(FCurrent);
    follow(FAnchor);
    if (FTopLeft.X > ACol && FTopLeft.X > FFixedCols)
        --FTopLeft.X;
    KeepStateInside();
    if (HandleAllocated()) {
        UpdateScrollRange();
        Invalidate();
    }
    // Receives the old column count, and only when a column was actually removed.
    if (FColCount != oldCols)
        SizeChanged(oldCols, FRowCount);
}

void TCustomGrid::SetGridState(TGridState Value)
{
    if (Value == FGridState)
        return;
    // Returning to normal goes through StopDrag, so the capture, the timer and any sizing line are
    // all released.
    if (Value == gsNormal) {
        StopDrag();
        return;
    }
    FGridState = Value;
    // Selecting and moving hold the mouse with the scroll timer. Other states set here take no
    // hold.
    if (Value == gsSelecting || Value == gsColMoving || Value == gsRowMoving)
        HoldMouse(true);
}

// A hook for descendants. This class keeps no other per-cell storage.
void TCustomGrid::StorageCountsChanged(int, int) {}

void TCustomGrid::DrawCell(int, int, const TRect&, TGridDrawState) {}
// By default every cell may be selected.
bool TCustomGrid::SelectCell(int, int) { return true; }
void TCustomGrid::TopLeftChanged() {}
void TCustomGrid::SizeChanged(int, int) {}
void TCustomGrid::ColWidthsChanged() {}
void TCustomGrid::RowHeightsChanged() {}
void TCustomGrid::ColumnMoved(int, int) {}
void TCustomGrid::RowMoved(int, int) {}

// --- Repainting ---------------------------------------------------------------

void TCustomGrid::InvalidateCell(int ACol, int ARow)
{
    if (!HandleAllocated())
        return;
    const TRect r = CellRect(ACol, ARow);
    // An empty rectangle means the cell is not on screen, so there is nothing to repaint.
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    // The cell's lines too: the focus and selection look reach them.
    const RECT area{r.left, r.top, r.right + FGridLineWidth, r.bottom + FGridLineWidth};
    ::InvalidateRect(Handle(), &area, FALSE);
}

void TCustomGrid::InvalidateRow(int ARow)
{
    // Covers the fixed columns too, from column 0.
    InvalidateGridRect(TGridRect{0, ARow, FColCount - 1, ARow});
}

void TCustomGrid::InvalidateCol(int ACol)
{
    InvalidateGridRect(TGridRect{ACol, 0, ACol, FRowCount - 1});
}

// The on-screen box of the cells of R that are on screen.
void TCustomGrid::InvalidateGridRect(const TGridRect& R)
{
    if (!HandleAllocated())
        return;
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    // The corners may come in either order. They are sorted per axis before the walk.
    ScreenSpan(true, std::min(R.Left, R.Right), std::max(R.Left, R.Right), x0, x1);
    ScreenSpan(false, std::min(R.Top, R.Bottom), std::max(R.Top, R.Bottom), y0, y1);
    if (x1 <= x0 || y1 <= y0)
        return;
    const RECT area{x0, y0, x1, y1};
    ::InvalidateRect(Handle(), &area, FALSE);
}

// The pixels that cells From..To of one axis take on screen (lines
// included), walking only the cells on screen; Start >= End when none is.
void TCustomGrid::ScreenSpan(bool Horz, int From, int To, int& Start, int& End) const
{
    const TGridSizeList& sizes = Horz ? FColWidths : FRowHeights;
    const int count = Horz ? FColCount : FRowCount;
    const int fixed = Horz ? FFixedCols : FFixedRows;
    const int first = Horz ? FTopLeft.X : FTopLeft.Y;
    const int extent = Horz ? CellAreaWidth() : CellAreaHeight();
    // No matching cell leaves Start at the extent and End at 0, so Start >= End.
    Start = extent;
    End = 0;
    int pos = 0;
    auto take = [&](int I) {
        // pos is the left or top edge of cell I. Each cell advances it by its size plus one grid
        // line.
        const int size = sizes[static_cast<std::size_t>(I)];
        if (I >= From && I <= To) {
            Start = std::min(Start, pos);
            End = std::max(End, pos + size + FGridLineWidth);
        }
        pos += size + FGridLineWidth;
    };
    // Fixed cells come first on screen, then scrollable ones from the top-left cell. The walk
    // stops once past the visible area or past To.
    for (int i = 0; i < fixed && pos < extent; ++i)
        take(i);
    for (int i = first; i < count && i <= To && pos < extent; ++i)
        take(i);
    // A partly shown last cell is clipped to the visible area. For example, one fixed column of
    // 64, lines of 1 and top-left column 3 give column 3 the span 65..130.
    End = std::min(End, extent);
}

void TCustomGrid::InvalidateSelectionChange(const TGridRect& Old)
{
    if (!HandleAllocated())
        return;
    const TGridRect now = Selection();
    // An unchanged selection means only the current cell's look changed, so only that cell is
    // repainted.
    if (now == Old) {
        InvalidateCell(FCurrent.X, FCurrent.Y);
        return;
    }
    InvalidateGridRect(Old);
    InvalidateGridRect(now);
}

// --- TDrawGrid ----------------------------------------------------------------

TDrawGrid::TDrawGrid(TComponent* AOwner) : TCustomGrid(AOwner) {}

void TDrawGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState)
{
    if (OnDrawCell)
        OnDrawCell(this, ACol, ARow, ARect, AState);
}

bool TDrawGrid::SelectCell(int ACol, int ARow)
{
    // The base answers true, and the handler may change canSelect before it is returned.
    bool canSelect = TCustomGrid::SelectCell(ACol, ARow);
    if (OnSelectCell)
        OnSelectCell(this, ACol, ARow, canSelect);
    return canSelect;
}

String TDrawGrid::GetEditText(int ACol, int ARow)
{
    // With no handler the text is an empty String.
    String value;
    if (OnGetEditText)
        OnGetEditText(this, ACol, ARow, value);
    return value;
}

void TDrawGrid::SetEditText(int ACol, int ARow, const String& Value)
{
    if (OnSetEditText)
        OnSetEditText(this, ACol, ARow, Value);
}

void TDrawGrid::ColumnMoved(int FromIndex, int ToIndex)
{
    if (OnColumnMoved)
        OnColumnMoved(this, FromIndex, ToIndex);
}

void TDrawGrid::RowMoved(int FromIndex, int ToIndex)
{
    if (OnRowMoved)
        OnRowMoved(this, FromIndex, ToIndex);
}

void TDrawGrid::TopLeftChanged()
{
    if (OnTopLeftChanged)
        OnTopLeftChanged(this);
}

namespace {

// The grid's published colour, which other libraries (the skin library)
// read and write by name.
const bool GridPropertiesPublished = [] {
    // Runs once during static initialisation. The getter and setter convert between TColor and
    // Int64, the ordinal kind's value type.
    TPropInfo fixed;
    fixed.Name = "FixedColor";
    fixed.Kind = TPropKind::Ordinal;
    fixed.GetOrd = [](TObject* Obj) { return static_cast<Int64>(static_cast<TCustomGrid*>(Obj)->FixedColor()); };
    fixed.SetOrd = [](TObject* Obj, Int64 Value) {
        static_cast<TCustomGrid*>(Obj)->SetFixedColor(static_cast<TColor>(Value));
    };
    RegisterPublishedProperty<TCustomGrid>(std::move(fixed));
    return true;
}();

}   // namespace
