/*
 * Builds a 32 by 16 RGB picture whose halves differ in colour, compresses it at quality 95 through
 * the tests' encoder, and decodes it again with libjpeg from memory. The decoder is driven in
 * libjpeg's required order: create, set the source, read the header, start, read scanlines,
 * finish, destroy. Only columns away from the colour edge are compared.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "tests/support/JpegEncode.h"

namespace {

constexpr int Width = 32;
constexpr int Height = 16;

// Left half red, right half blue.
std::vector<unsigned char> TestPicture()
{
    std::vector<unsigned char> rgb(Width * Height * 3);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            // Pixels are three bytes wide and stored row by row; for example, x 3 at y 1 starts at
            // (1*32+3)*3 = 105.
            unsigned char* p = &rgb[(y * Width + x) * 3];
            p[0] = x < Width / 2 ? 220 : 20;
            p[1] = 30;
            p[2] = x < Width / 2 ? 20 : 220;
        }
    return rgb;
}

std::vector<unsigned char> Compress(const std::vector<unsigned char>& rgb)
{
    // The row callback returns the start of row Y, a stride of Width*3 = 96 bytes.
    const std::string jpeg = jpegtest::EncodeJpeg(Width, Height, 95, [&](int Y) { return &rgb[Y * Width * 3]; });
    return std::vector<unsigned char>(jpeg.begin(), jpeg.end());
}

} // namespace

// Skins carry JPEG pictures; check the static libjpeg decodes what its own
// compressor wrote, close to the original colours.
TEST(Jpeg, DecodesWhatItEncoded)
{
    const std::vector<unsigned char> original = TestPicture();
    const std::vector<unsigned char> jpeg = Compress(original);
    ASSERT_GT(jpeg.size(), 100u);
    // 0xFF 0xD8 is JPEG's start-of-image marker.
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);

    jpeg_decompress_struct d{};
    jpeg_error_mgr err{};
    d.err = jpeg_std_error(&err);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    ASSERT_EQ(jpeg_read_header(&d, TRUE), JPEG_HEADER_OK);
    jpeg_start_decompress(&d);
    ASSERT_EQ(d.output_width, static_cast<JDIMENSION>(Width));
    ASSERT_EQ(d.output_height, static_cast<JDIMENSION>(Height));
    ASSERT_EQ(d.output_components, 3);
    std::vector<unsigned char> decoded(Width * Height * 3);
    while (d.output_scanline < d.output_height) {
        // One row is read per call, at the decoder's current scanline, so each row lands at its
        // own offset.
        JSAMPROW row = &decoded[d.output_scanline * Width * 3];
        jpeg_read_scanlines(&d, &row, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);

    // Away from the colour edge the pixels match within JPEG's loss.
    for (int y = 0; y < Height; ++y)
        for (int x : {2, 5, 26, 29})
            for (int ch = 0; ch < 3; ++ch) {
                // The compared columns 2, 5, 26 and 29 lie at least ten pixels from the edge
                // between x 15 and x 16.
                const int i = (y * Width + x) * 3 + ch;
                EXPECT_NEAR(decoded[i], original[i], 12) << "x " << x << " y " << y << " channel " << ch;
            }
}
