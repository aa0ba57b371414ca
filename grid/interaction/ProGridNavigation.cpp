// The keyboard part's Tab and Enter navigation of the grid: Tab walks the
// cells that can take input row by row (or column by column) past merged
// ranges and may hand the focus on at the end; Enter after an edit advances
// to the next editable cell, adding a row or column where allowed. Both skip cells that
// cannot take input by stepping on, and visit each cell at most once per
// move: when no cell qualifies the current cell stays where it was.
#include <algorithm>
#include <set>

#include "grid/core/FloatingFooter.h"
#include "grid/core/MouseActions.h"
#include "grid/core/Navigation.h"
#include "grid/core/ProGrid.h"
#include "grid/core/ProGridLook.h"
#include "grid/interaction/GridEditing.h"
#include "grid/interaction/GridKeyboard.h"

namespace {

// The cells one move has passed, and a bound on its steps.
class TWalk {
public:
    explicit TWalk(Int64 Cells) : FLimit(Cells + 4) {}
    // False when the cell was visited before in this move or the step
    // bound is reached: the move has no cell left to try.
    bool Visit(int ACol, int ARow)
    {
        if (++FSteps > FLimit)
            return false;
        return FSeen.insert((static_cast<long long>(ARow) << 32) | static_cast<unsigned>(ACol)).second;
    }

private:
    std::set<long long> FSeen;
    Int64 FLimit;
    Int64 FSteps = 0;
};

} // namespace

int TGridKeyboard::FirstNormalCol()
{
    const int F = G.TStringGrid::FixedCols();
    return F == 0 && G.HasNodes() ? 1 : F;
}

int TGridKeyboard::VisibleRightFixedCols()
{
    if (G.HiddenColCount() == 0)
        return G.FixedRightCols();
    int N = 0;
    for (int C = G.AllColCount() - G.FixedRightCols(); C < G.AllColCount(); ++C)
        if (C >= 0 && !G.IsHiddenColumn(C))
            ++N;
    return N;
}

bool TGridKeyboard::IsTabStopCell(int ACol, int ARow)
{
    if (ACol < 0 || ARow < 0 || ACol >= G.ColCount() || ARow >= G.RowCount())
        return false;
    if (!G.HasOption(goEditing))
        return !G.IsFixedCell(ACol, ARow);
    return G.IsCellEditable(G.DisplayToRealCol(ACol), ARow);
}

int TGridKeyboard::FirstTabStopCol(int ARow)
{
    for (int C = 0; C < G.ColCount(); ++C)
        if (IsTabStopCell(C, ARow))
            return C;
    return -1;
}

int TGridKeyboard::LastTabStopCol(int ARow)
{
    for (int C = G.ColCount() - 1; C >= 0; --C)
        if (IsTabStopCell(C, ARow))
            return C;
    return -1;
}

