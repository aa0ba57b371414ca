// The mouse part's movement over the grid: the hover look of the fixed cells,
// whole rows or columns selected by dragging over the headers, the grid's own
// sizing of fixed columns and rows, the sizing events and hint, the selection
// resizer handle, the cursor zones, the link cursor with the anchor events,
// and the start of an OLE drag from a press.
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "framework/Form.h"
#include "framework/Screen.h"
#include "grid/core/DragDropSettings.h"
#include "grid/core/GridCellText.h"
#include "grid/core/GridHints.h"
#include "grid/core/HTMLHintWindow.h"
#include "grid/core/MouseActions.h"
#include "grid/core/Navigation.h"
#include "grid/core/ProGrid.h"
#include "grid/interaction/GridMouse.h"
#include "grid/interaction/GridDragDropPart.h"
#include "grid/interaction/GridSizing.h"
#include "grid/interaction/GridEditing.h"

namespace {

bool InFixedBand(const TGridCoord& C, int FixedCols, int FixedRows)
{
    return (C.Y >= 0 && C.Y <= FixedRows) || (C.X >= 0 && C.X <= FixedCols);
}

} // namespace

void TGridMouse::MouseMove(TShiftState Shift, int X, int Y)
{
    if (FMouse.LeftDown && G.MouseActions()->RangeSelectAndEdit && G.HasOption(goEditing)
        && !G.Editing().State().Active)
        G.SetOptions(G.Options() & ~static_cast<TGridOptions>(goEditing));
    const TGridRect Entry = G.Selection();
    if (G.SelectionRectangle && G.GridState() == gsSelecting && !(Entry == FRememberedSelection))
        FRememberedSelection = Entry;
    const TGridCoord Cell = G.MouseCoord(X, Y);
    HoverMoved(Cell.X, Cell.Y);
    ListViewHoverMoved(Cell.X, Cell.Y);
    FScrolledUp = false;
    HeaderDragSelect(Cell.X, Cell.Y, Y);
    G.Sizing().FixedSizingMoved(Cell.X, Cell.Y, X, Y);
    const bool OnHandle = OnResizerHandle(X, Y);

    // A press on a cell that may be dragged out starts the drag once the
    // pointer moved more than 3 pixels; a refused drag selects a range.
    if (FMouse.OleDragPending && Cell.X >= 0 && Cell.Y >= 0
        && (std::abs(X - FMouse.PressPoint.x) > 3 || std::abs(Y - FMouse.PressPoint.y) > 3)
        && G.DragDropSettings()->OleDropSource && G.GridState() != gsColSizing && !OnHandle) {
        FMouse.OleDragPending = false;
        if (!G.DragDrop().StartOleDrag(X, Y) && G.GridState() == gsNormal)
            Host.SetGridState(gsSelecting);
    }
    if (!G.IsDesigning()) {
        G.DragDrop().MoveDragMoved(X, Y);
        if (!OnHandle)
            UpdateCursorZone(Cell.X, Cell.Y, X, Y);
        else
            FCursorZone = 5;
    }
    const bool OwnCursor = LinkMoved(X, Y) || (FCursorZone >= 1 && FCursorZone <= 3);
    if (!OwnCursor && FLinkCursorShown) {
        FLinkCursorShown = false;
        if (G.Cursor() != FNormalCursor)
            G.SetCursor(FNormalCursor);
    }
    if (G.SelectionRectangle && G.GridState() == gsSelecting && !(G.Selection() == FLastDrawnSelection)) {
        G.InvalidateCellRange(G.Selection());
        FLastDrawnSelection = G.Selection();
    }
    Host.BaseMouseMove(Shift, X, Y);
    if (G.Navigation()->KeepHorizScroll && FMouse.KeepScroll && G.GridState() != gsColMoving
        && G.LeftCol() != FMouse.LeftColAtPress) {
        G.IncUpdateCount();
        G.SetLeftCol(FMouse.LeftColAtPress);
        G.ResetUpdateCount();
    }
    G.Sizing().SizingMoved(X, Y);
    if (G.IsDesigning() || G.HintShowSizing)
        G.Sizing().ShowSizingHint(X, Y);
    if (G.EnhRowColMove && (G.GridState() == gsColMoving || G.GridState() == gsRowMoving))
        G.Update();
    const TGridRect Now = G.Selection();
    if (!(Now == Entry))
        G.DoSelectionChanged(Now.Left, Now.Top, Now.Right, Now.Bottom);
}

