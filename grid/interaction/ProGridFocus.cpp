// The grid's focus part: the grid's focus changes (the editor reopening
// with AlwaysEdit, focus moves caused by its own editor write-back ignored),
// the accelerators it leaves to its form, its cursor zones, and its periodic
// timer: the time-out of the incremental goto, selection by hovering and the
// blinking of HTML text.
#include "framework/Screen.h"
#include "grid/core/MouseActions.h"
#include "grid/core/Navigation.h"
#include "grid/core/ProGrid.h"
#include "grid/interaction/GridSizing.h"
#include "grid/core/ProGridLook.h"
#include "grid/interaction/ProInplaceEdit.h"
#include "grid/interaction/ProRichEdit.h"
#include "grid/interaction/GridEditing.h"
#include "grid/interaction/GridFocus.h"
#include "grid/interaction/GridKeyboard.h"
#include "grid/interaction/GridMouse.h"

namespace {

constexpr UINT_PTR GridTimerId = 111;
constexpr UINT GridTimerInterval = 500;

bool HasBlinkTag(const String& S)
{
    for (std::size_t I = 0; I + 4 <= S.size(); ++I)
        if (S[I] == '<' && toupper(static_cast<unsigned char>(S[I + 1])) == 'B'
            && toupper(static_cast<unsigned char>(S[I + 2])) == 'L'
            && toupper(static_cast<unsigned char>(S[I + 3])) == 'I')
            return true;
    return false;
}

} // namespace

void TGridFocus::StartTimer()
{
    SetTimer(G.Handle(), GridTimerId, GridTimerInterval, nullptr);
    FTimerStarted = true;
}

void TGridFocus::StopTimer()
{
    if (FTimerStarted && G.HandleAllocated()) {
        KillTimer(G.Handle(), GridTimerId);
        FTimerStarted = false;
    }
}

bool TGridFocus::FocusTimerMessage(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_SETFOCUS: WMSetFocus(Message); return true;
    case WM_KILLFOCUS: WMKillFocus(Message); return true;
    case WM_TIMER:
        if (Message.WParam != GridTimerId)
            return false;
        GridTimerTick();
        Message.Result = 0;
        return true;
    case WM_SETCURSOR: WMSetCursor(Message); return true;
    case WM_CHAR: return G.Keyboard().CharMessage(Message);
    case CM_DIALOGCHAR: CMDialogChar(Message); return true;
    default: return false;
    }
}

void TGridFocus::WMSetFocus(TMessage& Message)
{
    Host.BaseWndProc(Message);
    const int C = G.Col();
    const int R = G.Row();
    if (G.HasCheckBox(C, R))
        return;
    // A rich-text editor left open while the focus was in another window
    // ends its edit when the focus comes back to the grid.
    if (G.Editing().State().RichEditor != nullptr && G.Editing().State().RichEditor->Visible()
        && !G.Editing().State().Showing)
        G.EndCellEdit();
    const bool InView = G.LeftCol() <= C && C < G.LeftCol() + G.VisibleColCount() && G.TopRow() <= R
                        && R < G.TopRow() + G.VisibleRowCount();
    const bool Moving = G.GridState() == gsColMoving || G.GridState() == gsRowMoving;
    const auto MayEdit = [this, C, R] {
        const bool CanEdit = G.HasOption(goEditing) || G.MouseActions()->RangeSelectAndEdit;
        return G.CanEditCell(C, R, CanEdit);
    };
    TProInplaceEdit* Editor = G.GetInplaceEditor();
    if (Editor != nullptr) {
        // The focus coming back from the editor itself starts no second edit.
        const auto From = reinterpret_cast<HWND>(Message.WParam);
        const bool FromEditor = Editor->HandleAllocated() && From == Editor->Handle();
        if (!FromEditor && !Moving && G.Navigation()->AlwaysEdit && G.Editing().State().InUse == edNormal && InView
            && MayEdit() && !G.EditorMode()) {
            G.StartCellEdit();
            Message.Result = 0;
            return;
        }
    } else if (G.Navigation()->AlwaysEdit && InView && MayEdit() && !G.MouseActions()->DirectEdit
               && !G.ControlLook()->DropDownAlwaysVisible() && G.HasComboBox(C, R)) {
        G.StartCellEdit();
    }
    if ((G.RowCount() == 1 && G.FixedRowAlways) || (G.ColCount() == 1 && G.FixedColAlways))
        G.HideSelection();
}

// While the editor's value is written back the grid moves the focus
// itself: that loss of focus is no exit.
void TGridFocus::WMKillFocus(TMessage& Message)
{
    if (G.Editing().State().Committing) {
        Message.Result = 1;
        return;
    }
    Host.BaseWndProc(Message);
    // A form button held down in a cell comes up: it paints pressed while
    // the grid holds the mouse, and no release may reach it later.
    if (G.Mouse().State().PressedHtmlButton.X >= 0) {
        const TGridCoord Pressed = G.Mouse().State().PressedHtmlButton;
        G.Mouse().State().PressedHtmlButton = TGridCoord{-1, -1};
        if (GetCapture() == G.Handle())
            ReleaseCapture();
        G.InvalidateCell(G.RealToDisplayCol(Pressed.X), Pressed.Y);
    }
}

