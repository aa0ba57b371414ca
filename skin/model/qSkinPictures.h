#pragma once
// The pictures of a skin, decoded by one decoder in both build trees: BMP
// files of every common depth and JPEG pictures. Both are untrusted input:
// every header field is checked against the data before anything is
// allocated, sizes beyond 16,384 pixels a side or 64 megapixels are refused,
// and anything that is not a picture of the kind raises EInvalidGraphic.

#include "framework/Bitmap.h"

// The largest picture a skin may hold.
constexpr int MaxPictureSide = 16384;
constexpr Int64 MaxPicturePixels = Int64(64) << 20;
// The pixels all the pictures of one load may decode to (24 Mpx, 72 MB at
// 24 bits; our own skins decode fewer than 0.1 Mpx).
constexpr Int64 MaxLoadPixels = Int64(24) << 20;
// What the JPEG decoder may hold besides the picture: a progressive or
// multi-scan picture keeps all its coefficients (128 bytes per 8x8 block
// of each component) until its last scan. A picture needing more is refused
// from its header, before the decoder allocates; the decoder is held to a
// little more than this, for its own tables and rows.
constexpr Int64 MaxJpegCoefficientBytes = Int64(16) << 20;
// The scans a JPEG picture may have. Encoders write one, or about ten for a
// progressive colour picture; each scan may be decoded over every block of
// the picture, so the scans bound the decoding time.
constexpr int MaxJpegScans = 100;

// A BMP file (uncompressed, 1, 4, 8, 16, 24 or 32 bits per pixel, rows
// bottom-up or top-down; 16- and 32-bit pixels in their standard layouts or
// with bit-field masks) into a 24-bit bitmap; a width or height of 0 gives
// an empty bitmap (no pixels read). Anything else raises EInvalidGraphic.
// With PixelsLeft, a picture of more pixels than it holds raises
// EInvalidGraphic before anything is allocated, and a decoded picture's
// pixels are taken from it (a load's allowance for all its pictures).
void DecodeBmp(const Byte* Data, std::size_t Size, TBitmap& Bmp, Int64* PixelsLeft = nullptr);

// A JPEG picture (baseline or progressive, grey or colour) into a 24-bit
// bitmap; damaged data raises EInvalidGraphic with the decoder's reason:
// every warning of the decoder about the data (data that ends early, a
// marker inside the coded data, a corrupt code), a progressive picture
// whose scans leave coefficients without data, or a row not produced. A
// multi-scan picture whose coefficients exceed MaxJpegCoefficientBytes is
// refused before it is decoded, and one of more than MaxJpegScans scans as
// soon as the decoder meets the scan past them. PixelsLeft as for DecodeBmp.
void DecodeJpeg(const Byte* Data, std::size_t Size, TBitmap& Bmp, Int64* PixelsLeft = nullptr);

// A JPEG picture held decoded: the skin's large background patterns.
class TJPEGImage : public TPersistent {
public:
    TJPEGImage() = default;

    // From another TJPEGImage: a copy of its picture.
    void Assign(const TPersistent* Source) override;

    void LoadFromBytes(const String& Data, Int64* PixelsLeft = nullptr);
    int Width() const { return FBitmap.Width(); }
    int Height() const { return FBitmap.Height(); }
    bool Empty() const { return FBitmap.Empty(); }
    // The decoded pixels (24 bits).
    TBitmap& Bitmap() { return FBitmap; }
    const TBitmap& Bitmap() const { return FBitmap; }

private:
    TBitmap FBitmap;
};
