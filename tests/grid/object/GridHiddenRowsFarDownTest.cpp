// Hidden rows far down a grid of more than a million rows: rows on both
// sides of 524,288 and 1,048,576 (where an index's low bits carry into its
// high ones) hidden, renumbered by rows inserted and removed above them, and
// shown again, each step compared with a plain model of the rows.

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/Grids.h"

namespace {

constexpr int Total = 1200000;

// The texts of the rows that hold one and the hidden rows, by real row.
struct TModel {
    int Rows = Total;
    std::map<int, String> Texts;
    std::set<int> Hidden;

    // The real row shown at display row D.
    int ShownAt(int D) const
    {
        int R = D;
        for (const int H : Hidden)
            if (H <= R)
                ++R;
        return R;
    }
    // Real rows from At on move by Delta (rows below At that go are gone).
    void Shift(int At, int Delta)
    {
        std::map<int, String> T;
        for (const auto& [R, S] : Texts)
            T[R >= At ? R + Delta : R] = S;
        Texts.swap(T);
        std::set<int> H;
        for (const int R : Hidden)
            H.insert(R >= At ? R + Delta : R);
        Hidden.swap(H);
        Rows += Delta;
    }
};

// The first difference between the grid and the model; empty when none.
String Compare(TProStringGrid& G, const TModel& M)
{
    if (G.RowCount() + G.HiddenRowCount() != M.Rows)
        return "rows " + std::to_string(G.RowCount() + G.HiddenRowCount()) + " vs " + std::to_string(M.Rows);
    std::vector<int> Stored;
    for (const auto& Item : G.HiddenRows())
        Stored.push_back(Item->Idx);
    if (Stored != std::vector<int>(M.Hidden.begin(), M.Hidden.end()))
        return "hidden rows differ (" + std::to_string(Stored.size()) + " stored)";
    for (const auto& [R, Text] : M.Texts) {
        const bool Hidden = M.Hidden.count(R) > 0;
        const String Where = "real row " + std::to_string(R);
        if (G.IsHiddenRow(R) != Hidden)
            return Where + ": hidden " + std::to_string(G.IsHiddenRow(R));
        if (G.ReadRealCellText(0, R) != Text)
            return Where + " reads " + G.ReadRealCellText(0, R);
        const int Above = static_cast<int>(std::distance(M.Hidden.begin(), M.Hidden.lower_bound(R)));
        if (G.RealToDisplayRow(R) != R - Above)
            return Where + " shown at " + std::to_string(G.RealToDisplayRow(R));
        if (!Hidden && (G.DisplayToRealRow(R - Above) != R || G.Cells(0, R - Above) != Text))
            return Where + ": display row " + std::to_string(R - Above) + " is real row "
                + std::to_string(G.DisplayToRealRow(R - Above)) + ", " + G.Cells(0, R - Above);
    }
    return "";
}

TEST(GridHiddenRowsFarDown, IndexesPastHalfAMillionSurviveHidingRenumberingAndShowing)
{
    auto G = MakeGrid(2, Total);
    TModel M;
    std::vector<int> Written{0, 99, 100, 101, 1048574, 1048575, 1048576, 1048577, 1100000, Total - 1};
    for (int R = 524270; R <= 524310; ++R)
        Written.push_back(R);
    for (const int R : Written) {
        M.Texts[R] = "r" + std::to_string(R);
        G->SetCells(0, R, M.Texts[R]);
    }
    ASSERT_EQ(Compare(*G, M), "");

    struct TStep {
        const char* What;
        void (*Run)(TProStringGrid& G, TModel& M);
    };
    const TStep Steps[] = {
        {"a list across both carries",
         [](TProStringGrid& G, TModel& M) {
             const std::vector<int> List{100, 524287, 524288, 524290, 1048575, 1048576, 1100000};
             G.HideRowList(List);
             M.Hidden.insert(List.begin(), List.end());
         }},
        {"a range across the first carry, some of it hidden already",
         [](TProStringGrid& G, TModel& M) {
             G.HideRows(524280, 524300);
             for (int R = 524280; R <= 524300; ++R)
                 M.Hidden.insert(R);
         }},
        {"rows inserted above carry the hidden ones over",
         [](TProStringGrid& G, TModel& M) {
             const int At = M.ShownAt(50);
             G.InsertRows(50, 9);
             M.Shift(At, 9);
         }},
        {"rows removed above bring them back under",
         [](TProStringGrid& G, TModel& M) {
             // Display rows 60..64 are shown real rows 60..64 (the first
             // hidden row lies further down).
             G.RemoveRows(60, 5);
             std::map<int, String> T;
             for (const auto& [R, S] : M.Texts)
                 if (R < 60 || R > 64)
                     T[R] = S;
             M.Texts.swap(T);
             M.Shift(65, -5);
         }},
        {"a range shown again across the first carry",
         [](TProStringGrid& G, TModel& M) {
             const int First = *M.Hidden.lower_bound(524284);
             G.UnHideRows(First, First + 10);
             for (int R = First; R <= First + 10; ++R)
                 M.Hidden.erase(R);
         }},
        {"every row shown again",
         [](TProStringGrid& G, TModel& M) {
             G.UnHideRowsAll();
             M.Hidden.clear();
         }},
    };
    for (const TStep& Step : Steps) {
        Step.Run(*G, M);
        ASSERT_EQ(Compare(*G, M), "") << Step.What;
    }
}

} // namespace
