// TCustomGrid: counts, column widths and row heights, and where cells are
// on screen. Every walk here starts at the fixed cells or at TopRow/LeftCol
// and stops at the client edge, so it costs what is on screen.
#include "framework/Grids.h"

#include <algorithm>
#include <climits>

namespace {

// The cumulative table of Sizes: entry i is the sum of entries 0..i-1.
void RebuildSums(const TGridSizeList& Sizes, std::vector<Int64>& Sums)
{
    // Sums gets one entry more than Sizes, so that Sums[To] - Sums[From] covers ranges that end at
    // the last cell. For sizes {10, 20, 30} it becomes {0, 10, 30, 60}, and the sum over cells
    // 1..2 is 60 - 10 = 50. The sums are Int64, so many wide cells cannot wrap.
    Sums.assign(Sizes.size() + 1, 0);
    Int64 sum = 0;
    for (std::size_t i = 0; i < Sizes.size(); ++i) {
        Sums[i] = sum;
        sum += Sizes[i];
    }
    Sums[Sizes.size()] = sum;
}

int ClampToInt(Int64 Value)
{
    // Saturates instead of wrapping: a sum above INT_MAX comes back as INT_MAX.
    return static_cast<int>(std::clamp<Int64>(Value, INT_MIN, INT_MAX));
}

} // namespace

int TCustomGrid::ColWidths(int ACol) const
{
    // An index out of range gives the default width and raises nothing, unlike SetColWidths.
    if (ACol < 0 || ACol >= FColCount)
        return FDefaultColWidth;
    return FColWidths[static_cast<std::size_t>(ACol)];
}

int TCustomGrid::RowHeights(int ARow) const
{
    if (ARow < 0 || ARow >= FRowCount)
        return FDefaultRowHeight;
    return FRowHeights[static_cast<std::size_t>(ARow)];
}

// After a column width or row height changed: the top-left cell kept in
// range, the scroll bars, a repaint and an open editor placed again.
void TCustomGrid::CellSizesChanged()
{
    // Without a window nothing is re-clamped; the top-left cell is only checked against the new
    // sizes once a handle exists and sizes change again.
    if (!HandleAllocated())
        return;
    // Passing the current top-left re-clamps it, because new sizes can lower MaxLeftCol or
    // MaxTopRow; SetTopLeft returns at once when the clamped cell is unchanged.
    SetTopLeft(FTopLeft.X, FTopLeft.Y);
    UpdateScrollRange();
    Invalidate();
    UpdateEditorPlace();
}

void TCustomGrid::SetColWidths(int ACol, int Value)
{
    if (ACol < 0 || ACol >= FColCount)
        throw EInvalidGridOperation("Grid index out of range");
    // A negative width is stored as 0.
    Value = std::max(0, Value);
    const int width = FColWidths.Get(static_cast<std::size_t>(ACol));
    if (width == Value)
        return;
    // FCustomColWidths counts the columns whose width differs from the default. With a default of
    // 64, setting 64 to 80 adds 1 - 0; setting it back adds 0 - 1. While it is zero, SumColWidths
    // multiplies instead of building sums.
    FCustomColWidths += (Value != FDefaultColWidth) - (width != FDefaultColWidth);
    FColWidths.Set(static_cast<std::size_t>(ACol), Value);
    // The prefix sums are rebuilt lazily by the next SumColWidths.
    FColSumsValid = false;
    // CellSizesChanged runs first, so ColWidthsChanged is called after the top-left cell was
    // re-clamped.
    CellSizesChanged();
    ColWidthsChanged();
}

void TCustomGrid::SetRowHeights(int ARow, int Value)
{
    if (ARow < 0 || ARow >= FRowCount)
        throw EInvalidGridOperation("Grid index out of range");
    Value = std::max(0, Value);
    const int height = FRowHeights.Get(static_cast<std::size_t>(ARow));
    if (height == Value)
        return;
    FCustomRowHeights += (Value != FDefaultRowHeight) - (height != FDefaultRowHeight);
    FRowHeights.Set(static_cast<std::size_t>(ARow), Value);
    FRowSumsValid = false;
    CellSizesChanged();
    RowHeightsChanged();
}

