#pragma once
// How a text drawn by a window reads on what lies around it, from pixels.

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "framework/Bitmap.h"
#include "tests/support/Contrast.h"
#include "tests/support/GuiHarness.h"

namespace gui {

// A label's text as it reads within R. Its ink is the pixel of Text (the
// label drawn without its shadow) that stands farthest from Back (the box
// without the label) at its place; its strokes are the pixels of Text close
// to the ink. The text reads on what lies around its strokes in Shown (the
// label with its shadow): the median, by luminance, of the pixels two pixels
// away from the strokes and not next to them. A faint text or a shadow of
// the text's own lightness gives a low ratio, whatever other pixels show.
struct TTextReading {
    COLORREF Ink = 0;
    double OnBox = 1.0;     // the ink against the box under it
    double OnShown = 1.0;   // the ink against what surrounds its strokes as shown
    int Strokes = 0;
};

inline TTextReading ReadText(TBitmap& Text, TBitmap& Back, TBitmap& Shown, const TRect& R)
{
    TTextReading out;
    for (int y = R.top; y < R.bottom; ++y)
        for (int x = R.left; x < R.right; ++x) {
            const double c = gui::ContrastRatio(gui::PixelAt(&Text, x, y), gui::PixelAt(&Back, x, y));
            if (c > out.OnBox) {
                out.OnBox = c;
                out.Ink = gui::PixelAt(&Text, x, y);
            }
        }
    const int w = R.right - R.left, h = R.bottom - R.top;
    std::vector<int> reach(static_cast<std::size_t>(w * h), 99);   // distance to the nearest stroke pixel
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const COLORREF p = gui::PixelAt(&Text, R.left + x, R.top + y);
            bool stroke = gui::PixelAt(&Back, R.left + x, R.top + y) != p;
            for (int shift : {0, 8, 16})
                stroke = stroke && std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((out.Ink >> shift) & 0xFF)) <= 40;
            if (!stroke)
                continue;
            ++out.Strokes;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < w && ny < h) {
                        int& d = reach[static_cast<std::size_t>(ny * w + nx)];
                        d = std::min(d, std::max(std::abs(dx), std::abs(dy)));
                    }
                }
        }
    std::vector<double> around;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (reach[static_cast<std::size_t>(y * w + x)] == 2)
                around.push_back(gui::RelativeLuminance(gui::PixelAt(&Shown, R.left + x, R.top + y)));
    if (!around.empty()) {
        std::nth_element(around.begin(), around.begin() + static_cast<std::ptrdiff_t>(around.size() / 2), around.end());
        const double l = around[around.size() / 2];
        const double ink = gui::RelativeLuminance(out.Ink);
        out.OnShown = (std::max(l, ink) + 0.05) / (std::min(l, ink) + 0.05);
    }
    return out;
}

}   // namespace gui
