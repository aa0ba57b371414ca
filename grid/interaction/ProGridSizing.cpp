// The grid's sizing part (TGridSizing, GridSizing.h): the stretch column,
// proportional sizing while the mouse sizes a column or row, column
// proportions kept on resize, auto-sizing to the content, sizing while
// typing, zoom and growing with the owner form.
#include <algorithm>
#include <cmath>

#include "grid/core/FloatingFooter.h"
#include "grid/core/MouseActions.h"
#include "grid/core/ProGrid.h"
#include "grid/interaction/GridEditing.h"
#include "grid/interaction/GridSizing.h"

namespace {

// Keeps a flag set for the lifetime of a scope.
class TFlagGuard {
public:
    explicit TFlagGuard(bool& Flag) : FFlag(Flag), FOld(Flag) { FFlag = true; }
    ~TFlagGuard() { FFlag = FOld; }
    TFlagGuard(const TFlagGuard&) = delete;
    TFlagGuard& operator=(const TFlagGuard&) = delete;

private:
    bool& FFlag;
    bool FOld;
};

// A pair of limits: equal ends limit nothing, a positive end limits its side.
int ApplyLimits(int Value, int Min, int Max)
{
    if (Min == Max)
        return Value;
    if (Min > 0 && Value < Min)
        Value = Min;
    if (Max > 0 && Value > Max)
        Value = Max;
    return Value;
}

// Size x New / Old rounded to the nearest whole pixel, halves to even.
int ScaledSize(int Size, int New, int Old)
{
    return static_cast<int>(std::nearbyint(static_cast<double>(Size) * New / Old));
}

// Lines of a cell text: CR LF, a lone CR and a lone LF each end one.
int TextLineCount(const String& Text)
{
    int Lines = 1;
    for (size_t I = 0; I < Text.size(); ++I)
        if (Text[I] == '\r' || (Text[I] == '\n' && (I == 0 || Text[I - 1] != '\r')))
            ++Lines;
    return Lines;
}

} // namespace

int TGridSizing::LimitColWidth(int W) const { return ApplyLimits(W, FMinColWidth, FMaxColWidth); }

int TGridSizing::LimitRowHeight(int H) const { return ApplyLimits(H, FMinRowHeight, FMaxRowHeight); }

// The stretch column of the settings when it names a column of the grid
// now; automatic stretching never raises for an index the counts left behind.
int TGridSizing::StretchIndex() const
{
    const int I = G.ColumnSize() ? G.ColumnSize()->StretchColumn : -1;
    return I >= -1 && I < G.ColCount() ? I : -2;
}

void TGridSizing::StretchColumn(int Index)
{
    if (G.IsLoading() || G.IsDestroying())
        return;
    if (Index >= G.ColCount() || Index < -1)
        throw Exception("Stretch column index out of range");
    if (Index == -1)
        Index = G.ColCount() - 1;
    if (G.ColCount() <= 0 || !G.ColumnSize() || !G.ColumnSize()->Stretch || FStretching)
        return;
    {
        TFlagGuard Guard(FStretching);
        const int Client = G.ClientWidth();
        if (G.ColCount() == 1) {
            G.SetColWidths(0, Client);
        } else {
            const int Others = G.SumColWidths(0, G.ColCount()) - G.ColWidths(Index);
            if (Others < Client)
                G.SetColWidths(Index, Client - Others - 1);
            else if (G.LeftCol() == G.TStringGrid::FixedCols())
                G.SetColWidths(Index, G.DefaultColWidth());
        }
    }
    FStretchAllowed = true;
    if (G.FloatingFooter() && G.FloatingFooter()->Visible())
        G.RepaintFloatingFooter();
}

void TGridSizing::SizeChanged(int OldColCount, int OldRowCount)
{
    if (!G.Parent() || G.IsLoading()) {
        Host.BaseSizeChanged(OldColCount, OldRowCount);
        return;
    }
    if (G.ColumnSize() && G.ColumnSize()->Stretch && StretchIndex() != -2)
        StretchColumn(StretchIndex());
    Host.BaseSizeChanged(OldColCount, OldRowCount);
    G.UpdateScrollBarVisibility(false);
}