// The grid takes no accelerator character of its form, and hands none on to
// the controls it holds: a letter with Alt is the form's, never the grid's.
void TGridFocus::CMDialogChar(TMessage& Message)
{
    Message.Result = 0;
}

// The cursor of the zone the pointer is in (column select, row select,
// select all and the selection resizer, from the program's cursor
// resources), and the split cursors while a fixed cell is sized.
void TGridFocus::WMSetCursor(TMessage& Message)
{
    const bool InClient = LOWORD(Message.LParam) == HTCLIENT;
    const int Zone = G.MouseLink().CursorZone();
    HCURSOR Zoned = nullptr;
    if (InClient && Zone != 0 && G.GridState() != gsColSizing && G.GridState() != gsRowSizing) {
        const int Id = Zone == 1 ? 8011 : Zone == 2 ? 8010 : Zone == 3 || Zone == 5 ? 8012 : 0;
        if (Id != 0)
            Zoned = LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(Id));
    }
    if (Zoned != nullptr) {
        ::SetCursor(Zoned);
        Message.Result = 1;
    } else {
        Host.BaseWndProc(Message);
    }
    if (!InClient)
        return;
    if (G.Sizing().FixedCol().Armed || G.Sizing().FixedCol().Active) {
        ::SetCursor(Screen->Cursors(crHSplit));
        Message.Result = 1;
    } else if (G.Sizing().FixedRow().Armed || G.Sizing().FixedRow().Active) {
        ::SetCursor(Screen->Cursors(crVSplit));
        Message.Result = 1;
    }
}

void TGridFocus::DoEnter()
{
    try {
        Host.BaseDoEnter();
        if (G.HasOption(goEditing) || G.MouseActions()->RangeSelectAndEdit)
            G.SelectCell(G.Col(), G.Row());
    } catch (...) {
        G.BeginCellEdit(G.Col(), G.Row());
        throw;
    }
    G.BeginCellEdit(G.Col(), G.Row());
}

void TGridFocus::DoExit()
{
    if (G.Editing().State().Committing)
        return;
    Host.BaseDoExit();
    // The editors of the grid's own classes end their edit when they lose
    // the focus; the date-and-time editor, a plain picker, ends it here. The
    // rich-text editor stays until the grid has the focus again, and an edit
    // link's control is the link's to close.
    if (G.Editing().State().Active && G.Editing().State().InUse != edRichEdit && G.Editing().State().InUse != edCustom)
        G.EndCellEdit();
}

void TGridFocus::GridTimerTick()
{
    ++FTimerTicks;
    if (G.Navigation()->AutoGotoIncremental)
        G.Keyboard().GotoIdleTick();
    if (G.Hovering && !G.IsDesigning() && G.HandleAllocated()) {
        POINT P{};
        GetCursorPos(&P);
        if (WindowFromPoint(P) == G.Handle()) {
            ::ScreenToClient(G.Handle(), &P);
            RECT Client{};
            GetClientRect(G.Handle(), &Client);
            int C = -1;
            int R = -1;
            if (PtInRect(&Client, P))
                G.MouseToCell(P.x, P.y, C, R);
            if (C >= G.TStringGrid::FixedCols() && R >= G.TStringGrid::FixedRows() && C < G.ColCount()
                && R < G.RowCount()) {
                if (!G.Focused() && G.CanFocus())
                    G.SetFocus();
                G.SetCurrentRow(R);
                G.SetCol(C);
            }
        }
    }
    if (G.EnableBlink) {
        FBlinkOn = !FBlinkOn;
        RepaintBlinkingCells();
    }
}

// The cells whose text blinks, over the visible normal cells, the fixed
// rows by the visible columns and the fixed columns by the visible rows.
void TGridFocus::RepaintBlinkingCells()
{
    const int C1 = G.LeftCol();
    const int C2 = std::min(G.ColCount() - 1, G.LeftCol() + G.VisibleColCount() - 1);
    const int R1 = G.TopRow();
    const int R2 = std::min(G.RowCount() - 1, G.TopRow() + G.VisibleRowCount() - 1);
    const auto Check = [this](int C, int R) {
        if (HasBlinkTag(G.ReadCellText(C, R)))
            G.RepaintCell(C, R);
    };
    for (int R = R1; R <= R2; ++R)
        for (int C = C1; C <= C2; ++C)
            Check(C, R);
    for (int R = 0; R < G.TStringGrid::FixedRows(); ++R)
        for (int C = C1; C <= C2; ++C)
            Check(C, R);
    for (int C = 0; C < G.TStringGrid::FixedCols(); ++C)
        for (int R = R1; R <= R2; ++R)
            Check(C, R);
}
