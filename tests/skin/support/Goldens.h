#pragma once
// Pictures against the goldens stored beside the skin tests (SKIN_GOLDEN_DIR,
// defined by each test program that has goldens): whole pictures as PNG or
// BMP files, compared pixel for pixel, and lists of values (pixel hashes,
// ink counts) where a picture is too large or text may differ by a pixel
// between machines. Goldens are written again only on purpose:
// SKIN_GOLDENS=update in the environment. A picture that differs is written
// to build/screenshots with the suffix -actual, for a look.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>

#include "PngFile.h"
#include "ShippedSkins.h"
#include "framework/Bitmap.h"
#include "framework/Codepage.h"
#include "tests/support/Pixels.h"

namespace skintest {

// Whether this run writes the goldens instead of comparing with them.
inline bool UpdatingGoldens()
{
    const char* mode = std::getenv("SKIN_GOLDENS");
    return mode != nullptr && std::string(mode) == "update";
}

// The golden File's full path; its folder is made when goldens are written.
inline std::string GoldenPath(const std::string& File)
{
    const std::string golden = std::string(SKIN_GOLDEN_DIR) + "/" + File;
    if (UpdatingGoldens())
        CreateDirectoryW(StrToWide(WinPath(std::string(SKIN_GOLDEN_DIR))).c_str(), nullptr);
    return golden;
}

// File (with its ending) without the ending, for the -actual picture's name.
inline std::string WithoutEnding(const std::string& File) { return File.substr(0, File.rfind('.')); }

// Compares Picture byte for byte with the golden PNG File (8-bit RGB rows);
// where it differs, the picture is written to the screenshots as
// ActualPrefix + File's name + "-actual.png". Writes the golden instead when
// goldens are updated.
inline void ExpectGolden(TBitmap& Picture, const std::string& File, const std::string& ActualPrefix)
{
    const std::string golden = GoldenPath(File);
    if (UpdatingGoldens()) {
        SavePng(Picture, golden);
        return;
    }
    int w = 0;
    int h = 0;
    const std::string want = LoadPngRows(golden, w, h);
    ASSERT_FALSE(want.empty()) << "no golden " << golden;
    const std::string got = RawRows(Picture);
    std::size_t differ = 0;
    if (w == Picture.Width() && h == Picture.Height())
        for (std::size_t i = 0; i < got.size(); ++i)
            differ += got[i] != want[i];
    if (w != Picture.Width() || h != Picture.Height() || differ != 0)
        SavePng(Picture, ScreenshotDir() + "/" + ActualPrefix + WithoutEnding(File) + "-actual.png");
    EXPECT_EQ(w, Picture.Width()) << File;
    EXPECT_EQ(h, Picture.Height()) << File;
    EXPECT_EQ(0u, differ) << File << ": bytes that differ from the golden";
}

// Compares the colours of Picture with the golden BMP File; where they
// differ, the picture is written to the screenshots as ActualPrefix +
// File's name + "-actual.bmp". Writes the golden instead when goldens are
// updated.
inline void ExpectBmpGolden(TBitmap& Picture, const std::string& File, const std::string& ActualPrefix)
{
    const std::string golden = GoldenPath(File);
    if (UpdatingGoldens()) {
        Picture.SaveToFile(WinPath(golden));
        return;
    }
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(StrToWide(WinPath(golden)).c_str())) << "no golden " << golden;
    TBitmap expected;
    expected.LoadFromFile(WinPath(golden));
    if (!pixels::SameColours(Picture, expected)) {
        Picture.SaveToFile(WinPath(ScreenshotDir() + "/" + ActualPrefix + WithoutEnding(File) + "-actual.bmp"));
        ADD_FAILURE() << "the picture differs from " << golden;
    }
}

// A picture's golden value: the hex of its pixel hash, or "ink:N" for a text
// by the count N of pixels that the text changed against the same picture
// without it.
inline std::string HashValue(TBitmap& Picture)
{
    std::ostringstream out;
    out << std::hex << pixels::PixelHash(Picture);
    return out.str();
}
inline std::string InkValue(int Ink) { return "ink:" + std::to_string(Ink); }

// Compares named values with the golden File ("name value" lines): hashes
// exactly; ink counts within a fifth (and 2) of the golden's, whose own
// count is above MinInk (so that a golden of a text that was never drawn
// cannot pass). Writes the golden instead, and skips the test, when goldens
// are updated.
inline void ExpectGoldenValues(const std::vector<std::pair<std::string, std::string>>& Values, const std::string& File,
                               int MinInk)
{
    const std::string path = GoldenPath(File);
    if (UpdatingGoldens()) {
        std::ofstream out(path);
        for (const auto& [name, value] : Values)
            out << name << ' ' << value << '\n';
        GTEST_SKIP() << "goldens written";
    }
    std::map<std::string, std::string> goldens;
    std::ifstream in(path);
    for (std::string name, value; in >> name >> value;)
        goldens[name] = value;
    ASSERT_EQ(Values.size(), goldens.size()) << path;
    for (const auto& [name, value] : Values) {
        const auto found = goldens.find(name);
        ASSERT_NE(goldens.end(), found) << name;
        if (value.rfind("ink:", 0) != 0) {
            EXPECT_EQ(found->second, value) << name << " (picture in build/screenshots)";
        } else {
            const int golden = std::stoi(found->second.substr(4));
            EXPECT_GT(golden, MinInk) << name;
            EXPECT_NEAR(golden, std::stoi(value.substr(4)), golden / 5 + 2) << name;
        }
    }
}

// A picture of a golden list: hashed, or with Base (the same picture
// without its text, of the same size) counted by the ink of its text.
struct TGoldenPicture {
    std::string Name;
    std::unique_ptr<TBitmap> Image;
    std::unique_ptr<TBitmap> Base;
};

// ExpectGoldenValues over the pictures' values.
inline void ExpectGoldenPictures(const std::vector<TGoldenPicture>& Pictures, const std::string& File, int MinInk)
{
    std::vector<std::pair<std::string, std::string>> values;
    for (const TGoldenPicture& p : Pictures)
        values.emplace_back(p.Name, p.Base ? InkValue(pixels::DifferentPixels(*p.Image, *p.Base)) : HashValue(*p.Image));
    ExpectGoldenValues(values, File, MinInk);
}

}   // namespace skintest
