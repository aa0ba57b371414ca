#pragma once
// The glyph of a skinned check box, read from the box's published glyph
// sources in order of precedence: the image list (when Images is set and
// both indexes are 0 or more), the user glyph strips (when GlyphChecked is
// not empty), else the skin's BOXUNCHECKED/BOXCHECKED/BOXGRAYED masks of
// GLOBALINFO, whose BOXCHECKED gives size and place (16 x 16 without it).
// Each source is a strip of three frames (normal, hot, pressed) over its
// mask. GUI thread only.

#include <memory>

#include "framework/Bitmap.h"
#include "framework/Graphics.h"

class TqCheckBoxLook;
struct TqMaskData;

class TqCheckBoxGlyph {
public:
    explicit TqCheckBoxGlyph(const TqCheckBoxLook& Box) : FBox(Box) {}
    TqCheckBoxGlyph(const TqCheckBoxGlyph&) = delete;
    TqCheckBoxGlyph& operator=(const TqCheckBoxGlyph&) = delete;

    // The glyph's place in the control: at the right for left-justified
    // text, else at the left, Margin from the edge, centred vertically.
    TRect GlyphRect() const;
    // 0 normal, 1 hot, 2 pressed.
    int GlyphFrame() const;
    // Draws the current state's glyph in its current frame at Glyph.
    void PaintGlyph(TBitmap* Cache, const TRect& Glyph) const;

private:
    // The glyph strip of an image-list or user glyph, 24 bits a pixel; none
    // when the skin masks are used.
    std::unique_ptr<TBitmap> GlyphStrip() const;
    const TqMaskData* GlobalMask(const char* Name) const;
    bool UsesImageList() const;

    const TqCheckBoxLook& FBox;
};
