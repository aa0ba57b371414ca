// The pixel primitives against a plain reference written pixel by pixel from
// their formulas: random bitmap sizes (1 x N and 2 x 2 among them), random
// rectangles partly or wholly outside, every state frame (beyond the frame
// count too) and mask case, with a fixed seed. Under AddressSanitizer a
// read or write outside either bitmap ends the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <sstream>

#include "skin/host/qMaskSourceHost.h"
#include "skin/paint/zqPixelOps.h"

namespace {

using TRandom = std::mt19937;

// Both bounds are inclusive.
int Between(TRandom& R, int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(R); }

// Colours drawn from a small set, so that keys, transparent and grey pixels
// turn up often.
TColor RandomColor(TRandom& R)
{
    // One draw in three picks from this list, so colour keys, black, white and grey repeat often.
    // The rest are uniform 24-bit colours.
    static const TColor common[] = {0xFF00FF, 0x000000, 0xFFFFFF, 0x808080, 0x0000FF, 0x123456};
    if (Between(R, 0, 2) == 0)
        return common[Between(R, 0, 5)];
    return Between(R, 0, 0xFFFFFF);
}

// Sides run from 1 to MaxSide. One bitmap in ten is forced to one pixel on one side, and another
// one in ten to 2 x 2. Only the first three bytes of each pixel are written: the colour's high
// byte goes to byte 0.
std::unique_ptr<TBitmap> RandomBitmap(TRandom& R, int MaxSide, TPixelFormat Format = TPixelFormat::pf24bit)
{
    int w = Between(R, 1, MaxSide);
    int h = Between(R, 1, MaxSide);
    if (Between(R, 0, 9) == 0)
        (Between(R, 0, 1) ? w : h) = 1;   // 1 x N and N x 1
    if (Between(R, 0, 9) == 0)
        w = h = 2;
    auto b = std::make_unique<TBitmap>(w, h, Format);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Byte* p = b->ScanLine(y) + x * b->BytesPerPixel();
            const TColor c = RandomColor(R);
            p[0] = static_cast<Byte>(c >> 16);
            p[1] = static_cast<Byte>(c >> 8);
            p[2] = static_cast<Byte>(c);
        }
    return b;
}

std::unique_ptr<TBitmap> Copy(TBitmap& B)
{
    auto c = std::make_unique<TBitmap>();
    c->Assign(&B);
    return c;
}

// Compares the first three bytes of each pixel, so a 32-bit pixel's fourth byte never matters. A's
// size drives the loops, so B must be at least as large.
bool Same(TBitmap& A, TBitmap& B)
{
    for (int y = 0; y < A.Height(); ++y)
        for (int x = 0; x < A.Width(); ++x)
            if (std::memcmp(A.ScanLine(y) + x * A.BytesPerPixel(), B.ScanLine(y) + x * B.BytesPerPixel(), 3) != 0)
                return false;
    return true;
}

// Left and top fall in -Span..Span. Right and bottom may land up to 2 before them, so empty and
// inverted rectangles turn up.
TRect RandomRect(TRandom& R, int Span)
{
    const int l = Between(R, -Span, Span);
    const int t = Between(R, -Span, Span);
    return Rect(l, t, l + Between(R, -2, Span), t + Between(R, -2, Span));
}

// ---- the reference: one pixel at a time, every access checked ----

bool Has(TBitmap* B, int X, int Y) { return B && X >= 0 && Y >= 0 && X < B->Width() && Y < B->Height(); }
// The reference leaves any bitmap smaller than 2 x 2 alone, matching the accessors' refusal tested
// at the end.
bool Usable(TBitmap* B) { return B && B->Width() >= 2 && B->Height() >= 2; }
Byte* Px(TBitmap* B, int X, int Y) { return B->ScanLine(Y) + X * B->BytesPerPixel(); }
// Packs byte 0 as the high byte, the same order SetColor and RandomBitmap use.
TColor ColorOf(const Byte* P) { return P[0] << 16 | P[1] << 8 | P[2]; }
void SetColor(Byte* P, TColor C)
{
    P[0] = static_cast<Byte>(C >> 16);
    P[1] = static_cast<Byte>(C >> 8);
    P[2] = static_cast<Byte>(C);
}
void CopyPx(Byte* D, const Byte* S) { std::memcpy(D, S, 3); }
// Rounds to the nearest integer in the current rounding mode before clamping to 0..255.
Byte Clamp(double V) { return static_cast<Byte>(std::clamp(static_cast<int>(std::nearbyint(V)), 0, 255)); }
Byte ClampI(int V) { return static_cast<Byte>(std::clamp(V, 0, 255)); }
// A key whose top byte is 0xFF, such as 0xFF000000, matches no colour, so it means "no key".
bool KeyHit(TColor C, TColor Key) { return static_cast<std::uint32_t>(Key) < 0xFF000000u && C == Key; }

