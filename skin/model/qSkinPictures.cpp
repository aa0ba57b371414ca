#include "skin/model/qSkinPictures.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

namespace {

[[noreturn]] void NotABitmap()
{
    throw EInvalidGraphic("Bitmap image is not valid");
}

std::uint32_t U32(const Byte* P) { return P[0] | (P[1] << 8) | (P[2] << 16) | (std::uint32_t(P[3]) << 24); }
std::uint16_t U16(const Byte* P) { return static_cast<std::uint16_t>(P[0] | (P[1] << 8)); }

void CheckPictureSize(Int64 Width, Int64 Height)
{
    if (Width < 1 || Height < 1 || Width > MaxPictureSide || Height > MaxPictureSide ||
        Width * Height > MaxPicturePixels)
        throw EInvalidGraphic("Picture size " + std::to_string(Width) + "x" + std::to_string(Height) +
                              " is not supported");
}

const char* const OverAllowance = "The pictures together exceed the pixels a skin may hold";

// Takes a picture's pixels from the allowance (none: no limit); false when
// it does not hold them.
bool TakePixels(Int64* PixelsLeft, Int64 Pixels)
{
    if (PixelsLeft == nullptr)
        return true;
    if (Pixels > *PixelsLeft)
        return false;
    *PixelsLeft -= Pixels;
    return true;
}

// One channel of a bit-field pixel, scaled to 8 bits.
class TChannel {
public:
    explicit TChannel(std::uint32_t Mask)
    {
        if (Mask == 0)
            return;
        while (((Mask >> FShift) & 1u) == 0)
            ++FShift;
        const std::uint32_t bits = Mask >> FShift;
        if ((bits & (bits + 1)) != 0)   // not one run of ones
            NotABitmap();
        FMax = bits;
    }
    Byte Get(std::uint32_t Pixel) const
    {
        if (FMax == 0)
            return 0;
        return static_cast<Byte>(((Pixel >> FShift) & FMax) * 255u / FMax);
    }

private:
    unsigned FShift = 0;
    std::uint32_t FMax = 0;
};

}   // namespace

