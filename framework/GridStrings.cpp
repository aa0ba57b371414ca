// TStringGrid: a text and an object reference per cell, kept row by row, and
// the string list that shows one row.
#include "framework/Grids.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <stdexcept>

// Row FRow of the grid as a list of ColCount items.
class TStringGridRow : public TStrings {
public:
    TStringGridRow(TStringGrid* Grid, int Row) : FGrid(Grid), FRow(Row) {}

    int Count() const override { return FGrid->ColCount(); }
    String Strings(int Index) const override
    {
        Check(Index);
        return FGrid->Cells(Index, FRow);
    }
    void Put(int Index, const String& S) override
    {
        Check(Index);
        FGrid->SetCells(Index, FRow, S);
    }
    TObject* Objects(int Index) const override
    {
        Check(Index);
        return FGrid->Objects(Index, FRow);
    }
    void PutObject(int Index, TObject* AObject) override
    {
        Check(Index);
        FGrid->SetObjects(Index, FRow, AObject);
    }
    int Add(const String& S) override { return AddObject(S, nullptr); }
    int AddObject(const String& S, TObject* AObject) override
    {
        if (FAddPos < 0)
            FAddPos = AfterLastUsed();
        if (FAddPos >= Count())
            return -1;
        const int index = FAddPos++;
        FGrid->SetCells(index, FRow, S);
        FGrid->SetObjects(index, FRow, AObject);
        return index;
    }
    void Insert(int Index, const String& S) override { InsertObject(Index, S, nullptr); }
    void InsertObject(int Index, const String& S, TObject* AObject) override
    {
        if (Index != Count())
            throw EListError("A grid row has a fixed number of items");
        AddObject(S, AObject);
    }
    void Delete(int) override { throw EListError("A grid row has a fixed number of items"); }
    void Clear() override
    {
        for (int c = 0; c < Count(); ++c) {
            FGrid->SetCells(c, FRow, String());
            FGrid->SetObjects(c, FRow, nullptr);
        }
        FAddPos = 0;
    }
    // Rotates the items between the two places; the row keeps its length.
    void Move(int CurIndex, int NewIndex) override
    {
        Check(CurIndex);
        Check(NewIndex);
        const int step = CurIndex < NewIndex ? 1 : -1;
        for (int i = CurIndex; i != NewIndex; i += step)
            Exchange(i, i + step);
    }

private:
    void Check(int Index) const
    {
        if (Index < 0 || Index >= Count())
            RaiseIndexError(Index);
    }
    int AfterLastUsed() const
    {
        for (int c = Count() - 1; c >= 0; --c)
            if (!FGrid->Cells(c, FRow).empty() || FGrid->Objects(c, FRow) != nullptr)
                return c + 1;
        return 0;
    }

    TStringGrid* FGrid;
    int FRow;
    int FAddPos = -1;
};

TStringGrid::TStringGrid(TComponent* AOwner) : TDrawGrid(AOwner) {}

// From here on a focus change writes nothing back into the storage.
TStringGrid::~TStringGrid()
{
    Destroying();
}

const TStringGrid::TCell* TStringGrid::FindCell(int ACol, int ARow) const
{
    if (ACol < 0 || ARow < 0)
        return nullptr;
    const TCells* cells = FRows.Find(static_cast<std::size_t>(ARow));
    return cells != nullptr ? cells->Find(ACol) : nullptr;
}

void TStringGrid::ExpectRowCells(int ARow, int ACount)
{
    FExpectedRow = ACount > 0 ? ARow : -1;
    FExpectedCells = ACount;
}

