// Painting skins: the cache image of a 1280 x 1024 form section with a
// gradient, a texture and 50 % transparency over its parent, against GDI
// filling and copying the same area (FillRect plus BitBlt); the plain fill
// and the tint of the same area against FillRect; the pixel blend of two
// 1280 x 1024 bitmaps against a memcpy of the same bytes. Ratios: how many
// times the plain operation's time the skin's takes, measured side by side
// in one run; each row prints its aim and "ABOVE AIM" when it misses. The
// section's paint also prints its page faults (PageFaults.h), untimed.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "benchmarks/PageFaults.h"
#include "skin/behaviour/qSkinManager.h"
#include "skin/paint/zqPixelOps.h"
#include "skin/paint/qSkinPaint.h"
#include "tests/skin/support/SkinPictureBuilder.h"

namespace {

constexpr int Width = 1280;
constexpr int Height = 1024;

double Seconds()
{
    LARGE_INTEGER frequency, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

void Row(const char* What, double Skin, const char* PlainName, double Plain, double Aim)
{
    const double ratio = Skin / Plain;
    std::printf("%-34s skin %8.2f ms  %-16s %8.3f ms  ratio %7.2f  aim <= %.1f%s\n", What, Skin, PlainName, Plain, ratio,
                Aim, ratio > Aim ? "  ABOVE AIM" : "");
}

template <class F>
double MsPerRound(int Rounds, F Body)
{
    Body();   // warm
    const double start = Seconds();
    for (int i = 0; i < Rounds; ++i)
        Body();
    return (Seconds() - start) * 1000.0 / Rounds;
}

// A folder skin with one section painted as a form's: texture, gradient,
// 50 % transparency (and the frame a skin from the skin folder must have,
// in FORM, which is not painted here).
// Returns the skin directory.
std::string WriteSkin()
{
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string root = std::string(temp) + "skinpaint-bench";
    const std::string dir = root + "\\F";
    CreateDirectoryA(root.c_str(), nullptr);
    CreateDirectoryA(dir.c_str(), nullptr);
    std::ofstream(dir + "\\Options.dat")
        << "[GLOBALINFO]\nVERSION=5.3\n[PAINTED]\nCOLOR=12632256\nIMAGEPERCENT=40\nGRADIENTPERCENT=60\n"
           "GRADIENTDATA=16777215;8421504;50;0;0;8421504;4210752;50;0;0\nTRANSPARENCY=50\n"
           "PATTERN=!TEX.BMP!1!0!1\n"
        << skintest::FrameSkinLines;
    std::ofstream(dir + "\\MASTER.BMP", std::ios::binary) << skintest::FrameMasterBmp();
    TBitmap tex(32, 32, TPixelFormat::pf24bit);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            Byte* p = tex.ScanLine(y) + 3 * x;
            p[0] = static_cast<Byte>(x * 8);
            p[1] = static_cast<Byte>(y * 8);
            p[2] = 128;
        }
    tex.SaveToFile(dir + "\\TEX.BMP");
    return root;
}

} // namespace

int wmain()
{
    TqSkinManager manager(nullptr);
    manager.SetSkinDirectory(WriteSkin());
    manager.SetSkinName("F");
    const int section = manager.FindSectionIndex("PAINTED");
    if (section < 0) {
        std::printf("the benchmark skin did not load\n");
        return 1;
    }
    auto parent = NewBitmap24(Width, Height);
    auto cache = NewBitmap24(Width, Height);
    const TRect all = Rect(0, 0, Width, Height);
    const auto paintSection = [&] {
        PaintSectionWithBorder(section, "PAINTED", MakeCacheInfo(parent.get(), 0, 0), -1, -1, &manager, cache.get(),
                               Point(0, 0), all, 0, true);
    };
    const double skin = MsPerRound(10, paintSection);
    HDC cacheDC = cache->Canvas()->Handle();
    HDC parentDC = parent->Canvas()->Handle();
    HBRUSH brush = CreateSolidBrush(RGB(192, 192, 192));
    const double gdi = MsPerRound(10, [&] {
        FillRect(cacheDC, &all, brush);
        BitBlt(cacheDC, 0, 0, Width, Height, parentDC, 0, 0, SRCCOPY);
        GdiFlush();
    });
    Row("form section cache 1280x1024", skin, "FillRect+BitBlt", gdi, 20);
    // Untimed: the memory a paint touches that the process had not used.
    std::printf("form section cache 1280x1024: page faults a paint %.0f\n",
                benchfaults::FaultsPerRun(10, [&](int) { paintSection(); }));

    const double fillRect = MsPerRound(20, [&] {
        FillRect(cacheDC, &all, brush);
        GdiFlush();
    });
    // The aims of the pixel operations follow from the memory each one
    // moves against the plain operation beside it. A plain fill writes the
    // same bytes once, as FillRect does: at most twice its time (a row of
    // 3-byte pixels against GDI's own fill loop).
    const double fill = MsPerRound(20, [&] { TintRect(cache.get(), Rect(0, 0, Width - 1, Height - 1), 0, clSilver); });
    Row("plain fill 1280x1024", fill, "FillRect", fillRect, 2);
    // A tint reads every byte and writes it back (twice a fill's memory
    // traffic) with one multiply and shift a channel: at most three times.
    const double tint = MsPerRound(20, [&] { TintRect(cache.get(), Rect(0, 0, Width - 1, Height - 1), 50, clNavy); });
    Row("50 % tint 1280x1024", tint, "FillRect", fillRect, 3);
    DeleteObject(brush);

    auto a = NewBitmap24(Width, Height);
    auto b = NewBitmap24(Width, Height);
    const double blend = MsPerRound(20, [&] { BlendBitmaps(a.get(), b.get(), 128, Point(0, 0), all); });
    const std::size_t bytes = static_cast<std::size_t>(a->RowBytes()) * Height;
    std::vector<Byte> from(bytes, 1);
    std::vector<Byte> to(bytes, 2);
    const double copy = MsPerRound(20, [&] {
        std::memcpy(to.data(), from.data(), bytes);
        from[bytes / 2] = to[bytes / 3];   // keeps the copy from being dropped
    });
    // A blend reads two pictures and writes one (one and a half times a
    // copy's memory traffic) with a multiply a byte: at most three times.
    Row("BlendRect 1280x1024", blend, "memcpy", copy, 3);
    return 0;
}
