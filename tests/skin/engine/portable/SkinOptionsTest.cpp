// The options readers over small skins made by the tests: every image entry
// form, inherited section values, strict and lenient numbers, JPEG pictures,
// CommonSections, and the same skin from a folder and from a packed stream.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <random>

#include "../../../support/TempDir.h"
#include "../../support/SkinFolder.h"
#include "../../support/SkinPictureBuilder.h"
#include "framework/StringList.h"
#include "skin/model/qSkinOptions.h"
#include "skin/model/zqSkinPack.h"

namespace {

using skintest::TSkinFolder;

const TqMaskData* Mask(const TqSkinModel& M, const String& Section, const String& Property)
{
    const int i = M.FindMaskIndexExact(Section, Property);
    return i < 0 ? nullptr : &M.Masks[static_cast<std::size_t>(i)];
}

const TqGeneralData& Section(const TqSkinModel& M, const String& Name)
{
    const int i = M.FindSectionIndex(Name);
    if (i < 0)
        throw std::runtime_error("no section " + Name);
    return M.Sections[static_cast<std::size_t>(i)];
}

}   // namespace

TEST(SkinOptions, ImageEntries)
{
    TSkinFolder folder;
    folder.Add("MASTER.BMP", skintest::MakeBmp(300, 260));
    folder.Add("OWN.BMP", skintest::MakeBmp(90, 40));
    TqSkinModel m;
    folder.Read("[GLOBALINFO]\nMASTERBITMAP=MASTER.BMP\n"
                "[S]\n"
                "BORDER=^0210^0072^0231^0114^0000^0000^0000^0000^1^1^1^0\n"
                "WIDTHS=^0000^0000^0030^0030^0001^0002^0003^0004^2^0^0^5\n"
                "COMMONW=^0000^0000^0030^0030^0000^0000^0000^0000^2^0^0^5\n"
                "GLYPH=@0147~0154~0195~0190~3~1\n"
                "TEX=~0000~0250~0006~0254~10~1\n"
                "TEXSHORT=~0000~0250~0006~0254~10\n"
                "words=#(10,20,70,50)(3,1)\n"
                "PATTERN=#(0,0,10,10)(0,-1,-3,5)\n"
                "FULL=MASK#(0,0,30,30)(1,0,2,4)\n"
                "OWNGLYPH=!OWN.BMP!3!1!2\n"
                "OWNW=!OWN.BMP!3!1!0!1!2!3!4\n"
                "OWNKIND=!OWN.BMP!3!1!7\n"
                "LOWER=!own.bmp!3!1!0\n"
                "MISSING=!NONE.BMP!3!1!0\n"
                "whole=own.bmp\n"
                "PLAIN=hello\n"
                "HASH=#\n"
                "EMPTY=\n",
                m);
    EXPECT_EQ(300, m.MasterBitmap->Width());
    EXPECT_TRUE(m.MasterBitmap->Transparent());
    EXPECT_EQ(clFuchsia, m.MasterBitmap->TransparentColor());

    struct Expected {
        const char* Section;
        const char* Property;
        TRect R;
        int ImageCount, MaskType, StretchMode, BorderWidth;
        TzqImgType Kind;
        int WL, WT, WR, WB;
        bool Own;
    };
    const Expected cases[] = {
        {"S", "BORDER", Rect(210, 72, 231, 114), 1, 1, 1, 0, itisaBorder, 7, 7, 7, 7, false},
        {"S", "WIDTHS", Rect(0, 0, 30, 30), 2, 0, 0, 5, itisaBorder, 1, 2, 3, 4, false},
        {"S", "COMMONW", Rect(0, 0, 30, 30), 2, 0, 0, 5, itisaBorder, 5, 5, 5, 5, false},
        {"S", "GLYPH", Rect(147, 154, 195, 190), 3, 1, 0, 0, itisaGlyph, 0, 0, 0, 0, false},
        {"S", "TEX", Rect(0, 250, 6, 254), 1, 1, 10, 0, itisaTexture, 0, 0, 0, 0, false},
        {"S", "TEXSHORT", Rect(0, 250, 6, 254), 1, 0, 10, 0, itisaTexture, 0, 0, 0, 0, false},
        {"S", "WORDS", Rect(10, 20, 70, 50), 3, 1, 1, 0, itisaBorder, 6, 5, 6, 5, false},
        {"S", "PATTERN", Rect(0, 0, 10, 10), 1, 0, 0, 0, itisaTexture, 3, 3, 3, 3, false},
        {"S", "FULL", Rect(0, 0, 30, 30), 1, 0, 4, 2, itisaBorder, 2, 2, 2, 2, false},
        {"S", "OWNGLYPH", Rect(0, 0, 90, 40), 3, 1, 0, 0, itisaGlyph, 10, 6, 10, 6, true},
        {"S", "OWNW", Rect(0, 0, 90, 40), 3, 1, 0, 0, itisaBorder, 1, 2, 3, 4, true},
        {"S", "OWNKIND", Rect(0, 0, 90, 40), 3, 1, 0, 0, itisaBorder, 10, 6, 10, 6, true},
        {"S", "WHOLE", Rect(0, 0, 90, 40), 3, 1, 0, 0, itisaBorder, 10, 6, 10, 6, true},
    };
    for (const Expected& e : cases) {
        SCOPED_TRACE(e.Property);
        const TqMaskData* mask = Mask(m, e.Section, e.Property);
        ASSERT_NE(nullptr, mask);
        EXPECT_EQ(e.R.left, mask->R.left);
        EXPECT_EQ(e.R.top, mask->R.top);
        EXPECT_EQ(e.R.right, mask->R.right);
        EXPECT_EQ(e.R.bottom, mask->R.bottom);
        EXPECT_EQ(e.ImageCount, mask->ImageCount);
        EXPECT_EQ(e.MaskType, mask->MaskType);
        EXPECT_EQ(e.StretchMode, mask->StretchMode);
        EXPECT_EQ(e.BorderWidth, mask->BorderWidth);
        EXPECT_EQ(e.Kind, mask->ImgType);
        EXPECT_EQ(e.WL, mask->WL);
        EXPECT_EQ(e.WT, mask->WT);
        EXPECT_EQ(e.WR, mask->WR);
        EXPECT_EQ(e.WB, mask->WB);
        EXPECT_EQ(e.Own, mask->Bmp != nullptr);
        if (e.Own) {
            EXPECT_EQ(TPixelFormat::pf24bit, mask->Bmp->PixelFormat());
        }
    }
    EXPECT_EQ(std::size(cases), m.Masks.size());   // the ignored values made nothing
    EXPECT_EQ(nullptr, Mask(m, "S", "words"));      // "#" entries are upper-cased
    EXPECT_EQ(nullptr, Mask(m, "GLOBALINFO", "MASTERBITMAP"));
    // The picture itself: the pixel at 5, 7 of OWN.BMP.
    const TqMaskData* own = Mask(m, "S", "OWNGLYPH");
    const Byte* p = own->Bmp->ScanLine(7) + 5 * 3;
    EXPECT_EQ(skintest::TestPixel(5, 7), std::uint32_t(p[2] | (p[1] << 8) | (p[0] << 16)));
}