TStringGrid::TCell& TStringGrid::CellForWrite(int ACol, int ARow)
{
    // The last index is refused: one past it must still be a row count.
    if (ACol < 0 || ARow < 0 || ACol == INT_MAX || ARow == INT_MAX)
        throw EInvalidGridOperation("Grid index out of range");
    // A loader said how many cells this row is about to take: a new row
    // starts with room for them, and a row that has cells grows once, at the
    // first write that needs room. A row that already holds more still at
    // least doubles, so that loads coming back to the row a cell at a time
    // stay linear.
    const bool expected = ARow == FExpectedRow;
    TCells& cells = FRows.ForWrite(static_cast<std::size_t>(ARow), expected ? static_cast<std::size_t>(FExpectedCells) : 1);
    if (expected && cells.Empty()) {
        FExpectedRow = -1;
    } else if (expected && cells.Size() == cells.Capacity()) {
        cells.Reserve(std::max(cells.Size() + static_cast<std::size_t>(FExpectedCells), 2 * cells.Capacity()));
        FExpectedRow = -1;
    }
    return cells.Write(ACol);
}

// Only a row's last cell is dropped (at no cost): erasing from the middle
// would make clearing a wide row left to right quadratic. A row left
// without cells gives its memory back.
void TStringGrid::DropIfEmpty(int ACol, int ARow)
{
    const auto row = static_cast<std::size_t>(ARow);
    TCells* cells = FRows.Find(row);
    if (cells == nullptr)
        return;
    const TCell& back = cells->Back();
    if (back.Col != ACol || !back.Text().empty() || back.Object != nullptr)
        return;
    cells->PopBack();
    if (cells->Empty()) {
        FRows.Release(row);
        FRows.Trim();
    }
}

int TStringGrid::StoredColCount(int ARow) const
{
    const TCells* cells = ARow >= 0 ? FRows.Find(static_cast<std::size_t>(ARow)) : nullptr;
    return cells != nullptr && !cells->Empty() ? cells->Back().Col + 1 : 0;
}

int TStringGrid::NextStoredRow(int ARow) const
{
    return static_cast<int>(FRows.NextStored(static_cast<std::size_t>(std::max(ARow, 0))));
}

String TStringGrid::Cells(int ACol, int ARow) const
{
    const TCell* cell = FindCell(ACol, ARow);
    return cell != nullptr ? String(cell->Text()) : String();
}

void TStringGrid::SetCells(int ACol, int ARow, const String& Value)
{
    if (Value.empty() && FindCell(ACol, ARow) == nullptr) {
        if (ACol < 0 || ARow < 0)
            throw EInvalidGridOperation("Grid index out of range");
        return;
    }
    CellForWrite(ACol, ARow).SetText(Value);
    if (Value.empty())
        DropIfEmpty(ACol, ARow);
    InvalidateCell(ACol, ARow);
    EditedCellWritten(ACol, ARow);
}

TObject* TStringGrid::Objects(int ACol, int ARow) const
{
    const TCell* cell = FindCell(ACol, ARow);
    return cell != nullptr ? cell->Object : nullptr;
}

void TStringGrid::SetObjects(int ACol, int ARow, TObject* Value)
{
    if (Value == nullptr && FindCell(ACol, ARow) == nullptr) {
        if (ACol < 0 || ARow < 0)
            throw EInvalidGridOperation("Grid index out of range");
        return;
    }
    CellForWrite(ACol, ARow).Object = Value;
    if (Value == nullptr)
        DropIfEmpty(ACol, ARow);
}

TStrings* TStringGrid::Rows(int ARow)
{
    if (ARow < 0)
        throw EInvalidGridOperation("Grid index out of range");
    auto& list = FRowLists[ARow];
    if (!list)
        list = std::make_unique<TStringGridRow>(this, ARow);
    return list.get();
}

void TStringGrid::ExchangeRowCells(int ARow1, int ARow2)
{
    // Row INT_MAX would make the storage's extent overflow an int.
    if (ARow1 < 0 || ARow2 < 0 || ARow1 == INT_MAX || ARow2 == INT_MAX)
        throw EInvalidGridOperation("Grid index out of range");
    FRows.Exchange(static_cast<std::size_t>(ARow1), static_cast<std::size_t>(ARow2));
    FRows.Trim();
}

