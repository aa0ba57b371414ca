#pragma once
// How well one colour reads on another: the ratio (L1 + 0.05) / (L2 + 0.05)
// of their relative luminances (sRGB channels made linear), 1 for equal
// colours, 21 for black on white. Text reads from 4.5:1 on, hot and selected
// text too.

#include <windows.h>

#include <algorithm>
#include <cmath>

namespace gui {

inline double RelativeLuminance(COLORREF C)
{
    auto linear = [](int Channel) {
        const double c = Channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(GetRValue(C)) + 0.7152 * linear(GetGValue(C)) + 0.0722 * linear(GetBValue(C));
}

inline double ContrastRatio(COLORREF A, COLORREF B)
{
    const double a = RelativeLuminance(A);
    const double b = RelativeLuminance(B);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

} // namespace gui
