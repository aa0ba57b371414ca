#pragma once
// Gradient bands of a skin section: the GRADIENTDATA text parsed into bands
// (painted by PaintGradient, paint/qGradient.h).

#include <initializer_list>
#include <memory>
#include <vector>

#include "framework/Types.h"

struct TqGradient {
    Integer Color1 = 0;    // start colour, red in the low byte
    Integer Color2 = 0;    // end colour
    Integer Percent = 0;   // the band's share of the rectangle, 0..100
    Integer Mode = 0;      // of the first band: 0 top to bottom, 1 left to right, 2 corners and centre
};

// The bands of a section's gradient. Copies share one list of bands: the
// sections that inherit one GRADIENTDATA text hold the bands parsed once.
// Edit gives this holder a list of its own first when it is shared.
class TqGradArray {
public:
    TqGradArray() = default;
    TqGradArray(std::initializer_list<TqGradient> Bands) : TqGradArray(std::vector<TqGradient>(Bands)) {}
    explicit TqGradArray(std::vector<TqGradient> Bands)
    {
        if (!Bands.empty())
            F = std::make_shared<std::vector<TqGradient>>(std::move(Bands));
    }
    bool empty() const { return !F; }
    std::size_t size() const { return F ? F->size() : 0; }
    const TqGradient& operator[](std::size_t I) const { return (*F)[I]; }
    const TqGradient* begin() const { return F ? F->data() : nullptr; }
    const TqGradient* end() const { return F ? F->data() + F->size() : nullptr; }
    void clear() { F.reset(); }
    std::vector<TqGradient>& Edit();
    // The list held, the same for every copy that shares it (nullptr: none).
    const void* Shared() const { return F.get(); }

private:
    std::shared_ptr<std::vector<TqGradient>> F;   // never an empty list
};

// A gradient's text as the options give it, shared like the bands by the
// sections that inherit it.
class TqGradientText {
public:
    TqGradientText() = default;
    TqGradientText(const String& Text) : F(std::make_shared<const String>(Text)) {}
    TqGradientText(const char* Text) : TqGradientText(String(Text)) {}
    const String& Str() const;
    operator const String&() const { return Str(); }
    friend bool operator==(const TqGradientText& A, const TqGradientText& B) { return A.Str() == B.Str(); }

private:
    std::shared_ptr<const String> F;
};

// Replaces Bands with the bands of Text: integers separated by ";" (empty
// fields skipped) in groups of five (start, end, percent, mode, unused);
// an incomplete last group is ignored, a percent above 100 is 100. A field
// that is not an integer raises EConvertError, Bands then holding the bands
// before its group.
void ParseGradientData(const String& Text, TqGradArray& Bands);