// One Tab step from the current cell; true when the cell it reached cannot
// take input and Tab must step again. Focus is handed on at most once.
bool TGridKeyboard::TabStep(bool Backward)
{
    const int RF = VisibleRightFixedCols();
    const int FNC = FirstNormalCol();
    const int FR = G.FixedRows();
    const int LastRow = G.RowCount() - G.FixedFooters() - 1;
    const int LastCol = G.ColCount() - RF - 1;
    const auto HandOn = [this] {
        if (G.Parent() != nullptr && G.Navigation()->TabToNextAtEnd && G.Parent()->HandleAllocated())
            PostMessageW(G.Parent()->Handle(), WM_KEYDOWN, VK_TAB, 0);
    };
    bool Again = false;
    if (Backward && G.Navigation()->TabAdvanceDirection == adTopBottom) {
        if (G.Row() > FR) {
            G.SetCurrentRow(G.Row() - 1);
        } else {
            G.SetCol(G.Col() > FNC ? G.Col() - 1 : LastCol);
            G.SetCurrentRow(LastRow);
        }
    } else if (Backward) {
        if (G.Col() > FNC) {
            int D = 1;
            while (G.Col() - D >= FNC && !(IsTabStopCell(G.Col() - D, G.Row()) && G.IsBaseCellAt(G.Col() - D, G.Row())))
                ++D;
            if (G.Col() - D >= FNC) {
                G.SetCol(G.Col() - D);
            } else {
                const int R = G.Row() > FR ? G.Row() - 1 : LastRow;
                const int L = LastTabStopCol(R);
                if (L >= 0)
                    G.FocusCell(L, R, true);
                if (G.IsCoveredCell(G.Col(), G.Row()))
                    G.SnapToBaseCell();
            }
        } else {
            int D = 1;
            while (LastCol + 1 - D >= G.TStringGrid::FixedCols() && !IsTabStopCell(LastCol + 1 - D, G.Row()))
                ++D;
            G.SetCol(std::max(LastCol + 1 - D, G.TStringGrid::FixedCols()));
            G.SetCurrentRow(G.Row() > FR ? G.Row() - 1 : LastRow);
        }
    } else if (G.Navigation()->TabAdvanceDirection == adTopBottom) {
        const int SpanRows = static_cast<int>(G.MergedSpan(G.Col(), G.Row()).y);
        if (G.Row() + SpanRows + 1 < G.RowCount() - G.FixedFooters()) {
            G.SetCurrentRow(G.Row() + SpanRows + 1);
        } else {
            G.GotoFirstRow();
            if (G.Col() < LastCol) {
                G.SetCol(G.Col() + 1);
            } else {
                G.SetCol(FNC);
                HandOn();
            }
        }
    } else {
        const int S = std::max(0, static_cast<int>(G.MergedSpan(G.Col(), G.Row()).x));
        if (G.Col() + S + 1 < G.ColCount() - RF) {
            int F = 1;
            while (G.Col() + S + F < G.ColCount() - RF && !IsTabStopCell(G.Col() + S + F, G.Row()))
                ++F;
            if (G.Col() + S + F >= G.ColCount() - RF) {
                const bool KeepLock = G.InternalMoveLock;
                G.InternalMoveLock = true;
                if (G.Row() < LastRow) {
                    const int Next = FirstTabStopCol(G.Row() + 1);
                    bool Allow = true;
                    if (G.OnRowChanging)
                        G.OnRowChanging(&G, G.Row(), G.Row() + 1, Allow);
                    if (G.OnCellChanging)
                        G.OnCellChanging(&G, G.Row(), G.Col(), G.Row() + 1, Next, Allow);
                    if (G.OnColChanging)
                        G.OnColChanging(&G, G.Col(), Next, Allow);
                    if (Allow) {
                        G.SetCol(Next < 0 ? G.TStringGrid::FixedCols() : Next);
                        G.SetCurrentRow(G.Row() + 1);
                    }
                } else {
                    const int First = FirstTabStopCol(FR);
                    if (First >= 0)
                        G.FocusCell(First, FR, true);
                    HandOn();
                }
                G.InternalMoveLock = KeepLock;
            } else {
                G.SetCol(G.Col() + S + F);
                Again = G.IsCoveredCell(G.Col(), G.Row());
            }
        } else if (G.Row() < LastRow) {
            int H = FNC;
            while (H < G.ColCount() && !(G.IsBaseCellAt(H, G.Row() + 1) && IsTabStopCell(H, G.Row() + 1)))
                ++H;
            if (H >= G.ColCount()) {
                G.SetCol(G.TStringGrid::FixedCols());
                G.SetCurrentRow(G.Row() + 1);
                Again = true;
            } else {
                G.SetCol(H);
                G.SetCurrentRow(G.Row() + 1);
            }
        } else {
            bool Added = false;
            if (!G.Navigation()->TabToNextAtEnd && G.Navigation()->AdvanceInsert) {
                bool CanAdd = true;
                G.DoCanAddRow(CanAdd);
                if (CanAdd) {
                    if (G.FloatingFooter()->Visible()) {
                        G.InsertRows(G.RowCount() - 1, 1);
                        G.SetCurrentRow(G.RowCount() - 2);
                    } else {
                        G.SetRowCount(G.RowCount() + 1);
                        G.SetCurrentRow(G.RowCount() - 1);
                    }
                    Added = true;
                }
            }
            if (!Added)
                G.GotoFirstRow();
            G.SetCol(G.TStringGrid::FixedCols());
            HandOn();
        }
    }
    // Editing only suspended on a read-only cell still skips the cells that
    // cannot be edited.
    if ((G.HasOption(goEditing) || G.Editing().State().Suspended)
        && !G.IsCellEditable(G.DisplayToRealCol(G.Col()), G.Row()))
        Again = true;
    return Again;
}

