// The check box's glyph: its source (an image list, the user glyph strips
// or the skin's BOXUNCHECKED/BOXCHECKED/BOXGRAYED masks, in that order),
// its size and place, its frame and its painting into the cache.

#include "skin/toolcontrols/qCheckBoxGlyph.h"

#include <algorithm>

#include "skin/behaviour/qControlPaint.h"
#include "skin/behaviour/qSkinManager.h"
#include "skin/model/qConst.h"
#include "skin/paint/zqPixelOps.h"
#include "skin/toolcontrols/qCheckBoxLook.h"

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

const TqMaskData* TqCheckBoxGlyph::GlobalMask(const char* Name) const
{
    TqSkinManager* manager = FBox.SkinData() ? FBox.SkinData()->SkinManager() : nullptr;
    if (manager == nullptr)
        return nullptr;
    const int index = manager->FindMaskIndexExact("GLOBALINFO", Name);
    return manager->IsValidMaskIndex(index) ? &manager->Skin().Masks[static_cast<std::size_t>(index)] : nullptr;
}

bool TqCheckBoxGlyph::UsesImageList() const
{
    return FBox.Images() != nullptr && FBox.ImgChecked() >= 0 && FBox.ImgUnchecked() >= 0;
}

TRect TqCheckBoxGlyph::GlyphRect() const
{
    TSize size{MissingGlyphSize, MissingGlyphSize};
    if (UsesImageList()) {
        size = TSize{FBox.Images()->Width() / 3, FBox.Images()->Height() / 2};
    } else if (!FBox.GlyphChecked()->Empty()) {
        size = TSize{FBox.GlyphChecked()->Width() / 3, FBox.GlyphChecked()->Height() / 2};
    } else if (const TqMaskData* checked = GlobalMask("BOXCHECKED")) {
        size = MaskFrameSize(*checked);
    }
    const TCustomCheckBox& box = FBox.Control();
    const int left = box.Alignment == taLeftJustify ? box.Width() - size.cx - FBox.Margin() : FBox.Margin();
    const int top = (box.Height() - size.cy) / 2;
    return TRect{left, top, left + size.cx, top + size.cy};
}

int TqCheckBoxGlyph::GlyphFrame() const
{
    if (FBox.Pressed() && !FBox.ReadOnly())
        return 2;
    return FBox.ShowsHot() ? 1 : 0;
}

std::unique_ptr<TBitmap> TqCheckBoxGlyph::GlyphStrip() const
{
    if (UsesImageList()) {
        // The whole image (frames and mask half), framed afterwards.
        const int index = FBox.Control().State() == cbChecked ? FBox.ImgChecked() : FBox.ImgUnchecked();
        if (index >= FBox.Images()->Count())
            return nullptr;
        auto image = std::make_unique<TBitmap>(FBox.Images()->Width(), FBox.Images()->Height(), TPixelFormat::pf24bit);
        FBox.Images()->GetBitmap(index, image.get());
        image->SetPixelFormat(TPixelFormat::pf24bit);
        return image;
    }
    if (FBox.GlyphChecked()->Empty())
        return nullptr;
    if (FBox.Control().State() == cbChecked)
        return Copy24(FBox.GlyphChecked());
    if (FBox.Control().State() == cbUnchecked && !FBox.GlyphUnChecked()->Empty())
        return Copy24(FBox.GlyphUnChecked());
    return nullptr;
}

void TqCheckBoxGlyph::PaintGlyph(TBitmap* Cache, const TRect& Glyph) const
{
    if (Cache->Width() < 1)
        return;
    const int frame = GlyphFrame();
    if (UsesImageList() || !FBox.GlyphChecked()->Empty()) {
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
    const TqMaskData* mask = GlobalMask(names[FBox.Control().State()]);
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
