#pragma once
// JPEG files made by the tests through libjpeg's encoder, in memory. Header
// only, for both trees.

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include <jpeglib.h>

namespace jpegtest {

// The JPEG file of a Width x Height colour picture: RowOf(Y) gives row Y,
// three bytes (R, G, B) a pixel. Setup, when given, changes the encoder's
// settings (a scan layout) after the defaults and Quality are set; what it
// points the encoder at must live until this returns.
inline std::string EncodeJpeg(int Width, int Height, int Quality, const std::function<const unsigned char*(int Y)>& RowOf,
                              const std::function<void(jpeg_compress_struct&)>& Setup = {})
{
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = static_cast<JDIMENSION>(Width);
    c.image_height = static_cast<JDIMENSION>(Height);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, Quality, TRUE);
    if (Setup)
        Setup(c);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(RowOf(static_cast<int>(c.next_scanline)));
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::string out(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return out;
}

}   // namespace jpegtest
