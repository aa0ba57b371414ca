// Text search in the grid, the search footer's handling, the highlighting
// of matches and the incremental search in a sorted column.

#include <algorithm>

#include "framework/Codepage.h"
#include "framework/StrUtils.h"
#include "grid/core/GridSorter.h"
#include "grid/core/HtmlStrip.h"
#include "grid/core/HtmlTextRoutines.h"
#include "grid/core/MouseActions.h"
#include "grid/core/ProGrid.h"
#include "grid/core/SearchFooter.h"
#include "grid/interaction/GridSearchBar.h"
#include "grid/interaction/SearchPanel.h"

namespace {

// The search text of the running search, as CellMatchesSearch compares it
// (upper-cased unless the search is case sensitive).
String& CurrentSearchText()
{
    // Function-local static, so one search text is shared by every grid in the process.
    // SearchCells stores it and CellMatchesSearch reads it, so a match test only means something
    // after a SearchCells call has set the text.
    static String Text;
    return Text;
}

// Upper case by the locale's rules, through the wide form of the text.
String LocaleUpper(const String& S)
{
    // Goes through the wide form so CharUpperBuffW can apply the locale's upper-casing to the
    // whole text in place.
    WideString W = StrToWide(S);
    if (!W.empty())
        CharUpperBuffW(W.data(), static_cast<DWORD>(W.size()));
    return WideToStr(W);
}

} // namespace

// ---------------------------------------------------------------------------
// Searching

TGridCoord TGridSearchBar::SearchFrom(TGridCoord Start, const String& Text, TGridCoord& Found, TFindParams Options)
{
    // Progress is reported once before the search, once per row inside SearchCells, and once at
    // the end with a value that depends on whether a cell was found.
    G.ReportProgress(0, 0);
    SearchCells(Start, Text, Found, Options);
    G.ReportProgress(Found.X < 0 ? 2 : 4, 0);
    return Found;
}

TGridCoord TGridSearchBar::SearchCells(TGridCoord Start, const String& Text, TGridCoord& Found, TFindParams Options)
{
    // Reset first, so every early return below reports "not found" as {-1, -1}.
    Found = TGridCoord{-1, -1};
    G.SearchOptions = Options;
    // The search text is upper-cased once here, so each cell test only has to upper-case the cell.
    CurrentSearchText() = (Options & soCaseSensitive) ? Text : LocaleUpper(Text);
    const int FixedC = G.FixedCols();
    const int FixedR = G.FixedRows();
    // A grid made only of fixed columns or fixed rows has no cells to search.
    if (FixedC >= G.ColCount() || FixedR >= G.RowCount())
        return Found;
    int C1 = FixedC;
    // The range leaves out the right fixed columns and the footer rows.
    int C2 = G.ColCount() - G.FixedRightCols() - 1;
    const int R1 = FixedR;
    int R2 = G.RowCount() - G.FixedFooters() - 1;
    // With nodes the range reaches as far as the hidden rows, but never
    // beyond the grid's last row.
    if (G.HasNodes())
        R2 = std::min(R2 + G.HiddenRowCount(), G.RowCount() - 1);
    if (C2 < C1 || R2 < R1)
        return Found;
    const bool Back = (Options & soBackward) != 0;
    int C;
    int R;
    // A start of {-1, -1} means a fresh search, from the first cell, or from the last cell when
    // going backward.
    if (Start.X == -1 && Start.Y == -1) {
        C = Back ? C2 : C1;
        R = Back ? R2 : R1;
    } else if (!Back) {
        // The order is column by column, with rows inside each column. Example with R1 1 and R2 9:
        // a start of {2, 4} resumes at {2, 5}, a start of {2, 9} moves to {3, 1}, and a start left
        // of C1 begins at {C1, R1}.
        if (Start.Y >= R1 && Start.Y < R2 && Start.X >= C1) {
            C = Start.X;
            R = Start.Y + 1;
        } else if (Start.X >= C1) {
            C = Start.X + 1;
            R = R1;
        } else {
            C = C1;
            R = R1;
        }
    } else {
        // Mirror of the forward case. Example with R1 1: a start of {2, 1} resumes at {1, R2}.
        if (Start.Y > R1 && Start.Y <= R2 && Start.X <= C2) {
            C = Start.X;
            R = Start.Y - 1;
        } else if (Start.X <= C2) {
            C = Start.X - 1;
            R = R2;
        } else {
            C = C2;
            R = R2;
        }
    }
    // Pinning the column replaces the C chosen above, but R stays. So in one-column mode, a start
    // on the last row continues from R1 in the same column. A preset column outside the grid
    // leaves the full range in place.
    if (Options & soPresetColumn) {
        if (PresetSearchColumn >= 0 && PresetSearchColumn < G.ColCount())
            C = C1 = C2 = PresetSearchColumn;
    } else if (Options & soCurrentColOnly)
        C = C1 = C2 = G.Col();
    while (C >= C1 && C <= C2) {
        while (R >= R1 && R <= R2) {
            G.ReportProgress(1, R);
            if (CellMatchesSearch(C, R)) {
                Found = TGridCoord{C, R};
                G.LastFoundCell = Found;
                if (Options & soSelectFound) {
                    // With disjunct row selection, the selection is replaced by the found row
                    // alone; otherwise the current cell moves to the match.
                    if (G.MouseActions()->DisjunctRowSelect()) {
                        G.ClearRowSelection();
                        G.SetRowSelected(R, true);
                    } else {
                        G.SetCurrentRow(R);
                        G.SetCol(C);
                    }
                }
                return Found;
            }
            R += Back ? -1 : 1;
        }
        // Each new column starts again at its top edge, or at its bottom edge going backward.
        R = Back ? R2 : R1;
        C += Back ? -1 : 1;
    }
    return Found;
}