// Q's right and bottom are exclusive here. A negative destination start moves the source start on,
// and a negative source start moves the destination. The area is then cut to both bitmaps.
void RefBlendBitmaps(TBitmap* D, TBitmap* S, int Level, TPoint P, TRect Q)
{
    if (P.x < 0) { Q.left -= P.x; P.x = 0; }
    if (P.y < 0) { Q.top -= P.y; P.y = 0; }
    if (Q.left < 0) { P.x -= Q.left; Q.left = 0; }
    if (Q.top < 0) { P.y -= Q.top; Q.top = 0; }
    Q.right = std::min(Q.right, S->Width());
    Q.bottom = std::min(Q.bottom, S->Height());
    if (P.x + RectWidth(Q) > D->Width()) Q.right = Q.left + D->Width() - P.x;
    if (P.y + RectHeight(Q) > D->Height()) Q.bottom = Q.top + D->Height() - P.y;
    if (!Usable(D) || !Usable(S))
        return;
    for (int y = 0; y < RectHeight(Q); ++y)
        for (int x = 0; x < RectWidth(Q); ++x) {
            if (!Has(D, P.x + x, P.y + y) || !Has(S, Q.left + x, Q.top + y))
                continue;
            Byte* d = Px(D, P.x + x, P.y + y);
            const Byte* s = Px(S, Q.left + x, Q.top + y);
            for (int i = 0; i < 3; ++i)
                d[i] = static_cast<Byte>((d[i] * Level + s[i] * (255 - Level) + 127) >> 8);
        }
}

// R's right and bottom are inclusive. Each channel keeps Percent of the pixel and takes the rest
// from C: at 30 percent, a channel of 100 over a C channel of 0 gives 30.
void RefTint(TBitmap* B, TRect R, int Percent, TColor C)
{
    if (!Usable(B))
        return;
    // e * pixel + (1 - e) * C with e = Percent / 100, in exact hundredths.
    const int c[3] = {(C >> 16) & 0xFF, (C >> 8) & 0xFF, C & 0xFF};
    for (int y = R.top; y <= R.bottom; ++y)
        for (int x = R.left; x <= R.right; ++x)
            if (Has(B, x, y))
                for (int i = 0; i < 3; ++i)
                    Px(B, x, y)[i] = Clamp((Percent * Px(B, x, y)[i] + (100 - Percent) * c[i]) / 100.0);
}

void RefGray(TBitmap* B)
{
    if (!Usable(B))
        return;
    for (int y = 0; y < B->Height(); ++y)
        for (int x = 0; x < B->Width(); ++x) {
            Byte* p = Px(B, x, y);
            // Integer mean, truncated: 10, 20 and 31 give 61 / 3 = 20.
            p[0] = p[1] = p[2] = static_cast<Byte>((p[0] + p[1] + p[2]) / 3);
        }
}

// Source pixels of an included-edge rectangle Q (clipped to S as the
// transparent copies clip it) with their destination (X + column, Y + row).
void ForSourcePixels(TBitmap* S, TRect Q, int X, int Y, const std::function<void(int, int, int, int)>& Body)
{
    // A negative source start moves the destination by the same amount. Source pixels outside S
    // are skipped one by one.
    if (Q.left < 0) { X -= Q.left; Q.left = 0; }
    if (Q.top < 0) { Y -= Q.top; Q.top = 0; }
    for (int sy = Q.top; sy <= Q.bottom; ++sy)
        for (int sx = Q.left; sx <= Q.right; ++sx)
            if (Has(S, sx, sy))
                Body(sx, sy, X + sx - Q.left, Y + sy - Q.top);
}