// Row First + p receives the height that row From[p] had. Every From entry must lie inside the
// block First .. First + From.size() - 1. With First = 2 and From = {3, 2}, rows 2 and 3 swap
// heights.
void TCustomGrid::PermuteRowHeights(int First, const std::vector<int>& From)
{
    // The bound is summed in Int64 so that First plus the block size cannot overflow int.
    if (First < 0 || static_cast<Int64>(First) + static_cast<Int64>(From.size()) > FRowCount)
        throw EInvalidGridOperation("Grid index out of range");
    // Rows of the default height all look alike: nothing moves.
    if (FCustomRowHeights == 0 || From.empty())
        return;
    // All heights are read into moved before any is written, so the old values are taken even when
    // rows swap.
    std::vector<int> moved(From.size());
    bool changed = false;
    for (std::size_t p = 0; p < From.size(); ++p) {
        const int from = From[p];
        if (from < First || from >= First + static_cast<int>(From.size()))
            throw EInvalidGridOperation("Grid index out of range");
        moved[p] = FRowHeights.Get(static_cast<std::size_t>(from));
        // changed records whether any row ends with a different height; if none does, there is no
        // repaint and no RowHeightsChanged.
        changed = changed || moved[p] != FRowHeights.Get(static_cast<std::size_t>(First) + p);
    }
    if (!changed)
        return;
    for (std::size_t p = 0; p < moved.size(); ++p)
        FRowHeights.Set(static_cast<std::size_t>(First) + p, moved[p]);
    FRowSumsValid = false;
    CellSizesChanged();
    RowHeightsChanged();
}

void TCustomGrid::SetDefaultColWidth(int Value)
{
    Value = std::max(0, Value);
    FDefaultColWidth = Value;
    // Every column, including those with a custom width, takes the new default, so the count of
    // custom widths goes back to zero. There is no early return for an unchanged value.
    FColWidths.Fill(Value);
    FCustomColWidths = 0;
    FColSumsValid = false;
    CellSizesChanged();
    ColWidthsChanged();
}

void TCustomGrid::SetDefaultRowHeight(int Value)
{
    Value = std::max(0, Value);
    FDefaultRowHeight = Value;
    FRowHeights.Fill(Value);
    FCustomRowHeights = 0;
    FRowSumsValid = false;
    CellSizesChanged();
    RowHeightsChanged();
}

int TCustomGrid::SumColWidths(int AFrom, int ATo) const
{
    AFrom = std::max(0, AFrom);
    ATo = std::min(FColCount, ATo);
    if (ATo <= AFrom)
        return 0;
    // With every width at the default the sum is a product: 3 columns of 64 give 192. Grid lines
    // are not included in any sum here.
    if (FCustomColWidths == 0)
        return ClampToInt(static_cast<Int64>(ATo - AFrom) * FDefaultColWidth);
    if (!FColSumsValid) {
        RebuildSums(FColWidths, FColSums);
        FColSumsValid = true;
    }
    return ClampToInt(FColSums[static_cast<std::size_t>(ATo)] - FColSums[static_cast<std::size_t>(AFrom)]);
}

int TCustomGrid::SumRowHeights(int AFrom, int ATo) const
{
    AFrom = std::max(0, AFrom);
    ATo = std::min(FRowCount, ATo);
    if (ATo <= AFrom)
        return 0;
    if (FCustomRowHeights == 0)
        return ClampToInt(static_cast<Int64>(ATo - AFrom) * FDefaultRowHeight);
    if (!FRowSumsValid) {
        RebuildSums(FRowHeights, FRowSums);
        FRowSumsValid = true;
    }
    return ClampToInt(FRowSums[static_cast<std::size_t>(ATo)] - FRowSums[static_cast<std::size_t>(AFrom)]);
}

// Width (height) of the fixed columns (rows) with their lines.
int TCustomGrid::FixedExtent(bool Horz) const
{
    const TGridSizeList& sizes = Horz ? FColWidths : FRowHeights;
    const int fixed = Horz ? FFixedCols : FFixedRows;
    int extent = 0;
    // Each fixed cell adds its size and one grid line: one fixed column of 64 with lines of 1
    // gives 65.
    for (int i = 0; i < fixed; ++i)
        extent += sizes[static_cast<std::size_t>(i)] + FGridLineWidth;
    return extent;
}

// The smallest first scrollable column (row) that still shows the last
// one whole; the last one itself when not even it fits.
int TCustomGrid::LastTop(bool Horz) const
{
    const TGridSizeList& sizes = Horz ? FColWidths : FRowHeights;
    // For rows, the number returned by RowsShownOutsideCells is taken off the count before the
    // walk.
    const int count = Horz ? FColCount : FRowCount - RowsShownOutsideCells();
    const int fixed = Horz ? FFixedCols : FFixedRows;
    const int available = (Horz ? CellAreaWidth() : CellAreaHeight()) - FixedExtent(Horz);
    int used = 0;
    // Walks back from the last cell. When used passes available, cell i no longer fits, so i + 1
    // is returned. With 100 pixels available, cells of 40 and lines of 1, used reaches 40, 81,
    // then 122, so the result is count - 2. When the last cell alone is too large, i + 1 is count,
    // and min turns it into count - 1.
    for (int i = count - 1; i >= fixed; --i) {
        used += sizes[static_cast<std::size_t>(i)];
        if (used > available)
            return std::min(count - 1, i + 1);
        used += FGridLineWidth;
    }
    // All scrollable cells fit, so scrolling starts at the first non-fixed cell.
    return fixed;
}