namespace {

// Whether From lists First .. First + From.size() - 1, each once.
bool IsPermutationOf(int First, const std::vector<int>& From)
{
    std::vector<char> seen(From.size(), 0);
    for (const int row : From) {
        const Int64 at = static_cast<Int64>(row) - First;
        if (at < 0 || at >= static_cast<Int64>(From.size()) || seen[static_cast<std::size_t>(at)])
            return false;
        seen[static_cast<std::size_t>(at)] = 1;
    }
    return true;
}

} // namespace

void TStringGrid::PermuteRowCells(int First, const std::vector<int>& From)
{
    // The rows end before INT_MAX, as every stored row does.
    if (First < 0 || static_cast<Int64>(First) + static_cast<Int64>(From.size()) > INT_MAX ||
        !IsPermutationOf(First, From))
        throw EInvalidGridOperation("Grid index out of range");
    FRows.Permute(static_cast<std::size_t>(First), From);
}

void TStringGrid::VisitColumnTexts(int ACol, int First, int Last,
                                   const std::function<void(int Row, std::string_view Text)>& Visit) const
{
    // A row's cells are one step away from its entry: the block is fetched
    // eight rows ahead.
    constexpr int ahead = 8;
    for (int row = First; row <= Last; ++row) {
        if (row + ahead <= Last && row + ahead >= 0)
            if (const TCells* next = FRows.Find(static_cast<std::size_t>(row + ahead)))
                __builtin_prefetch(next->Data());
        std::string_view text;
        if (const TCells* cells = row >= 0 ? FRows.Find(static_cast<std::size_t>(row)) : nullptr)
            if (const TCell* cell = cells->Find(ACol))
                text = cell->Text();
        Visit(row, text);
    }
}

void TStringGrid::ReleaseRowCells(int ARow)
{
    if (ARow < 0)
        throw EInvalidGridOperation("Grid index out of range");
    FRows.Release(static_cast<std::size_t>(ARow));
    FRows.Trim();
}

TGridRowCells TStringGrid::TakeRowCells(int ARow)
{
    if (ARow < 0)
        throw EInvalidGridOperation("Grid index out of range");
    TGridRowCells cells = FRows.Take(static_cast<std::size_t>(ARow));
    FRows.Trim();
    return cells;
}

void TStringGrid::PutRowCells(int ARow, TGridRowCells&& Cells)
{
    // Row INT_MAX would make the storage's extent overflow an int.
    if (ARow < 0 || (ARow == INT_MAX && !Cells.Empty()))
        throw EInvalidGridOperation("Grid index out of range");
    FRows.Put(static_cast<std::size_t>(ARow), std::move(Cells));
    FRows.Trim();
}

const TGridRowCells* TStringGrid::RowCellsOf(int ARow) const
{
    return ARow >= 0 ? FRows.Find(static_cast<std::size_t>(ARow)) : nullptr;
}

void TStringGrid::EraseRowCells(const std::vector<int>& Rows, int Limit)
{
    for (std::size_t i = 0; i < Rows.size(); ++i)
        if (Rows[i] < 0 || Rows[i] >= Limit || (i > 0 && Rows[i] <= Rows[i - 1]))
            throw EInvalidGridOperation("Grid index out of range");
    FRows.EraseRows(Rows, static_cast<std::size_t>(std::max(Limit, 0)));
}

void TStringGrid::TakeRowCellsOut(const std::vector<int>& Rows, int Limit, TGridRowCells* Taken)
{
    for (std::size_t i = 0; i < Rows.size(); ++i)
        if (Rows[i] < 0 || Rows[i] >= Limit || (i > 0 && Rows[i] <= Rows[i - 1]))
            throw EInvalidGridOperation("Grid index out of range");
    FRows.EraseRows(Rows, static_cast<std::size_t>(std::max(Limit, 0)), Taken);
}

// A growth of a count empties what it covers again; a shrink keeps it all.
void TStringGrid::StorageCountsChanged(int OldColCount, int OldRowCount)
{
    const auto rows = static_cast<std::size_t>(RowCount());
    if (RowCount() > OldRowCount)
        for (auto r = FRows.NextStored(static_cast<std::size_t>(OldRowCount)); r < rows && r < FRows.Extent();
             r = FRows.NextStored(r + 1))
            FRows.Release(r);
    if (ColCount() > OldColCount) {
        FRows.ForEach([&](std::size_t r, TCells& cells) {
            cells.Erase(cells.LowerBound(OldColCount), cells.LowerBound(ColCount()));
            if (cells.Empty())
                FRows.Release(r);
        });
    }
    FRows.Trim();
}

