// The panning part's scrolling without the scroll bars: the mouse wheel
// (moving the current row or scrolling, zooming with Ctrl), panning with the
// middle button (the grid keeps scrolling toward the pointer while an anchor
// mark shows where the press was) and scrolling while a drag rests near the
// grid's edges.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <windowsx.h>

#include "framework/ControlMessages.h"
#include "grid/core/DragScrollOptions.h"
#include "grid/core/GridDrawing.h"
#include "grid/core/MouseActions.h"
#include "grid/core/Navigation.h"
#include "grid/core/ProGrid.h"
#include "grid/interaction/GridDragDropPart.h"
#include "grid/interaction/GridEditing.h"
#include "grid/interaction/GridMouse.h"
#include "grid/interaction/GridPanning.h"

namespace {

// PanTimerId and DragScrollTimerId are both timer ids on the same window; WM_TIMER below tells the
// two timers apart by these values.
constexpr UINT_PTR PanTimerId = 999;
constexpr UINT_PTR DragScrollTimerId = 998;
// Pixels of pointer movement either way from the anchor that still count as resting. With the
// anchor at y 100, a pointer at y 103 pans nothing and one at y 110 pans down.
constexpr int PanDeadZone = 5;

// The cursor of a pan direction (v: -1 up, +1 down; h: -1 left, +1 right):
// the program's pan cursors 8000 (resting) to 8008, else a system cursor.
HCURSOR PanDirectionCursor(int V, int H)
{
    // The row is picked by V+1 and the column by H+1, so (0,0) selects the centre entry.
    static const int Ids[3][3] = {{8006, 8004, 8005}, {8002, 8000, 8003}, {8008, 8001, 8007}};
    // The program's own cursor is used when it loads; the system cursors below serve only when it
    // cannot be loaded.
    if (HCURSOR Own = LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(Ids[V + 1][H + 1])))
        return Own;
    if (V == 0 && H == 0)
        return LoadCursorW(nullptr, IDC_SIZEALL);
    if (V == 0)
        return LoadCursorW(nullptr, IDC_SIZEWE);
    if (H == 0)
        return LoadCursorW(nullptr, IDC_SIZENS);
    // For diagonals, equal signs (up-left, down-right) take the NW-SE arrow and opposite signs
    // take the NE-SW one.
    return LoadCursorW(nullptr, V == H ? IDC_SIZENWSE : IDC_SIZENESW);
}

} // namespace

// Returns true only for the two timer messages it consumes; every other case returns false, so the
// message still reaches the grid's normal handling.
bool TGridPanning::WheelPanMessage(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_DESTROY:
        // Timers die with the window; the flags must not outlive it.
        Stop();
        G.DragDrop().StopDragScroll();
        return false;
    case WM_TIMER:
        // A pan tick that arrives after Stop is still consumed but does nothing.
        if (Message.WParam == PanTimerId) {
            if (Panning())
                Tick();
            return true;
        }
        if (Message.WParam == DragScrollTimerId) {
            G.DragScrollTick();
            return true;
        }
        return false;
    case WM_MBUTTONDOWN:
        // The middle button toggles panning: a second press ends it. Starting needs a registered
        // wheel message, a pan mode other than ipNone and at least one row below the fixed rows.
        if (Panning())
            Stop();
        else if (G.WheelMessage() != 0 && G.IntelliPan != ipNone && G.RowCount() > G.TStringGrid::FixedRows())
            Start(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
        return false;
    case CM_MOUSELEAVE:
        // Not the wheel's, but the pointer leaving ends the hover look.
        G.Mouse().HoverLeft();
        return false;
    // Any other button or key press ends panning first, and the message then goes on.
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_KEYDOWN:
        if (Panning())
            Stop();
        return false;
    default:
        break;
    }
    // While panning, wheel messages are left to the default handling.
    if (G.WheelMessage() != 0 && Message.Msg == static_cast<UINT>(G.WheelMessage()) && !Panning())
        return WheelMessageStep(Message);
    return false;
}

