// The string grid's storage when its rows are far apart: rows on both sides
// of the storage's chunk boundaries and rows hundreds of thousands apart
// go through deletes, moves, exchanges, permutations and releases, and
// after each step the grid holds what a plain map of the same cells holds.
// Row heights far down a grid of the largest row count likewise.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <new>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "framework/GridRowStore.h"
#include "tests/gridbase/FailingHeap.h"
#include "tests/gridbase/GridTestGrid.h"

namespace {

using TModel = std::map<int, std::map<int, std::string>>;   // row -> column -> text

constexpr int Rows = 1 << 20;

// Rows around 512-row boundaries, and far apart.
const std::vector<int> SeedRows = {0, 1, 510, 511, 512, 513, 1023, 1024, 1025, 4095, 4096, 70000, 300001, Rows - 1};

void Seed(TStringGrid& Grid, TModel& Model)
{
    for (const int R : SeedRows)
        for (const int C : {0, 2}) {
            const std::string Text = std::to_string(C) + "@" + std::to_string(R);
            Grid.SetCells(C, R, Text);
            Model[R][C] = Text;
        }
}

// Every stored row and cell of the grid against the model: texts read
// back, rows without cells skipped by NextStoredRow, and the storage
// ending with the last row that holds a cell.
void ExpectSame(const TStringGrid& Grid, const TModel& Model, const std::string& Step)
{
    std::vector<int> Stored;
    for (int R = Grid.NextStoredRow(0); R < Grid.StoredRowCount(); R = Grid.NextStoredRow(R + 1))
        Stored.push_back(R);
    std::vector<int> Expected;
    for (const auto& [R, Cells] : Model)
        if (!Cells.empty())
            Expected.push_back(R);
    EXPECT_EQ(Stored, Expected) << Step;
    EXPECT_EQ(Grid.StoredRowCount(), Expected.empty() ? 0 : Expected.back() + 1) << Step;
    for (const auto& [R, Cells] : Model)
        for (const auto& [C, Text] : Cells)
            EXPECT_EQ(Grid.Cells(C, R), Text) << Step << ": cell (" << C << ", " << R << ")";
    for (const int R : {2, 509, 514, 2048, 69999, 300000}) {
        if (!Model.count(R)) {
            EXPECT_EQ(Grid.Cells(0, R), "") << Step << ": row " << R;
        }
    }
}

// The model's rows First.. shifted by Delta (negative: up over deleted rows).
void ShiftModel(TModel& Model, int First, int Delta)
{
    TModel Next;
    for (auto& [R, Cells] : Model)
        Next[R >= First ? R + Delta : R] = std::move(Cells);
    Model = std::move(Next);
}

struct TStep {
    const char* Name;
    std::function<void(TStringGrid&)> Grid;
    std::function<void(TModel&)> Model;
};

} // namespace

TEST(GridSparseStorage, RowOperationsAcrossChunksMatchAPlainModel)
{
    const std::vector<TStep> Steps = {
        {"delete row 511", [](TStringGrid& G) { G.DeleteRow(511); },
         [](TModel& M) {
             M.erase(511);
             ShiftModel(M, 512, -1);
         }},
        {"delete rows 500..1599", [](TStringGrid& G) { G.DeleteRows(500, 1100); },
         [](TModel& M) {
             for (int R = 500; R < 1600; ++R)
                 M.erase(R);
             ShiftModel(M, 1600, -1100);
         }},
        {"move row 0 to 70000", [](TStringGrid& G) { G.MoveRow(0, 70000); },
         [](TModel& M) {
             auto Row = std::move(M[0]);
             M.erase(0);
             ShiftModel(M, 1, -1);
             ShiftModel(M, 70000, 1);
             M[70000] = std::move(Row);
         }},
        {"move row 70000 back to 3", [](TStringGrid& G) { G.MoveRow(70000, 3); },
         [](TModel& M) {
             auto Row = std::move(M[70000]);
             M.erase(70000);
             TModel Next;
             for (auto& [R, Cells] : M)
                 Next[R >= 3 && R < 70000 ? R + 1 : R] = std::move(Cells);
             Next[3] = std::move(Row);
             M = std::move(Next);
         }},
        {"exchange a stored row with an empty one far off",
         [](TStringGrid& G) { G.ExchangeRowCells(3, 900000); },
         [](TModel& M) {
             std::swap(M[3], M[900000]);
         }},
        {"reverse rows 0..5119", [](TStringGrid& G) {
             std::vector<int> From(5120);
             std::iota(From.rbegin(), From.rend(), 0);
             G.PermuteRowCells(0, From);
         },
         [](TModel& M) {
             TModel Next;
             for (auto& [R, Cells] : M)
                 Next[R < 5120 ? 5119 - R : R] = std::move(Cells);
             M = std::move(Next);
         }},
        // The last seeded row, 1,101 rows up after the deletes above.
        {"release the last stored row", [](TStringGrid& G) { G.ReleaseRowCells(Rows - 1102); },
         [](TModel& M) {
             ASSERT_EQ(M.rbegin()->first, Rows - 1102);
             M.erase(Rows - 1102);
         }},
        {"empty the cells of row 900000", [](TStringGrid& G) {
             G.SetCells(2, 900000, "");
             G.SetCells(0, 900000, "");
         },
         [](TModel& M) { M.erase(900000); }},
        {"delete row 0 with rows far below", [](TStringGrid& G) { G.DeleteRow(0); },
         [](TModel& M) {
             M.erase(0);
             ShiftModel(M, 1, -1);
         }},
    };
    TTestGrid Grid;
    Grid.SetColCount(4);
    Grid.SetRowCount(Rows);
    TModel Model;
    Seed(Grid, Model);
    ExpectSame(Grid, Model, "seeded");
    for (const TStep& S : Steps) {
        S.Grid(Grid);
        S.Model(Model);
        for (auto It = Model.begin(); It != Model.end();)
            It = It->second.empty() ? Model.erase(It) : std::next(It);
        ExpectSame(Grid, Model, S.Name);
    }
}

