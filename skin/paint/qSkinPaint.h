#pragma once
// The skin painting core: composes the skin image of one section (colour,
// gradient bands, texture, tint, transparency over the parent's cached
// image, border mask) into a 24-bit bitmap, draws section text with its
// contour colours, lists the transparent corner pixels of a border mask for
// window regions, recolours skin colours (saturation, hue), and holds the
// small drawing routines the skinned windows share.
//
// Invalid section or mask indexes, a missing manager, empty rectangles and
// rectangles outside the target paint nothing. ExchangeColor and
// ExchangeParentColor ($FF00FF = unset) are left unset by the operations
// that use them. GUI thread only.

#include <functional>
#include <memory>

#include "framework/Bitmap.h"
#include "skin/model/qConst.h"
#include "skin/model/qMaskData.h"
#include "skin/paint/qPaintedSkin.h"
#include "skin/paint/zqPixelOps.h"

class TqSkinManager;

// Run before each section's background is painted, when set: the tests
// make a skin's painting fail with it.
extern std::function<void(const String& SectionName)> BeforeSectionPaint;

// The background of a section in state State (0 normal, 1 hot) into R of
// Bmp; Offset is R's place in the parent cache CI. A nil manager means the
// default manager; Texture / HotTexture -1 look the section's PATTERN /
// HOTPATTERN up; CustomColor other than $FF00FF replaces COLOR / HOTCOLOR.
void PaintSectionBackground(int SectionIndex, const String& SectionName, const TCacheInfo& CI, int State, TRect R,
                            TPoint Offset, TBitmap* Bmp, TqSkinManager* Manager, int Texture = -1,
                            int HotTexture = -1, TColor CustomColor = clSkinTransparent);
// The same with the textures given (no lookups, no JPEG patterns, no
// custom colour, no ExchangeColor, no overlay).
void PaintBackgroundByIndexes(int SectionIndex, int Texture, int HotTexture, TqSkinManager* Manager, TBitmap* Bmp,
                              TPoint Offset, TRect R, int State, const TCacheInfo& CI, const String& SectionName);
// Background and the section's BORDERSMASK; R must lie inside Bmp.
void PaintSectionWithBorder(int SectionIndex, const String& SectionName, const TCacheInfo& CI, int Texture,
                            int HotTexture, TqSkinManager* Manager, TBitmap* Bmp, TPoint Offset, TRect R, int State,
                            bool FillCentre);
void PaintSectionByIndexes(int SectionIndex, int BorderIndex, int Texture, int HotTexture, TqSkinManager* Manager,
                           TBitmap* Bmp, TPoint Offset, TRect R, int State, bool FillCentre, const TCacheInfo& CI,
                           const String& SectionName);
// PaintSectionWithBorder into a bitmap of R's size, copied to DC at R.
void PaintSectionToDC(int SectionIndex, const String& SectionName, const TCacheInfo& CI, TqSkinManager* Manager,
                      HDC DC, TPoint Offset, TRect R, int State, bool FillCentre);

// A texture into R of Canvas by Mode (the entry's StretchMode); Graphic, when
// not empty, is tiled instead. R becomes the part left for the colour
// (empty when all is covered).
void PaintTexture(TCanvas* Canvas, TRect& R, TBitmap* Graphic, int Mode, const TqMaskData& Mask);
// A texture with a mask (image half over mask half) tiled into R of Bmp;
// R becomes empty.
void PaintMaskedTexture(TBitmap* Bmp, TRect& R, const TCacheInfo& CI, int Mode, const TqMaskData& Mask);
// Graphic tiled over R from its top-left, the last row and column cut.
void TileGraphic(TCanvas* Canvas, TRect R, TBitmap* Graphic);

// The runs of transparent pixels in the corners of a border mask's first
// frame, as one-pixel-high rectangles for a window W wide (Bottom: the last
// WB rows, else the first WT), at y = RowOffset + row.
void AddMaskCornerRects(TAOR& Rects, int W, const TqMaskData& Mask, bool Bottom, int RowOffset);
// The rows and sides a window's region holes may take: holes (one row of
// one run each, as AddMaskCornerRects gives them) are kept to at most
// MaxCornerHole pixels from each side, within the first TitleRows rows at
// the top and the last BottomRows rows at the bottom, and within
// ButtonsReach pixels of each side in the rows ButtonsTop..ButtonsBottom - 1
// (the title buttons and the icon), so that no picture can cut away the
// client, the icon or the title buttons of a Width x Height window.
struct TCornerHoleBounds {
    int Width = 0;
    int Height = 0;
    int TitleRows = 0;
    int BottomRows = 0;
    int ButtonsTop = 0;
    int ButtonsBottom = 0;
    int ButtonsReach = 0;
};
constexpr int MaxCornerHole = 16;
void KeepHolesInCorners(TAOR& Holes, const TCornerHoleBounds& Bounds);
// Whether the window's region (SetWindowRgn) equals Region already: setting
// an equal one again changes the frame and repaints the whole window for
// nothing.
bool WindowHasRegion(HWND Wnd, HRGN Region);