void TGridSizing::ColWidthsChanged()
{
    if (FStretchAllowed && StretchIndex() != -2)
        StretchColumn(StretchIndex());
    Host.BaseColWidthsChanged();
    if (FDrag.ColumnNow && FDrag.Col >= 0 && FDrag.Col < G.ColCount()) {
        const int C = FDrag.Col;
        if (G.MouseActions() && G.MouseActions()->AllColumnSize && FDrag.ColWidth0 > 0) {
            FDrag.ColumnNow = false;
            const int W = G.ColWidths(C);
            for (int I = G.TStringGrid::FixedCols(); I < G.ColCount(); ++I)
                if (I != C)
                    G.SetColWidths(I, ScaledSize(G.ColWidths(I), W, FDrag.ColWidth0));
            FDrag.ColumnNow = true;
        }
        if (G.OnEndColumnSize)
            G.OnEndColumnSize(&G, C);
        int W = G.ColWidths(C);
        const int Before = W;
        Host.GridDoUpdateColumnSize(C, W);
        if (W != Before) {
            FDrag.ColumnNow = false;
            G.SetColWidths(C, W);
        }
        FDrag.Col = -1;
        FDrag.Row = -1;
    }
    EditorsFollowCellSize();
    FDrag.ColumnNow = false;
    if (G.FloatingFooter() && G.FloatingFooter()->Visible())
        G.RepaintFloatingFooter();
    if (G.ColumnSize() && G.ColumnSize()->Stretch && G.ScrollProportional && !FZooming)
        G.UpdateVertScrollProportion();
}

void TGridSizing::RowHeightsChanged()
{
    Host.BaseRowHeightsChanged();
    if (FDrag.RowNow && FDrag.Row >= 0 && FDrag.Row < G.RowCount()) {
        const int R = FDrag.Row;
        if (G.MouseActions() && G.MouseActions()->AllRowSize && FDrag.RowHeight0 > 0) {
            FDrag.RowNow = false;
            const int H = G.RowHeights(R);
            for (int I = G.TStringGrid::FixedRows(); I < G.RowCount(); ++I)
                if (I != R)
                    G.SetRowHeights(I, ScaledSize(G.RowHeights(I), H, FDrag.RowHeight0));
        }
        if (G.OnEndRowSize)
            G.OnEndRowSize(&G, R);
        FDrag.Row = -1;
        FDrag.Col = -1;
    }
    FDrag.RowNow = false;
    EditorsFollowCellSize();
}

void TGridSizing::EditorsFollowCellSize()
{
    TWinControl* C = G.Editing().State().Shown;
    if (G.Editing().State().Active && C && C->Visible() && G.Editing().State().InUse != edCustom) {
        const TRect R = G.MergedCellRect(G.Col(), G.Row());
        // A cell scrolled out of view has no rectangle: the editor stays.
        if (RectWidth(R) > 1 && RectHeight(R) > 1)
            G.Editing().PlaceSpecialEditor(C, R);
    }
    if (G.EditorMode() && G.HasCheckBox(G.Col(), G.Row()))
        G.HideEditor();
}

void TGridSizing::CalcSizingState(int X, int Y, const TGridDrawInfo& FixedInfo, int& SizingIndex,
                                     int& SizingPos, int& SizingOfs, TGridState& State)
{
    Host.BaseCalcSizingState(X, Y, FixedInfo, SizingIndex, SizingPos, SizingOfs, State);
    if (State == gsColSizing && G.OnColumnSize) {
        const TGridCoord C = G.MouseCoord(G.ColumnwardX(X, -6), Y);
        if (C.Y >= 0 && C.Y < G.TStringGrid::FixedRows() && C.X >= 0 && C.X < G.ColCount()) {
            bool Allow = true;
            G.OnColumnSize(&G, C.X, Allow);
            if (!Allow)
                State = gsNormal;
        }
    }
    if (State == gsRowSizing && G.OnRowSize) {
        const TGridCoord C = G.MouseCoord(X, Y - 6);
        if (C.X >= 0 && C.X < G.TStringGrid::FixedCols() && C.Y >= 0 && C.Y < G.RowCount()) {
            bool Allow = true;
            G.OnRowSize(&G, C.Y, Allow);
            if (!Allow)
                State = gsNormal;
        }
    }
}

void TGridSizing::DoUpdateColumnSize(int ACol, int& AWidth)
{
    if (G.OnUpdateColumnSize)
        G.OnUpdateColumnSize(&G, ACol, AWidth);
}

