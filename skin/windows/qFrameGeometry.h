#pragma once
// Where the parts of a skinned form's frame lie: the frame's and the
// caption's thickness for the form's border style, the title bar, the
// client area's place in the window (and so in the frame cache) and the
// title icon's rectangle. Everything is read from the form and its window
// as they are now; the geometry keeps nothing of its own (the caption's
// height is the system's, kept until a setting changes: see
// SystemCaptionHeight).

#include "framework/Form.h"
#include "skin/model/qMaskData.h"

class TqProviderSite;

class TqFrameGeometry {
public:
    explicit TqFrameGeometry(const TqProviderSite& AProvider) : P(AProvider) {}

    // The form has a frame the skin paints (a border style, or an MDI child).
    bool Framed() const;
    // The frame's width and height, the caption's height (0 without one).
    int FW() const;
    int FH() const;
    int CH() const;
    int BW() const { return 0; }   // the framework's forms have no inner border
    int FrameOffset() const { return FH() + BW(); }
    int TitleHeight() const { return CH() + FH(); }
    // The window's width (an iconic window's own rectangle).
    int FormWidth() const;
    // The non-client rows above the client area: title bar and menu line.
    int TitleAreaHeight() const;
    // The client area's place in the window.
    int ClientOffsetX() const;
    int ClientOffsetY() const;
    // The client rectangle in the frame cache's coordinates, as the window
    // has it now.
    TRect CacheClientRect() const;
    int TitleIconWidth() const;
    int TitleIconHeight() const;
    TRect TitleIconRect() const;
    // Where the grip's picture (one state of Mask) lies in a picture of the
    // window Width x Height: in the bottom right corner, inside the frame.
    TPoint GripOrigin(const TqMaskData& Mask, int Width, int Height) const;
    // The icon size that fits a band of height H.
    static int IconSize(int H);

private:
    // The form window's rectangle and client rectangle; false without a window.
    bool WindowAndClient(RECT& Window, RECT& Client) const;

    const TqProviderSite& P;
};
