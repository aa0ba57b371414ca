/*
 * Draws the frame's pieces with the skin manager's masks into the cache and builds the window
 * region. Buttons are laid from right to left through the X that PlaceButton shares and moves. The
 * strip that KeepButtonStrip copies from under the buttons lets RestoreButtonBackground redraw one
 * button alone.
 */
#include "skin/windows/qFramePainter.h"

#include <algorithm>

#include "skin/behaviour/qSkinManager.h"
#include "skin/paint/qSkinPaint.h"
#include "skin/paint/zqPixelOps.h"

void TqFramePainter::PaintTitleSection(int Title, const String& Name, const TCacheInfo& CI, TRect R) const
{
    PaintSectionWithBorder(Title, Name, CI, -1, -1, &Manager, &Cache, TPoint{0, 0}, R, State, true);
}

int TqFramePainter::TitleBarWidth(const TqMaskData& Bar, int ButtonsWidth)
{
    // A bitmap mask counts nine columns; otherwise R holds three per image, with ImageCount at
    // least 1 so nothing divides by zero. A 270-wide bitmap and 60 of buttons give 2*30+60 = 120.
    const int column = Bar.Bmp ? Bar.Bmp->Width() / 9 : RectWidth(Bar.R) / (std::max<int>(Bar.ImageCount, 1) * 3);
    return 2 * column + ButtonsWidth;
}

void TqFramePainter::PaintTitleBar(const TqMaskData& Bar, TRect R, const TCacheInfo& CI) const
{
    PaintMaskedImage(&Cache, R, true, nullptr, false, State, Bar, CI);
}

TRect TqFramePainter::CaptionRect(int IconWidth, int FrameLeft, int Top, int Width, int ButtonsWidth, int Bottom)
{
    return TRect{IconWidth + FrameLeft + 4, Top, Width - ButtonsWidth - 6, Bottom};
}

void TqFramePainter::KeepButtonStrip(TBitmap& Strip, TBitmap& Cache, int FrameWidth, int Width, int Height)
{
    Strip.SetSize(Width, Height);
    // The strip starts in the cache at FrameWidth - Width - 1, so a 400-wide frame and an 80-wide
    // strip give 319.
    BitBlt(Strip.Canvas()->Handle(), 0, 0, Width, Height, Cache.Canvas()->Handle(), FrameWidth - Width - 1, 0, SRCCOPY);
}

TRect TqFramePainter::PlaceButton(int& X, int Width, int Height, int Top, int Glyph, int ButtonState, bool Lit,
                                  int Space) const
{
    // Buttons go from right to left: X 390, Width 20 and Space 2 give the rectangle 370..390 and
    // leave X at 368 for the next button.
    const TRect r{X - Width, Top, X, Top + Height};
    PaintButtonGlyph(TPoint{r.left, r.top}, Glyph, ButtonState, Lit);
    X = r.left - Space;
    return r;
}

void TqFramePainter::RestoreButtonBackground(TBitmap& Cache, TBitmap& Strip, int StripLeft, TRect R)
{
    // R.left - StripLeft turns the cache's x into the strip's.
    BitBlt(Cache.Canvas()->Handle(), R.left, R.top, RectWidth(R), RectHeight(R), Strip.Canvas()->Handle(),
           R.left - StripLeft, R.top, SRCCOPY);
}

void TqFramePainter::PaintButtonGlyph(TPoint At, int Glyph, int ButtonState, bool Lit) const
{
    // An index the skin lacks draws nothing; the last argument is 1 when lit and 2 when faint.
    if (Manager.IsValidMaskIndex(Glyph))
        DrawMaskGlyph(&Cache, At, ButtonState, Manager.Skin().Masks[static_cast<std::size_t>(Glyph)], Lit ? 1 : 2);
}

TPoint TqFramePainter::GripOrigin(const TqMaskData& Grip, int Width, int Height, int FrameRight, int FrameBottom)
{
    // A bitmap grip holds three images across and two down; otherwise R is split by ImageCount
    // across and by MaskType + 1 down.
    if (Grip.Bmp)
        return TPoint{Width - Grip.Bmp->Width() / 3 - FrameRight, Height - Grip.Bmp->Height() / 2 - FrameBottom};
    return TPoint{Width - RectWidth(Grip.R) / std::max<int>(Grip.ImageCount, 1) - FrameRight,
                  Height - RectHeight(Grip.R) / (Grip.MaskType + 1) - FrameBottom};
}

void TqFramePainter::PaintGrip(const TqMaskData& Grip, TPoint Origin) const
{
    DrawMaskGlyph(&Cache, Origin, 0, Grip, 1);
}

void TqFramePainter::CopyEdges(HDC DC, HDC Source, const TEdges& E)
{
    const auto bottom = [&] {
        BitBlt(DC, E.Bottom.left, E.Bottom.top, RectWidth(E.Bottom), RectHeight(E.Bottom), Source, E.BottomSource.x,
               E.BottomSource.y, SRCCOPY);
    };
    BitBlt(DC, 0, 0, E.TitleWidth, E.TitleHeight, Source, 0, 0, SRCCOPY);
    BitBlt(DC, 0, E.SideTop, E.LeftWidth, E.SideHeight, Source, 0, E.SideTop, SRCCOPY);
    // With BottomFirst the bottom edge goes before the right side, so the right side covers any
    // overlap; otherwise the bottom comes last.
    if (E.BottomFirst)
        bottom();
    BitBlt(DC, E.RightLeft, E.SideTop, E.RightWidth, E.SideHeight, Source, E.RightLeft, E.SideTop, SRCCOPY);
    if (!E.BottomFirst)
        bottom();
}

void TqFramePainter::AddHoles(TAOR& Holes, int Width, const TqMaskData* Border, int BottomRow, const TqMaskData* Title)
{
    if (Border != nullptr) {
        AddMaskCornerRects(Holes, Width, *Border, false, 0);
        AddMaskCornerRects(Holes, Width, *Border, true, BottomRow);
    }
    if (Title != nullptr)
        AddMaskCornerRects(Holes, Width, *Title, false, 0);
}

HRGN TqFramePainter::Region(const TAOR& Holes, int X, int Y, int Width, int Height)
{
    // Each hole is cut from the full rectangle and its temporary region is deleted; the caller
    // owns the region returned.
    HRGN region = CreateRectRgn(X, Y, X + Width, Y + Height);
    for (const TRect& hole : Holes) {
        HRGN cut = CreateRectRgn(X + hole.left, Y + hole.top, X + hole.right, Y + hole.bottom);
        CombineRgn(region, region, cut, RGN_DIFF);
        DeleteObject(cut);
    }
    return region;
}
