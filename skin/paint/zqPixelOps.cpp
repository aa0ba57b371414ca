#include "skin/paint/zqPixelOps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// The tint's rows also have a path of 32 bytes at a time, taken when the
// processor has AVX2 (asked once at run time; the build targets plain x86-64).
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define PIXELOPS_AVX2 1
#endif

TColor ExchangeParentColor = clSkinTransparent;
const TCacheInfo EmptyCacheInfo{nullptr, -99, -99, false};

TzqFast24 FastA24;
TzqFast24 FastB24;
TzqFast32 Fast32;
TzqFastSum24 FastSum24;

namespace {

// The pixels of a bitmap of 24 or 32 bits, for the loops below: every loop
// clips its coordinates against W and H before it touches memory.
// X0, Y0, W and H bound what the loops touch: the whole bitmap, or a
// rectangle of it that a painter keeps its pieces in.
struct View {
    Byte* Line0 = nullptr;
    std::ptrdiff_t Delta = 0;
    int X0 = 0;
    int Y0 = 0;
    int W = 0;
    int H = 0;
    int Bpp = 3;

    Byte* At(int X, int Y) const { return Line0 + Y * Delta + X * Bpp; }
    bool Has(int X, int Y) const { return X >= X0 && Y >= Y0 && X < W && Y < H; }
};

// False for no bitmap and for bitmaps smaller than 2 x 2, which no
// operation draws on or reads from. Open finishes the thread's pending GDI
// drawing; Also opens a further bitmap of the same operation right after a
// successful Open, with no GDI call between them, so without a second flush.
bool Open(TBitmap* Bmp, View& V, bool Flushed = false)
{
    if (!Bmp || Bmp->Width() < 2 || Bmp->Height() < 2)
        return false;
    V.W = Bmp->Width();
    V.H = Bmp->Height();
    V.Bpp = Bmp->BytesPerPixel();
    const TBitmapRows rows = Flushed ? Bmp->RowsAlreadyFlushed() : Bmp->Rows();
    V.Line0 = rows.Top;
    V.Delta = rows.Step;
    return true;
}

bool Also(TBitmap* Bmp, View& V) { return Open(Bmp, V, true); }

TColor ColorAt(const Byte* P) { return RGBToColor(P[2], P[1], P[0]); }

void Put(Byte* P, TColor Color)
{
    P[0] = static_cast<Byte>((Color >> 16) & 0xFF);
    P[1] = static_cast<Byte>((Color >> 8) & 0xFF);
    P[2] = static_cast<Byte>(Color & 0xFF);
}

Byte ClampChannel(int Value) { return static_cast<Byte>(std::clamp<int>(Value, 0, 255)); }
Byte RoundChannel(double Value) { return ClampChannel(static_cast<int>(std::nearbyint(Value))); }

bool IsKey(TColor Color, TColor Key)
{
    return static_cast<std::uint32_t>(Key) < 0xFF000000u && Color == (Key & 0xFFFFFF);
}

// An included-edge rectangle of S clipped to S, the destination start moved
// with a raised left or top edge. False when nothing is left.
bool ClipIncluded(TRect& Q, int& X, int& Y, const View& S)
{
    if (Q.left < 0) {
        X -= Q.left;
        Q.left = 0;
    }
    if (Q.top < 0) {
        Y -= Q.top;
        Q.top = 0;
    }
    Q.right = std::min<int>(Q.right, S.W - 1);
    Q.bottom = std::min<int>(Q.bottom, S.H - 1);
    return Q.right >= Q.left && Q.bottom >= Q.top;
}

// Walks the rows of an included-edge source rectangle of S whose
// destination (X + column, Y + row) lies in D: Row(first source pixel,
// first destination pixel, pixel count, destination x, destination y).
template <class F>
void ForIncludedRows(const View& S, TRect Q, int X, int Y, const View& D, F Row)
{
    if (!ClipIncluded(Q, X, Y, S))
        return;
    const int dx = X - Q.left;
    const int dy = Y - Q.top;
    const int x1 = std::max<int>(Q.left, D.X0 - dx);
    const int x2 = std::min<int>(Q.right, D.W - 1 - dx);
    const int y1 = std::max<int>(Q.top, D.Y0 - dy);
    const int y2 = std::min<int>(Q.bottom, D.H - 1 - dy);
    if (x2 < x1)
        return;
    for (int y = y1; y <= y2; ++y)
        Row(S.At(x1, y), D.At(x1 + dx, y + dy), x2 - x1 + 1, x1 + dx, y + dy);
}

// The same pixel by pixel: Body(source, destination, destination x, y).
template <class F>
void ForIncluded(const View& S, TRect Q, int X, int Y, const View& D, F Body)
{
    ForIncludedRows(S, Q, X, Y, D, [&](const Byte* Src, Byte* Dst, int Count, int DX, int DY) {
        for (int n = 0; n < Count; ++n)
            Body(Src + n * S.Bpp, Dst + n * D.Bpp, DX + n, DY);
    });
}

// The nearest whole number to N / D (D > 0), halves to even: what
// std::nearbyint gives for the quotient in the default rounding mode.
long long DivideRoundingEven(long long N, long long D)
{
    long long q = N / D;
    long long r = N % D;
    if (r < 0) {
        r += D;
        --q;
    }
    if (2 * r > D || (2 * r == D && (q & 1) != 0))
        ++q;
    return q;
}

// An included-edge rectangle (already clipped to V) filled with one colour:
// the first row pixel by pixel, the others copied from it. A 32-bit pixel's
// fourth byte is kept, so those rows are written pixel by pixel.
// The tint of one byte in whole numbers: (Percent * B + (100 - Percent) * C)
// / 100 to the nearest, halves to even, as Mul * B + Add with Mul = Percent
// and Add = (100 - Percent) * C (a fourth byte: Mul 100, Add 0, kept). The
// sum is at most 25,500; its quotient by 100 is a multiply and a shift
// (exact up to 43,690), the remainder decides the rounding.
constexpr unsigned TintDivMul = 41944;
constexpr unsigned TintDivShift = 22;
constexpr unsigned TintMaxSum = 25500;

constexpr bool TintQuotientExact()
{
    for (unsigned n = 0; n <= TintMaxSum; ++n)
        if (((n * TintDivMul) >> TintDivShift) != n / 100)
            return false;
    return true;
}
static_assert(TintQuotientExact(), "the tint's multiply and shift is not a division by 100");

inline Byte TintByte(unsigned B, unsigned Mul, unsigned Add)
{
    const unsigned sum = Mul * B + Add;
    const unsigned q = (sum * TintDivMul) >> TintDivShift;
    const unsigned r = sum - 100 * q;
    return static_cast<Byte>(q + (r + (q & 1) > 50 ? 1 : 0));
}

// The tint's factors of each byte of a run that starts at a pixel: the
// channel of a byte repeats every Bpp bytes, and 96 is a multiple of 3, 4,
// 16 and 32, so the factors of a block of 16 or 32 bytes repeat every 96.
constexpr int TintPeriod = 96;
struct TTintFactors {
    alignas(32) std::uint16_t Mul[TintPeriod];
    alignas(32) std::uint16_t Add[TintPeriod];
};

#if defined(__SSE2__)
// Eight sums Mul * B + Add to eight rounded quotients by 100 (all values
// below 32,768, so the signed comparison is right).
inline __m128i TintWords(__m128i Words, __m128i Mul, __m128i Add)
{
    const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(Words, Mul), Add);
    const __m128i q = _mm_srli_epi16(_mm_mulhi_epu16(sum, _mm_set1_epi16(static_cast<short>(TintDivMul))),
                                     TintDivShift - 16);
    const __m128i r = _mm_sub_epi16(sum, _mm_mullo_epi16(q, _mm_set1_epi16(100)));
    const __m128i up = _mm_cmpgt_epi16(_mm_add_epi16(r, _mm_and_si128(q, _mm_set1_epi16(1))), _mm_set1_epi16(50));
    return _mm_sub_epi16(q, up);   // up is -1 where the quotient rounds up
}
#endif

