// The check box's glyph: its source (an image list, the user glyph strips
// or the skin's BOXUNCHECKED/BOXCHECKED/BOXGRAYED masks, in that order),
// its size and place, its frame and its painting into the cache.

#include "skin/toolcontrols/qCheckBox.h"

#include <algorithm>

#include "skin/engine/paint/qControlPaint.h"
#include "skin/engine/paint/zqPixelOps.h"
#include "skin/engine/qConst.h"
#include "skin/engine/qSkinManager.h"

namespace {

constexpr int MissingGlyphSize = 16;

// A mask's frame: its own bitmap's width div 3 by height div 2, or a
// rectangle of the master bitmap cut by its image count and mask rows.
TSize MaskFrameSize(const TqMaskData& Mask)
{
    if (Mask.Bmp)
        return TSize{Mask.Bmp->Width() / 3, Mask.Bmp->Height() / 2};
    const int count = Mask.ImageCount > 0 ? Mask.ImageCount : 1;
    return TSize{RectWidth(Mask.R) / count, RectHeight(Mask.R) / (std::max<int>(Mask.MaskType, 0) + 1)};
}

std::unique_ptr<TBitmap> Copy24(const TBitmap* Source)
{
    auto copy = std::make_unique<TBitmap>(0, 0, TPixelFormat::pf24bit);
    copy->Assign(Source);
    copy->SetPixelFormat(TPixelFormat::pf24bit);
    return copy;
}

}   // namespace

const TqMaskData* TqCheckBox::GlobalMask(const char* Name) const
{
    TqSkinManager* manager = FSkinData ? FSkinData->SkinManager() : nullptr;
    if (manager == nullptr)
        return nullptr;
    const int index = manager->FindMaskIndexExact("GLOBALINFO", Name);
    return manager->IsValidMaskIndex(index) ? &manager->Skin().Masks[static_cast<std::size_t>(index)] : nullptr;
}

bool TqCheckBox::UsesImageList() const
{
    return FImages != nullptr && FImgChecked >= 0 && FImgUnchecked >= 0;
}

TRect TqCheckBox::GlyphRect() const
{
    TSize size{MissingGlyphSize, MissingGlyphSize};
    if (UsesImageList()) {
        size = TSize{FImages->Width() / 3, FImages->Height() / 2};
    } else if (!FGlyphChecked->Empty()) {
        size = TSize{FGlyphChecked->Width() / 3, FGlyphChecked->Height() / 2};
    } else if (const TqMaskData* checked = GlobalMask("BOXCHECKED")) {
        size = MaskFrameSize(*checked);
    }
    const int left = Alignment == taLeftJustify ? Width() - size.cx - FMargin : FMargin;
    const int top = (Height() - size.cy) / 2;
    return TRect{left, top, left + size.cx, top + size.cy};
}

int TqCheckBox::GlyphFrame() const
{
    if (FPressed && !ReadOnly())
        return 2;
    return ShowsHot() ? 1 : 0;
}

std::unique_ptr<TBitmap> TqCheckBox::GlyphStrip() const
{
    if (UsesImageList()) {
        // The whole image (frames and mask half), framed afterwards.
        const int index = State() == cbChecked ? FImgChecked : FImgUnchecked;
        if (index >= FImages->Count())
            return nullptr;
        auto image = std::make_unique<TBitmap>(FImages->Width(), FImages->Height(), TPixelFormat::pf24bit);
        FImages->GetBitmap(index, image.get());
        image->SetPixelFormat(TPixelFormat::pf24bit);
        return image;
    }
    if (FGlyphChecked->Empty())
        return nullptr;
    if (State() == cbChecked)
        return Copy24(FGlyphChecked.get());
    if (State() == cbUnchecked && !FGlyphUnChecked->Empty())
        return Copy24(FGlyphUnChecked.get());
    return nullptr;
}

void TqCheckBox::PaintGlyph(TBitmap* Cache, const TRect& Glyph)
{
    if (Cache->Width() < 1)
        return;
    const int frame = GlyphFrame();
    if (UsesImageList() || !FGlyphChecked->Empty()) {
        std::unique_ptr<TBitmap> strip = GlyphStrip();
        if (!strip)
            return;
        const int fw = strip->Width() / 3;
        const int fh = strip->Height() / 2;
        CopyTransparentRect(Glyph, TRect{frame * fw, 0, frame * fw + fw, fh}, Cache, false, EmptyCacheInfo,
                            strip.get());
        return;
    }
    static const char* const names[] = {"BOXUNCHECKED", "BOXCHECKED", "BOXGRAYED"};
    const TqMaskData* mask = GlobalMask(names[State()]);
    if (mask == nullptr || Glyph.right <= Glyph.left || Glyph.bottom <= Glyph.top)
        return;
    // The glyph's size and place are BOXCHECKED's: a state's mask of
    // another size is drawn from the glyph's corner and cut to the glyph,
    // never over the caption or past the box.
    TBitmap glyph(RectWidth(Glyph), RectHeight(Glyph), Cache->PixelFormat());
    HDC cacheDC = Cache->Canvas()->Handle();
    BitBlt(glyph.Canvas()->Handle(), 0, 0, glyph.Width(), glyph.Height(), cacheDC, Glyph.left, Glyph.top, SRCCOPY);
    ExchangeParentColor = clSkinTransparent;
    DrawMaskGlyph(&glyph, Point(0, 0), frame, *mask, 1);
    BitBlt(cacheDC, Glyph.left, Glyph.top, glyph.Width(), glyph.Height(), glyph.Canvas()->Handle(), 0, 0, SRCCOPY);
}