TEST(SkinOptions, StrictNumbers)
{
    const char* const bad[] = {
        "[S]\nB=^02x0^0072^0231^0114^0000^0000^0000^0000^1^1^1^0\n",
        "[S]\nT=~0000~0250\n",
        "[S]\nG=@0147~0154~0195~0190~x~1\n",
        "[S]\nW=#(1,2,3)(1,1)\n",
        "[S]\nW=#(1,2,3,4)(1,1,x)\n",
        "[S]\nO=!OWN.BMP!x!1!0\n",
        "[S]\nO=!OWN.BMP!3!1\n",
        "[GLOBALINFO]\nSHADOW1OFFSET=abc\n",
        "[GLOBALINFO]\nSHADOW1BLUR=1.5\n",
        "[GLOBALINFO]\nSHADOW1TRANSPARENCY=99999999999\n",
        "[S]\nGRADIENTDATA=1;2;x;0;0\n",
    };
    TSkinFolder folder;
    folder.Add("OWN.BMP", skintest::MakeBmp(9, 6));
    for (const char* options : bad) {
        TqSkinModel m;
        EXPECT_THROW(folder.Read(options, m), EConvertError) << options;
    }
    // A picture that is no bitmap raises the picture loader's error.
    folder.Add("BAD.BMP", "BMnot a bitmap at all, nothing like one, not even close to being one");
    TqSkinModel m;
    EXPECT_THROW(folder.Read("[S]\nB=BAD.BMP\n", m), EInvalidGraphic);
}

TEST(SkinOptions, SectionValues)
{
    TSkinFolder folder;
    TqSkinModel m;
    folder.Read("[GLOBALINFO]\nVERSION=5.2\nAUTHOR=Us\nSHADOW1COLOR=0x10\nSHADOW1OFFSET=-3\nBISPACE=2\n"
                "[BUTTON]\nCOLOR=0x00FF00\nTRANSPARENCY=40\nSHADOWCOLOR=255\nSHADOWENABLED=true\nBEVEL=3\n"
                "HOTGRADIENTDATA=1;2;3;1;0\nFADINGENABLED=1\n"
                "[DRAGBAR]\nPARENTCLASS=BUTTON\nTRANSPARENCY=-1\nBEVEL=9\n"
                "[GRANDCHILD]\nPARENTCLASS=dragbar\nCOLOR=green\n"
                "[PLAIN]\nPARENTCLASS=MISSING\nCOLOR=-16777201\nGRADIENTDATA=16777215;0;100;0;0\n"
                "[LOOPA]\nPARENTCLASS=LOOPB\n[LOOPB]\nPARENTCLASS=loopa\n"
                "[SELF]\nPARENTCLASS=self\n",
                m);
    EXPECT_DOUBLE_EQ(5.2, m.Header.Version);
    EXPECT_EQ("Us", m.Header.Author);
    EXPECT_EQ(0x10, m.Header.Shadow1Color);
    EXPECT_EQ(-3, m.Header.Shadow1Offset);
    EXPECT_EQ(-1, m.Header.Shadow1Blur);
    EXPECT_EQ(2, m.Header.BISpace);

    const TqGeneralData& button = Section(m, "BUTTON");
    EXPECT_EQ(0x00FF00, button.Color);
    EXPECT_EQ(255, button.ShadowColor);
    EXPECT_TRUE(button.ShadowEnabled);
    EXPECT_FALSE(button.FadingEnabled);   // "1" is not "TRUE"
    EXPECT_EQ(cbRaisedHard, button.Bevel);
    EXPECT_EQ(1u, button.HotGradientArray.size());
    EXPECT_TRUE(button.GradientArray.empty());
    EXPECT_EQ(" ", button.GradientData);

    const TqGeneralData& drag = Section(m, "DRAGBAR");
    EXPECT_EQ("BUTTON", drag.ParentClass);
    EXPECT_EQ(0x00FF00, drag.Color);       // inherited
    EXPECT_EQ(40, drag.Transparency);      // -1 is the same as missing
    EXPECT_EQ(0, drag.ShadowColor);        // never inherited
    EXPECT_TRUE(drag.ShadowEnabled);
    EXPECT_EQ(cbNone, drag.Bevel);         // 9 has no meaning
    EXPECT_EQ("1;2;3;1;0", drag.HotGradientData);
    // Inherited bands are the parent's, parsed once and shared.
    EXPECT_EQ(button.HotGradientArray.Shared(), drag.HotGradientArray.Shared());
    EXPECT_EQ(button.HotGradientArray.Shared(), Section(m, "GRANDCHILD").HotGradientArray.Shared());
    EXPECT_EQ(&button.HotGradientData.Str(), &drag.HotGradientData.Str());

    const TqGeneralData& grand = Section(m, "GRANDCHILD");
    EXPECT_EQ(0x00FF00, grand.Color);      // not a number: inherited through two parents
    EXPECT_EQ(40, grand.Transparency);

    const TqGeneralData& plain = Section(m, "PLAIN");
    EXPECT_EQ(static_cast<TColor>(ColorToRGB(clBtnFace)), plain.Color);   // system colours resolved
    EXPECT_EQ(0xFFFFFF, plain.HotColor);
    EXPECT_EQ(6, plain.ShadowBlur);
    EXPECT_EQ(50, plain.ShadowTransparency);
    EXPECT_EQ(-1, plain.TCLeft);
    EXPECT_EQ(5, plain.FadingIterations);
    ASSERT_EQ(1u, plain.GradientArray.size());
    EXPECT_EQ(0xFFFFFF, plain.GradientArray[0].Color1);

    for (const char* name : {"LOOPA", "LOOPB", "SELF"}) {
        const TqGeneralData& s = Section(m, name);
        EXPECT_EQ(0xFFFFFF, s.Color) << name;
        EXPECT_EQ(0, s.Transparency) << name;
    }
    EXPECT_EQ(-1, m.FindMaskIndex(m.FindSectionIndex("LOOPA"), "LOOPA", "BORDERSMASK"));
}

