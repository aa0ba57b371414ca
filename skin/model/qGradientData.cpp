/*
 * Implements the copy-on-write band list and the GRADIENTDATA parser, which splits the text at
 * semicolons and turns each complete group of five fields into one band.
 */
#include "skin/model/qGradientData.h"

#include <algorithm>

#include "framework/StrUtils.h"

std::vector<TqGradient>& TqGradArray::Edit()
{
    // A holder with no list gets a new one, and a list shared with other copies is copied first,
    // so an edit never changes the bands other sections see.
    if (!F)
        F = std::make_shared<std::vector<TqGradient>>();
    else if (F.use_count() > 1)
        F = std::make_shared<std::vector<TqGradient>>(*F);
    return *F;
}

const String& TqGradientText::Str() const
{
    static const String none;
    return F ? *F : none;
}

void ParseGradientData(const String& Text, TqGradArray& Bands)
{
    Bands.clear();
    std::vector<String> fields;
    std::size_t start = 0;
    while (start <= Text.size()) {
        std::size_t end = Text.find(';', start);
        if (end == String::npos)
            end = Text.size();
        if (end > start)
            fields.push_back(Text.substr(start, end - start));
        start = end + 1;
    }
    std::vector<TqGradient> bands;
    bands.reserve(fields.size() / 5);
    try {
        for (std::size_t b = 0; b + 5 <= fields.size(); b += 5) {
            TqGradient band;
            band.Color1 = StrToInt(fields[b]);
            band.Color2 = StrToInt(fields[b + 1]);
            band.Percent = std::clamp(StrToInt(fields[b + 2]), 0, 100);   // a share of the width
            band.Mode = StrToInt(fields[b + 3]);
            bands.push_back(band);
        }
    } catch (...) {
        // The holder is built from the groups parsed so far before rethrowing, so Bands keeps the
        // bands that came before the failing group.
        Bands = TqGradArray(std::move(bands));   // the bands before the field
        throw;
    }
    Bands = TqGradArray(std::move(bands));
}
