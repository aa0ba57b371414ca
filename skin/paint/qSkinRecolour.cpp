/*
 * Recolours a loaded skin in place through one colour function. Recolour hands it to
 * RecolourPixels for the master bitmap and each distinct mask bitmap, then applies it to the
 * section colours, the gradient bands and two header colours. RecolourPixels remembers each
 * colour's result, so the function runs once per distinct colour. ApplyHueOffset and
 * ApplySaturation pick the function and do nothing for 0.
 */
#include "skin/paint/qSkinRecolour.h"

#include <map>
#include <set>

#include <unordered_map>

#include "skin/paint/qSkinPaint.h"

namespace {

template <class Op>
void RecolourPixels(TBitmap& Bmp, Op Change)
{
    // The pointer steps by the whole pixel, but only the first three bytes are changed, so a
    // fourth byte is left as it was.
    const int bytes = Bmp.BytesPerPixel();
    // Skin pictures hold few colours: each is changed once.
    std::unordered_map<TColor, TColor> done;
    const TBitmapRows rows = Bmp.Rows();
    for (int y = 0; y < Bmp.Height(); ++y) {
        Byte* p = rows[y];
        for (int x = 0; x < Bmp.Width(); ++x, p += bytes) {
            // Pixel bytes are blue, green, red. Greys (all three equal) and the transparent key
            // colour are left alone.
            if ((p[0] == p[1] && p[1] == p[2]) || (p[0] == 0xFF && p[1] == 0 && p[2] == 0xFF))
                continue;
            const TColor from = RGBToColor(p[2], p[1], p[0]);
            auto found = done.find(from);
            if (found == done.end())
                found = done.emplace(from, Change(from)).first;
            const TColor to = found->second;
            // TColor keeps red in its low byte, so blue comes back from bits 16 to 23 into p[0].
            p[0] = static_cast<Byte>((to >> 16) & 0xFF);
            p[1] = static_cast<Byte>((to >> 8) & 0xFF);
            p[2] = static_cast<Byte>(to & 0xFF);
        }
    }
}

template <class Op>
void Recolour(TqSkinModel& Skin, Op Change)
{
    if (Skin.MasterBitmap && !Skin.MasterBitmap->Empty())
        RecolourPixels(*Skin.MasterBitmap, Change);
    // A bitmap shared by several entries is recoloured once.
    std::set<const TBitmap*> done;
    // The set holds each bitmap address already done, so a bitmap shared by several entries is not
    // changed twice.
    for (TqMaskData& m : Skin.Masks)
        if (m.Bmp && done.insert(m.Bmp.get()).second) {
            m.Bmp->SetPixelFormat(TPixelFormat::pf24bit);
            RecolourPixels(*m.Bmp, Change);
        }
    const auto unlessNone = [&](TColor& C) {
        if (C != -1)
            C = Change(C);
    };
    // Bands shared by several sections are recoloured once, and stay
    // shared: the list each shared one became, by the list it was (kept
    // alive here, so that no other list takes its place meanwhile).
    std::map<const void*, std::pair<TqGradArray, TqGradArray>> recoloured;
    const auto bands = [&](TqGradArray& Bands) {
        if (Bands.empty())
            return;
        // The key is the shared storage. fresh is true only the first time that storage is met,
        // and only then are the copy's colours changed. Every list that shared it then gets the
        // same recoloured copy.
        auto [at, fresh] = recoloured.try_emplace(Bands.Shared(), Bands, Bands);
        if (fresh)
            for (TqGradient& b : at->second.second.Edit()) {
                b.Color1 = Change(b.Color1);
                b.Color2 = Change(b.Color2);
            }
        Bands = at->second.second;
    };
    for (TqGeneralData& s : Skin.Sections) {
        // Unlike the text and contour colours, these colours and the header colours are changed
        // without a -1 test.
        s.Color = Change(s.Color);
        s.HotColor = Change(s.HotColor);
        for (TColor* c : {&s.FontColor, &s.TCLeft, &s.TCTop, &s.TCRight, &s.TCBottom, &s.HotFontColor, &s.HotTCLeft,
                          &s.HotTCTop, &s.HotTCRight, &s.HotTCBottom})
            unlessNone(*c);
        bands(s.GradientArray);
        bands(s.HotGradientArray);
    }
    Skin.Header.Shadow1Color = Change(Skin.Header.Shadow1Color);
    Skin.Header.BorderColor = Change(Skin.Header.BorderColor);
}

} // namespace

int SaturationAmount(int Value)
{
    // The C++ remainder takes the sign of -Value. For example, 250 gives -250 % 101 = -48.
    return -Value % 101;
}

void ApplyHueOffset(TqSkinModel& Skin, int Offset)
{
    if (Offset != 0)
        Recolour(Skin, [Offset](TColor C) { return ShiftHue(Offset, C); });
}

void ApplySaturation(TqSkinModel& Skin, int Value)
{
    const int amount = SaturationAmount(Value);
    // The test is on the setting, not on the amount.
    if (Value != 0)
        Recolour(Skin, [amount](TColor C) { return ChangeSaturation(C, amount); });
}