// A row moved up from below the last stored row pushes every stored row
// from the target on down by one, the last one too, also across a chunk's
// end.
TEST(GridSparseStorage, MovingAnEmptyRowUpFromBelowTheStoredRowsShiftsThemAll)
{
    struct TCase {
        const char* Name;
        int Stored;   // rows 0..Stored-1 hold a cell
        int From;
        int To;
    };
    const TCase Cases[] = {
        {"within a chunk", 5, 105, 0},
        {"the last row crosses into the next chunk", 512, 612, 0},
        {"from far below, across a chunk", 512, 900000, 3},
    };
    for (const TCase& K : Cases) {
        TTestGrid Grid;
        Grid.SetColCount(2);
        Grid.SetRowCount(Rows);
        TModel Model;
        for (int R = 0; R < K.Stored; ++R) {
            const std::string Text = "r" + std::to_string(R);
            Grid.SetCells(1, R, Text);
            Model[R][1] = Text;
        }
        Grid.MoveRow(K.From, K.To);
        TModel Moved;
        for (auto& [R, Cells] : Model)
            Moved[R >= K.To && R < K.From ? R + 1 : R] = std::move(Cells);
        ExpectSame(Grid, Moved, K.Name);
    }
}

TEST(GridSparseStorage, EmptyingEveryRowLeavesNoStorage)
{
    TTestGrid Grid;
    TModel Model;
    Seed(Grid, Model);
    for (const int R : SeedRows)
        for (const int C : {2, 0})
            Grid.SetCells(C, R, "");
    EXPECT_EQ(Grid.StoredRowCount(), 0);
    EXPECT_EQ(Grid.NextStoredRow(0), 0);
    // Written again after being emptied, a far row reads back.
    Grid.SetCells(1, Rows - 1, "again");
    EXPECT_EQ(Grid.Cells(1, Rows - 1), "again");
    EXPECT_EQ(Grid.StoredRowCount(), Rows);
}