// The grid's own wheel step before the class library's; true when the
// message goes no further.
bool TGridPanning::WheelMessageStep(TMessage& Message)
{
    // Selection snapshot, compared at the end so that DoSelectionChanged fires only on a real
    // change.
    const TGridRect Before = G.Selection();
    const int Delta = GET_WHEEL_DELTA_WPARAM(Message.WParam);
    const bool TowardUser = Delta < 0;
    // A parent that answers CM_MOUSEWHEEL with nonzero takes the wheel, and nothing here acts on
    // it.
    if (G.Parent() && G.Parent()->Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam) != 0)
        return false;
    // Ctrl is checked both live (the high bit of GetKeyState) and from the key flags carried in
    // wParam. Rolling toward the user zooms by +WheelScrollLines and rolling away by the negative.
    if ((GetKeyState(VK_CONTROL) < 0 || (GET_KEYSTATE_WPARAM(Message.WParam) & MK_CONTROL)) && G.IntelliZoom) {
        // Ctrl zooms instead of moving.
        G.Zoom(TowardUser ? G.WheelScrollLines() : -G.WheelScrollLines());
        Message.Result = 0;
        return true;
    }
    if (!G.EnableWheel)
        return false;
    // With a single row and FixedRowAlways there is nothing to move, so the wheel is consumed.
    if (G.FixedRowAlways && G.RowCount() == 1) {
        Message.Result = 0;
        return true;
    }
    const int FixedR = G.TStringGrid::FixedRows();
    int R = G.Row();
    // A WheelIncrement below 1 falls back to the system's wheel scroll lines.
    int Inc = G.MouseActions()->WheelIncrement < 1 ? G.WheelScrollLines() : G.MouseActions()->WheelIncrement;
    if (G.MouseActions()->WheelAction() == waScroll) {
        if (TowardUser) {
            // Scrolling down stops once the last rows are shown. With 50 rows, 10 visible and
            // TopRow 40, nothing moves.
            if (G.TopRow() < G.RowCount() - G.VisibleRowCount() && G.TopRow() + Inc >= FixedR)
                G.SetTopRow(G.TopRow() + Inc);
        } else {
            // Scrolling up shortens the step so TopRow stops at the first non-fixed row. TopRow 3,
            // FixedR 1 and Inc 3 give Inc 2 and TopRow 1.
            if (G.TopRow() - Inc < FixedR)
                Inc = G.TopRow() - FixedR;
            if (G.TopRow() > FixedR)
                G.SetTopRow(G.TopRow() - Inc);
        }
    } else {
        // In row mode the current row moves by Inc instead; in scroll mode R keeps the current
        // row.
        R = TowardUser ? G.Row() + Inc : G.Row() - Inc;
    }
    // Keeps R off the fixed rows and the footers: 10 rows with 1 fixed and 1 footer give 1..8. The
    // max stops the upper bound from falling below FixedR, which std::clamp requires.
    R = std::clamp(R, FixedR, std::max(FixedR, G.RowCount() - G.FixedFooters() - 1));
    const int L = G.LeftCol();
    int Moved = 0;
    // Setting the current row again would scroll it back into view.
    if (R >= 0 && R < G.RowCount() && R != G.Row()) {
        G.IncUpdateCount();
        Moved = R - G.Row();
        G.SetCurrentRow(R);
        // SetCurrentRow may not land on R. The row then goes half the remaining way, rounded to
        // nearest with halves to even under the default mode: from row 10 toward 15, 2.5 gives 2,
        // so the row becomes 12.
        if (G.Row() != R) {
            const int Half = static_cast<int>(std::nearbyint((R - G.Row()) / 2.0));
            const int Target = std::clamp(G.Row() + Half, FixedR, G.RowCount() - 1);
            if (Target != G.Row())
                G.SetCurrentRow(Target);
            if (!TowardUser && G.TopRow() > FixedR)
                G.SetTopRow(G.TopRow() - 1);
        }
        // With row select and KeepHorizScroll, the LeftCol saved before the move is put back, so
        // the horizontal scroll does not change.
        if (G.HasOption(goRowSelect) && G.Navigation()->KeepHorizScroll)
            G.SetLeftCol(L);
        G.ResetUpdateCount();
    }
    // Only a nonzero WheelIncrement marks the message handled and passes the number of rows moved
    // to GridSpareHook.
    if (G.MouseActions()->WheelIncrement != 0) {
        Message.Result = 1;
        Host.GridSpareHook(Moved);
    }
    const TGridRect After = G.Selection();
    if (!(After == Before))
        G.DoSelectionChanged(After.Left, After.Top, After.Right, After.Bottom);
    // Returns false even after moving, so the message continues.
    return false;
}