void TGridKeyboard::TabNavigate(bool Backward)
{
    if (G.OnKeyDown) {
        Word Key = VK_TAB;
        G.OnKeyDown(&G, Key, Backward ? ssShift : TShiftState(0));
        if (Key != VK_TAB)
            return;
    }
    const int StartCol = G.Col();
    const int StartRow = G.Row();
    TWalk Walk(Int64{G.ColCount()} * G.RowCount());
    Walk.Visit(StartCol, StartRow);
    while (TabStep(Backward)) {
        if (!Walk.Visit(G.Col(), G.Row())) {
            // Every cell was tried: none takes input, the cell stays.
            const bool KeepLock = G.InternalMoveLock;
            G.InternalMoveLock = true;
            G.FocusCell(StartCol, StartRow, true);
            G.InternalMoveLock = KeepLock;
            break;
        }
    }
    if (G.Navigation()->AlwaysEdit && G.CanFocus())
        G.SetFocus();
}

// ---------------------------------------------------------------------------
// Advance after an edit

// The cell after (ACol, ARow) in the advance direction. Ended is set when a
// row was added that has no editable cell: the advance ends there.
bool TGridKeyboard::AdvanceStep(int& ACol, int& ARow, bool Forwards, bool& Ended)
{
    const int FNC = FirstNormalCol();
    const int FR = G.FixedRows();
    const int LastRow = G.RowCount() - G.FixedFooters() - 1;
    const int LastCol = G.ColCount() - G.FixedRightCols() - 1;
    const TPoint Span = G.MergedSpan(ACol, ARow);
    const int SX = std::max(0, static_cast<int>(Span.x));
    const bool LeftRight = G.Navigation()->AdvanceDirection() == adLeftRight;
    if (Forwards && LeftRight) {
        if (ACol + SX < LastCol) {
            ACol += SX + 1;
        } else if (ARow < LastRow) {
            ++ARow;
            ACol = FNC;
        } else if (G.Navigation()->AdvanceInsert) {
            bool CanAdd = true;
            G.DoCanAddRow(CanAdd);
            ACol = FNC;
            if (CanAdd) {
                G.AddRow();
                ++ARow;
                if (G.OnAutoAddRow)
                    G.OnAutoAddRow(&G, G.RowCount() - G.FixedFooters() - 1);
                bool AnyEditable = false;
                for (int C = FNC; C <= G.ColCount() - G.FixedRightCols() - 1 && !AnyEditable; ++C)
                    AnyEditable = G.CanEditCell(G.DisplayToRealCol(C), ARow, true);
                if (!AnyEditable) {
                    Ended = true;
                    return false;
                }
            } else {
                ARow = FR;
            }
        } else {
            ARow = FR;
            ACol = FNC;
        }
    } else if (Forwards) {
        if (ARow >= LastRow) {
            if (ACol < LastCol) {
                ARow = FR;
                ++ACol;
                if (ACol >= G.ColCount())
                    ACol = FNC;
            } else if (G.Navigation()->AdvanceInsert) {
                G.SetColCount(G.ColCount() + 1);
                ACol += SX + 1;
                ARow = FR;
                if (G.OnAutoInsertCol)
                    G.OnAutoInsertCol(&G, G.ColCount() - G.FixedRightCols() - 1);
            } else {
                ARow = FR;
                ACol = FNC;
            }
            G.Invalidate();
        } else {
            ++ARow;
        }
    } else if (LeftRight) {
        if (ACol > FNC) {
            --ACol;
        } else {
            ARow = ARow > FR ? ARow - 1 : LastRow;
            ACol = LastCol;
        }
    } else {
        if (ARow > FR) {
            --ARow;
        } else {
            ACol = ACol > FNC ? ACol - 1 : LastCol;
            ARow = LastRow;
        }
    }
    ACol = std::clamp(ACol, 0, G.ColCount() - 1);
    ARow = std::clamp(ARow, 0, G.RowCount() - 1);
    return true;
}