// Inherited values against the chain walked section by section, over
// random PARENTCLASS graphs: chains into loops, loops, self-parents (in
// any case), parents that are not sections.
TEST(SkinOptions, InheritedValuesFollowEachChainOnce)
{
    std::mt19937 random(7);
    TSkinFolder folder;
    for (int round = 0; round < 300; ++round) {
        const int n = 1 + static_cast<int>(random() % 12);
        std::vector<std::string> parents(static_cast<std::size_t>(n));
        std::vector<int> values(static_cast<std::size_t>(n), -1);
        std::string options;
        for (int i = 0; i < n; ++i) {
            options += "[S" + std::to_string(i) + "]\n";
            const unsigned kind = random() % 6;
            std::string& parent = parents[static_cast<std::size_t>(i)];
            if (kind == 0)
                parent = "NONE";
            else if (kind == 1)
                parent = "s" + std::to_string(i);   // itself, in another case
            else if (kind < 5)
                parent = "S" + std::to_string(random() % static_cast<unsigned>(n));
            if (!parent.empty())
                options += "PARENTCLASS=" + parent + "\n";
            if (random() % 3 == 0) {
                values[static_cast<std::size_t>(i)] = static_cast<int>(random() % 100);
                options += "TRANSPARENCY=" + std::to_string(values[static_cast<std::size_t>(i)]) + "\n";
                // A text value along the same chains.
                options += "GRADIENTDATA=" + std::to_string(values[static_cast<std::size_t>(i)]) + ";0;100;0;0\n";
            }
        }
        TqSkinModel m;
        folder.Read(options, m);
        for (int i = 0; i < n; ++i) {
            // The chain as it is defined: parent after parent, until a
            // section without one, itself, or one already visited.
            std::vector<bool> visited(static_cast<std::size_t>(n), false);
            int expected = 0;
            bool found = false;
            for (int at = i;;) {
                visited[static_cast<std::size_t>(at)] = true;
                if (values[static_cast<std::size_t>(at)] >= 0) {
                    expected = values[static_cast<std::size_t>(at)];
                    found = true;
                    break;
                }
                const std::string& parent = parents[static_cast<std::size_t>(at)];
                if (parent.size() < 2 || (parent[0] != 'S' && parent[0] != 's') || parent == "NONE")
                    break;
                const int next = std::stoi(parent.substr(1));
                if (visited[static_cast<std::size_t>(next)])
                    break;
                at = next;
            }
            const TqGeneralData& s = Section(m, "S" + std::to_string(i));
            ASSERT_EQ(expected, s.Transparency) << "round " << round << ", section S" << i << " of:\n" << options;
            ASSERT_EQ(found ? std::to_string(expected) + ";0;100;0;0" : std::string(" "), s.GradientData)
                << "round " << round << ", section S" << i << " of:\n" << options;
        }
    }
}

