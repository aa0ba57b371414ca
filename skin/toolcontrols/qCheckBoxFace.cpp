// The check box's face: the section background, the caption laid out
// beside the glyph with its focus rectangle, the glyph and the disabled
// look, painted into the cache and copied to the window.

#include "skin/toolcontrols/qCheckBoxFace.h"

#include "framework/SavedDC.h"
#include "skin/behaviour/qControlPaint.h"
#include "skin/behaviour/qControlTree.h"
#include "skin/model/qConst.h"
#include "skin/toolcontrols/qCheckBox.h"

void TqCheckBoxFace::PrepareCache()
{
    TqCommonData* data = FBox.SkinData();
    data->PrepareCacheBitmap();
    TBitmap* cache = data->CacheBmp.get();
    cache->Canvas()->Font()->Assign(FBox.Font());
    TCacheInfo parentCache;
    data->GetParentCache(parentCache);
    const bool hot = FBox.ShowsHot();
    PaintControlSection(data, parentCache, true, true, cache, Point(FBox.Left(), FBox.Top()),
                        Rect(0, 0, cache->Width(), FBox.Height()), hot ? 1 : 0);
    const TRect glyph = FBox.Glyph().GlyphRect();
    if (!FBox.Caption().empty()) {
        const int a = RectWidth(glyph) + FBox.TextIndent() + FBox.Margin() + 4;
        TRect r = FBox.Alignment == taLeftJustify ? TRect{FBox.Margin(), FBox.Margin(), FBox.Width() - a - 2, FBox.Height() - FBox.Margin()}
                                             : TRect{a, FBox.Margin(), FBox.Width() - FBox.Margin() - 2, FBox.Height() - FBox.Margin()};
        r.bottom -= 2;
        TCanvas* canvas = cache->Canvas();
        canvas->Brush()->SetStyle(TBrushStyle::bsClear);
        const UINT flags = FBox.WordWrap() ? DT_WORDBREAK | DT_CENTER : DT_SINGLELINE | DT_VCENTER;
        DrawControlText(canvas, FBox.Caption(), FBox.EffectivelyEnabled(), hot, data, flags, r);
        if (FBox.Focused() && FBox.ShowFocus()) {
            TRect focus{r.left, r.top + 1, r.right, r.bottom};
            InflateRect(&focus, 1, 1);
            DrawDottedFocusRect(canvas, focus);
        }
    }
    FBox.Glyph().PaintGlyph(cache, glyph);
    if (!FBox.EffectivelyEnabled())
        ApplyDisabledKind(cache, FBox.DisabledKind(), &FBox, Point(FBox.Left(), FBox.Top()), parentCache);
    data->BGChanged = false;
}

void TqCheckBoxFace::PaintToDC(HDC DC)
{
    TqCommonData* data = FBox.SkinData();
    if (data->IsUpdating() || (FBox.Fade().Timer() != nullptr && FBox.Fade().Timer()->Enabled()))
        return;
    PrepareCache();
    PaintAllCorners(data, data->IsActive());
    BitBlt(DC, 0, 0, FBox.Width(), FBox.Height(), data->CacheBmp->Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TqCheckBoxFace::PaintMessage(TMessage& Message)
{
    TqCommonData* data = FBox.SkinData();
    ExchangeParentColor = FBox.Parent() != nullptr ? FBox.Parent()->Color() : clSkinTransparent;
    // WM_PAINT validates the window also when it brings a DC; WM_PRINT
    // paints into its DC only.
    const bool print = Message.Msg == WM_PRINT;
    HDC given = reinterpret_cast<HDC>(Message.WParam);
    PAINTSTRUCT ps{};
    HDC begun = print ? nullptr : BeginPaint(FBox.Handle(), &ps);
    HDC dc = given != nullptr ? given : begun;
    if (dc != nullptr) {
        const TSavedDC saved(dc);
        if (data->IsUpdating())
            data->Updating = true;
        else
            PaintToDC(dc);
    }
    ExchangeParentColor = clSkinTransparent;
    if (!print)
        EndPaint(FBox.Handle(), &ps);
    Message.Result = 0;
}