#if defined(PIXELOPS_AVX2)
// The same for sixteen sums.
__attribute__((target("avx2"))) inline __m256i TintWords(__m256i Words, __m256i Mul, __m256i Add)
{
    const __m256i sum = _mm256_add_epi16(_mm256_mullo_epi16(Words, Mul), Add);
    const __m256i q = _mm256_srli_epi16(_mm256_mulhi_epu16(sum, _mm256_set1_epi16(static_cast<short>(TintDivMul))),
                                        TintDivShift - 16);
    const __m256i r = _mm256_sub_epi16(sum, _mm256_mullo_epi16(q, _mm256_set1_epi16(100)));
    const __m256i up =
        _mm256_cmpgt_epi16(_mm256_add_epi16(r, _mm256_and_si256(q, _mm256_set1_epi16(1))), _mm256_set1_epi16(50));
    return _mm256_sub_epi16(q, up);
}

// Tints the whole 32-byte blocks of a run of N bytes; returns how many
// bytes it tinted (a multiple of 96 or of 32 short of one).
__attribute__((target("avx2"))) int TintBlocks32(Byte* Run, int N, const TTintFactors& F)
{
    int b = 0;
    for (int phase = 0; b + 32 <= N; b += 32, phase = phase == 64 ? 0 : phase + 32) {
        const auto* m = reinterpret_cast<const __m256i*>(F.Mul + phase);
        const auto* a = reinterpret_cast<const __m256i*>(F.Add + phase);
        const __m256i low = TintWords(_mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Run + b))),
                                      _mm256_load_si256(m), _mm256_load_si256(a));
        const __m256i high =
            TintWords(_mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Run + b + 16))),
                      _mm256_load_si256(m + 1), _mm256_load_si256(a + 1));
        // The pack works within each 16-byte half: its quarters come out
        // as low 0-7, high 0-7, low 8-15, high 8-15.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(Run + b),
                            _mm256_permute4x64_epi64(_mm256_packus_epi16(low, high), 0xD8));
    }
    return b;
}

bool HasAvx2()
{
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}
#endif

// The tint of a run of N bytes that starts at a pixel: 32 bytes at a time
// where the processor can, then 16, then the rest one by one.
void TintRun(Byte* Run, int N, const TTintFactors& F)
{
    int b = 0;
#if defined(PIXELOPS_AVX2)
    if (HasAvx2())
        b = TintBlocks32(Run, N, F);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (int phase = b % TintPeriod; b + 16 <= N; b += 16, phase = phase == 80 ? 0 : phase + 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Run + b));
        const auto* m = reinterpret_cast<const __m128i*>(F.Mul + phase);
        const auto* a = reinterpret_cast<const __m128i*>(F.Add + phase);
        const __m128i low = TintWords(_mm_unpacklo_epi8(bytes, zero), _mm_load_si128(m), _mm_load_si128(a));
        const __m128i high = TintWords(_mm_unpackhi_epi8(bytes, zero), _mm_load_si128(m + 1), _mm_load_si128(a + 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Run + b), _mm_packus_epi16(low, high));
    }
#endif
    for (; b < N; ++b)
        Run[b] = TintByte(Run[b], F.Mul[b % TintPeriod], F.Add[b % TintPeriod]);
}

// The tint over the rows of R, 0 < Percent < 100. Rows that follow each
// other in memory with nothing between them (R as wide as the bitmap, rows
// without padding) are one run.
void TintRows(const View& V, const TRect& R, int Percent, const Byte* Bgr)
{
    TTintFactors f;
    for (int i = 0; i < TintPeriod; ++i) {
        const int channel = i % V.Bpp;
        f.Mul[i] = static_cast<std::uint16_t>(channel < 3 ? Percent : 100);
        f.Add[i] = static_cast<std::uint16_t>(channel < 3 ? (100 - Percent) * Bgr[channel] : 0);
    }
    const std::ptrdiff_t rowBytes = static_cast<std::ptrdiff_t>(V.W) * V.Bpp;
    const std::ptrdiff_t rows = R.bottom - R.top + 1;
    if (R.left == 0 && R.right == V.W - 1 && (V.Delta == rowBytes || V.Delta == -rowBytes) &&
        rows * rowBytes <= std::ptrdiff_t{1} << 30) {
        // The run starts at the row lowest in memory.
        TintRun(V.Delta > 0 ? V.At(0, R.top) : V.At(0, R.bottom), static_cast<int>(rows * rowBytes), f);
        return;
    }
    const int n = (R.right - R.left + 1) * V.Bpp;
    for (int y = R.top; y <= R.bottom; ++y)
        TintRun(V.At(R.left, y), n, f);
}