// Row heights at the largest row count: the last row's custom height
// moves with deletes and moves, and sums see it.
TEST(GridSparseStorage, FarRowHeightsFollowRowOperations)
{
    constexpr int Largest = 16777216;
    TTestGrid Grid;
    Grid.SetRowCount(Largest);
    const int Default = Grid.DefaultRowHeight();
    Grid.SetRowHeights(Largest - 1, Default + 10);
    EXPECT_EQ(Grid.SumRowHeights(0, Largest), Largest * Default + 10);
    EXPECT_EQ(Grid.SumRowHeights(Largest - 2, Largest), 2 * Default + 10);

    Grid.DeleteRow(0);
    EXPECT_EQ(Grid.RowHeights(Largest - 2), Default + 10) << "the row moved up with the delete";
    EXPECT_EQ(Grid.RowHeights(Largest - 3), Default);

    Grid.MoveRow(Largest - 2, 5);
    EXPECT_EQ(Grid.RowHeights(5), Default + 10);
    EXPECT_EQ(Grid.RowHeights(Largest - 2), Default);
    EXPECT_EQ(Grid.SumRowHeights(0, 10), 10 * Default + 10);

    // Shrunk past the row and grown again, the row comes back at the default.
    Grid.SetRowCount(4);
    Grid.SetRowCount(Largest);
    EXPECT_EQ(Grid.RowHeights(5), Default);
    EXPECT_EQ(Grid.SumRowHeights(0, 10), 10 * Default);

    Grid.SetRowHeights(7, Default + 3);
    Grid.SetDefaultRowHeight(Default + 1);
    EXPECT_EQ(Grid.RowHeights(7), Default + 1) << "a new default height is every row's";
    EXPECT_EQ(Grid.RowHeights(Largest - 1), Default + 1);
}

namespace {

// The model's row From moved to To, the rows between shifting toward From.
void MoveModelRow(TModel& Model, int From, int To)
{
    auto Row = std::move(Model[From]);
    Model.erase(From);
    TModel Next;
    for (auto& [R, Cells] : Model) {
        int At = R;
        if (From < To && R > From && R <= To)
            At = R - 1;
        else if (From > To && R >= To && R < From)
            At = R + 1;
        Next[At] = std::move(Cells);
    }
    Next[To] = std::move(Row);
    Model = std::move(Next);
}

void EraseModelRows(TModel& Model, int First, int Count)
{
    for (int R = First; R < First + Count; ++R)
        Model.erase(R);
    ShiftModel(Model, First + Count, -Count);
}

void DropEmptyModelRows(TModel& Model)
{
    for (auto It = Model.begin(); It != Model.end();)
        It = It->second.empty() ? Model.erase(It) : std::next(It);
}

} // namespace

namespace {

// The row table holding column 0 of each seeded row.
void SeedTable(TGridRowTable& Table, TModel& Model)
{
    for (const int R : SeedRows) {
        const std::string Text = "row " + std::to_string(R);
        Table.ForWrite(static_cast<std::size_t>(R)).Write(0).SetText(Text);
        Model[R][0] = Text;
    }
}

// The table's stored rows, its extent and each row's cells against the model.
void ExpectTable(const TGridRowTable& Table, const TModel& Model, const std::string& Step)
{
    std::vector<int> Stored;
    for (std::size_t R = Table.NextStored(0); R < Table.Extent(); R = Table.NextStored(R + 1))
        Stored.push_back(static_cast<int>(R));
    std::vector<int> Expected;
    for (const auto& [R, Cells] : Model)
        Expected.push_back(R);
    EXPECT_EQ(Stored, Expected) << Step;
    EXPECT_EQ(Table.Extent(), Expected.empty() ? 0u : static_cast<std::size_t>(Expected.back()) + 1) << Step;
    for (const auto& [R, Cells] : Model) {
        const TGridRowCells* Row = Table.Find(static_cast<std::size_t>(R));
        ASSERT_NE(Row, nullptr) << Step << ": row " << R;
        ASSERT_EQ(Row->Size(), Cells.size()) << Step << ": row " << R;
        for (const auto& [C, Text] : Cells) {
            const TGridCell* Cell = Row->Find(C);
            ASSERT_NE(Cell, nullptr) << Step << ": cell (" << C << ", " << R << ")";
            EXPECT_EQ(Cell->Text(), Text) << Step << ": cell (" << C << ", " << R << ")";
        }
    }
}

struct TTableStep {
    const char* Name;
    std::function<void(TGridRowTable&)> Table;
    std::function<void(TModel&)> Model;
};

} // namespace

