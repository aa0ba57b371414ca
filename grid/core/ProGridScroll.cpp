// The painting frame around the cells (background beside and below them,
// the flat border) and scrolling: always-visible bars, the grid's scroll bar
// settings (flat bars, proportional thumbs and the scroll messages with
// their position hints are the scroll bars part's, GridScrollBars.cpp) and
// the reaction to a new top-left cell.

#include <algorithm>

#include "grid/core/GridDrawing.h"
#include "grid/core/GridScrollBars.h"
#include "grid/core/ProGrid.h"

// ---------------------------------------------------------------------------
// Scroll bar settings

void TProStringGrid::SetScrollBarAlways(TScrollBarAlways Value)
{
    ScrollBarAlways = Value;
    UpdateScrollRange();
    UpdateScrollBarVisibility(true);
}

bool TProStringGrid::KeepScrollBar(bool Horz) const
{
    return ScrollBarAlways == saBoth || ScrollBarAlways == (Horz ? saHorz : saVert);
}

void TProStringGrid::SetScrollType(TScrollType Value)
{
    if (Value == ScrollType)
        return;
    ScrollType = Value;
    FScrollBars->ScrollTypeChanged();
}

void TProStringGrid::SetScrollProportional(bool Value) { FScrollBars->SetScrollProportional(Value); }

void TProStringGrid::UpdateHorzScrollProportion() { FScrollBars->UpdateHorzScrollProportion(); }

void TProStringGrid::UpdateVertScrollProportion() { FScrollBars->UpdateVertScrollProportion(); }

void TProStringGrid::TopLeftChanged()
{
    TBaseGrid::TopLeftChanged();
    if (SelectionRectangle && Selection().Bottom > Selection().Top)
        Invalidate();
    const TBackGroundDisplay D = FBackGround->Display();
    if ((D == bdGradientHorz || D == bdGradientVert) && FBackGround->ColorTo() != clNone)
        Invalidate();
    // A background picture is placed by the window, not by the cells: the
    // pixels a scroll shifts would carry it along.
    if (!FBackGround->Bitmap()->Empty())
        Invalidate();
    FScrollBars->UpdateFlatScrollBars();
    UpdateHorzScrollProportion();
    UpdateVertScrollProportion();
    RepaintFloatingFooter();
}

// The cells end where the strips along the bottom edge begin: a shown
// search bar and, above it, a shown floating footer. The visible rows, the
// scroll range, the hit tests, the painting and the scrolling that keeps
// the current row in view all count without them, so that the last row
// can scroll fully above them.
TRect TProStringGrid::CellArea() const
{
    TRect R = TBaseGrid::CellArea();
    for (const TControl* Strip : {SearchBarLink().MadeStrip(), FooterLink().MadeStrip()})
        if (Strip != nullptr && Strip->Visible())
            R.bottom = std::max(R.top, R.bottom - Strip->Height());
    return R;
}

// A footer showing the last row as fixed cells shows it in its own strip:
// the rows stop scrolling once the row before it is whole above the strip.
int TProStringGrid::RowsShownOutsideCells() const
{
    if (!HideLastRow)
        return 0;
    const TControl* Footer = FooterLink().MadeStrip();
    return Footer != nullptr && Footer->Visible() ? 1 : 0;
}

int TProStringGrid::HeightAboveFooters() const
{
    return Height() - (ClientRect().bottom - CellArea().bottom);
}

// ---------------------------------------------------------------------------
// Frame painting

void TProStringGrid::PaintBackgroundOutsideCells(TCanvas* ACanvas)
{
    const TBackGroundDisplay D = FBackGround->Display();
    const bool Gradient = D == bdGradientHorz || D == bdGradientVert;
    if (Gradient && FBackGround->ColorTo() == clNone)
        return;
    if (!Gradient && FBackGround->Bitmap()->Empty())
        return;
    TGridDrawInfo Info;
    CalcDrawInfo(Info);
    const TRect Client = CellArea();
    HRGN Area = CreateRectRgn(0, 0, 0, 0);
    if (Info.Horz.GridBoundary < Client.right) {
        HRGN Strip = CreateRectRgn(Info.Horz.GridBoundary, 0, Client.right, Client.bottom);
        CombineRgn(Area, Area, Strip, RGN_OR);
        DeleteObject(Strip);
    }
    if (Info.Vert.GridBoundary < Client.bottom) {
        HRGN Strip = CreateRectRgn(0, Info.Vert.GridBoundary, Client.right, Client.bottom);
        CombineRgn(Area, Area, Strip, RGN_OR);
        DeleteObject(Strip);
    }
    HDC DC = ACanvas->Handle();
    const int Saved = SaveDC(DC);
    ExtSelectClipRgn(DC, Area, RGN_AND);
    if (Gradient) {
        DrawGradientRect(ACanvas, FBackGround->Color(), FBackGround->ColorTo(), D == bdGradientHorz, Client, 128);
    } else {
        // Right way round at the mirrored place, as in the cells.
        TBitmap* B = FBackGround->Bitmap();
        if (D == bdFixed) {
            const TDCUnmirroredSpan Upright(ACanvas, true, FBackGround->Left(), B->Width());
            ACanvas->Draw(FBackGround->Left(), FBackGround->Top(), B);
        } else if (FBackGround->Cells() != bcFixed) {
            // Tiles meant for the normal cells start at the first normal
            // cell, moved by the cell margin of 2; tiles meant for the fixed
            // cells only leave the empty area bare.
            TPoint Origin{Client.left, Client.top};
            if (FBackGround->Cells() == bcNormal)
                Origin = TPoint{Info.Horz.FixedBoundary + 2, Info.Vert.FixedBoundary + 2};
            for (int Y = Origin.y - 1; Y < Client.bottom; Y += B->Height())
                for (int X = Origin.x - 1; X < Client.right; X += B->Width()) {
                    const TDCUnmirroredSpan Upright(ACanvas, true, X, B->Width());
                    ACanvas->Draw(X, Y, B);
                }
        }
    }
    RestoreDC(DC, Saved);
    DeleteObject(Area);
    ACanvas->Refresh();
}

void TProStringGrid::PaintFlatBorder()
{
    if (!HandleAllocated() || Flat || BorderStyle() != bsSingle || FUpdates.UpdateHeld())
        return;
    if (Look != glSoft && Look != glQJX && Look != glXP && Look != glListView && Look != glVista)
        return;
    HDC DC = GetWindowDC(Handle());
    if (!DC)
        return;
    const int W = Width(), H = Height();
    auto Frame = [&](int L, int T, int R, int B, COLORREF C) {
        HBRUSH Br = CreateSolidBrush(C);
        RECT Rc{L, T, R, B};
        FrameRect(DC, &Rc, Br);
        DeleteObject(Br);
    };
    Frame(1, 1, W - 1, H - 1, FLookState.XPFlag() ? 0xB99D7F : 0x808080);
    const TColor ParentColor = Parent() ? Parent()->Color() : clBtnFace;
    Frame(0, 0, W, H, ColorToRGB(ParentColor));
    ReleaseDC(Handle(), DC);
}
