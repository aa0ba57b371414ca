// Hiding rows when memory runs out on the way: an allocation
// fails at each step in turn, and the grid must then be exactly as it was
// (texts of every real row, which rows are hidden, heights, cell objects),
// or, when the failure comes after the rows moved, as the step leaves it.
// The program's allocation functions are the failing heap of the gridbase
// tests.

#include <deque>
#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "grid/core/ProGrid.h"
#include "tests/gridbase/FailingHeap.h"

namespace {

constexpr int Rows = 600;   // more than one chunk of the row table
constexpr int Cols = 3;

// What a caller can see of a grid, real row by real row.
std::vector<std::string> StateOf(TProStringGrid& G)
{
    std::vector<std::string> S;
    S.push_back("rows " + std::to_string(G.RowCount()) + ", hidden " + std::to_string(G.HiddenRowCount()));
    for (const auto& Item : G.HiddenRows())
        S.push_back("hidden " + std::to_string(Item->Idx) + " height " + std::to_string(Item->Height));
    for (int R = 0; R < G.RowCount(); ++R)
        S.push_back("row " + std::to_string(R) + " height " + std::to_string(G.RowHeights(R)) + " object " +
                    std::to_string(G.GetCellObject(1, R) != nullptr));
    for (int R = 0; R < G.RowCount() + G.HiddenRowCount(); ++R)
        for (int C = 0; C < Cols; ++C)
            S.push_back(std::to_string(C) + "," + std::to_string(R) + ": " + G.ReadRealCellText(C, R));
    return S;
}

// Every row holds a text in column 0 and a long one in column 2, every
// third row a properties object in column 1; heights vary.
struct TFilledGrid {
    TFilledGrid() : G(std::make_unique<TProStringGrid>(nullptr))
    {
        G->SetColCount(Cols);
        G->SetRowCount(Rows);
        G->SetFixedCols(0);
        G->SetFixedRows(0);
        Tags.resize(Rows);
        for (int R = 0; R < Rows; ++R) {
            G->SetCells(0, R, "r" + std::to_string(R));
            G->SetCells(2, R, "a text longer than sixteen bytes " + std::to_string(R));
            if (R % 3 == 0)
                G->SetCellObject(1, R, &Tags[static_cast<std::size_t>(R)]);
            G->SetRowHeights(R, 18 + R % 5);
        }
    }
    std::vector<std::string> State() const { return StateOf(*G); }
    std::unique_ptr<TProStringGrid> G;
    std::deque<TStringList> Tags;
};

// A grid of Cols columns and Rows rows, none of them fixed.
std::unique_ptr<TProStringGrid> BareGrid(int Cols, int Rows)
{
    auto G = std::make_unique<TProStringGrid>(nullptr);
    G->SetColCount(Cols);
    G->SetRowCount(Rows);
    G->SetFixedCols(0);
    G->SetFixedRows(0);
    return G;
}

// A change made to a grid, named for the messages.
struct TStep {
    const char* Name;
    void (*Step)(TProStringGrid&);
};

std::vector<int> EveryOther(int First, int Last)
{
    std::vector<int> V;
    for (int R = First; R <= Last; R += 2)
        V.push_back(R);
    return V;
}

TEST(GridHiddenRowsOutOfMemory, AFailedAllocationLeavesTheGridAsItWas)
{
    const struct {
        const char* Name;
        void (*Before)(TProStringGrid&);
        void (*Step)(TProStringGrid&);
    } Cases[] = {
        {"hiding a list of rows", [](TProStringGrid&) {},
         [](TProStringGrid& G) { G.HideRowList(EveryOther(3, Rows - 1)); }},
        {"hiding a list around hidden rows", [](TProStringGrid& G) { G.HideRows(100, 120); },
         [](TProStringGrid& G) { G.HideRowList(EveryOther(2, 500)); }},
        {"hiding a range of rows", [](TProStringGrid&) {}, [](TProStringGrid& G) { G.HideRows(200, 450); }},
        {"hiding one row", [](TProStringGrid&) {}, [](TProStringGrid& G) { G.HideRows(7, 7); }},
    };
    for (const auto& C : Cases) {
        // What the step leaves when memory does not run out.
        std::vector<std::string> Whole;
        {
            TFilledGrid T;
            C.Before(*T.G);
            C.Step(*T.G);
            Whole = T.State();
        }
        bool Done = false;
        for (long long Failing = 0; Failing < 20000 && !Done; ++Failing) {
            TFilledGrid T;
            C.Before(*T.G);
            const std::vector<std::string> Before = T.State();
            FailAllocation(Failing);
            try {
                C.Step(*T.G);
            } catch (const std::bad_alloc&) {
            }
            const bool Failed = AllocationFailed();
            FailAllocation(-1);
            if (!Failed) {
                Done = true;
                break;
            }
            // Failing after the rows are in their new places (in the
            // notifications that follow) leaves the step done.
            const std::vector<std::string> After = T.State();
            if (After != Whole) {
                ASSERT_EQ(After, Before) << C.Name << ", allocation " << Failing << " failing";
            }
        }
        EXPECT_TRUE(Done) << C.Name << ": still allocating after 20,000 allocations";
    }
}

// Showing a run of hidden rows with the modified marks on, an allocation
// failing at each step in turn: every mark stays with its row (a row's
// text in column 0 names it), and the grid is as it was or as the step
// leaves it. The rows all fit the row table's chunks as they are; the
// marks have no room to spare.
TEST(GridHiddenRowsOutOfMemory, AFailedShowKeepsTheModifiedMarksWithTheirRows)
{
    const struct {
        const char* Name;
        int First;
        int Last;
    } Cases[] = {
        {"one row", 40, 40},
        {"a run of rows", 5, 9},
        {"the run at the top", 0, 3},
    };
    auto Marks = [](TProStringGrid& G) {
        std::vector<std::string> M;
        for (int R = 0; R < G.RowCount(); ++R)
            M.push_back(G.Cells(0, R) + (G.IsRowModified(R) ? " modified" : ""));
        return M;
    };
    auto Prepare = [](TFilledGrid& T, int First, int Last) {
        T.G->ShowModified()->Enabled = true;
        T.G->HideRows(First, Last);
        for (int R = 0; R < T.G->RowCount(); R += 3)
            T.G->SetRowModified(R, true);
        // No spare room in the marks: the rows shown back need more.
        T.G->ModifiedRowFlags().Items().shrink_to_fit();
    };
    for (const auto& C : Cases) {
        std::vector<std::string> Whole;
        std::vector<std::string> WholeMarks;
        {
            TFilledGrid T;
            Prepare(T, C.First, C.Last);
            T.G->UnHideRows(C.First, C.Last);
            Whole = T.State();
            WholeMarks = Marks(*T.G);
        }
        bool Done = false;
        for (long long Failing = 0; Failing < 20000 && !Done; ++Failing) {
            TFilledGrid T;
            Prepare(T, C.First, C.Last);
            const std::vector<std::string> Before = T.State();
            const std::vector<std::string> BeforeMarks = Marks(*T.G);
            FailAllocation(Failing);
            try {
                T.G->UnHideRows(C.First, C.Last);
            } catch (const std::bad_alloc&) {
            }
            const bool Failed = AllocationFailed();
            FailAllocation(-1);
            Done = !Failed;
            if (T.State() == Whole) {
                ASSERT_EQ(Marks(*T.G), WholeMarks) << C.Name << ", allocation " << Failing << " failing";
            } else {
                ASSERT_EQ(T.State(), Before) << C.Name << ", allocation " << Failing << " failing";
                ASSERT_EQ(Marks(*T.G), BeforeMarks) << C.Name << ", allocation " << Failing << " failing";
            }
        }
        EXPECT_TRUE(Done) << C.Name << ": still allocating after 20,000 allocations";
    }
}

// Writing one cell of a hidden row touches that cell: a text or object of
// the size the cell had is written in place (no allocation at all), any
// other change makes one new block for the row (a second allocation fails
// here), and the row's other cells stay as they were.
TEST(GridHiddenRowsOutOfMemory, WritingAHiddenCellTakesAtMostOneBlock)
{
    static TStringList Tag;
    const struct {
        const char* Name;
        int Col;
        const char* Text;   // nullptr: the object is written instead
        TObject* Object;
        int Allocations;
    } Cases[] = {
        {"a text of the same size", 0, "R5", nullptr, 0},
        {"a long text of the same size", 2, "a TEXT longer than sixteen bytes 5", nullptr, 0},
        {"a longer text", 0, "row five", nullptr, 1},
        {"a shorter text", 2, "short", nullptr, 1},
        {"an empty text", 0, "", nullptr, 1},
        {"a text into an empty cell", 1, "new", nullptr, 1},
        {"an object into an empty cell", 1, nullptr, &Tag, 1},
        {"an object over an object", 3, nullptr, &Tag, 0},
        {"no object over an object", 3, nullptr, nullptr, 1},
    };
    for (const auto& C : Cases) {
        // Declared before the grid: the grid looks at its objects as it goes.
        TStringList Own;
        auto G = BareGrid(4, 10);
        for (int R = 0; R < 10; ++R) {
            G->SetCells(0, R, "r" + std::to_string(R));
            G->SetCells(2, R, "a text longer than sixteen bytes " + std::to_string(R));
            G->SetObjects(3, R, &Own);
        }
        G->HideRows(5, 5);
        const THiddenRowRef Item = G->GetHiddenRowData(5);
        ASSERT_NE(Item, nullptr) << C.Name;
        // The text is made before allocations are counted.
        const String Text = C.Text ? C.Text : "";
        FailAllocation(C.Allocations);
        bool Refused = false;
        try {
            if (C.Text)
                Item->Items.Put(C.Col, Text);
            else
                Item->Items.PutObject(C.Col, C.Object);
        } catch (const std::bad_alloc&) {
            Refused = true;
        }
        FailAllocation(-1);
        EXPECT_FALSE(Refused) << C.Name << ": more than " << C.Allocations << " allocation(s)";
        for (int Col = 0; Col < 4; ++Col) {
            const String Was = Col == 0 ? "r5" : Col == 2 ? "a text longer than sixteen bytes 5" : "";
            TObject* WasObject = Col == 3 ? &Own : nullptr;
            const bool Written = Col == C.Col;
            EXPECT_EQ(Item->Items.Strings(Col), Written && C.Text ? String(C.Text) : Was) << C.Name << ", column " << Col;
            EXPECT_EQ(Item->Items.Objects(Col), Written && !C.Text ? C.Object : WasObject)
                << C.Name << ", column " << Col;
        }
        G->UnHideRows(5, 5);
        EXPECT_EQ(G->Cells(C.Col, 5), C.Text ? String(C.Text) : G->Cells(C.Col, 5)) << C.Name << " after showing";
    }
}

// Inserting, deleting and moving rows around hidden rows, an allocation
// failing at each step in turn: the grid is as it was, or as the step
// leaves it (the hidden rows at their new real rows with their heights,
// texts and objects), never with the shown rows moved and the hidden ones
// left behind. The shown rows hold short texts (kept inside their cells)
// in the same columns, so that the plain deletion, which writes the rows
// below up cell by cell, needs no memory for them; the hidden rows hold
// long texts too.
TEST(GridHiddenRowsOutOfMemory, AFailedRowInsertOrRemovalLeavesTheHiddenRowsInStep)
{
    constexpr int Count = 60;
    const TStep Cases[] = {
        {"inserting rows above hidden rows", [](TProStringGrid& G) { G.InsertRows(3, 4); }},
        {"inserting a row between hidden rows", [](TProStringGrid& G) { G.InsertRows(12, 1); }},
        {"appending rows after hidden rows", [](TProStringGrid& G) { G.InsertRows(G.RowCount(), 2); }},
        {"deleting rows above hidden rows", [](TProStringGrid& G) { G.DeleteRowsPlain(1, 5); }},
        {"deleting rows between hidden rows", [](TProStringGrid& G) { G.DeleteRowsPlain(11, 4); }},
        {"moving a row past hidden rows", [](TProStringGrid& G) { G.MoveRowWithControls(2, 30); }},
    };
    std::deque<TStringList> Tags(Count);
    auto Make = [&Tags] {
        auto G = BareGrid(Cols, Count);
        for (int R = 0; R < Count; ++R) {
            G->SetCells(0, R, "r" + std::to_string(R));
            G->SetCellObject(1, R, &Tags[static_cast<std::size_t>(R)]);
            G->SetRowHeights(R, 18 + R % 7);
        }
        std::vector<int> ToHide = EveryOther(9, 41);
        ToHide.push_back(50);
        for (const int R : ToHide)
            G->SetCells(2, R, "a text longer than sixteen bytes " + std::to_string(R));
        G->HideRowList(ToHide);
        return G;
    };
    for (const auto& C : Cases) {
        std::vector<std::string> Whole;
        {
            auto G = Make();
            C.Step(*G);
            Whole = StateOf(*G);
        }
        bool Done = false;
        for (long long Failing = 0; Failing < 20000 && !Done; ++Failing) {
            auto G = Make();
            const std::vector<std::string> Before = StateOf(*G);
            FailAllocation(Failing);
            try {
                C.Step(*G);
            } catch (const std::bad_alloc&) {
            }
            Done = !AllocationFailed();
            FailAllocation(-1);
            const std::vector<std::string> After = StateOf(*G);
            if (After != Whole) {
                ASSERT_EQ(After, Before) << C.Name << ", allocation " << Failing << " failing";
            }
        }
        EXPECT_TRUE(Done) << C.Name << ": still allocating after 20,000 allocations";
    }
}

// Inserting and removing columns while rows that share their height are
// hidden: the rows keep sharing their column count (no memory per row is
// left held) and come back with their cells in place.
TEST(GridHiddenRowsOutOfMemory, ColumnChangesTakeNoMemoryPerHiddenRow)
{
    constexpr int Count = 400;
    auto G = BareGrid(3, Count);
    for (int R = 0; R < Count; ++R) {
        G->SetCells(0, R, "r" + std::to_string(R));
        G->SetCells(2, R, "a text longer than sixteen bytes " + std::to_string(R));
    }
    G->HideRows(10, Count - 11);
    const long long Held = HeapBlocks();
    G->InsertCols(1, 2);
    G->RemoveCols(1, 2);
    EXPECT_EQ(HeapBlocks(), Held) << "blocks held after a column went in and out again";
    for (int R = 10; R < Count - 10; ++R) {
        const THiddenRowRef Item = G->GetHiddenRowData(R);
        ASSERT_TRUE(Item) << R;
        ASSERT_EQ(Item->Items.Count(), 3) << R;
        EXPECT_EQ(Item->Items.Strings(0), "r" + std::to_string(R));
        EXPECT_EQ(Item->Items.Strings(2), "a text longer than sixteen bytes " + std::to_string(R));
    }
    G->UnHideRowsAll();
    EXPECT_EQ(G->Cells(0, 200), "r200");
    EXPECT_EQ(G->Cells(2, 200), "a text longer than sixteen bytes 200");
}

// Properties objects that say when they go (into room kept beforehand:
// a destructor must not allocate while allocations are failing).
std::vector<const TObject*> FreedProperties;
struct TTrackedProperties : TCellProperties {
    TTrackedProperties(TBaseGrid* Grid, int Col, int Row) : TCellProperties(Grid, Col, Row) {}
    ~TTrackedProperties() override { FreedProperties.push_back(this); }
};
bool WasFreed(const TObject* Object)
{
    return Object && std::find(FreedProperties.begin(), FreedProperties.end(), Object) != FreedProperties.end();
}

// Removing or moving columns while rows are hidden, with an allocation
// failing at each step in turn: no cell, shown or hidden, may be left
// naming a properties object the grid has freed.
TEST(GridHiddenRowsOutOfMemory, AFailedColumnChangeFreesNoObjectStillInACell)
{
    const TStep Cases[] = {
        {"removing a column", [](TProStringGrid& G) { G.RemoveCols(1, 1); }},
        {"removing two columns", [](TProStringGrid& G) { G.RemoveCols(0, 2); }},
        {"moving a column", [](TProStringGrid& G) { G.MoveColumn(1, 3); }},
    };
    constexpr int Count = 40;
    for (const auto& C : Cases) {
        bool Done = false;
        for (long long Failing = 0; Failing < 5000 && !Done; ++Failing) {
            FreedProperties.clear();
            FreedProperties.reserve(4 * Count);
            auto G = BareGrid(4, Count);
            for (int R = 0; R < Count; ++R) {
                G->SetCells(0, R, "r" + std::to_string(R));
                G->SetObjects(1, R, new TTrackedProperties(G.get(), 1, R));
                G->SetCells(2, R, "a text longer than sixteen bytes " + std::to_string(R));
            }
            G->HideRows(10, 30);
            FailAllocation(Failing);
            try {
                C.Step(*G);
            } catch (const std::bad_alloc&) {
            }
            const bool Failed = AllocationFailed();
            FailAllocation(-1);
            Done = !Failed;
            for (int R = 0; R < Count; ++R)
                for (int Col = 0; Col < 4; ++Col)
                    ASSERT_FALSE(WasFreed(G->GetRealCellObject(Col, R)))
                        << C.Name << ", allocation " << Failing << " failing: cell (" << Col << ", " << R
                        << ") names a freed object";
        }
        EXPECT_TRUE(Done) << C.Name << ": still allocating after 5,000 allocations";
    }
}

} // namespace