// D := (D * Keep + S * Take + 127) shr 8 over N bytes of two rows that do
// not overlap, Keep + Take = 255, in 16-bit lanes (255 * 255 + 127 fits).
// The even bytes of a pair of lanes are masked out and the odd ones shifted
// down, so no unpacking and packing is needed: the even result is the sum's
// high byte shifted down, the odd one the sum's high byte left where it is.
// 32 bytes at a time where the processor has AVX2, then 16, then the rest
// one by one.
#if defined(PIXELOPS_AVX2)
__attribute__((target("avx2"))) int BlendBlocks32(Byte* D, const Byte* S, int N, std::uint16_t Keep,
                                                  std::uint16_t Take)
{
    const __m256i keep = _mm256_set1_epi16(static_cast<short>(Keep));
    const __m256i take = _mm256_set1_epi16(static_cast<short>(Take));
    const __m256i round = _mm256_set1_epi16(127);
    const __m256i low = _mm256_set1_epi16(0x00FF);
    const __m256i high = _mm256_set1_epi16(static_cast<short>(0xFF00));
    int b = 0;
    for (; b + 32 <= N; b += 32) {
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(D + b));
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(S + b));
        const __m256i even = _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(d, low), keep),
                                                               _mm256_mullo_epi16(_mm256_and_si256(s, low), take)),
                                              round);
        const __m256i odd = _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(d, 8), keep),
                                                              _mm256_mullo_epi16(_mm256_srli_epi16(s, 8), take)),
                                             round);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(D + b),
                            _mm256_or_si256(_mm256_srli_epi16(even, 8), _mm256_and_si256(odd, high)));
    }
    return b;
}
#endif

void BlendBytes(Byte* D, const Byte* S, int N, std::uint16_t Keep, std::uint16_t Take)
{
    int b = 0;
#if defined(PIXELOPS_AVX2)
    if (HasAvx2())
        b = BlendBlocks32(D, S, N, Keep, Take);
#endif
#if defined(__SSE2__)
    const __m128i keep = _mm_set1_epi16(static_cast<short>(Keep));
    const __m128i take = _mm_set1_epi16(static_cast<short>(Take));
    const __m128i round = _mm_set1_epi16(127);
    const __m128i low = _mm_set1_epi16(0x00FF);
    const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF00));
    for (; b + 16 <= N; b += 16) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(D + b));
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(S + b));
        const __m128i even = _mm_add_epi16(
            _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(d, low), keep), _mm_mullo_epi16(_mm_and_si128(s, low), take)),
            round);
        const __m128i odd = _mm_add_epi16(
            _mm_add_epi16(_mm_mullo_epi16(_mm_srli_epi16(d, 8), keep), _mm_mullo_epi16(_mm_srli_epi16(s, 8), take)),
            round);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(D + b),
                         _mm_or_si128(_mm_srli_epi16(even, 8), _mm_and_si128(odd, high)));
    }
#endif
    for (; b < N; ++b)
        D[b] = static_cast<Byte>((D[b] * Keep + S[b] * Take + 127) >> 8);
}

void FillRows(const View& V, TRect R, const Byte* Bgr)
{
    const int count = R.right - R.left + 1;
    for (int y = R.top; y <= R.bottom; ++y) {
        Byte* row = V.At(R.left, y);
        if (V.Bpp == 3 && y > R.top) {
            std::memcpy(row, V.At(R.left, R.top), static_cast<std::size_t>(count) * 3);
            continue;
        }
        for (int n = 0; n < count; ++n, row += V.Bpp) {
            row[0] = Bgr[0];
            row[1] = Bgr[1];
            row[2] = Bgr[2];
        }
    }
}

// dst := s - Keep * (s - d), rounded, for every pair (s, d), indexed by
// s * 256 + d; the tables of the last few Keep values are kept (a disabled
// look uses one value, glyphs another), so each costs one pass per value.
const Byte* KeepTable(double Keep)
{
    struct TEntry {
        double Keep = 0;
        bool Made = false;
        std::array<Byte, 65536> Values{};
    };
    static std::array<TEntry, 4> cache;
    static std::size_t next = 0;
    for (TEntry& e : cache)
        if (e.Made && std::memcmp(&e.Keep, &Keep, sizeof Keep) == 0)
            return e.Values.data();
    TEntry& e = cache[next];
    next = (next + 1) % cache.size();
    for (int s = 0; s < 256; ++s)
        for (int d = 0; d < 256; ++d)
            e.Values[s << 8 | d] = RoundChannel(s - Keep * (s - d));
    e.Keep = Keep;
    e.Made = true;
    return e.Values.data();
}

// The parent cache as a view, when it is ready and readable.
bool OpenCache(const TCacheInfo& CI, View& V) { return CI.Ready && Open(CI.Bmp, V); }

// The parent's pixel under destination pixel (X, Y), when there is one.
const Byte* CachePixel(const View& Cache, bool HasCache, const TCacheInfo& CI, int X, int Y)
{
    if (!HasCache || !Cache.Has(X + CI.X, Y + CI.Y))
        return nullptr;
    return Cache.At(X + CI.X, Y + CI.Y);
}

// CopyMaskedRect over views.
void MaskedRectCopy(const View& S, const View& D, int X, int Y, bool UseParent, const TCacheInfo& CI, TColor Key, TRect Q)
{
    View cache;
    const bool hasCache = UseParent && OpenCache(CI, cache);
    const bool parentColor = ExchangeParentColor != clSkinTransparent;
    ForIncluded(S, Q, X, Y, D, [&](const Byte* src, Byte* dst, int DX, int DY) {
        const Byte* from = src;
        if (IsKey(ColorAt(src), Key)) {
            if (UseParent && CI.Ready) {
                // The parent's pixel; none where the cache does not reach.
                from = CachePixel(cache, hasCache, CI, DX, DY);
            } else if (parentColor) {
                Put(dst, ExchangeParentColor);
                return;
            } else {
                return;
            }
        }
        if (from) {
            dst[0] = from[0];
            dst[1] = from[1];
            dst[2] = from[2];
        }
    });
}

bool IsTransparentPixel(const Byte* P) { return P[0] == 0xFF && P[1] == 0 && P[2] == 0xFF; }

