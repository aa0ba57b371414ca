// The check box's face: the section background, the caption laid out
// beside the glyph with its focus rectangle, the glyph and the disabled
// look, painted into the cache and copied to the window.

#include "skin/toolcontrols/qCheckBox.h"

#include "framework/SavedDC.h"
#include "skin/engine/paint/qControlPaint.h"
#include "skin/engine/paint/qControlTree.h"
#include "skin/engine/qConst.h"

void TqCheckBox::PrepareCache()
{
    TqCommonData* data = FSkinData.get();
    data->PrepareCacheBitmap();
    TBitmap* cache = data->CacheBmp.get();
    cache->Canvas()->Font()->Assign(Font());
    TCacheInfo parentCache;
    data->GetParentCache(parentCache);
    const bool hot = ShowsHot();
    PaintControlSection(data, parentCache, true, true, cache, Point(Left(), Top()),
                        Rect(0, 0, cache->Width(), Height()), hot ? 1 : 0);
    const TRect glyph = GlyphRect();
    if (!Caption().empty()) {
        const int a = RectWidth(glyph) + FTextIndent + FMargin + 4;
        TRect r = Alignment == taLeftJustify ? TRect{FMargin, FMargin, Width() - a - 2, Height() - FMargin}
                                             : TRect{a, FMargin, Width() - FMargin - 2, Height() - FMargin};
        r.bottom -= 2;
        TCanvas* canvas = cache->Canvas();
        canvas->Brush()->SetStyle(TBrushStyle::bsClear);
        const UINT flags = FWordWrap ? DT_WORDBREAK | DT_CENTER : DT_SINGLELINE | DT_VCENTER;
        DrawControlText(canvas, Caption(), EffectivelyEnabled(), hot, data, flags, r);
        if (Focused() && FShowFocus) {
            TRect focus{r.left, r.top + 1, r.right, r.bottom};
            InflateRect(&focus, 1, 1);
            DrawDottedFocusRect(canvas, focus);
        }
    }
    PaintGlyph(cache, glyph);
    if (!EffectivelyEnabled())
        ApplyDisabledKind(cache, FDisabledKind, this, Point(Left(), Top()), parentCache);
    data->BGChanged = false;
}

void TqCheckBox::PaintToDC(HDC DC)
{
    TqCommonData* data = FSkinData.get();
    if (data->IsUpdating() || (FFadeTimer && FFadeTimer->Enabled()))
        return;
    PrepareCache();
    PaintAllCorners(data, data->IsActive());
    BitBlt(DC, 0, 0, Width(), Height(), data->CacheBmp->Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TqCheckBox::PaintMessage(TMessage& Message)
{
    TqCommonData* data = FSkinData.get();
    ExchangeParentColor = Parent() != nullptr ? Parent()->Color() : clSkinTransparent;
    // WM_PAINT validates the window also when it brings a DC; WM_PRINT
    // paints into its DC only.
    const bool print = Message.Msg == WM_PRINT;
    HDC given = reinterpret_cast<HDC>(Message.WParam);
    PAINTSTRUCT ps{};
    HDC begun = print ? nullptr : BeginPaint(Handle(), &ps);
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
        EndPaint(Handle(), &ps);
    Message.Result = 0;
}