bool TGridPanning::DoMouseWheelDown(TShiftState Shift, TPoint MousePos)
{
    // In scroll mode the base wheel step is not run at all.
    if (G.MouseActions()->WheelAction() == waScroll)
        return false;
    // The base step runs between a saved and a restored LeftCol, so the horizontal position stays
    // where it was.
    if (G.HasOption(goRowSelect) && G.Navigation()->KeepHorizScroll) {
        const int L = G.LeftCol();
        G.IncUpdateCount();
        const bool Result = Host.BaseDoMouseWheelDown(Shift, MousePos);
        G.SetLeftCol(L);
        G.ResetUpdateCount();
        return Result;
    }
    // If the in-place edit was active before the base step, SetFocus is called afterwards,
    // provided there is a window that can take focus.
    const bool WasEditing = G.Editing().State().Active;
    const bool Result = Host.BaseDoMouseWheelDown(Shift, MousePos);
    if (WasEditing && G.HandleAllocated() && G.CanFocus())
        G.SetFocus();
    return Result;
}

bool TGridPanning::DoMouseWheelUp(TShiftState Shift, TPoint MousePos)
{
    if (G.MouseActions()->WheelAction() == waScroll)
        return false;
    if (G.HasOption(goRowSelect) && G.Navigation()->KeepHorizScroll) {
        const int L = G.LeftCol();
        G.IncUpdateCount();
        const bool Result = Host.BaseDoMouseWheelUp(Shift, MousePos);
        G.SetLeftCol(L);
        G.ResetUpdateCount();
        return Result;
    }
    // A current cell beyond the row or column count ends the step with true, without calling the
    // base.
    if (G.Row() >= G.RowCount() || G.Col() >= G.ColCount())
        return true;
    const bool WasEditing = G.Editing().State().Active;
    const bool Result = Host.BaseDoMouseWheelUp(Shift, MousePos);
    if (WasEditing && G.HandleAllocated() && G.CanFocus())
        G.SetFocus();
    return Result;
}

void TGridPanning::Start(int X, int Y)
{
    // Without a window there is nothing to capture or time.
    if (!G.HandleAllocated())
        return;
    FCursor = PanDirectionCursor(0, 0);
    // The cursor in place before panning is kept so that Stop can restore it.
    FCursorBefore = ::SetCursor(FCursor);
    FPanning = true;
    // A 10 ms timer drives Tick. Capture keeps mouse messages coming while the pointer is outside
    // the window, and hints stay off while panning.
    SetTimer(G.Handle(), PanTimerId, 10, nullptr);
    FAnchor = TPoint{X, Y};
    SetCapture(G.Handle());
    G.SetShowHint(false);
    DrawAnchor();
}

void TGridPanning::Stop()
{
    // A second Stop does nothing.
    if (!FPanning)
        return;
    FPanning = false;
    if (G.HandleAllocated()) {
        // Capture is released only while this window still holds it.
        if (GetCapture() == G.Handle())
            ReleaseCapture();
        KillTimer(G.Handle(), PanTimerId);
    }
    ::SetCursor(FCursorBefore ? FCursorBefore : LoadCursorW(nullptr, IDC_ARROW));
    G.SetShowHint(true);
    // EraseAnchor leaves the mark's square to the next repaint.
    EraseAnchor();
}

