/*
 * Paints skin sections into bitmaps and device contexts, and holds the drawing and colour helpers
 * those painters use. The section painters nest: PaintSectionToDC paints through
 * PaintSectionWithBorder, which calls PaintSectionBackground and then a border mask; each
 * background goes through PaintBackground, which chooses between PaintPlain (colour, texture,
 * gradient, tint), ShowParent (the parent cache or ExchangeColor) and a blend of the two, by the
 * section's transparency. Textures are drawn with GDI by PaintTexture and TileBlt, or through the
 * mask pixels by PaintMaskedTexture. Scratch pictures come from TqScratchStore objects: a store
 * lends its one kept bitmap to a single TqScratchPicture at a time, and a nested request on a lent
 * store gets a bitmap of its own. All stores sit in one shared list, so FreeAll can release them.
 */
#include "skin/paint/qSkinPaint.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/Codepage.h"
#include "skin/paint/qGradient.h"

// Called with the section's name at the start of each PaintBackground that has a bitmap and a
// non-empty rectangle; an empty function is skipped.
std::function<void(const String& SectionName)> BeforeSectionPaint;

namespace {

// Right and bottom are exclusive, so zero-width or inverted rectangles count as empty.
bool IsEmptyRect(const TRect& R) { return R.right <= R.left || R.bottom <= R.top; }

// With exclusive right and bottom, a 100×50 bitmap accepts Rect(0, 0, 100, 50) but not a right
// edge of 101.
bool InsideBitmap(const TRect& R, TBitmap* Bmp)
{
    return R.left >= 0 && R.top >= 0 && R.right <= Bmp->Width() && R.bottom <= Bmp->Height();
}


// Taken by value, so the caller's cache info is unchanged; only the parent-cache point that the
// target's origin maps to moves.
TCacheInfo Shifted(TCacheInfo CI, TPoint Offset)
{
    CI.X += Offset.x;
    CI.Y += Offset.y;
    return CI;
}

// The scratch pictures of the section painters: a gradient over a texture
// (PaintPlain), the colour and texture under a section's transparency
// (PaintBackground, holding PaintPlain's), a section painted for a DC
// (PaintSectionToDC, holding both).
TqScratchStore GradientScratch;
TqScratchStore TransparencyScratch;
TqScratchStore SectionToDCScratch;

// Fills R of a bitmap with a colour through the pixel memory (no GDI
// objects): an included-edge tint that keeps nothing of the pixels.
void FillBitmapRect(TBitmap* Bmp, TRect R, TColor Color)
{
    // The empty check matters because Rect(5, 5, 5, 9) would become an inclusive right of 4, which
    // lies before its left.
    if (!IsEmptyRect(R))
        TintRect(Bmp, Rect(R.left, R.top, R.right - 1, R.bottom - 1), 0, Color);
}

// What one state of a section paints with.
struct TStateLook {
    // Already passed through ColorToRGB by LookOf.
    TColor Color;
    // Percent of texture; only above 0 is a texture looked up and painted.
    int Image;
    int Gradient;
    // Percent: 0 or below paints plain, 100 or above shows only what lies under, and values in
    // between are blended.
    int Transparency;
    // Points into the section's own band array, so a look must not outlive its section.
    const TqGradArray* Bands;
};

// Any State above 0 takes the hot fields, and 0 or below takes the normal ones; Custom replaces
// the colour unless it is clSkinTransparent.
TStateLook LookOf(const TqGeneralData& S, int State, TColor Custom)
{
    const bool hot = State > 0;
    TStateLook look{hot ? S.HotColor : S.Color, hot ? S.HotImagePercent : S.ImagePercent,
                    hot ? S.HotGradientPercent : S.GradientPercent, hot ? S.HotTransparency : S.Transparency,
                    hot ? &S.HotGradientArray : &S.GradientArray};
    if (Custom != clSkinTransparent)
        look.Color = Custom;
    // Resolves system colour codes to plain RGB before any painter uses the colour.
    look.Color = static_cast<TColor>(ColorToRGB(look.Color));
    return look;
}

// The texture a background paints: a mask entry or a JPEG pattern, or none.
struct TTexture {
    // FindTexture sets at most one of the two fields.
    const TqMaskData* Mask = nullptr;
    TBitmap* Pattern = nullptr;
    bool Found() const { return Mask || Pattern; }
};

// How the two background painters differ.
struct TBackgroundRules {
    bool Lookups;        // look the textures up by name, JPEG patterns too
    bool UseExchange;    // ExchangeColor stands for the parent where it is set
};

// A given index (not -1) is kept only if it is valid and of MaskType 0. A rejected one is not
// replaced by a mask lookup by name, but the JPEG pattern lookup still runs when Lookups is set.
TTexture FindTexture(const TqSkinModel& Skin, int SectionIndex, const String& Name, int State, int Given,
                     bool Lookups)
{
    TTexture t;
    // The hot state reads its texture from a separately named property.
    const char* property = State > 0 ? "HOTPATTERN" : "PATTERN";
    int index = Given;
    if (index != -1) {
        if (!Skin.IsValidMaskIndex(index) || Skin.Masks[index].MaskType != 0)
            index = -1;
    } else if (Lookups) {
        index = Skin.FindMaskIndex(SectionIndex, Name, property);
    }
    if (Skin.IsValidMaskIndex(index)) {
        t.Mask = &Skin.Masks[index];
        return t;
    }
    if (Lookups) {
        const int pattern = Skin.FindPatternIndex(SectionIndex, Name, property);
        // The pattern index is bounds-checked, and an empty image counts as no texture.
        if (pattern >= 0 && pattern < static_cast<int>(Skin.Patterns.size()) && Skin.Patterns[pattern].Img &&
            !Skin.Patterns[pattern].Img->Empty())
            t.Pattern = &Skin.Patterns[pattern].Img->Bitmap();
    }
    return t;
}

// Colour, texture, gradient and tint into P of Bmp, without transparency.
void PaintPlain(TBitmap* Bmp, TRect P, const TStateLook& Look, const TTexture& Texture, const TCacheInfo& CI,
                bool UseExchange)
{
    // Set only when a texture really painted; it decides whether the gradient is blended over it
    // or painted directly.
    bool textured = false;
    if (Look.Image > 0) {
        // The texture painters narrow rest to the part they left uncovered. For example,
        // PaintTexture mode 2 with a 10-pixel tile on a 40-high P leaves the lower 30 rows, which
        // the colour fill then covers.
        TRect rest = P;
        // Masked entries (MaskType not 0) go through the mask pixels; MaskType 0 entries and JPEG
        // patterns go through PaintTexture, where a pattern is drawn in preference to the mask.
        if (Texture.Mask && Texture.Mask->MaskType != 0) {
            PaintMaskedTexture(Bmp, rest, CI, Texture.Mask->StretchMode, *Texture.Mask);
            textured = true;
        } else if (Texture.Found()) {
            // Lets PaintTexture take a mask reference when only a pattern was found.
            const TqMaskData none;
            PaintTexture(Bmp->Canvas(), rest, Texture.Pattern, Texture.Mask ? Texture.Mask->StretchMode : 0,
                         Texture.Mask ? *Texture.Mask : none);
            textured = true;
        }
        // When no texture was found, rest is still all of P, so the whole of P gets the colour.
        FillBitmapRect(Bmp, rest, Look.Color);
    }
    if (Look.Gradient > 0) {
        // With no bands, the gradient part is the plain colour.
        const bool bands = !Look.Bands->empty();
        if (textured) {
            // Painted at 0,0 in a scratch picture, then blended in at P's top-left with weight
            // Image*255/100 clamped to 0..255; Image 60 gives 153.
            const TqScratchPicture tmp(GradientScratch, RectWidth(P), RectHeight(P));
            const TRect whole = Rect(0, 0, RectWidth(P), RectHeight(P));
            if (bands)
                PaintGradient(tmp.get(), whole, *Look.Bands, 0);
            else
                FillBitmapRect(tmp.get(), whole, Look.Color);
            BlendBitmaps(Bmp, tmp.get(), std::clamp(Look.Image * 255 / 100, 0, 255), Point(P.left, P.top), whole);
        } else if (bands) {
            PaintGradient(Bmp, P, *Look.Bands, 0);
        } else {
            FillBitmapRect(Bmp, P, Look.Color);
        }
    }
    // Image 30 and Gradient 40 give 70, passed to TintRect as the amount. A sum of 0 or below
    // means nothing was painted, so P is filled: with ExchangeColor when it is allowed, set and
    // the section has any transparency, otherwise with the colour. A sum of 100 or more leaves the
    // pixels as they are.
    const int sum = Look.Image + Look.Gradient;
    if (sum <= 0)
        FillBitmapRect(Bmp, P,
                       UseExchange && ExchangeColor != clSkinTransparent && Look.Transparency != 0 ? ExchangeColor
                                                                                                  : Look.Color);
    else if (sum < 100)
        TintRect(Bmp, Rect(P.left, P.top, P.right - 1, P.bottom - 1), sum, Look.Color);
}

// R shows what lies under it: the parent cache's pixels, or ExchangeColor
// where it is set and allowed.
void ShowParent(TBitmap* Bmp, TRect R, const TCacheInfo& CI, TPoint Offset, bool UseExchange)
{
    // A set and allowed ExchangeColor is used in place of reading the cache.
    if (UseExchange && ExchangeColor != clSkinTransparent) {
        FillBitmapRect(Bmp, R, ExchangeColor);
        return;
    }
    // The source starts at the cache point moved by Offset, with R's size; CopyRectTransparent
    // takes inclusive right and bottom edges, hence the -1.
    const int x = CI.X + Offset.x;
    const int y = CI.Y + Offset.y;
    CopyRectTransparent(Bmp, CI.Bmp, R.left, static_cast<TColor>(0xFF000000u),
                        Rect(x, y, x + RectWidth(R) - 1, y + RectHeight(R) - 1), R.top);
}

void PaintBackground(const TqSkinModel& Skin, int SectionIndex, const String& Name, const TCacheInfo& CI, int State,
                     TRect R, TPoint Offset, TBitmap* Bmp, int Texture, int HotTexture, TColor Custom,
                     TBackgroundRules Rules)
{
    // Returns before the hook, so the hook is not called for empty work.
    if (!Bmp || IsEmptyRect(R))
        return;
    if (BeforeSectionPaint)
        BeforeSectionPaint(Name);
    const TqGeneralData& section = Skin.Sections[SectionIndex];
    const TStateLook look = LookOf(section, State, Custom);
    TTexture texture;
    // The texture is looked up only when the image percent is positive; otherwise it stays not
    // found.
    if (look.Image > 0)
        texture = FindTexture(Skin, SectionIndex, Name, State, State > 0 ? HotTexture : Texture, Rules.Lookups);
    // Masked textures read the parent through this shifted cache.
    const TCacheInfo maskCache = Shifted(CI, Offset);

    const int t = look.Transparency;
    // Without a ready cache there is nothing to show through, so transparency is ignored and the
    // section is painted plain.
    if (!CI.Ready || t <= 0) {
        PaintPlain(Bmp, R, look, texture, maskCache, Rules.UseExchange);
    } else if (t >= 100) {
        // When Bmp is the cache bitmap itself, its pixels already are the parent, so nothing is
        // painted.
        if (Bmp != CI.Bmp)
            ShowParent(Bmp, R, CI, Offset, Rules.UseExchange);
    } else {
        const TqScratchPicture tmp(TransparencyScratch, RectWidth(R), RectHeight(R));
        const TRect whole = Rect(0, 0, RectWidth(R), RectHeight(R));
        // The scratch picture starts at 0,0, so the cache is moved on by R's top-left, and masked
        // tiles read the parent pixels that lie under them.
        PaintPlain(tmp.get(), whole, look, texture, Shifted(maskCache, Point(R.left, R.top)), Rules.UseExchange);
        // The parent goes under first so that the blend mixes the section over it; t 25 gives a
        // weight of 63.
        if (Bmp != CI.Bmp)
            ShowParent(Bmp, R, CI, Offset, Rules.UseExchange);
        BlendBitmaps(Bmp, tmp.get(), std::clamp(t * 255 / 100, 0, 255), Point(R.left, R.top), whole);
    }
}

// A masked texture of mode 10 painted over the background (normal state).
bool PaintOverlay(const TqSkinModel& Skin, int Index, TBitmap* Bmp, TRect R, const TCacheInfo& CI)
{
    // False lets the caller try the next index.
    if (!Skin.IsValidMaskIndex(Index))
        return false;
    const TqMaskData& mask = Skin.Masks[Index];
    // Only mode 10 paints here, but any masked entry returns true, so a masked Texture of another
    // mode still stops the caller from trying HotTexture.
    if (mask.MaskType > 0 && mask.StretchMode == 10)
        PaintMaskedTexture(Bmp, R, CI, 10, mask);
    return mask.MaskType > 0;
}

// Whether every pixel of Area (logical coordinates) can be read back from
// DC as it was drawn: a memory DC without a clip region, mapping one
// logical unit to one pixel, whose bitmap holds all of Area once moved by
// the DC's window and viewport origins (a canvas painting a part of a
// larger picture moves its origin).
bool ReadableArea(HDC DC, const TRect& Area)
{
    // Only a memory DC has a selected bitmap to read back; other mapping or graphics modes could
    // scale or transform the area.
    if (GetObjectType(DC) != OBJ_MEMDC || GetMapMode(DC) != MM_TEXT || GetGraphicsMode(DC) != GM_COMPATIBLE)
        return false;
    BITMAP bm{};
    // The selected bitmap's size bounds the area check.
    if (GetObjectW(GetCurrentObject(DC, OBJ_BITMAP), sizeof bm, &bm) == 0)
        return false;
    HRGN clip = CreateRectRgn(0, 0, 0, 0);
    // GetClipRgn returns 0 only when the DC has no clip region; 1 (a region) and -1 (an error)
    // both reject.
    const int clipped = GetClipRgn(DC, clip);
    DeleteObject(clip);
    POINT viewport{}, window{};
    if (clipped != 0 || !GetViewportOrgEx(DC, &viewport) || !GetWindowOrgEx(DC, &window))
        return false;
    // In 64 bits: an origin far off and an area near the end of the range
    // must not wrap round into the bitmap.
    const long long dx = static_cast<long long>(viewport.x) - window.x;
    const long long dy = static_cast<long long>(viewport.y) - window.y;
    // A viewport origin of 0 and a window origin of 100 give a dx of -100, so an area starting at
    // logical 100 starts at bitmap pixel 0.
    return Area.left + dx >= 0 && Area.top + dy >= 0 && Area.right + dx <= bm.bmWidth &&
           Area.bottom + dy <= bm.bmHeight;
}

// Tiles of the source rectangle S of Source over Area of the canvas, from
// its top-left; Whole keeps only whole rows (the last column is cut).
// Where the canvas can be read back, one tile is drawn and then copied
// onto itself, doubling the tiled part each time: a few copies instead of
// one per tile.
void TileBlt(HDC DC, TRect Area, HDC Source, TRect S, bool Whole)
{
    // An empty source draws nothing; it also keeps the Whole division and the tiling loops from
    // dividing by zero or running forever.
    const int tw = RectWidth(S);
    const int th = RectHeight(S);
    if (tw <= 0 || th <= 0)
        return;
    // An area 50 high with 16-high tiles keeps 48 rows.
    if (Whole)
        Area.bottom = Area.top + RectHeight(Area) / th * th;
    if (IsEmptyRect(Area))
        return;
    if (ReadableArea(DC, Area)) {
        const int w = RectWidth(Area);
        const int h = RectHeight(Area);
        // The first tile is cut to the area when the area is smaller than the tile.
        BitBlt(DC, Area.left, Area.top, std::min(tw, w), std::min(th, h), Source, S.left, S.top, SRCCOPY);
        // Doubles along the first row: with w 100 and tw 16, it copies 16 pixels to 16, 32 to 32
        // and 36 to 64, which is three copies in place of six more tiles.
        for (int done = tw; done < w; done *= 2)
            BitBlt(DC, Area.left + done, Area.top, std::min(done, w - done), std::min(th, h), DC, Area.left, Area.top,
                   SRCCOPY);
        // Doubles the finished first row downward the same way, one full-width copy at a time.
        for (int done = th; done < h; done *= 2)
            BitBlt(DC, Area.left, Area.top + done, w, std::min(done, h - done), DC, Area.left, Area.top, SRCCOPY);
        return;
    }
    // Fallback when the canvas cannot be read back: one blit per tile, with the last row and
    // column cut at the area's edges.
    for (int y = Area.top; y < Area.bottom; y += th) {
        const int h = std::min(th, static_cast<int>(Area.bottom) - y);
        for (int x = Area.left; x < Area.right; x += tw)
            BitBlt(DC, x, y, std::min(tw, static_cast<int>(Area.right) - x), h, Source, S.left, S.top, SRCCOPY);
    }
}

void StretchBltRect(HDC DC, TRect Area, HDC Source, TRect S)
{
    if (IsEmptyRect(Area) || IsEmptyRect(S))
        return;
    // COLORONCOLOR drops rows and columns rather than blending them; the earlier mode is restored,
    // leaving the caller's DC as it was.
    const int mode = SetStretchBltMode(DC, COLORONCOLOR);
    StretchBlt(DC, Area.left, Area.top, RectWidth(Area), RectHeight(Area), Source, S.left, S.top, RectWidth(S),
               RectHeight(S), SRCCOPY);
    SetStretchBltMode(DC, mode);
}

} // namespace