bool TGridSearchBar::CellMatchesSearch(int ACol, int ARow)
{
    // The search coordinates are display columns, so the text is read through RealColIndex.
    String S = G.ReadCellText(G.RealColIndex(ACol), ARow);
    // The cell gets the same upper-casing that SearchCells applied to the search text.
    if (!(G.SearchOptions & soCaseSensitive))
        S = LocaleUpper(S);
    if (G.SearchOptions & soPlainText)
        S = HtmlToPlainText(S);
    const String& Find = CurrentSearchText();
    // A search text of two double quotes matches only empty cells.
    if (Find == "\"\"")
        return S.empty();
    const size_t P = S.find(Find);
    // Example: cell "ABC" with find "BC" gives P = 1, which matches unless soAtStart is set.
    if (G.SearchOptions & soAtStart)
        return P == 0;
    return P != String::npos;
}

void TGridSearchBar::DoSearchFooterAction(const String& Value, int ACol, int ARow, TSearchAction Action)
{
    if (G.OnSearchFooterAction)
        G.OnSearchFooterAction(&G, Value, ACol, ARow, Action);
}

namespace {

// The options of a search from the footer, built fresh each time.
TFindParams FooterSearchOptions(TProStringGrid* Grid)
{
    // soSelectFound is always on. Plain text is used while the highlight button is down, so the
    // tags HighlightMatches writes into cells take no part in the comparison.
    TSearchPanel* Panel = Grid->SearchBar().Panel();
    TSearchFooter* F = Grid->SearchFooter();
    TFindParams O = soSelectFound;
    if (Panel->HighlightButton()->Down())
        O |= soPlainText;
    if (Panel->MatchCaseBox()->Checked())
        O |= soCaseSensitive;
    if (F->SearchActiveColumnOnly())
        O |= soCurrentColOnly;
    if (F->SearchMatchStart())
        O |= soAtStart;
    // An in-range footer column also sets PresetSearchColumn as a side effect. Otherwise the old
    // PresetSearchColumn stays but goes unused, because the flag is not set.
    if (F->SearchColumn() >= 0 && F->SearchColumn() < Grid->ColCount()) {
        O |= soPresetColumn;
        Grid->SearchBar().PresetSearchColumn = F->SearchColumn();
    }
    return O;
}

// Keeps the current row clear of the search bar.
void KeepRowAboveBar(TProStringGrid* Grid)
{
    // Example: TopRow 5 and 10 visible rows means a current row above 13 scrolls TopRow to 7,
    // capped at the last row. This only happens when not all rows fit.
    if (Grid->Row() > Grid->TopRow() + Grid->VisibleRowCount() - 2
        && Grid->VisibleRowCount() + Grid->FixedRows() < Grid->RowCount())
        Grid->SetTopRow(std::min(Grid->TopRow() + 2, Grid->RowCount() - 1));
}

} // namespace

