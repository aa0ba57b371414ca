/*
 * Keeps a bitmap's pixels in a DIB section made by NewImage, with FBits pointing at the bitmap's
 * bottom row inside a section that may be larger than the bitmap. Every change of size or format
 * goes through NewImage or ClearInImage, and the public setters then call Changed to fire
 * OnChange. TBitmapCanvas selects the same section into a memory DC on demand; the bitmap makes
 * that DC let go before it replaces the section or hands out its handle. Reads and copies of the
 * pixels call GdiFlush first, so that queued canvas drawing has landed. Files, byte strings and
 * resources all end in LoadFromDib, which checks the header against the data's length before
 * copying rows or letting SetDIBits convert them.
 */
#include "framework/Bitmap.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "framework/Codepage.h"

// The canvas of a bitmap: a memory DC with the bitmap's DIB section
// selected. It holds the DIB section while selected, so the bitmap may
// replace its pixels at any time: it lets the DC go first (FreeHandle).
class TBitmapCanvas : public TCanvas {
public:
    explicit TBitmapCanvas(TBitmap* Owner) : FBitmap(Owner) {}
    ~TBitmapCanvas() override { FreeHandle(); }

protected:
    // The DC keeps its own reference to the section in FSelectedImage, so the section outlives a
    // NewImage that replaces FImage while it is still selected. An empty bitmap leaves the DC with
    // its default bitmap.
    void CreateHandle() override
    {
        HDC dc = CreateCompatibleDC(nullptr);
        if (dc == nullptr)
            throw EOutOfResources("Cannot create a memory device context");
        if (FBitmap->FImage) {
            SelectObject(dc, FBitmap->FImage.get());
            FSelectedImage = FBitmap->FImage;
        }
        AttachHandle(dc, true);
    }

    // The DC is deleted before the reference is dropped, so the section is never freed while it is
    // still selected into the DC.
    void DestroyHandle(HDC DC) override
    {
        DeleteDC(DC);
        FSelectedImage.reset();
    }

private:
    TBitmap* FBitmap;
    TSharedGdiObject FSelectedImage;
};

namespace {

constexpr WORD BmpSignature = 0x4D42;   // "BM"

// Rounds each row up to a multiple of 4 bytes: 5 pixels at 3 bytes are 15 bytes, padded to 16.
int RowBytesOf(int Width, int BytesPerPixel) { return (Width * BytesPerPixel + 3) & ~3; }

// Reads a little-endian value at Offset of Data.
template <class T>
T ReadAt(const Byte* Data, std::size_t Offset)
{
    // memcpy reads a value at any Offset, whatever its alignment.
    T v;
    std::memcpy(&v, Data + Offset, sizeof v);
    return v;
}

// A file handle closed at the end of the scope.
class TFileHandle {
public:
    explicit TFileHandle(HANDLE H) : FHandle(H) {}
    ~TFileHandle()
    {
        if (FHandle != INVALID_HANDLE_VALUE)
            CloseHandle(FHandle);
    }
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;
    HANDLE Get() const { return FHandle; }
    bool Valid() const { return FHandle != INVALID_HANDLE_VALUE; }

private:
    HANDLE FHandle;
};

} // namespace

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int Width, int Height, TPixelFormat Format)
{
    NewImage(Width, Height, Format, false);
}

TBitmap::~TBitmap()
{
    // The canvas goes first: its DC holds the DIB section.
    FCanvas.reset();
}

void TBitmap::Changed()
{
    if (OnChange)
        OnChange(this);
}

void TBitmap::ReleaseCanvasHandle()
{
    if (FCanvas)
        FCanvas->FreeHandle();
}

int TBitmap::RowBytes() const { return RowBytesOf(FImageWidth, BytesPerPixel()); }