// One channel of a masked copy: the mask (raised by Raise, at most 255) lets
// that much of the destination D through over the image byte I.
inline Byte MaskedByte(int D, int I, int Mask, int Raise)
{
    const int m = std::min<int>(Mask + Raise, 255);
    return ClampChannel(((D - I) * m + I * 256) >> 8);
}

// MaskedByte over N bytes of three rows. (D - I) * M + I * 256 is
// D * M + I * (256 - M), at most 255 * 256: it never leaves 0..65,535, so
// sixteen bytes at a time in unsigned 16-bit lanes give the same bytes.
void BlendMaskedBytes(Byte* D, const Byte* I, const Byte* M, int N, int Raise)
{
    int b = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i raise = _mm_set1_epi16(static_cast<short>(Raise));
    const __m128i most = _mm_set1_epi16(255);
    const __m128i whole = _mm_set1_epi16(256);
    const auto half = [&](__m128i Dh, __m128i Ih, __m128i Mh) {
        const __m128i m = _mm_min_epi16(_mm_add_epi16(Mh, raise), most);
        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(Dh, m), _mm_mullo_epi16(Ih, _mm_sub_epi16(whole, m))), 8);
    };
    for (; b + 16 <= N; b += 16) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(D + b));
        const __m128i i = _mm_loadu_si128(reinterpret_cast<const __m128i*>(I + b));
        const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(M + b));
        const __m128i low = half(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(i, zero), _mm_unpacklo_epi8(m, zero));
        const __m128i high = half(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(i, zero), _mm_unpackhi_epi8(m, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(D + b), _mm_packus_epi16(low, high));
    }
#endif
    for (; b < N; ++b)
        D[b] = MaskedByte(D[b], I[b], M[b], Raise);
}

// The masked copy behind the image-part, tile and glyph copies: W x H pixels
// from (SX, SY) of S, their mask FH rows lower, onto (DX, DY) of D. With
// Glyph set transparent pixels keep the destination and the mask is raised
// by Raise; otherwise they show the parent cache or ExchangeParentColor.
// Row by row through pointers: a form's picture is mostly tiles of this.
// NoTransparent: the caller knows that no image pixel has the transparent
// colour, so that 24-bit rows are blended whole without looking for one.
void MaskedCopy(const View& S, int SX, int SY, int W, int H, int FH, const View& D, int DX, int DY,
                const TCacheInfo& CI, bool Glyph, int Raise, bool NoTransparent = false)
{
    const int c1 = std::max<int>({0, -SX, D.X0 - DX});
    const int c2 = std::min<int>({W, S.W - SX, D.W - DX});
    const int r1 = std::max<int>({0, -SY, -SY - FH, D.Y0 - DY});
    const int r2 = std::min<int>({H, S.H - SY, S.H - SY - FH, D.H - DY});
    if (c1 >= c2 || r1 >= r2)
        return;
    View cache;
    const bool hasCache = !Glyph && OpenCache(CI, cache);
    const bool parentColor = !Glyph && ExchangeParentColor != clSkinTransparent;
    Byte parentPixel[3] = {};
    Put(parentPixel, ExchangeParentColor);
    // The columns whose parent pixel lies in the cache.
    const int cacheC1 = hasCache ? std::max<int>(c1, cache.X0 - DX - CI.X) : c2;
    const int cacheC2 = hasCache ? std::min<int>(c2, cache.W - DX - CI.X) : c1;
    // Steps in locals: the byte pointers written below could alias any
    // member read through a reference.
    const int sb = S.Bpp, db = D.Bpp, raise = Raise;
    for (int r = r1; r < r2; ++r) {
        const Byte* img = S.At(SX + c1, SY + r);
        const Byte* mask = S.At(SX + c1, SY + r + FH);
        Byte* dst = D.At(DX + c1, DY + r);
        const int cy = DY + r + CI.Y;
        const bool rowInCache = hasCache && cy >= cache.Y0 && cy < cache.H;
        // A pixel of the transparent colour: the parent's pixel, the
        // parent's colour, or the destination kept.
        const auto transparent = [&](int C, Byte* To) {
            if (Glyph)
                return;
            if (rowInCache && C >= cacheC1 && C < cacheC2) {
                const Byte* parent = cache.At(DX + C + CI.X, cy);
                To[0] = parent[0];
                To[1] = parent[1];
                To[2] = parent[2];
            } else if (parentColor) {
                To[0] = parentPixel[0];
                To[1] = parentPixel[1];
                To[2] = parentPixel[2];
            }
        };
        if (sb == 3 && db == 3 && NoTransparent) {
            BlendMaskedBytes(dst, img, mask, (c2 - c1) * 3, raise);
            continue;
        }
        if (sb == 3 && db == 3) {
            // Runs of pixels between transparent ones are blended byte by
            // byte (the formula is the same for every channel).
            for (int c = c1; c < c2;) {
                int e = c;
                while (e < c2 && !IsTransparentPixel(img + (e - c1) * 3))
                    ++e;
                const int at = (c - c1) * 3;
                BlendMaskedBytes(dst + at, img + at, mask + at, (e - c) * 3, raise);
                if (e < c2)
                    transparent(e, dst + (e - c1) * 3);
                c = e + 1;
            }
            continue;
        }
        for (int c = c1; c < c2; ++c, img += sb, mask += sb, dst += db) {
            if (IsTransparentPixel(img)) {
                transparent(c, dst);
                continue;
            }
            if (mask[0] == 0 && mask[1] == 0 && mask[2] == 0 && raise == 0) {
                // An opaque pixel: the formula gives the image's own.
                dst[0] = img[0];
                dst[1] = img[1];
                dst[2] = img[2];
                continue;
            }
            for (int i = 0; i < 3; ++i)
                dst[i] = MaskedByte(dst[i], img[i], mask[i], raise);
        }
    }
}