// Text in the section's colours (contours, then the text; disabled: once in
// a mix of FONTCOLOR and COLOR).
void DrawSectionText(TCanvas* Canvas, const String& Text, bool Enabled, TqSkinManager* Manager, bool Hot,
                     int SectionIndex, UINT Flags, TRect R);
// DrawTextW of 936 text.
void DrawTextStr(HDC DC, const String& Text, TRect R, UINT Flags);
// Text shortened from its end with "..." until it fits Width ("" when
// nothing fits or Width <= 0).
void FitTextWithEllipsis(TCanvas* Canvas, const String& Text, int Width, String& Result);

// Channels moved toward their mean by Amount percent (negative: apart),
// rounded (halves to even) and clamped.
TColor ChangeSaturation(TColor Color, int Amount);
// The hue turned by Offset degrees (any sign); greys are returned unchanged.
TColor ShiftHue(int Offset, TColor Color);

// Places a glyph and a caption in client rectangle C (Alignment 0 left,
// 1 right, 2 centre; Layout 0 glyph left, 1 right, 2 top, 3 bottom; Margin
// and Spacing -1 = computed).
void LayoutGlyphAndText(TRect C, TPoint GlyphSize, TPoint TextSize, UINT BiDiFlags, TRect& TextRect,
                        TPoint& GlyphPos, int Margin, int Spacing, int Alignment, int Layout);

void FillDCRect(HDC DC, TRect R, TColor Color);
void CopyBorderStrips(HDC DC, int X, int Y, int W, int H, HDC Source, int SourceX, int SourceY, int Border);
void DrawBevelFrame(HDC DC, TRect R, TColor Light, int& Width, TColor Dark);
void DrawDottedFocusRect(TCanvas* Canvas, TRect R);
void FadeRectToColor(TBitmap* Bmp, TRect R, int Percent, int Radius, int Steps, TColor Color);
std::unique_ptr<TBitmap> NewBitmap24(int Width, int Height);
std::unique_ptr<TBitmap> NewBitmap32(int Width, int Height);
std::unique_ptr<TBitmap> NewBitmap24Like(TBitmap* Bmp);

// Where one kind of scratch picture is kept between paints (see
// TqScratchPicture): one 24-bit picture, lent to one use at a time.
class TqScratchStore {
public:
    TqScratchStore();
    ~TqScratchStore();
    TqScratchStore(const TqScratchStore&) = delete;
    TqScratchStore& operator=(const TqScratchStore&) = delete;

    // Frees the kept picture of every store whose picture is not lent (a
    // skin manager that goes frees them: they were kept for its paints).
    static void FreeAll();
    // The uses in a row for which the kept picture's memory is larger than
    // SetSizeCleared would keep (more than two size steps to spare) before
    // it is made again near the size asked for: a large paint that comes
    // back among many small ones keeps its memory, one that stopped coming
    // gives it back.
    static constexpr int LooseUsesBeforeShrink = 128;

private:
    friend class TqScratchPicture;
    std::unique_ptr<TBitmap> FKept;
    bool FLent = false;
    int FLooseUses = 0;
};

// A 24-bit picture, black at Width x Height, for one step of a paint (a
// section's colour and texture under its transparency, a gradient over a
// texture, a section painted for a DC): the picture of Store, whose memory
// stays for the next use of that kind, since memory that the process has
// not touched yet costs a page fault a page, under Wine several times the
// painting of it. While Store's picture is lent (a use of the same kind
// inside this one), the inner use gets a new picture of its own. The kept
// picture's DIB section may be larger than the picture (TBitmap::
// SetSizeClearedKeepingImage), and its canvas keeps the pens, brushes and
// fonts the last use chose: a use draws through its pixels, or chooses what
// it draws with.
class TqScratchPicture {
public:
    TqScratchPicture(TqScratchStore& Store, int Width, int Height);
    ~TqScratchPicture();
    TqScratchPicture(const TqScratchPicture&) = delete;
    TqScratchPicture& operator=(const TqScratchPicture&) = delete;

    TBitmap* get() const { return FPicture; }
    TBitmap* operator->() const { return FPicture; }

private:
    TqScratchStore* FStore = nullptr;   // null while the picture is one of its own
    std::unique_ptr<TBitmap> FOwn;
    TBitmap* FPicture = nullptr;
};

constexpr TColor StripHighByte(TColor Value) { return Value & 0x00FFFFFF; }
// MixColors is the framework's (framework/Graphics.h).

// The colour of disabled text under a skin, the one rule for every control
// that draws it: 40 % of its font colour over 60 % of the colour behind it
// (system colours resolved first).
TColor SkinDisabledTextColor(TColor FontColor, TColor Background);
