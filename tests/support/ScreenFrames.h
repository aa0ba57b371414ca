#pragma once
// The frames the screen shows in a rectangle, read by a thread of their own
// every millisecond or so while the test's thread goes on (a switch, a
// close, a box showing): each change of the rectangle's pixels is kept with
// the time it was first seen. Read from the screen's DC, which is what the
// display shows, independently of what the watched windows do with their
// own thread's messages. Header only.

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/Bitmap.h"

namespace screenframes {

// One picture of the rectangle: 0x00RRGGBB pixels, row by row.
struct TFrame {
    DWORD AtMs = 0;   // from the start of the reading
    std::vector<std::uint32_t> Pixels;
};

class TScreenFrames {
public:
    // Reads Area until Stop (or the end of this object); at most MaxFrames
    // changes are kept (later ones are counted in Dropped).
    explicit TScreenFrames(const RECT& Area, std::size_t MaxFrames = 2000)
        : FArea(Area), FMax(MaxFrames), FStart(GetTickCount())
    {
        FThread = std::thread([this] { Read(); });
        // The first picture is taken before the caller goes on (for at most
        // 5 s: a reader that took none leaves Frames empty, which the
        // callers check).
        for (const DWORD start = GetTickCount(); FReads.load() == 0 && GetTickCount() - start < 5000;)
            Sleep(0);
    }
    ~TScreenFrames() { Stop(); }
    TScreenFrames(const TScreenFrames&) = delete;
    TScreenFrames& operator=(const TScreenFrames&) = delete;

    void Stop()
    {
        FStop = true;
        if (FThread.joinable())
            FThread.join();
    }
    int Width() const { return FArea.right - FArea.left; }
    int Height() const { return FArea.bottom - FArea.top; }
    // The changes seen (the first picture first); valid once stopped.
    const std::vector<TFrame>& Frames() const { return FFrames; }
    // The tick count at which the reading began (the frames' zero).
    DWORD StartTick() const { return FStart; }
    long Reads() const { return FReads.load(); }
    std::size_t Dropped() const { return FDropped; }
    // The longest time between two reads, in ms.
    DWORD LongestGapMs() const { return FLongestGap; }

private:
    void Read()
    {
        const int w = Width(), h = Height();
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HDC screen = GetDC(nullptr);
        HDC memory = CreateCompatibleDC(screen);
        HBITMAP dib = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(memory, dib);
        const auto* pixels = static_cast<const std::uint32_t*>(bits);
        DWORD last = GetTickCount();
        do {
            BitBlt(memory, 0, 0, w, h, screen, FArea.left, FArea.top, SRCCOPY);
            GdiFlush();
            const DWORD now = GetTickCount();
            if (FReads.load() > 0 && now - last > FLongestGap)
                FLongestGap = now - last;
            last = now;
            const std::size_t n = std::size_t(w) * h;
            if (FFrames.empty() || !std::equal(pixels, pixels + n, FFrames.back().Pixels.begin(),
                                               [](std::uint32_t a, std::uint32_t b) { return ((a ^ b) & 0xFFFFFF) == 0; })) {
                if (FFrames.size() < FMax) {
                    TFrame frame;
                    frame.AtMs = now - FStart;
                    frame.Pixels.resize(n);
                    for (std::size_t i = 0; i < n; ++i)
                        frame.Pixels[i] = pixels[i] & 0xFFFFFF;
                    FFrames.push_back(std::move(frame));
                } else {
                    ++FDropped;
                }
            }
            ++FReads;
            Sleep(1);
        } while (!FStop.load());
        SelectObject(memory, old);
        DeleteObject(dib);
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
    }

    RECT FArea;
    std::size_t FMax;
    DWORD FStart;
    std::vector<TFrame> FFrames;
    std::atomic<long> FReads{0};
    std::atomic<bool> FStop{false};
    std::size_t FDropped = 0;
    DWORD FLongestGap = 0;
    std::thread FThread;
};

// A frame as a 24-bit bitmap, to save or compare with the tests' helpers.
inline std::unique_ptr<TBitmap> FrameBitmap(const TFrame& Frame, int Width, int Height)
{
    auto bitmap = std::make_unique<TBitmap>(Width, Height, TPixelFormat::pf24bit);
    for (int y = 0; y < Height; ++y) {
        Byte* row = bitmap->ScanLine(y);
        for (int x = 0; x < Width; ++x) {
            const std::uint32_t p = Frame.Pixels[std::size_t(y) * Width + x];
            row[3 * x] = Byte(p);
            row[3 * x + 1] = Byte(p >> 8);
            row[3 * x + 2] = Byte(p >> 16);
        }
    }
    return bitmap;
}

// A mask of the pixels of a Width x Height area that lie in Region (area
// coordinates); all of them without a region.
inline std::vector<bool> RegionMask(HRGN Region, int Width, int Height)
{
    std::vector<bool> mask(std::size_t(Width) * Height, true);
    if (Region == nullptr)
        return mask;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            mask[std::size_t(y) * Width + x] = PtInRegion(Region, x, y) != FALSE;
    return mask;
}

// The pixel (X, Y) of a 24-bit bitmap as 0xRRGGBB.
inline std::uint32_t Rgb(TBitmap& B, int X, int Y)
{
    const Byte* p = B.ScanLine(Y) + 3 * X;
    return std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
}

// How a frame stands against two looks of its area (24-bit pictures of
// the area's size): the pixels that only the old look has, or only the
// new one, each counted inside and outside an outline, and those that
// neither has. Pixels outside Compared are left out; pixels the two looks
// share count for neither.
struct TFrameVerdict {
    long OldInside = 0, OldOutside = 0;
    long NewInside = 0, NewOutside = 0;
    long Neither = 0;
    POINT FirstNeither{-1, -1};
    POINT FirstOldOutside{-1, -1};
    bool IsOld() const { return Neither == 0 && NewInside == 0 && NewOutside == 0; }
    bool IsNew() const { return Neither == 0 && OldInside == 0 && OldOutside == 0; }
};

inline TFrameVerdict Judge(const TFrame& Frame, TBitmap& Old, TBitmap& New, const std::vector<bool>& Compared,
                           const std::vector<bool>& Outline)
{
    TFrameVerdict v;
    const int w = Old.Width(), h = Old.Height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = std::size_t(y) * w + x;
            if (!Compared[i])
                continue;
            const std::uint32_t p = Frame.Pixels[i];
            const bool old = p == Rgb(Old, x, y), now = p == Rgb(New, x, y);
            if (old == now) {
                if (!old && v.Neither++ == 0)
                    v.FirstNeither = {x, y};
            } else if (old) {
                if (Outline[i])
                    ++v.OldInside;
                else if (v.OldOutside++ == 0)
                    v.FirstOldOutside = {x, y};
            } else {
                ++(Outline[i] ? v.NewInside : v.NewOutside);
            }
        }
    return v;
}

inline std::string Describe(const TFrameVerdict& V)
{
    return "pixels of the old look only " + std::to_string(V.OldInside) + " inside the outline, " +
           std::to_string(V.OldOutside) + " outside (the first at " + std::to_string(V.FirstOldOutside.x) + ", " +
           std::to_string(V.FirstOldOutside.y) + "); of the new look only " + std::to_string(V.NewInside) +
           " inside, " + std::to_string(V.NewOutside) + " outside; of neither " + std::to_string(V.Neither) +
           " (the first at " + std::to_string(V.FirstNeither.x) + ", " + std::to_string(V.FirstNeither.y) + ")";
}

}   // namespace screenframes
