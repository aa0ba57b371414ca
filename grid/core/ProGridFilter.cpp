// Filtering: the condition list, the test of one row against it and hiding
// the rows that fail through the hidden-row store, so that switching the
// filter off gives every row back with its data.

#include <algorithm>
#include <cmath>

#include "framework/Codepage.h"
#include "grid/core/ConditionMatch.h"
#include "grid/core/GridCellText.h"
#include "grid/core/GridLocaleFormats.h"
#include "grid/core/ProGrid.h"

// ---------------------------------------------------------------------------
// The condition list

void TFilterData::Assign(const TPersistent* Source)
{
    const auto* S = dynamic_cast<const TFilterData*>(Source);
    if (!S)
        return;
    Column = S->Column;
    Condition = S->Condition;
    CaseSensitive = S->CaseSensitive;
    Data = S->Data;
    Prefix = S->Prefix;
    Suffix = S->Suffix;
    Operation = S->Operation;
}

void TFilter::Assign(const TPersistent* Source)
{
    const auto* S = dynamic_cast<const TFilter*>(Source);
    if (!S || S == this)
        return;
    FItems.clear();
    for (const auto& Item : S->FItems)
        Add()->Assign(Item.get());
}

TFilterData* TFilter::Add()
{
    FItems.push_back(std::make_unique<TFilterData>(this));
    return FItems.back().get();
}

void TFilter::Delete(int Index)
{
    if (Index >= 0 && Index < Count())
        FItems.erase(FItems.begin() + Index);
}

// ---------------------------------------------------------------------------
// Matching and applying

namespace {
// Text.find(WideTextMarker) != npos, as a loop over the few bytes of a
// cell: a filter asks it of every row.
bool HasWideTextMarker(std::string_view Text)
{
    static_assert(sizeof(WideTextMarker) == 3);
    for (std::size_t I = 1; I < Text.size(); ++I)
        if (Text[I] == WideTextMarker[1] && Text[I - 1] == WideTextMarker[0])
            return true;
    return false;
}
} // namespace

void TProStringGrid::CalcCellValue(int ACol, int ARow, String& Text) { Text = ReadCellText(ACol, ARow); }

namespace {
// The row's result after one condition: the result so far (true before
// the first) joined with Match as the condition's operation says.
bool JoinFirstCondition(TFilterOperation Operation, bool Match)
{
    switch (Operation) {
    case foXOR:
        return !Match;
    case foOR:
        return true;
    default:
        return Match;
    }
}
} // namespace

bool TProStringGrid::MatchFilterRow(int ARow)
{
    bool Result = true;
    String Text;
    for (int I = 0; I < FFilter->Count(); ++I) {
        const TFilterData* F = FFilter->Items(I);
        Text.clear();
        switch (F->Data) {
        default:
        case fcVirtual:
            if (!FFilterRun->StoredTextIsShown(F->Column)) {
                Text = ReadCellText(F->Column, ARow);
                break;
            }
            [[fallthrough]];
        case fcNormal: {
            // The stored text, read where it lies into the one buffer of
            // the row's conditions.
            const TGridRowCells* Cells = F->Column >= 0 ? RowCellsOf(ARow) : nullptr;
            const TGridCell* Cell = Cells ? Cells->Find(F->Column) : nullptr;
            Text.assign(Cell ? Cell->Text() : std::string_view());
            break;
        }
        case fcStripHTML:
            Text = ReadCellPlainText(F->Column, ARow);
            break;
        case fcCalculated:
            CalcCellValue(F->Column, ARow, Text);
            break;
        }
        if (HasWideTextMarker(Text))
            Text = WideToStr(UnpackWideText(Text));
        if (!F->Prefix.empty() && Text.starts_with(F->Prefix))
            Text.erase(0, F->Prefix.size());
        if (!F->Suffix.empty()) {
            const std::size_t P = Text.find(F->Suffix);
            if (P != String::npos && P + F->Suffix.size() == Text.size())
                Text.erase(P);
        }
        bool Match = false;
        try {
            const std::vector<TCompiledCondition>* Conditions = FFilterRun->Conditions();
            if (Conditions && static_cast<std::size_t>(I) < Conditions->size())
                Match = (*Conditions)[static_cast<std::size_t>(I)].Match(Text);
            else
                Match = TCompiledCondition(F->Condition, F->CaseSensitive, GridLocaleFormats()).Match(Text);
        } catch (const std::exception&) {
            Match = false;
        }
        bool Stop = false;
        switch (F->Operation) {
        case foSHORT: {
            // A failure ends the walk, unless the next condition is joined
            // by "or" or "exclusive or", which can still let the row pass.
            Result = Match;
            const bool NextJoins = I + 1 < FFilter->Count()
                && (FFilter->Items(I + 1)->Operation == foOR || FFilter->Items(I + 1)->Operation == foXOR);
            Stop = !Match && !NextJoins;
            break;
        }
        case foNONE:
            Result = Match;
            break;
        case foAND:
            Result = Result && Match;
            break;
        case foXOR:
            Result = Result != Match;
            break;
        case foOR:
            Result = Result || Match;
            break;
        }
        if (Stop)
            break;
    }
    if (OnCustomFilter)
        OnCustomFilter(this, ARow, Result);
    return Result;
}

