// The check box's face: the section background, the caption laid out
// beside the glyph with its focus rectangle, the glyph and the disabled
// look, painted into the cache and copied to the window.

#include "skin/toolcontrols/qCheckBoxFace.h"

#include "framework/SavedDC.h"
#include "skin/behaviour/qControlPaint.h"
#include "skin/behaviour/qControlTree.h"
#include "skin/model/qConst.h"
#include "skin/toolcontrols/qCheckBoxFade.h"
#include "skin/toolcontrols/qCheckBoxGlyph.h"
#include "skin/toolcontrols/qCheckBoxLook.h"

// Paints the full look into the cache in this order: section background, caption, focus rectangle,
// glyph, and finally the disabled look over all of them. It clears BGChanged at the end, which
// lets FadeOrRepaint start a fade again.
void TqCheckBoxFace::PrepareCache()
{
    TCustomCheckBox& box = FBox.Control();
    TqCommonData* data = FBox.SkinData();
    data->PrepareCacheBitmap();
    TBitmap* cache = data->CacheBmp.get();
    cache->Canvas()->Font()->Assign(box.Font());
    TCacheInfo parentCache;
    data->GetParentCache(parentCache);
    const bool hot = FBox.ShowsHot();
    // The box's Left/Top place it within the parent's cache, and hot selects state 1 of the
    // section instead of 0.
    PaintControlSection(data, parentCache, true, true, cache, Point(box.Left(), box.Top()),
                        Rect(0, 0, cache->Width(), box.Height()), hot ? 1 : 0);
    const TRect glyph = FGlyph.GlyphRect();
    if (!box.Caption().empty()) {
        const int margin = FBox.Margin();
        // This is the width reserved for the glyph side. For example, with a glyph 13 wide,
        // TextIndent 0 and Margin 2, a = 19. In a box 100 wide, left-justified text gets {2, 2,
        // 79, ...} because its glyph sits at the right, and other alignments get {19, 2, 96, ...}.
        const int a = RectWidth(glyph) + FBox.TextIndent() + margin + 4;
        TRect r = box.Alignment == taLeftJustify ? TRect{margin, margin, box.Width() - a - 2, box.Height() - margin}
                                                 : TRect{a, margin, box.Width() - margin - 2, box.Height() - margin};
        r.bottom -= 2;
        TCanvas* canvas = cache->Canvas();
        // A clear brush keeps the text from filling its rectangle over the section background
        // already in the cache.
        canvas->Brush()->SetStyle(TBrushStyle::bsClear);
        const UINT flags = FBox.WordWrap() ? DT_WORDBREAK | DT_CENTER : DT_SINGLELINE | DT_VCENTER;
        DrawControlText(canvas, box.Caption(), box.EffectivelyEnabled(), hot, data, flags, r);
        if (box.Focused() && FBox.ShowFocus()) {
            // The focus rectangle starts one pixel below the text rectangle and is then grown by
            // one pixel on every side.
            TRect focus{r.left, r.top + 1, r.right, r.bottom};
            InflateRect(&focus, 1, 1);
            DrawDottedFocusRect(canvas, focus);
        }
    }
    FGlyph.PaintGlyph(cache, glyph);
    if (!box.EffectivelyEnabled())
        ApplyDisabledKind(cache, FBox.DisabledKind(), &box, Point(box.Left(), box.Top()), parentCache);
    data->BGChanged = false;
}

void TqCheckBoxFace::PaintToDC(HDC DC)
{
    TqCommonData* data = FBox.SkinData();
    // While the fade timer is enabled, its blended frames are what the window shows, and copying
    // the cache here would cover them.
    if (data->IsUpdating() || (FFade.Timer() != nullptr && FFade.Timer()->Enabled()))
        return;
    PrepareCache();
    PaintAllCorners(data, data->IsActive());
    const TCustomCheckBox& box = FBox.Control();
    BitBlt(DC, 0, 0, box.Width(), box.Height(), data->CacheBmp->Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TqCheckBoxFace::PaintMessage(TMessage& Message)
{
    TCustomCheckBox& box = FBox.Control();
    TqCommonData* data = FBox.SkinData();
    ExchangeParentColor = box.Parent() != nullptr ? box.Parent()->Color() : clSkinTransparent;
    // WM_PAINT validates the window also when it brings a DC; WM_PRINT
    // paints into its DC only.
    const bool print = Message.Msg == WM_PRINT;
    HDC given = reinterpret_cast<HDC>(Message.WParam);
    PAINTSTRUCT ps{};
    HDC begun = print ? nullptr : BeginPaint(box.Handle(), &ps);
    // A DC passed in WParam takes precedence over the one from BeginPaint.
    HDC dc = given != nullptr ? given : begun;
    if (dc != nullptr) {
        const TSavedDC saved(dc);
        // While the skin data is updating, only the Updating flag is set and nothing is drawn.
        if (data->IsUpdating())
            data->Updating = true;
        else
            PaintToDC(dc);
    }
    // ExchangeParentColor holds the parent's color only while this paint runs.
    ExchangeParentColor = clSkinTransparent;
    if (!print)
        EndPaint(box.Handle(), &ps);
    Message.Result = 0;
}