// Reads the old image through the F fields and RowBytes, which still describe that image until the
// assignments after ReleaseCanvasHandle. A zero-size request leaves image null, so every size
// field ends at 0.
void TBitmap::NewImage(int Width, int Height, TPixelFormat Format, bool KeepPixels, int ImageWidth,
                       int ImageHeight)
{
    if (Width < 0 || Height < 0)
        throw EInvalidGraphic("Invalid bitmap size");
    // The ImageWidth and ImageHeight defaults of 0 give a section exactly the bitmap's size.
    // SetSize and SetPixelFormat therefore drop any spare room.
    ImageWidth = std::max(ImageWidth, Width);
    ImageHeight = std::max(ImageHeight, Height);
    const int bpp = Format == TPixelFormat::pf24bit ? 3 : 4;
    TSharedGdiObject image;
    Byte* imageBits = nullptr;
    Byte* bits = nullptr;
    if (Width > 0 && Height > 0) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = ImageWidth;
        info.bmiHeader.biHeight = ImageHeight;   // bottom-up, as .bmp files store rows
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = static_cast<WORD>(bpp * 8);
        info.bmiHeader.biCompression = BI_RGB;
        void* p = nullptr;
        image = ShareGdiObject(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &p, nullptr, 0), "a bitmap");
        imageBits = static_cast<Byte*>(p);
        const int newStride = RowBytesOf(ImageWidth, bpp);
        // Row 0 is the DIB section's top row, as drawing puts it: the
        // bitmap's bottom row lies above the section's spare rows.
        bits = imageBits + static_cast<std::size_t>(ImageHeight - Height) * newStride;
        if (KeepPixels && FBits != nullptr) {
            // Queued canvas drawing must reach the old pixels before they are copied.
            GdiFlush();
            const int oldBpp = BytesPerPixel();
            const int oldStride = RowBytes();
            const int rows = std::min(Height, FHeight);
            const int cols = std::min(Width, FWidth);
            // Rows are counted from the top for both images, so the kept region is anchored at the
            // top-left corner. Rows and columns beyond either size are skipped.
            for (int r = 0; r < rows; ++r) {
                const Byte* from = FBits + static_cast<std::size_t>(FHeight - 1 - r) * oldStride;
                Byte* to = bits + static_cast<std::size_t>(Height - 1 - r) * newStride;
                if (oldBpp == 3 && bpp == 3) {
                    // 24 bits to 24 bits: the row's pixels are one run.
                    std::memcpy(to, from, static_cast<std::size_t>(cols) * 3);
                    continue;
                }
                for (int c = 0; c < cols; ++c)
                    std::memcpy(to + c * bpp, from + c * oldBpp, 3);
            }
        }
    }
    // The canvas releases its DC before FImage changes, so that the next CreateHandle selects the
    // new section.
    ReleaseCanvasHandle();
    FImage = std::move(image);
    FImageBits = imageBits;
    FBits = bits;
    FWidth = FImage ? Width : 0;
    FHeight = FImage ? Height : 0;
    FImageWidth = FImage ? ImageWidth : 0;
    FImageHeight = FImage ? ImageHeight : 0;
    FFormat = Format;
}