// Tiles of the masked part W x H at (SX, SY) of S (its mask FH rows lower)
// over Area of D, as Tile with MaskedCopy over no parent: the tile is
// repeated along a strip as wide as the area (its image rows, then its mask
// rows), and each row of tiles is one masked copy of the strip, so the
// blend runs along whole rows instead of a tile's width at a time. Every
// pixel comes out as from its own tile's copy. False (nothing done) for a
// tile not wholly inside S, a source not of 24 bits or a narrow area.
bool TileMaskedAcross(const View& S, int SX, int SY, int W, int H, int FH, TRect Area, const View& D)
{
    const int width = Area.right - Area.left;
    if (W <= 0 || H <= 0 || FH < 0 || SX < 0 || SY < 0 || SX + W > S.W || SY + FH + H > S.H || S.Bpp != 3 ||
        width <= 2 * W || Area.bottom <= Area.top)
        return false;
    std::vector<Byte> pixels(static_cast<std::size_t>(width) * 3 * 2 * static_cast<std::size_t>(H));
    View strip;
    strip.Line0 = pixels.data();
    strip.Delta = static_cast<std::ptrdiff_t>(width) * 3;
    strip.W = width;
    strip.H = 2 * H;
    bool noTransparent = true;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    for (int r = 0; r < 2 * H; ++r) {
        // Image rows first, then the mask's. The tile's row is copied once,
        // then the part of the strip filled so far doubles until the row is
        // full: a few copies a row instead of one for each tile.
        const Byte* from = S.At(SX, SY + (r < H ? r : FH + r - H));
        Byte* to = strip.At(0, r);
        if (r < H)
            for (int c = 0; c < W && noTransparent; ++c)
                noTransparent = !IsTransparentPixel(from + static_cast<std::size_t>(c) * 3);
        std::size_t filled = std::min<std::size_t>(static_cast<std::size_t>(W) * 3, rowBytes);
        std::memcpy(to, from, filled);
        while (filled < rowBytes) {
            const std::size_t part = std::min(filled, rowBytes - filled);
            std::memcpy(to + filled, to, part);
            filled += part;
        }
    }
    for (int y = Area.top; y < Area.bottom; y += H)
        MaskedCopy(strip, 0, 0, width, std::min<int>(H, Area.bottom - y), H, D, Area.left, y, EmptyCacheInfo, false, 0,
                   noTransparent);
    return true;
}

// Plain copies for borders without masks: W x H pixels from (SX, SY) of S to
// (DX, DY) of D, as they are.
void OpaqueCopy(const View& S, int SX, int SY, int W, int H, const View& D, int DX, int DY)
{
    const int c1 = std::max<int>({0, -SX, D.X0 - DX});
    const int c2 = std::min<int>({W, S.W - SX, D.W - DX});
    const int r1 = std::max<int>({0, -SY, D.Y0 - DY});
    const int r2 = std::min<int>({H, S.H - SY, D.H - DY});
    if (c1 >= c2)
        return;
    for (int r = r1; r < r2; ++r) {
        const Byte* s = S.At(SX + c1, SY + r);
        Byte* d = D.At(DX + c1, DY + r);
        if (S.Bpp == 3 && D.Bpp == 3) {
            std::memmove(d, s, static_cast<std::size_t>(c2 - c1) * 3);
            continue;
        }
        for (int c = c1; c < c2; ++c, s += S.Bpp, d += D.Bpp) {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
        }
    }
}

// True when the masked copy of W x H pixels from (SX, SY) of S, its mask FH
// rows lower, is the picture itself: the part and its mask lie wholly in S,
// no pixel has the transparent colour and the mask lets nothing through.
// Its copies are then plain row copies (OpaqueCopy), pixel for pixel what
// MaskedCopy gives.
bool OpaqueMaskedPart(const View& S, int SX, int SY, int W, int H, int FH)
{
    if (W <= 0 || H <= 0 || FH < 0 || SX < 0 || SY < 0 || SX + W > S.W || SY + FH + H > S.H)
        return false;
    for (int r = 0; r < H; ++r) {
        const Byte* img = S.At(SX, SY + r);
        const Byte* mask = S.At(SX, SY + FH + r);
        for (int c = 0; c < W; ++c, img += S.Bpp, mask += S.Bpp)
            if ((img[0] == 0xFF && img[1] == 0 && img[2] == 0xFF) || (mask[0] | mask[1] | mask[2]) != 0)
                return false;
    }
    return true;
}

// Source rectangle Src stretched over Dst (nearest pixel).
void OpaqueStretch(const View& S, TRect Src, const View& D, TRect Dst)
{
    const int sw = RectWidth(Src);
    const int sh = RectHeight(Src);
    const int dw = RectWidth(Dst);
    const int dh = RectHeight(Dst);
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0)
        return;
    for (int y = std::max<int>(Dst.top, D.Y0); y < std::min<int>(Dst.bottom, D.H); ++y) {
        const int sy = Src.top + static_cast<int>(static_cast<long long>(y - Dst.top) * sh / dh);
        for (int x = std::max<int>(Dst.left, D.X0); x < std::min<int>(Dst.right, D.W); ++x) {
            const int sx = Src.left + static_cast<int>(static_cast<long long>(x - Dst.left) * sw / dw);
            if (!S.Has(sx, sy))
                continue;
            const Byte* s = S.At(sx, sy);
            Byte* d = D.At(x, y);
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
        }
    }
}

// Tiles of TW x TH from (SX, SY) over Area, the last row and column cut:
// Copy(source x, source y, width, height, destination x, destination y).
template <class F>
void Tile(TRect Area, int SX, int SY, int TW, int TH, F Copy)
{
    if (TW <= 0 || TH <= 0)
        return;
    for (int y = Area.top; y < Area.bottom; y += TH)
        for (int x = Area.left; x < Area.right; x += TW)
            Copy(SX, SY, std::min<int>(TW, Area.right - x), std::min<int>(TH, Area.bottom - y), x, y);
}

int CappedState(int N, const TqMaskData& M) { return std::clamp<int>(N, 0, std::max<int>(M.ImageCount, 1) - 1); }

} // namespace

bool TzqFastBitmap::Attach(TBitmap* Bmp)
{
    Width = 0;
    if (!Bmp || Bmp->Width() < 2 || Bmp->Height() < 2)
        return false;
    Bitmap = Bmp;
    Width = Bmp->Width();
    Height = Bmp->Height();
    if (Bmp->BytesPerPixel() != PixelBytes) {
        Width = 0;
        throw EInvalidGraphic("Bitmap format is not supported");
    }
    const TBitmapRows rows = Bmp->Rows();
    Line0 = rows.Top;
    Delta = rows.Step;
    return true;
}

TColor TzqFastBitmap::GetPixel(int X, int Y) const
{
    return ColorAt(Pixel(X, Y));
}

