/*
 * Tests TBitmap by painting through its canvas and reading the result back from bitmap memory with
 * the paint_probe helpers, so GDI drawing and the raw scan-line layout are checked against each
 * other. Further tests load hand-built .bmp files, and compare saved files and a comctl32 resource
 * with the system's own loader. BmpFile writes the file header, an info or core header, the colour
 * table and then the raw rows, so each loader case can state its pixels byte by byte. Several
 * tests count OnChange calls: resizing, assigning and loading each give one, and resizing to the
 * current size gives none.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "framework/Bitmap.h"
#include "framework/Codepage.h"
#include "tests/graphics/PaintProbe.h"

namespace {

using paint_probe::Clear;
using paint_probe::PixelAt;
using paint_probe::SamePixels;

// A small picture with a different colour in each corner.
void PaintCorners(TBitmap& B)
{
    // Gray first, so the four coloured corners are the only pixels that differ from the rest.
    Clear(B, clGray);
    TCanvas* c = B.Canvas();
    c->SetPixels(0, 0, clRed);
    c->SetPixels(B.Width() - 1, 0, clLime);
    c->SetPixels(0, B.Height() - 1, clBlue);
    c->SetPixels(B.Width() - 1, B.Height() - 1, RGBToColor(10, 20, 30));
}

TEST(Bitmap, StartsEmptyAndTakesASize)
{
    TBitmap b;
    EXPECT_TRUE(b.Empty());
    EXPECT_EQ(b.Handle(), nullptr);
    EXPECT_THROW(b.ScanLine(0), EInvalidGraphic);
    // An empty bitmap has no pixels to draw into, yet a canvas call on it must neither throw nor
    // create a handle.
    b.Canvas()->FillRect(Rect(0, 0, 5, 5));   // drawing on an empty bitmap does nothing harmful

    int changes = 0;
    b.OnChange = [&](TObject*) { ++changes; };
    b.SetSize(7, 5);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(b.Empty());
    EXPECT_EQ(b.Width(), 7);
    EXPECT_EQ(b.Height(), 5);
    EXPECT_NE(b.Handle(), nullptr);
    EXPECT_EQ(PixelAt(b, 6, 4), clBlack);   // new pixels are black
    // Setting the size the bitmap already has must not call OnChange, so the count stays at one.
    b.SetSize(7, 5);
    EXPECT_EQ(changes, 1);
    EXPECT_THROW(b.SetSize(-1, 3), EInvalidGraphic);
}

TEST(Bitmap, ResizingKeepsThePixelsBothSizesCover)
{
    TBitmap b(4, 4, TPixelFormat::pf24bit);
    // SetSize, unlike SetSizeCleared, copies the overlap of old and new sizes: after 4x4 becomes
    // 6x3, columns 0 to 3 of rows 0 to 2 stay red and column 4 is new and black.
    Clear(b, clRed);
    b.SetSize(6, 3);
    EXPECT_EQ(PixelAt(b, 0, 0), clRed);
    EXPECT_EQ(PixelAt(b, 3, 2), clRed);
    EXPECT_EQ(PixelAt(b, 4, 0), clBlack);
    b.SetHeight(5);
    EXPECT_EQ(PixelAt(b, 3, 2), clRed);
    EXPECT_EQ(PixelAt(b, 3, 3), clBlack);
    b.Canvas()->SetPixels(5, 4, clLime);   // the canvas draws into the new pixels
    EXPECT_EQ(PixelAt(b, 5, 4), clLime);
}

// A picture drawn anew at each size keeps its DIB section while that holds
// the new size with less than two steps to spare, and is black all over
// at the new size either way; the canvas, the scan lines, a copy and the
// saved file all see the bitmap's own size in the larger section.
TEST(Bitmap, ClearingToANewSizeKeepsTheImageWhileItHoldsTheSize)
{
    constexpr int Step = TBitmap::SizeStep;
    struct TCase {
        const char* Name;
        int Width, Height;
        bool SameImage;
    };
    // From 300 x 200, in a section of 320 x 256.
    const TCase cases[] = {
        {"four pixels larger", 304, 204, true},
        {"four pixels smaller", 296, 196, true},
        {"wider than the section", 5 * Step + 1, 200, false},
        {"a third as wide", 100, 200, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The bitmap starts empty but already 24-bit, so the first SetSizeCleared creates its
        // section in that format.
        TBitmap b(0, 0, TPixelFormat::pf24bit);
        b.SetSizeCleared(300, 200);
        PaintCorners(b);
        // The canvas DC holds the bitmap's image, so comparing this handle with the one after the
        // resize shows whether that image was kept or replaced.
        const HGDIOBJ image = GetCurrentObject(b.Canvas()->Handle(), OBJ_BITMAP);
        b.SetSizeCleared(c.Width, c.Height);
        ASSERT_EQ(c.Width, b.Width());
        ASSERT_EQ(c.Height, b.Height());
        EXPECT_EQ(c.SameImage, GetCurrentObject(b.Canvas()->Handle(), OBJ_BITMAP) == image);
        // With black as the background, InkCount counts every pixel that is not black, so zero
        // means the whole new size was cleared.
        EXPECT_EQ(0, paint_probe::InkCount(b, clBlack)) << "pixels not black at the new size";
        PaintCorners(b);
        EXPECT_EQ(PixelAt(b, 0, 0), clRed);
        EXPECT_EQ(PixelAt(b, c.Width - 1, 0), clLime);
        EXPECT_EQ(PixelAt(b, 0, c.Height - 1), clBlue);
        EXPECT_EQ(PixelAt(b, c.Width - 1, c.Height - 1), RGBToColor(10, 20, 30));
        // No transparent colour has been set, so it comes from the bottom-left pixel, which
        // PaintCorners made blue; this checks that the bottom row is found at the new height.
        EXPECT_EQ(b.TransparentColor(), clBlue);
        const TBitmapRows rows = b.Rows();
        // Rows and ScanLine must agree on the last row, which lies at the bitmap's height and not
        // at the section's.
        EXPECT_EQ(rows[c.Height - 1], b.ScanLine(c.Height - 1));
        TBitmap copy;
        copy.Assign(&b);
        EXPECT_TRUE(SamePixels(b, copy));
        TBitmap loaded;
        // The saved file must describe only the bitmap's own width and height, or the pixels read
        // back would not match.
        loaded.LoadFromBytes(b.SaveToBytes());
        EXPECT_TRUE(SamePixels(b, loaded));
        b.SetSize(c.Width + 1, c.Height + 1);   // keeps the pixels, as always
        EXPECT_EQ(PixelAt(b, c.Width - 1, c.Height - 1), RGBToColor(10, 20, 30));
        EXPECT_EQ(PixelAt(b, c.Width, c.Height), clBlack);
    }
}

TEST(Bitmap, ScanLinesRunFromTheTopInBlueGreenRedOrder)
{
    // Checks both formats, since row padding and the stride between rows depend on the bytes per
    // pixel.
    for (TPixelFormat format : {TPixelFormat::pf24bit, TPixelFormat::pf32bit}) {
        const int bpp = format == TPixelFormat::pf24bit ? 3 : 4;
        TBitmap b(5, 3, format);
        EXPECT_EQ(b.BytesPerPixel(), bpp);
        // Rows are padded to whole 4-byte units: 5 pixels at 3 bytes is 15, so (15 + 3) / 4 * 4 =
        // 16; at 4 bytes it is 20 and needs no padding.
        EXPECT_EQ(b.RowBytes(), (5 * bpp + 3) / 4 * 4);
        b.Canvas()->SetPixels(1, 0, RGBToColor(10, 20, 30));
        const Byte* top = b.ScanLine(0);
        // Pixel 1 starts bpp bytes into the row and holds blue, green, red in that order, so 30,
        // 20, 10 for RGBToColor(10, 20, 30).
        EXPECT_EQ(top[bpp + 0], 30);
        EXPECT_EQ(top[bpp + 1], 20);
        EXPECT_EQ(top[bpp + 2], 10);
        Byte* bottom = b.ScanLine(2);
        bottom[0] = 3;
        bottom[1] = 2;
        bottom[2] = 1;
        EXPECT_EQ(b.Canvas()->Pixels(0, 2), RGBToColor(1, 2, 3));
        // Row 1 lies one row below row 0 in memory, so the rows are stored from the bottom of the
        // picture up.
        EXPECT_EQ(b.ScanLine(1) - b.ScanLine(0), -b.RowBytes());   // bottom-up in memory
        EXPECT_THROW(b.ScanLine(3), EInvalidGraphic);
        EXPECT_THROW(b.ScanLine(-1), EInvalidGraphic);
    }
}

// The rows taken at once are the scan lines, hold what the canvas drew just
// before, and what is written through them shows on the canvas.
TEST(Bitmap, RowsTakenAtOnceAreTheScanLines)
{
    for (TPixelFormat format : {TPixelFormat::pf24bit, TPixelFormat::pf32bit}) {
        SCOPED_TRACE(format == TPixelFormat::pf24bit ? "24 bits" : "32 bits");
        TBitmap b(5, 3, format);
        Clear(b, clGray);
        b.Canvas()->Brush()->SetColor(RGBToColor(10, 20, 30));
        // This is drawn by GDI just before the rows are taken, so reading it through the rows
        // checks that the drawing has already reached memory.
        b.Canvas()->FillRect(Rect(0, 2, 5, 3));   // the bottom row, by GDI
        const TBitmapRows rows = b.Rows();
        for (int y = 0; y < b.Height(); ++y)
            EXPECT_EQ(rows[y], b.ScanLine(y)) << "row " << y;
        // Byte bpp * 4 is pixel 4 of the bottom row: its blue byte is 30 and its red byte, two
        // further on, is 10.
        EXPECT_EQ(rows[2][b.BytesPerPixel() * 4 + 0], 30);
        EXPECT_EQ(rows[2][b.BytesPerPixel() * 4 + 2], 10);
        rows[1][0] = 3;
        rows[1][1] = 2;
        rows[1][2] = 1;
        EXPECT_EQ(b.Canvas()->Pixels(0, 1), RGBToColor(1, 2, 3));
    }
    TBitmap empty;
    // An empty bitmap has no memory, so its rows have no top.
    EXPECT_EQ(empty.Rows().Top, nullptr);
}

TEST(Bitmap, PixelFormatConversionKeepsTheColours)
{
    TBitmap b(5, 4, TPixelFormat::pf32bit);
    PaintCorners(b);
    TBitmap original;
    // A copy taken before the conversion serves as the reference for every pixel afterwards.
    original.Assign(&b);
    b.SetPixelFormat(TPixelFormat::pf24bit);
    EXPECT_EQ(b.PixelFormat(), TPixelFormat::pf24bit);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(PixelAt(b, x, y), PixelAt(original, x, y)) << x << ", " << y;
    b.SetPixelFormat(TPixelFormat::pf32bit);
    // SamePixels compares all four bytes of each pixel, so the trip through 24 bits must give back
    // the original bytes exactly.
    EXPECT_TRUE(SamePixels(b, original));
}

TEST(Bitmap, AssignMakesAnIndependentCopy)
{
    TBitmap a(6, 4, TPixelFormat::pf24bit);
    PaintCorners(a);
    a.SetTransparent(true);
    a.SetTransparentColor(clGray);
    TBitmap b;
    int changes = 0;
    b.OnChange = [&](TObject*) { ++changes; };
    // Assign must call OnChange once and copy the transparency settings along with the pixels.
    b.Assign(&a);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(SamePixels(a, b));
    EXPECT_TRUE(b.Transparent());
    EXPECT_EQ(b.TransparentColor(), clGray);
    // The copy has its own handle, so drawing on it below must leave the first bitmap's red corner
    // untouched.
    EXPECT_NE(b.Handle(), a.Handle());

    b.Canvas()->SetPixels(0, 0, clWhite);
    EXPECT_EQ(PixelAt(a, 0, 0), clRed);

    // Assigning null empties the bitmap, and assigning a font, which is no graphic, throws
    // EConvertError.
    b.Assign(nullptr);
    EXPECT_TRUE(b.Empty());
    TFont font;
    EXPECT_THROW(b.Assign(&font), EConvertError);
}

TEST(Bitmap, TheTransparentColourIsTheBottomLeftPixelUntilSet)
{
    TBitmap b(3, 3);
    PaintCorners(b);
    EXPECT_EQ(b.TransparentColor(), clBlue);
    b.SetTransparentColor(clLime);
    EXPECT_EQ(b.TransparentColor(), clLime);
    // A default-constructed bitmap has no bottom-left pixel to take a colour from, so it reports
    // clNone.
    EXPECT_EQ(TBitmap().TransparentColor(), clNone);
}

// The handle can be selected into another DC: the canvas lets its DC go,
// and takes the bitmap again when drawn on.
TEST(Bitmap, TheHandleCanBeSelectedElsewhere)
{
    TBitmap b(4, 4, TPixelFormat::pf24bit);
    Clear(b, clYellow);
    HDC dc = CreateCompatibleDC(nullptr);
    // GDI lets a bitmap sit in only one DC at a time, so a non-null result shows the canvas had
    // let it go.
    HGDIOBJ old = SelectObject(dc, b.Handle());
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(GetPixel(dc, 1, 1), ColorToRGB(clYellow));
    SelectObject(dc, old);
    DeleteDC(dc);
    // Drawing after the bitmap was selected elsewhere must put it back into the canvas DC and
    // reach its memory.
    b.Canvas()->SetPixels(1, 1, clNavy);
    EXPECT_EQ(PixelAt(b, 1, 1), clNavy);
}

TEST(Bitmap, CreateMaskMarksThePixelsOfOneColour)
{
    TBitmap b(4, 3, TPixelFormat::pf24bit);
    Clear(b, clFuchsia);
    b.Canvas()->SetPixels(2, 1, clNavy);
    // The mask is 1 bit deep: white where a pixel has the given colour and black everywhere else,
    // as the navy pixel at (2, 1) shows.
    TSharedGdiObject mask = b.CreateMask(clFuchsia);
    BITMAP info{};
    ASSERT_NE(GetObjectW(mask.get(), sizeof info, &info), 0);
    EXPECT_EQ(info.bmBitsPixel, 1);
    EXPECT_EQ(info.bmWidth, 4);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, mask.get());
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 3, 2), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 2, 1), RGB(0, 0, 0));
    SelectObject(dc, old);
    DeleteDC(dc);
}

// ---------------------------------------------------------------------------
// .bmp data

// A .bmp file with the given header fields, colour table and pixel rows.
String BmpFile(int Width, int Height, WORD BitCount, DWORD Compression, const std::vector<COLORREF>& Palette,
               const std::vector<Byte>& Bits, bool CoreHeader = false)
{
    String header;
    auto put = [&](const void* p, std::size_t n) { header.append(static_cast<const char*>(p), n); };
    if (CoreHeader) {
        // A core header keeps its width and height in 16-bit fields and has no compression or
        // colour-count fields.
        BITMAPCOREHEADER core{sizeof core, static_cast<WORD>(Width), static_cast<WORD>(Height), 1, BitCount};
        put(&core, sizeof core);
    } else {
        BITMAPINFOHEADER info{};
        info.biSize = sizeof info;
        info.biWidth = Width;
        info.biHeight = Height;
        info.biPlanes = 1;
        info.biBitCount = BitCount;
        info.biCompression = Compression;
        // biSizeImage is set to the number of row bytes given, even when that is fewer than the
        // size needs, which the truncation cases rely on.
        info.biSizeImage = static_cast<DWORD>(Bits.size());
        info.biClrUsed = static_cast<DWORD>(Palette.size());
        put(&info, sizeof info);
    }
    std::vector<COLORREF> table = Palette;
    if (CoreHeader && BitCount <= 8)
        table.resize(std::size_t{1} << BitCount);   // a core header always has the full table
    for (COLORREF c : table) {
        const Byte bgr[4] = {GetBValue(c), GetGValue(c), GetRValue(c), 0};
        put(bgr, CoreHeader ? 3 : 4);
    }
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    // The rows begin right after the 14-byte file header, the info or core header and the colour
    // table, whose total size header already holds.
    file.bfOffBits = static_cast<DWORD>(sizeof file + header.size());
    file.bfSize = static_cast<DWORD>(file.bfOffBits + Bits.size());
    String data(reinterpret_cast<const char*>(&file), sizeof file);
    return data + header + String(Bits.begin(), Bits.end());
}

TEST(BitmapFile, ReadsTheDepthsAndLayoutsOfBmpFiles)
{
    const std::vector<COLORREF> palette = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255)};
    struct Case {
        const char* name;
        String data;
        TPixelFormat format;
        TColor topLeft, topRight, bottomLeft, bottomRight;
    };
    // Rows are padded to 4 bytes and stored bottom-up unless the height is negative. In the first
    // case the first row {2, 3} is the bottom, giving blue and white, and {0, 1} is the top,
    // giving red and lime.
    const Case cases[] = {
        {"8-bit palette, bottom-up", BmpFile(2, 2, 8, BI_RGB, palette, {2, 3, 0, 0, 0, 1, 0, 0}),
         TPixelFormat::pf24bit, clRed, clLime, clBlue, clWhite},
        {"8-bit palette, core header", BmpFile(2, 2, 8, BI_RGB, palette, {2, 3, 0, 0, 0, 1, 0, 0}, true),
         TPixelFormat::pf24bit, clRed, clLime, clBlue, clWhite},
        {"4-bit palette", BmpFile(2, 2, 4, BI_RGB, palette, {0x23, 0, 0, 0, 0x01, 0, 0, 0}),
         TPixelFormat::pf24bit, clRed, clLime, clBlue, clWhite},
        {"1-bit palette", BmpFile(2, 2, 1, BI_RGB, {RGB(0, 0, 0), RGB(255, 255, 255)}, {0x40, 0, 0, 0, 0x80, 0, 0, 0}),
         TPixelFormat::pf24bit, clWhite, clBlack, clBlack, clWhite},
        {"8-bit run-length", BmpFile(2, 2, 8, BI_RLE8, palette, {2, 2, 0, 0, 2, 1, 0, 1}),
         TPixelFormat::pf24bit, clLime, clLime, clBlue, clBlue},
        {"24-bit top-down", BmpFile(2, -2, 24, BI_RGB, {}, {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0}),
         TPixelFormat::pf24bit, clRed, clLime, clBlue, clWhite},
        {"32-bit bottom-up", BmpFile(2, 2, 32, BI_RGB, {}, {255, 0, 0, 0, 255, 255, 255, 0, 0, 0, 255, 0, 0, 255, 0, 0}),
         TPixelFormat::pf32bit, clRed, clLime, clBlue, clWhite},
    };
    for (const Case& c : cases) {
        TBitmap b;
        int changes = 0;
        b.OnChange = [&](TObject*) { ++changes; };
        ASSERT_NO_THROW(b.LoadFromBytes(c.data)) << c.name;
        EXPECT_EQ(changes, 1) << c.name;
        ASSERT_EQ(b.Width(), 2) << c.name;
        ASSERT_EQ(b.Height(), 2) << c.name;
        EXPECT_EQ(b.PixelFormat(), c.format) << c.name;
        EXPECT_EQ(PixelAt(b, 0, 0), c.topLeft) << c.name;
        EXPECT_EQ(PixelAt(b, 1, 0), c.topRight) << c.name;
        EXPECT_EQ(PixelAt(b, 0, 1), c.bottomLeft) << c.name;
        EXPECT_EQ(PixelAt(b, 1, 1), c.bottomRight) << c.name;
    }
}

TEST(BitmapFile, RejectsDataThatIsNotABitmap)
{
    // A colour count of zero with 8 bits means 256 entries, yet none follow, so the table reaches
    // past the end.
    String noTable = BmpFile(2, 2, 8, BI_RGB, {}, {});   // no colour count: 256 colours expected
    String badHeader = BmpFile(2, 2, 24, BI_RGB, {}, std::vector<Byte>(16));
    // Byte 14, just after the 14-byte file header, is the low byte of the header's own size field.
    badHeader[14] = 20;   // no header has 20 bytes
    const struct {
        const char* name;
        String data;
        const char* reason;
    } cases[] = {
        {"empty", "", "Not a bitmap"},
        {"no signature", "XX" + String(60, '\0'), "Not a bitmap"},
        {"truncated pixels", BmpFile(4, 4, 24, BI_RGB, {}, std::vector<Byte>(10)), "bits truncated"},
        {"colour table past the end", noTable, "colour table truncated"},
        {"unknown header size", badHeader, "Unknown bitmap header"},
        {"only a file header", BmpFile(2, 2, 24, BI_RGB, {}, {}).substr(0, 16), "outside the data"},
    };
    for (const auto& c : cases) {
        // The bitmap starts 3x3 so that a load accepted by mistake would leave something to check;
        // each case must throw EInvalidGraphic whose message holds the reason.
        TBitmap b(3, 3);
        try {
            b.LoadFromBytes(c.data);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const EInvalidGraphic& e) {
            EXPECT_NE(e.Message.find(c.reason), String::npos) << c.name << ": " << e.Message;
        }
    }
}

// Saved files come back identical, and the system's own loader reads them
// with the same pixels.
TEST(BitmapFile, SaveAndLoadRoundTripThroughAFileWithAChineseName)
{
    WCHAR temp[MAX_PATH];
    ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
    for (TPixelFormat format : {TPixelFormat::pf24bit, TPixelFormat::pf32bit}) {
        // The Chinese characters in the name check that file names pass through StrToWide intact
        // when saving and loading.
        const String name = WideToStr(temp) + "位图测试" + (format == TPixelFormat::pf24bit ? "24" : "32") + ".bmp";
        // 5 pixels give 15 bytes per row at 24 bits, so each row needs a padding byte.
        TBitmap saved(5, 3, format);   // odd width: rows are padded
        PaintCorners(saved);
        saved.SaveToFile(name);

        TBitmap loaded;
        loaded.LoadFromFile(name);
        EXPECT_EQ(loaded.PixelFormat(), format);
        EXPECT_TRUE(SamePixels(saved, loaded));

        // The system loader must read the saved file too, so the header and padding follow the
        // .bmp format and not only TBitmap's own reading of it.
        HBITMAP system = static_cast<HBITMAP>(
            LoadImageW(nullptr, StrToWide(name).c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
        ASSERT_NE(system, nullptr);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, system);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(GetPixel(dc, x, y), static_cast<COLORREF>(PixelAt(saved, x, y))) << x << ", " << y;
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(system);
        // The file is deleted on each pass, so a later run does not load a file left over from an
        // earlier one.
        DeleteFileW(StrToWide(name).c_str());
    }
    TBitmap b;
    // A missing file throws EFOpenError, and a path into a folder that does not exist throws
    // EFCreateError.
    EXPECT_THROW(b.LoadFromFile(WideToStr(temp) + "没有这个文件.bmp"), EFOpenError);
    EXPECT_THROW(b.SaveToFile(WideToStr(temp) + "no-such-folder\\x.bmp"), EFCreateError);
}

TEST(BitmapFile, AnEmptyBitmapRoundTripsAsEmpty)
{
    TBitmap empty;
    TBitmap b(2, 2);
    // Loading the saved bytes of an empty bitmap replaces the 2x2 picture and leaves the bitmap
    // empty.
    b.LoadFromBytes(empty.SaveToBytes());
    EXPECT_TRUE(b.Empty());
}

// A bitmap resource of a system module, compared with the system's loader.
TEST(BitmapResource, LoadsRTBitmapResourcesByNumberAndRejectsMissingOnes)
{
    HMODULE comctl = GetModuleHandleW(L"comctl32.dll");
    ASSERT_NE(comctl, nullptr);
    constexpr int standardButtons = 120;   // the common controls' small standard tool bar pictures
    HBITMAP system = static_cast<HBITMAP>(
        LoadImageW(comctl, MAKEINTRESOURCEW(standardButtons), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    ASSERT_NE(system, nullptr);
    BITMAP info{};
    GetObjectW(system, sizeof info, &info);

    TBitmap b;
    // The "#" prefix names the resource by its number, here the same 120 that the system loader
    // was given.
    b.LoadFromResourceName(comctl, "#120");
    EXPECT_EQ(b.Width(), info.bmWidth);
    EXPECT_EQ(b.Height(), info.bmHeight);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, system);
    int differences = 0;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            differences += GetPixel(dc, x, y) != static_cast<COLORREF>(PixelAt(b, x, y));
    EXPECT_EQ(differences, 0);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(system);

    // A missing name and a number that the module lacks both throw EInvalidGraphic.
    EXPECT_THROW(b.LoadFromResourceName(comctl, "NO_SUCH_BITMAP"), EInvalidGraphic);
    EXPECT_THROW(b.LoadFromResourceName(GetModuleHandleW(nullptr), "#9999"), EInvalidGraphic);
}

} // namespace