void PaintSectionBackground(int SectionIndex, const String& SectionName, const TCacheInfo& CI, int State, TRect R,
                            TPoint Offset, TBitmap* Bmp, TqSkinManager* Manager, int Texture, int HotTexture,
                            TColor CustomColor)
{
    // Without a skin or a valid section nothing happens, and the hook is not called.
    const TqSkinModel* model = PaintedSkin(Manager);
    if (!model || !model->IsValidSkinIndex(SectionIndex))
        return;
    const TqSkinModel& skin = *model;
    PaintBackground(skin, SectionIndex, SectionName, CI, State, R, Offset, Bmp, Texture, HotTexture, CustomColor,
                    TBackgroundRules{true, true});
    // The overlay is painted only in the normal state, on top of the finished background.
    if (State != 0 || !Bmp || IsEmptyRect(R))
        return;
    const TCacheInfo maskCache = Shifted(CI, Offset);
    // Texture is tried first; HotTexture is tried only when Texture is invalid or not a masked
    // entry, as with -1.
    if (!PaintOverlay(skin, Texture, Bmp, R, maskCache))
        PaintOverlay(skin, HotTexture, Bmp, R, maskCache);
}

void PaintBackgroundByIndexes(int SectionIndex, int Texture, int HotTexture, TqSkinManager* Manager, TBitmap* Bmp,
                              TPoint Offset, TRect R, int State, const TCacheInfo& CI, const String& SectionName)
{
    const TqSkinModel* skin = PaintedSkin(Manager);
    if (!skin || !skin->IsValidSkinIndex(SectionIndex))
        return;
    // A fully transparent section shows the cache whenever its bitmap exists.
    TCacheInfo cache = CI;
    const TqGeneralData& section = skin->Sections[SectionIndex];
    // Forcing Ready makes PaintBackground take its fully transparent branch instead of painting
    // plain.
    if ((State > 0 ? section.HotTransparency : section.Transparency) >= 100 && CI.Bmp)
        cache.Ready = true;
    // Uses the section's own colour, only the given texture indexes (no lookups by name) and no
    // ExchangeColor.
    PaintBackground(*skin, SectionIndex, SectionName, cache, State, R, Offset, Bmp, Texture, HotTexture,
                    clSkinTransparent, TBackgroundRules{false, false});
}