void TGridKeyboard::AdvanceAfterEdit(int ACol, int ARow, bool OpenEditor, bool Continued, bool Forwards,
                                     bool AnyCell, bool Forced)
{
    if (!G.Navigation()->AdvanceOnEnter && !Forced)
        return;
    if (G.MouseActions()->RangeSelectAndEdit && !G.HasOption(goEditing))
        G.SetOptions(G.Options() | goEditing);
    if (!Continued)
        FAdvanceStart = TGridCoord{ACol, ARow};
    G.Editing().State().StartKey = 0;
    int C = ACol;
    int R = ARow;
    TWalk Walk(Int64{G.ColCount()} * G.RowCount());
    Walk.Visit(C, R);
    for (;;) {
        bool Ended = false;
        AdvanceStep(C, R, Forwards, Ended);
        if (Ended)
            return;
        // Back where the move began, or every cell tried: no other cell is
        // editable, the current cell stays.
        if (!Walk.Visit(C, R))
            return;
        const int Real = G.DisplayToRealCol(C);
        if (G.CanEditCell(Real, R, true) && !G.GetCellReadOnly(Real, R) && !G.IsFixedCell(C, R))
            break;
    }
    bool Allow = true;
    int NewRow = R;
    int NewCol = C;
    if (G.OnAutoAdvance)
        G.OnAutoAdvance(&G, FAdvanceStart.Y, FAdvanceStart.X, NewRow, NewCol, Allow);
    // A redirection outside the grid is refused.
    if (NewCol < 0 || NewRow < 0 || NewCol >= G.ColCount() || NewRow >= G.RowCount())
        Allow = false;
    if (Allow && G.OnCellChanging)
        G.OnCellChanging(&G, FAdvanceStart.Y, FAdvanceStart.X, NewRow, NewCol, Allow);
    const bool KeepLock = G.AdvanceLock;
    G.AdvanceLock = true;
    if (Allow) {
        G.SetCol(NewCol);
        G.SetCurrentRow(NewRow);
    } else {
        G.SelectCell(ACol, ARow);
    }
    G.AdvanceLock = KeepLock;
    if (!OpenEditor)
        return;
    const int Real = G.DisplayToRealCol(G.Col());
    const bool Click = G.HasClickControl(Real, G.Row());
    if ((AnyCell || Click) && G.IsCellEditable(Real, G.Row())) {
        if (!Click && G.HasOption(goEditing))
            G.ShowEditor();
        if (Click)
            EnterClickControlCell(ACol, ARow);
    }
    if (G.MouseActions()->DisjunctRowSelect()) {
        G.ClearRowSelection();
        G.SetRowSelected(G.Row(), true);
    }
}

// The advance reached a cell with a check box, radio group or button: the
// cell is entered as a click would enter it (from a cell without such a
// control; a click at the cell's top-left corner selects without touching
// the control), the move is reported, and an editor of the start cell's own
// kind is closed.
void TGridKeyboard::EnterClickControlCell(int FromCol, int FromRow)
{
    const int TC = G.Col();
    const int TR = G.Row();
    const bool KeepLock = G.AdvanceLock;
    G.AdvanceLock = true;
    G.SetCol(FromCol);
    G.SetCurrentRow(FromRow);
    G.SetCol(TC);
    G.SetCurrentRow(TR);
    if (!G.HasClickControl(G.DisplayToRealCol(FromCol), FromRow)) {
        const TRect R = G.CellRect(TC, TR);
        Host.GridMouseDown(mbLeft, 0, R.left + 2, R.top + 2);
        Host.GridMouseUp(mbLeft, 0, R.left + 2, R.top + 2);
    }
    if (G.Navigation()->AdvanceDirection() == adTopBottom)
        G.HideEditor();
    G.AdvanceLock = KeepLock;
    if (G.OnCellChanging) {
        bool Ignored = true;
        G.OnCellChanging(&G, FAdvanceStart.Y, FAdvanceStart.X, G.Row(), G.Col(), Ignored);
    }
    if (IsSpecialEditor(G.Editing().CellEditorType(FAdvanceStart.X, FAdvanceStart.Y)))
        G.HideEditor();
}
