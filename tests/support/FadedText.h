#pragma once
// Disabled text as a skin draws it, read from pictures: 40 % of the font
// colour over 60 % of the background. The glyphs' edges are smoothed, so a
// text's colour shows only where a glyph covers a whole pixel; those pixels
// are found in a picture of the same text enabled (where they show the
// font colour itself), and the disabled picture is read there.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/Bitmap.h"
#include "tests/support/GuiHarness.h"

namespace gui {

// The largest difference of one channel.
inline int ChannelDistance(COLORREF A, COLORREF B)
{
    return std::max({std::abs(GetRValue(A) - GetRValue(B)), std::abs(GetGValue(A) - GetGValue(B)),
                     std::abs(GetBValue(A) - GetBValue(B))});
}

// 40 % of Font over 60 % of Background, channel by channel.
inline COLORREF FadedColour(COLORREF Font, COLORREF Background)
{
    const auto mix = [](int F, int B) { return static_cast<BYTE>((4 * F + 6 * B + 5) / 10); };
    return RGB(mix(GetRValue(Font), GetRValue(Background)), mix(GetGValue(Font), GetGValue(Background)),
               mix(GetBValue(Font), GetBValue(Background)));
}

inline std::string RgbText(COLORREF C)
{
    char s[8];
    std::snprintf(s, sizeof s, "%02x%02x%02x", GetRValue(C), GetGValue(C), GetBValue(C));
    return s;
}

// What the disabled picture shows where the enabled one (same size) shows
// Font: Solid such pixels, Wrong of them not within Tolerance of Want (the
// first of those in FirstWrong).
struct TSolidInk {
    int Solid = 0;
    int Wrong = 0;
    COLORREF FirstWrong = 0;
};

inline TSolidInk ReadSolidInk(TBitmap* Enabled, TBitmap* Disabled, COLORREF Font, COLORREF Want, int Tolerance)
{
    TSolidInk ink;
    const int w = std::min(Enabled->Width(), Disabled->Width());
    const int h = std::min(Enabled->Height(), Disabled->Height());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (PixelAt(Enabled, x, y) != Font)
                continue;
            ++ink.Solid;
            const COLORREF shown = PixelAt(Disabled, x, y);
            if (ChannelDistance(shown, Want) > Tolerance && ink.Wrong++ == 0)
                ink.FirstWrong = shown;
        }
    return ink;
}

} // namespace gui