void PaintSectionWithBorder(int SectionIndex, const String& SectionName, const TCacheInfo& CI, int Texture,
                            int HotTexture, TqSkinManager* Manager, TBitmap* Bmp, TPoint Offset, TRect R, int State,
                            bool FillCentre)
{
    const TqSkinModel* skin = PaintedSkin(Manager);
    // R must lie wholly inside the bitmap; a rectangle that goes past its edges is not clipped but
    // skipped.
    if (!Bmp || IsEmptyRect(R) || !skin || !skin->IsValidSkinIndex(SectionIndex) || !InsideBitmap(R, Bmp))
        return;
    PaintSectionBackground(SectionIndex, SectionName, CI, State, R, Offset, Bmp, Manager, Texture, HotTexture);
    // The border is found by name and painted over the background, reading the parent through the
    // cache moved by Offset.
    const int border = skin->FindMaskIndex(SectionIndex, SectionName, "BORDERSMASK");
    if (skin->IsValidMaskIndex(border))
        PaintMaskedImage(Bmp, R, FillCentre, nullptr, true, State, skin->Masks[border], Shifted(CI, Offset));
}

void PaintSectionByIndexes(int SectionIndex, int BorderIndex, int Texture, int HotTexture, TqSkinManager* Manager,
                           TBitmap* Bmp, TPoint Offset, TRect R, int State, bool FillCentre, const TCacheInfo& CI,
                           const String& SectionName)
{
    const TqSkinModel* skin = PaintedSkin(Manager);
    if (!Bmp || IsEmptyRect(R) || !skin || !skin->IsValidSkinIndex(SectionIndex) || !InsideBitmap(R, Bmp))
        return;
    // Same order as PaintSectionWithBorder, but the background uses only the given indexes and the
    // border comes from BorderIndex.
    PaintBackgroundByIndexes(SectionIndex, Texture, HotTexture, Manager, Bmp, Offset, R, State, CI, SectionName);
    if (skin->IsValidMaskIndex(BorderIndex))
        PaintMaskedImage(Bmp, R, FillCentre, nullptr, true, State, skin->Masks[BorderIndex],
                         Shifted(CI, Offset));
}