// Key pixels are skipped. Other channels become s - Keep * (s - d): Keep 0 copies the source and
// Keep 1 keeps the destination. With s = 100, d = 200 and Keep 0.3, the result is 130.
void RefBlendTransparent(TBitmap* D, int X, int Y, TColor Key, double Keep, TRect Q, TBitmap* S)
{
    if (!Usable(D) || !Usable(S))
        return;
    ForSourcePixels(S, Q, X, Y, [&](int sx, int sy, int dx, int dy) {
        if (!Has(D, dx, dy) || KeyHit(ColorOf(Px(S, sx, sy)), Key))
            return;
        for (int i = 0; i < 3; ++i) {
            const int s = Px(S, sx, sy)[i];
            Px(D, dx, dy)[i] = Clamp(s - Keep * (s - Px(D, dx, dy)[i]));
        }
    });
}

// Non-key pixels are copied. Key pixels are left alone unless Masked is set. Then they take the
// parent cache's pixel at the destination plus (CI.X, CI.Y), or ExchangeParentColor when that is
// not 0xFF00FF.
void RefCopyMaskedRect(TBitmap* D, TBitmap* S, int X, bool UseParent, const TCacheInfo& CI, TColor Key, TRect Q, int Y,
                       bool Masked)
{
    if (!Usable(D) || !Usable(S))
        return;
    ForSourcePixels(S, Q, X, Y, [&](int sx, int sy, int dx, int dy) {
        if (!Has(D, dx, dy))
            return;
        if (!KeyHit(ColorOf(Px(S, sx, sy)), Key)) {
            CopyPx(Px(D, dx, dy), Px(S, sx, sy));
            return;
        }
        if (!Masked)
            return;
        // With UseParent set and a ready cache, a key pixel the cache cannot supply stays
        // unchanged. It never falls back to ExchangeParentColor.
        if (UseParent && CI.Ready) {
            if (Usable(CI.Bmp) && Has(CI.Bmp, dx + CI.X, dy + CI.Y))
                CopyPx(Px(D, dx, dy), Px(CI.Bmp, dx + CI.X, dy + CI.Y));
        } else if (ExchangeParentColor != 0xFF00FF) {
            SetColor(Px(D, dx, dy), ExchangeParentColor);
        }
    });
}

// One masked pixel: image (SX, SY) of S, its mask FH lower, onto (DX, DY).
void RefMaskedPixel(TBitmap* S, int SX, int SY, int FH, TBitmap* D, int DX, int DY, const TCacheInfo& CI, bool Glyph,
                    int Raise)
{
    // Both the image pixel and its mask pixel FH rows lower must lie inside S.
    if (!Has(S, SX, SY) || !Has(S, SX, SY + FH) || !Has(D, DX, DY))
        return;
    const Byte* img = Px(S, SX, SY);
    Byte* dst = Px(D, DX, DY);
    // The transparent colour is fixed at 0xFF00FF here; no key parameter is used. A glyph leaves
    // such pixels unchanged. Otherwise they fill from the cache as in RefCopyMaskedRect.
    if (ColorOf(img) == 0xFF00FF) {
        if (Glyph)
            return;
        if (CI.Ready && Usable(CI.Bmp) && Has(CI.Bmp, DX + CI.X, DY + CI.Y))
            CopyPx(dst, Px(CI.Bmp, DX + CI.X, DY + CI.Y));
        else if (ExchangeParentColor != 0xFF00FF)
            SetColor(dst, ExchangeParentColor);
        return;
    }
    const Byte* mask = Px(S, SX, SY + FH);
    for (int i = 0; i < 3; ++i) {
        // The mask, raised by Raise and capped at 255, weights the destination against the image.
        // With m = 128, dst = 200 and img = 0: (25600 + 0) >> 8 = 100.
        const int m = std::min(mask[i] + Raise, 255);
        dst[i] = ClampI(((dst[i] - img[i]) * m + img[i] * 256) >> 8);
    }
}

// FrameW splits the width among the frames, and a count of 0 counts as 1. FrameH splits the height
// into MaskType + 1 rows, with negative types taken as 0. So type 1 halves 32 rows into 16 picture
// rows and 16 mask rows.
int FrameW(const TqMaskData& M) { return RectWidth(M.R) / std::max<int>(M.ImageCount, 1); }
int FrameH(const TqMaskData& M) { return RectHeight(M.R) / (std::max<int>(M.MaskType, 0) + 1); }

