// Bounded randomized runs over the skin formats, with fixed seeds: generated
// inputs whose expected result the generator knows, and damaged ones that
// must end in one of the formats' errors, never a crash or a leak (the host
// tree runs them under AddressSanitizer and UndefinedBehaviorSanitizer).
#include <gtest/gtest.h>

#include <random>

#include "../support/SkinPackBuilder.h"
#include "../support/SkinPictureBuilder.h"
#include "../support/WarningRecorder.h"
#include "framework/ZDecompressionStream.h"
#include "skin/paint/qGradient.h"
#include "skin/model/qSkinOptions.h"
#include "skin/model/qOptionsText.h"
#include "skin/model/zqSkinPack.h"

namespace {

using TRandom = std::mt19937;

// Both ends of the range are inclusive, and a fresh distribution is built on every call, so each
// draw depends only on the engine's state; a fixed seed therefore replays the same inputs run for
// run.
int Between(TRandom& R, int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(R); }

std::string RandomBytes(TRandom& R, std::size_t Size)
{
    std::string s(Size, '\0');
    for (char& c : s)
        c = static_cast<char>(Between(R, 0, 255));
    return s;
}

// Damages Bytes: flips, overwrites, cuts or inserts a few bytes.
std::string Mutate(TRandom& R, std::string Bytes)
{
    const int changes = Between(R, 1, 4);
    for (int i = 0; i < changes; ++i) {
        // An empty string cannot give a valid range 0..size-1, so its position is 0; there the
        // flip and overwrite cases do nothing, a cut keeps it empty and only an insert changes it.
        const std::size_t at = Bytes.empty() ? 0 : static_cast<std::size_t>(Between(R, 0, int(Bytes.size()) - 1));
        switch (Between(R, 0, 3)) {
        case 0:
            if (!Bytes.empty())
                Bytes[at] = static_cast<char>(Bytes[at] ^ (1 << Between(R, 0, 7)));
            break;
        case 1:
            // An overwrite may draw the byte already there, so a "damaged" input can equal the
            // good one; the callers therefore let damaged runs succeed.
            if (!Bytes.empty())
                Bytes[at] = static_cast<char>(Between(R, 0, 255));
            break;
        case 2:
            // A cut drops everything from the position on, so at 0 it empties the string.
            Bytes.resize(at);
            break;
        default:
            Bytes.insert(at, RandomBytes(R, static_cast<std::size_t>(Between(R, 1, 8))));
            break;
        }
    }
    return Bytes;
}

// Copies the stream's whole contents, from Memory() for Size() bytes, whatever its current
// position.
String StreamText(TMemoryStream& S) { return String(static_cast<const char*>(S.Memory()), static_cast<std::size_t>(S.Size())); }

}   // namespace

TEST(SkinFuzz, Containers)
{
    // Failures print the run number, and with this seed the same run can be replayed.
    TRandom r(1234);
    skintest::TWarningRecorder warnings;
    int damagedOk = 0;
    for (int run = 0; run < 100000; ++run) {
        std::vector<skintest::TPackEntry> entries;
        const int count = Between(r, 0, 4);
        for (int i = 0; i < count; ++i) {
            // Only the first entry can be "Options.dat", so a container has at most one; the
            // checks below expect it in Options and every other entry in Files.
            std::string name = i == 0 && Between(r, 0, 1) ? "Options.dat" : "P" + std::to_string(i) + ".BMP";
            entries.push_back({name, RandomBytes(r, static_cast<std::size_t>(Between(r, 0, 40)))});
        }
        const std::string good = skintest::PackEntries(entries);
        TMemoryStream source;
        TzqSkinConvertor reader;
        // Odd runs are damaged and even runs are left as generated.
        const bool damage = run % 2 == 1;
        const std::string bytes = damage ? Mutate(r, good) : good;
        source.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
        reader.SetSource(&source);
        // Only these two error types are allowed, and only for damaged runs; any other exception
        // leaves the test and fails it.
        try {
            reader.Unpack();
        } catch (const EReadError&) {
            ASSERT_TRUE(damage) << run;
            continue;
        } catch (const EZDecompressionError&) {
            ASSERT_TRUE(damage) << run;
            continue;
        }
        // A damaged container that still unpacks is not compared, since the damage may have
        // changed names or data.
        if (damage) {
            ++damagedOk;
            continue;
        }
        // A generated container gives exactly its entries.
        std::size_t item = 0;
        for (const auto& e : entries) {
            if (e.Name == "Options.dat") {
                ASSERT_NE(nullptr, reader.Options);
                ASSERT_EQ(e.Data, StreamText(*reader.Options));
                continue;
            }
            ASSERT_LT(item, reader.Files.size());
            ASSERT_EQ(e.Name, reader.Files[item].Name);
            ASSERT_EQ(e.Data, StreamText(*reader.Files[item].Data));
            ++item;
        }
        // Files must hold no entries beyond the generated ones.
        ASSERT_EQ(item, reader.Files.size());
    }
    EXPECT_GT(damagedOk, 0);   // some damage (in names, say) still reads
}

