#pragma once
// A skinned form's picture: one image of the whole window built from the
// skin (title bar with icon, caption and buttons, menu line, frame, grip,
// MDI area and the client background, the form's own OnPaint on it), kept
// in the skin state's cache, copied to the window on WM_NCPAINT and
// WM_PRINT, and the source of the client background and of the backgrounds
// of the form's controls.
//
// The title area is kept as it was painted when the skin asks for it
// (its sections' ReservedBoolean), so that a change of the caption repaints
// the title alone. A copy of the picture can be kept before an activation
// or a new size changes it, to repaint only the client pixels that changed.

#include <memory>

#include "framework/Bitmap.h"
#include "skin/engine/paint/qSkinPaint.h"

class TqSkinProvider;

class TqFrameCache {
public:
    explicit TqFrameCache(TqSkinProvider& AProvider) : P(AProvider) {}

    // Builds the picture when the frame changed (the skin state's BGChanged).
    void PaintFormFrame();
    // The frame's parts of the picture, rebuilt first when changed, to DC.
    void PaintFrameToDC(HDC DC);
    // The non-client painting of WM_NCPAINT and WM_PRINT: the frame, or
    // the ring of a sizing form without a border style.
    void PaintNonClient(HDC DC);
    // WM_PAINT of the form: the client from the picture.
    void PaintClient();
    void PaintClientBackground(HDC DC, bool RepaintControls);
    // The rectangle R of the picture (window coordinates) to the window.
    void CopyToWindow(TRect R);

    // The picture has been built once since the provider was made.
    bool PaintedOnce() const { return FPaintedOnce; }
    // The kept title area is of another look (a new skin, new settings, a
    // new caption of an MDI child): the next build paints it whole.
    void ForgetTitleArea() { FTitleAreaCopy.reset(); }

    // Keeps the picture as it is before an activation or a new size
    // changes the form's look. ClientLookChange then gives the pixels of
    // the client part of the rebuilt picture that came out different, and
    // the client area that the old picture did not have (a form grown), as
    // a region in client coordinates (the caller owns it; nullptr when none
    // differ), or sets Whole when the pictures cannot be compared (nothing
    // kept, the picture still to be rebuilt, the client moved within the
    // window); it lets the copy go.
    void KeepLookBeforeChange();
    HRGN ClientLookChange(bool& Whole);

    // The section of the title bar (the provider's TitleSkin, else
    // FORMTITLE) and its name.
    int TitleSectionIndex(String* Name = nullptr) const;

private:
    void RepaintTitle(const TCacheInfo& CI, TRect Q);
    void SaveTitleBackground();
    void PaintTitleIcon();
    void PaintCaptionText(TRect R);
    void PaintTitleParts(const TCacheInfo& CI, int Right, int Bottom, int CaptionTop);
    int TitleBarWidth(int MaskIndex);
    // The skin asks for the title area to be kept (ReservedBoolean).
    bool TitleKept() const;

    TqSkinProvider& P;
    std::unique_ptr<TBitmap> FTitleAreaCopy;
    std::unique_ptr<TBitmap> FLookBefore;
    // Where the client lay in the picture when it was last built, and its
    // size then; and the same for the copy kept in FLookBefore.
    TRect FCacheClient{};
    TRect FLookBeforeClient{};
    bool FPaintedOnce = false;
};