void TGridSizing::DoAutoSizeColumn(int ACol, int& AWidth)
{
    if (G.OnUpdateColumnSize)
        G.OnUpdateColumnSize(&G, ACol, AWidth);
}

TPoint TGridSizing::MeasureCellText(int ACol, int ARow, bool Wrapped)
{
    return G.GetCellTextSize(ACol, ARow, Wrapped);
}

void TGridSizing::SizeMessage()
{
    if (FInSizeMessage || G.IsLoading() || G.IsDestroying())
        return;
    TFlagGuard Guard(FInSizeMessage);
    if (FProportionWidth > 0 && G.ColumnSize() && G.ColumnSize()->SynchWithGrid) {
        if (G.EditorMode())
            G.HideEditor();
        const double R = G.BorderStyle() == bsSingle ? (G.Width() + 2.0) / FProportionWidth
                                                   : static_cast<double>(G.Width()) / FProportionWidth;
        const int N = std::min<int>(G.ColCount(), static_cast<int>(FColumnProportions.size()));
        for (int I = 0; I < N; ++I)
            G.SetColWidths(I, static_cast<int>(std::trunc(R * FColumnProportions[I])));
    }
    if (G.ColumnSize() && G.ColumnSize()->Stretch && (G.ScrollBarAlways == saNone || G.ScrollBarAlways == saVert) &&
        StretchIndex() != -2) {
        const int Index = StretchIndex() == -1 ? G.ColCount() - 1 : StretchIndex();
        const int Others = G.SumColWidths(0, G.ColCount()) - G.ColWidths(Index);
        if (Others < G.Width())
            StretchColumn(Index);
    }
}

void TGridSizing::SaveColumnProportions()
{
    FColumnProportions.clear();
    for (int I = 0; I < G.ColCount(); ++I)
        FColumnProportions.push_back(G.ColWidths(I));
    FProportionWidth = G.Width();
}

void TGridSizing::AutoSizeColumnEx(int ACol, bool OnlyGrow)
{
    if (ACol < 0 || ACol >= G.ColCount())
        return;
    const int RealCol = G.DisplayToRealCol(ACol);
    const int Lines = 2 * G.GridLineWidth();
    int Largest = 0;
    for (int R = 0; R < G.RowCount(); ++R) {
        if (G.IsMergedHorizontally(ACol, R))
            continue;
        int W = 0;
        TCellGraphic* Gr = G.GetCellGraphic(ACol, R);
        if (Gr && Gr->CellHAlign == haFull && Gr->CellType != ctNone) {
            W = G.ColWidths(ACol) - Lines - 2 - 2;
        } else {
            W = G.GetCellGraphicSize(ACol, R).x + Host.GridMeasureCellText(RealCol, R, false).x;
            if (G.ControlLook() && G.ControlLook()->DropDownAlwaysVisible() && G.HasComboBox(ACol, R))
                W += 16;
        }
        Largest = std::max(Largest, W);
    }
    int NewWidth = Lines + Largest + 2 + 2;
    if (OnlyGrow && NewWidth <= G.ColWidths(ACol))
        return;
    Host.GridDoAutoSizeColumn(ACol, NewWidth);
    G.SetColWidths(ACol, LimitColWidth(NewWidth));
}

void TGridSizing::AutoSizeColumns(bool DoFixedCols, int AddWidth)
{
    for (int C = DoFixedCols ? 0 : G.TStringGrid::FixedCols(); C < G.ColCount(); ++C) {
        G.AutoSizeColumn(C);
        if (AddWidth != 0)
            G.SetColWidths(C, LimitColWidth(G.ColWidths(C) + AddWidth));
    }
}