void PaintSectionToDC(int SectionIndex, const String& SectionName, const TCacheInfo& CI, TqSkinManager* Manager,
                      HDC DC, TPoint Offset, TRect R, int State, bool FillCentre)
{
    const TqSkinModel* skin = PaintedSkin(Manager);
    // Negative left or top edges are rejected; the DC is not otherwise checked.
    if (IsEmptyRect(R) || R.left < 0 || R.top < 0 || !skin || !skin->IsValidSkinIndex(SectionIndex))
        return;
    // The section is painted at 0,0 in the scratch picture and copied to R. The nested painters
    // use other scratch stores, so this one stays lent until the copy is done.
    const TqScratchPicture tmp(SectionToDCScratch, RectWidth(R), RectHeight(R));
    // -1 indexes leave the textures to the lookups by name.
    PaintSectionWithBorder(SectionIndex, SectionName, CI, -1, -1, Manager, tmp.get(), Offset,
                           Rect(0, 0, RectWidth(R), RectHeight(R)), State, FillCentre);
    BitBlt(DC, R.left, R.top, RectWidth(R), RectHeight(R), tmp->Canvas()->Handle(), 0, 0, SRCCOPY);
}

void PaintTexture(TCanvas* Canvas, TRect& R, TBitmap* Graphic, int Mode, const TqMaskData& Mask)
{
    // An empty R returns unchanged.
    if (IsEmptyRect(R))
        return;
    // A pattern is tiled over all of R, and R collapses to empty at its top-left, so the caller's
    // colour fill covers nothing.
    if (Graphic && !Graphic->Empty()) {
        TileGraphic(Canvas, R, Graphic);
        R = Rect(R.left, R.top, R.left, R.top);
        return;
    }
    // With no source pixels, R is returned unchanged, so the caller fills all of it with colour.
    TBitmap* source = MaskSourceBitmap(Mask);
    if (!source || IsEmptyRect(Mask.R)) {
        return;
    }
    // The source rectangle, cut to the picture so that no blit reads past it.
    TRect s = Mask.R;
    s.left = std::max<int>(s.left, 0);
    s.top = std::max<int>(s.top, 0);
    s.right = std::min<int>(s.right, source->Width());
    s.bottom = std::min<int>(s.bottom, source->Height());
    if (IsEmptyRect(s))
        return;
    const int tw = RectWidth(s);
    const int th = RectHeight(s);
    HDC dc = Canvas->Handle();
    HDC src = source->Canvas()->Handle();
    // all is the area on entry; none is the empty result placed at its top-left.
    const TRect all = R;
    const TRect none = Rect(R.left, R.top, R.left, R.top);
    // Cuts a strip or remainder to the area; anything that comes out empty becomes none.
    const auto clampTo = [&](TRect A) {
        A.left = std::max(A.left, all.left);
        A.top = std::max(A.top, all.top);
        A.right = std::min(A.right, all.right);
        A.bottom = std::min(A.bottom, all.bottom);
        return IsEmptyRect(A) ? none : A;
    };
    switch (Mode) {
    case 1:
        // Mode 1 stretches the source over the whole area.
        StretchBltRect(dc, all, src, s);
        R = none;
        break;
    // Modes 2 and 3 tile a top strip and a left column one tile thick, and return the rest. A
    // 40-high area with 10-high tiles returns rows 10 to 40; a tile as tall as the area returns
    // none.
    case 2:
        TileBlt(dc, clampTo(Rect(all.left, all.top, all.right, all.top + th)), src, s, false);
        R = clampTo(Rect(all.left, all.top + th, all.right, all.bottom));
        break;
    case 3:
        TileBlt(dc, clampTo(Rect(all.left, all.top, all.left + tw, all.bottom)), src, s, false);
        R = clampTo(Rect(all.left + tw, all.top, all.right, all.bottom));
        break;
    // Modes 4 and 5 stretch the strip along its length only; the source is cut to the area's
    // depth, so a 12-high area with a 20-high tile takes the first 12 source rows unsquashed.
    case 4:
        StretchBltRect(dc, clampTo(Rect(all.left, all.top, all.right, all.top + th)), src,
                       Rect(s.left, s.top, s.right, s.top + std::min(th, RectHeight(all))));
        R = clampTo(Rect(all.left, all.top + th, all.right, all.bottom));
        break;
    case 5:
        StretchBltRect(dc, clampTo(Rect(all.left, all.top, all.left + tw, all.bottom)), src,
                       Rect(s.left, s.top, s.left + std::min(tw, RectWidth(all)), s.bottom));
        R = clampTo(Rect(all.left + tw, all.top, all.right, all.bottom));
        break;
    // Modes 6 and 7 put the strip at the bottom or the right and return what lies above it or to
    // its left.
    case 6:
        TileBlt(dc, clampTo(Rect(all.left, all.bottom - th, all.right, all.bottom)), src, s, false);
        R = clampTo(Rect(all.left, all.top, all.right, all.bottom - th));
        break;
    case 7:
        TileBlt(dc, clampTo(Rect(all.right - tw, all.top, all.right, all.bottom)), src, s, false);
        R = clampTo(Rect(all.left, all.top, all.right - tw, all.bottom));
        break;
    // Only whole tile rows are painted, yet R comes back empty, so the rows below the last whole
    // row keep their earlier pixels.
    case 10:
        TileBlt(dc, all, src, s, true);
        R = none;
        break;
    default:
        // 0, and the modes without a drawing of their own (8, 9, 11 to 14).
        TileBlt(dc, all, src, s, false);
        R = none;
        break;
    }
    // Flushes the batched GDI drawing before callers go on to the pixel memory, as FillBitmapRect
    // does.
    GdiFlush();
}