bool TGridMouse::IsOnHeaderBorder(int X, int Y)
{
    const TGridCoord C = G.MouseCoord(X, Y);
    if (C.X < 0 || C.Y < 0)
        return false;
    const TRect R = G.CellRect(C.X, C.Y);
    if (G.HasOption(goRowSizing) && C.X <= G.TStringGrid::FixedCols())
        return std::abs(Y - R.top) < 4 || std::abs(Y - R.bottom) < 4;
    if (G.HasOption(goColSizing) && C.Y <= G.TStringGrid::FixedRows())
        return std::abs(X - R.left) < 4 || std::abs(X - R.right) < 4;
    return false;
}

void TGridMouse::HoverMoved(int ACol, int ARow)
{
    if (G.HoverFixedCells == hfNone || FKeepFixedHighlight)
        return;
    const TGridCoord Old = FHoverFixedCell;
    const TGridCoord New{ACol, ARow};
    if (Old == New)
        return;
    const int FC = G.TStringGrid::FixedCols();
    const int FR = G.TStringGrid::FixedRows();
    if (InFixedBand(Old, FC, FR) && Old.X >= 0 && Old.Y >= 0)
        G.InvalidateCell(Old.X, Old.Y);
    FHoverFixedCell = New;
    if (InFixedBand(New, FC, FR) && New.X >= 0 && New.Y >= 0)
        G.InvalidateCell(New.X, New.Y);
}

void TGridMouse::HoverLeft()
{
    G.Sizing().FixedCol().Armed = false;
    G.Sizing().FixedRow().Armed = false;
    // The list view's header is drawn hot only while the pointer is over
    // the grid: repainted now, it looks normal again.
    if (G.Look == glListView)
        RepaintListViewHover();
    if (G.HoverFixedCells == hfNone || FKeepFixedHighlight)
        return;
    const TGridCoord Old = FHoverFixedCell;
    if (Old.X == -1 && Old.Y == -1)
        return;
    FHoverFixedCell = TGridCoord{-1, -1};
    if (Old.X >= 0 && Old.Y >= 0)
        G.InvalidateCell(Old.X, Old.Y);
}

void TGridMouse::ListViewHoverMoved(int ACol, int ARow)
{
    const TGridCoord New{ACol, ARow};
    if (G.Look != glListView || New == FListViewHover)
        return;
    RepaintListViewHover();
    FListViewHover = New;
    RepaintListViewHover();
}

// Only fixed cells are drawn hot, so only a fixed cell is repainted.
void TGridMouse::RepaintListViewHover()
{
    const TGridCoord C = FListViewHover;
    if (C.X >= 0 && C.Y >= 0 && (C.X < G.TStringGrid::FixedCols() || C.Y < G.TStringGrid::FixedRows()))
        G.InvalidateCell(C.X, C.Y);
}