void DecodeBmp(const Byte* Data, std::size_t Size, TBitmap& Bmp, Int64* PixelsLeft)
{
    if (Size < 14 + 40 || Data[0] != 'B' || Data[1] != 'M')
        NotABitmap();
    const std::uint32_t offBits = U32(Data + 10);
    const std::uint32_t infoSize = U32(Data + 14);
    if (infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 108 && infoSize != 124)
        NotABitmap();
    if (14 + Int64(infoSize) > Int64(Size))
        NotABitmap();
    const Byte* info = Data + 14;
    const Int64 width = static_cast<std::int32_t>(U32(info + 4));
    const Int64 rawHeight = static_cast<std::int32_t>(U32(info + 8));
    const int planes = U16(info + 12);
    const int bits = U16(info + 14);
    const std::uint32_t compression = U32(info + 16);
    const std::uint32_t colorsUsed = U32(info + 32);
    const bool topDown = rawHeight < 0;
    const Int64 height = topDown ? -rawHeight : rawHeight;
    if (planes != 1 || (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32))
        NotABitmap();
    const bool bitFields = compression == 3;
    if (compression != 0 && !(bitFields && (bits == 16 || bits == 32)))
        NotABitmap();
    if (width < 0)
        NotABitmap();
    // A picture without pixels decodes to an empty bitmap, which the skin's
    // reader leaves out (an entry naming it adds nothing); each decoding of
    // it takes nothing from the allowance.
    if (width == 0 || height == 0) {
        Bmp.Assign(nullptr);
        return;
    }
    CheckPictureSize(width, height);
    if (!TakePixels(PixelsLeft, width * height))
        throw EInvalidGraphic(OverAllowance);

    // Colour masks: in the header from 52 bytes on, else just after it.
    Int64 tableStart = 14 + Int64(infoSize);
    std::uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
    if (bits == 32) {
        masks[0] = 0xFF0000;
        masks[1] = 0x00FF00;
        masks[2] = 0x0000FF;
    }
    if (bitFields) {
        const Byte* at = info + 40;
        if (infoSize == 40) {
            if (tableStart + 12 > Int64(Size))
                NotABitmap();
            at = Data + tableStart;
            tableStart += 12;
        }
        for (int i = 0; i < 3; ++i)
            masks[i] = U32(at + 4 * i);
    }
    const TChannel red(masks[0]), green(masks[1]), blue(masks[2]);

    std::uint32_t paletteSize = 0;
    if (bits <= 8) {
        const std::uint32_t most = 1u << bits;
        paletteSize = colorsUsed == 0 ? most : colorsUsed;
        if (paletteSize > most)
            NotABitmap();
    }
    if (tableStart + Int64(paletteSize) * 4 > Int64(offBits))
        NotABitmap();
    const Int64 rowBytes = (width * bits + 31) / 32 * 4;
    if (Int64(offBits) > Int64(Size) || rowBytes * height > Int64(Size) - Int64(offBits))
        NotABitmap();

    const Byte* palette = Data + tableStart;
    Bmp.Assign(nullptr);
    Bmp.SetPixelFormat(TPixelFormat::pf24bit);
    Bmp.SetSize(static_cast<int>(width), static_cast<int>(height));
    const TBitmapRows rows = Bmp.Rows();
    for (Int64 y = 0; y < height; ++y) {
        const Byte* src = Data + offBits + rowBytes * (topDown ? y : height - 1 - y);
        Byte* dst = rows[static_cast<int>(y)];
        for (Int64 x = 0; x < width; ++x, dst += 3) {
            if (bits <= 8) {
                const Int64 bit = x * bits;
                const unsigned index = (src[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                if (index < paletteSize)
                    std::memcpy(dst, palette + 4 * index, 3);
                else
                    dst[0] = dst[1] = dst[2] = 0;
            } else if (bits == 24) {
                std::memcpy(dst, src + 3 * x, 3);
            } else {
                const std::uint32_t pixel = bits == 16 ? U16(src + 2 * x) : U32(src + 4 * x);
                dst[0] = blue.Get(pixel);
                dst[1] = green.Get(pixel);
                dst[2] = red.Get(pixel);
            }
        }
    }
}

namespace {

struct TJpegError {
    jpeg_error_mgr Manager;
    std::jmp_buf Jump;
    char Text[JMSG_LENGTH_MAX];
    bool TooManyScans;
};

void JpegErrorExit(j_common_ptr Info)
{
    auto* error = reinterpret_cast<TJpegError*>(Info->err);
    Info->err->format_message(Info, error->Text);
    std::longjmp(error->Jump, 1);
}

void JpegOutputMessage(j_common_ptr) {}

// A warning about the data (level -1) is an error: the decoder would fill
// in what is missing or corrupt and call the picture whole. Trace messages
// (levels above 0) pass.
void JpegEmitMessage(j_common_ptr Info, int Level)
{
    if (Level < 0)
        JpegErrorExit(Info);
}

// Called by the decoder as it reads a multi-scan picture's data, before
// each part of a scan: ends the decoding at the scan past MaxJpegScans.
void JpegProgress(j_common_ptr Info)
{
    const auto* decoder = reinterpret_cast<j_decompress_ptr>(Info);
    if (decoder->input_scan_number <= MaxJpegScans)
        return;
    auto* error = reinterpret_cast<TJpegError*>(Info->err);
    error->TooManyScans = true;
    std::longjmp(error->Jump, 1);
}

// The bytes the decoder keeps for the coefficients of a picture read in
// several scans (the whole picture, every component's blocks rounded up to
// its sampling factors); 0 for a single-scan picture, decoded row by row.
Int64 CoefficientBytes(const jpeg_decompress_struct& Info)
{
    if (!Info.progressive_mode && Info.comps_in_scan >= Info.num_components)
        return 0;
    Int64 bytes = 0;
    for (int c = 0; c < Info.num_components; ++c) {
        const jpeg_component_info& comp = Info.comp_info[c];
        const auto roundUp = [](Int64 N, Int64 Step) { return Step > 0 ? (N + Step - 1) / Step * Step : N; };
        bytes += roundUp(comp.width_in_blocks, comp.h_samp_factor) * roundUp(comp.height_in_blocks, comp.v_samp_factor) *
                 Int64(sizeof(JBLOCK));
    }
    return bytes;
}

// False when a progressive picture's scans left a coefficient of some
// component without its last bit (or without any data).
bool ScansComplete(const jpeg_decompress_struct& Info)
{
    if (!Info.progressive_mode || Info.coef_bits == nullptr)
        return true;
    for (int c = 0; c < Info.num_components; ++c)
        for (int k = 0; k < DCTSIZE2; ++k)
            if (Info.coef_bits[c][k] != 0)
                return false;
    return true;
}

// Decodes into Bmp; false with Error's text set when libjpeg gave up. No
// object with a destructor lives in this frame, so the jump back is safe.
enum class TJpegRefusal { None, TooLarge, OverAllowance, TooMuchMemory, TooManyScans, Incomplete };

bool DecodeJpegInto(const Byte* Data, std::size_t Size, TBitmap& Bmp, TJpegError& Error, TJpegRefusal& Refusal,
                    Int64* PixelsLeft)
{
    jpeg_decompress_struct info;
    std::memset(&info, 0, sizeof(info));
    info.err = jpeg_std_error(&Error.Manager);
    Error.Manager.error_exit = JpegErrorExit;
    Error.Manager.output_message = JpegOutputMessage;
    Error.Manager.emit_message = JpegEmitMessage;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = JpegProgress;
    if (setjmp(Error.Jump) != 0) {
        jpeg_destroy_decompress(&info);
        if (Error.TooManyScans)
            Refusal = TJpegRefusal::TooManyScans;
        return false;
    }
    jpeg_create_decompress(&info);
    info.progress = &progress;
    // Whatever the header says, the decoder's own arrays stay within this.
    info.mem->max_memory_to_use = static_cast<long>(MaxJpegCoefficientBytes + (Int64(4) << 20));
    jpeg_mem_src(&info, const_cast<unsigned char*>(Data), static_cast<unsigned long>(Size));
    jpeg_read_header(&info, TRUE);
    const Int64 w = info.image_width;
    const Int64 h = info.image_height;
    Refusal = TJpegRefusal::None;
    if (w < 1 || h < 1 || w > MaxPictureSide || h > MaxPictureSide || w * h > MaxPicturePixels)
        Refusal = TJpegRefusal::TooLarge;
    else if (CoefficientBytes(info) > MaxJpegCoefficientBytes)
        Refusal = TJpegRefusal::TooMuchMemory;
    else if (!TakePixels(PixelsLeft, w * h))
        Refusal = TJpegRefusal::OverAllowance;
    if (Refusal != TJpegRefusal::None) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_EXT_BGR;
    // A multi-scan picture is read whole here, so its scans can be checked.
    jpeg_start_decompress(&info);
    bool whole = ScansComplete(info);
    if (whole) {
        try {
            Bmp.SetSize(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
        } catch (...) {
            jpeg_destroy_decompress(&info);
            throw;
        }
        const TBitmapRows rows = Bmp.Rows();
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = rows[static_cast<int>(info.output_scanline)];
            if (jpeg_read_scanlines(&info, &row, 1) != 1)
                break;
        }
        whole = info.output_scanline == info.output_height;
    }
    if (whole)
        jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    if (!whole)
        Refusal = TJpegRefusal::Incomplete;
    return whole;
}

}   // namespace

void DecodeJpeg(const Byte* Data, std::size_t Size, TBitmap& Bmp, Int64* PixelsLeft)
{
    if (Size < 4 || Data[0] != 0xFF || Data[1] != 0xD8)
        throw EInvalidGraphic("JPEG error #53: not a JPEG file");
    Bmp.Assign(nullptr);
    Bmp.SetPixelFormat(TPixelFormat::pf24bit);
    TJpegError error{};
    TJpegRefusal refusal = TJpegRefusal::None;
    if (!DecodeJpegInto(Data, Size, Bmp, error, refusal, PixelsLeft)) {
        Bmp.Assign(nullptr);
        switch (refusal) {
        case TJpegRefusal::TooLarge:
            throw EInvalidGraphic("JPEG picture is too large");
        case TJpegRefusal::OverAllowance:
            throw EInvalidGraphic(OverAllowance);
        case TJpegRefusal::TooMuchMemory:
            throw EInvalidGraphic("JPEG picture needs more memory to decode than a skin picture may take");
        case TJpegRefusal::TooManyScans:
            throw EInvalidGraphic("JPEG picture has more scans than a picture needs");
        case TJpegRefusal::Incomplete:
            throw EInvalidGraphic("JPEG picture is incomplete");
        case TJpegRefusal::None:
            break;
        }
        throw EInvalidGraphic(String("JPEG error: ") + error.Text);
    }
}

void TJPEGImage::Assign(const TPersistent* Source)
{
    if (const auto* other = dynamic_cast<const TJPEGImage*>(Source)) {
        FBitmap.Assign(&other->FBitmap);
        return;
    }
    TPersistent::Assign(Source);
}

void TJPEGImage::LoadFromBytes(const String& Data, Int64* PixelsLeft)
{
    DecodeJpeg(reinterpret_cast<const Byte*>(Data.data()), Data.size(), FBitmap, PixelsLeft);
}