void TGridSearchBar::SearchEditChanged(const String& Value)
{
    bool DefaultSearch = true;
    // The handler can clear DefaultSearch to take over the search.
    if (G.OnSearchEditChange)
        G.OnSearchEditChange(&G, Value, DefaultSearch);
    // Without AutoSearch, typing does not search; only the find buttons do.
    if (!DefaultSearch || !G.SearchFooter()->AutoSearch)
        return;
    TRetEdit* Edit = Panel()->SearchEdit();
    if (!Value.empty()) {
        TGridCoord Found;
        // Every change searches from the start, so a longer text re-finds the first match. The
        // assignment also sets LastFoundCell to {-1, -1} on no match, because SearchCells writes
        // it only on a hit.
        G.LastFoundCell = SearchFrom(TGridCoord{-1, -1}, Value, Found, FooterSearchOptions(&G));
        G.DoSearchFooterAction(Value, G.LastFoundCell.X, G.LastFoundCell.Y, saFindFirst);
        if (G.LastFoundCell.X < 0) {
            Edit->SetColor(clRed);
            RemoveHighlights(false);
        } else {
            Edit->SetColor(clWindow);
            G.ScrollToCell(G.LastFoundCell.X, G.LastFoundCell.Y);
            // Old highlights go before the new ones are drawn, so only the current text is
            // highlighted.
            RemoveHighlights(false);
            if (Panel()->HighlightButton()->Down())
                HighlightMatches(false, false, Value);
        }
    } else {
        Edit->SetColor(clWindow);
        RemoveHighlights(false);
    }
    KeepRowAboveBar(&G);
}

void TGridSearchBar::SearchFooterFindNext()
{
    const String Text = Panel()->SearchEdit()->Text();
    // Without AutoSearch, a changed text restarts from the first cell. With AutoSearch, the edit
    // change has already placed LastFoundCell on the first match.
    if (!G.SearchFooter()->AutoSearch) {
        if (Text != G.SearchFooter()->LastSearch)
            G.LastFoundCell = TGridCoord{-1, -1};
        G.SearchFooter()->LastSearch = Text;
    }
    TGridCoord Found;
    // A miss leaves LastFoundCell at {-1, -1}, so the next press starts over from the first cell.
    G.LastFoundCell = SearchFrom(G.LastFoundCell, Text, Found, FooterSearchOptions(&G));
    if (G.LastFoundCell.X >= 0)
        G.ScrollToCell(G.LastFoundCell.X, G.LastFoundCell.Y);
    KeepRowAboveBar(&G);
    G.DoSearchFooterAction(Text, G.LastFoundCell.X, G.LastFoundCell.Y, saFindNext);
}

void TGridSearchBar::SearchFooterFindPrevious()
{
    const String Text = Panel()->SearchEdit()->Text();
    if (!G.SearchFooter()->AutoSearch) {
        if (Text != G.SearchFooter()->LastSearch)
            G.LastFoundCell = TGridCoord{-1, -1};
        G.SearchFooter()->LastSearch = Text;
    }
    TGridCoord Found;
    // Same as FindNext but backward; a miss makes the next press start from the last cell.
    G.LastFoundCell = SearchFrom(G.LastFoundCell, Text, Found, FooterSearchOptions(&G) | soBackward);
    KeepRowAboveBar(&G);
    if (G.LastFoundCell.X >= 0)
        G.ScrollToCell(G.LastFoundCell.X, G.LastFoundCell.Y);
    G.DoSearchFooterAction(Text, G.LastFoundCell.X, G.LastFoundCell.Y, saFindPrevious);
}

void TGridSearchBar::SearchFooterHighlight()
{
    if (Panel()->HighlightButton()->Down())
        HighlightMatches(false, false, Panel()->SearchEdit()->Text());
    else
        RemoveHighlights(false);
}

void TGridSearchBar::SearchFooterClose()
{
    // The close event runs before the footer is hidden.
    if (G.OnSearchFooterClose)
        G.OnSearchFooterClose(&G);
    G.SearchFooter()->SetVisible(false);
}

// ---------------------------------------------------------------------------
// The panel

