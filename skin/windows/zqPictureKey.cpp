/*
 * Folds what a window's picture is built from into one 64-bit value and compares it with the value
 * of the last build. Each Add method feeds bytes through Fold into FValue in call order, so the
 * same inputs added in another order give another value. A paint fills a TzqPictureInputs with
 * AddWindowLook and whatever else it shows, then asks TzqPictureKey::Stale, which both answers and
 * records the new value.
 */
#include "skin/windows/zqPictureKey.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "framework/Bitmap.h"
#include "skin/behaviour/qCommonData.h"
#include "skin/behaviour/qSkinManager.h"
#include "skin/windows/zqMainWnd.h"

void TzqPictureInputs::Fold(const void* Bytes, std::size_t Count)
{
    // FNV-1a over the bytes, eight at a time where they are whole words.
    const auto* p = static_cast<const unsigned char*>(Bytes);
    // Starts from the running value, so each call continues the fold of everything added before
    // it.
    std::uint64_t h = FValue;
    for (; Count >= 8; Count -= 8, p += 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        h = (h ^ word) * 1099511628211ull;
    }
    // Bytes left over after the whole words are folded one at a time: a Count of 13 folds one word
    // of 8, then 5 single bytes.
    for (; Count > 0; --Count, ++p)
        h = (h ^ *p) * 1099511628211ull;
    FValue = h;
}

TzqPictureInputs& TzqPictureInputs::Add(std::uint64_t Value)
{
    Fold(&Value, sizeof Value);
    return *this;
}

TzqPictureInputs& TzqPictureInputs::Add(const String& Text)
{
    // The length goes in before the characters, so "ab" then "c" and "a" then "bc" fold different
    // bytes and do not give the same value.
    Add(Text.size());
    Fold(Text.data(), Text.size());
    return *this;
}

TzqPictureInputs& TzqPictureInputs::AddFont(HFONT Font, TColor Color)
{
    LOGFONTW font{};
    // A null handle, or one that GetObjectW cannot fill completely, folds the same zeroed record,
    // so all such fonts count as one.
    if (Font == nullptr || GetObjectW(Font, sizeof font, &font) != sizeof font)
        font = LOGFONTW{};
    Fold(&font, sizeof font);
    return Add(static_cast<std::uint64_t>(Color));
}

TzqPictureInputs& TzqPictureInputs::AddParentBackground(const TzqMainWnd& Wnd, const TCacheInfo& Parent)
{
    // With no usable parent cache, one marker value is folded in place of pixels.
    if (!Parent.Ready || Parent.Bmp == nullptr || Parent.Bmp->Empty())
        return Add(0xFFFFFFFFull);
    // The window's place in the parent's cache, widened by the cache's
    // offset both ways: the painting reads it from either side.
    const int dx = std::abs(static_cast<int>(Parent.X)), dy = std::abs(static_cast<int>(Parent.Y));
    const int x = Wnd.OffsetInParent.x, y = Wnd.OffsetInParent.y;
    // The span is clamped to the bitmap: an offset of (5,3) with X -4, Y 4, a 20x10 window and a
    // 100x50 cache gives left 1, top 0, right 29, bottom 17.
    const int left = std::max(0, x - dx);
    const int top = std::max(0, y - dy);
    const int right = std::min(Parent.Bmp->Width(), x + static_cast<int>(Wnd.WindowSize.x) + dx);
    const int bottom = std::min(Parent.Bmp->Height(), y + static_cast<int>(Wnd.WindowSize.y) + dy);
    // The bitmap's address, offsets and format go in before the pixels, so another cache or format
    // changes the value even over equal bytes.
    Add(reinterpret_cast<std::uintptr_t>(Parent.Bmp)).Add(static_cast<std::uint64_t>(Parent.X)).Add(
        static_cast<std::uint64_t>(Parent.Y));
    Add(static_cast<std::uint64_t>(static_cast<int>(Parent.Bmp->PixelFormat())));
    // A window lying wholly outside the cache adds only these fields and no pixels.
    if (right <= left || bottom <= top)
        return *this;
    const int bytes = Parent.Bmp->BytesPerPixel();
    const TBitmapRows rows = Parent.Bmp->Rows();
    // Each row folds only the bytes of the span, starting left pixels into row y.
    for (int y = top; y < bottom; ++y)
        Fold(rows[y] + left * bytes, static_cast<std::size_t>(right - left) * bytes);
    return *this;
}

TzqPictureInputs& TzqPictureInputs::AddPixels(TBitmap& Bmp)
{
    // Size and format go in first, so empty bitmaps of different sizes still fold differently.
    Add(static_cast<std::uint64_t>(Bmp.Width())).Add(static_cast<std::uint64_t>(Bmp.Height()));
    Add(static_cast<std::uint64_t>(static_cast<int>(Bmp.PixelFormat())));
    if (Bmp.Empty())
        return *this;
    const std::size_t rowBytes = static_cast<std::size_t>(Bmp.Width()) * Bmp.BytesPerPixel();
    const TBitmapRows rows = Bmp.Rows();
    for (int y = 0; y < Bmp.Height(); ++y)
        Fold(rows[y], rowBytes);
    return *this;
}

TzqPictureInputs& TzqPictureInputs::AddWindowLook(const TzqMainWnd& Wnd, int State)
{
    // SkinData must be set; a null manager folds 0 as its load number.
    TqSkinManager* manager = Wnd.SkinData->SkinManager();
    Add(reinterpret_cast<std::uintptr_t>(manager)).Add(manager != nullptr ? manager->LoadNumber() : 0);
    Add(static_cast<std::uint64_t>(Wnd.SkinData->SkinIndex));
    Add(static_cast<std::uint64_t>(State)).Add(static_cast<std::uint64_t>(Wnd.SkinData->IsActive()));
    Add(static_cast<std::uint64_t>(Wnd.WindowSize.x)).Add(static_cast<std::uint64_t>(Wnd.WindowSize.y));
    return Add(static_cast<std::uint64_t>(IsWindowEnabled(Wnd.WndHandle) != 0));
}

bool TzqPictureKey::Stale(TzqMainWnd& Wnd, const TzqPictureInputs& Inputs)
{
    // Stale records the new value even when it answers true, so the next paint compares with this
    // one; the first call always answers true because FKnown starts false.
    const TBitmap* picture = Wnd.SkinData->CacheBmp.get();
    const bool stale =
        !FKnown || FValue != Inputs.Value() || Wnd.SkinData->BGChanged || picture == nullptr || picture->Empty();
    FValue = Inputs.Value();
    FKnown = true;
    return stale;
}