namespace {

// A BMP of Bits per pixel, rows in either order, with the pixels it holds
// (as 0xRRGGBB) in Expected.
std::string MakeAnyBmp(TRandom& R, int Width, int Height, int Bits, bool TopDown, std::vector<std::uint32_t>& Expected)
{
    // Depths 1, 4 and 8 carry a palette of 2^Bits entries; 16 and above have none.
    const int paletteSize = Bits <= 8 ? (1 << Bits) : 0;
    std::vector<std::uint32_t> palette;
    for (int i = 0; i < paletteSize; ++i)
        palette.push_back(static_cast<std::uint32_t>(Between(R, 0, 0xFFFFFF)));
    // Rows are padded to a multiple of four bytes: width 9 at 4 bits is 36 bits, (36 + 31) / 32 *
    // 4 = 8 bytes.
    const int rowBytes = (Width * Bits + 31) / 32 * 4;
    std::string pixels(static_cast<std::size_t>(rowBytes * Height), '\0');
    Expected.assign(static_cast<std::size_t>(Width * Height), 0);
    for (int y = 0; y < Height; ++y) {
        // Expected is always top row first; a bottom-up file stores picture row y at file row
        // Height - 1 - y.
        const int fileRow = TopDown ? y : Height - 1 - y;
        char* row = pixels.data() + fileRow * rowBytes;
        for (int x = 0; x < Width; ++x) {
            std::uint32_t rgb = 0;
            if (Bits <= 8) {
                const int index = Between(R, 0, paletteSize - 1);
                const int bit = x * Bits;
                // Indices are packed most significant bits first: at 4 bits, x = 0 shifts by 4
                // (high nibble) and x = 1 by 0 (low nibble).
                row[bit / 8] = static_cast<char>(row[bit / 8] | (index << (8 - Bits - bit % 8)));
                rgb = palette[static_cast<std::size_t>(index)];
            } else if (Bits == 16) {
                const int r5 = Between(R, 0, 31), g5 = Between(R, 0, 31), b5 = Between(R, 0, 31);
                // 16-bit pixels are 5-5-5 little-endian; the expected channel scales 5 bits to 8,
                // rounding down: 31 gives 255 and 16 gives 4080 / 31 = 131.
                const int v = (r5 << 10) | (g5 << 5) | b5;
                row[2 * x] = static_cast<char>(v & 0xFF);
                row[2 * x + 1] = static_cast<char>(v >> 8);
                rgb = std::uint32_t((r5 * 255 / 31) << 16 | (g5 * 255 / 31) << 8 | (b5 * 255 / 31));
            } else {
                // 24- and 32-bit pixels store blue, green and red in their first three bytes; the
                // fourth byte of a 32-bit pixel stays 0.
                rgb = static_cast<std::uint32_t>(Between(R, 0, 0xFFFFFF));
                const int bytes = Bits / 8;
                row[bytes * x] = static_cast<char>(rgb & 0xFF);
                row[bytes * x + 1] = static_cast<char>((rgb >> 8) & 0xFF);
                row[bytes * x + 2] = static_cast<char>(rgb >> 16);
            }
            Expected[static_cast<std::size_t>(y * Width + x)] = rgb;
        }
    }
    std::string out = "BM";
    // The pixels start after the 14-byte file header, the 40-byte info header and 4 bytes per
    // palette entry.
    const int offBits = 14 + 40 + 4 * paletteSize;
    skintest::PutInt32(out, offBits + static_cast<int>(pixels.size()));
    skintest::PutInt32(out, 0);
    skintest::PutInt32(out, offBits);
    skintest::PutInt32(out, 40);
    skintest::PutInt32(out, Width);
    // A negative height marks a top-down file.
    skintest::PutInt32(out, TopDown ? -Height : Height);
    skintest::PutInt16(out, 1);
    skintest::PutInt16(out, Bits);
    // Compression, image size, both resolutions and both colour counts are all zero.
    for (int i = 0; i < 6; ++i)
        skintest::PutInt32(out, 0);
    // Each 0x00RRGGBB entry is written through PutInt32.
    for (std::uint32_t c : palette)
        skintest::PutInt32(out, c);
    return out + pixels;
}

}   // namespace