void TGridPanning::Tick()
{
    const TIntelliPan IntelliPan = G.IntelliPan;
    // If any of these fails mid-pan, this tick moves nothing, but the timer keeps running until
    // Stop.
    if (!G.HandleAllocated() || G.WheelMessage() == 0 || IntelliPan == ipNone)
        return;
    POINT P;
    // The pointer is read in screen coordinates and turned into client ones, to compare with the
    // anchor from the press.
    GetCursorPos(&P);
    ::ScreenToClient(G.Handle(), &P);
    int V = 0;
    if (P.y < FAnchor.y - PanDeadZone)
        V = -1;
    else if (P.y > FAnchor.y + PanDeadZone)
        V = 1;
    // ipHorizontal drops vertical movement, and ipVertical never computes H.
    if (IntelliPan == ipHorizontal)
        V = 0;
    int H = 0;
    if (IntelliPan != ipVertical) {
        if (P.x > FAnchor.x + PanDeadZone)
            H = 1;
        else if (P.x < FAnchor.x - PanDeadZone)
            H = -1;
    }
    const TGridRect Before = G.Selection();
    const int FixedR = G.TStringGrid::FixedRows();
    const int FixedC = G.TStringGrid::FixedCols();
    // Last row and column that panning may land on, short of the footers and right fixed columns;
    // the max keeps each at or past the first non-fixed one.
    const int LastRow = std::max(FixedR, G.RowCount() - G.FixedFooters() - 1);
    const int LastCol = std::max(FixedC, G.ColCount() - G.FixedRightCols() - 1);
    // A current cell outside that range is first pulled inside it.
    if (G.Row() < FixedR || G.Row() > LastRow)
        G.SetCurrentRow(std::clamp(G.Row(), FixedR, LastRow));
    if (G.Col() < FixedC || G.Col() > LastCol)
        G.SetCol(std::clamp(G.Col(), FixedC, LastCol));
    // In scroll mode the view shifts one row or column per tick; otherwise the current cell moves
    // one cell per tick.
    if (G.MouseActions()->WheelAction() == waScroll) {
        if (H == -1 && G.LeftCol() > FixedC) {
            // The mark's square is invalidated before the view moves.
            EraseAnchor();
            G.SetLeftCol(G.LeftCol() - 1);
        } else if (H == 1 && G.LeftCol() < G.ColCount() - G.VisibleColCount()) {
            EraseAnchor();
            G.SetLeftCol(G.LeftCol() + 1);
        }
        if (V == -1 && G.TopRow() > FixedR) {
            EraseAnchor();
            G.SetTopRow(G.TopRow() - 1);
        } else if (V == 1 && G.TopRow() < G.RowCount() - G.VisibleRowCount()) {
            EraseAnchor();
            G.SetTopRow(G.TopRow() + 1);
        }
    } else {
        // In cell mode the mark is invalidated only when the next cell is off screen, that is,
        // when the move will scroll the view.
        const auto ColShown = [this](int C) { return C >= G.LeftCol() && C < G.LeftCol() + G.VisibleColCount(); };
        const auto RowShown = [this](int R) { return R >= G.TopRow() && R < G.TopRow() + G.VisibleRowCount(); };
        if (H == -1 && G.Col() > FixedC) {
            if (!ColShown(G.Col() - 1))
                EraseAnchor();
            G.SetCol(G.Col() - 1);
        } else if (H == 1 && G.Col() < LastCol) {
            if (!ColShown(G.Col() + 1))
                EraseAnchor();
            G.SetCol(G.Col() + 1);
        }
        if (V == -1 && G.Row() > FixedR) {
            if (!RowShown(G.Row() - 1))
                EraseAnchor();
            G.SetCurrentRow(G.Row() - 1);
        } else if (V == 1 && G.Row() < LastRow) {
            if (!RowShown(G.Row() + 1))
                EraseAnchor();
            G.SetCurrentRow(G.Row() + 1);
        }
    }
    ::SetCursor(V == 0 && H == 0 ? FCursor : PanDirectionCursor(V, H));
    // The mark is drawn again on every tick, over whatever the move repainted.
    DrawAnchor();
    const TGridRect After = G.Selection();
    if (!(After == Before))
        G.DoSelectionChanged(After.Left, After.Top, After.Right, After.Bottom);
}

// The anchor mark at the press point: the program's glyph for the
// directions panning follows, on white.
void TGridPanning::DrawAnchor()
{
    if (!G.HandleAllocated())
        return;
    HDC DC = GetDC(G.Handle());
    if (!DC)
        return;
    const TIntelliPan IntelliPan = G.IntelliPan;
    // ipHorizontal and ipBoth each get their own glyph; every other mode gets the third.
    const char* Glyph = IntelliPan == ipHorizontal ? "INTLI2" : IntelliPan == ipBoth ? "INTLI1" : "INTLI3";
    TCanvas Screen;
    // The canvas borrows the DC and is detached before ReleaseDC, so it never holds a released
    // handle.
    Screen.SetHandle(DC);
    DrawResourceGlyph(&Screen, clWhite, TRect{FAnchor.x, FAnchor.y, FAnchor.x + 26, FAnchor.y + 26}, Glyph);
    Screen.SetHandle(nullptr);
    ReleaseDC(G.Handle(), DC);
}