bool TzqFastSum24::Attach(TBitmap* ASrc, TBitmap* ADst)
{
    if (!Src.Attach(ASrc) || !Dst.Attach(ADst))
        return false;
    Width = std::min<int>(Src.Width, Dst.Width);
    Height = std::min<int>(Src.Height, Dst.Height);
    return true;
}

void TzqFastSum24::BlendRect()
{
    if (Src.Width == 0 || Dst.Width == 0)
        return;
    const int dx = SrcX1 - DstX1;
    const int dy = SrcY1 - DstY1;
    const int x1 = std::max<int>({DstX1, 0, -dx});
    const int x2 = std::min<int>({DstX2, Dst.Width, Src.Width - dx});
    const int y1 = std::max<int>({DstY1, 0, -dy});
    const int y2 = std::min<int>({DstY2, Dst.Height, Src.Height - dy});
    if (x2 <= x1)
        return;
    // Rows run bottom up, each byte once; when both bitmaps are one (the
    // rectangles may overlap) byte by byte from the right, as always.
    const std::uint16_t keep = Level;
    const std::uint16_t take = static_cast<std::uint16_t>(255 - Level);
    const int count = (x2 - x1) * 3;
    for (int y = y2 - 1; y >= y1; --y) {
        Byte* d = Dst.Pixel(x1, y);
        const Byte* s = Src.Pixel(x1 + dx, y + dy);
        if (Src.Bitmap == Dst.Bitmap) {
            for (int b = count - 1; b >= 0; --b)
                d[b] = static_cast<Byte>((d[b] * keep + s[b] * take + 127) >> 8);
            continue;
        }
        BlendBytes(d, s, count, keep, take);
    }
}

void BlendBitmaps(TBitmap* D, TBitmap* S, int Level, TPoint P, TRect Q)
{
    if (!D || !S)
        return;
    if (P.x < 0) {
        Q.left -= P.x;
        P.x = 0;
    }
    if (P.y < 0) {
        Q.top -= P.y;
        P.y = 0;
    }
    if (Q.left < 0) {
        P.x -= Q.left;
        Q.left = 0;
    }
    if (Q.top < 0) {
        P.y -= Q.top;
        Q.top = 0;
    }
    Q.right = std::min<int>(Q.right, S->Width());
    Q.bottom = std::min<int>(Q.bottom, S->Height());
    if (P.x + RectWidth(Q) > D->Width())
        Q.right = Q.left + D->Width() - P.x;
    if (P.y + RectHeight(Q) > D->Height())
        Q.bottom = Q.top + D->Height() - P.y;
    if (RectWidth(Q) <= 0 || RectHeight(Q) <= 0)
        return;
    if (!FastSum24.Attach(S, D))
        return;
    FastSum24.Level = static_cast<Byte>(std::clamp<int>(Level, 0, 255));
    FastSum24.DstX1 = P.x;
    FastSum24.DstY1 = P.y;
    FastSum24.DstX2 = P.x + RectWidth(Q);
    FastSum24.DstY2 = P.y + RectHeight(Q);
    FastSum24.SrcX1 = Q.left;
    FastSum24.SrcY1 = Q.top;
    FastSum24.SrcX2 = Q.right;
    FastSum24.SrcY2 = Q.bottom;
    FastSum24.BlendRect();
}

void TintRect(TBitmap* Bmp, TRect R, int Percent, TColor Color)
{
    View v;
    if (!Open(Bmp, v))
        return;
    R.left = std::max<int>(R.left, 0);
    R.top = std::max<int>(R.top, 0);
    R.right = std::min<int>(R.right, v.W - 1);
    R.bottom = std::min<int>(R.bottom, v.H - 1);
    if (R.right < R.left || R.bottom < R.top || Percent == 100)
        return;
    const TColor c = static_cast<TColor>(ColorToRGB(Color));
    const Byte bgr[3] = {static_cast<Byte>((c >> 16) & 0xFF), static_cast<Byte>((c >> 8) & 0xFF),
                         static_cast<Byte>(c & 0xFF)};
    if (Percent == 0) {
        FillRows(v, R, bgr);
        return;
    }
    if (Percent > 0 && Percent < 100) {
        TintRows(v, R, Percent, bgr);
        return;
    }
    // A percentage outside 0..100 (a mix beyond either end, clamped): every
    // pixel of a channel maps through the same 256 values, one table each,
    // computed in whole numbers, then a lookup per byte.
    Byte table[3][256];
    for (int i = 0; i < 3; ++i)
        for (int p = 0; p < 256; ++p)
            table[i][p] = ClampChannel(DivideRoundingEven(
                static_cast<long long>(Percent) * p + static_cast<long long>(100 - Percent) * bgr[i], 100));
    for (int y = R.top; y <= R.bottom; ++y) {
        Byte* p = v.At(R.left, y);
        Byte* const end = v.At(R.right, y) + v.Bpp;
        for (; p != end; p += v.Bpp) {
            p[0] = table[0][p[0]];
            p[1] = table[1][p[1]];
            p[2] = table[2][p[2]];
        }
    }
}

void GrayBitmap(TBitmap* Bmp)
{
    View v;
    if (!Open(Bmp, v))
        return;
    for (int y = 0; y < v.H; ++y)
        for (int x = 0; x < v.W; ++x) {
            Byte* p = v.At(x, y);
            p[0] = p[1] = p[2] = static_cast<Byte>((p[0] + p[1] + p[2]) / 3);
        }
}

void BlendRectTransparent(TBitmap* D, int X, int Y, TColor Key, double Keep, TRect Q, TBitmap* S)
{
    View d;
    View s;
    if (!Open(D, d) || !Also(S, s))
        return;
    const Byte* table = KeepTable(Keep);
    ForIncludedRows(s, Q, X, Y, d, [&](const Byte* src, Byte* dst, int Count, int, int) {
        for (int n = 0; n < Count; ++n, src += s.Bpp, dst += d.Bpp) {
            if (IsKey(ColorAt(src), Key))
                continue;
            dst[0] = table[src[0] << 8 | dst[0]];
            dst[1] = table[src[1] << 8 | dst[1]];
            dst[2] = table[src[2] << 8 | dst[2]];
        }
    });
}

