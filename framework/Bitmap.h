#pragma once
#ifndef _WIN32
// The host tree has no GDI: its stand-in has the same names.
#include "framework/HostBitmap.h"
#else
// Bitmaps: device-independent pictures of 24 or 32 bits per pixel (DIB
// sections), drawn through their own memory-DC canvas and read or written
// row by row through ScanLine. They need no window.

#include <memory>

#include "framework/BitmapRows.h"
#include "framework/Graphics.h"

enum class TPixelFormat { pf24bit, pf32bit };

class TBitmap : public TPersistent {
public:
    // An empty 32-bit bitmap.
    TBitmap();
    TBitmap(int Width, int Height, TPixelFormat Format = TPixelFormat::pf32bit);
    ~TBitmap() override;

    // From another TBitmap: a copy of its pixels, format and transparency.
    // nullptr empties this bitmap. Fires OnChange.
    void Assign(const TPersistent* Source) override;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetWidth(int Value) { SetSize(Value, FHeight); }
    void SetHeight(int Value) { SetSize(FWidth, Value); }
    // Keeps the pixels that both sizes cover; new pixels are black.
    void SetSize(int Width, int Height);
    // Every pixel black at the new size, for a picture that is drawn anew
    // whole at each size (a form's frame picture as the form is resized).
    // The pixels stay in the DIB section they are in while it holds the
    // size with less than two steps of SizeStep pixels to spare each way,
    // and a new one is made with room up to the next step: memory that the
    // process has not touched yet costs a page fault a page, several times
    // the drawing of the picture, and a resize moves the size a few pixels
    // a step. The DIB section (Handle) may then be larger than the bitmap.
    void SetSizeCleared(int Width, int Height);
    static constexpr int SizeStep = 64;
    // Whether SetSizeCleared keeps the DIB section for this size.
    bool ImageFits(int Width, int Height) const;
    // The same for a picture used at many sizes in turn (the skin painter's
    // scratch pictures): the DIB section is kept whenever it holds the size,
    // however much larger it is, and a new one holds both the size and the
    // old section, with room up to the next step. The owner decides when
    // the section has been too large for long enough (SetSizeCleared then
    // gives it one that fits).
    void SetSizeClearedKeepingImage(int Width, int Height);
    bool Empty() const { return FWidth == 0 || FHeight == 0; }

    TPixelFormat PixelFormat() const { return FFormat; }
    // Converts the pixels to the new format (the alpha byte of 32-bit
    // pixels is dropped or becomes 0).
    void SetPixelFormat(TPixelFormat Value);
    int BytesPerPixel() const { return FFormat == TPixelFormat::pf24bit ? 3 : 4; }
    // Bytes from one row to the next (rows are padded to 4 bytes; those of
    // a DIB section larger than the bitmap are as long as its rows).
    int RowBytes() const;

    // Row Row (0 = top) of the pixels, blue-green-red(-alpha) per pixel.
    // Pending GDI drawing is finished first. Raises EInvalidGraphic for a
    // row outside the bitmap.
    Byte* ScanLine(int Row);
    // Every row at once, for a walk over many rows or pixels: the pending
    // GDI drawing is finished here, once. Nothing may draw through GDI on
    // the bitmap during the walk. Empty (Top null) for an empty bitmap.
    TBitmapRows Rows();
    // The same rows without the flush, for a walk that has just had the
    // rows of another bitmap: GdiFlush finishes every bitmap's pending
    // drawing of the thread at once, so with no GDI call since then a
    // second flush would do nothing.
    TBitmapRows RowsAlreadyFlushed();

    // A canvas that draws into the pixels (a memory DC, created on first use).
    TCanvas* Canvas();
    // The HBITMAP of the pixels, nullptr while Empty. The canvas first gives
    // up its DC, because GDI lets a bitmap be selected into one DC only: the
    // handle can then be selected elsewhere or given to the image list.
    HBITMAP Handle();

    // Draw and StretchDraw leave the pixels of TransparentColor unpainted
    // while Transparent is set. Until a colour is set, TransparentColor is
    // that of the bottom-left pixel.
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    TColor TransparentColor() const;
    void SetTransparentColor(TColor Value);

    // .bmp files of any depth GDI reads; the pixels become 32-bit for 32-bit
    // files and 24-bit otherwise. File names are 936 text. Raise EFOpenError
    // / EFCreateError when the file cannot be opened or created,
    // EInvalidGraphic when it is not a bitmap.
    void LoadFromFile(const String& FileName);
    void SaveToFile(const String& FileName);
    // The same with the bytes of a .bmp file.
    void LoadFromBytes(const String& Data);
    String SaveToBytes();
    // A bitmap resource (RT_BITMAP) of Instance; Name is 936 text or "#123"
    // for a numeric identifier. Raises EInvalidGraphic when it is missing.
    void LoadFromResourceName(HINSTANCE Instance, const String& Name);

    // A monochrome bitmap of the same size that is 1 (white) where the
    // pixels have Color and 0 elsewhere.
    TSharedGdiObject CreateMask(TColor Color);

    // The pixels of Wnd's client area as they are on the screen, after
    // pending painting of the window and its children is done. The window
    // must be visible.
    void CaptureWindow(HWND Wnd);

    // Fired when the size, format, pixels (as a whole) or transparency
    // change; drawing on the canvas does not fire it.
    TNotifyEvent OnChange;

private:
    friend class TBitmapCanvas;

    // Replaces the pixels by a new DIB section of this size and format,
    // copying the old pixels that fit when KeepPixels is set. The DIB
    // section is ImageWidth x ImageHeight when larger (SetSizeCleared).
    void NewImage(int Width, int Height, TPixelFormat Format, bool KeepPixels, int ImageWidth = 0,
                  int ImageHeight = 0);
    // Reads a packed DIB (header, colour table, bits) into a new image;
    // Bits, when given, is where the pixels start inside the data.
    void LoadFromDib(const Byte* Dib, std::size_t Size, const Byte* Bits);
    // The bitmap Width x Height and black in the top rows of the DIB
    // section it has, which must hold that size.
    void ClearInImage(int Width, int Height);
    void ReleaseCanvasHandle();
    void Changed();

    int FWidth = 0;
    int FHeight = 0;
    TPixelFormat FFormat = TPixelFormat::pf32bit;
    TSharedGdiObject FImage;    // the DIB section; shared with the canvas's memory DC
    Byte* FImageBits = nullptr; // the DIB section's pixels, its bottom row first
    int FImageWidth = 0;        // the DIB section's size, at least the bitmap's
    int FImageHeight = 0;
    Byte* FBits = nullptr;      // the bitmap's pixels, bottom row first (row 0 is the DIB section's top row)
    bool FTransparent = false;
    TColor FTransparentColor = clDefault;
    std::unique_ptr<TCanvas> FCanvas;
};
#endif