// Destination coordinate V of a span [From, To) split into a start A long,
// a middle tiled (or stretched) from a piece Mid long and an end B long: is
// V in part Part (0 start, 1 middle, 2 end), and where does it read its
// source, relative to the frame (Reads false: nothing to read)?
struct TAxis {
    bool In;
    int Src;
    bool Reads;
};

// Example with From 0, To 20, A 5, B 5, Frame 16 and Mid 6. In the middle, V 13 lies at offset 8
// and reads 5 + 8 % 6 = 7 when tiled, or 5 + 8 * 6 / 10 = 9 when stretched. At the end, V 17 reads
// 16 - 5 + 2 = 13.
TAxis AxisOf(int Part, int V, int From, int To, int A, int B, int Frame, int Mid, bool Stretch)
{
    if (Part == 0)
        return {V >= From && V < From + A, V - From, true};
    if (Part == 2)
        return {V >= To - B && V < To, Frame - B + (V - (To - B)), true};
    const int span = To - B - (From + A);
    const int off = V - From - A;
    // A middle piece of zero or negative length reads nothing, so its area stays untouched.
    if (V < From + A || V >= To - B || Mid <= 0)
        return {false, 0, false};
    return {true, A + (Stretch ? static_cast<int>(static_cast<long long>(off) * Mid / span) : off % Mid), true};
}

void RefPaintMaskedImage(TBitmap* B, TRect R, bool FillCentre, bool UseParent, int N, const TqMaskData& M,
                         const TCacheInfo& CI)
{
    const int width = RectWidth(R);
    const int height = RectHeight(R);
    TBitmap* S = MaskSourceBitmap(M);
    // Nothing is painted without a manager, or when the area is one pixel or less on either side.
    if (width <= 1 || height <= 1 || !M.Manager || !Usable(B) || !Usable(S))
        return;
    // Only the top border comes straight from WT; the other three come from the host's border
    // functions.
    int wl = MaskEntryBorderLeft(M), wr = MaskEntryBorderRight(M), wt = M.WT, wb = MaskEntryBorderBottom(M);
    // Over-long borders each lose half the excess, and the right or bottom one also loses the odd
    // pixel. With wl = wr = 6 and width 7, cut is 2: wl becomes 4 and wr becomes 6 - 2 - 1 = 3,
    // which sums to 7.
    if (wl + wr > width) {
        const int cut = (wl + wr - width) / 2;
        wl = std::max(wl - cut, 0);
        wr = std::max(wr - cut - width % 2, 0);
    }
    if (wt + wb > height) {
        const int cut = (wt + wb - height) / 2;
        wt = std::max(wt - cut, 0);
        wb = std::max(wb - cut - height % 2, 0);
    }
    const int fw = FrameW(M), fh = FrameH(M);
    // The state is clamped to the frames present, so -1 paints the first frame and any state past
    // the count paints the last.
    const int n = std::clamp(N, 0, std::max<int>(M.ImageCount, 1) - 1);
    const int sx = M.R.left + n * fw, sy = M.R.top;
    const int cw = std::max(fw - wl - wr, 0), ch = std::max(fh - wt - wb, 0);
    // Only entries without mask rows stretch, and only when StretchMode is non-zero.
    const bool stretch = M.MaskType <= 0 && M.StretchMode != 0;
    // The pieces in the order they are painted (a later piece covers an
    // earlier one where shrunk corners overlap): corners, edges, centre.
    static const int pieces[9][2] = {{0, 0}, {2, 0}, {0, 2}, {2, 2}, {0, 1}, {2, 1}, {1, 0}, {1, 2}, {1, 1}};
    for (const auto& piece : pieces)
        for (int y = R.top; y < R.bottom; ++y)
            for (int x = R.left; x < R.right; ++x) {
                const TAxis ax = AxisOf(piece[0], x, R.left, R.right, wl, wr, fw, cw, stretch);
                const TAxis ay = AxisOf(piece[1], y, R.top, R.bottom, wt, wb, fh, ch, stretch);
                if (!ax.In || !ay.In || !ax.Reads || !ay.Reads)
                    continue;
                const bool corner = piece[0] != 1 && piece[1] != 1;
                const bool centre = piece[0] == 1 && piece[1] == 1;
                // The centre is skipped when not filling, and for an entry without mask rows that
                // has a BorderWidth.
                if (centre && (!FillCentre || (M.MaskType <= 0 && M.BorderWidth != 0)))
                    continue;
                const int px = sx + ax.Src, py = sy + ay.Src;
                // Entries with mask rows blend every piece, passing the parent cache only to
                // corners. Other entries copy corners with the 0xFF00FF key and copy edges and
                // centre raw.
                if (M.MaskType > 0)
                    RefMaskedPixel(S, px, py, fh, B, x, y, corner ? CI : EmptyCacheInfo, false, 0);
                else if (corner)
                    RefCopyMaskedRect(B, S, x, UseParent, CI, 0xFF00FF, Rect(px, py, px, py), y, true);
                else if (Has(S, px, py) && Has(B, x, y))
                    CopyPx(Px(B, x, y), Px(S, px, py));
            }
}