// Row operations that need memory for the rows they move (a part of the
// table far from the rows it held so far) fail at each of their
// allocations in turn: an operation that fails leaves each row's cells
// where they were, once, and one that goes through has moved them all.
TEST(GridSparseStorage, RowTableOutOfMemoryLeavesEveryRowInPlace)
{
    const std::vector<TTableStep> Steps = {
        {"erase rows 500..1599", [](TGridRowTable& T) { T.Erase(500, 1100); },
         [](TModel& M) { EraseModelRows(M, 500, 1100); }},
        {"erase row 511", [](TGridRowTable& T) { T.Erase(511, 1); }, [](TModel& M) { EraseModelRows(M, 511, 1); }},
        {"erase rows 1..4096", [](TGridRowTable& T) { T.Erase(1, 4096); },
         [](TModel& M) { EraseModelRows(M, 1, 4096); }},
        {"move row 0 to 70000", [](TGridRowTable& T) { T.Move(0, 70000); },
         [](TModel& M) { MoveModelRow(M, 0, 70000); }},
        {"move row 70000 to 3", [](TGridRowTable& T) { T.Move(70000, 3); },
         [](TModel& M) { MoveModelRow(M, 70000, 3); }},
        {"move row 300001 to 200000", [](TGridRowTable& T) { T.Move(300001, 200000); },
         [](TModel& M) { MoveModelRow(M, 300001, 200000); }},
        {"move the empty row 2 to 2000000", [](TGridRowTable& T) { T.Move(2, 2000000); },
         [](TModel& M) { MoveModelRow(M, 2, 2000000); }},
        {"exchange row 1 with the empty row 900000", [](TGridRowTable& T) { T.Exchange(1, 900000); },
         [](TModel& M) { std::swap(M[1], M[900000]); }},
        {"reverse rows 0..5119", [](TGridRowTable& T) {
             std::vector<int> From(5120);
             std::iota(From.rbegin(), From.rend(), 0);
             T.Permute(0, From);
         },
         [](TModel& M) {
             TModel Next;
             for (auto& [R, Cells] : M)
                 Next[R < 5120 ? 5119 - R : R] = std::move(Cells);
             M = std::move(Next);
         }},
        {"put a new row at 900000", [](TGridRowTable& T) {
             TGridRowCells Cells;
             Cells.Write(1).SetText("put");
             T.Put(900000, std::move(Cells));
         },
         [](TModel& M) { M[900000][1] = "put"; }},
    };
    for (const TTableStep& S : Steps) {
        TGridRowTable Table;
        TModel Model;
        SeedTable(Table, Model);
        bool Done = false;
        // Each attempt fails one allocation later than the one before.
        for (long long Failing = 0; Failing < 1000 && !Done; ++Failing) {
            FailAllocation(Failing);
            bool Threw = false;
            try {
                S.Table(Table);
            } catch (const std::bad_alloc&) {
                Threw = true;
            }
            const bool Failed = AllocationFailed();
            FailAllocation(-1);
            const std::string Step = std::string(S.Name) + ", allocation " + std::to_string(Failing) + " failing";
            if (Threw) {
                EXPECT_TRUE(Failed) << Step;
                ExpectTable(Table, Model, Step + ", refused");
                if (::testing::Test::HasFailure())
                    return;
                continue;
            }
            // Done: a failure the operation could do without (giving back
            // spare room) is no reason to stop it.
            S.Model(Model);
            DropEmptyModelRows(Model);
            ExpectTable(Table, Model, Step + ", done");
            Done = true;
        }
        EXPECT_TRUE(Done) << S.Name << ": never got all its memory";
    }
}

// Cells are stored up to the row and column before INT_MAX: the storage's
// extent (one past the last row with a cell) is then still an int, and a
// write at INT_MAX is refused without storing anything.
TEST(GridSparseStorage, CellsAtTheLastIndexAreRefused)
{
    const struct {
        const char* Name;
        int Col, Row;
        bool Refused;
    } Cases[] = {
        {"row before INT_MAX", 1, INT_MAX - 1, false},
        {"row INT_MAX", 1, INT_MAX, true},
        {"column before INT_MAX", INT_MAX - 1, 5, false},
        {"column INT_MAX", INT_MAX, 5, true},
    };
    for (const auto& C : Cases)
        for (const bool Object : {false, true}) {
            const std::string Case = std::string(C.Name) + (Object ? ", object" : ", text");
            TTestGrid Grid;
            TObject Tag;
            bool Refused = false;
            try {
                if (Object)
                    Grid.SetObjects(C.Col, C.Row, &Tag);
                else
                    Grid.SetCells(C.Col, C.Row, "far");
            } catch (const EInvalidGridOperation&) {
                Refused = true;
            }
            EXPECT_EQ(Refused, C.Refused) << Case;
            const int Stored = Grid.StoredRowCount();
            if (C.Refused) {
                EXPECT_EQ(Stored, 0) << Case;
                EXPECT_EQ(Grid.NextStoredRow(0), 0) << Case;
                continue;
            }
            EXPECT_EQ(Stored, C.Row + 1) << Case;
            EXPECT_EQ(Grid.NextStoredRow(0), C.Row) << Case;
            EXPECT_EQ(Grid.StoredColCount(C.Row), C.Col + 1) << Case;
            if (Object)
                EXPECT_EQ(Grid.Objects(C.Col, C.Row), &Tag) << Case;
            else
                EXPECT_EQ(Grid.Cells(C.Col, C.Row), "far") << Case;
        }
}