TSearchPanel* TGridSearchBar::Panel()
{
    // Made on first call, hidden and with zero height until Update shows it.
    if (!FPanel) {
        FPanel = new TSearchPanel(&G);   // owned by the grid
        FPanel->SetVisible(false);
        FPanel->SetHeight(0);
        FPanel->SetParent(&G);
        FPanel->SetAlign(alBottom);
        // The panel's buttons and edit are routed through the grid's own search members.
        FPanel->OnFindNext = [this](TObject*) { G.SearchFooterFindNext(); };
        FPanel->OnFindPrevious = [this](TObject*) { G.SearchFooterFindPrevious(); };
        FPanel->OnEditChange = [this](TObject*) { G.SearchEditChanged(FPanel->SearchEdit()->Text()); };
        FPanel->OnClose = [this](TObject*) { G.SearchFooterClose(); };
        FPanel->OnHighlight = [this](TObject*) { G.SearchFooterHighlight(); };
    }
    return FPanel;
}

// Stays null until Panel() is first called.
TControl* TGridSearchBar::MadeStrip() const { return FPanel; }

void TGridSearchBar::Update()
{
    TSearchFooter* F = G.SearchFooter();
    // Nothing to show and nothing made yet: the panel waits for its first use.
    if (!FPanel && !F->Visible())
        return;
    TSearchPanel* P = Panel();
    // Kept so the host is told only when the bar's height moved the cell area's bottom edge.
    const TRect AreaBefore = Host.CellArea();
    // The footer is being hidden while highlights show, so they are taken out of the cells first.
    if (P->HighlightButton()->Down() && P->Visible() && !F->Visible())
        G.RemoveHighlights(false);
    P->SetColor(F->Color());
    P->SetColorTo(F->ColorTo());
    P->SetVisible(F->Visible());
    P->FindNextButton()->SetCaption(F->FindNextCaption());
    P->FindPrevButton()->SetCaption(F->FindPrevCaption());
    P->MatchCaseBox()->SetCaption(F->MatchCaseCaption());
    P->HighlightButton()->SetCaption(F->HighLightCaption());
    const std::pair<TProGridButton*, String> Hints[] = {{P->CloseButton(), F->HintClose()},
                                                         {P->FindNextButton(), F->HintFindNext()},
                                                         {P->FindPrevButton(), F->HintFindPrev()},
                                                         {P->HighlightButton(), F->HintHighlight()}};
    for (const auto& [Button, Hint] : Hints) {
        Button->SetHint(Hint);
        // A hint is shown only when it has text.
        Button->SetShowHint(!Hint.empty());
    }
    P->Font()->Assign(F->Font());
    TProGridButton* Buttons[] = {P->FindNextButton(), P->FindPrevButton(), P->HighlightButton()};
    for (TProGridButton* B : Buttons) {
        // Theme adaptation comes first; otherwise the control style picks flat or themed buttons.
        if (G.AutoThemeAdapt) {
            B->SetAutoThemeAdapt(true);
            B->SetFlat(true);
        } else if (G.ControlLook()->ControlStyle() == csFlat)
            B->SetFlat(true);
        else if (G.ControlLook()->ControlStyle() == csWinXP) {
            B->SetAutoXPStyle(true);
            B->SetFlat(false);
        } else if (G.ControlLook()->ControlStyle() == csClassic) {
            B->SetAutoXPStyle(false);
            B->SetFlat(false);
        }
    }
    P->HighlightButton()->SetVisible(F->ShowHighLight());
    P->CloseButton()->SetVisible(F->ShowClose());
    P->MatchCaseBox()->SetVisible(F->ShowMatchCase());
    P->FindPrevButton()->SetVisible(F->ShowFindPrev());
    P->FindNextButton()->SetVisible(F->ShowFindNext());
    TCheckBox* Box = P->MatchCaseBox();
    // A hidden check box gets zero height, and it sits further left when the highlight button is
    // hidden.
    Box->SetBounds(Box->Left(), Box->Top(), Box->Width(), F->ShowMatchCase() ? 17 : 0);
    P->SetControlLeft(Box, F->ShowHighLight() ? 425 : 330);
    for (TProGridButton* B : Buttons)
        B->SetBounds(B->Left(), B->Top(), B->Width(), B->Visible() ? 23 : 0);
    // The panel is docked at the bottom, so this height change resizes the grid's cell area.
    P->SetHeight(F->Visible() ? 32 : 0);
    if (Host.CellArea().bottom != AreaBefore.bottom)
        Host.CellAreaChanged();
}

