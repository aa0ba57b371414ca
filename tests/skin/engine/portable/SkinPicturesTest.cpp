// The skin pictures' BMP decoder on pixel layouts the randomized runs do not
// make: bit-field masks of 16 and 32 bits, and pictures without pixels.
#include <gtest/gtest.h>

#include "../../support/SkinPictureBuilder.h"
#include "skin/model/qSkinPictures.h"

namespace {

// A one-pixel BMP of Bits per pixel with bit-field masks after a 40-byte header.
std::string BitFieldBmp(int Bits, std::uint32_t Red, std::uint32_t Green, std::uint32_t Blue, std::uint32_t Pixel)
{
    std::string out = "BM";
    skintest::PutInt32(out, 14 + 40 + 12 + 4);
    skintest::PutInt32(out, 0);
    skintest::PutInt32(out, 14 + 40 + 12);
    skintest::PutInt32(out, 40);
    skintest::PutInt32(out, 1);
    skintest::PutInt32(out, 1);
    out += std::string("\x01\x00", 2);
    out += static_cast<char>(Bits);
    out += '\0';
    skintest::PutInt32(out, 3);   // BI_BITFIELDS
    for (int i = 0; i < 5; ++i)
        skintest::PutInt32(out, 0);
    skintest::PutInt32(out, Red);
    skintest::PutInt32(out, Green);
    skintest::PutInt32(out, Blue);
    skintest::PutInt32(out, Pixel);   // 16-bit pixels use the first two bytes, the rest pads the row
    return out;
}

std::uint32_t Decode(const std::string& Bytes, int& Width)
{
    TBitmap bmp;
    DecodeBmp(reinterpret_cast<const Byte*>(Bytes.data()), Bytes.size(), bmp);
    Width = bmp.Width();
    if (bmp.Empty())
        return 0;
    const Byte* p = bmp.ScanLine(0);
    return std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
}

}   // namespace

TEST(SkinPictures, BitFields)
{
    int width = 0;
    // 5-6-5: full red and green, no blue.
    EXPECT_EQ(0xFFFF00u, Decode(BitFieldBmp(16, 0xF800, 0x07E0, 0x001F, 0xFFE0), width));
    EXPECT_EQ(1, width);
    // 32 bits with the channels in the three high bytes.
    EXPECT_EQ(0x112233u, Decode(BitFieldBmp(32, 0xFF000000u, 0x00FF0000, 0x0000FF00, 0x11223300), width));
    // A mask that is not one run of bits is no bitmap.
    EXPECT_THROW(Decode(BitFieldBmp(16, 0x0F0F, 0x00F0, 0x000F, 0), width), EInvalidGraphic);
    // Bit fields for 24 bits are no bitmap either.
    EXPECT_THROW(Decode(BitFieldBmp(24, 0xFF0000, 0xFF00, 0xFF, 0), width), EInvalidGraphic);
}

