#pragma once
// The face of a skinned check box: the cache holds the section background,
// the caption laid out beside the glyph (with its dotted focus rectangle),
// the glyph and the disabled look; the paint handler copies it to the
// window. It paints the box's glyph and keeps still while the box's fade
// shows its frames. GUI thread only.

#include "framework/Messages.h"

class TqCheckBoxFade;
class TqCheckBoxGlyph;
class TqCheckBoxLook;

class TqCheckBoxFace {
public:
    TqCheckBoxFace(TqCheckBoxLook& Box, const TqCheckBoxGlyph& Glyph, const TqCheckBoxFade& Fade)
        : FBox(Box), FGlyph(Glyph), FFade(Fade)
    {
    }
    TqCheckBoxFace(const TqCheckBoxFace&) = delete;
    TqCheckBoxFace& operator=(const TqCheckBoxFace&) = delete;

    // Builds the cache of the box's look now.
    void PrepareCache();
    // The cache into DC; nothing while the skin state updates or a fade
    // runs (its frames stay on screen).
    void PaintToDC(HDC DC);
    // WM_PAINT and WM_PRINT.
    void PaintMessage(TMessage& Message);

private:
    TqCheckBoxLook& FBox;
    const TqCheckBoxGlyph& FGlyph;
    const TqCheckBoxFade& FFade;
};