void RefDrawMaskGlyph(TBitmap* B, TPoint P, int N, const TqMaskData& M, int Mode)
{
    const int fw = FrameW(M), fh = FrameH(M);
    const int n = std::clamp(N, 0, std::max<int>(M.ImageCount, 1) - 1);
    TBitmap* S = MaskSourceBitmap(M);
    // An entry with neither its own bitmap nor a frame count draws nothing.
    if (!M.Bmp && M.ImageCount == 0)
        return;
    if (!Usable(B) || !Usable(S))
        return;
    // Entries with their own bitmap or mask rows blend. Mode 1 adds no raise and other modes add
    // 100. Without that, mode 1 copies non-key pixels and other modes blend them half and half.
    const bool masked = M.Bmp || M.MaskType > 0;
    // Starting at -P skips the glyph pixels left of and above the bitmap. Pixels past the right
    // and bottom are dropped by the per-pixel checks.
    for (int gy = std::max(0, -P.y); gy < fh; ++gy)
        for (int gx = std::max(0, -P.x); gx < fw; ++gx) {
            const int sx = M.R.left + n * fw + gx, sy = M.R.top + gy;
            const int dx = P.x + gx, dy = P.y + gy;
            if (masked)
                RefMaskedPixel(S, sx, sy, fh, B, dx, dy, EmptyCacheInfo, true, Mode == 1 ? 0 : 100);
            else if (Mode == 1)
                RefCopyMaskedRect(B, S, dx, false, EmptyCacheInfo, 0xFF00FF, Rect(sx, sy, sx, sy), dy, false);
            else
                RefBlendTransparent(B, dx, dy, 0xFF00FF, 0.5, Rect(sx, sy, sx, sy), S);
        }
}

// ---- the run ----

struct TMaskCase {
    std::unique_ptr<TBitmap> Master;
    TqMaskData Mask;
};

// A random entry over a random picture: its own bitmap or the master's
// rectangle, frames and mask rows that may pass the picture's edges.
void RandomMask(TRandom& R, TMaskCase& C, const TqSkinManager* Manager)
{
    C.Master = RandomBitmap(R, 24);
    TqMaskData& m = C.Mask;
    // Frame counts of 0..4 and mask types of -1..2 let the reference's clamps and zero cases
    // apply. Borders of 0..6 can exceed small frames.
    m.ImageCount = static_cast<std::int16_t>(Between(R, 0, 4));
    m.MaskType = static_cast<std::int16_t>(Between(R, -1, 2));
    m.StretchMode = static_cast<std::int16_t>(Between(R, 0, 2));
    m.BorderWidth = static_cast<std::int16_t>(Between(R, 0, 1) ? 0 : Between(R, 0, 4));
    m.WL = static_cast<std::int16_t>(Between(R, 0, 6));
    m.WT = static_cast<std::int16_t>(Between(R, 0, 6));
    m.WR = static_cast<std::int16_t>(Between(R, 0, 6));
    m.WB = static_cast<std::int16_t>(Between(R, 0, 6));
    // One entry in sixteen has no manager, which the painting reference treats as nothing to
    // paint.
    m.Manager = Between(R, 0, 15) ? const_cast<TqSkinManager*>(Manager) : nullptr;
    // One entry in four owns a copy of the master, covered whole. The rest use a random rectangle,
    // which may pass the master's edges, or half the time the whole master.
    if (Between(R, 0, 3) == 0) {
        m.Bmp = Copy(*C.Master);
        m.R = Rect(0, 0, m.Bmp->Width(), m.Bmp->Height());
    } else {
        m.R = RandomRect(R, 20);
        if (Between(R, 0, 1))
            m.R = Rect(0, 0, C.Master->Width(), C.Master->Height());
    }
}