void TGridPanning::EraseAnchor()
{
    if (!G.HandleAllocated())
        return;
    // The invalidated 32-pixel square contains the 26-pixel glyph. FALSE leaves the background
    // unerased until the repaint.
    const RECT R{FAnchor.x, FAnchor.y, FAnchor.x + 32, FAnchor.y + 32};
    InvalidateRect(G.Handle(), &R, FALSE);
}

// ---------------------------------------------------------------------------
// The drag and drop part's drag scrolling (GridDragDropPart.h)

void TGridDragDrop::StopDragScroll()
{
    // KillTimer runs only when the timer was set, but the flag clears in every case.
    if (FDragScrollTimer && G.HandleAllocated())
        KillTimer(G.Handle(), DragScrollTimerId);
    FDragScrollTimer = false;
}

void TGridDragDrop::DragScrollOver(int X, int Y, bool Leaving)
{
    // Switching drag scroll off also stops any running timer.
    if (!G.DragScrollOptions()->Active) {
        StopDragScroll();
        return;
    }
    // The direction is rebuilt from scratch on each call; Previous keeps the last call's direction
    // for the timer check below.
    const TDragScrollDirection Previous = FDragScrollDir;
    FDragScrollDir = 0;
    if (Leaving) {
        StopDragScroll();
        return;
    }
    const TDragScrollMargins* M = G.DragScrollOptions()->Margins();
    // Vertical and horizontal flags combine, so a point inside both the top and left margins gives
    // dsdUp | dsdLeft. The bottom margin is measured up from HeightAboveFooters.
    if (Y < M->TopMargin)
        FDragScrollDir |= dsdUp;
    else if (Y > Host.HeightAboveFooters() - M->BottomMargin)
        FDragScrollDir |= dsdDown;
    if (X < M->LeftMargin)
        FDragScrollDir |= dsdLeft;
    else if (X > G.Width() - M->RightMargin)
        FDragScrollDir |= dsdRight;
    // Outside all margins the timer stops.
    if (FDragScrollDir == 0) {
        StopDragScroll();
        return;
    }
    if (!G.HandleAllocated())
        return;
    // SetTimer on an existing id replaces that timer; the max keeps the delay at 1 ms or more.
    if (!FDragScrollTimer || Previous != 0) {
        // (Re)starting waits the initial delay again.
        SetTimer(G.Handle(), DragScrollTimerId, static_cast<UINT>(std::max(1, G.DragScrollOptions()->Delays()->InitialDelay)),
                 nullptr);
        FDragScrollTimer = true;
    }
}

void TGridDragDrop::DragScrollTick()
{
    if (!G.DragScrollOptions()->Active) {
        StopDragScroll();
        return;
    }
    if (!FDragScrollTimer || !G.HandleAllocated())
        return;
    // Each tick re-arms the timer with RepeatDelay, which replaces the initial delay from the
    // first tick on.
    SetTimer(G.Handle(), DragScrollTimerId, static_cast<UINT>(std::max(1, G.DragScrollOptions()->Delays()->RepeatDelay)),
             nullptr);
    TDragScrollDirection D = FDragScrollDir;
    // The handler sees the top row, left column and direction, and can skip this step by clearing
    // CanScroll; the timer stays armed.
    if (G.OnDragScroll) {
        bool CanScroll = true;
        G.OnDragScroll(&G, G.TopRow(), G.LeftCol(), D, CanScroll);
        if (!CanScroll)
            return;
    }
    // The setters keep TopRow and LeftCol within their ends.
    if ((D & dsdUp) && G.TopRow() > G.TStringGrid::FixedRows())
        G.SetTopRow(G.TopRow() - 1);
    // Scrolling down stops when the last row is visible: 20 rows, 5 visible and top 15 give 20,
    // which is not below 20.
    if ((D & dsdDown) && G.VisibleRowCount() + G.TopRow() < G.RowCount())
        G.SetTopRow(G.TopRow() + 1);
    if ((D & dsdLeft) && G.LeftCol() > G.TStringGrid::FixedCols())
        G.SetLeftCol(G.LeftCol() - 1);
    if ((D & dsdRight) && G.VisibleColCount() + G.LeftCol() < G.ColCount())
        G.SetLeftCol(G.LeftCol() + 1);
}