// Moving cells by whole rows stops before INT_MAX as writing them does: an
// exchange, a put or a reordering that would place a row at INT_MAX is
// refused with every row (and cells handed over) as they were; the row
// before INT_MAX still takes them.
TEST(GridSparseStorage, RowMovesToTheLastIndexAreRefused)
{
    const struct {
        const char* Name;
        void (*Move)(TTestGrid&);
        bool Refused;
        int Landed;   // where row 5's text is after a move that was not refused
    } Cases[] = {
        {"exchange with row INT_MAX", [](TTestGrid& G) { G.ExchangeRowCells(5, INT_MAX); }, true, 0},
        {"exchange from row INT_MAX", [](TTestGrid& G) { G.ExchangeRowCells(INT_MAX, 5); }, true, 0},
        {"exchange with the row before", [](TTestGrid& G) { G.ExchangeRowCells(5, INT_MAX - 1); }, false, INT_MAX - 1},
        {"put into row INT_MAX",
         [](TTestGrid& G) {
             TGridRowCells Cells = G.TakeRowCells(5);
             try {
                 G.PutRowCells(INT_MAX, std::move(Cells));
             } catch (...) {
                 // The cells are still the caller's: they go back.
                 G.PutRowCells(5, std::move(Cells));
                 throw;
             }
         },
         true, 0},
        {"put into the row before", [](TTestGrid& G) { G.PutRowCells(INT_MAX - 1, G.TakeRowCells(5)); }, false,
         INT_MAX - 1},
        {"reorder rows ending at INT_MAX",
         [](TTestGrid& G) {
             G.ExchangeRowCells(5, INT_MAX - 1);
             try {
                 G.PermuteRowCells(INT_MAX - 1, {INT_MAX, INT_MAX - 1});
             } catch (...) {
                 G.ExchangeRowCells(5, INT_MAX - 1);
                 throw;
             }
         },
         true, 0},
        {"reorder rows ending before INT_MAX",
         [](TTestGrid& G) {
             G.ExchangeRowCells(5, INT_MAX - 1);
             G.PermuteRowCells(INT_MAX - 2, {INT_MAX - 1, INT_MAX - 2});
         },
         false, INT_MAX - 2},
    };
    for (const auto& C : Cases) {
        TTestGrid Grid;
        Grid.SetCells(1, 5, "moving");
        bool Refused = false;
        try {
            C.Move(Grid);
        } catch (const EInvalidGridOperation&) {
            Refused = true;
        }
        EXPECT_EQ(Refused, C.Refused) << C.Name;
        const int At = C.Refused ? 5 : C.Landed;
        EXPECT_EQ(Grid.Cells(1, At), "moving") << C.Name;
        EXPECT_EQ(Grid.StoredRowCount(), At + 1) << C.Name;
        EXPECT_EQ(Grid.NextStoredRow(0), At) << C.Name;
    }
}

// A loader that says how many cells a row is about to take gets a row
// that holds them in one block of that size, whether it writes the row
// left to right or starts at its far end.
TEST(GridSparseStorage, ExpectedRowCellsAreHeldInOneBlock)
{
    const struct {
        const char* Name;
        int Cells;
        bool Backwards;
    } Cases[] = {
        {"one cell", 1, false},
        {"three cells", 3, false},
        {"forty cells", 40, false},
        {"forty cells, last column first", 40, true},
    };
    for (const auto& C : Cases) {
        TTestGrid Grid;
        Grid.SetColCount(C.Cells);
        Grid.ExpectRowCells(7, C.Cells);
        for (int I = 0; I < C.Cells; ++I) {
            const int Col = C.Backwards ? C.Cells - 1 - I : I;
            Grid.SetCells(Col, 7, "c" + std::to_string(Col));
        }
        for (int Col = 0; Col < C.Cells; ++Col)
            EXPECT_EQ(Grid.Cells(Col, 7), "c" + std::to_string(Col)) << C.Name;
        const TGridRowCells Row = Grid.TakeRowCells(7);
        EXPECT_EQ(Row.Size(), static_cast<std::size_t>(C.Cells)) << C.Name;
        EXPECT_EQ(Row.Capacity(), static_cast<std::size_t>(C.Cells)) << C.Name;
    }
}