// A bitmap of width or height 0 decodes to an empty bitmap, replacing
// what the target held, and takes nothing from the allowance; a negative
// width is no bitmap.
TEST(SkinPictures, NoPixels)
{
    const std::string whole = BitFieldBmp(32, 0xFF0000, 0xFF00, 0xFF, 0);
    const struct {
        const char* Case;
        std::size_t At;        // the header field set
        std::uint32_t Value;
        bool Empty;            // else refused
    } cases[] = {
        {"width 0", 18, 0, true},
        {"height 0", 22, 0, true},
        {"negative width", 18, 0xFFFFFFFFu, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        std::string bytes = whole;
        for (int i = 0; i < 4; ++i)
            bytes[c.At + i] = static_cast<char>(c.Value >> (8 * i));
        TBitmap bmp(3, 3, TPixelFormat::pf24bit);
        Int64 left = 100;
        if (c.Empty) {
            DecodeBmp(reinterpret_cast<const Byte*>(bytes.data()), bytes.size(), bmp, &left);
            EXPECT_TRUE(bmp.Empty());
            EXPECT_EQ(0, bmp.Width());
            EXPECT_EQ(100, left);
        } else {
            EXPECT_THROW(DecodeBmp(reinterpret_cast<const Byte*>(bytes.data()), bytes.size(), bmp, &left),
                         EInvalidGraphic);
        }
        EXPECT_THROW(DecodeJpeg(reinterpret_cast<const Byte*>(bytes.data()), bytes.size(), bmp), EInvalidGraphic);
    }
}

// A JPEG whose data ends before its frame is complete is no picture, though
// the decoder could fill in the rest; the whole one decodes.
TEST(SkinPictures, JpegCutAfterItsFirstRows)
{
    const std::string whole = skintest::MakeJpeg(64, 256);
    TBitmap bmp;
    DecodeJpeg(reinterpret_cast<const Byte*>(whole.data()), whole.size(), bmp);
    EXPECT_EQ(256, bmp.Height());
    ASSERT_GT(whole.size(), 700u);
    for (const std::size_t keep : {whole.size() / 2, whole.size() - 40, std::size_t(700)}) {
        SCOPED_TRACE(keep);
        EXPECT_THROW(DecodeJpeg(reinterpret_cast<const Byte*>(whole.data()), keep, bmp), EInvalidGraphic);
        EXPECT_TRUE(bmp.Empty());
    }
}

// Damaged or incomplete JPEG data never decodes as a whole picture: the
// decoder's warnings about the data are errors, a progressive picture must
// bring every coefficient, and a picture read in several scans whose
// coefficients alone would take more than the decoder may hold is refused
// from its header, and one of more scans than a picture may have (each
// scan read over the whole picture) at the first scan too many. Whole
// pictures of each layout decode.
TEST(SkinPictures, DamagedAndCostlyJpegs)
{
    using skintest::MakeJpeg;
    using skintest::TJpegLayout;
    const std::string whole = MakeJpeg(64, 256);
    const std::string progressive = MakeJpeg(64, 256, 90, TJpegLayout::Progressive);
    const std::string eoi("\xFF\xD9", 2);
    const std::string wholeScans = MakeJpeg(64, 256, 90, TJpegLayout::WholeScans);
    // A progressive picture whose frame claims Width x Height.
    const auto claiming = [&](int Width, int Height) {
        std::string jpeg = MakeJpeg(16, 16, 90, TJpegLayout::Progressive);
        const std::size_t sof = jpeg.find("\xFF\xC2");
        jpeg[sof + 5] = static_cast<char>(Height >> 8);
        jpeg[sof + 6] = static_cast<char>(Height & 0xFF);
        jpeg[sof + 7] = static_cast<char>(Width >> 8);
        jpeg[sof + 8] = static_cast<char>(Width & 0xFF);
        return jpeg;
    };
    std::string flipped = whole;   // a byte of the coded data changed
    flipped[flipped.size() - 100] = static_cast<char>(flipped[flipped.size() - 100] ^ 0x5A);
    const struct {
        const char* Case;
        std::string Bytes;
        int Height;            // 0: refused
        const char* Reason;    // part of the refusal's message
    } cases[] = {
        {"a whole baseline picture", whole, 256, ""},
        {"a whole progressive picture", progressive, 256, ""},
        {"cut in the middle of its data, then an end marker", whole.substr(0, whole.size() / 2) + eoi, 0, "JPEG error"},
        {"cut 40 bytes before its end, then an end marker", whole.substr(0, whole.size() - 40) + eoi, 0, "JPEG error"},
        {"cut after 700 bytes, then an end marker", whole.substr(0, 700) + eoi, 0, "JPEG error"},
        {"cut in a progressive scan, then an end marker", progressive.substr(0, progressive.size() * 3 / 4) + eoi, 0,
         ""},
        {"progressive with only its DC scan", MakeJpeg(64, 256, 90, TJpegLayout::DcOnly), 0, "incomplete"},
        {"a byte of the coded data changed", flipped, 0, ""},
        {"progressive, claiming 4096x4096", claiming(4096, 4096), 0, "memory"},
        {"progressive, claiming 16384x4096", claiming(16384, 4096), 0, "memory"},
        {"progressive, claiming 1024x1024: within what the decoder may hold", claiming(1024, 1024), 0, "JPEG error"},
        {"progressive, its last scan again as many times as a picture may have scans",
         skintest::RepeatLastScan(wholeScans, MaxJpegScans - 4), 256, ""},
        {"progressive, its last scan again once more", skintest::RepeatLastScan(wholeScans, MaxJpegScans - 3), 0,
         "scans"},
        {"progressive, its last scan again 5,000 times", skintest::RepeatLastScan(wholeScans, 5000), 0, "scans"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        TBitmap bmp;
        const auto* data = reinterpret_cast<const Byte*>(c.Bytes.data());
        if (c.Height > 0) {
            ASSERT_NO_THROW(DecodeJpeg(data, c.Bytes.size(), bmp));
            EXPECT_EQ(c.Height, bmp.Height());
            EXPECT_NEAR(0x80, bmp.ScanLine(c.Height - 1)[0], 2);
            continue;
        }
        try {
            DecodeJpeg(data, c.Bytes.size(), bmp);
            ADD_FAILURE() << "decoded " << bmp.Width() << "x" << bmp.Height();
        } catch (const EInvalidGraphic& e) {
            EXPECT_NE(String::npos, e.Message.find(c.Reason)) << e.Message;
        }
        EXPECT_TRUE(bmp.Empty());
    }
}

// Pictures take their pixels from a load's allowance, checked before
// anything is decoded: what is left after each, and a picture it does not
// hold refused, of either kind.
TEST(SkinPictures, PixelAllowance)
{
    const std::string bmp = skintest::MakeBmp(20, 10);
    const std::string jpeg = skintest::MakeJpeg(20, 10);
    const struct {
        const char* Case;
        const std::string& Bytes;
        bool Jpeg;
        Int64 Allowance;
        Int64 Left;   // -1: refused
    } cases[] = {
        {"a bitmap within", bmp, false, 1000, 800},
        {"a bitmap of all that is left", bmp, false, 200, 0},
        {"a bitmap beyond", bmp, false, 199, -1},
        {"a JPEG within", jpeg, true, 1000, 800},
        {"a JPEG beyond", jpeg, true, 199, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        Int64 left = c.Allowance;
        TBitmap out;
        const auto decode = [&] {
            const auto* data = reinterpret_cast<const Byte*>(c.Bytes.data());
            if (c.Jpeg)
                DecodeJpeg(data, c.Bytes.size(), out, &left);
            else
                DecodeBmp(data, c.Bytes.size(), out, &left);
        };
        if (c.Left < 0) {
            EXPECT_THROW(decode(), EInvalidGraphic);
            EXPECT_EQ(c.Allowance, left);
        } else {
            EXPECT_NO_THROW(decode());
            EXPECT_EQ(c.Left, left);
        }
    }
}