// The case and the first pixels that differ, for the failure message.
std::string Describe(const std::string& Op, TBitmap& D, TBitmap& Want, int Case)
{
    // Lists at most six differing pixels, with decimal coordinates and hexadecimal colours.
    std::ostringstream s;
    s << Op << " case " << Case << " on " << D.Width() << "x" << D.Height() << std::hex;
    int shown = 0;
    for (int y = 0; y < D.Height() && shown < 6; ++y)
        for (int x = 0; x < D.Width() && shown < 6; ++x)
            if (ColorOf(Px(&D, x, y)) != ColorOf(Px(&Want, x, y))) {
                s << " (" << std::dec << x << "," << y << std::hex << ": " << ColorOf(Px(&D, x, y)) << " not "
                  << ColorOf(Px(&Want, x, y)) << ")";
                ++shown;
            }
    return s.str();
}

std::string DescribeMask(const TqMaskData& M, TRect R)
{
    std::ostringstream s;
    s << " R=" << R.left << "," << R.top << "," << R.right << "," << R.bottom << " mask R=" << M.R.left << ","
      << M.R.top << "," << M.R.right << "," << M.R.bottom << " count=" << M.ImageCount << " type=" << M.MaskType
      << " stretch=" << M.StretchMode << " border=" << M.BorderWidth << " w=" << M.WL << "," << M.WT << "," << M.WR
      << "," << M.WB << " own=" << (M.Bmp != nullptr);
    return s.str();
}