void CopyRectTransparent(TBitmap* D, TBitmap* S, int X, TColor Key, TRect Q, int Y)
{
    View d;
    View s;
    if (!Open(D, d) || !Also(S, s))
        return;
    const bool keyed = static_cast<std::uint32_t>(Key) < 0xFF000000u;
    ForIncludedRows(s, Q, X, Y, d, [&](const Byte* src, Byte* dst, int Count, int, int) {
        if (!keyed && s.Bpp == 3 && d.Bpp == 3 && s.Line0 != d.Line0) {
            std::memcpy(dst, src, static_cast<std::size_t>(Count) * 3);
            return;
        }
        for (int n = 0; n < Count; ++n, src += s.Bpp, dst += d.Bpp) {
            if (keyed && IsKey(ColorAt(src), Key))
                continue;
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
        }
    });
}

void CopyBitmapTransparent(TBitmap* D, TBitmap* S, int X, TColor Key, int Y)
{
    if (S)
        CopyRectTransparent(D, S, X, Key, Rect(0, 0, S->Width() - 1, S->Height() - 1), Y);
}

void CopyMaskedRect(TBitmap* D, TBitmap* S, int X, bool UseParent, const TCacheInfo& CI, TColor Key, TRect Q, int Y)
{
    View d;
    View s;
    if (Open(D, d) && Also(S, s))
        MaskedRectCopy(s, d, X, Y, UseParent, CI, Key, Q);
}

void CopyMaskedPicturePart(TRect Dst, TRect Src, TBitmap* Target, TBitmap* Picture, int FrameHeight,
                           const TCacheInfo& CI)
{
    View d;
    View s;
    if (!Open(Target, d) || !Also(Picture, s))
        return;
    MaskedCopy(s, Src.left, Src.top, std::min<int>(RectWidth(Dst), RectWidth(Src)),
               std::min<int>(RectHeight(Dst), RectHeight(Src)), FrameHeight, d, Dst.left, Dst.top, CI, false, 0);
}

void CopyMaskedImagePart(TRect Dst, TRect Src, TBitmap* Target, const TqMaskData& Mask, const TCacheInfo& CI)
{
    CopyMaskedPicturePart(Dst, Src, Target, MaskSourceBitmap(Mask), MaskFrameHeight(Mask), CI);
}

void CopyMaskedTile(TRect Dst, TRect Src, TBitmap* Target, const TqMaskData& Mask, const TCacheInfo& CI)
{
    // A tile is an image part whose last copies are cut at the area's edge.
    CopyMaskedImagePart(Dst, Src, Target, Mask, CI);
}

void CopyMaskedTiles(TRect Area, TRect Src, TBitmap* Target, const TqMaskData& Mask, const TCacheInfo& CI)
{
    View d;
    View s;
    if (!Open(Target, d) || !Also(MaskSourceBitmap(Mask), s))
        return;
    const int fh = MaskFrameHeight(Mask);
    const int tw = RectWidth(Src);
    const int th = RectHeight(Src);
    // One look at the tile decides for all its copies.
    const bool opaque = OpaqueMaskedPart(s, Src.left, Src.top, tw, th, fh);
    Tile(Area, Src.left, Src.top, tw, th, [&](int SX, int SY, int W, int H, int DX, int DY) {
        if (opaque)
            OpaqueCopy(s, SX, SY, W, H, d, DX, DY);
        else
            MaskedCopy(s, SX, SY, W, H, fh, d, DX, DY, CI, false, 0);
    });
}

void CopyMaskedGlyph(TRect Dst, TRect Src, TBitmap* Target, const TqMaskData& Mask, int Mode, TBitmap* Image)
{
    View d;
    View s;
    if (!Open(Target, d) || !Also(Image, s))
        return;
    MaskedCopy(s, Src.left, Src.top, std::min<int>(RectWidth(Dst), RectWidth(Src)),
               std::min<int>(RectHeight(Dst), RectHeight(Src)), MaskFrameHeight(Mask), d, Dst.left, Dst.top,
               EmptyCacheInfo, true, Mode == 1 ? 0 : 100);
}

