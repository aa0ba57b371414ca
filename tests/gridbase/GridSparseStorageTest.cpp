// The string grid's storage when its rows are far apart: rows on both sides
// of the storage's chunk boundaries and rows hundreds of thousands apart
// go through deletes, moves, exchanges, permutations and releases, and
// after each step the grid holds what a plain map of the same cells holds.
// Row heights far down a grid of the largest row count likewise.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <numeric>
#include <string>
#include <vector>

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
