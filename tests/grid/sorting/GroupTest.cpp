// Grouping rows under node headers, with and without summary rows, merged
// and coloured headers, a second level, and taking it all away again.

#include <gtest/gtest.h>

#include "tests/grid/sorting/SortingHelpers.h"

namespace {

// One fixed row; column 3 holds the group values A, A, B, C (given out of
// order, so that the grouping sorts first).
std::unique_ptr<TProStringGrid> LetterGrid()
{
    // The second argument gives the grid one fixed row, so data rows are 1 to 4 and row 0 holds
    // the header texts H0 to H4 that later checks read back.
    return GridOf({{"", "r1", "x1", "B", "y1"},
                   {"", "r2", "x2", "A", "y2"},
                   {"", "r3", "x3", "C", "y3"},
                   {"", "r4", "x4", "A", "y4"}},
                  1);
}

// Expected shape of one row below the fixed row, used by ExpectLayout.
struct TLayoutRow {
    char Kind;    // 'h' header node, 's' summary, 'r' group row
    String Col1;  // text of column 1
};

// Row R of the grid is matched with Rows[R - 1], since row 0 is the fixed row. The count is
// asserted first so that the loop never reads past the grid's last row.
void ExpectLayout(TProStringGrid& G, const std::vector<TLayoutRow>& Rows, const char* Name)
{
    ASSERT_EQ(G.RowCount() - 1, static_cast<int>(Rows.size())) << Name;
    for (std::size_t I = 0; I < Rows.size(); ++I) {
        const int R = static_cast<int>(I) + 1;
        // A row is checked as a node before it is checked as a summary, so a row that reports both
        // is counted as 'h'.
        const char Kind = G.IsNodeRow(R) ? 'h' : (G.IsSummaryRow(R) ? 's' : 'r');
        EXPECT_EQ(Kind, Rows[I].Kind) << Name << " row " << R;
        // Header rows show the group value in column 1, group rows their own name (r1 to r4) and
        // summary rows nothing.
        EXPECT_EQ(G.Cells(1, R), Rows[I].Col1) << Name << " row " << R;
    }
}

// Each pass of the loop builds a fresh grid, so the Summary setting of one pass never carries into
// the next.
TEST(GridGroup, LettersWithAndWithoutSummary)
{
    for (bool Summary : {true, false}) {
        auto G = LetterGrid();
        G->Grouping()->Summary = Summary;
        // Grouping by column 3 removes that column: five columns become four, and what was column
        // 4 moves to index 3, which is why the header cell there reads H4.
        G->Group(3);
        EXPECT_EQ(G->GroupColumn(), 3);
        EXPECT_EQ(G->ColCount(), 4);
        EXPECT_EQ(G->Cells(3, 0), "H4"); // column 4 moved left
        if (Summary) {
            // Rows of one group keep their first relative order (r2 before r4, both A). Three
            // groups of 2, 1 and 1 rows, plus three headers and three summaries, give 10 rows
            // below the fixed row.
            ExpectLayout(*G,
                         {{'h', "A"}, {'r', "r2"}, {'r', "r4"}, {'s', ""}, {'h', "B"}, {'r', "r1"}, {'s', ""},
                          {'h', "C"}, {'r', "r3"}, {'s', ""}},
                         "summary");
            // A span counts the header and its group rows but not the summary row. A spans rows 1
            // to 3, its summary is row 4, so B's header is row 5.
            EXPECT_EQ(G->GetNodeSpan(1), 3);
            EXPECT_EQ(G->GetNodeSpan(5), 2);
            EXPECT_EQ(G->GetNodeSpan(8), 2);
        } else {
            // Without summaries the layout has 4 data rows and 3 headers, 7 in all, and B's header
            // moves up to row 4.
            ExpectLayout(*G, {{'h', "A"}, {'r', "r2"}, {'r', "r4"}, {'h', "B"}, {'r', "r1"}, {'h', "C"}, {'r', "r3"}},
                         "no summary");
            EXPECT_EQ(G->GetNodeSpan(1), 3);
            EXPECT_EQ(G->GetNodeSpan(4), 2);
            EXPECT_EQ(G->GetNodeSpan(6), 2);
        }
        // After grouping, the current row is the first header row.
        EXPECT_EQ(G->Row(), 1);
    }
}

TEST(GridGroup, UnGroupRestoresCountsTextsAndTheColumn)
{
    for (bool Summary : {true, false}) {
        // The count is taken before the grid exists, so the later comparison proves that grouping
        // and ungrouping free every cell property object they create.
        const long Live = TCellProperties::LiveCount();
        auto G = LetterGrid();
        // One footer and six rows in total make row 5 the footer, below data rows 1 to 4.
        G->SetFixedFooters(1);
        G->SetRowCount(6);
        G->SetCells(3, 5, "foot3");
        G->SetColWidths(3, 77);
        G->Grouping()->Summary = Summary;
        G->Grouping()->HeaderColor = clRed;
        G->Grouping()->SummaryColor = clGreen;
        // Rows 1..4 sorted by column 3 is what the ungrouped grid holds.
        G->SortSettings()->Column = 3;
        // Grouping sorts by the group column, so the sorted ungrouped grid is the state that
        // UnGroup must return to.
        G->SortRows();
        const TTextTable Sorted = RowsOf(*G);
        G->Group(3);
        EXPECT_EQ(G->Cells(3, G->RowCount() - 1), "");   // the removed column's footer cell
        G->UnGroup();
        EXPECT_EQ(G->GroupColumn(), -1);
        // UnGroup drops every header and summary row and puts column 3 back with its width, so the
        // counts and the width match the values set before grouping.
        EXPECT_EQ(G->RowCount(), 6);
        EXPECT_EQ(G->ColCount(), 5);
        EXPECT_EQ(G->ColWidths(3), 77);
        EXPECT_EQ(RowsOf(*G), Sorted) << "summary " << Summary;
        EXPECT_EQ(G->Nodes().NodeCount(), 0);
        // Destroying the grid here lets the live count drop before it is compared.
        G.reset();
        EXPECT_EQ(TCellProperties::LiveCount(), Live) << "summary " << Summary;
    }
}

// When column 1 itself is grouped, the three columns become two and the row texts q, r and p shift
// into column 1.
TEST(GridGroup, ByColumnOneTheValueEndsInColumnOne)
{
    auto G = GridOf({{"", "B", "p"}, {"", "A", "q"}, {"", "A", "r"}}, 1);
    const TTextTable Original = RowsOf(*G);
    G->Group(1);
    EXPECT_EQ(G->ColCount(), 2);
    ExpectLayout(*G, {{'h', "A"}, {'r', "q"}, {'r', "r"}, {'h', "B"}, {'r', "p"}}, "column 1");
    G->UnGroup();
    // UnGroup gives the column back but keeps the rows in grouped order: A rows first, not the
    // first B, A, A order.
    EXPECT_EQ(RowsOf(*G), (TTextTable{{"H0", "H1", "H2"}, {"", "A", "q"}, {"", "A", "r"}, {"", "B", "p"}}));
    EXPECT_EQ(G->RowCount(), static_cast<int>(Original.size()));
}

// Each header row is merged from column 1, and MergedSpan(...).x is expected to equal ColCount() -
// 2, which is 2 for the four columns left after grouping.
TEST(GridGroup, MergedHeadersCarryTheHeaderColours)
{
    auto G = LetterGrid();
    G->Grouping()->MergeHeader = true;
    G->Grouping()->HeaderColor = clYellow;
    G->Grouping()->MergeSummary = true;   // without Summary: nothing merged for it
    G->Group(3);
    for (int R = 1; R < G->RowCount(); ++R) {
        if (G->IsNodeRow(R)) {
            EXPECT_TRUE(G->IsMergedCell(1, R)) << R;
            EXPECT_EQ(G->MergedSpan(1, R).x, G->ColCount() - 2) << R;
            EXPECT_EQ(G->GetCellBrushColor(1, R), clYellow) << R;
        } else {
            // Only header rows are merged; group rows are not, and with Summary off there are no
            // summary rows to merge.
            EXPECT_FALSE(G->IsMergedCell(1, R)) << R;
        }
    }
    // After UnGroup no cell in any row or column is still merged.
    G->UnGroup();
    for (int R = 0; R < G->RowCount(); ++R)
        for (int C = 0; C < G->ColCount(); ++C)
            EXPECT_FALSE(G->IsMergedCell(C, R)) << C << "," << R;
}

// The footer row stays outside the grouping: it keeps "total" and is not merged even with
// MergeSummary. The row above it is the last group's summary, and that row is merged.
TEST(GridGroup, FooterRowsAreNoSummaries)
{
    auto G = LetterGrid();
    G->SetRowCount(6);
    G->SetFixedFooters(1);
    G->SetCells(1, 5, "total");
    G->Grouping()->Summary = true;
    G->Grouping()->MergeSummary = true;
    G->Group(3);
    const int Last = G->RowCount() - 1;
    EXPECT_EQ(G->Cells(1, Last), "total");
    EXPECT_FALSE(G->IsMergedCell(1, Last));
    EXPECT_TRUE(G->IsSummaryRow(Last - 1));
    EXPECT_TRUE(G->IsMergedCell(1, Last - 1));
}

// Each case here is expected to leave the grid unchanged. Column 0 cannot be grouped, and neither
// can column 1 once two columns are fixed.
TEST(GridGroup, NothingToGroupAndColumnZeroDoNothing)
{
    auto G = LetterGrid();
    const TTextTable Before = RowsOf(*G);
    G->Group(0);
    EXPECT_EQ(RowsOf(*G), Before);
    EXPECT_EQ(G->GroupColumn(), -1);

    auto F = LetterGrid();
    F->SetFixedCols(2);
    F->Group(1);
    EXPECT_EQ(RowsOf(*F), Before);

    // A grid of three columns and two rows, one of them a footer: Group(1) keeps both sizes and
    // leaves GroupColumn at -1.
    auto Empty = MakeGrid(3, 2, 0, 1);
    Empty->SetFixedFooters(1);
    Empty->SetCells(1, 1, "foot");
    Empty->Group(1);
    EXPECT_EQ(Empty->RowCount(), 2);
    EXPECT_EQ(Empty->ColCount(), 3);
    EXPECT_EQ(Empty->GroupColumn(), -1);

    auto Plain = LetterGrid();
    // UnGroup on a grid that was never grouped changes nothing.
    Plain->UnGroup();
    EXPECT_EQ(RowsOf(*Plain), Before);
}

TEST(GridGroup, SubGroupAndUngroupLevel)
{
    // Group by column 3, then sub-group by column 1 (now the row names
    // live in column 2 after column 3 is removed... so sub-group column 2).
    auto G = GridOf({{"", "k", "p", "A"}, {"", "k", "q", "A"}, {"", "m", "r", "A"}, {"", "k", "s", "B"}}, 1);
    G->Group(3);
    // Layout: hA, (k,p), (k,q), (m,r), hB, (k,s).
    ASSERT_EQ(G->RowCount(), 7);
    // SubGroup adds a level inside each group. The sub-level values (k, m) and the row texts show
    // in column 2, and column 1 stays empty everywhere except in top-level headers.
    G->SubGroup(1);
    // hA, sub k, p, q, sub m, r, hB, sub k, s
    const std::vector<std::pair<char, String>> Expected = {{'h', "A"}, {'h', ""}, {'r', ""}, {'r', ""}, {'h', ""},
                                                           {'r', ""}, {'h', "B"}, {'h', ""}, {'r', ""}};
    ASSERT_EQ(G->RowCount() - 1, static_cast<int>(Expected.size()));
    for (std::size_t I = 0; I < Expected.size(); ++I) {
        const int R = static_cast<int>(I) + 1;
        EXPECT_EQ(G->IsNodeRow(R) ? 'h' : 'r', Expected[I].first) << R;
        EXPECT_EQ(G->Cells(1, R), Expected[I].second) << R;
    }
    EXPECT_EQ(G->Cells(2, 2), "k");
    EXPECT_EQ(G->Cells(2, 5), "m");
    EXPECT_EQ(G->Cells(2, 8), "k");
    EXPECT_EQ(G->Cells(2, 3), "p");
    // Rows are 1 hA, 2 sub k, 3 p, 4 q, 5 sub m, 6 r, 7 hB, 8 sub k, 9 s. A now spans rows 1 to 6,
    // sub k spans rows 2 to 4 and hB spans rows 7 to 9.
    EXPECT_EQ(G->GetNodeSpan(1), 6);   // grew by the two sub headers
    EXPECT_EQ(G->GetNodeSpan(2), 3);
    EXPECT_EQ(G->GetNodeSpan(5), 2);
    EXPECT_EQ(G->GetNodeSpan(7), 3);

    // Removing level 1 drops the sub headers, going back to 7 rows and to the spans of 4 and 2
    // that A and B had after the first grouping.
    G->UngroupLevel(1);
    ASSERT_EQ(G->RowCount(), 7);
    EXPECT_EQ(ColumnOf(*G, 1, 1), (std::vector<String>{"A", "k", "k", "m", "B", "k"}));
    EXPECT_EQ(G->GetNodeSpan(1), 4);
    EXPECT_EQ(G->GetNodeSpan(5), 2);

    // UnGroup with a sub-level still present removes it first.
    G->SubGroup(1);
    // The rows come back in the grid's first order, which was already sorted by column 3 (A, A, A,
    // B).
    G->UnGroup();
    EXPECT_EQ(RowsOf(*G), (TTextTable{{"H0", "H1", "H2", "H3"},
                                      {"", "k", "p", "A"},
                                      {"", "k", "q", "A"},
                                      {"", "m", "r", "A"},
                                      {"", "k", "s", "B"}}));
    EXPECT_EQ(G->Nodes().NodeCount(), 0);
}

// The live count is read outside the inner block, so the grid is destroyed before the two counts
// are compared.
TEST(GridGroup, SubGroupWithSummaryRowsAndUnGroupBack)
{
    const long Live = TCellProperties::LiveCount();
    {
        auto G = GridOf({{"", "k", "p", "A"}, {"", "m", "q", "A"}, {"", "k", "r", "B"}}, 1);
        const TTextTable Original = RowsOf(*G);
        G->Grouping()->Summary = true;
        G->Group(3);
        // hA, (k,p), (m,q), sA, hB, (k,r), sB
        ASSERT_EQ(G->RowCount(), 8);
        G->SubGroup(1);
        // hA, sub k, p, sub m, q, sA, hB, sub k, r, sB: no summary row of its own for a sub-level.
        const std::vector<char> Kinds = {'h', 'h', 'r', 'h', 'r', 's', 'h', 'h', 'r', 's'};
        ASSERT_EQ(G->RowCount() - 1, static_cast<int>(Kinds.size()));
        for (std::size_t I = 0; I < Kinds.size(); ++I) {
            const int R = static_cast<int>(I) + 1;
            EXPECT_EQ(G->IsNodeRow(R) ? 'h' : (G->IsSummaryRow(R) ? 's' : 'r'), Kinds[I]) << R;
        }
        // Summary rows stay out of spans here too. A spans rows 1 to 5 with its summary at row 6,
        // and B spans rows 7 to 9 with its summary at row 10.
        EXPECT_EQ(G->GetNodeSpan(1), 5);
        EXPECT_EQ(G->GetNodeSpan(2), 2);
        EXPECT_EQ(G->GetNodeSpan(7), 3);
        G->UnGroup();
        // Original is already in column 3 order (A, A, B), so UnGroup restores it exactly.
        EXPECT_EQ(RowsOf(*G), Original);
        EXPECT_EQ(G->Nodes().NodeCount(), 0);
    }
    EXPECT_EQ(TCellProperties::LiveCount(), Live);
}

TEST(GridGroup, AssignKeepsSummary)
{
    TGrouping A;
    TGrouping B;
    A.Summary = true;
    A.MergeHeader = true;
    A.HeaderColor = clRed;
    A.HeaderLineWidth = 5;
    // Assign copies MergeHeader and HeaderColor but leaves Summary and HeaderLineWidth alone: B
    // keeps false and the expected 2, not A's true and 5.
    B.Assign(&A);
    EXPECT_FALSE(B.Summary);
    EXPECT_TRUE(B.MergeHeader);
    EXPECT_EQ(B.HeaderColor, clRed);
    EXPECT_EQ(B.HeaderLineWidth, 2);
}

} // namespace