void TProStringGrid::ApplyFilter()
{
    const int First = TStringGrid::FixedRows();
    const int Last = RowCount() - FFixedFooters - 1;
    const int Normal = Last - First + 1;
    // Room for every row to fail: each row's real index is written and
    // the count moves on only for a row that fails (rows fail at random,
    // and a branch on it would mostly be guessed wrong).
    std::vector<int> Failed(static_cast<std::size_t>(std::max(Normal, 0)));
    std::size_t FailedCount = 0;
    // Rows are tested as shown; what is hidden is named by its real row, so
    // rows under contracted nodes keep their places.
    std::size_t H = 0;
    int Real = First;
    auto SkipHidden = [&] {
        while (H < FHiddenRows.size() && FHiddenRows.Idx(H) < Real)
            ++H;
        while (H < FHiddenRows.size() && FHiddenRows.Idx(H) == Real) {
            ++Real;
            ++H;
        }
    };
    Real = DisplayToRealRow(First);
    const TLocaleFormatsHeld Formats;
    // Each condition is read once for all rows; one that cannot be read
    // (out of memory) is read again for each row, failing it as before.
    std::vector<TCompiledCondition> Conditions;
    try {
        const TGridLocaleFormats F = GridLocaleFormats();
        Conditions.reserve(static_cast<std::size_t>(FFilter->Count()));
        for (int I = 0; I < FFilter->Count(); ++I)
            Conditions.emplace_back(FFilter->Items(I)->Condition, FFilter->Items(I)->CaseSensitive, F);
    } catch (const std::exception&) {
        Conditions.clear();
    }
    struct TConditionsInUse {
        TGridFilterRun& Run;
        ~TConditionsInUse() { Run.SetConditions(nullptr); }
    } InUse{*FFilterRun};
    if (static_cast<int>(Conditions.size()) == FFilter->Count())
        FFilterRun->SetConditions(&Conditions);
    // One condition on the stored texts, with no handler to ask: each row's
    // text is read where it lies and tested as MatchFilterRow would, without
    // its walk over the conditions.
    const TFilterData* Only = FFilter->Count() == 1 ? FFilter->Items(0) : nullptr;
    const bool Direct = Only && FFilterRun->Conditions() && !OnCustomFilter && Only->Column >= 0
        && Only->Prefix.empty() && Only->Suffix.empty()
        && (Only->Data == fcNormal || (Only->Data == fcVirtual && FFilterRun->StoredTextIsShown(Only->Column)));
    String Wide;
    // Each row's cells are one step away from its entry: the block is
    // fetched a few rows ahead, and the entry kept for when the row's turn
    // comes.
    constexpr int Ahead = 8;
    constexpr int Kept = 16;
    static_assert(Kept > Ahead && (Kept & (Kept - 1)) == 0);
    const TGridRowCells* Entries[Kept] = {};
    for (int R = First; R <= Last && R < First + Ahead; ++R)
        Entries[R & (Kept - 1)] = RowCellsOf(R);
    short Percent = 0;
    for (int R = First; R <= Last; ++R) {
        SkipHidden();
        if (R + Ahead <= Last) {
            const TGridRowCells* Next = RowCellsOf(R + Ahead);
            Entries[(R + Ahead) & (Kept - 1)] = Next;
            if (Next)
                __builtin_prefetch(Next->Data());
        }
        bool Shown = false;
        if (Direct) {
            // A progress handler could change the rows: its rows are read anew.
            const TGridRowCells* Cells = OnFilterProgress ? RowCellsOf(R) : Entries[R & (Kept - 1)];
            const TGridCell* Cell = Cells ? Cells->Find(Only->Column) : nullptr;
            std::string_view Text = Cell ? Cell->Text() : std::string_view();
            if (HasWideTextMarker(Text)) {
                Wide = WideToStr(UnpackWideText(String(Text)));
                Text = Wide;
            }
            bool Match = false;
            try {
                Match = Conditions.front().MatchView(Text);
            } catch (const std::exception&) {
                Match = false;
            }
            Shown = JoinFirstCondition(Only->Operation, Match);
        } else {
            Shown = MatchFilterRow(R);
        }
        Failed[FailedCount] = Real;
        FailedCount += !Shown;
        ++Real;
        if (OnFilterProgress && Normal > 0) {
            Percent = static_cast<short>(std::lround(100.0 * (R - First + 1) / Normal));
            OnFilterProgress(this, Percent);
        }
    }
    Failed.resize(FailedCount);
    HideRowList(Failed);
    if (OnFilterProgress && Normal > 0)
        OnFilterProgress(this, Percent);
}

void TProStringGrid::SetFilterActive(bool Value)
{
    if (Value != FFilterActive) {
        FFilterActive = Value;
        if (Value) {
            FFilterRun->SetFixedRowsBefore(FixedRows());
            BeginUpdate();
            try {
                ApplyFilter();
            } catch (...) {
                EndUpdate();
                throw;
            }
            EndUpdate();
            FSelectionHidden = false;
        } else {
            UnHideRowsAll();
            // Rows of contracted nodes came back with the filtered ones; the
            // nodes say so.
            for (int R = TStringGrid::FixedRows(); R < RowCount(); ++R)
                if (TCellGraphic* G = FNodes->NodeGraphic(R))
                    G->CellBoolean = false;
            const int FixedBefore = FFilterRun->FixedRowsBefore();
            if (FixedRows() != FixedBefore && FixedBefore < RowCount())
                SetFixedRows(FixedBefore);
            if (FSelectionHidden)
                RestoreSelection();
        }
    }
    RecalcFooterColumn(-1);
}