TEST(SkinFuzz, Bitmaps)
{
    TRandom r(99);
    // The depth cycles with run % 6, and damage alternates with run % 2.
    const int depths[] = {1, 4, 8, 16, 24, 32};
    for (int run = 0; run < 100000; ++run) {
        std::vector<std::uint32_t> expected;
        const int w = Between(r, 1, 9), h = Between(r, 1, 5);
        const std::string good = MakeAnyBmp(r, w, h, depths[run % 6], Between(r, 0, 1) == 1, expected);
        const bool damage = run % 2 == 1;
        const std::string bytes = damage ? Mutate(r, good) : good;
        TBitmap bmp;
        try {
            DecodeBmp(reinterpret_cast<const Byte*>(bytes.data()), bytes.size(), bmp);
        } catch (const EInvalidGraphic&) {
            ASSERT_TRUE(damage) << run;
            continue;
        }
        if (damage)
            continue;
        ASSERT_EQ(w, bmp.Width());
        ASSERT_EQ(h, bmp.Height());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // The decoded bitmap is read as three bytes per pixel in blue, green, red order,
                // with scan line y as picture row y.
                const Byte* p = bmp.ScanLine(y) + 3 * x;
                ASSERT_EQ(expected[static_cast<std::size_t>(y * w + x)], std::uint32_t(p[2] << 16 | p[1] << 8 | p[0]))
                    << run << " " << x << "," << y;
            }
    }
}

TEST(SkinFuzz, BitmapSizesAreRefusedBeforeAllocating)
{
    std::vector<std::uint32_t> expected;
    TRandom r(5);
    const std::string good = MakeAnyBmp(r, 4, 4, 24, false, expected);
    struct Field {
        std::size_t Offset;
        std::int64_t Value;
    };
    // Each case overwrites one header field of a valid 4x4 24-bit file at offsets set by
    // MakeAnyBmp: 10 pixel offset, 14 info header size, 18 width, 22 height, 26 planes, 28 bits
    // per pixel, 30 compression; every case must throw EInvalidGraphic.
    const Field fields[] = {
        {18, 16385}, {22, 16385}, {18, 0x7FFFFFFF}, {22, -0x7FFFFFFF}, {18, -4},
        {26, 2},     {28, 12},    {28, 0},         {30, 1},           {10, 0x7FFFFFF0}, {14, 41},
    };
    for (const Field& f : fields) {
        std::string bytes = good;
        std::string value;
        skintest::PutInt32(value, f.Value);
        // Planes and bit count are two-byte fields, so they get only the first two of the four
        // bytes PutInt32 wrote.
        bytes.replace(f.Offset, f.Offset == 26 || f.Offset == 28 ? 2 : 4, value.substr(0, f.Offset == 26 || f.Offset == 28 ? 2 : 4));
        TBitmap bmp;
        EXPECT_THROW(DecodeBmp(reinterpret_cast<const Byte*>(bytes.data()), bytes.size(), bmp), EInvalidGraphic)
            << f.Offset << "=" << f.Value;
    }
    // 8,192 x 8,193 pixels passes the side cap but not the pixel cap; nothing is allocated for it.
    std::string huge = good;
    std::string value;
    skintest::PutInt32(value, 8192);
    skintest::PutInt32(value, 8193);
    // Width and height are replaced together as eight bytes; the file still holds only the 4x4
    // picture's pixel bytes.
    huge.replace(18, 8, value);
    TBitmap bmp;
    EXPECT_THROW(DecodeBmp(reinterpret_cast<const Byte*>(huge.data()), huge.size(), bmp), EInvalidGraphic);
}

TEST(SkinFuzz, Jpegs)
{
    TRandom r(7);
    // Each picture is decoded undamaged exactly once.
    const std::string pictures[] = {skintest::MakeJpeg(8, 8), skintest::MakeJpeg(17, 5, 50), skintest::MakeJpeg(1, 1)};
    int decoded = 0;
    for (int run = 0; run < 100000; ++run) {
        const std::string& good = pictures[run % 3];
        // The first three runs decode each picture as built; every later run decodes a mutated
        // copy.
        const std::string bytes = run < 3 ? good : Mutate(r, good);
        TBitmap bmp;
        try {
            DecodeJpeg(reinterpret_cast<const Byte*>(bytes.data()), bytes.size(), bmp);
            ++decoded;
            // A decode either succeeds with pixels or throws and leaves the bitmap empty.
            ASSERT_FALSE(bmp.Empty());
        } catch (const EInvalidGraphic&) {
            ASSERT_GE(run, 3);
            ASSERT_TRUE(bmp.Empty());
        }
    }
    // The three undamaged decodes must succeed, and mutated ones that still decode also count.
    EXPECT_GE(decoded, 3);
}