// The fixed seed makes every one of the 120000 cases repeat exactly. The case number in a failure
// message identifies the one to rerun.
TEST(PixelOpsFuzz, PrimitivesMatchThePerPixelReference)
{
    TRandom random(20261211);
    static const char token = 0;
    // The address of a static byte serves as a non-null manager identity, keying the master bitmap
    // given to SetHostMasterBitmap.
    const auto* manager = reinterpret_cast<const TqSkinManager*>(&token);
    for (int i = 0; i < 120000; ++i) {
        auto dst = RandomBitmap(random, 14);
        auto src = RandomBitmap(random, 14);
        // want starts as an exact copy of dst, so the primitive and its reference begin from the
        // same pixels.
        auto want = Copy(*dst);
        // Both sides read this global. In two draws out of three it holds 0xFF00FF, which means no
        // replacement colour, and the end of the test restores that value.
        ExchangeParentColor = Between(random, 0, 2) == 0 ? RandomColor(random) : 0xFF00FF;
        auto cache = RandomBitmap(random, 20, Between(random, 0, 1) ? TPixelFormat::pf24bit : TPixelFormat::pf32bit);
        // The cache picture is offset by up to 6 pixels either way, and is marked not ready one
        // time in four.
        TCacheInfo ci{cache.get(), Between(random, -6, 6), Between(random, -6, 6), Between(random, 0, 3) != 0};
        const TRect q = RandomRect(random, 16);
        const int x = Between(random, -8, 16);
        const int y = Between(random, -8, 16);
        // One key in six is 0xFF000000, which matches no pixel.
        const TColor key = Between(random, 0, 5) == 0 ? static_cast<TColor>(0xFF000000u) : RandomColor(random);
        std::string op;
        switch (Between(random, 0, 8)) {
        case 0: {
            op = "BlendBitmaps";
            const int level = Between(random, 0, 255);
            BlendBitmaps(dst.get(), src.get(), level, Point(x, y), q);
            RefBlendBitmaps(want.get(), src.get(), level, Point(x, y), q);
            break;
        }
        case 1: {
            op = "TintRect";
            const int percent = Between(random, 0, 100);
            const TColor c = RandomColor(random);
            TintRect(dst.get(), q, percent, c);
            RefTint(want.get(), q, percent, c);
            break;
        }
        case 2:
            op = "GrayBitmap";
            GrayBitmap(dst.get());
            RefGray(want.get());
            break;
        case 3: {
            op = "BlendRectTransparent";
            const double keep = Between(random, 0, 10) / 10.0;
            BlendRectTransparent(dst.get(), x, y, key, keep, q, src.get());
            RefBlendTransparent(want.get(), x, y, key, keep, q, src.get());
            break;
        }
        case 4:
            op = "CopyRectTransparent";
            // Transparent copying matches the unmasked reference: key pixels keep the destination.
            CopyRectTransparent(dst.get(), src.get(), x, key, q, y);
            RefCopyMaskedRect(want.get(), src.get(), x, false, EmptyCacheInfo, key, q, y, false);
            break;
        case 5: {
            op = "CopyMaskedRect";
            const bool useParent = Between(random, 0, 1) != 0;
            CopyMaskedRect(dst.get(), src.get(), x, useParent, ci, key, q, y);
            RefCopyMaskedRect(want.get(), src.get(), x, useParent, ci, key, q, y, true);
            break;
        }
        case 6: {
            op = "CopyMaskedImagePart";
            TMaskCase m;
            RandomMask(random, m, manager);
            SetHostMasterBitmap(manager, m.Master.get());
            const TRect d = RandomRect(random, 16);
            CopyMaskedImagePart(d, q, dst.get(), m.Mask, ci);
            // The reference covers only the part both rectangles share. Each pixel is blended with
            // its mask one frame height lower.
            const int w = std::min(RectWidth(d), RectWidth(q)), h = std::min(RectHeight(d), RectHeight(q));
            TBitmap* s = MaskSourceBitmap(m.Mask);
            if (Usable(want.get()) && Usable(s))
                for (int r = 0; r < h; ++r)
                    for (int c = 0; c < w; ++c)
                        RefMaskedPixel(s, q.left + c, q.top + r, FrameH(m.Mask), want.get(), d.left + c, d.top + r, ci,
                                       false, 0);
            break;
        }
        case 7: {
            TMaskCase m;
            RandomMask(random, m, manager);
            SetHostMasterBitmap(manager, m.Master.get());
            const TRect r = RandomRect(random, 16);
            const bool fill = Between(random, 0, 1) != 0, useParent = Between(random, 0, 1) != 0;
            const int n = Between(random, -1, 5);
            op = "PaintMaskedImage" + DescribeMask(m.Mask, r) + " state " + std::to_string(n) +
                 (fill ? " filled" : "") + (useParent ? " parent" : "");
            PaintMaskedImage(dst.get(), r, fill, nullptr, useParent, n, m.Mask, ci);
            RefPaintMaskedImage(want.get(), r, fill, useParent, n, m.Mask, ci);
            break;
        }
        default: {
            TMaskCase m;
            RandomMask(random, m, manager);
            SetHostMasterBitmap(manager, m.Master.get());
            const int n = Between(random, -1, 5), mode = Between(random, 0, 2);
            op = "DrawMaskGlyph" + DescribeMask(m.Mask, Rect(x, y, x, y)) + " state " + std::to_string(n) + " mode " +
                 std::to_string(mode);
            DrawMaskGlyph(dst.get(), Point(x, y), n, m.Mask, mode);
            RefDrawMaskGlyph(want.get(), Point(x, y), n, m.Mask, mode);
            break;
        }
        }
        // Clears the registered master so the next iteration starts with none.
        SetHostMasterBitmap(manager, nullptr);
        // The first mismatch stops the run, so one failure message is reported, not thousands.
        ASSERT_TRUE(Same(*dst, *want)) << Describe(op, *dst, *want, i);
    }
    ExchangeParentColor = 0xFF00FF;
}