void PaintMaskedImage(TBitmap* Bmp, TRect R, bool FillCentre, const void*, bool UseParent, int N,
                      const TqMaskData& Mask, const TCacheInfo& CI)
{
    const int width = RectWidth(R);
    const int height = RectHeight(R);
    if (width <= 1 || height <= 1 || !Mask.Manager)
        return;
    View d;
    View s;
    if (!Open(Bmp, d) || !Also(MaskSourceBitmap(Mask), s))
        return;
    // Every piece stays inside R, also where shrunk corners would pass it.
    d.X0 = std::max<int>(R.left, 0);
    d.Y0 = std::max<int>(R.top, 0);
    d.W = std::min<int>(R.right, d.W);
    d.H = std::min<int>(R.bottom, d.H);

    // Corners shrink evenly when R is smaller than both together.
    int wl = MaskEntryBorderLeft(Mask);
    int wr = MaskEntryBorderRight(Mask);
    int wt = Mask.WT;
    int wb = MaskEntryBorderBottom(Mask);
    const auto shrink = [](int& A, int& B, int Size) {
        if (Size >= A + B)
            return;
        const int cut = (A + B - Size) / 2;
        A = std::max<int>(A - cut, 0);
        B = std::max<int>(B - cut - (Size % 2), 0);
    };
    shrink(wl, wr, width);
    shrink(wt, wb, height);

    const int fw = MaskFrameWidth(Mask);
    const int fh = MaskFrameHeight(Mask);
    const int sx = Mask.R.left + CappedState(N, Mask) * fw;
    const int sy = Mask.R.top;
    const int cw = std::max<int>(fw - wl - wr, 0);
    const int ch = std::max<int>(fh - wt - wb, 0);
    const TRect left = Rect(R.left, R.top + wt, R.left + wl, R.bottom - wb);
    const TRect right = Rect(R.right - wr, R.top + wt, R.right, R.bottom - wb);
    const TRect top = Rect(R.left + wl, R.top, R.right - wr, R.top + wt);
    const TRect bottom = Rect(R.left + wl, R.bottom - wb, R.right - wr, R.bottom);
    const TRect centre = Rect(R.left + wl, R.top + wt, R.right - wr, R.bottom - wb);

    if (Mask.MaskType > 0) {
        const auto masked = [&](const TCacheInfo& Cache) {
            return [&, Cache](int SX, int SY, int W, int H, int DX, int DY) {
                MaskedCopy(s, SX, SY, W, H, fh, d, DX, DY, Cache, false, 0);
            };
        };
        const auto withParent = masked(CI);
        const auto plain = masked(EmptyCacheInfo);
        const auto opaque = [&](int SX, int SY, int W, int H, int DX, int DY) {
            OpaqueCopy(s, SX, SY, W, H, d, DX, DY);
        };
        // A part that lets nothing through is tiled by row copies (a form's
        // centre is mostly such tiles); another is tiled from a strip of its
        // tile repeated across the area, a copy a row of tiles.
        const auto tiled = [&](TRect Area, int SX, int SY, int W, int H) {
            if (OpaqueMaskedPart(s, SX, SY, W, H, fh))
                Tile(Area, SX, SY, W, H, opaque);
            else if (!TileMaskedAcross(s, SX, SY, W, H, fh, Area, d))
                Tile(Area, SX, SY, W, H, plain);
        };
        withParent(sx, sy, wl, wt, R.left, R.top);
        withParent(sx + fw - wr, sy, wr, wt, R.right - wr, R.top);
        withParent(sx, sy + fh - wb, wl, wb, R.left, R.bottom - wb);
        withParent(sx + fw - wr, sy + fh - wb, wr, wb, R.right - wr, R.bottom - wb);
        tiled(left, sx, sy + wt, wl, ch);
        tiled(right, sx + fw - wr, sy + wt, wr, ch);
        tiled(top, sx + wl, sy, cw, wt);
        tiled(bottom, sx + wl, sy + fh - wb, cw, wb);
        if (FillCentre)
            tiled(centre, sx + wl, sy + wt, cw, ch);
        return;
    }

    const auto corner = [&](int SX, int SY, int W, int H, int DX, int DY) {
        if (W > 0 && H > 0)
            MaskedRectCopy(s, d, DX, DY, UseParent, CI, clSkinTransparent, Rect(SX, SY, SX + W - 1, SY + H - 1));
    };
    corner(sx, sy, wl, wt, R.left, R.top);
    corner(sx + fw - wr, sy, wr, wt, R.right - wr, R.top);
    corner(sx, sy + fh - wb, wl, wb, R.left, R.bottom - wb);
    corner(sx + fw - wr, sy + fh - wb, wr, wb, R.right - wr, R.bottom - wb);
    const auto opaque = [&](int SX, int SY, int W, int H, int DX, int DY) { OpaqueCopy(s, SX, SY, W, H, d, DX, DY); };
    const auto part = [&](TRect Area, int SX, int SY, int W, int H) {
        if (Mask.StretchMode != 0)
            OpaqueStretch(s, Rect(SX, SY, SX + W, SY + H), d, Area);
        else
            Tile(Area, SX, SY, W, H, opaque);
    };
    part(left, sx, sy + wt, wl, ch);
    part(right, sx + fw - wr, sy + wt, wr, ch);
    part(top, sx + wl, sy, cw, wt);
    part(bottom, sx + wl, sy + fh - wb, cw, wb);
    if (FillCentre && Mask.BorderWidth == 0)
        part(centre, sx + wl, sy + wt, cw, ch);
}

void DrawMaskGlyph(TBitmap* Bmp, TPoint P, int N, const TqMaskData& Mask, int Mode)
{
    const int fw = MaskFrameWidth(Mask);
    const int fh = MaskFrameHeight(Mask);
    TRect src = Bounds(Mask.R.left + CappedState(N, Mask) * fw, Mask.R.top, fw, fh);
    if (P.x < 0) {
        src.left -= P.x;
        P.x = 0;
    }
    if (P.y < 0) {
        src.top -= P.y;
        P.y = 0;
    }
    if (RectWidth(src) <= 0 || RectHeight(src) <= 0)
        return;
    const TRect dst = Bounds(P.x, P.y, RectWidth(src), RectHeight(src));
    const TGlyphDraw draw = GlyphDrawOf(Mask);
    if (draw == TGlyphDraw::Nothing)
        return;
    TBitmap* picture = MaskSourceBitmap(Mask);
    const TRect included = Rect(src.left, src.top, src.right - 1, src.bottom - 1);
    if (draw == TGlyphDraw::ThroughMask)
        CopyMaskedGlyph(dst, src, Bmp, Mask, Mode, picture);
    else if (Mode == 1)
        CopyRectTransparent(Bmp, picture, P.x, clSkinTransparent, included, P.y);   // transparent pixels skipped
    else
        BlendRectTransparent(Bmp, P.x, P.y, clSkinTransparent, 0.5, included, picture);
}

void ApplyColorMask(TBitmap* P, TBitmap* M, TColor C)
{
    View p;
    View m;
    if (!Open(P, p) || !Also(M, m) || p.W != m.W || p.H != m.H)
        return;
    const int c[3] = {(C >> 16) & 0xFF, (C >> 8) & 0xFF, C & 0xFF};
    for (int y = 0; y < p.H; ++y)
        for (int x = 0; x < p.W; ++x) {
            Byte* px = p.At(x, y);
            const Byte* mx = m.At(x, y);
            for (int i = 0; i < 3; ++i)
                px[i] = ClampChannel((c[i] * 256 + mx[i] * (px[i] - c[i])) >> 8);
        }
}

void MixFadeFrame(TBitmap* Output, TBitmap* A, TBitmap* B, int Level, TBitmap* Levels)
{
    View o;
    View a;
    View b;
    View l;
    if (!Open(Output, o) || !Also(A, a) || !Also(B, b))
        return;
    if (a.W != b.W || a.H != b.H || o.W != a.W || o.H != a.H || o.Bpp != 4)
        return;
    const bool perPixel = Also(Levels, l) && l.W == a.W && l.H == a.H;
    for (int y = 0; y < o.H; ++y)
        for (int x = 0; x < o.W; ++x) {
            const Byte* pa = a.At(x, y);
            const Byte* pb = b.At(x, y);
            Byte* po = o.At(x, y);
            for (int i = 0; i < 3; ++i) {
                const int level = perPixel ? l.At(x, y)[i] : Level;
                po[i] = ClampChannel((level * (pa[i] - pb[i]) + pb[i] * 256) >> 8);
            }
        }
}