// Whole rows (columns) from the header where the press began to the one
// under the pointer; a row drag near the top or bottom edge scrolls.
void TGridMouse::HeaderDragSelect(int ACol, int ARow, int Y)
{
    const int Anchor = FMouse.SelectAnchor;
    if (Anchor < 0)
        return;
    const int FC = G.TStringGrid::FixedCols();
    const int FR = G.TStringGrid::FixedRows();
    if (G.MouseActions()->RowSelect && FCursorZone == 2) {
        if (ARow >= FR && ARow <= G.RowCount() - G.FixedFooters()) {
            const int R = std::max(FR, std::min(ARow, G.RowCount() - 1));
            G.SetSelectionRect(TGridRect{FC, std::min(Anchor, R), G.ColCount() - 1, std::max(Anchor, R)});
            if (G.SelectionRectangle && !(G.Selection() == FRememberedSelection)) {
                const TGridRect S = G.Selection();
                G.RedrawGridRect(TGridRect{G.LeftCol(), S.Top, G.LeftCol() + G.VisibleColCount(), S.Bottom});
            }
            FRememberedSelection = G.Selection();
        }
        if (Y > Host.HeightAboveFooters() - 4)
            G.SetTopRow(G.TopRow() + 1);
        if (FR > 0 && G.RowCount() > 0 && Y < G.RowHeights(0) && G.TopRow() > FR) {
            G.SetTopRow(G.TopRow() - 1);
            FScrolledUp = true;
        }
    } else if (G.MouseActions()->ColSelect && FCursorZone == 1) {
        const int C = std::max(FC, ACol);
        G.SetSelectionRect(TGridRect{std::min(Anchor, C), FR, std::max(Anchor, C), G.RowCount() - 1});
        if (G.SelectionRectangle && !(G.Selection() == FRememberedSelection)) {
            const TGridRect S = G.Selection();
            G.RedrawGridRect(TGridRect{S.Left, G.TopRow(), S.Right, G.TopRow() + G.VisibleRowCount()});
        }
        FRememberedSelection = G.Selection();
    }
}

namespace {

// The fixed column (row) whose far border lies within 2 pixels of Pos,
// counting one pixel of line after each; -1 when none.
template <class SizeOf>
int FixedBorderAt(int Count, SizeOf Size, int Pos)
{
    int P = 0;
    int Found = -1;
    for (int I = 0; I < Count; ++I) {
        if (std::abs(P + Size(I) - Pos) < 3)
            Found = I;
        P += Size(I) + 1;
    }
    return Found;
}

} // namespace

// The borders of the fixed columns (rows) arm the grid's own sizing; an
// active sizing moves its XOR line with the pointer.
void TGridSizing::FixedSizingMoved(int ACol, int ARow, int X, int Y)
{
    const bool Inside = ACol >= 0 && ARow >= 0 && !G.IsDesigning();
    auto Follow = [this, Inside](TFixedSizing& S, int Border, bool Allowed, int Pos,
                                 void (IGridInputHost::*Draw)(int)) {
        S.Armed = Inside && Border >= 0 && Allowed;
        if (Inside && Border >= 0)
            S.Index = Border;
        if (S.Active) {
            (Host.*Draw)(S.LinePos);
            S.LinePos = Pos;
            (Host.*Draw)(Pos);
        }
    };
    const int PaintedX = G.MirroredX(X);
    TMouseActions* Actions = G.MouseActions();
    Follow(FFixedCol, FixedBorderAt(G.TStringGrid::FixedCols(), [this](int I) { return G.ColWidths(I); }, PaintedX),
           Actions->SizeFixedCol, PaintedX, &IGridInputHost::DrawColSizingLine);
    Follow(FFixedRow, FixedBorderAt(G.TStringGrid::FixedRows(), [this](int I) { return G.RowHeights(I); }, Y),
           Actions->SizeFixedRow, Y, &IGridInputHost::DrawRowSizingLine);
}

// The 6 x 6 square at the bottom-right corner of the selection's last cell
// (its right and bottom edges excluded).
bool TGridMouse::OnResizerHandle(int X, int Y)
{
    if (!G.SelectionResizer || !G.SelectionRectangle)
        return false;
    const TGridRect S = G.Selection();
    const TRect R = G.MirroredRect(G.CellRect(S.Right, S.Bottom));   // where the painting has the handle
    if (R.right <= R.left || R.bottom <= R.top)
        return false;
    const int PaintedX = G.MirroredX(X);
    return PaintedX >= R.right - 6 && PaintedX < R.right && Y >= R.bottom - 6 && Y < R.bottom;
}