// ---------------------------------------------------------------------------
// Highlighting

void TGridSearchBar::HighlightMatches(bool WholeGrid, bool CaseSensitive, const String& Text)
{
    const int C1 = WholeGrid ? 0 : G.FixedCols();
    // Without WholeGrid the column range is widened by HiddenColCount and capped at ColCount - 1
    // in the loop. Example: 8 columns, 1 right fixed and 2 hidden give C2 = 8, capped to 7.
    const int C2 = WholeGrid ? G.ColCount() - 1 : G.ColCount() - G.FixedRightCols() - 1 + G.HiddenColCount();
    const int R1 = WholeGrid ? 0 : G.FixedRows();
    const int R2 = WholeGrid ? G.RowCount() - 1 : G.RowCount() - G.FixedFooters() - 1;
    for (int R = R1; R <= R2; ++R)
        for (int C = C1; C <= std::min(C2, G.ColCount() - 1); ++C) {
            // Cells are read by plain index here, not through RealColIndex.
            const String S = G.ReadCellText(C, R);
            const String H = HighlightHtmlText(S, Text, "hi", CaseSensitive);
            // An unchanged text means the cell had no match.
            if (H != S) {
                G.WriteCellText(C, R, H);
                FHighlights.emplace_back(S, H);
            }
        }
}

void TGridSearchBar::RemoveHighlights(bool WholeGrid)
{
    const int C1 = WholeGrid ? 0 : G.FixedCols();
    const int C2 = WholeGrid ? G.ColCount() - 1 : G.ColCount() - G.FixedRightCols() - 1 + G.HiddenColCount();
    const int R1 = WholeGrid ? 0 : G.FixedRows();
    const int R2 = WholeGrid ? G.RowCount() - 1 : G.RowCount() - G.FixedFooters() - 1;
    for (int R = R1; R <= R2; ++R)
        for (int C = C1; C <= std::min(C2, G.ColCount() - 1); ++C) {
            // Stops as soon as every recorded highlight has been restored.
            if (FHighlights.empty())
                return;
            // Found by text, not by place: rows may have moved since.
            const String S = G.ReadCellText(C, R);
            // If two cells had the same text they got the same highlighted text; each restore
            // erases one entry, so both cells come back. A cell edited since the highlight matches
            // no entry and keeps its edit.
            const auto It = std::find_if(FHighlights.begin(), FHighlights.end(),
                                         [&](const std::pair<String, String>& E) { return E.second == S; });
            if (It != FHighlights.end()) {
                G.WriteCellText(C, R, It->first);
                FHighlights.erase(It);
            }
        }
    // Entries whose cells were not found, for example edited cells, are dropped.
    FHighlights.clear();
}

// ---------------------------------------------------------------------------
// Incremental search in the sorted column

int TGridSearchBar::FindSortedPrefixRow(const String& Text)
{
    // With fewer than 2 rows there is nothing to search.
    if (G.RowCount() < 2)
        return -1;
    // The column is the first sort index's column when the index is shown (else the first normal
    // column), the sort column otherwise, and the first normal column when sorting is not shown.
    int C;
    if (!G.SortSettings()->Show)
        C = G.FixedCols();
    else if (G.SortSettings()->IndexShow)
        C = G.Sorter().SortIndexes()->Count() > 0 ? G.Sorter().SortIndexes()->GetSortColumn(0) : G.FixedCols();
    else
        C = G.SortSettings()->Column;
    if (C < 0 || C >= G.ColCount())
        return -1;
    // Only the cell is upper-cased, so Text must arrive upper-cased. Example: Text "AB" and cell
    // "<b>abc</b>" give plain "abc", prefix "ab", then "AB", a match. The scan runs through the
    // footer rows as well.
    for (int R = G.FixedRows(); R < G.RowCount(); ++R) {
        const String Plain = HtmlToPlainText(G.ReadCellText(C, R)).substr(0, Text.size());
        if (LocaleUpper(Plain) == Text)
            return R;
    }
    return -1;
}
