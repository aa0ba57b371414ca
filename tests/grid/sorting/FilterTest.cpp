// Filtering rows: joining conditions, prefixes and suffixes, the cell text
// a condition tests, progress, and switching the filter off giving every
// row back, also with contracted nodes.

#include <gtest/gtest.h>

#include "grid/core/ConditionMatch.h"
#include "tests/grid/sorting/SortingHelpers.h"
#include "tests/grid/utils/LocaleScope.h"

namespace {

// One filter condition as a case spells it; the fields left out default to testing the shown cell
// text with no prefix or suffix, and each field is copied one for one into a new TFilterData
// below.
struct TCond {
    short Column;
    String Condition;
    TFilterOperation Operation;
    TFilterCells Data = fcVirtual;
    String Prefix = "";
    String Suffix = "";
};

// Shown lists, in row order, the column 0 texts of the rows the filter leaves, with the fixed row
// left out.
struct TFilterCase {
    const char* Name;
    std::vector<TCond> Conditions;
    std::vector<String> Shown;   // column 0 of the rows left
};

TEST(GridFilter, ConditionsJoinAsTheirOperationsSay)
{
    // All cases are read under one fixed locale, so that the number conditions such as ">10" read
    // the same on every machine.
    TLocaleScope Scope(LocaleEnglishUS);
    // Column 2 carries a "$" before its numbers and column 3 a " kg" after them, for the prefix
    // and suffix cases, and the last row's name is wrapped in HTML tags.
    const TTextTable Data = {{"apple", "5", "$120", "10 kg"},
                             {"banana", "15", "$80", "3 kg"},
                             {"cherry", "25", "$300", "25 kg"},
                             {"<b>date</b>", "8", "$5", "1 kg"}};
    // Worked case "xor": ">10" on column 1 passes banana (15) and cherry (25), and "*an*" passes
    // only banana, so only cherry passes exactly one of the two.
    const std::vector<TFilterCase> Cases = {
        {"one condition", {{1, ">10", foSHORT}}, {"banana", "cherry"}},
        {"short is and", {{1, ">10", foSHORT}, {0, "c*", foSHORT}}, {"cherry"}},
        {"or joins", {{1, ">10", foSHORT}, {0, "a*", foOR}}, {"apple", "banana", "cherry"}},
        {"xor", {{1, ">10", foNONE}, {0, "*an*", foXOR}}, {"cherry"}},
        {"and", {{1, "<20", foNONE}, {0, "*e*", foAND}}, {"apple", "<b>date</b>"}},
        {"prefix", {{2, ">100", foSHORT, fcVirtual, "$"}}, {"apple", "cherry"}},
        {"suffix", {{3, "<5", foSHORT, fcVirtual, "", " kg"}}, {"banana", "<b>date</b>"}},
        {"html stripped", {{0, "date", foSHORT, fcStripHTML}}, {"<b>date</b>"}},
        {"html kept", {{0, "date", foSHORT, fcNormal}}, {}},
        {"calculated", {{1, "8", foSHORT, fcCalculated}}, {"<b>date</b>"}},
        {"no conditions", {}, {"apple", "banana", "cherry", "<b>date</b>"}},
    };
    // Each case gets a fresh grid, so no condition or hidden row from an earlier case carries
    // over.
    for (const auto& C : Cases) {
        auto G = GridOf(Data, 1);
        for (const auto& Cond : C.Conditions) {
            TFilterData* F = G->Filter()->Add();
            F->Column = Cond.Column;
            F->Condition = Cond.Condition;
            F->Operation = Cond.Operation;
            F->Data = Cond.Data;
            F->Prefix = Cond.Prefix;
            F->Suffix = Cond.Suffix;
        }
        // Taken before filtering, so that switching the filter off can be checked to give back
        // every row in its order and with its texts.
        const TTextTable Before = RowsOf(*G);
        G->SetFilterActive(true);
        EXPECT_EQ(ColumnOf(*G, 0, 1), C.Shown) << C.Name;
        G->SetFilterActive(false);
        EXPECT_EQ(RowsOf(*G), Before) << C.Name;
    }
}

// The filter reads each condition once for all rows: the rows it leaves
// are exactly those whose text passes the condition read for that text
// alone, for numbers, dates, texts, empty cells and operands that read as
// nothing, in locales of other separators and date orders.
TEST(GridFilter, RowsLeftAreThoseWhoseTextPassesTheCondition)
{
    // Numbers with either decimal separator, dates in several orders, a date with no such day or
    // month, words that differ only in case, and a text padded with spaces.
    const std::vector<String> Texts = {"", "0", "-5", "7", "1,5", "1.5", "1.500,25", "12", "25", "1e3",
                                       "31/12/2008", "01/01/2009", "01.02.2009", "2009/1/1", "32/13/2009",
                                       "apple", "Banana", "banana", "cherry pie", "AX", "bx", "a&b", " 9 "};
    // With the empty, unbalanced and half-written conditions there are 21, so the loops below
    // build 4 × 21 × 2 = 168 grids.
    const char* const Conditions[] = {">0",         "<=7",    ">1,5",    ">1.5",   ">10&<20",     "<0|>20",
                                      ">31/12/2008", "<01.02.2009", ">2009/1/1", ">banana", "<=\"cherry pie\"",
                                      "b*",         "*a*|*9*", "(a*|b*)&*x", "!*e*", "",       ">",
                                      ">\"\"",      "<abc&",  "a(b)",    "(("};
    const LCID Locales[] = {LocaleEnglishUS, LocaleEnglishUK, LocaleGerman, LocaleChinesePRC};
    TTextTable Data;
    for (const String& T : Texts)
        Data.push_back({T});
    for (LCID Locale : Locales) {
        TLocaleScope Scope(Locale);
        for (const char* Condition : Conditions) {
            for (bool CaseSensitive : {true, false}) {
                std::vector<String> Expected;
                // The expected rows come from matching each text on its own, in the order of
                // Texts, so the grid must also keep the order of the rows it leaves.
                for (const String& T : Texts)
                    if (MatchCondition(Condition, T, CaseSensitive))
                        Expected.push_back(T);
                auto G = GridOf(Data, 1);
                TFilterData* F = G->Filter()->Add();
                F->Column = 0;
                F->Condition = Condition;
                F->CaseSensitive = CaseSensitive;
                G->SetFilterActive(true);
                EXPECT_EQ(ColumnOf(*G, 0, 1), Expected)
                    << "condition [" << Condition << "]" << (CaseSensitive ? " case-sensitive" : "")
                    << ", locale " << std::hex << Locale;
            }
        }
    }
}

// A condition on the cells as shown tests what the grid shows: the text a
// display handler gives, a merged cell's base cell; one on the cells as
// stored tests the stored text.
TEST(GridFilter, ShownCellsAreTestedAsTheGridShowsThem)
{
    // Data rows are "5 a", "-1 b", "-2 c" and "7 d", and ">0" on column 0 passes only a and d as
    // stored.
    struct TShownCase {
        const char* Name;
        TFilterCells Data;
        bool Handler;   // "-1" shows as "1"
        bool Merge;     // the first two rows' column 0 merged
        std::vector<String> Shown;   // column 1 of the rows left
    };
    const TShownCase Cases[] = {
        {"shown, plain", fcVirtual, false, false, {"a", "d"}},
        {"shown, handler", fcVirtual, true, false, {"a", "b", "d"}},
        {"stored, handler", fcNormal, true, false, {"a", "d"}},
        {"shown, merged", fcVirtual, false, true, {"a", "b", "d"}},
        {"stored, merged", fcNormal, false, true, {"a", "d"}},
    };
    for (const TShownCase& C : Cases) {
        // Worked case "shown, merged": column 0 of rows 1 and 2 is merged, so row 2 shows its base
        // cell's "5" and passes ">0", leaving b; as stored it still holds "-1" and fails.
        auto G = GridOf({{"5", "a"}, {"-1", "b"}, {"-2", "c"}, {"7", "d"}}, 1);
        if (C.Handler)
            G->OnGetDisplText = [](TObject*, int, int, String& Value) {
                if (Value == "-1")
                    Value = "1";
            };
        if (C.Merge)
            G->MergeCells(0, 1, 1, 2);
        TFilterData* F = G->Filter()->Add();
        F->Column = 0;
        F->Condition = ">0";
        F->Data = C.Data;
        G->SetFilterActive(true);
        EXPECT_EQ(ColumnOf(*G, 1, 1), C.Shown) << C.Name;
        G->SetFilterActive(false);
        // Switching the filter off brings back all four rows in their first order, whichever case
        // hid them.
        EXPECT_EQ(ColumnOf(*G, 1, 1), (std::vector<String>{"a", "b", "c", "d"})) << C.Name << ", off";
    }
}

// The handler is asked once for each data row, in order, and Accept arrives holding the
// condition's verdict: rows 1 and 2 keep it ("a" passes, "b" fails), while row 3 is forced in
// though "c" fails "a".
TEST(GridFilter, CustomFilterHasTheLastWord)
{
    auto G = GridOf({{"a"}, {"b"}, {"c"}}, 1);
    TFilterData* F = G->Filter()->Add();
    F->Condition = "a";
    std::vector<int> Asked;
    G->OnCustomFilter = [&](TObject*, int ARow, bool& Accept) {
        Asked.push_back(ARow);
        if (ARow == 3)
            Accept = true;
    };
    G->SetFilterActive(true);
    EXPECT_EQ(Asked, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ColumnOf(*G, 0, 1), (std::vector<String>{"a", "c"}));
}

// Three data rows report 33, 67 and 100 as each row is done, then a final 100.
TEST(GridFilter, ProgressReachesOneHundredAndIsSilentWithoutNormalRows)
{
    auto G = GridOf({{"1"}, {"2"}, {"3"}}, 1);
    G->Filter()->Add()->Condition = ">1";
    std::vector<short> Progress;
    G->OnFilterProgress = [&](TObject*, short P) { Progress.push_back(P); };
    G->SetFilterActive(true);
    EXPECT_EQ(Progress, (std::vector<short>{33, 67, 100, 100}));

    // This grid has no normal rows left to filter, and it reports no progress at all.
    auto Empty = MakeGrid(2, 2, 0, 1);
    Empty->SetFixedFooters(1);
    Empty->Filter()->Add()->Condition = "x";
    int Calls = 0;
    Empty->OnFilterProgress = [&](TObject*, short) { ++Calls; };
    Empty->SetFilterActive(true);
    EXPECT_EQ(Calls, 0);
}

// The row heightened to 41 and the coloured cell (1, 4) both lie in rows the filter hides, so
// turning it off must restore their height and properties.
TEST(GridFilter, OffGivesBackRowsWithObjectsAndHeights)
{
    auto G = GridOf({{"keep", "1"}, {"drop", "2"}, {"keep", "3"}, {"drop", "4"}, {"keep", "5"}}, 1);
    G->SetRowHeights(2, 41);
    G->SetCellBrushColor(1, 4, clRed);
    const long Live = TCellProperties::LiveCount();
    const TTextTable Before = RowsOf(*G);
    G->Filter()->Add()->Condition = "keep";
    G->SetFilterActive(true);
    EXPECT_TRUE(G->FilterActive());
    EXPECT_EQ(ColumnOf(*G, 1, 1), (std::vector<String>{"1", "3", "5"}));
    EXPECT_EQ(G->HiddenRowCount(), 2);
    G->SetFilterActive(false);
    EXPECT_EQ(RowsOf(*G), Before);
    EXPECT_EQ(G->RowHeights(2), 41);
    EXPECT_EQ(G->GetCellBrushColor(1, 4), clRed);
    // An unchanged count shows that hiding and giving back rows leaves no cell property object
    // created or freed on balance.
    EXPECT_EQ(TCellProperties::LiveCount(), Live);
    EXPECT_EQ(G->HiddenRowCount(), 0);
}

// Contracting the node hides its three child rows, leaving 8 − 3 = 5 rows; "!y" then hides only
// the y row among the rows still shown.
TEST(GridFilter, ContractedNodesLoseAndMisplaceNoRow)
{
    // Rows 1..4 are a node contracted over rows 2..4; the filter hides rows
    // after the node, which are named by their real rows.
    auto G = GridOf({{"", "N"}, {"", "c1"}, {"", "c2"}, {"", "c3"}, {"", "x"}, {"", "y"}, {"", "x"}}, 1);
    G->AddNode(1, 4);
    const TTextTable Before = RowsOf(*G);
    G->ContractNode(1);
    EXPECT_EQ(G->RowCount(), 5);
    TFilterData* F = G->Filter()->Add();
    F->Column = 1;
    F->Condition = "!y";
    G->SetFilterActive(true);
    EXPECT_EQ(ColumnOf(*G, 1, 1), (std::vector<String>{"N", "x", "x"}));
    G->SetFilterActive(false);
    // Switching the filter off gives back every row, the node's children included, and leaves the
    // node expanded.
    EXPECT_EQ(RowsOf(*G), Before);
    EXPECT_FALSE(G->IsNodeContracted(1));
}

// Rows are 1 N, 2 c1, 3 c2, 4 x, 5 y, 6 m, 7 y and 8 x.
TEST(GridFilter, OffGivesBackContractedAndHiddenRowsWithHeightsAndMarks)
{
    // A node contracted over rows of heights of their own, a marked row
    // hidden by hand, then the filter over rows of the default height: off
    // gives every row back in its place with its texts, height and mark.
    auto G = GridOf({{"", "N"}, {"", "c1"}, {"", "c2"}, {"", "x"}, {"", "y"}, {"", "m"}, {"", "y"}, {"", "x"}}, 1);
    G->ShowModified()->Enabled = true;
    G->SetRowHeights(2, 31);
    G->SetRowHeights(3, 32);
    G->SetRowModified(6, true);
    G->SetRowModified(7, true);
    G->AddNode(1, 3);
    const TTextTable Before = RowsOf(*G);
    std::vector<int> Heights;
    for (int R = 0; R < G->RowCount(); ++R)
        Heights.push_back(G->RowHeights(R));
    // After the node hides rows 2 and 3, row 6 is hidden by hand and the filter hides rows 5 and
    // 7, making the five hidden rows checked below.
    G->ContractNode(1);
    G->HideRows(6, 6);
    TFilterData* F = G->Filter()->Add();
    F->Column = 1;
    F->Condition = "!y";
    G->SetFilterActive(true);
    EXPECT_EQ(ColumnOf(*G, 1, 1), (std::vector<String>{"N", "x", "x"}));
    EXPECT_EQ(G->HiddenRowCount(), 5);
    G->SetFilterActive(false);
    EXPECT_EQ(RowsOf(*G), Before);
    EXPECT_EQ(G->HiddenRowCount(), 0);
    for (int R = 0; R < G->RowCount(); ++R) {
        EXPECT_EQ(G->RowHeights(R), Heights[static_cast<std::size_t>(R)]) << "row " << R;
        // Row 6 was hidden by hand and row 7 by the filter, and both must come back still marked
        // as modified.
        EXPECT_EQ(G->IsRowModified(R), R == 6 || R == 7) << "row " << R;
    }
}

// Every field of A is set before Assign and each one is checked on B, so a field that Assign did
// not copy shows up as a mismatch.
TEST(GridFilter, FilterDataAssignCopiesEverySetting)
{
    TFilterData A;
    A.Column = 4;
    A.Condition = ">3";
    A.CaseSensitive = false;
    A.Data = fcStripHTML;
    A.Prefix = "$";
    A.Suffix = "%";
    A.Operation = foXOR;
    TFilterData B;
    B.Assign(&A);
    EXPECT_EQ(B.Column, 4);
    EXPECT_EQ(B.Condition, ">3");
    EXPECT_FALSE(B.CaseSensitive);
    EXPECT_EQ(B.Data, fcStripHTML);
    EXPECT_EQ(B.Prefix, "$");
    EXPECT_EQ(B.Suffix, "%");
    EXPECT_EQ(B.Operation, foXOR);
}

} // namespace