// DeleteRows down to the last row (which is emptied, not removed) leaves the
// grid as deleting the rows one at a time does: cells (also those stored
// below the grid's rows), heights, counts, the current row and the top row,
// and it tells of the size changes as that does, one a removed row.
TEST(GridSparseStorage, DeletingDownToTheLastRowIsDeletingRowByRow)
{
    const struct {
        const char* Name;
        int RowCount, First, Count;
    } Cases[] = {
        {"every row", 1200, 0, 1200},
        {"all but the last", 1200, 0, 1199},
        {"all but the first", 1200, 1, 1199},
        {"more than there are, from row 1", 1200, 1, 5000},
        {"both rows of two", 2, 0, 2},
        {"the only row", 1, 0, 1},
    };
    for (const auto& C : Cases) {
        TTestGrid Grids[2];
        for (TTestGrid& G : Grids) {
            G.SetColCount(3);
            G.SetRowCount(C.RowCount);
            G.SetFixedRows(std::min(1, C.RowCount - 1));
            for (const int R : {0, 1, 2, 511, 512, C.RowCount - 1, C.RowCount + 3}) {
                G.SetCells(R % 3, R, "t" + std::to_string(R));
                if (R < C.RowCount)
                    G.SetRowHeights(R, G.DefaultRowHeight() + 1 + R % 7);
            }
            G.SetRow(C.RowCount - 1);
            G.Calls.clear();
        }
        Grids[0].DeleteRows(C.First, C.Count);
        for (int I = 0; I < std::min(C.Count, C.RowCount - C.First); ++I)
            Grids[1].DeleteRow(C.First);
        const TTestGrid& Once = Grids[0];
        const TTestGrid& ByRow = Grids[1];
        EXPECT_EQ(Once.RowCount(), ByRow.RowCount()) << C.Name;
        EXPECT_EQ(Once.FixedRows(), ByRow.FixedRows()) << C.Name;
        EXPECT_EQ(Once.Row(), ByRow.Row()) << C.Name;
        EXPECT_EQ(Once.TopRow(), ByRow.TopRow()) << C.Name;
        for (int R = 0; R < ByRow.RowCount(); ++R)
            EXPECT_EQ(Once.RowHeights(R), ByRow.RowHeights(R)) << C.Name << ": height of row " << R;
        EXPECT_EQ(Once.StoredRowCount(), ByRow.StoredRowCount()) << C.Name;
        for (int R = ByRow.NextStoredRow(0); R < ByRow.StoredRowCount(); R = ByRow.NextStoredRow(R + 1))
            for (int Col = 0; Col < 3; ++Col)
                EXPECT_EQ(Once.Cells(Col, R), ByRow.Cells(Col, R)) << C.Name << ": cell (" << Col << ", " << R << ")";
        EXPECT_EQ(Once.NextStoredRow(0), ByRow.NextStoredRow(0)) << C.Name;
        const auto SizeCalls = [](const TTestGrid& G) {
            std::vector<std::string> Sizes;
            for (const std::string& Call : G.Calls)
                if (Call.rfind("size ", 0) == 0)
                    Sizes.push_back(Call);
            return Sizes;
        };
        EXPECT_EQ(SizeCalls(Once), SizeCalls(ByRow)) << C.Name;
    }
}

// A row height set back to the default gives back the memory the custom
// height took, wherever the row lies.
TEST(GridSparseStorage, HeightsBackAtTheDefaultHoldNoMemory)
{
    for (const int Row : {0, 511, 512, 70000, Rows - 1}) {
        TTestGrid Grid;
        Grid.SetRowCount(Rows);
        const int Default = Grid.DefaultRowHeight();
        // A first custom height gives the list its room for parts.
        Grid.SetRowHeights(Rows / 2, Default + 2);
        const long long Before = HeapBlocks();
        Grid.SetRowHeights(Row, Default + 5);
        EXPECT_EQ(Grid.RowHeights(Row), Default + 5) << "row " << Row;
        Grid.SetRowHeights(Row, Default);
        EXPECT_EQ(Grid.RowHeights(Row), Default) << "row " << Row;
        EXPECT_LE(HeapBlocks(), Before) << "row " << Row;
        EXPECT_EQ(Grid.SumRowHeights(0, Rows), static_cast<long long>(Rows) * Default + 2) << "row " << Row;
    }
}