void TBitmap::Assign(const TPersistent* Source)
{
    if (Source == nullptr) {
        NewImage(0, 0, FFormat, false);
        Changed();
        return;
    }
    // A source that is not a TBitmap goes to the base class. Assigning a bitmap to itself returns
    // early, without firing OnChange.
    const auto* b = dynamic_cast<const TBitmap*>(Source);
    if (b == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    if (b == this)
        return;
    NewImage(b->FWidth, b->FHeight, b->FFormat, false);
    if (FBits != nullptr) {
        GdiFlush();
        // Row by row: the source's rows may be longer (SetSizeCleared).
        const std::size_t stride = RowBytes();
        const std::size_t from = b->RowBytes();
        for (int r = 0; r < FHeight; ++r)
            std::memcpy(FBits + r * stride, b->FBits + r * from, stride);
    }
    FTransparent = b->FTransparent;
    FTransparentColor = b->FTransparentColor;
    Changed();
}

void TBitmap::SetSize(int Width, int Height)
{
    // An unchanged size neither reallocates nor fires OnChange.
    if (Width == FWidth && Height == FHeight)
        return;
    NewImage(Width, Height, FFormat, true);
    Changed();
}

namespace {

// Rounds a size up to a multiple of SizeStep: 100 becomes 128, 128 stays 128, and 0 stays 0.
int RoomFor(int Size) { return (Size + TBitmap::SizeStep - 1) / TBitmap::SizeStep * TBitmap::SizeStep; }

} // namespace

bool TBitmap::ImageFits(int Width, int Height) const
{
    // For a size of 100, the section fits when it is 100 to 192 pixels that way. A section 200
    // wide is replaced by one 128 wide.
    const auto holds = [](int Image, int Size) { return Image >= Size && Image <= RoomFor(Size) + SizeStep; };
    return FImage && holds(FImageWidth, Width) && holds(FImageHeight, Height);
}

// A zero or negative size empties the bitmap. OnChange fires in every case, even when the size is
// unchanged.
void TBitmap::SetSizeCleared(int Width, int Height)
{
    if (Width <= 0 || Height <= 0)
        NewImage(0, 0, FFormat, false);
    else if (ImageFits(Width, Height))
        ClearInImage(Width, Height);
    else
        NewImage(Width, Height, FFormat, false, RoomFor(Width), RoomFor(Height));   // black already
    Changed();
}

// Never shrinks the section. With a 256x64 section and a request for 100x100, the height no longer
// fits, so the new section is 256x128 and keeps the old width.
void TBitmap::SetSizeClearedKeepingImage(int Width, int Height)
{
    if (Width <= 0 || Height <= 0)
        NewImage(0, 0, FFormat, false);
    else if (FImage && FImageWidth >= Width && FImageHeight >= Height)
        ClearInImage(Width, Height);
    else
        NewImage(Width, Height, FFormat, false, std::max(FImageWidth, RoomFor(Width)),
                 std::max(FImageHeight, RoomFor(Height)));
    Changed();
}

// Requires a section at least Width x Height. FBits moves to the new bottom row, which lies
// FImageHeight - Height rows into the section. The memset clears whole section rows, so the spare
// columns and the padding are zeroed too.
void TBitmap::ClearInImage(int Width, int Height)
{
    GdiFlush();   // drawing through the canvas may still be queued
    const std::size_t stride = RowBytes();
    FBits = FImageBits + static_cast<std::size_t>(FImageHeight - Height) * stride;
    FWidth = Width;
    FHeight = Height;
    std::memset(FBits, 0, stride * static_cast<std::size_t>(Height));
}

void TBitmap::SetPixelFormat(TPixelFormat Value)
{
    if (Value == FFormat)
        return;
    // Converts through NewImage with KeepPixels set, at the same size.
    NewImage(FWidth, FHeight, Value, true);
    Changed();
}

Byte* TBitmap::ScanLine(int Row)
{
    if (Row < 0 || Row >= FHeight)
        throw EInvalidGraphic("Scan line index out of range");
    GdiFlush();   // drawing through the canvas may still be queued
    // Row 0, the top row, lies FHeight - 1 strides above FBits. For a height of 100, row 0 is 99
    // strides in.
    return FBits + static_cast<std::size_t>(FHeight - 1 - Row) * RowBytes();
}

TBitmapRows TBitmap::Rows()
{
    if (FBits == nullptr)
        return {};
    GdiFlush();   // drawing through the canvas may still be queued
    return RowsAlreadyFlushed();
}

TBitmapRows TBitmap::RowsAlreadyFlushed()
{
    if (FBits == nullptr)
        return {};
    const std::ptrdiff_t stride = RowBytes();
    // Top is the top row, the last one in memory, so Step is the negative stride and each row
    // further down lies lower in memory.
    return {FBits + static_cast<std::size_t>(FHeight - 1) * stride, -stride};
}

TCanvas* TBitmap::Canvas()
{
    // Only the canvas object is made here; its DC comes from CreateHandle when a caller first asks
    // for it.
    if (!FCanvas)
        FCanvas = std::make_unique<TBitmapCanvas>(this);
    return FCanvas.get();
}

HBITMAP TBitmap::Handle()
{
    ReleaseCanvasHandle();
    // Returns null for an empty bitmap, because FImage is then unset.
    return static_cast<HBITMAP>(FImage.get());
}

void TBitmap::SetTransparent(bool Value)
{
    if (Value == FTransparent)
        return;
    FTransparent = Value;
    Changed();
}

TColor TBitmap::TransparentColor() const
{
    // An explicit colour is returned as it is. With no colour set and no pixels, the answer is
    // clNone.
    if (FTransparentColor != clDefault || FBits == nullptr)
        return FTransparentColor == clDefault ? clNone : FTransparentColor;
    GdiFlush();
    const Byte* p = FBits;   // the bottom row comes first
    // FBits' first pixel is the bottom-left one, stored blue, green, red.
    return RGBToColor(p[2], p[1], p[0]);
}

void TBitmap::SetTransparentColor(TColor Value)
{
    if (Value == FTransparentColor)
        return;
    FTransparentColor = Value;
    Changed();
}

TSharedGdiObject TBitmap::CreateMask(TColor Color)
{
    // The mask is at least 1x1, so even an empty bitmap gets a usable bitmap.
    TSharedGdiObject mask = ShareGdiObject(CreateBitmap(std::max(FWidth, 1), std::max(FHeight, 1), 1, 1, nullptr),
                                           "a mask bitmap");
    if (Empty())
        return mask;
    // Taking the canvas handle selects the section into its DC, so the blit reads the current
    // pixels.
    HDC src = Canvas()->Handle();
    TMemoryDC dc(mask);
    // A colour-to-monochrome blit makes the pixels of the source's
    // background colour 1 and every other pixel 0.
    const COLORREF oldBk = SetBkColor(src, ColorToRGB(Color));
    BitBlt(dc.Handle(), 0, 0, FWidth, FHeight, src, 0, 0, SRCCOPY);
    // Restores the canvas's background colour, which later drawing on the canvas would otherwise
    // use.
    SetBkColor(src, oldBk);
    return mask;
}

// ---------------------------------------------------------------------------
// .bmp data

void TBitmap::LoadFromDib(const Byte* Dib, std::size_t Size, const Byte* Bits)
{
    // Needs at least a core header, which is the smallest header, before any field is read.
    if (Size < sizeof(BITMAPCOREHEADER))
        throw EInvalidGraphic("Bitmap data too short");
    const DWORD headerSize = ReadAt<DWORD>(Dib, 0);
    int width = 0;
    int height = 0;
    int bitCount = 0;
    DWORD compression = BI_RGB;
    std::size_t colors = 0;
    std::size_t colorSize = 4;
    // An old-style core header has 16-bit sizes and 3-byte colour entries.
    if (headerSize == sizeof(BITMAPCOREHEADER)) {
        width = ReadAt<WORD>(Dib, 4);
        height = ReadAt<WORD>(Dib, 6);
        bitCount = ReadAt<WORD>(Dib, 10);
        colors = bitCount <= 8 ? std::size_t{1} << bitCount : 0;
        colorSize = 3;
    } else if (headerSize >= sizeof(BITMAPINFOHEADER) && headerSize <= Size) {
        width = ReadAt<LONG>(Dib, 4);
        height = ReadAt<LONG>(Dib, 8);
        bitCount = ReadAt<WORD>(Dib, 14);
        compression = ReadAt<DWORD>(Dib, 16);
        const DWORD used = ReadAt<DWORD>(Dib, 32);
        // A non-zero used-colour count overrides the default. Images above 8 bits per pixel that
        // give no count have no table.
        colors = used != 0 ? used : bitCount <= 8 ? std::size_t{1} << bitCount : 0;
        // With a plain 40-byte header, the three 4-byte bit-field masks follow it and are counted
        // as three table entries. Longer headers hold the masks inside the header.
        if (headerSize == sizeof(BITMAPINFOHEADER) && compression == BI_BITFIELDS)
            colors += 3;   // the three colour masks follow the header
    } else {
        throw EInvalidGraphic("Unknown bitmap header");
    }
    // A negative height marks top-down rows.
    const int rows = height < 0 ? -height : height;
    if (width < 0 || width > 65535 || rows > 65535 || bitCount == 0 || bitCount > 32)
        throw EInvalidGraphic("Invalid bitmap header");

    // 64-bit sums: the header's counts come from the file and may be absurd.
    const std::uint64_t tableEnd = headerSize + std::uint64_t{colors} * colorSize;
    if (tableEnd > Size)
        throw EInvalidGraphic("Bitmap colour table truncated");
    // When Bits is null, the pixels follow the colour table directly.
    if (Bits == nullptr)
        Bits = Dib + tableEnd;
    if (Bits < Dib + tableEnd || Bits > Dib + Size)
        throw EInvalidGraphic("Bitmap bits outside the data");
    const std::size_t available = static_cast<std::size_t>(Dib + Size - Bits);
    // Rows are padded to 32 bits: 10 pixels at 24 bits are 240 bits, which round up to 32 bytes.
    const std::size_t stride = static_cast<std::size_t>(((width * bitCount + 31) / 32) * 4);
    const bool uncompressed = compression == BI_RGB || compression == BI_BITFIELDS;
    if (uncompressed && std::uint64_t{stride} * rows > available)
        throw EInvalidGraphic("Bitmap bits truncated");

    const TPixelFormat format = bitCount == 32 ? TPixelFormat::pf32bit : TPixelFormat::pf24bit;
    NewImage(width, rows, format, false);
    // A zero width or height gives an empty bitmap with nothing to copy.
    if (FBits == nullptr)
        return;
    // For 24- and 32-bit data, the source stride equals RowBytes, because NewImage made a section
    // of exactly this width and depth. Bottom-up source row r goes to row r from the bottom;
    // top-down data is read in reverse order.
    if (compression == BI_RGB && (bitCount == 24 || bitCount == 32)) {
        // Our own layout: copy the rows as they are, turning top-down data around.
        for (int r = 0; r < rows; ++r) {
            const int from = height < 0 ? rows - 1 - r : r;
            std::memcpy(FBits + static_cast<std::size_t>(r) * RowBytes(), Bits + from * stride, stride);
        }
        return;
    }
    // Palettes, 16-bit, bit fields and run-length data: GDI converts them.
    HDC screen = GetDC(nullptr);
    // SetDIBits converts the source into the section and returns the number of rows it copied, 0
    // on failure.
    const int copied = SetDIBits(screen, static_cast<HBITMAP>(FImage.get()), 0, static_cast<UINT>(rows), Bits,
                                 reinterpret_cast<const BITMAPINFO*>(Dib), DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (copied == 0)
        throw EInvalidGraphic("Unsupported bitmap format");
}

void TBitmap::LoadFromBytes(const String& Data)
{
    const auto* p = reinterpret_cast<const Byte*>(Data.data());
    // A 14-byte file header must come first, followed by the DIB.
    if (Data.size() < sizeof(BITMAPFILEHEADER) || ReadAt<WORD>(p, 0) != BmpSignature)
        throw EInvalidGraphic("Not a bitmap");
    const DWORD offBits = ReadAt<DWORD>(p, 10);
    if (offBits > Data.size())
        throw EInvalidGraphic("Bitmap bits outside the data");
    const Byte* dib = p + sizeof(BITMAPFILEHEADER);
    const std::size_t size = Data.size() - sizeof(BITMAPFILEHEADER);
    // offBits counts from the start of the file, and 0 means the pixels follow the colour table.
    // LoadFromDib rejects an offset that falls inside the header or the table.
    LoadFromDib(dib, size, offBits != 0 ? p + offBits : nullptr);
    Changed();
}

String TBitmap::SaveToBytes()
{
    // The file's stride is computed from FWidth, so it can be shorter than RowBytes when the
    // section has spare room. Rows are therefore copied one by one, bottom row first, to match the
    // positive biHeight.
    const std::size_t stride = static_cast<std::size_t>(RowBytesOf(FWidth, BytesPerPixel()));
    const std::size_t bitsSize = stride * FHeight;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    file.bfType = BmpSignature;
    // Pixels start right after the two headers; no colour table is written.
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = static_cast<DWORD>(file.bfOffBits + bitsSize);
    info.biSize = sizeof info;
    info.biWidth = FWidth;
    info.biHeight = FHeight;
    info.biPlanes = 1;
    info.biBitCount = static_cast<WORD>(BytesPerPixel() * 8);
    info.biCompression = BI_RGB;
    info.biSizeImage = static_cast<DWORD>(bitsSize);
    info.biXPelsPerMeter = info.biYPelsPerMeter = 3780;   // 96 dots per inch
    String data(file.bfSize, '\0');
    std::memcpy(data.data(), &file, sizeof file);
    std::memcpy(data.data() + sizeof file, &info, sizeof info);
    if (bitsSize != 0) {
        GdiFlush();
        for (int r = 0; r < FHeight; ++r)
            std::memcpy(data.data() + file.bfOffBits + r * stride, FBits + r * static_cast<std::size_t>(RowBytes()),
                        stride);
    }
    return data;
}

void TBitmap::LoadFromFile(const String& FileName)
{
    TFileHandle file(CreateFileW(StrToWide(FileName).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid())
        throw EFOpenError("Cannot open file \"" + FileName + "\"");
    LARGE_INTEGER size{};
    // Files over 0x7FFFFFFF bytes are refused, so the size fits the DWORD that ReadFile takes.
    if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart > 0x7FFFFFFF)
        throw EReadError("Cannot read file \"" + FileName + "\"");
    String data(static_cast<std::size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    // An empty file skips the read, and LoadFromBytes then rejects it as not a bitmap.
    if (!data.empty() && (!ReadFile(file.Get(), data.data(), static_cast<DWORD>(data.size()), &read, nullptr) ||
                          read != data.size()))
        throw EReadError("Cannot read file \"" + FileName + "\"");
    LoadFromBytes(data);
}

void TBitmap::SaveToFile(const String& FileName)
{
    // The bytes are built before the file is created, so an error while building them leaves an
    // existing file untouched.
    const String data = SaveToBytes();
    TFileHandle file(CreateFileW(StrToWide(FileName).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid())
        throw EFCreateError("Cannot create file \"" + FileName + "\"");
    DWORD written = 0;
    if (!WriteFile(file.Get(), data.data(), static_cast<DWORD>(data.size()), &written, nullptr) ||
        written != data.size())
        throw EWriteError("Cannot write file \"" + FileName + "\"");
}

void TBitmap::LoadFromResourceName(HINSTANCE Instance, const String& Name)
{
    const WideString wide = StrToWide(Name);
    LPCWSTR id = wide.c_str();
    // "#123" becomes integer identifier 123; std::stoi throws on a non-number. A lone "#" is
    // looked up as a name.
    if (Name.size() > 1 && Name[0] == '#')
        id = MAKEINTRESOURCEW(std::stoi(Name.substr(1)));
    HRSRC info = FindResourceW(Instance, id, RT_BITMAP);
    HGLOBAL res = info != nullptr ? LoadResource(Instance, info) : nullptr;
    const void* data = res != nullptr ? LockResource(res) : nullptr;
    if (data == nullptr)
        throw EInvalidGraphic("Bitmap resource \"" + Name + "\" not found");
    // Bitmap resources are packed DIBs with no file header, so the pixels follow their colour
    // table.
    LoadFromDib(static_cast<const Byte*>(data), SizeofResource(Instance, info), nullptr);
    Changed();
}

// ---------------------------------------------------------------------------
// Screen capture

void TBitmap::CaptureWindow(HWND Wnd)
{
    // Pending painting of the window and its children finishes first, so the blit copies
    // up-to-date pixels.
    RedrawWindow(Wnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT client{};
    GetClientRect(Wnd, &client);
    // The client rectangle starts at 0,0, so right and bottom give its size. The current pixel
    // format is kept.
    NewImage(client.right, client.bottom, FFormat, false);
    if (!Empty()) {
        HDC window = GetDC(Wnd);
        if (window == nullptr)
            throw EOutOfResources("GetDC failed");
        BitBlt(Canvas()->Handle(), 0, 0, FWidth, FHeight, window, 0, 0, SRCCOPY);
        ReleaseDC(Wnd, window);
        // Finishes the blit, so the pixels are in memory when CaptureWindow returns.
        GdiFlush();
    }
    Changed();
}