void TGridMouse::UpdateCursorZone(int ACol, int ARow, int X, int Y)
{
    FCursorZone = 0;
    const int FC = G.TStringGrid::FixedCols();
    const int FR = G.TStringGrid::FixedRows();
    if (ACol >= 0 && ARow >= 0 && ACol < FC && ARow < FR && G.MouseActions()->AllSelect)
        FCursorZone = 3;
    else if (ARow >= 0 && ARow < FR && ACol >= FC && G.MouseActions()->ColSelect && !IsOnHeaderBorder(X, Y))
        FCursorZone = 1;
    else if (ACol >= 0 && ACol < FC && ARow >= 0 && (ARow >= FR || FScrolledUp) && G.MouseActions()->RowSelect
             && !IsOnHeaderBorder(X, Y) && !G.IsOnNodeButton(ARow, X))
        FCursorZone = 2;
}

// The link cursor over a URL or an anchor of an HTML cell, with the
// anchor events as the pointer enters and leaves anchors.
bool TGridMouse::LinkMoved(int X, int Y)
{
    const TGridCoord Cell = G.MouseCoord(X, Y);
    if (Cell.X < 0 || Cell.Y < 0)
        return false;
    const String Text = G.ReadCellText(G.DisplayToRealCol(Cell.X), Cell.Y);
    const Integer Kind = GetCellTextKind(Text, G.EnableHTML);
    bool OnLink = false;
    if (G.URLShow && Kind != ctkHtml && IsUrl(Text))
        OnLink = true;
    if (Kind == ctkHtml) {
        String Anchor;
        String Title;
        if (G.Hints().AnchorAt(Cell.X, Cell.Y, TPoint{X, Y}, Anchor, Title)) {
            OnLink = true;
            if (Anchor != FLastAnchor) {
                if (G.OnAnchorEnter)
                    G.OnAnchorEnter(&G, Cell.Y, Cell.X, Anchor);
                FLastAnchor = Anchor;
            }
        } else if (!FLastAnchor.empty()) {
            if (G.OnAnchorExit)
                G.OnAnchorExit(&G, Cell.Y, Cell.X, String());
            FLastAnchor.clear();
        }
    }
    if (OnLink && G.Cursor() != crHandPoint) {
        if (!FLinkCursorShown)
            FNormalCursor = G.Cursor();
        FLinkCursorShown = true;
        G.SetCursor(crHandPoint);
    }
    return OnLink;
}

// While the base grid sizes a column (row): the width (height) the drag
// gives now, the press offset from the border taken off. The grid's own
// sizing of fixed cells reports the line's position.
void TGridSizing::SizingMoved(int X, int Y)
{
    if (FFixedCol.Active && G.OnColumnSizing)
        G.OnColumnSizing(&G, 0, FFixedCol.LinePos);
    if (FFixedRow.Active && G.OnRowSizing)
        G.OnRowSizing(&G, 0, FFixedRow.LinePos);
    const int Index = Host.SizingIndex();
    if (G.GridState() == gsColSizing && G.OnColumnSizing && Index >= 0) {
        const TRect R = G.MirroredRect(G.CellRect(Index, 0));
        G.OnColumnSizing(&G, Index, G.MirroredX(X) - R.left - Host.SizingOfs());
    } else if (G.GridState() == gsRowSizing && G.OnRowSizing && Index >= 0) {
        const TRect R = G.CellRect(0, Index);
        G.OnRowSizing(&G, Index, Y - R.top - Host.SizingOfs());
    }
}