void PaintMaskedTexture(TBitmap* Bmp, TRect& R, const TCacheInfo& CI, int Mode, const TqMaskData& Mask)
{
    const TRect area = R;
    // R is emptied before any check, so even an early return leaves the caller nothing to fill.
    R = Rect(R.left, R.top, R.left, R.top);
    // The width of Mask.R is split among ImageCount frames (at least one), and the height is
    // halved: a 60×40 Mask.R with 3 images gives 20×20 tiles.
    const int tw = RectWidth(Mask.R) / std::max<int>(Mask.ImageCount, 1);
    const int th = RectHeight(Mask.R) / 2;
    if (!Bmp || tw <= 0 || th <= 0 || IsEmptyRect(area))
        return;
    const TRect tile = Bounds(Mask.R.left, Mask.R.top, tw, th);
    const bool whole = Mode == 10;
    // Mode 10 keeps whole tiles only: a 50×45 area with 20×20 tiles is cut to 40×40.
    const int bottom = whole ? area.top + RectHeight(area) / th * th : area.bottom;
    const int right = whole ? area.left + RectWidth(area) / tw * tw : area.right;
    CopyMaskedTiles(Rect(area.left, area.top, right, bottom), tile, Bmp, Mask, CI);
    if (!whole)
        return;
    // The right column and the bottom row that no whole tile covers show
    // the parent.
    for (const TRect& part : {Rect(right, area.top, area.right, bottom), Rect(area.left, bottom, area.right, area.bottom)}) {
        if (IsEmptyRect(part))
            continue;
        // With no ready cache, ExchangeParentColor is used when set; otherwise the leftover part
        // keeps its pixels. The cache rectangle is the part moved by CI.X and CI.Y, with inclusive
        // right and bottom edges.
        if (CI.Ready && CI.Bmp)
            CopyRectTransparent(Bmp, CI.Bmp, part.left, static_cast<TColor>(0xFF000000u),
                                Rect(part.left + CI.X, part.top + CI.Y, part.right - 1 + CI.X, part.bottom - 1 + CI.Y),
                                part.top);
        else if (ExchangeParentColor != clSkinTransparent)
            FillBitmapRect(Bmp, part, ExchangeParentColor);
    }
}

void TileGraphic(TCanvas* Canvas, TRect R, TBitmap* Graphic)
{
    if (!Graphic || Graphic->Empty() || IsEmptyRect(R))
        return;
    // The whole graphic is the tile, laid from R's top-left.
    TileBlt(Canvas->Handle(), R, Graphic->Canvas()->Handle(), Rect(0, 0, Graphic->Width(), Graphic->Height()), false);
    GdiFlush();
}

bool WindowHasRegion(HWND Wnd, HRGN Region)
{
    HRGN current = CreateRectRgn(0, 0, 0, 0);
    // A window without a region gives ERROR and so counts as not matching.
    const bool same = GetWindowRgn(Wnd, current) != ERROR && EqualRgn(current, Region);
    DeleteObject(current);
    return same;
}

void KeepHolesInCorners(TAOR& Holes, const TCornerHoleBounds& Bounds)
{
    // Only the corner parts of each hole survive.
    const int w = Bounds.Width;
    const int h = Bounds.Height;
    // side is at most half the width, so the left and right corners cannot overlap; a 9-pixel-wide
    // window gets at most 4.
    const int side = std::min(MaxCornerHole, w / 2);
    const int top = std::min(MaxCornerHole, Bounds.TitleRows);
    const int bottom = std::min(MaxCornerHole, Bounds.BottomRows);
    TAOR kept;
    const auto keep = [&](const TRect& Hole, int Left, int Right) {
        const int left = std::max<int>(Hole.left, Left);
        const int right = std::min<int>(Hole.right, Right);
        if (left < right)
            kept.push_back(Rect(left, Hole.top, right, Hole.bottom));
    };
    for (const TRect& hole : Holes) {
        const int y = hole.top;
        // Each hole is placed by its top row only. In the title rows, the rows between ButtonsTop
        // and ButtonsBottom reach only as far as ButtonsReach; the last bottom rows of the height
        // reach side. Holes in any other row are dropped.
        int reach = 0;
        if (y >= 0 && y < top)
            reach = y >= Bounds.ButtonsTop && y < Bounds.ButtonsBottom ? std::min(side, Bounds.ButtonsReach) : side;
        else if (y >= h - bottom && y < h)
            reach = side;
        if (reach <= 0)
            continue;
        keep(hole, 0, reach);
        // The right piece is kept from w-reach to w: with w 10 and reach 5, the pieces are [0,5)
        // and [5,10).
        keep(hole, std::max(w - reach, reach), w);
    }
    Holes = std::move(kept);
}