int TCustomGrid::MaxTopRow() const
{
    return LastTop(false);
}

int TCustomGrid::MaxLeftCol() const
{
    return LastTop(true);
}

void TCustomGrid::CalcDrawInfo(TGridDrawInfo& DrawInfo) const
{
    auto axis = [this](TGridAxisDrawInfo& A, const TGridSizeList& Sizes, int Count, int Fixed, int First,
                       int Extent) {
        A.EffectiveLineWidth = FGridLineWidth;
        A.FixedCellCount = Fixed;
        A.FirstGridCell = First;
        A.GridCellCount = Count;
        A.GridExtent = Extent;
        int pos = 0;
        for (int i = 0; i < Fixed; ++i)
            pos += Sizes[static_cast<std::size_t>(i)] + FGridLineWidth;
        A.FixedBoundary = pos;
        // LastFullVisibleCell starts at First - 1 and stays there when no scrollable cell fits
        // whole.
        A.LastFullVisibleCell = First - 1;
        A.FullVisBoundary = pos;
        int i = First;
        for (; i < Count && pos < Extent; ++i) {
            const int end = pos + Sizes[static_cast<std::size_t>(i)];
            // Only a cell whose end is within Extent counts as fully visible; FullVisBoundary then
            // lies past its grid line.
            if (end <= Extent) {
                A.LastFullVisibleCell = i;
                A.FullVisBoundary = end + FGridLineWidth;
            }
            pos = end + FGridLineWidth;
        }
        // A partly shown cell leaves pos beyond Extent, so GridBoundary is capped at the area
        // edge.
        A.GridBoundary = std::min(pos, Extent);
    };
    axis(DrawInfo.Horz, FColWidths, FColCount, FFixedCols, FTopLeft.X, CellAreaWidth());
    axis(DrawInfo.Vert, FRowHeights, FRowCount, FFixedRows, FTopLeft.Y, CellAreaHeight());
}

int TCustomGrid::VisibleColCount() const
{
    // Counts only the whole columns from LeftCol. The line after a column is added only before the
    // next column is measured, so the last line may pass the edge.
    const int available = CellAreaWidth() - FixedExtent(true);
    int used = 0;
    int count = 0;
    for (int c = FTopLeft.X; c < FColCount; ++c) {
        used += FColWidths[static_cast<std::size_t>(c)];
        if (used > available)
            break;
        ++count;
        used += FGridLineWidth;
    }
    return count;
}

int TCustomGrid::VisibleRowCount() const
{
    const int available = CellAreaHeight() - FixedExtent(false);
    int used = 0;
    int count = 0;
    for (int r = FTopLeft.Y; r < FRowCount; ++r) {
        used += FRowHeights[static_cast<std::size_t>(r)];
        if (used > available)
            break;
        ++count;
        used += FGridLineWidth;
    }
    return count;
}

namespace {

// Start of cell Index on one axis, or INT_MIN when it is not on screen
// (scrolled away or starting at or beyond Extent).
int AxisStart(const TGridSizeList& Sizes, int Index, int Fixed, int First, int LineWidth, int Extent)
{
    // A fixed cell starts after the preceding fixed cells and their lines. A scrollable cell
    // before First is scrolled away. Otherwise the fixed extent is followed by cells First ..
    // Index - 1. With one fixed cell of 20, lines of 1, cells of 30 and First 3, cell 5 starts at
    // 21 + 31 + 31 = 83.
    int pos = 0;
    if (Index < Fixed) {
        for (int i = 0; i < Index; ++i)
            pos += Sizes[static_cast<std::size_t>(i)] + LineWidth;
        return pos < Extent ? pos : INT_MIN;
    }
    if (Index < First)
        return INT_MIN;
    for (int i = 0; i < Fixed; ++i)
        pos += Sizes[static_cast<std::size_t>(i)] + LineWidth;
    for (int i = First; i < Index; ++i) {
        pos += Sizes[static_cast<std::size_t>(i)] + LineWidth;
        // Stops the walk as soon as the position reaches Extent.
        if (pos >= Extent)
            return INT_MIN;
    }
    return pos < Extent ? pos : INT_MIN;
}

// The cell on one axis at Pos, or -1.
int AxisCell(const TGridSizeList& Sizes, int Pos, int Count, int Fixed, int First, int LineWidth, int Extent)
{
    // A point on the grid line after a cell belongs to that cell, because each step adds the line
    // width. With a fixed cell of 20 and lines of 1, Pos 20 gives cell 0 and Pos 21 gives cell
    // First.
    if (Pos < 0 || Pos >= Extent)
        return -1;
    int pos = 0;
    for (int i = 0; i < Fixed; ++i) {
        pos += Sizes[static_cast<std::size_t>(i)] + LineWidth;
        if (Pos < pos)
            return i;
    }
    for (int i = First; i < Count && pos < Extent; ++i) {
        pos += Sizes[static_cast<std::size_t>(i)] + LineWidth;
        if (Pos < pos)
            return i;
    }
    return -1;
}

} // namespace