// A master bitmap may be larger than the sizes a window uses: entries
// placed beyond 4096 pixels in it keep their place and draw, in each of the
// ways an entry names its rectangle.
TEST(SkinOptions, EntriesFarIntoALargeMasterBitmap)
{
    const struct {
        int Width, Height;   // of the master bitmap
        const char* Line;
        TRect Expected;
    } cases[] = {
        {8200, 40, "[FORM]\nBORDERSMASK=#(5000,0,5090,30)(1,0)\n", Rect(5000, 0, 5090, 30)},
        {40, 6000, "[FORM]\nBORDERSMASK=^0000^5900^0030^5960^0004^0004^0004^0004^1^0^0^0\n", Rect(0, 5900, 30, 5960)},
        {8200, 40, "[GLOBALINFO]\nBICONCLOSE=#(8100,0,8190,30)(3,1)\n", Rect(8100, 0, 8190, 30)},
        // Beyond the largest picture a rectangle still ends there (and
        // lies outside this master bitmap).
        {8200, 40, "[FORM]\nBORDERSMASK=#(16000,0,99999,30)(1,0)\n", Rect(16000, 0, 16384, 30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        TSkinFolder folder;
        folder.Add("MASTER.BMP", skintest::MakeBmp(c.Width, c.Height));
        TqSkinModel m;
        folder.Read(std::string("[GLOBALINFO]\nMASTERBITMAP=MASTER.BMP\n") + c.Line, m);
        ASSERT_EQ(1u, m.Masks.size());
        const TRect& r = m.Masks[0].R;
        EXPECT_EQ(c.Expected.left, r.left);
        EXPECT_EQ(c.Expected.top, r.top);
        EXPECT_EQ(c.Expected.right, r.right);
        EXPECT_EQ(c.Expected.bottom, r.bottom);
        EXPECT_EQ(c.Expected.right <= c.Width && c.Expected.bottom <= c.Height, m.IsDrawableMask(0));
    }
}

// Numbers a window uses, at the extremes of what a skin can write: every
// size, offset, width, count and percentage is read into a usable range,
// and the geometry made from them (frame sizes, border widths, the title
// buttons' widths and spacing summed) stays within int.
TEST(SkinOptions, ExtremeNumbersAreReadIntoUsableRanges)
{
    TSkinFolder folder;
    folder.Add("MASTER.BMP", skintest::MakeBmp(64, 48));
    folder.Add("OWN.BMP", skintest::MakeBmp(9, 6));
    const char* const values[] = {"0", "-1", "2147483647", "-2147483648", "4097", "-4097", "32767", "65535"};
    // Each line is written once per value, $ standing for it.
    const char* const lines[] = {
        "[GLOBALINFO]\nBISPACE=$\n",
        "[GLOBALINFO]\nSHADOW1OFFSET=$\n",
        "[GLOBALINFO]\nSHADOW1BLUR=$\n",
        "[GLOBALINFO]\nSHADOW1OFFSET=$\nSHADOW1BLUR=$\n",
        "[GLOBALINFO]\nSHADOW1TRANSPARENCY=$\n",
        "[FORM]\nSHADOWBLUR=$\nSHADOWOFFSET=$\nSHADOWTRANSPARENCY=$\nTRANSPARENCY=$\nGRADIENTPERCENT=$\n"
        "IMAGEPERCENT=$\nFADINGINTERVALIN=$\nFADINGINTERVALOUT=$\nFADINGITERATIONS=$\nHOTTRANSPARENCY=$\n"
        "HOTGRADIENTPERCENT=$\nHOTIMAGEPERCENT=$\n",
        "[GLOBALINFO]\nBICONCLOSE=#($,0,30,10)(3,1)\n",
        "[GLOBALINFO]\nBICONCLOSE=#(0,$,30,10)(3,1)\n",
        "[GLOBALINFO]\nBICONCLOSE=#(0,0,$,10)(3,1)\n",
        "[GLOBALINFO]\nBICONCLOSE=#(0,0,30,$)(3,1)\n",
        "[GLOBALINFO]\nBICONCLOSE=#(0,0,30,10)($,1)\n",
        "[GLOBALINFO]\nBICONCLOSE=#(0,0,30,10)(3,$)\n",
        "[GLOBALINFO]\nBICONCLOSE=#(0,0,30,10)(3,1,$)\n",
        // The fixed-column entries hold one digit of a count: 0 among them.
        "[GLOBALINFO]\nBICONCLOSE=@0000,0000,0048,0016,0,1\n",
        "[GLOBALINFO]\nBICONCLOSE=^0000^0000^0048^0016^0000^0000^0000^0000^0^1^0^0\n",
        "[GLOBALINFO]\nBICONMIN=!OWN.BMP!$!1!0\n",
        "[GLOBALINFO]\nBICONMIN=!OWN.BMP!3!$!0\n",
        "[GLOBALINFO]\nBICONMIN=!OWN.BMP!3!1!0!$!$!$!$\n",
        "[FORM]\nBORDERSMASK=#(0,0,60,40)(1,1,$)\n",
    };
    for (const char* line : lines)
        for (const char* value : values) {
            std::string options = "[GLOBALINFO]\nMASTERBITMAP=MASTER.BMP\n";
            for (const char* c = line; *c != 0; ++c)
                if (*c == '$')
                    options += value;
                else
                    options += *c;
            SCOPED_TRACE(options);
            TqSkinModel m;
            folder.Read(options, m);
            const TqSkinData& h = m.Header;
            EXPECT_TRUE(h.BISpace >= 0 && h.BISpace <= 64) << h.BISpace;   // a spacing of title buttons
            // The label shadow: a self-sizing label grows by both.
            EXPECT_TRUE(h.Shadow1Offset >= -16 && h.Shadow1Offset <= 16) << h.Shadow1Offset;
            EXPECT_TRUE(h.Shadow1Blur >= -1 && h.Shadow1Blur <= 16) << h.Shadow1Blur;
            EXPECT_TRUE(h.Shadow1Transparency >= 0 && h.Shadow1Transparency <= 100) << h.Shadow1Transparency;
            for (const TqGeneralData& s : m.Sections) {
                for (const Integer v : {s.Transparency, s.GradientPercent, s.ImagePercent, s.ShadowTransparency,
                                        s.HotTransparency, s.HotGradientPercent, s.HotImagePercent})
                    EXPECT_TRUE(v >= 0 && v <= 100) << s.ClassName << ": " << v;
                EXPECT_TRUE(s.ShadowBlur >= 0 && s.ShadowBlur <= 64) << s.ShadowBlur;
                EXPECT_TRUE(s.ShadowOffset >= -4096 && s.ShadowOffset <= 4096) << s.ShadowOffset;
                EXPECT_TRUE(s.FadingIterations >= 0 && s.FadingIterations <= 255) << s.FadingIterations;
                for (const Integer v : {s.FadingIntervalIn, s.FadingIntervalOut})
                    EXPECT_TRUE(v >= 0 && v <= 1000) << v;
            }
            // The title buttons' strip as a form sums it: four buttons and
            // their spacing, in 64 bits to see whether int would have held it.
            long long strip = 0;
            for (int i = 0; i < static_cast<int>(m.Masks.size()); ++i) {
                const TqMaskData& k = m.Masks[static_cast<std::size_t>(i)];
                // Positions within the largest picture; sizes to 4096.
                for (const int v : {k.R.left, k.R.top, k.R.right, k.R.bottom})
                    EXPECT_TRUE(v >= 0 && v <= 16384) << k.PropertyName << ": " << v;
                for (const int v : {int(k.WL), int(k.WT), int(k.WR), int(k.WB), int(k.BorderWidth)})
                    EXPECT_TRUE(v >= 0 && v <= 4096) << k.PropertyName << ": " << v;
                EXPECT_LE(k.ImageCount, std::max(RectWidth(k.R), 1)) << k.PropertyName;
                // At least one state frame: the painters draw nothing of a
                // picture of none, while every measure counts one.
                if (!k.Bmp) {
                    EXPECT_GE(k.ImageCount, 1) << k.PropertyName;
                }
                EXPECT_LT(k.MaskType, std::max(RectHeight(k.R), 1)) << k.PropertyName;
                int w = 0, hgt = 0;
                m.GetMaskFrameSize(i, w, hgt);
                EXPECT_TRUE(w >= 0 && w <= 16384 && hgt >= 0 && hgt <= 16384) << w << " x " << hgt;
                for (const int b : {m.MaskBorderLeft(i), m.MaskBorderRight(i), m.MaskBorderBottom(i)})
                    EXPECT_TRUE(b >= 0 && b <= 4096) << k.PropertyName << ": " << b;
                const int width = k.Bmp ? k.Bmp->Width() : RectWidth(k.R);
                strip += 4LL * (width / std::max<int>(k.ImageCount, 1) + h.BISpace);
            }
            EXPECT_LE(strip, INT_MAX);
        }
}

// The label shadow's offset and blur passes as read: kept within 16 either
// way (a blur of -1 is no skin shadow), cut to the nearest end beyond.
TEST(SkinOptions, LabelShadowNumbersAreKeptLabelSized)
{
    TSkinFolder folder;
    const struct {
        const char* Value;
        Integer Offset, Blur;
    } cases[] = {
        {"0", 0, 0},         {"1", 1, 1},           {"-1", -1, -1},           {"16", 16, 16},
        {"-16", -16, -1},    {"17", 16, 16},        {"-17", -16, -1},         {"64", 16, 16},
        {"4096", 16, 16},    {"-4096", -16, -1},    {"2147483647", 16, 16},   {"-2147483648", -16, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Value);
        TqSkinModel m;
        folder.Read(std::string("[GLOBALINFO]\nSHADOW1OFFSET=") + c.Value + "\nSHADOW1BLUR=" + c.Value + "\n", m);
        EXPECT_EQ(c.Offset, m.Header.Shadow1Offset);
        EXPECT_EQ(c.Blur, m.Header.Shadow1Blur);
    }
}

// One picture named by 100 entries is decoded once and shared by all of
// them, its pixels taken from the load's allowance once; pictures beyond
// the allowance end the load.
TEST(SkinOptions, PicturesAreDecodedOnceAndWithinTheAllowance)
{
    TSkinFolder folder;
    folder.Add("BIG.BMP", skintest::MakeBmp(300, 200));
    folder.Add("OTHER.BMP", skintest::MakeBmp(300, 200));
    std::string options = "[S]\n";
    for (int i = 0; i < 100; ++i)
        options += "E" + std::to_string(i) + (i % 2 == 0 ? "=!BIG.BMP!3!1!0\n" : "=big.bmp\n");
    TMemIniFile ini(options);
    TqLoadBudget budget;
    TqSkinSource source = folder.Source(ini, &budget);
    TqSkinModel m;
    ReadSkin(source, m);
    ASSERT_EQ(100u, m.Masks.size());
    for (const TqMaskData& k : m.Masks)
        EXPECT_EQ(m.Masks[0].Bmp.get(), k.Bmp.get()) << k.PropertyName;
    EXPECT_EQ(MaxLoadPixels - 300 * 200, budget.PixelsLeft);

    const struct {
        const char* Case;
        Int64 Allowance;
        bool Loads;
    } cases[] = {{"both pictures", 2 * 300 * 200, true}, {"one picture", 300 * 200 + 59999, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        TMemIniFile two("[S]\nA=!BIG.BMP!3!1!0\nB=!OTHER.BMP!3!1!0\nC=BIG.BMP\n");
        TqLoadBudget small;
        small.PixelsLeft = c.Allowance;
        source.Options = &two;
        source.Budget = &small;
        TqSkinModel model;
        if (c.Loads)
            EXPECT_NO_THROW(ReadSkin(source, model));
        else
            EXPECT_THROW(ReadSkin(source, model), EInvalidGraphic);
    }
}

// A folder skin's picture file named in many spellings ("Z.BMP", ".\Z.BMP",
// "Z.BMP.", ".//Z.BMP" ...) is read and decoded once; the bytes of all
// picture files one load reads are held to an allowance; a picture of width
// or height 0 is a picture error.
TEST(SkinOptions, FolderPicturesAreReadOnceAndWithinTheByteAllowance)
{
    TSkinFolder folder;
    const std::string z = skintest::MakeBmp(30, 20);
    folder.Add("Z.BMP", z);
    folder.Add("Y.BMP", skintest::MakeBmp(30, 20));
    std::string options = "[S]\nE0=!Z.BMP!3!1!0\n";
    const char* spellings[] = {".\\Z.BMP", ".\\.\\Z.BMP", "./Z.BMP", ".//Z.BMP", "Z.BMP.", "Z.BMP ", "Z.BMP.."};
    int n = 1;
    for (int repeat = 0; repeat < 25; ++repeat)
        for (const char* spelling : spellings)
            options += "E" + std::to_string(n++) + "=!" + spelling + "!3!1!0\n";
    TMemIniFile ini(options);
    TqLoadBudget budget;
    TqSkinSource source = folder.Source(ini, &budget);
    TqSkinModel m;
    ReadSkin(source, m);
    ASSERT_EQ(static_cast<std::size_t>(n), m.Masks.size());
    for (const TqMaskData& k : m.Masks)
        EXPECT_EQ(m.Masks[0].Bmp.get(), k.Bmp.get()) << k.PropertyName;
    EXPECT_EQ(MaxFolderPictureBytes - static_cast<Int64>(z.size()), budget.FileBytesLeft);

    const Int64 two = 2 * static_cast<Int64>(z.size());
    const struct {
        const char* Case;
        const char* Options;
        Int64 Allowance;
        const char* Refusal;   // nullptr: loads
    } cases[] = {
        {"both files within the allowance", "[S]\nA=!Z.BMP!3!1!0\nB=!Y.BMP!3!1!0\nC=.\\Z.BMP\n", two, nullptr},
        {"one byte short", "[S]\nA=!Z.BMP!3!1!0\nB=!Y.BMP!3!1!0\n", two - 1, "EReadError"},
        // A picture without pixels adds no entry; the load goes on.
        {"a picture 0 pixels wide", "[S]\nA=!W0.BMP!3!1!0\nB=W0.BMP\nC=!Z.BMP!3!1!0\n", MaxFolderPictureBytes,
         nullptr},
        {"a picture 0 pixels high", "[S]\nA=!H0.BMP!3!1!0\nB=H0.BMP\nC=!Z.BMP!3!1!0\n", MaxFolderPictureBytes,
         nullptr},
    };
    std::string w0 = z;
    w0.replace(18, 4, std::string(4, '\0'));
    folder.Add("W0.BMP", w0);
    std::string h0 = z;
    h0.replace(22, 4, std::string(4, '\0'));
    folder.Add("H0.BMP", h0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        TMemIniFile text(c.Options);
        TqLoadBudget small;
        small.FileBytesLeft = c.Allowance;
        source.Options = &text;
        source.Budget = &small;
        TqSkinModel model;
        std::string raised = "nothing";
        try {
            ReadSkin(source, model);
        } catch (const EReadError&) {
            raised = "EReadError";
        } catch (const EInvalidGraphic&) {
            raised = "EInvalidGraphic";
        }
        EXPECT_EQ(c.Refusal != nullptr ? c.Refusal : "nothing", raised);
        if (c.Refusal == nullptr) {
            for (const TqMaskData& k : model.Masks) {
                EXPECT_GT(k.Bmp ? k.Bmp->Width() : RectWidth(k.R), 0) << k.PropertyName << " has no pixels";
            }
        }
        if (std::string(c.Case).find("0 pixels") != std::string::npos) {
            ASSERT_EQ(1u, model.Masks.size()) << "only the picture with pixels";
            EXPECT_EQ("C", model.Masks[0].PropertyName);
        }
    }
}

// Only a plain relative name inside the skin folder is opened as a picture
// file: a drive or absolute path, a root, a network path, a ".." part (also
// spelled as Windows reads it) or a device name is left out as a missing
// picture, though a file may be there.
TEST(SkinOptions, PictureNamesOutsideTheSkinFolderAreNotOpened)
{
    TSkinFolder folder;
    const std::string bmp = skintest::MakeBmp(30, 20);
    std::filesystem::create_directories(std::filesystem::path(folder.Path() + "SKIN/SUB"));
    folder.Add("OUT.BMP", bmp);
    folder.Add("SKIN/Z.BMP", bmp);
    folder.Add("SKIN/SUB/Z.BMP", bmp);
    folder.Add("SKIN/CONSOLE.BMP", bmp);
    const String skin = folder.Path() + "SKIN" + TSkinFolder::Separator();
    const struct {
        const char* Case;
        String Name;
        bool Opened;
    } cases[] = {
        {"a name in the folder", "Z.BMP", true},
        {"a name in a folder below", "SUB" + TSkinFolder::Separator() + "Z.BMP", true},
        {"a name that only begins like a device", "CONSOLE.BMP", true},
        {"the whole path of a file in the folder", skin + "Z.BMP", false},
        {"a drive", "C:Z.BMP", false},
        {"a stream", "Z.BMP:S", false},
        {"a root", "\\Z.BMP", false},
        {"a network path", "\\\\SERVER\\SHARE\\Z.BMP", false},
        {"a root, forward", "/Z.BMP", false},
        {"the folder above", "../OUT.BMP", false},
        {"the folder above, backslash", "..\\OUT.BMP", false},
        {"down and up past the folder", "SUB/../../OUT.BMP", false},
        {"the folder above with a trailing space", ".. /OUT.BMP", false},
        {"a device", "CON.BMP", false},
        {"a device with spaces", "NUL .BMP", false},
        {"a port", "SUB/COM1.BMP", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        TMemIniFile ini("[S]\nA=" + c.Name + "\n");
        TqSkinSource source;
        source.Options = &ini;
        source.SkinPath = skin;
        TqSkinModel m;
        ReadSkin(source, m);
        EXPECT_EQ(c.Opened ? 1u : 0u, m.Masks.size());
        String bytes;
        EXPECT_EQ(c.Opened, FindSkinPicture(source, c.Name, bytes));
    }
}

// A JPEG picture named by many entries, as patterns (large) or textures
// (small), is decoded once per load: the patterns share it, and its pixels
// are taken from the allowance once; an allowance that holds it once is
// enough.
TEST(SkinOptions, JpegPicturesAreDecodedOnceAndWithinTheAllowance)
{
    TSkinFolder folder;
    folder.Add("BACK.JPG", skintest::MakeJpeg(300, 300));
    folder.Add("TILE.JPG", skintest::MakeJpeg(20, 10));
    std::string options;
    for (int s = 0; s < 10; ++s) {
        options += "[S" + std::to_string(s) + "]\n";
        for (int i = 0; i < 10; ++i)
            options += "E" + std::to_string(i) + (i % 2 == 0 ? "=BACK.JPG\n" : "=back.jpg\n");
        options += "T=tile.jpg\n";
    }
    TMemIniFile ini(options);
    TqSkinSource source;
    source.Options = &ini;
    source.SkinPath = folder.Path();
    const struct {
        const char* Case;
        Int64 Allowance;
        bool Loads;
    } cases[] = {{"the whole allowance", MaxLoadPixels, true},
                 {"room for each picture once", 300 * 300 + 20 * 10, true},
                 {"one pixel less", 300 * 300 + 20 * 10 - 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        TqLoadBudget budget;
        budget.PixelsLeft = c.Allowance;
        source.Budget = &budget;
        TqSkinModel m;
        if (!c.Loads) {
            EXPECT_THROW(ReadSkin(source, m), EInvalidGraphic);
            continue;
        }
        ASSERT_NO_THROW(ReadSkin(source, m));
        ASSERT_EQ(100u, m.Patterns.size());
        for (const TqPatternData& p : m.Patterns)
            EXPECT_EQ(m.Patterns[0].Img.get(), p.Img.get()) << p.ClassName << "." << p.PropertyName;
        EXPECT_EQ(300, m.Patterns[0].Img->Width());
        int textures = 0;
        const TBitmap* shared = nullptr;   // the texture entries share their pixels too
        for (const TqMaskData& k : m.Masks)
            if (k.PropertyName == "T") {
                ++textures;
                EXPECT_EQ(20, k.Bmp->Width()) << k.ClassName;
                if (shared == nullptr)
                    shared = k.Bmp.get();
                EXPECT_EQ(shared, k.Bmp.get()) << k.ClassName;
            }
        EXPECT_EQ(10, textures);
        EXPECT_EQ(c.Allowance - (300 * 300 + 20 * 10), budget.PixelsLeft);
    }
}

// An options text is refused before it is parsed when it holds more
// sections or keys than a skin may have, or a key or section line longer
// than a skin's may be; comments and blank lines count for nothing. At
// each cap it is read.
TEST(SkinOptions, OptionsTextCaps)
{
    const auto sections = [](int N) {
        std::string text;
        for (int i = 0; i < N; ++i)
            text += "[S" + std::to_string(i % 100) + "]\r\n";   // repeats count too
        return text;
    };
    const auto keys = [](int N) {
        std::string text = "[S]\n";
        for (int i = 0; i < N; ++i)
            text += "K" + std::to_string(i) + "=1\n";
        return text;
    };
    const auto line = [](std::size_t Length) { return "[S]\nK=" + std::string(Length - 2, '7') + "\n"; };
    const std::string comment = "; " + std::string(MaxOptionsLineLength * 4, 'c') + "\n";
    const std::string blanks(MaxOptionsSize - 10, ' ');
    const struct {
        const char* Case;
        std::string Text;
        const char* Refusal;   // nullptr: read
    } cases[] = {
        {"sections at the cap", sections(MaxOptionsSections), nullptr},
        {"one section more", sections(MaxOptionsSections + 1), "more than 16384 sections"},
        {"keys at the cap", keys(MaxOptionsKeys - 1) + "[T]\rLAST=2", nullptr},
        {"one key more", keys(MaxOptionsKeys + 1), "more than 65536 keys"},
        {"a key line at the longest", line(MaxOptionsLineLength), nullptr},
        {"a key line one longer", line(MaxOptionsLineLength + 1), "a line longer than 1024 characters"},
        {"a section line one longer", "[" + std::string(MaxOptionsLineLength - 1, 's') + "]\n", "a line longer"},
        {"long comments and lines without a key", "[S]\n" + comment + comment + "  " + comment + "NOKEY\n", nullptr},
        {"blank lines up to the size cap", "[S]\nK=1\n" + blanks, nullptr},
        {"one byte over the size cap", "[S]\nK=1\n" + blanks + "    ", "more than 4 MiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        TMemIniFile ini("[OLD]\nA=1\n");
        if (c.Refusal == nullptr) {
            ASSERT_NO_THROW(ReadOptionsText(c.Text, ini));
            EXPECT_FALSE(ini.SectionExists("OLD"));
            continue;
        }
        try {
            ReadOptionsText(c.Text, ini);
            ADD_FAILURE() << "read";
        } catch (const EReadError& e) {
            EXPECT_NE(String::npos, e.Message.find(c.Refusal)) << e.Message;
        }
    }
    TMemIniFile ini;
    ReadOptionsText(keys(MaxOptionsKeys - 1) + "[T]\rLAST=2", ini);
    EXPECT_EQ("2", ini.ReadString("T", "LAST", ""));
    EXPECT_EQ("1", ini.ReadString("S", "K65534", ""));
}

// Many entries naming pictures that are not there leave their entries out
// (each name looked up once); a picture file larger than a skin's entry may
// be ends the load before it is read.
TEST(SkinOptions, MissingAndOversizedPictureFiles)
{
    TSkinFolder folder;
    folder.Add("HERE.BMP", skintest::MakeBmp(30, 20));
    std::string options = "[S]\nHERE=HERE.BMP\n";
    for (int i = 0; i < 200; ++i)
        options += "M" + std::to_string(i) + (i % 2 == 0 ? "=GONE.BMP\n" : "=!GONE.BMP!3!1!0\n");
    options += "J1=GONE.JPG\nJ2=gone.jpg\n";
    TqSkinModel m;
    folder.Read(options, m);
    ASSERT_EQ(1u, m.Masks.size());
    EXPECT_EQ("HERE", m.Masks[0].PropertyName);
    EXPECT_TRUE(m.Patterns.empty());

    for (const Int64 size : {Int64(MaxPackedEntrySize), Int64(MaxPackedEntrySize) + 1}) {
        SCOPED_TRACE(size);
        folder.Add("HUGE.BMP", "BM");
        std::filesystem::resize_file(testfs::PathStr(folder.Path() + "HUGE.BMP"), static_cast<std::uintmax_t>(size));
        TqSkinModel huge;
        try {
            folder.Read("[S]\nA=HUGE.BMP\n", huge);
            ADD_FAILURE() << "read";
        } catch (const EReadError& e) {
            EXPECT_GT(size, MaxPackedEntrySize) << e.Message;
            EXPECT_NE(String::npos, e.Message.find("a picture file is larger than 32 MiB")) << e.Message;
        } catch (const EInvalidGraphic& e) {   // read, and found no bitmap
            EXPECT_EQ(MaxPackedEntrySize, size) << e.Message;
        }
    }
}

TEST(SkinOptions, JpegPictures)
{
    TSkinFolder folder;
    folder.Add("BIG.JPG", skintest::MakeJpeg(300, 300));
    folder.Add("SMALL.JPG", skintest::MakeJpeg(299, 300));
    folder.Add("NOTJPEG.JPG", "this is no picture");
    TqSkinModel m;
    folder.Read("[FORM]\nPATTERN=big.jpg\nHOTPATTERN=SMALL.JPG\nOTHER=NONE.JPEG\n", m);
    ASSERT_EQ(1u, m.Patterns.size());
    EXPECT_EQ("FORM", m.Patterns[0].ClassName);
    EXPECT_EQ("PATTERN", m.Patterns[0].PropertyName);
    EXPECT_EQ(300, m.Patterns[0].Img->Width());
    const TqMaskData* small = Mask(m, "FORM", "HOTPATTERN");
    ASSERT_NE(nullptr, small);
    EXPECT_EQ(itisaTexture, small->ImgType);
    EXPECT_EQ(299, small->Bmp->Width());
    EXPECT_EQ(1, small->ImageCount);
    EXPECT_EQ(0, m.FindPatternIndex(m.FindSectionIndex("FORM"), "FORM", "PATTERN"));

    TqSkinModel bad;
    EXPECT_THROW(folder.Read("[FORM]\nPATTERN=NOTJPEG.JPG\n", bad), EInvalidGraphic);
}

TEST(SkinOptions, MissingMasterBitmap)
{
    TSkinFolder folder;
    TqSkinModel m;
    TStringList common;
    common.SetText("[EXTRA]\nBORDERSMASK=#(0,0,10,10)(1,0)\n");
    folder.Read("[GLOBALINFO]\nMASTERBITMAP=NONE.BMP\n[S]\nB=^0000^0000^0030^0030^0000^0000^0000^0000^1^0^0^0\n", m,
                &common);
    EXPECT_TRUE(m.MasterBitmap->Empty());
    EXPECT_EQ(TPixelFormat::pf24bit, m.MasterBitmap->PixelFormat());
    EXPECT_NE(nullptr, Mask(m, "S", "B"));             // the entry is there and paints nothing
    EXPECT_EQ(nullptr, Mask(m, "EXTRA", "BORDERSMASK"));  // "#" from CommonSections needs a master bitmap
}

TEST(SkinOptions, CommonSections)
{
    TSkinFolder folder;
    folder.Add("MASTER.BMP", skintest::MakeBmp(40, 40));
    folder.Add("EXTRA.BMP", skintest::MakeBmp(12, 6));
    folder.Add("BACK.JPG", skintest::MakeJpeg(20, 20));
    TStringList common;
    common.SetText("[BUTTON]\nCOLOR=1\nBORDERSMASK=#(0,0,9,9)(1,0)\n"
                   "[NEWBTN]\nPARENTCLASS=button\nTRANSPARENCY=30\nCOLOR=-16777201\n"
                   "[ORPHAN]\nSHOWFOCUS=TRUE\n"
                   "[GLOBALINFO]\nB=#(0,0,5,5)(1,0)\n"
                   "[FILES]\nGLYPHMASK=EXTRA.BMP\nPATTERN=back.jpg\nGONE=NONE.BMP\n");
    TqSkinModel m;
    folder.Read("[GLOBALINFO]\nMASTERBITMAP=MASTER.BMP\n"
                "[BUTTON]\nCOLOR=255\nSHADOWENABLED=TRUE\nBORDERSMASK=^0000^0000^0030^0030^0000^0000^0000^0000^1^0^0^0\n",
                m, &common);
    ASSERT_EQ(5u, m.Sections.size());   // GLOBALINFO, BUTTON, NEWBTN, ORPHAN, FILES
    EXPECT_EQ(255, Section(m, "BUTTON").Color);   // the skin's own section stays as it is
    EXPECT_EQ("NEWBTN", m.Sections[2].ClassName);  // appended after the skin's sections
    const TqGeneralData& added = Section(m, "NEWBTN");
    EXPECT_EQ("BUTTON", added.ParentClass);
    EXPECT_EQ(-16777201, added.Color);            // stored as read
    EXPECT_EQ(30, added.Transparency);
    EXPECT_TRUE(added.ShadowEnabled);             // the parent's loaded value
    const TqGeneralData& orphan = Section(m, "ORPHAN");
    EXPECT_EQ("-1", orphan.ParentClass);
    EXPECT_TRUE(orphan.ShowFocus);
    EXPECT_EQ(6, orphan.ShadowBlur);

    // Masks: the skin's entry is found before the one CommonSections adds.
    const int border = m.FindMaskIndexExact("BUTTON", "BORDERSMASK");
    EXPECT_EQ(30, m.Masks[static_cast<std::size_t>(border)].R.right);
    EXPECT_EQ(nullptr, Mask(m, "GLOBALINFO", "B"));
    const TqMaskData* file = Mask(m, "FILES", "GLYPHMASK");
    ASSERT_NE(nullptr, file);
    EXPECT_EQ(12, file->Bmp->Width());
    EXPECT_EQ(0, file->ImageCount);
    EXPECT_EQ(nullptr, Mask(m, "FILES", "GONE"));
    // A small JPEG from CommonSections is a pattern all the same.
    ASSERT_EQ(1u, m.Patterns.size());
    EXPECT_EQ("FILES", m.Patterns[0].ClassName);
}

// In a packed skin a "!" entry's picture is looked for by its name as
// written, a whole-bitmap entry's by its name upper-cased: "!Own.BMP" finds
// no entry "OWN.BMP", whichever entry of the two came first and whatever
// the other found.
TEST(SkinOptions, ABangEntryFindsItsPictureByItsNameAsWritten)
{
    const std::string own = skintest::MakeBmp(30, 20);
    const std::string packed = skintest::PackEntries({{"Options.dat", "[S]\n"}, {"OWN.BMP", own}});
    TMemoryStream stream;
    stream.WriteBuffer(packed.data(), static_cast<Integer>(packed.size()));
    TzqSkinConvertor reader;
    reader.SetSource(&stream);
    reader.Unpack();
    const struct {
        const char* Case;
        const char* Options;
    } cases[] = {{"the whole-bitmap entry first", "[S]\nWHOLE=own.bmp\nBANG=!Own.BMP!3!1!0\nUPPER=!OWN.BMP!3!1!0\n"},
                 {"the \"!\" entry first", "[S]\nBANG=!Own.BMP!3!1!0\nWHOLE=own.bmp\nUPPER=!OWN.BMP!3!1!0\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        TMemIniFile ini(c.Options);
        TqLoadBudget budget;
        TqSkinSource source;
        source.Options = &ini;
        source.Packed = &reader;
        source.Budget = &budget;
        TqSkinModel m;
        ReadSkin(source, m);
        EXPECT_NE(nullptr, Mask(m, "S", "WHOLE"));
        EXPECT_NE(nullptr, Mask(m, "S", "UPPER"));
        EXPECT_EQ(nullptr, Mask(m, "S", "BANG"));
    }
}

TEST(SkinOptions, PackedAndFolderGiveTheSameModel)
{
    const String options = "[GLOBALINFO]\nMASTERBITMAP=MASTER.BMP\nVERSION=5.1\n"
                           "[FORM]\nCOLOR=0x123456\nBORDERSMASK=^0000^0000^0030^0030^0000^0000^0000^0000^1^0^0^0\n"
                           "TITLE=!OWN.BMP!3!1!0\nBACK=BACK.JPG\nWHOLE=OWN.BMP\n";
    const std::string master = skintest::MakeBmp(40, 40);
    const std::string own = skintest::MakeBmp(30, 20);
    const std::string back = skintest::MakeJpeg(320, 300);
    TSkinFolder folder;
    folder.Add("MASTER.BMP", master);
    folder.Add("OWN.BMP", own);
    folder.Add("BACK.JPG", back);
    TqSkinModel fromFolder;
    folder.Read(options, fromFolder);

    TMemoryStream stream;
    const std::string packed = skintest::PackEntries(
        {{"Options.dat", options}, {"MASTER.BMP", master}, {"own.bmp", own}, {"Back.jpg", back}});
    stream.WriteBuffer(packed.data(), static_cast<Integer>(packed.size()));
    TzqSkinConvertor reader;
    reader.SetSource(&stream);
    reader.Unpack();
    TMemIniFile ini(String(static_cast<const char*>(reader.Options->Memory()),
                           static_cast<std::size_t>(reader.Options->Size())));
    TqSkinSource source;
    source.Options = &ini;
    source.Packed = &reader;
    TqSkinModel fromPack;
    ReadSkin(source, fromPack);

    ASSERT_EQ(fromFolder.Masks.size(), fromPack.Masks.size());
    ASSERT_EQ(3u, fromPack.Masks.size());
    for (std::size_t i = 0; i < fromPack.Masks.size(); ++i) {
        EXPECT_EQ(fromFolder.Masks[i].PropertyName, fromPack.Masks[i].PropertyName);
        EXPECT_EQ(fromFolder.Masks[i].R.right, fromPack.Masks[i].R.right);
        EXPECT_EQ(fromFolder.Masks[i].Bmp != nullptr, fromPack.Masks[i].Bmp != nullptr);
    }
    EXPECT_EQ(1u, fromPack.Patterns.size());
    EXPECT_EQ(40, fromPack.MasterBitmap->Width());
    EXPECT_EQ(0x123456, Section(fromPack, "FORM").Color);
    EXPECT_DOUBLE_EQ(5.1, fromPack.Header.Version);
}