TEST(SkinFuzz, GradientTexts)
{
    TRandom r(11);
    // sizeof counts the terminating null, so the draw below stops at size - 2 to leave it out.
    const char alphabet[] = "0123456789;;;-$xAF ";
    for (int run = 0; run < 100000; ++run) {
        TqGradArray bands;
        if (run % 2 == 0) {
            // Generated: the expected bands are known.
            const int count = Between(r, 0, 4);
            std::string text;
            std::vector<TqGradient> expected;
            for (int b = 0; b < count; ++b) {
                TqGradient g{Between(r, 0, 0xFFFFFF), Between(r, 0, 0xFFFFFF), Between(r, -5, 300), Between(r, 0, 3)};
                // Each band is written as Color1;Color2;;Percent;Mode;0; with an empty third
                // field.
                text += std::to_string(g.Color1) + ";" + std::to_string(g.Color2) + ";;" + std::to_string(g.Percent) + ";" +
                        std::to_string(g.Mode) + ";0;";
                // Percent is drawn from -5..300, but the parser must clamp it to 0..100.
                g.Percent = std::clamp(g.Percent, 0, 100);
                expected.push_back(g);
            }
            ParseGradientData(text, bands);
            ASSERT_EQ(expected.size(), bands.size()) << text;
            for (std::size_t i = 0; i < bands.size(); ++i) {
                ASSERT_EQ(expected[i].Color1, bands[i].Color1);
                ASSERT_EQ(expected[i].Percent, bands[i].Percent);
                ASSERT_EQ(expected[i].Mode, bands[i].Mode);
            }
            TBitmap bmp(Between(r, 1, 12), Between(r, 1, 12), TPixelFormat::pf24bit);
            // The rectangle may start left of or above the bitmap, run past it or be inverted
            // (right or bottom below left or top); painting is only required not to crash.
            PaintGradient(&bmp, Rect(Between(r, -3, 5), Between(r, -3, 5), Between(r, 0, 20), Between(r, 0, 20)), bands, 0);
            continue;
        }
        std::string text;
        const int length = Between(r, 0, 30);
        for (int i = 0; i < length; ++i)
            text += alphabet[Between(r, 0, int(sizeof(alphabet)) - 2)];
        // Random text may parse or throw EConvertError; either outcome is allowed and nothing else
        // is checked.
        try {
            ParseGradientData(text, bands);
        } catch (const EConvertError&) {
        }
    }
}

TEST(SkinFuzz, Words)
{
    TRandom r(13);
    const char alphabet[] = "ab!! ,()";
    for (int run = 0; run < 100000; ++run) {
        std::string text;
        const int length = Between(r, 0, 12);
        for (int i = 0; i < length; ++i)
            text += alphabet[Between(r, 0, int(sizeof(alphabet)) - 2)];
        // Both delimiter sets are drawn from the same alphabet, so the characters not in the
        // current set become parts of words.
        const std::string delims = run % 2 ? "!" : " ,()";
        // The reference: split at delimiters, drop empty pieces.
        std::vector<std::string> words;
        std::string current;
        // Appending a delimiter ends the last word, so it is kept as well.
        for (char c : text + delims[0]) {
            if (delims.find(c) != std::string::npos) {
                if (!current.empty())
                    words.push_back(current);
                current.clear();
            } else {
                current += c;
            }
        }
        ASSERT_EQ(static_cast<int>(words.size()), WordCount(text, delims)) << text;
        // n goes one past the last word, where WordAt must give "" and WordStart 0.
        for (int n = 1; n <= static_cast<int>(words.size()) + 1; ++n) {
            const std::string expected = n <= static_cast<int>(words.size()) ? words[static_cast<std::size_t>(n - 1)] : "";
            ASSERT_EQ(expected, WordAt(n, text, delims)) << text << " " << n;
            // WordStart is 1-based: for " ab" with delimiters " ,()" the word "ab" starts at 2,
            // hence start - 1 below.
            const int start = WordStart(n, text, delims);
            if (!expected.empty())
                ASSERT_EQ(expected, text.substr(static_cast<std::size_t>(start - 1), expected.size()));
            else
                ASSERT_EQ(0, start);
        }
    }
}