void AddMaskCornerRects(TAOR& Rects, int W, const TqMaskData& Mask, bool Bottom, int RowOffset)
{
    if (!Mask.Manager)
        return;
    TBitmap* source = MaskSourceBitmap(Mask);
    TzqFast24 pixels;
    // Pixels are read directly only from a 24-bit source.
    if (!source || source->BytesPerPixel() != 3 || !pixels.Attach(source))
        return;
    const int fw = RectWidth(Mask.R) / std::max<int>(Mask.ImageCount, 1);
    // The frame height is Mask.R's height over MaskType+1, with a negative MaskType treated as 0:
    // MaskType 1 and height 40 give 20.
    const int fh = RectHeight(Mask.R) / (std::max<int>(Mask.MaskType, 0) + 1);
    const int wl = MaskEntryBorderLeft(Mask);
    const int wr = MaskEntryBorderRight(Mask);
    const int rows = Bottom ? MaskEntryBorderBottom(Mask) : Mask.WT;
    // Bottom rows are read from the end of the first frame and top rows from its start; a top
    // border of Mask.WT rows starts at row 0.
    const int first = Bottom ? fh - rows : 0;
    // Rows past the source's height, or no rows at all, add nothing.
    if (Mask.R.top + first + rows > pixels.Height || rows <= 0)
        return;
    // Runs of transparent pixels between columns From and To (excluded) of
    // the frame, shifted by Shift.
    const auto scan = [&](int Y, int From, int To, int Shift, int Row) {
        From = std::max(From, 0);
        To = std::min(To, fw);
        // -1 means no run is open. The loop runs up to To inclusive, where clear is false, so a
        // run that reaches To is closed: pixels 2 to 4 clear with To 5 give a rect from 2 to 5.
        int run = -1;
        for (int x = From; x <= To; ++x) {
            const int px = Mask.R.left + x;
            // Pixels outside the source count as not transparent.
            const bool clear = x < To && pixels.Contains(px, Y) && pixels.GetPixel(px, Y) == clSkinTransparent;
            if (clear && run < 0)
                run = x;
            if (!clear && run >= 0) {
                Rects.push_back(Rect(run + Shift, RowOffset + Row, x + Shift, RowOffset + Row + 1));
                run = -1;
            }
        }
    };
    for (int row = 0; row < rows; ++row) {
        const int y = Mask.R.top + first + row;
        if (y < 0)
            continue;
        scan(y, 0, wl, 0, row);
        // Right-border columns are moved by W-fw to the target's right edge: with fw 30 and W 200,
        // column 28 becomes 198.
        scan(y, fw - wr, fw, W - fw, row);
    }
}

TColor SkinDisabledTextColor(TColor FontColor, TColor Background)
{
    // Both colours are resolved to RGB before they are mixed at 0.4.
    return MixColors(static_cast<TColor>(ColorToRGB(FontColor)), static_cast<TColor>(ColorToRGB(Background)), 0.4);
}

