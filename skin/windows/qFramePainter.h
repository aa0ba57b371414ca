#pragma once
// What a skinned form's frame (the form provider's frame cache, title
// buttons and region) and a skinned system dialog's frame (TzqDialogWnd)
// draw alike, into a frame picture (the cache) with a skin manager's
// skin: the title bar's section and its TITLEBAR mask, the strip under the
// title buttons kept for repainting one button alone, the buttons placed
// along one row, the caption's rectangle, one title button repainted, the
// grip, the frame edges copied to the window, the region's holes. What
// each owner does its own way stays with it (skin/ARCHITECTURE.md, "Frame
// painters"). GUI thread only.

#include "framework/Bitmap.h"
#include "framework/Graphics.h"
#include "skin/model/qConst.h"

class TqSkinManager;
struct TqMaskData;

class TqFramePainter {
public:
    // Painting into Cache with Manager's skin, the frame in State (1 active,
    // 0 not).
    TqFramePainter(TqSkinManager& AManager, TBitmap& ACache, int AState)
        : Manager(AManager), Cache(ACache), State(AState)
    {
    }

    // ---- the title bar ----

    // Section Title (named Name) with its border over R.
    void PaintTitleSection(int Title, const String& Name, const TCacheInfo& CI, TRect R) const;
    // How wide the TITLEBAR mask Bar paints behind ButtonsWidth of buttons:
    // two of its nine columns and the buttons.
    static int TitleBarWidth(const TqMaskData& Bar, int ButtonsWidth);
    // The TITLEBAR mask Bar over R.
    void PaintTitleBar(const TqMaskData& Bar, TRect R, const TCacheInfo& CI) const;
    // The caption text's rectangle: after the icon (IconWidth) and the left
    // frame (FrameLeft) with a gap of 4, before the buttons with a gap of 6,
    // in a frame Width wide; from Top to Bottom.
    static TRect CaptionRect(int IconWidth, int FrameLeft, int Top, int Width, int ButtonsWidth, int Bottom);

    // ---- the title buttons ----

    // The strip under the buttons, for repainting one button alone: Width x
    // Height of Cache's top rows, ending a pixel before FrameWidth.
    static void KeepButtonStrip(TBitmap& Strip, TBitmap& Cache, int FrameWidth, int Width, int Height);
    // A button Width x Height placed along the row at Top, its right edge at
    // X: its glyph Glyph (when the skin has it) in ButtonState, lit or
    // faint; X moves to its left edge less Space. Its rectangle.
    TRect PlaceButton(int& X, int Width, int Height, int Top, int Glyph, int ButtonState, bool Lit, int Space) const;
    // A button at R repainted: the strip's part under it back into Cache
    // (the strip's left edge at StripLeft in the cache).
    static void RestoreButtonBackground(TBitmap& Cache, TBitmap& Strip, int StripLeft, TRect R);
    // A button's glyph Glyph (when the skin has it) at At, in ButtonState,
    // lit or faint.
    void PaintButtonGlyph(TPoint At, int Glyph, int ButtonState, bool Lit) const;

    // ---- the grip, the edges, the region ----

    // Where the grip mask Grip goes: the bottom-right corner of a Width x
    // Height frame, inside its right and bottom frame parts.
    static TPoint GripOrigin(const TqMaskData& Grip, int Width, int Height, int FrameRight, int FrameBottom);
    void PaintGrip(const TqMaskData& Grip, TPoint Origin) const;

    // The frame's parts copied from the cache to the window: the title band
    // from the top-left, the sides from SideTop down (at the same place in
    // both), the bottom edge from BottomSource; the bottom edge last, or
    // (BottomFirst) before the right side, which then comes over its end.
    struct TEdges {
        int TitleWidth = 0;
        int TitleHeight = 0;
        int SideTop = 0;
        int SideHeight = 0;
        int LeftWidth = 0;
        int RightLeft = 0;
        int RightWidth = 0;
        TRect Bottom{};
        TPoint BottomSource{};
        bool BottomFirst = false;
    };
    static void CopyEdges(HDC DC, HDC Source, const TEdges& E);

    // The holes of a frame Width wide: the corners of the border mask
    // Border (when there is one) in its top rows and, from BottomRow, its
    // bottom rows; the corners of the title's border mask Title (when there
    // is one) in its top rows.
    static void AddHoles(TAOR& Holes, int Width, const TqMaskData* Border, int BottomRow, const TqMaskData* Title);
    // Width x Height at (X, Y) less the holes (shifted there too).
    static HRGN Region(const TAOR& Holes, int X, int Y, int Width, int Height);

private:
    TqSkinManager& Manager;
    TBitmap& Cache;
    int State;
};