TRect TCustomGrid::CellRect(int ACol, int ARow) const
{
    // A cell out of range or off screen gives an empty rect. The right and bottom edges are cut at
    // the cell area, and the rect is mirrored last.
    if (ACol < 0 || ARow < 0 || ACol >= FColCount || ARow >= FRowCount)
        return TRect{0, 0, 0, 0};
    const int width = CellAreaWidth();
    const int height = CellAreaHeight();
    const int x = AxisStart(FColWidths, ACol, FFixedCols, FTopLeft.X, FGridLineWidth, width);
    if (x == INT_MIN)
        return TRect{0, 0, 0, 0};
    const int y = AxisStart(FRowHeights, ARow, FFixedRows, FTopLeft.Y, FGridLineWidth, height);
    if (y == INT_MIN)
        return TRect{0, 0, 0, 0};
    return MirroredRect(TRect{x, y, std::min(width, x + FColWidths[static_cast<std::size_t>(ACol)]),
                              std::min(height, y + FRowHeights[static_cast<std::size_t>(ARow)])});
}

TRect TCustomGrid::MirroredRect(const TRect& R) const
{
    if (!UseRightToLeftAlignment())
        return R;
    const int width = ClientWidth();
    // Mirrors both edges and swaps them so that left stays below right. With a width of 200,
    // 10..50 becomes 150..190.
    return TRect{width - R.right, R.top, width - R.left, R.bottom};
}

int TCustomGrid::MirroredX(int X) const
{
    // Pixel X maps to ClientWidth - 1 - X: with a width of 200, X = 0 becomes 199.
    return UseRightToLeftAlignment() ? ClientWidth() - 1 - X : X;
}

TGridCoord TCustomGrid::MouseCoord(int X, int Y) const
{
    // The mouse X is unmirrored first, so the hit test walks the layout from left to right.
    X = MirroredX(X);
    const int col = AxisCell(FColWidths, X, FColCount, FFixedCols, FTopLeft.X, FGridLineWidth, CellAreaWidth());
    const int row = AxisCell(FRowHeights, Y, FRowCount, FFixedRows, FTopLeft.Y, FGridLineWidth, CellAreaHeight());
    return TGridCoord{col, row};
}

void TCustomGrid::MouseToCell(int X, int Y, int& ACol, int& ARow) const
{
    const TGridCoord cell = MouseCoord(X, Y);
    ACol = cell.X;
    ARow = cell.Y;
}

void TCustomGrid::SetTopRow(int Value)
{
    SetTopLeft(FTopLeft.X, Value);
}

void TCustomGrid::SetLeftCol(int Value)
{
    SetTopLeft(Value, FTopLeft.Y);
}

// Clamps the new top-left cell and, when it changed, repaints, moves the
// thumbs and the editor, and tells TopLeftChanged.
void TCustomGrid::SetTopLeft(int ALeftCol, int ATopRow)
{
    // The upper bound is raised to FFixedCols when MaxLeftCol is below it, because std::clamp
    // needs lo <= hi.
    const int left = std::clamp(ALeftCol, FFixedCols, std::max(FFixedCols, MaxLeftCol()));
    const int top = std::clamp(ATopRow, FFixedRows, std::max(FFixedRows, MaxTopRow()));
    if (left == FTopLeft.X && top == FTopLeft.Y)
        return;
    const TGridCoord old = FTopLeft;
    FTopLeft = TGridCoord{left, top};
    // Without a window, only FTopLeft and TopLeftChanged are affected.
    if (HandleAllocated()) {
        // ScrollCellPixels reads the new FTopLeft, so it has to run after the assignment above.
        ScrollCellPixels(old);
        UpdateScrollPos();
        UpdateEditorPlace();
    }
    TopLeftChanged();
}