void DrawSectionText(TCanvas* Canvas, const String& Text, bool Enabled, TqSkinManager* Manager, bool Hot,
                     int SectionIndex, UINT Flags, TRect R)
{
    const TqSkinModel* skin = PaintedSkin(Manager);
    if (!skin || !skin->IsValidSkinIndex(SectionIndex) || Text.empty())
        return;
    const TqGeneralData& s = skin->Sections[SectionIndex];
    // A clear brush keeps each contour draw from painting a background box over the previous one.
    Canvas->Brush()->SetStyle(TBrushStyle::bsClear);
    // Converted once for the contour's four draws and the text's own.
    const WideString text = StrToWide(Text);
    const auto draw = [&](TColor Color, int DX, int DY) {
        TRect r = Rect(R.left + DX, R.top + DY, R.right + DX, R.bottom + DY);
        Canvas->Font()->SetColor(Color);
        Canvas->DrawTextRect(text, r, Flags);
    };
    if (!Enabled) {
        // Disabled text is drawn once, in the mixed colour, with no contour.
        draw(SkinDisabledTextColor(s.FontColor, s.Color), 0, 0);
        return;
    }
    const TColor contours[4] = {Hot ? s.HotTCLeft : s.TCLeft, Hot ? s.HotTCTop : s.TCTop,
                                Hot ? s.HotTCRight : s.TCRight, Hot ? s.HotTCBottom : s.TCBottom};
    const int shifts[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    // A contour colour of -1 means that side is left out; each side is the text drawn one pixel
    // out that way.
    for (int i = 0; i < 4; ++i)
        if (contours[i] != -1)
            draw(contours[i], shifts[i][0], shifts[i][1]);
    // The text is drawn last, over its contour; the font is left in this colour afterwards.
    draw(Hot ? s.HotFontColor : s.FontColor, 0, 0);
}

void DrawTextStr(HDC DC, const String& Text, TRect R, UINT Flags)
{
    const WideString w = StrToWide(Text);
    // R is a copy, so any change DrawTextW makes to it does not reach the caller.
    DrawTextW(DC, w.c_str(), static_cast<int>(w.size()), &R, Flags);
}

void FitTextWithEllipsis(TCanvas* Canvas, const String& Text, int Width, String& Result)
{
    // Result stays empty when the width is not positive or when even one character with "..." is
    // too wide.
    Result.clear();
    if (Width <= 0)
        return;
    if (Canvas->TextWidth(Text) <= Width) {
        Result = Text;
        return;
    }
    // Whole characters come off the end (936 text may hold two-byte ones).
    // "..." alone is no result: at least one character must stay.
    WideString w = StrToWide(Text);
    while (w.size() > 1) {
        w.pop_back();
        const String candidate = WideToStr(w) + "...";
        if (Canvas->TextWidth(candidate) <= Width) {
            Result = candidate;
            return;
        }
    }
}

TColor ChangeSaturation(TColor Color, int Amount)
{
    // Zero returns the colour untouched, without resolving system colour codes.
    if (Amount == 0)
        return Color;
    const COLORREF c = ColorToRGB(Color);
    const int ch[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
    const double avg = (ch[0] + ch[1] + ch[2]) / 3.0;
    int out[3];
    for (int i = 0; i < 3; ++i)
        out[i] = std::clamp(static_cast<int>(std::nearbyint(ch[i] + Amount * (avg - ch[i]) / 100.0)), 0, 255);
    return RGBToColor(static_cast<Byte>(out[0]), static_cast<Byte>(out[1]), static_cast<Byte>(out[2]));
}

TColor ShiftHue(int Offset, TColor Color)
{
    const COLORREF c = ColorToRGB(Color);
    const int r = GetRValue(c);
    const int g = GetGValue(c);
    const int b = GetBValue(c);
    const int v = std::max({r, g, b});
    const int delta = v - std::min({r, g, b});
    // Black and greys have no hue and come back as their resolved RGB.
    if (v == 0 || delta == 0)
        return static_cast<TColor>(c);
    const double s = static_cast<double>(delta) / v;
    double h;
    if (r == v)
        h = 60.0 * (g - b) / delta;
    else if (g == v)
        h = 120.0 + 60.0 * (b - r) / delta;
    else
        h = 240.0 + 60.0 * (r - g) / delta;
    if (h < 0)
        h += 360;
    // The remainder is taken into 0..359 for negative sums too, so that a
    // negative offset turns the hue the other way instead of leaving the
    // six sectors.
    // The sum is taken in 64 bits: any Integer offset is a valid setting.
    const int shifted = static_cast<int>(((static_cast<long long>(std::nearbyint(Offset + h)) % 360) + 360) % 360);
    const double hh = shifted / 60.0;
    const int i = static_cast<int>(hh);
    const double f = hh - i;
    const auto channel = [](double X) { return std::clamp(X, 0.0, 255.0); };
    const double p = channel(v * (1 - s));
    const double q = channel(v * (1 - s * f));
    const double t = channel(v * (1 - s * (1 - f)));
    double rr;
    double gg;
    double bb;
    // Pure red (255,0,0) shifted by 120: hh is 2, f is 0, p and t are 0 and q is 255, so case 2
    // gives (0,255,0).
    switch (i) {
    case 0: rr = v; gg = t; bb = p; break;
    case 1: rr = q; gg = v; bb = p; break;
    case 2: rr = p; gg = v; bb = t; break;
    case 3: rr = p; gg = q; bb = v; break;
    case 4: rr = t; gg = p; bb = v; break;
    default: rr = v; gg = p; bb = q; break;
    }
    const auto round = [](double X) { return static_cast<Byte>(std::nearbyint(X)); };
    return RGBToColor(round(rr), round(gg), round(bb));
}

void LayoutGlyphAndText(TRect C, TPoint G, TPoint T, UINT BiDiFlags, TRect& TextRect, TPoint& GlyphPos, int M, int S,
                        int Alignment, int Layout)
{
    const int w = RectWidth(C);
    const int h = RectHeight(C);
    TextRect = Rect(0, 0, T.x, T.y);
    GlyphPos = Point(0, 0);
    // Right-to-left reading swaps layouts 0 and 1, putting the text before the glyph or the
    // reverse.
    if ((BiDiFlags & DT_RIGHT) != 0 && (Layout == 0 || Layout == 1))
        Layout = 1 - Layout;
    const bool across = Layout == 0 || Layout == 1;
    int tx = 0;
    int ty = 0;
    int gx = 0;
    int gy = 0;
    // The other axis is centred, rounding up: h 21 with a 16-high glyph gives 3.
    if (across) {
        gy = (h - G.y + 1) / 2;
        ty = (h - T.y + 1) / 2;
    } else {
        gx = (w - G.x + 1) / 2;
        tx = (w - T.x + 1) / 2;
    }
    // No spacing is used when the text or the glyph has no width.
    if (T.x == 0 || G.x == 0)
        S = 0;
    const int room = across ? w : h;
    const int gs = across ? G.x : G.y;
    const int ts = across ? T.x : T.y;
    if (M == -1 && S == -1) {
        // With both margin and spacing at -1, the free room is split in three: room 100, glyph 16
        // and text 44 give M = S = 13.
        M = (room - gs - ts) / 3;
        S = M;
    } else if (M == -1) {
        // Alignment 2 centres the group; any other alignment gets a margin of 2.
        M = Alignment == 2 ? (room - (gs + S + ts) + 1) / 2 : 2;
    } else if (S == -1) {
        S = (room - M - gs - ts) / 2;
    }
    switch (Layout) {
    case 0:
    case 1: {
        // Along the row: the glyph first for layout 0, the text first for 1.
        int& firstX = Layout == 0 ? gx : tx;
        int& secondX = Layout == 0 ? tx : gx;
        const int firstW = Layout == 0 ? G.x : T.x;
        const int secondW = Layout == 0 ? T.x : G.x;
        if (Alignment == 2)
            M = (w - T.x - S - G.x) / 2;
        // Right alignment counts from the right edge: w 100, M 4, text 40, glyph 16, S 4 with the
        // glyph first give the text at 56 and the glyph at 36.
        if (Alignment == 1) {
            secondX = w - M - secondW;
            firstX = secondX - S - firstW;
        } else {
            firstX = M;
            secondX = M + firstW + S;
        }
        break;
    }
    case 2:
        // Layouts 2 and above stack the glyph and the text and do not use M. With h 60, glyph 16,
        // S 4 and text 20, layout 2 gives the glyph at 10 and the text at 30; the default puts the
        // glyph below, at 34, and the text at 10.
        gy = (h - G.y - S - T.y) / 2;
        ty = gy + G.y + S;
        break;
    default:
        gy = h - G.y - (h - G.y - S - T.y) / 2;
        ty = gy - S - T.y;
        break;
    }
    // Results are moved from C's origin to its place.
    GlyphPos = Point(gx + C.left, gy + C.top);
    TextRect = Rect(tx + C.left, ty + C.top, tx + T.x + C.left, ty + T.y + C.top);
}

void FillDCRect(HDC DC, TRect R, TColor Color)
{
    // The DC's state is saved and restored around the fill; the brush is deleted once it is used.
    const int saved = SaveDC(DC);
    HBRUSH brush = CreateSolidBrush(ColorToRGB(Color));
    FillRect(DC, &R, brush);
    DeleteObject(brush);
    RestoreDC(DC, saved);
}

void CopyBorderStrips(HDC DC, int X, int Y, int W, int H, HDC Source, int SourceX, int SourceY, int Border)
{
    // Four strips Border thick, each taken from the same offset in Source: the left and right
    // columns, and the top and bottom rows.
    BitBlt(DC, X, Y, Border, H, Source, SourceX, SourceY, SRCCOPY);
    BitBlt(DC, X + Border, Y, W - Border, Border, Source, SourceX + Border, SourceY, SRCCOPY);
    BitBlt(DC, W - Border, Y, Border, H, Source, SourceX + W - Border, SourceY, SRCCOPY);
    BitBlt(DC, X, H - Border, W, Border, Source, SourceX, SourceY + H - Border, SRCCOPY);
}

void DrawBevelFrame(HDC DC, TRect R, TColor Light, int& Width, TColor Dark)
{
    HPEN light = CreatePen(PS_SOLID, 1, ColorToRGB(Light));
    // Dark is masked to its low three bytes instead of being resolved through ColorToRGB as Light
    // is.
    HPEN dark = CreatePen(PS_SOLID, 1, static_cast<COLORREF>(Dark) & 0xFFFFFF);
    HGDIOBJ old = SelectObject(DC, light);
    while (Width > 0) {
        SelectObject(DC, light);
        // Light on the left and top, dark on the right and bottom. LineTo leaves out its end
        // point, so the last line ends at left-1 to reach the bottom-left pixel.
        MoveToEx(DC, R.left, R.bottom - 1, nullptr);
        LineTo(DC, R.left, R.top);
        LineTo(DC, R.right - 1, R.top);
        SelectObject(DC, dark);
        LineTo(DC, R.right - 1, R.bottom - 1);
        LineTo(DC, R.left - 1, R.bottom - 1);
        R = Rect(R.left + 1, R.top + 1, R.right - 1, R.bottom - 1);
        --Width;
    }
    // The old pen goes back in before the new pens are deleted.
    SelectObject(DC, old);
    DeleteObject(light);
    DeleteObject(dark);
}

void DrawDottedFocusRect(TCanvas* Canvas, TRect R)
{
    HDC dc = Canvas->Handle();
    // Every third pixel along each edge gets a black dot with a white pixel up and to its left.
    const auto dot = [&](int X, int Y) {
        SetPixel(dc, X, Y, RGB(0, 0, 0));
        SetPixel(dc, X - 1, Y - 1, RGB(255, 255, 255));
    };
    for (int x = R.left; x < R.right; x += 3) {
        dot(x, R.top);
        dot(x, R.bottom - 1);
    }
    for (int y = R.top; y < R.bottom; y += 3) {
        dot(R.left, y);
        dot(R.right - 1, y);
    }
}

void FadeRectToColor(TBitmap* Bmp, TRect R, int Percent, int Radius, int Steps, TColor Color)
{
    if (!Bmp)
        return;
    R.left = std::max<int>(R.left, 0);
    R.top = std::max<int>(R.top, 0);
    R.right = std::min<int>(R.right, Bmp->Width());
    R.bottom = std::min<int>(R.bottom, Bmp->Height());
    const int w = RectWidth(R);
    const int h = RectHeight(R);
    // The area is clipped to the bitmap first; under 2 pixels either way, nothing is done.
    if (w < 2 || h < 2)
        return;
    const int half = std::min(w, h) / 2;
    // Radius and steps are at most half the shorter side, so the insets never cross.
    Radius = std::clamp(Radius, 0, half);
    Steps = std::clamp(Steps, 0, half);
    auto copy = NewBitmap24(w, h);
    auto mask = NewBitmap24(w, h);
    BitBlt(copy->Canvas()->Handle(), 0, 0, w, h, Bmp->Canvas()->Handle(), R.left, R.top, SRCCOPY);
    // Percent 40 gives a grey level of 102.
    const int e = Percent * 255 / 100;
    TCanvas* m = mask->Canvas();
    m->Pen()->SetStyle(TPenStyle::psClear);
    m->Brush()->SetStyle(TBrushStyle::bsSolid);
    m->Brush()->SetColor(clWhite);
    m->FillRect(Rect(0, 0, w, h));
    const auto grey = [&](int Level, int Inset, int Round) {
        const Byte g = static_cast<Byte>(std::clamp(Level, 0, 255));
        m->Brush()->SetColor(RGBToColor(g, g, g));
        m->RoundRect(Inset, Inset, w - Inset + 1, h - Inset + 1, Round, Round);
    };
    // Ring t of Steps grades from near white down toward e: with Steps 3 and e 102, ring 1 gets
    // 217 and ring 3 gets 140.
    for (int t = 1; t <= Steps; ++t)
        grey(static_cast<int>(std::nearbyint(e + (255.0 - e) * (Steps - t + 1) / (Steps + 1))), t, Radius);
    // The innermost shape uses level e and is rounded by Steps rather than by Radius.
    grey(e, Steps, Steps);
    // The mask drawing is flushed before ApplyColorMask reads it.
    GdiFlush();
    ApplyColorMask(copy.get(), mask.get(), static_cast<TColor>(ColorToRGB(Color)));
    BitBlt(Bmp->Canvas()->Handle(), R.left, R.top, w, h, copy->Canvas()->Handle(), 0, 0, SRCCOPY);
    GdiFlush();
}

std::unique_ptr<TBitmap> NewBitmap24(int Width, int Height)
{
    // Negative sizes become 0.
    return std::make_unique<TBitmap>(std::max(Width, 0), std::max(Height, 0), TPixelFormat::pf24bit);
}

std::unique_ptr<TBitmap> NewBitmap32(int Width, int Height)
{
    return std::make_unique<TBitmap>(std::max(Width, 0), std::max(Height, 0), TPixelFormat::pf32bit);
}

std::unique_ptr<TBitmap> NewBitmap24Like(TBitmap* Bmp)
{
    // A null bitmap gives a 0×0 one.
    return NewBitmap24(Bmp ? Bmp->Width() : 0, Bmp ? Bmp->Height() : 0);
}

namespace {

// Every scratch store that exists.
std::vector<TqScratchStore*>& ScratchStores()
{
    // A function-local list exists before any store's static constructor registers with it,
    // whatever the order in which files are initialised.
    static std::vector<TqScratchStore*> stores;
    return stores;
}

} // namespace

TqScratchStore::TqScratchStore() { ScratchStores().push_back(this); }

TqScratchStore::~TqScratchStore()
{
    auto& stores = ScratchStores();
    stores.erase(std::remove(stores.begin(), stores.end(), this), stores.end());
}

void TqScratchStore::FreeAll()
{
    // A lent store keeps its bitmap, because a live picture is still drawing in it.
    for (TqScratchStore* store : ScratchStores())
        if (!store->FLent) {
            store->FKept.reset();
            store->FLooseUses = 0;
        }
}

TqScratchPicture::TqScratchPicture(TqScratchStore& Store, int Width, int Height)
{
    // A lent store or a non-positive size gives the picture its own bitmap, which is freed with
    // the picture; nested use of one store takes this path.
    if (Store.FLent || Width <= 0 || Height <= 0) {
        FOwn = NewBitmap24(Width, Height);
        FPicture = FOwn.get();
        return;
    }
    // The kept bitmap is made lazily, on first use.
    if (!Store.FKept)
        Store.FKept = NewBitmap24(0, 0);
    TBitmap* kept = Store.FKept.get();
    kept->SetSizeClearedKeepingImage(Width, Height);
    // FLooseUses counts consecutive uses for which ImageFits is false; once it reaches
    // LooseUsesBeforeShrink, SetSizeCleared is called and the count restarts. Any use that fits
    // resets it.
    if (kept->ImageFits(Width, Height)) {
        Store.FLooseUses = 0;
    } else if (++Store.FLooseUses >= TqScratchStore::LooseUsesBeforeShrink) {
        Store.FLooseUses = 0;
        kept->SetSizeCleared(Width, Height);
    }
    // As a new picture has them.
    kept->SetTransparent(false);
    kept->SetTransparentColor(clDefault);
    // The store stays lent until this picture is destroyed.
    Store.FLent = true;
    FStore = &Store;
    FPicture = kept;
}

TqScratchPicture::~TqScratchPicture()
{
    // Pictures with their own bitmap have no store to release.
    if (FStore)
        FStore->FLent = false;
}
