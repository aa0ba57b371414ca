// Hidden rows and row operations without a window: the display/real
// mapping, hiding and showing, insertion and removal around hidden rows,
// merges cut by row operations, the footer row, and the cell objects that
// go with their rows.

#include <algorithm>
#include <deque>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "grid/core/FloatingFooter.h"
#include "grid/core/ProGrid.h"

namespace {

// Rows "r0".."rN-1" in column 0, each row a height of 20 + its index, and a
// properties object in column 1 whose CellObject tags the row.
struct TaggedGrid {
    explicit TaggedGrid(int Rows, int Cols = 3) : G(std::make_unique<TProStringGrid>(nullptr))
    {
        G->SetColCount(Cols);
        G->SetRowCount(Rows);
        G->SetFixedCols(0);
        G->SetFixedRows(0);
        Tags.resize(static_cast<std::size_t>(Rows));
        for (int R = 0; R < Rows; ++R) {
            G->SetCells(0, R, Name(R));
            G->SetRowHeights(R, 20 + R);
            G->SetCellObject(1, R, &Tags[static_cast<std::size_t>(R)]);
        }
    }
    static String Name(int R) { return "r" + std::to_string(R); }
    std::vector<String> Column() const
    {
        std::vector<String> V;
        for (int R = 0; R < G->RowCount(); ++R)
            V.push_back(G->Cells(0, R));
        return V;
    }
    std::unique_ptr<TProStringGrid> G;
    std::deque<TStringList> Tags;
};

std::vector<String> Names(std::initializer_list<int> Rows)
{
    std::vector<String> V;
    for (int R : Rows)
        V.push_back(R < 0 ? String() : TaggedGrid::Name(R));
    return V;
}

std::vector<int> HiddenIdx(const TProStringGrid& G)
{
    std::vector<int> V;
    for (const auto& I : G.HiddenRows())
        V.push_back(I->Idx);
    return V;
}

TEST(GridRows, HideFiveToSevenAndShowThemAgain)
{
    TaggedGrid T(10);
    T.G->HideRows(5, 7);
    EXPECT_EQ(T.G->RowCount(), 7);
    EXPECT_EQ(T.G->HiddenRowCount(), 3);
    EXPECT_EQ(T.G->DisplayToRealRow(5), 8);
    EXPECT_EQ(T.G->RealToDisplayRow(6), 5);   // a hidden row maps to the next shown one
    EXPECT_EQ(T.G->RealToDisplayRow(9), 6);
    EXPECT_EQ(T.Column(), Names({0, 1, 2, 3, 4, 8, 9}));
    EXPECT_EQ(T.G->ReadRealCellText(0, 6), "r6");
    T.G->HideRows(5, 7);   // all hidden already: nothing changes
    EXPECT_EQ(T.G->HiddenRowCount(), 3);
    T.G->UnHideRows(5, 7);
    EXPECT_EQ(T.G->RowCount(), 10);
    for (int R = 0; R < 10; ++R) {
        EXPECT_EQ(T.G->Cells(0, R), TaggedGrid::Name(R)) << R;
        EXPECT_EQ(T.G->RowHeights(R), 20 + R) << R;
        EXPECT_EQ(T.G->GetCellObject(1, R), &T.Tags[static_cast<std::size_t>(R)]) << R;
    }
}

// A range that starts before the first row hides from row 0; one that ends at
// the largest index shows every hidden row from its first on.
TEST(GridRows, RangesBeyondTheRowsHideAndShowTheRowsInside)
{
    TaggedGrid T(10);
    T.G->HideRows(-2, 1);
    EXPECT_EQ(T.G->RowCount(), 8);
    EXPECT_EQ(HiddenIdx(*T.G), (std::vector<int>{0, 1}));
    EXPECT_EQ(T.Column(), Names({2, 3, 4, 5, 6, 7, 8, 9}));
    T.G->HideRows(8, std::numeric_limits<int>::max());
    EXPECT_EQ(T.Column(), Names({2, 3, 4, 5, 6, 7}));
    // The rows hidden from before the first come back with their cells.
    T.G->UnHideRows(0, 1);
    EXPECT_EQ(T.Column(), Names({0, 1, 2, 3, 4, 5, 6, 7}));
    T.G->UnHideRows(8, std::numeric_limits<int>::max());
    EXPECT_EQ(T.G->HiddenRowCount(), 0);
    ASSERT_EQ(T.G->RowCount(), 10);
    for (int R = 0; R < 10; ++R) {
        EXPECT_EQ(T.G->Cells(0, R), TaggedGrid::Name(R)) << R;
        EXPECT_EQ(T.G->GetCellObject(1, R), &T.Tags[static_cast<std::size_t>(R)]) << R;
    }
}

TEST(GridRows, UnHideWhoseFirstRowIsShownDoesNothing)
{
    TaggedGrid T(10);
    T.G->HideRows(6, 7);
    T.G->UnHideRows(5, 7);
    EXPECT_EQ(T.G->HiddenRowCount(), 2);
}

// Issue: hiding rows around hidden ones keeps the store ascending.
TEST(GridRows, HideAroundAHiddenRowKeepsTheStoreInOrder)
{
    TaggedGrid T(10);
    T.G->HideRows(6, 6);
    T.G->HideRows(5, 8);
    EXPECT_EQ(HiddenIdx(*T.G), (std::vector<int>{5, 6, 7, 8}));
    EXPECT_EQ(T.G->HiddenRows()[0]->Items.Strings(0), "r5");
    EXPECT_EQ(T.G->HiddenRows()[2]->Items.Strings(0), "r7");
    T.G->UnHideRowsAll();
    EXPECT_EQ(T.Column(), Names({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// Sound behaviour: unhiding a range that mixes hidden and shown rows puts
// every row back at its own place.
TEST(GridRows, UnHideAMixedRangePutsEveryRowAtItsPlace)
{
    TaggedGrid T(12);
    T.G->HideRows(2, 3);
    T.G->HideRows(6, 7);
    T.G->UnHideRows(2, 8);
    EXPECT_EQ(T.G->HiddenRowCount(), 0);
    EXPECT_EQ(T.Column(), Names({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

// Sound behaviour: inserting rows while rows are hidden renumbers them.
// The modified marks stay with their rows' content through hiding and
// showing: marks set before the rows are hidden and marks set on the rows
// shown meanwhile, rows hidden above, below and around a marked row, by
// range and by list (the filter's way), shown again run by run or all at
// once. Column 0 names each row.
TEST(GridRows, ModifiedMarksStayWithTheirRowsThroughHidingAndShowing)
{
    const struct {
        const char* Name;
        std::vector<int> MarkedBefore;        // real rows, marked before hiding
        void (*Hide)(TProStringGrid&);
        std::vector<int> MarkedWhileHidden;   // real rows, marked while shown among hidden rows
        std::vector<std::pair<int, int>> Runs;   // the hidden runs, first and last real row
    } Cases[] = {
        {"rows hidden above", {6}, [](TProStringGrid& G) { G.HideRows(2, 4); }, {}, {{2, 4}}},
        {"rows hidden below", {6}, [](TProStringGrid& G) { G.HideRows(8, 10); }, {}, {{8, 10}}},
        {"the marked row hidden with others", {6, 9}, [](TProStringGrid& G) { G.HideRows(5, 7); }, {}, {{5, 7}}},
        {"a hidden list around marked rows", {1, 6, 11}, [](TProStringGrid& G) { G.HideRowList({0, 3, 6, 9}); }, {},
         {{0, 0}, {3, 3}, {6, 6}, {9, 9}}},
        {"marked while rows above are hidden", {}, [](TProStringGrid& G) { G.HideRows(2, 4); }, {6, 11},
         {{2, 4}}},
        {"marked while a list is hidden", {}, [](TProStringGrid& G) { G.HideRowList({1, 2, 7}); }, {0, 5, 8},
         {{1, 2}, {7, 7}}},
        {"marked before and while, two runs hidden", {3, 9},
         [](TProStringGrid& G) {
             G.HideRows(1, 2);
             G.HideRows(8, 9);
         },
         {6, 10}, {{1, 2}, {8, 9}}},
    };
    constexpr int Rows = 12;
    // The names of the marked rows of the grid, top to bottom.
    auto Marked = [](const TProStringGrid& G) {
        std::vector<String> V;
        for (int R = 0; R < G.RowCount(); ++R)
            if (G.IsRowModified(R))
                V.push_back(G.Cells(0, R));
        return V;
    };
    for (const auto& C : Cases) {
        std::vector<int> All = C.MarkedBefore;
        All.insert(All.end(), C.MarkedWhileHidden.begin(), C.MarkedWhileHidden.end());
        std::sort(All.begin(), All.end());
        for (const bool Each : {true, false}) {
            const std::string Name = std::string(C.Name) + (Each ? ", shown run by run" : ", shown all at once");
            TaggedGrid T(Rows);
            T.G->ShowModified()->Enabled = true;
            for (const int R : C.MarkedBefore)
                T.G->SetRowModified(R, true);
            C.Hide(*T.G);
            for (const int R : C.MarkedWhileHidden) {
                ASSERT_FALSE(T.G->IsHiddenRow(R)) << Name;
                T.G->SetRowModified(T.G->RealToDisplayRow(R), true);
            }
            std::vector<String> Shown;
            for (const int R : All)
                if (!T.G->IsHiddenRow(R))
                    Shown.push_back(TaggedGrid::Name(R));
            EXPECT_EQ(Marked(*T.G), Shown) << Name << ": marks while hidden";
            if (Each) {
                for (const auto& [First, Last] : C.Runs)
                    T.G->UnHideRows(First, Last);
            } else {
                T.G->UnHideRowsAll();
            }
            ASSERT_EQ(T.G->HiddenRowCount(), 0) << Name;
            std::vector<String> Expected;
            for (const int R : All)
                Expected.push_back(TaggedGrid::Name(R));
            EXPECT_EQ(Marked(*T.G), Expected) << Name << ": marks after showing";
        }
    }
}

TEST(GridRows, InsertWhileHiddenRenumbersHiddenRows)
{
    TaggedGrid T(10);
    T.G->HideRows(6, 7);
    T.G->InsertRows(2, 2);
    EXPECT_EQ(HiddenIdx(*T.G), (std::vector<int>{8, 9}));
    T.G->UnHideRowsAll();
    EXPECT_EQ(T.Column(), Names({0, 1, -1, -1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// Sound behaviour: hiding a list while rows are hidden takes real rows.
TEST(GridRows, HideRowListWhileHiddenUsesRealRows)
{
    TaggedGrid T(10);
    T.G->HideRows(2, 3);
    T.G->HideRowList({1, 5, 8});
    EXPECT_EQ(HiddenIdx(*T.G), (std::vector<int>{1, 2, 3, 5, 8}));
    EXPECT_EQ(T.Column(), Names({0, 4, 6, 7, 9}));
    T.G->UnHideRowsAll();
    EXPECT_EQ(T.Column(), Names({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    for (int R = 0; R < 10; ++R)
        EXPECT_EQ(T.G->RowHeights(R), 20 + R) << R;
}

// Issue: a removal renumbers hidden rows by the real rows removed before them.
TEST(GridRows, RemovingRowsAroundAHiddenRowRenumbersIt)
{
    TaggedGrid T(10);
    T.G->HideRows(5, 5);
    T.G->RemoveRows(4, 2);   // display rows 4 and 5 are real rows 4 and 6
    EXPECT_EQ(HiddenIdx(*T.G), (std::vector<int>{4}));
    T.G->UnHideRowsAll();
    EXPECT_EQ(T.Column(), Names({0, 1, 2, 3, 5, 7, 8, 9}));
}

TEST(GridRows, RemovingRowsAboveAHiddenRowKeepsItsData)
{
    TaggedGrid T(10);
    T.G->HideRows(7, 7);
    T.G->RemoveRows(1, 3);
    EXPECT_EQ(HiddenIdx(*T.G), (std::vector<int>{4}));
    T.G->UnHideRows(4, 4);
    EXPECT_EQ(T.Column(), Names({0, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(T.G->RowHeights(4), 27);
}

// A hidden row's index, height and modified mark written through the row
// looked up: it comes back at the real row written, with that height and
// mark, and the other hidden row (which shared its height) keeps its own.
// An index that would put the row before a hidden row of a lower index is
// refused and leaves the row where it was.
TEST(GridRows, WritingAHiddenRowsIndexHeightAndMarkShowsItThere)
{
    TaggedGrid T(10);
    T.G->ShowModified()->Enabled = true;
    T.G->SetRowHeights(2, 30);
    T.G->SetRowHeights(6, 30);
    T.G->HideRows(6, 6);
    T.G->HideRows(2, 2);
    const THiddenRowRef Item = T.G->GetHiddenRowData(6);
    ASSERT_TRUE(Item);
    EXPECT_THROW(Item->Idx = 1, EListError);
    EXPECT_EQ(HiddenIdx(*T.G), (std::vector<int>{2, 6}));
    Item->Idx = 4;
    Item->Height = 45;
    Item->SetModified(true);
    EXPECT_EQ(HiddenIdx(*T.G), (std::vector<int>{2, 4}));
    EXPECT_EQ(T.G->GetHiddenRowData(4)->Height, 45);
    EXPECT_TRUE(T.G->GetHiddenRowData(4)->Modified());
    T.G->UnHideRowsAll();
    EXPECT_EQ(T.Column(), Names({0, 1, 2, 3, 6, 4, 5, 7, 8, 9}));
    EXPECT_EQ(T.G->RowHeights(4), 45);
    EXPECT_EQ(T.G->RowHeights(2), 30);
    EXPECT_TRUE(T.G->IsRowModified(4));
    EXPECT_FALSE(T.G->IsRowModified(2));
}

// Issue: the plain deletion renumbers hidden rows and moves heights with rows.
TEST(GridRows, DeleteRowsPlainRenumbersAndMovesHeights)
{
    TaggedGrid T(10);
    T.G->HideRows(8, 8);
    T.G->DeleteRowsPlain(2, 2);
    EXPECT_EQ(HiddenIdx(*T.G), (std::vector<int>{6}));
    EXPECT_EQ(T.Column(), Names({0, 1, 4, 5, 6, 7, 9}));
    EXPECT_EQ(T.G->RowHeights(2), 24);
    EXPECT_EQ(T.G->RowHeights(6), 29);
    T.G->UnHideRowsAll();
    EXPECT_EQ(T.Column(), Names({0, 1, 4, 5, 6, 7, 8, 9}));
}

TEST(GridRows, InsertTwoRowsAtThree)
{
    TaggedGrid T(8);
    T.G->SetDefaultRowHeight(22);
    for (int R = 0; R < 8; ++R)
        T.G->SetRowHeights(R, 30 + R);
    T.G->InsertRows(3, 2);
    EXPECT_EQ(T.G->RowCount(), 10);
    EXPECT_EQ(T.G->RowHeights(3), 22);
    EXPECT_EQ(T.G->RowHeights(4), 22);
    EXPECT_EQ(T.G->Cells(0, 3), "");
    EXPECT_FALSE(T.G->HasCellProperties(1, 4));
    EXPECT_EQ(T.G->Cells(0, 5), "r3");
    EXPECT_EQ(T.G->RowHeights(5), 33);
    EXPECT_EQ(T.G->GetCellObject(1, 5), &T.Tags[3]);
}

TEST(GridRows, RemovingTheCurrentLastRowMakesTheRowAboveCurrent)
{
    TaggedGrid T(6);
    T.G->SetRow(5);
    T.G->RemoveRows(5, 1);
    EXPECT_EQ(T.G->RowCount(), 5);
    EXPECT_EQ(T.G->Row(), 4);
}

// Issue: node-child insertion with rows hidden renumbers each hidden row once.
TEST(GridRows, ChildInsertionRenumbersHiddenRowsOnce)
{
    TaggedGrid T(12);
    T.G->AddNode(2, 3);    // 2..4
    T.G->AddNode(6, 3);    // 6..8
    T.G->ContractNode(6);  // hides 7, 8
    T.G->InsertNodeChildRow(3, 1);
    EXPECT_EQ(HiddenIdx(*T.G), (std::vector<int>{8, 9}));
    T.G->InsertOneRow(0);
    EXPECT_EQ(HiddenIdx(*T.G), (std::vector<int>{9, 10}));
    T.G->ExpandAllNodes();
    EXPECT_EQ(T.Column(), Names({-1, 0, 1, 2, 3, -1, 4, 5, 6, 7, 8, 9, 10, 11}));
}

// Every covered cell of the grid points at a base cell whose range holds it.
void ExpectMergesConsistent(TProStringGrid& G, const char* Case)
{
    for (int Col = 0; Col < G.ColCount(); ++Col)
        for (int R = 0; R < G.RowCount(); ++R) {
            if (!G.IsCoveredCell(Col, R))
                continue;
            const TPoint B = G.BaseCell(Col, R);
            TCellProperties* BP = G.CellProperties(B.x, B.y);
            ASSERT_NE(BP, nullptr) << Case << " " << Col << "," << R;
            EXPECT_TRUE(BP->IsBaseCell) << Case << " " << Col << "," << R;
            EXPECT_GE(B.x + BP->CellSpanX, Col) << Case << " " << Col << "," << R;
            EXPECT_GE(B.y + BP->CellSpanY, R) << Case << " " << Col << "," << R;
        }
    // Every cell inside a base cell's range is covered by that base.
    for (int Col = 0; Col < G.ColCount(); ++Col)
        for (int R = 0; R < G.RowCount(); ++R) {
            TCellProperties* P = G.CellProperties(Col, R);
            if (P == nullptr || !P->IsBaseCell)
                continue;
            for (int C2 = Col; C2 <= Col + P->CellSpanX && C2 < G.ColCount(); ++C2)
                for (int R2 = R; R2 <= R + P->CellSpanY && R2 < G.RowCount(); ++R2) {
                    if (C2 == Col && R2 == R)
                        continue;
                    EXPECT_TRUE(G.IsCoveredCell(C2, R2)) << Case << " base " << Col << "," << R << " over " << C2 << "," << R2;
                    if (G.IsCoveredCell(C2, R2)) {
                        const TPoint B = G.BaseCell(C2, R2);
                        EXPECT_EQ(B.x, Col) << Case << " " << C2 << "," << R2;
                        EXPECT_EQ(B.y, R) << Case << " " << C2 << "," << R2;
                    }
                }
        }
}

// Issue: clearing a merged base cell or cutting a merge with a row
// operation leaves no covered cell pointing at a base elsewhere.
TEST(GridRows, RowOperationsSplitMergesTheyCut)
{
    const struct { const char* Name; std::function<void(TProStringGrid&)> Op; } Cases[] = {
        {"clear base", [](TProStringGrid& G) { G.ClearRect(1, 2, 1, 2); }},
        {"insert inside", [](TProStringGrid& G) { G.InsertRows(3, 1); }},
        {"remove first row", [](TProStringGrid& G) { G.RemoveRows(2, 1); }},
        {"remove last row", [](TProStringGrid& G) { G.RemoveRows(4, 1); }},
        {"delete plain", [](TProStringGrid& G) { G.DeleteRowsPlain(3, 1); }},
        {"remove full", [](TProStringGrid& G) { G.RemoveRowsFull(2, 1); }},
        {"move", [](TProStringGrid& G) { G.MoveRowWithControls(3, 7); }},
        {"hide inside", [](TProStringGrid& G) { G.HideRows(3, 3); }},
        {"hide across the end", [](TProStringGrid& G) { G.HideRows(4, 5); }},
        {"hide inside, shown again", [](TProStringGrid& G) { G.HideRows(3, 3); G.UnHideRows(3, 3); }},
        {"hide from above, shown again", [](TProStringGrid& G) { G.HideRows(1, 2); G.UnHideRows(1, 2); }},
    };
    for (const auto& C : Cases) {
        TaggedGrid T(10);
        T.G->MergeCells(1, 2, 2, 3);   // columns 1..2, rows 2..4
        C.Op(*T.G);
        ExpectMergesConsistent(*T.G, C.Name);
        for (int Col = 0; Col < T.G->ColCount(); ++Col)
            for (int R = 0; R < T.G->RowCount(); ++R) {
                if (!T.G->IsCoveredCell(Col, R))
                    continue;
                const TPoint B = T.G->BaseCell(Col, R);
                TCellProperties* BP = T.G->CellProperties(B.x, B.y);
                ASSERT_NE(BP, nullptr) << C.Name << " " << Col << "," << R;
                EXPECT_TRUE(BP->IsBaseCell) << C.Name << " " << Col << "," << R;
                EXPECT_GE(B.x + BP->CellSpanX, Col) << C.Name;
                EXPECT_GE(B.y + BP->CellSpanY, R) << C.Name << " " << Col << "," << R;
            }
    }
}

// A row or column move keeps every merge that moves whole with it or lies
// outside it, merged and with its cells; only a merge whose lines the move
// puts apart is split, and its cells show their own texts again.
TEST(GridRows, MovesSplitOnlyTheMergesTheyCut)
{
    const struct {
        const char* Name;
        bool Columns;
        int From, To;
        int First, Last;   // the merged rows (columns)
        bool StaysMerged;
    } Cases[] = {
        {"rows: merge below the move", false, 1, 3, 4, 5, true},
        {"rows: merge above the move", false, 3, 5, 1, 2, true},
        {"rows: merge shifted up", false, 1, 5, 2, 3, true},
        {"rows: merge shifted down", false, 6, 1, 2, 4, true},
        {"rows: merge leaves with its last row", false, 3, 6, 2, 3, false},
        {"rows: merge leaves with its first row", false, 2, 6, 2, 3, false},
        {"rows: two merged rows change places", false, 2, 3, 2, 3, false},
        {"rows: moved row lands inside", false, 1, 5, 4, 6, false},
        {"rows: merge across the end of the move", false, 1, 3, 3, 4, false},
        {"columns: merge right of the move", true, 1, 3, 4, 5, true},
        {"columns: merge shifted left", true, 1, 4, 2, 3, true},
        {"columns: merge shifted right", true, 5, 1, 2, 3, true},
        {"columns: merge leaves with its first column", true, 1, 4, 1, 2, false},
        {"columns: moved column lands inside", true, 1, 4, 3, 5, false},
    };
    for (const auto& C : Cases) {
        auto G = std::make_unique<TProStringGrid>(nullptr);
        G->SetColCount(8);
        G->SetRowCount(8);
        G->SetFixedCols(0);
        G->SetFixedRows(0);
        auto Tag = [](int Col, int Row) { return std::to_string(Col) + "," + std::to_string(Row); };
        for (int Col = 0; Col < 8; ++Col)
            for (int R = 0; R < 8; ++R)
                G->SetCells(Col, R, Tag(Col, R));
        // Two cells across the move's axis: a merge of 2 x N (N x 2) cells.
        const int Count = C.Last - C.First + 1;
        if (C.Columns)
            G->MergeCells(C.First, 6, Count, 2);
        else
            G->MergeCells(6, C.First, 2, Count);
        // A one-line merge in the moved line always goes with it.
        if (C.Columns)
            G->MergeCells(C.From, 0, 1, 2);
        else
            G->MergeCells(0, C.From, 2, 1);
        if (C.Columns)
            G->MoveColumnWithControls(C.From, C.To);
        else
            G->MoveRowWithControls(C.From, C.To);

        ExpectMergesConsistent(*G, C.Name);
        const int NewFirst = TProStringGrid::MovedIndex(C.First, C.From, C.To);
        const int To = C.To;
        EXPECT_TRUE(G->IsMergedCell(C.Columns ? To : 0, C.Columns ? 0 : To)) << C.Name << ": the moved line's own merge";
        for (int K = C.First; K <= C.Last; ++K)
            for (int A = 6; A <= 7; ++A) {
                const int Now = TProStringGrid::MovedIndex(K, C.From, C.To);
                const int Col = C.Columns ? Now : A;
                const int Row = C.Columns ? A : Now;
                EXPECT_EQ(G->IsMergedCell(Col, Row), C.StaysMerged) << C.Name << " at " << Col << "," << Row;
                // Merged, every cell shows the base's text; split, its own.
                const std::string Own = C.Columns ? Tag(K, A) : Tag(A, K);
                const std::string BaseText = C.Columns ? Tag(C.First, 6) : Tag(6, C.First);
                EXPECT_EQ(G->ReadCellText(Col, Row), C.StaysMerged ? BaseText : Own) << C.Name << " at " << Col << "," << Row;
                if (C.StaysMerged) {
                    const TPoint B = G->BaseCell(Col, Row);
                    EXPECT_EQ(C.Columns ? B.x : B.y, NewFirst) << C.Name << " at " << Col << "," << Row;
                }
            }
    }
}

// A move to or from a line outside the grid is refused before it changes
// anything: the merges it would have cut stay merged.
TEST(GridRows, AMoveOutsideTheGridCutsNoMerge)
{
    for (bool Columns : {false, true}) {
        auto G = std::make_unique<TProStringGrid>(nullptr);
        G->SetColCount(6);
        G->SetRowCount(6);
        G->SetFixedCols(0);
        G->SetFixedRows(0);
        G->SetCells(2, 2, "base");
        G->SetCells(3, 3, "own");
        G->MergeCells(2, 2, 2, 2);
        if (Columns)
            EXPECT_THROW(G->MoveColumnWithControls(2, 9), EInvalidGridOperation);
        else
            EXPECT_THROW(G->MoveRowWithControls(2, 9), EInvalidGridOperation);
        EXPECT_TRUE(G->IsMergedCell(3, 3)) << (Columns ? "columns" : "rows");
        EXPECT_EQ(G->ReadCellText(3, 3), "base") << (Columns ? "columns" : "rows");
    }
}

TEST(GridRows, ClearRectOnAMergedBaseClearsTheRangeTextOnce)
{
    TaggedGrid T(6);
    T.G->MergeCells(1, 1, 2, 2);
    T.G->WriteCellText(2, 2, "m");
    T.G->ClearRect(1, 1, 1, 1);
    for (int C = 1; C <= 2; ++C)
        for (int R = 1; R <= 2; ++R)
            EXPECT_EQ(T.G->ReadCellText(C, R), "") << C << "," << R;
}

// Issue: adding a row with a visible floating footer keeps the footer's texts.
TEST(GridRows, AddRowKeepsTheFooterRow)
{
    TaggedGrid T(5);
    T.G->SetCells(0, 4, "footer");
    T.G->FloatingFooter()->SetVisible(true);
    EXPECT_TRUE(T.G->HideLastRow);
    EXPECT_EQ(T.G->FixedFooters(), 1);
    T.G->AddRow();
    EXPECT_EQ(T.G->RowCount(), 6);
    EXPECT_EQ(T.G->Cells(0, 5), "footer");
    EXPECT_EQ(T.G->Cells(0, 4), "");
    EXPECT_EQ(T.G->Cells(0, 3), "r3");
}

TEST(GridRows, RowCountChangeKeepsTheFooterRowLast)
{
    TaggedGrid T(5);
    T.G->SetCells(0, 4, "footer");
    T.G->FloatingFooter()->SetVisible(true);
    T.G->SetRowCount(7);
    EXPECT_EQ(T.G->Cells(0, 6), "footer");
    EXPECT_EQ(T.G->Cells(0, 4), "");
    T.G->SetRowCount(3);
    EXPECT_EQ(T.G->Cells(0, 2), "footer");
}

TEST(GridRows, RowChangesAreNotified)
{
    TaggedGrid T(10);
    int Changes = 0;
    T.G->RowSteps().OnRowsChanged = [&](TObject*) { ++Changes; };
    T.G->InsertRows(1, 1);
    T.G->RemoveRows(1, 1);
    T.G->HideRows(2, 3);
    T.G->UnHideRowsAll();
    T.G->SetRowCount(12);
    EXPECT_EQ(Changes, 5);
}

// Sound behaviour: the destructor frees the objects of hidden rows, and
// clearing a rectangle does not stop later frees.
TEST(GridRows, NoCellObjectLeaks)
{
    const long Before = TCellProperties::LiveCount();
    {
        TaggedGrid T(12);
        T.G->PutCheckBox(2, 3, true, false);
        T.G->HideRows(2, 5);
        T.G->ClearRect(0, 0, 0, 0);
        T.G->EnsureCellProperties(2, 0);
        T.G->SetRowCount(4);   // rows beyond the count still hold objects
        EXPECT_GT(TCellProperties::LiveCount(), Before);
    }
    EXPECT_EQ(TCellProperties::LiveCount(), Before);
    {
        TaggedGrid T(6);
        T.G->SetRowCount(3);
        T.G->SetRowCount(6);   // growth drops the old rows: their objects are freed
        EXPECT_EQ(TCellProperties::LiveCount(), Before + 3);
    }
    EXPECT_EQ(TCellProperties::LiveCount(), Before);
}

TEST(GridRows, SelectionParking)
{
    TaggedGrid T(10);
    T.G->SetFixedRows(1);
    T.G->SetFixedCols(1);
    T.G->SetSelection(TGridRect{1, 7, 2, 8});
    T.G->HideSelection();
    EXPECT_TRUE(T.G->SelectionHidden());
    T.G->SetRowCount(5);
    T.G->RestoreSelection();
    EXPECT_EQ(T.G->Selection(), (TGridRect{1, 1, 1, 1}));
}

// Columns inserted or removed while rows are hidden: the hidden rows come
// back with their cells in the same columns as the shown rows.
TEST(GridRows, ColumnChangesWhileRowsAreHiddenKeepTheHiddenCellsInPlace)
{
    const long Before = TCellProperties::LiveCount();
    {
        TaggedGrid T(8, 4);
        for (int R = 0; R < 8; ++R)
            T.G->SetCells(3, R, "c" + std::to_string(R));
        T.G->HideRows(5, 6);
        T.G->InsertCols(1, 1);
        T.G->UnHideRowsAll();
        for (int R = 0; R < 8; ++R) {
            EXPECT_EQ(T.G->Cells(0, R), TaggedGrid::Name(R)) << "insert, row " << R;
            EXPECT_EQ(T.G->Cells(1, R), "") << "insert, row " << R;
            EXPECT_EQ(T.G->GetCellObject(2, R), &T.Tags[static_cast<std::size_t>(R)]) << "insert, row " << R;
            EXPECT_EQ(T.G->Cells(4, R), "c" + std::to_string(R)) << "insert, row " << R;
        }
        T.G->HideRows(2, 3);
        T.G->RemoveCols(1, 2);   // the tagged column goes, with its objects
        T.G->UnHideRowsAll();
        for (int R = 0; R < 8; ++R) {
            EXPECT_EQ(T.G->Cells(0, R), TaggedGrid::Name(R)) << "remove, row " << R;
            EXPECT_EQ(T.G->Cells(2, R), "c" + std::to_string(R)) << "remove, row " << R;
            EXPECT_FALSE(T.G->HasCellProperties(1, R)) << "remove, row " << R;
        }
        EXPECT_EQ(TCellProperties::LiveCount(), Before);
    }
    EXPECT_EQ(TCellProperties::LiveCount(), Before);
}

// An inserted column inside a merged range splits the range, in shown rows
// and in hidden ones; a column beside a range leaves it merged.
TEST(GridRows, ColumnInsertionSplitsMergesItCuts)
{
    const struct { const char* Name; int At; bool Hide; bool StaysMerged; } Cases[] = {
        {"inside", 2, false, false},
        {"inside, hidden", 2, true, false},
        {"before", 1, false, true},
        {"after", 4, false, true},
        {"after, hidden", 4, true, true},
    };
    for (const auto& C : Cases) {
        TaggedGrid T(8, 5);
        T.G->MergeCells(1, 2, 3, 2);   // columns 1..3, rows 2..3
        if (C.Hide)
            T.G->HideRows(2, 3);
        T.G->InsertCols(C.At, 1);
        if (C.Hide)
            T.G->UnHideRowsAll();
        ExpectMergesConsistent(*T.G, C.Name);
        const int BaseCol = C.At <= 1 ? 2 : 1;
        EXPECT_EQ(T.G->IsMergedCell(BaseCol, 2), C.StaysMerged) << C.Name;
        if (C.StaysMerged) {
            const TPoint B = T.G->BaseCell(BaseCol + 2, 3);
            EXPECT_EQ(B.x, BaseCol) << C.Name;
            EXPECT_EQ(B.y, 2) << C.Name;
        }
    }
}

TEST(GridRows, ColumnMappingsAreIdentity)
{
    TaggedGrid T(3);
    EXPECT_FALSE(T.G->IsHiddenColumn(600));
    for (int K : {0, 1, 5, 511, 512, 900})
        EXPECT_EQ(T.G->DisplayToRealCol(K), K);
}

} // namespace

// A grid of the largest row count with one cell stored: every row
// operation finds it where it belongs, and rows without cells read empty.
TEST(GridRows, OneCellInTheLargestGridReadsSortsHidesAndGoes)
{
    constexpr int Rows = 16777216;
    constexpr int Last = Rows - 1;
    auto G = std::make_unique<TProStringGrid>(nullptr);
    G->SetColCount(2);
    G->SetRowCount(Rows);
    G->SetCells(1, Last, "last");
    G->SetCellBrushColor(1, Last, clRed);
    ASSERT_EQ(G->RowCount(), Rows);
    EXPECT_EQ(G->Cells(1, Last), "last");
    EXPECT_EQ(G->Cells(1, Last - 1), "");
    EXPECT_EQ(G->Cells(0, Last), "");
    EXPECT_EQ(G->NextStoredRow(0), Last) << "no row before the last holds a cell";

    // Descending, the one text comes first under the fixed row; its
    // property goes with it.
    G->SortSettings()->Column = 1;
    G->SortSettings()->Direction = sdDescending;
    G->SortRows();
    EXPECT_EQ(G->Cells(1, 1), "last");
    EXPECT_EQ(G->Cells(1, Last), "");
    EXPECT_EQ(G->NextStoredRow(0), 1);
    EXPECT_NE(G->CellProperties(1, 1), nullptr);
    EXPECT_EQ(G->CellProperties(1, Last), nullptr);

    // Hidden, the row leaves the grid with its cell; shown again, it is
    // back in its place.
    G->HideRows(1, 1);
    EXPECT_EQ(G->RowCount(), Rows - 1);
    EXPECT_EQ(G->HiddenRowCount(), 1);
    EXPECT_EQ(G->Cells(1, 1), "");
    EXPECT_EQ(G->NextStoredRow(0), G->StoredRowCount()) << "the shown rows hold no cell";
    G->UnHideRowsAll();
    EXPECT_EQ(G->RowCount(), Rows);
    EXPECT_EQ(G->Cells(1, 1), "last");
    EXPECT_NE(G->CellProperties(1, 1), nullptr);
    EXPECT_EQ(G->NextStoredRow(2), G->StoredRowCount());

    // Columns put in before it and taken out again move the cell.
    G->InsertCols(0, 2);
    EXPECT_EQ(G->Cells(3, 1), "last");
    EXPECT_NE(G->CellProperties(3, 1), nullptr);
    G->RemoveCols(0, 2);
    EXPECT_EQ(G->Cells(1, 1), "last");
    EXPECT_NE(G->CellProperties(1, 1), nullptr);

    // The rows go with the grid, the property among them.
    G.reset();
}

// A hidden row keeps its cells packed: every kind of content a row can hold
// comes back exactly, read while hidden, changed while hidden, and shown
// again, whether the row went by HideRows or by a hide list (the filter's
// way). Rows 0 and 2 stay shown around it and keep their own cells.
namespace {

struct TPackedRowCase {
    const char* Name;
    int Cols;
    std::vector<std::pair<int, String>> Texts;
    std::vector<int> Tagged;       // columns given a cell object
    std::vector<int> Properties;   // columns given properties (no object)
    int Edited;                    // column written while the row is hidden
};

String Pattern(std::size_t Length)
{
    String S(Length, '\0');
    for (std::size_t I = 0; I < Length; ++I)
        S[I] = static_cast<char>('a' + I * 7 % 26);
    return S;
}

} // namespace

TEST(GridRows, HiddenRowsKeepEveryKindOfCellExactly)
{
    const std::vector<TPackedRowCase> Cases = {
        {"no cell at all", 4, {}, {}, {}, 2},
        {"objects only, no text", 4, {}, {0, 3}, {}, 1},
        {"properties only, no text", 4, {}, {}, {1, 2}, 2},
        {"texts around the inline and length-byte limits", 6,
         {{0, Pattern(16)}, {1, Pattern(17)}, {2, Pattern(63)}, {3, Pattern(64)}, {4, Pattern(127)},
          {5, Pattern(128)}},
         {}, {}, 3},
        {"a very long text beside short ones", 3, {{0, "s"}, {1, Pattern(200000)}, {2, "t"}}, {1}, {}, 1},
        {"zero bytes inside and at the end of texts", 3, {{0, String("a\0b", 3)}, {2, String("z\0", 2)}}, {}, {},
         1},
        {"columns past 127", 300, {{127, "c127"}, {128, "c128"}, {299, "last"}}, {200, 299}, {5}, 128},
        {"texts, objects and properties together", 5, {{0, "x"}, {1, "y"}, {4, Pattern(40)}}, {1, 3}, {0, 2}, 0},
    };
    for (const TPackedRowCase& Case : Cases)
        for (const bool ByList : {false, true}) {
            SCOPED_TRACE(std::string(Case.Name) + (ByList ? ", hidden by a list" : ", hidden by HideRows"));
            auto G = std::make_unique<TProStringGrid>(nullptr);
            G->SetColCount(Case.Cols);
            G->SetRowCount(3);
            G->SetFixedCols(0);
            G->SetFixedRows(0);
            G->SetCells(0, 0, "above");
            G->SetCells(Case.Cols - 1, 2, "below");
            std::deque<TStringList> Tags(static_cast<std::size_t>(Case.Cols));
            for (const auto& [C, Text] : Case.Texts)
                G->SetCells(C, 1, Text);
            for (int C : Case.Tagged)
                G->SetCellObject(C, 1, &Tags[static_cast<std::size_t>(C)]);
            for (int C : Case.Properties)
                ASSERT_NE(G->EnsureCellProperties(C, 1), nullptr);
            G->SetRowHeights(1, 37);
            std::vector<String> Texts;
            std::vector<TObject*> Raw;
            std::vector<TObject*> Objects;
            for (int C = 0; C < Case.Cols; ++C) {
                Texts.push_back(G->Cells(C, 1));
                Raw.push_back(G->GetRealCellObject(C, 1));
                Objects.push_back(G->GetCellObject(C, 1));
            }

            if (ByList)
                G->HideRowList({1});
            else
                G->HideRows(1, 1);
            ASSERT_EQ(G->HiddenRows().size(), 1u);
            const THiddenCells Hidden = G->HiddenRows()[0]->Items;
            ASSERT_EQ(Hidden.Count(), Case.Cols);
            for (int C = 0; C < Case.Cols; ++C) {
                EXPECT_EQ(Hidden.Strings(C), Texts[static_cast<std::size_t>(C)]) << "column " << C;
                EXPECT_EQ(Hidden.Objects(C), Raw[static_cast<std::size_t>(C)]) << "column " << C;
            }
            EXPECT_THROW(Hidden.Strings(Case.Cols), EListError);
            EXPECT_EQ(G->Cells(0, 0), "above");
            EXPECT_EQ(G->Cells(Case.Cols - 1, 1), "below");

            // A write into the hidden row changes that column only.
            G->RowSteps().WriteRealCellText(Case.Edited, 1, "edited");
            Texts[static_cast<std::size_t>(Case.Edited)] = "edited";
            for (int C = 0; C < Case.Cols; ++C) {
                EXPECT_EQ(Hidden.Strings(C), Texts[static_cast<std::size_t>(C)]) << "column " << C;
                EXPECT_EQ(Hidden.Objects(C), Raw[static_cast<std::size_t>(C)]) << "column " << C;
            }

            G->UnHideRowsAll();
            ASSERT_EQ(G->RowCount(), 3);
            EXPECT_EQ(G->RowHeights(1), 37);
            EXPECT_EQ(G->Cells(0, 0), "above");
            EXPECT_EQ(G->Cells(Case.Cols - 1, 2), "below");
            for (int C = 0; C < Case.Cols; ++C) {
                EXPECT_EQ(G->Cells(C, 1), Texts[static_cast<std::size_t>(C)]) << "column " << C;
                EXPECT_EQ(G->GetRealCellObject(C, 1), Raw[static_cast<std::size_t>(C)]) << "column " << C;
                EXPECT_EQ(G->GetCellObject(C, 1), Objects[static_cast<std::size_t>(C)]) << "column " << C;
            }
        }
}