void TGridSizing::AutoSizeRowEx(int ARow, bool OnlyGrow)
{
    if (ARow < 0 || ARow >= G.RowCount())
        return;
    const int Lines = 2 * G.GridLineWidth();
    int Largest = 0;
    for (int C = 0; C < G.ColCount(); ++C) {
        if (G.IsMergedVertically(C, ARow) && G.IsBaseCellAt(C, ARow))
            continue;
        if (G.IgnoredColumns() && G.IgnoredColumns()->IndexOf(C) >= 0)
            continue;
        int H = 0;
        if (G.IsMergedCell(C, ARow) && !G.IsBaseCellAt(C, ARow)) {
            H = 0;
        } else {
            TCellGraphic* Gr = G.GetCellGraphic(C, ARow);
            const TCellType Type = Gr ? Gr->CellType : ctNone;
            const int GH = G.GetCellGraphicSize(C, ARow).y;
            int T = Host.GridMeasureCellText(G.DisplayToRealCol(C), ARow, G.WordWrap()).y;
            if ((Type == ctDataCheckBox || Type == ctVirtCheckBox) && GH > 0)
                T = 0;
            H = T + GH;
            if (Gr && Gr->CellVAlign == vaFull && Type != ctNone)
                H = GH - Lines - 2 - 2;
            if (Type == ctCheckBox || Type == ctDataCheckBox)
                H = G.DefaultRowHeight();
        }
        Largest = std::max(Largest, H);
    }
    const int NewHeight = Lines + Largest + 2;
    if (OnlyGrow && G.RowHeights(ARow) > NewHeight)
        return;
    G.SetRowHeights(ARow, LimitRowHeight(NewHeight));
}

void TGridSizing::SetRowHeightForLines(int ARow, int Lines, int Extra)
{
    if (ARow < 0 || ARow >= G.RowCount())
        return;
    TGridDrawState State = 0;
    TResolvedCellColors Colors;
    TBrush Brush;
    TFont Font;
    G.ResolveCellColors(G.TStringGrid::FixedCols(), ARow, State, false, false, true, &Brush, &Font, Colors);
    Font.SetSize(Font.Size() + G.LookState().ZoomLevel);
    TBitmap Scratch(1, 1);
    TCanvas* M = G.Canvas()->HandleAllocated() ? G.Canvas() : Scratch.Canvas();
    TFont Keep;
    Keep.Assign(M->Font());
    M->Font()->Assign(&Font);
    const int TH = M->TextHeight("gh");
    M->Font()->Assign(&Keep);
    G.SetRowHeights(ARow, LimitRowHeight(Extra + Lines * (TH + TH / 8)));
}

int TGridSizing::RowLineCount(int ARow)
{
    if (!G.Multilinecells || G.ColCount() < 1)
        return 1;
    int Most = 1;
    for (int C = 0; C < G.ColCount() - G.HiddenColCount() && C < G.ColCount(); ++C)
        Most = std::max(Most, TextLineCount(G.ReadCellText(G.DisplayToRealCol(C), ARow)));
    return Most;
}

void TGridSizing::InvalidateCellRange(const TGridRect& R)
{
    if (!G.HandleAllocated())
        return;
    TRect A = G.CellRect(R.Left, R.Top);
    TRect B = G.CellRect(R.Right, R.Bottom);
    RECT U;
    UnionRect(&U, reinterpret_cast<const RECT*>(&A), reinterpret_cast<const RECT*>(&B));
    InvalidateRect(G.Handle(), &U, FALSE);
}

void TGridSizing::Zoom(int Step)
{
    const int Level = G.LookState().ZoomLevel + Step;
    if (Level < -10 || Level > 10)
        return;
    G.LookState().ZoomLevel = Level;
    {
        TFlagGuard Guard(FZooming);
        for (int C = 0; C < G.ColCount(); ++C)
            if (G.ColWidths(C) > 0 && G.ColWidths(C) + Step > 0)
                G.SetColWidths(C, G.ColWidths(C) + Step);
        for (int R = 0; R < G.RowCount(); ++R)
            if (G.RowHeights(R) > 0 && G.RowHeights(R) + Step > 0)
                G.SetRowHeights(R, G.RowHeights(R) + Step);
    }
    if (G.ScrollProportional) {
        G.UpdateVertScrollProportion();
        G.UpdateHorzScrollProportion();
    }
    G.Invalidate();
}

void TGridSizing::ResizeWithForm(TCustomForm* Form)
{
    if (!Form || G.IsDesigning() || G.IsDestroying())
        return;
    if (G.SizeWithForm) {
        const int NewWidth = Form->Width() + G.Width() - FFormWidth;
        const int NewHeight = Form->Height() + G.Height() - FFormHeight;
        if (NewWidth > 0 && NewHeight > 0) {
            G.SetBounds(G.Left(), G.Top(), NewWidth, NewHeight);
            FFormWidth = Form->Width();
            FFormHeight = Form->Height();
        }
    }
    if (G.ColumnSize() && G.ColumnSize()->Stretch && StretchIndex() != -2)
        StretchColumn(StretchIndex());
}

