#pragma once
// What a skinned window's picture (its cache) was built from, folded into
// one value: its look state, its size, the parent's background under it and
// what it shows of its own (text, font, style, check state, glyph). A paint
// whose inputs fold to the value of the last build copies the kept picture
// as it is; any change of an input builds it again, as does a build asked
// for (BGChanged: a skin loaded, a look change) or a picture not built yet.

#include <windows.h>

#include <cstdint>

#include "framework/Graphics.h"
#include "skin/model/qConst.h"

class TzqMainWnd;

// The inputs of one picture, folded in as they are added.
class TzqPictureInputs {
public:
    TzqPictureInputs& Add(std::uint64_t Value);
    TzqPictureInputs& Add(const String& Text);
    // The font's face, size and style (a font handle can be reused by
    // another font once freed) and its colour.
    TzqPictureInputs& AddFont(HFONT Font, TColor Color);
    // The pixels of Parent's cache under Wnd (the parent's background the
    // picture was built over), or only that there is none.
    TzqPictureInputs& AddParentBackground(const TzqMainWnd& Wnd, const TCacheInfo& Parent);
    // Every pixel of Bmp, with its size and format.
    TzqPictureInputs& AddPixels(TBitmap& Bmp);
    // The inputs every window's picture has: the skin's section and manager,
    // the look state (0 normal, 1 hot), the size and whether it is enabled.
    TzqPictureInputs& AddWindowLook(const TzqMainWnd& Wnd, int State);
    std::uint64_t Value() const { return FValue; }

private:
    void Fold(const void* Bytes, std::size_t Count);
    std::uint64_t FValue = 14695981039346656037ull;
};

// The inputs of a window's last picture build.
class TzqPictureKey {
public:
    // Whether the picture must be built again: Inputs differ from the last
    // build's, the picture is empty, or a build was asked for. Remembers
    // Inputs as those of the picture that is built now or kept.
    bool Stale(TzqMainWnd& Wnd, const TzqPictureInputs& Inputs);

private:
    std::uint64_t FValue = 0;
    bool FKnown = false;
};
