#pragma once
// Pictures made by the tests: BMP files written byte by byte and JPEG
// pictures through libjpeg's encoder. Header only, for both trees.

#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "SkinPackBuilder.h"
#include "tests/support/JpegEncode.h"

namespace skintest {

inline void PutInt16(std::string& Out, int Value)
{
    Out += static_cast<char>(Value & 0xFF);
    Out += static_cast<char>((Value >> 8) & 0xFF);
}

// The colour of pixel X, Y of the test pictures: a pattern that differs
// from pixel to pixel, as (R, G, B).
inline std::uint32_t TestPixel(int X, int Y) { return ((X * 7) & 0xFF) | (((Y * 13) & 0xFF) << 8) | (((X + Y) & 0xFF) << 16); }

// A 24-bit bottom-up BMP of Pixel's colours (TestPixel by default).
inline std::string MakeBmp(int Width, int Height, std::uint32_t (*Pixel)(int X, int Y) = TestPixel)
{
    const int rowBytes = (Width * 3 + 3) / 4 * 4;
    std::string out = "BM";
    PutInt32(out, 14 + 40 + rowBytes * Height);
    PutInt32(out, 0);
    PutInt32(out, 14 + 40);
    PutInt32(out, 40);
    PutInt32(out, Width);
    PutInt32(out, Height);
    PutInt16(out, 1);
    PutInt16(out, 24);
    for (int i = 0; i < 6; ++i)
        PutInt32(out, 0);
    for (int y = Height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < Width; ++x) {
            const std::uint32_t c = Pixel(x, y);
            row += static_cast<char>((c >> 16) & 0xFF);
            row += static_cast<char>((c >> 8) & 0xFF);
            row += static_cast<char>(c & 0xFF);
        }
        row.resize(static_cast<std::size_t>(rowBytes), '\0');
        out += row;
    }
    return out;
}

// How MakeJpeg lays out the coded data.
enum class TJpegLayout {
    Baseline,      // one interleaved scan
    Progressive,   // the encoder's own progressive scans
    DcOnly,        // progressive, a single scan of the DC coefficients and nothing more
    WholeScans,    // progressive, a DC scan, then each component's AC coefficients in one scan at full precision
};

// A colour JPEG of a plain grey picture.
inline std::string MakeJpeg(int Width, int Height, int Quality = 90, TJpegLayout Layout = TJpegLayout::Baseline)
{
    jpeg_scan_info scans[4]{};
    const auto layOut = [&](jpeg_compress_struct& c) {
        if (Layout == TJpegLayout::Progressive) {
            jpeg_simple_progression(&c);
        } else if (Layout == TJpegLayout::DcOnly || Layout == TJpegLayout::WholeScans) {
            scans[0].comps_in_scan = 3;
            for (int i = 0; i < 3; ++i)
                scans[0].component_index[i] = i;
            for (int i = 1; i < 4; ++i) {
                scans[i].comps_in_scan = 1;
                scans[i].component_index[0] = i - 1;
                scans[i].Ss = 1;
                scans[i].Se = 63;
            }
            c.scan_info = scans;
            c.num_scans = Layout == TJpegLayout::DcOnly ? 1 : 4;
        }
    };
    const std::string row(static_cast<std::size_t>(Width) * 3, '\x80');
    return jpegtest::EncodeJpeg(
        Width, Height, Quality, [&](int) { return reinterpret_cast<const unsigned char*>(row.data()); }, layOut);
}

// Jpeg (a WholeScans picture) with its last scan, and the tables written
// before it, repeated Times more times before the end marker: a scan that
// may come again (full precision), each time over the whole picture.
inline std::string RepeatLastScan(const std::string& Jpeg, int Times)
{
    std::vector<std::size_t> sos;
    for (std::size_t at = Jpeg.find("\xFF\xDA"); at != std::string::npos; at = Jpeg.find("\xFF\xDA", at + 2))
        sos.push_back(at);
    const std::size_t eoi = Jpeg.rfind("\xFF\xD9");
    if (sos.size() < 2 || eoi == std::string::npos)
        return Jpeg;
    // The previous scan's coded data ends at its first marker (0xFF followed
    // by neither a stuffed 0 nor a restart marker).
    const std::size_t before = sos[sos.size() - 2];
    std::size_t start = before + 2 + (std::size_t(static_cast<unsigned char>(Jpeg[before + 2])) << 8 |
                                      static_cast<unsigned char>(Jpeg[before + 3]));
    for (; start + 1 < eoi; ++start) {
        const auto next = static_cast<unsigned char>(Jpeg[start + 1]);
        if (static_cast<unsigned char>(Jpeg[start]) == 0xFF && next != 0 && (next < 0xD0 || next > 0xD7))
            break;
    }
    const std::string scan = Jpeg.substr(start, eoi - start);
    std::string out = Jpeg.substr(0, eoi);
    for (int i = 0; i < Times; ++i)
        out += scan;
    return out + Jpeg.substr(eoi);
}

// The options lines a skin needs to draw a form's frame and close button:
// GLOBALINFO names the master bitmap MASTER.BMP (FrameMasterBmp) and takes
// the close button from it, FORM its frame. Appended to a test's options
// (a section written twice is read as one).
inline const char* const FrameSkinLines = "[GLOBALINFO]\r\nMASTERBITMAP=MASTER.BMP\r\nBICONCLOSE=#(0,0,48,16)(3,1)\r\n"
                                          "[FORM]\r\nBORDERSMASK=#(0,16,48,64)(1,1)\r\n";
inline std::string FrameMasterBmp() { return MakeBmp(48, 64); }

}   // namespace skintest
