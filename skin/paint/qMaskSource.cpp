// Where a mask entry's pixels live: its own bitmap or its manager's master
// bitmap. The host tree has no manager and keeps its own answer
// (host/qMaskSourceHost.cpp).
#include "skin/paint/qPaintedSkin.h"
#include "skin/paint/zqPixelOps.h"

TBitmap* MaskSourceBitmap(const TqMaskData& Mask)
{
    if (Mask.Bmp)
        return Mask.Bmp.get();
    const TqSkinModel* skin = Mask.Manager ? PaintedSkin(Mask.Manager) : nullptr;
    return skin ? skin->MasterBitmap.get() : nullptr;
}