// The hint sits at the top corner where the reference cell starts: its
// top-left, or in a mirrored grid its top-right, the hint then ending there.
void TGridSizing::ShowSizingHint(int X, int Y)
{
    String Text;
    TRect Cell = G.MirroredRect(TRect{0, 0, 0, 0});
    const TGridState State = G.GridState();
    const int Index = Host.SizingIndex();
    if (FFixedCol.Active) {
        Text = "cw=<b>" + std::to_string(FFixedCol.LinePos) + "</b>";
    } else if (FFixedRow.Active) {
        Text = "rh=<b>" + std::to_string(FFixedRow.LinePos) + "</b>";
    } else if (State == gsColSizing && Index >= 0) {
        Cell = G.CellRect(Index, 0);
        Text = "cw=<b>" + std::to_string(G.MirroredX(X) - G.MirroredRect(Cell).left - Host.SizingOfs()) + "</b>";
    } else if (State == gsRowSizing && Index >= 0) {
        Cell = G.CellRect(0, Index);
        Text = "rh=<b>" + std::to_string(Y - Cell.top - Host.SizingOfs()) + "</b>";
    } else {
        return;
    }
    if (!FSizingHint)
        FSizingHint = new THTMLHintWindow(&G);   // owned by the grid
    TRect R = FSizingHint->CalcHintRect(200, Text, nullptr);
    const int W = R.right - R.left;
    const TPoint S = G.ClientToScreen(TPoint{G.UseRightToLeftAlignment() ? Cell.right - W : Cell.left, Cell.top});
    R = TRect{S.x, S.y, S.x + W, S.y + (R.bottom - R.top)};
    FSizingHint->SetColor(G.HintColor);
    FSizingHint->ActivateHint(R, Text);
    FSizingHintVisible = true;
}

void TGridSizing::HideSizingHint()
{
    if (!FSizingHintVisible)
        return;
    FSizingHintVisible = false;
    if (FSizingHint)
        FSizingHint->ReleaseHandle();
}

// The picture of a block of cells for dragging: the cells as painted on
// screen, in a borderless form at three quarters opacity. A mirrored grid's
// block is taken where the screen shows it, which gives the picture mirrored.
TForm* TGridMouse::CreateDragImageForm(const TGridRect& R)
{
    const TRect A = G.MirroredRect(G.CellRect(R.Left, R.Top));   // as painted
    const TRect B = G.MirroredRect(G.CellRect(R.Right, R.Bottom));
    const int W = std::max(1, static_cast<int>(B.right - A.left + 1));
    const int H = std::max(1, static_cast<int>(B.bottom - A.top + 1));
    auto Picture = std::make_shared<TBitmap>(W, H);
    if (G.HandleAllocated()) {
        G.Update();
        const TRect Source = G.MirroredRect(TRect{A.left + 1, A.top + 1, B.right + 2, B.bottom + 2});
        HDC DC = GetDC(G.Handle());
        StretchBlt(Picture->Canvas()->Handle(), 0, 0, W, H, DC, Source.left, Source.top, RectWidth(Source),
                   RectHeight(Source), SRCCOPY);
        ReleaseDC(G.Handle(), DC);
    }
    // The line along the block's start edge: its left, or its right when mirrored.
    TCanvas* Cv = Picture->Canvas();
    Cv->Pen()->SetColor(G.GridFixedLineColor());
    if (R.Left == 0 && G.TStringGrid::FixedCols() > 0 && G.HasOption(goFixedHorzLine)) {
        const int X = G.UseRightToLeftAlignment() ? W - 1 : 0;
        Cv->MoveTo(X, 0);
        Cv->LineTo(X, H);
    }
    if (R.Top == 0 && G.TStringGrid::FixedRows() > 0 && G.HasOption(goFixedVertLine)) {
        Cv->MoveTo(0, 0);
        Cv->LineTo(W, 0);
    }
    auto* Form = new TForm(&G);   // owned by the grid
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(0, 0, W, H);
    Form->OnPaint = [Form, Picture](TObject*) {
        if (Form->Canvas())
            Form->Canvas()->Draw(0, 0, Picture.get());
    };
    Form->HandleNeeded();
    const HWND Wnd = Form->Handle();
    SetWindowLongPtrW(Wnd, GWL_EXSTYLE,
                      GetWindowLongPtrW(Wnd, GWL_EXSTYLE) | WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE);
    SetLayeredWindowAttributes(Wnd, 0, 192, LWA_ALPHA);
    return Form;
}