void TGridSizing::FormResize() { ResizeWithForm(FHookedForm); }

// ---------------------------------------------------------------------------
// The owner form's resize chain

// The form's OnResize is one dispatcher that runs each grid's own handler,
// then the handler the form had before the first grid; grids join and leave
// the list in any order. The dispatcher in the form's OnResize and each grid
// on the list share the chain, so it lives as long as either needs it:
// nothing outside the form keeps the form's chain, and a grid never reaches
// into a form that is gone.
struct TFormResizeChain {
    TNotifyEvent Original;
    std::vector<TProStringGrid*> Grids;
};

namespace {

struct TFormResizeDispatch {
    std::shared_ptr<TFormResizeChain> Chain;
    void operator()(TObject* Sender) const
    {
        const std::vector<TProStringGrid*> Grids = Chain->Grids;
        const TNotifyEvent Original = Chain->Original;
        for (auto G = Grids.rbegin(); G != Grids.rend(); ++G)
            (*G)->Sizing().FormResize();
        // The form's own handler runs after the grids; what it raises is
        // dropped, so that a failing handler never stops the resize.
        if (Original) {
            try {
                Original(Sender);
            } catch (const std::exception&) {
            }
        }
    }
};

} // namespace

void TGridSizing::JoinFormResizeChain()
{
    auto* Form = dynamic_cast<TCustomForm*>(G.Owner());
    if (!Form || G.IsDesigning())
        return;
    // The first grid of a form puts the dispatcher in; a handler the
    // application bound since then is wrapped by a new chain.
    auto* Dispatch = Form->OnResize.target<TFormResizeDispatch>();
    if (!Dispatch) {
        auto Chain = std::make_shared<TFormResizeChain>();
        Chain->Original = Form->OnResize;
        Form->OnResize = TFormResizeDispatch{Chain};
        Dispatch = Form->OnResize.target<TFormResizeDispatch>();
    }
    FResizeChain = Dispatch->Chain;
    FResizeChain->Grids.push_back(&G);
    FHookedForm = Form;
    // The form tells the grid when it goes (see the grid's Notification),
    // also when the grid is no longer among its components by then.
    G.FreeNotification(Form);
    FFormWidth = Form->Width();
    FFormHeight = Form->Height();
}

void TGridSizing::LeaveFormResizeChain(bool FormAlive)
{
    if (!FHookedForm)
        return;
    auto& Grids = FResizeChain->Grids;
    Grids.erase(std::remove(Grids.begin(), Grids.end(), &G), Grids.end());
    // Of a form being freed, the members (OnResize with the dispatcher among
    // them) are already gone: the grid only leaves the chain. Of a living
    // form, the last grid gives the form its own handler back, unless the
    // application has put another one in place since.
    if (FormAlive) {
        G.RemoveFreeNotification(FHookedForm);
        auto* Dispatch = FHookedForm->OnResize.target<TFormResizeDispatch>();
        if (Grids.empty() && Dispatch && Dispatch->Chain == FResizeChain)
            FHookedForm->OnResize = FResizeChain->Original;
    }
    FResizeChain.reset();
    FHookedForm = nullptr;
}

void TGridSizing::SetAutoSize(bool Value)
{
    FAutoSize = Value;
    if (Value)
        AutoSizeColumns(false, 10);
}

void TGridSizing::SetIntegralHeight(bool Value)
{
    G.IntegralHeight = Value;
    G.SetBounds(G.Left(), G.Top(), G.Width(), G.Height());
}

void TGridSizing::SizeCurrentCellWhileTyping()
{
    if (G.SizeWhileTyping.Width)
        AutoSizeColumnEx(G.Col(), true);
    if (G.SizeWhileTyping.Height && G.WordWrap()) {
        G.AutoSizeRow(G.Row());
        if (G.OnEndRowSize)
            G.OnEndRowSize(&G, G.Row());
    }
}

void TGridSizing::SizeRowForNewLine(const String& EditorText)
{
    if (!G.SizeWhileTyping.Height || !G.Multilinecells)
        return;
    const int Lines = TextLineCount(EditorText) + 1;
    if (Lines < RowLineCount(G.Row()))
        G.AutoSizeRow(G.Row());
    else
        SetRowHeightForLines(G.Row(), Lines, 2 * 2);
}