// A form's nine-part picture over areas many tiles wide, as a frame's
// centre and edges are drawn at every size: a tile with no transparent pixel
// (whose rows are blended whole), one with a transparent pixel at its last
// column and row, and one whose mask rows alone hold the transparent colour
// (the mask never makes a pixel transparent). Widths that end in a part of a
// tile and a destination window that starts inside the area.
TEST(PixelOpsFuzz, WideMaskedTilesMatchTheReference)
{
    const struct {
        const char* Case;
        bool TransparentImagePixel;
        bool TransparentMaskPixel;
    } tiles[] = {
        {"no transparent pixel", false, false},
        {"a transparent image pixel", true, false},
        {"the transparent colour in the mask only", false, true},
    };
    const TRect areas[] = {Rect(0, 0, 157, 40), Rect(3, 2, 44, 31), Rect(-7, -3, 171, 45)};
    static const char token = 0;
    const auto* manager = reinterpret_cast<const TqSkinManager*>(&token);
    TRandom random(20261214);
    for (const auto& t : tiles) {
        for (const TRect& area : areas) {
            SCOPED_TRACE(std::string(t.Case) + DescribeMask(TqMaskData{}, area));
            // A 16 x 16 frame over its mask rows, borders of 5: a 6 x 6
            // centre tile, as the shipped skins' form borders have.
            auto picture = std::make_unique<TBitmap>(16, 32, TPixelFormat::pf24bit);
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 16; ++x) {
                    const TColor c = RandomColor(random);
                    // Random picks of 0xFF00FF become 0xFE00FF, so only the pixels placed below
                    // are transparent.
                    SetColor(Px(picture.get(), x, y), c == 0xFF00FF ? 0xFE00FF : c);
                }
            if (t.TransparentImagePixel)
                SetColor(Px(picture.get(), 10, 10), 0xFF00FF);
            if (t.TransparentMaskPixel)
                SetColor(Px(picture.get(), 7, 16 + 8), 0xFF00FF);
            TqMaskData mask;
            mask.Bmp = Copy(*picture);
            mask.R = Rect(0, 0, 16, 32);
            mask.ImageCount = 1;
            // Mask type 1 splits the 32 rows into a 16 x 16 frame over 16 mask rows.
            mask.MaskType = 1;
            mask.WL = mask.WT = mask.WR = mask.WB = 5;
            mask.Manager = const_cast<TqSkinManager*>(manager);
            // The third area reaches past every edge of this 164 x 42 bitmap. The first leaves a
            // middle 147 wide: 24 whole tiles and 3 pixels.
            auto dst = std::make_unique<TBitmap>(164, 42, TPixelFormat::pf24bit);
            for (int y = 0; y < dst->Height(); ++y)
                for (int x = 0; x < dst->Width(); ++x)
                    SetColor(Px(dst.get(), x, y), RandomColor(random));
            auto want = Copy(*dst);
            PaintMaskedImage(dst.get(), area, true, nullptr, false, 0, mask, EmptyCacheInfo);
            RefPaintMaskedImage(want.get(), area, true, false, 0, mask, EmptyCacheInfo);
            EXPECT_TRUE(Same(*dst, *want)) << Describe("PaintMaskedImage", *dst, *want, 0);
        }
    }
}

// A 1-pixel-wide bitmap is refused, leaving Width 0, and a 32-bit bitmap makes the 24-bit accessor
// throw. The 32-bit accessor packs bytes 0 and 2 into 0x300010 and ignores byte 3. The summing
// accessor refuses when either bitmap is too small.
TEST(PixelOpsFuzz, AccessorsRefuseSmallBitmapsAndOtherFormats)
{
    TBitmap thin(1, 5, TPixelFormat::pf24bit);
    TzqFast24 a;
    EXPECT_FALSE(a.Attach(&thin));
    EXPECT_EQ(0, a.Width);
    TBitmap wide(4, 4, TPixelFormat::pf32bit);
    EXPECT_THROW(a.Attach(&wide), EInvalidGraphic);
    TzqFast32 b;
    ASSERT_TRUE(b.Attach(&wide));
    wide.ScanLine(2)[3 * 4 + 0] = 0x30;
    wide.ScanLine(2)[3 * 4 + 2] = 0x10;
    wide.ScanLine(2)[3 * 4 + 3] = 0x77;   // not part of the colour
    EXPECT_EQ(0x300010, b.GetPixel(3, 2));
    TzqFastSum24 sum;
    TBitmap ok(3, 3, TPixelFormat::pf24bit);
    EXPECT_FALSE(sum.Attach(&thin, &ok));
}

} // namespace