void TStringGrid::DeleteRow(int ARow)
{
    if (ARow < 0 || ARow >= RowCount())
        throw EInvalidGridOperation("Grid index out of range");
    const auto row = static_cast<std::size_t>(ARow);
    if (RowCount() == 1)
        FRows.Release(row);
    else
        FRows.Erase(row, 1);
    FRows.Trim();
    TDrawGrid::DeleteRow(ARow);
}

void TStringGrid::DeleteRows(int ARow, int ACount)
{
    if (ARow < 0 || ARow >= RowCount() || ACount < 0)
        throw EInvalidGridOperation("Grid index out of range");
    ACount = std::min(ACount, RowCount() - ARow);
    // The rows go from the storage in one step. When every row goes, the
    // last one is emptied rather than removed, as DeleteRow does: cells
    // stored below the grid's rows move up by one row less.
    const auto row = static_cast<std::size_t>(ARow);
    if (ACount > 0 && ACount == RowCount()) {
        FRows.Erase(row, static_cast<std::size_t>(ACount - 1));
        FRows.Release(row);
        FRows.Trim();
    } else {
        FRows.Erase(row, static_cast<std::size_t>(ACount));
    }
    TDrawGrid::DeleteRows(ARow, ACount);
}

void TStringGrid::DeleteColumn(int ACol)
{
    if (ACol < 0 || ACol >= ColCount())
        throw EInvalidGridOperation("Grid index out of range");
    const bool last = ColCount() == 1;
    FRows.ForEach([&](std::size_t r, TCells& cells) {
        TCell* it = cells.LowerBound(ACol);
        if (it != cells.end() && it->Col == ACol)
            cells.Erase(it, it + 1);
        // The last column is only emptied; otherwise those after it move left.
        if (!last)
            for (; it != cells.end(); ++it)
                --it->Col;
        if (cells.Empty())
            FRows.Release(r);
    });
    FRows.Trim();
    TDrawGrid::DeleteColumn(ACol);
}

void TStringGrid::ColumnMoved(int FromIndex, int ToIndex)
{
    const int low = std::min(FromIndex, ToIndex);
    const int high = std::max(FromIndex, ToIndex);
    FRows.ForEach([&](std::size_t, TCells& cells) {
        TCell* const first = cells.LowerBound(low);
        TCell* const last = cells.LowerBound(high + 1);
        for (TCell* it = first; it != last; ++it) {
            if (it->Col == FromIndex)
                it->Col = ToIndex;
            else
                it->Col += FromIndex < ToIndex ? -1 : 1;
        }
        std::sort(first, last, [](const TCell& A, const TCell& B) { return A.Col < B.Col; });
    });
    Invalidate();
    TDrawGrid::ColumnMoved(FromIndex, ToIndex);
}

void TStringGrid::RowMoved(int FromIndex, int ToIndex)
{
    FRows.Move(static_cast<std::size_t>(FromIndex), static_cast<std::size_t>(ToIndex));
    Invalidate();
    TDrawGrid::RowMoved(FromIndex, ToIndex);
}

void TStringGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState)
{
    if (DefaultDrawing())
        Canvas()->TextRect(ARect, ARect.left + 2, ARect.top + 2, Cells(ACol, ARow));
    TDrawGrid::DrawCell(ACol, ARow, ARect, AState);
}

String TStringGrid::GetEditText(int ACol, int ARow)
{
    String value = Cells(ACol, ARow);
    if (OnGetEditText)
        OnGetEditText(this, ACol, ARow, value);
    return value;
}

void TStringGrid::SetEditText(int ACol, int ARow, const String& Value)
{
    SetCells(ACol, ARow, Value);
    TDrawGrid::SetEditText(ACol, ARow, Value);
}