// A scroll along one axis moves the pixels of the scrolling cells (the
// fixed rows or columns stay) and invalidates only the strip that came into
// view; a scroll along both axes, or one as far as the area, repaints it all.
void TCustomGrid::ScrollCellPixels(TGridCoord OldTopLeft)
{
    const bool horz = OldTopLeft.X != FTopLeft.X;
    const bool vert = OldTopLeft.Y != FTopLeft.Y;
    // A mirrored grid keeps its fixed columns at the right edge and moves its
    // columns the other way on screen: a column scroll repaints it whole.
    if (horz == vert || (horz && UseRightToLeftAlignment())) {
        Invalidate();
        return;
    }
    const int from = horz ? OldTopLeft.X : OldTopLeft.Y;
    const int to = horz ? FTopLeft.X : FTopLeft.Y;
    const int low = std::min(from, to);
    const int high = std::max(from, to);
    // span is the distance the cells move: the sizes between the two first cells plus one line
    // each. With rows 5 to 7 of height 20 and lines of 1, span is 40 + 2 = 42.
    const int span = (horz ? SumColWidths(low, high) : SumRowHeights(low, high)) + (high - low) * FGridLineWidth;
    TRect area = ScrollClipArea();
    // The fixed strip is cut off the scrolled area so that the fixed cells stay put.
    if (horz)
        area.left = std::max<LONG>(area.left, FixedExtent(true));
    else
        area.top = std::max<LONG>(area.top, FixedExtent(false));
    const int extent = horz ? area.right - area.left : area.bottom - area.top;
    // When the move is at least as large as the area, none of the old pixels stay visible, so the
    // whole area is repainted.
    if (span >= extent || extent <= 0) {
        Invalidate();
        return;
    }
    // Scrolling to a later cell moves the pixels toward the origin: a shift of -42 in the example
    // above.
    const int shift = to > from ? -span : span;
    // SW_INVALIDATE marks the strip uncovered by the scroll for the next paint.
    ScrollWindowEx(Handle(), horz ? shift : 0, horz ? 0 : shift, &area, &area, nullptr, nullptr, SW_INVALIDATE);
}

void TCustomGrid::ClampInView(int ACol, int ARow)
{
    int left = FTopLeft.X;
    int top = FTopLeft.Y;
    auto fit = [this](bool Horz, int Index) {
        const TGridSizeList& sizes = Horz ? FColWidths : FRowHeights;
        const int fixed = Horz ? FFixedCols : FFixedRows;
        const int first = Horz ? FTopLeft.X : FTopLeft.Y;
        // For a fixed cell, or a cell before the first, there is nothing to measure: the first
        // cell stays, or becomes Index.
        if (Index < fixed)
            return first;
        if (Index < first)
            return Index;
        // The first index that shows Index whole, walking back from it.
        const int available = (Horz ? CellAreaWidth() : CellAreaHeight()) - FixedExtent(Horz);
        // Walks back from Index while the cells still fit, never going before the current first,
        // so the view only moves forward as far as needed. With 100 pixels available, cells of 30,
        // lines of 1, Index 10 and first 5, used goes 30, 61, 92, then 123 is too much, so the
        // result is 8.
        int used = sizes[static_cast<std::size_t>(Index)];
        // A cell larger than the area becomes the first cell itself.
        if (used > available)
            return Index;
        int start = Index;
        while (start > first) {
            const int next = used + FGridLineWidth + sizes[static_cast<std::size_t>(start - 1)];
            if (next > available)
                break;
            used = next;
            --start;
        }
        return start;
    };
    if (ACol >= 0 && ACol < FColCount)
        left = fit(true, ACol);
    if (ARow >= 0 && ARow < FRowCount)
        top = fit(false, ARow);
    // SetTopLeft also clamps the result to MaxLeftCol and MaxTopRow.
    SetTopLeft(left, top);
}

// Start of a cell on screen, or INT_MIN when it is not on screen.
int TCustomGrid::ScreenStart(bool Horz, int Index) const
{
    // Unlike CellRect, the result is not mirrored, and an index out of range also gives INT_MIN.
    if (Horz)
        return Index < 0 || Index >= FColCount
                   ? INT_MIN
                   : AxisStart(FColWidths, Index, FFixedCols, FTopLeft.X, FGridLineWidth, CellAreaWidth());
    return Index < 0 || Index >= FRowCount
               ? INT_MIN
               : AxisStart(FRowHeights, Index, FFixedRows, FTopLeft.Y, FGridLineWidth, CellAreaHeight());
}
