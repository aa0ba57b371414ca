// The skins the programs carry, as the skin kit draws them for the build:
// each reads into the same model from its packed file, from its folder and
// as a stored skin, and has every section and picture entry the programs'
// windows ask for.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>

#include "../../support/TempDir.h"
#include "../support/ShippedSkins.h"
#include "framework/MemIniFile.h"
#include "framework/Stream.h"
#include "skin/behaviour/qSkinManager.h"
#include "skin/model/qSkinOptions.h"
#include "skin/model/zqSkinPack.h"
#include "skin/paint/qFrameCheck.h"

namespace {

using skintest::ShippedSkins;
using skintest::SkinsFolder;

// Reads the named skin from its unpacked folder under the skins folder. Options.dat is loaded
// whole into memory and parsed as ini text, then ReadSkin fills a new model. SkinPath ends in a
// backslash so that pictures named in the options are found beside Options.dat.
std::unique_ptr<TqSkinModel> ReadFolder(const String& Name)
{
    TMemoryStream bytes;
    bytes.LoadFromFile(SkinsFolder() + "\\" + Name + "\\Options.dat");
    // The ini text is built from the stream's bytes and its size, so the file's contents need not
    // end in a zero byte.
    TMemIniFile options(String(static_cast<const char*>(bytes.Memory()), static_cast<std::size_t>(bytes.Size())));
    TqSkinSource source;
    // The source keeps only a pointer to the options, which stay alive until ReadSkin has
    // returned.
    source.Options = &options;
    source.SkinPath = SkinsFolder() + "\\" + Name + "\\";
    auto model = std::make_unique<TqSkinModel>();
    ReadSkin(source, *model);
    return model;
}

// The model as text: what each section, entry and pattern holds.
String Describe(const TqSkinModel& M)
{
    // Only the master bitmap's size is written, not its pixels, so two reads match whenever their
    // master bitmaps have the same dimensions.
    String text = "master " + std::to_string(M.MasterBitmap->Width()) + "x" + std::to_string(M.MasterBitmap->Height()) + "\n";
    for (const TqGeneralData& s : M.Sections)
        text += s.ClassName + " parent=" + s.ParentClass + " color=" + std::to_string(s.Color) + " font=" +
                std::to_string(s.FontColor) + " hot=" + std::to_string(s.HotColor) + " transparency=" +
                std::to_string(s.Transparency) + " bands=" + std::to_string(s.GradientArray.size()) + " focus=" +
                std::to_string(s.ShowFocus) + " fading=" + std::to_string(s.FadingEnabled) + "\n";
    // A mask with a picture of its own is shown by that picture's width. A dash marks a mask cut
    // from the master bitmap.
    for (const TqMaskData& m : M.Masks)
        text += m.ClassName + "." + m.PropertyName + " R=" + std::to_string(m.R.left) + "," + std::to_string(m.R.top) +
                "," + std::to_string(m.R.right) + "," + std::to_string(m.R.bottom) + " n=" +
                std::to_string(m.ImageCount) + " rows=" + std::to_string(m.MaskType) + " kind=" +
                std::to_string(m.ImgType) + " own=" + (m.Bmp ? std::to_string(m.Bmp->Width()) : String("-")) +
                " w=" + std::to_string(m.WL) + "," + std::to_string(m.WT) + "," + std::to_string(m.WR) + "," +
                std::to_string(m.WB) + "\n";
    // Patterns are compared only by name and image width.
    for (const TqPatternData& p : M.Patterns)
        text += p.ClassName + "." + p.PropertyName + " " + std::to_string(p.Img->Width()) + "\n";
    return text;
}

}   // namespace

TEST(ShippedSkins, PackedFolderAndStoredGiveTheSameModel)
{
    const std::vector<String> names = ShippedSkins();
    // The count pins the set of shipped skins, so adding or removing one fails here until the
    // number is changed.
    ASSERT_EQ(5u, names.size());
    for (const String& name : names) {
        SCOPED_TRACE(name);
        // The folder read is the reference that the packed and the stored routes must reproduce,
        // text for text.
        const String folder = Describe(*ReadFolder(name));

        TqSkinManager packed(nullptr);
        packed.SetSkinDirectory(SkinsFolder());
        packed.SetSkinName(name);
        // This confirms the manager took the .zvk file rather than the folder of the same name, so
        // the comparison below really covers the packed route.
        ASSERT_TRUE(packed.PackedSource());
        EXPECT_EQ(folder, Describe(packed.Skin()));

        TqSkinManager stored(nullptr);
        // With a skin directory that does not exist, the stored skin is the only source left, so
        // its copy of the .zvk bytes is what gets read.
        stored.SetSkinDirectory("c:\\no such folder");
        TqStoredSkin* skin = stored.InternalSkins().Add();
        skin->Name = name;
        skin->Data.LoadFromFile(SkinsFolder() + "\\" + name + ".zvk");
        stored.SetSkinName(name);
        EXPECT_EQ(name, stored.SkinName());
        EXPECT_EQ(folder, Describe(stored.Skin()));
        EXPECT_TRUE(stored.SkinData().Loaded);
        // A stored skin carries a version read from its data, and every shipped skin must report
        // at least 5.
        EXPECT_GE(stored.SkinData().Version, 5.0);
    }
}

TEST(ShippedSkins, EverySectionAndEntryTheWindowsAskFor)
{
    const char* const sections[] = {
        "GLOBALINFO", "FORM", "FORMTITLE", "DIALOG", "MAINMENU", "MENUITEM", "DIVIDERV", "ICOLINE", "EXTRALINE",
        "EDIT", "BUTTON", "CHECKBOX", "RADIOBUTTON", "GROUPBOX", "COMBOBOX", "COMBOBTN", "PANEL", "PANEL_LOW",
        "STATUSBAR", "DIVIDER", "TOOLBAR", "TOOLBUTTON", "SCROLLBAR1H", "SCROLLBAR2H", "SCROLLBAR1V", "SCROLLBAR2V",
        "SCROLLBTNTOP", "SCROLLBTNBOTTOM", "SCROLLBTNLEFT", "SCROLLBTNRIGHT", "SCROLLSLIDERH", "SCROLLSLIDERV",
        "COLHEADER", "SPEEDBUTTON_SMALL", "BAR"};
    const std::pair<const char*, const char*> entries[] = {
        {"FORM", "BORDERSMASK"},      {"FORM", "TITLEBAR"},           {"MAINMENU", "BORDERSMASK"},
        {"COMBOBOX", "GLYPHMASK"},    {"STATUSBAR", "STATUSPANELMASK"}, {"SCROLLBTNTOP", "GLYPHMASK"},
        {"SCROLLBTNBOTTOM", "GLYPHMASK"}, {"SCROLLBTNLEFT", "GLYPHMASK"}, {"SCROLLBTNRIGHT", "GLYPHMASK"},
        {"SCROLLSLIDERH", "GLYPHMASK"}, {"SCROLLSLIDERV", "GLYPHMASK"}, {"SCROLLBAR1H", "BORDERSMASK"},
        {"SCROLLBAR2V", "BORDERSMASK"}, {"BUTTON", "BORDERSMASK"},    {"EDIT", "BORDERSMASK"},
    };
    const char* const globalMasks[] = {"BOXCHECKED", "BOXUNCHECKED", "BOXGRAYED", "RADIOCHECKED", "RADIOUNCHECKED",
                                       "RADIOGRAYED", "GRIPIMAGE", "BICONCLOSE", "BICONMAX", "BICONMIN", "SICONCLOSE"};
    for (const String& name : ShippedSkins()) {
        SCOPED_TRACE(name);
        TqSkinManager m(nullptr);
        m.SetSkinDirectory(SkinsFolder());
        m.SetSkinName(name);
        for (const char* section : sections)
            EXPECT_GE(m.FindSectionIndex(section), 0) << section;
        for (const auto& [section, key] : entries)
            EXPECT_GE(m.FindMaskIndex(m.FindSectionIndex(section), section, key), 0) << section << "." << key;
        const int global = m.FindSectionIndex("GLOBALINFO");
        for (const char* key : globalMasks) {
            const int index = m.FindMaskIndex(global, "GLOBALINFO", key);
            ASSERT_GE(index, 0) << key;
            const TqMaskData& mask = m.Skin().Masks[static_cast<std::size_t>(index)];
            // A mask with its own picture counts as three frames in one row, whatever its
            // ImageCount and MaskType say. Otherwise those fields give the frames across and the
            // rows down. For example, a master-bitmap mask with ImageCount 3 and MaskType 2 fails
            // the row check.
            const int frames = mask.Bmp ? 3 : mask.ImageCount;
            const int rows = mask.Bmp ? 1 : mask.MaskType;
            EXPECT_EQ(3, frames) << key;
            EXPECT_EQ(1, rows) << key;
        }
        for (int glyph : m.Skin().Common.CheckGlyphs)
            EXPECT_GE(glyph, 0);
    }
}

// Every stored skin's close buttons show with room to spare under the frame
// rule's least share of drawn pixels in the normal state.
TEST(ShippedSkins, CloseButtonsShowWellAboveTheFrameRulesLeast)
{
    for (const String& name : ShippedSkins()) {
        SCOPED_TRACE(name);
        TqSkinManager m(nullptr);
        m.SetSkinDirectory(SkinsFolder());
        m.SetSkinName(name);
        ASSERT_TRUE(m.SkinData().Loaded);
        const TqSkinModel& skin = m.Skin();
        for (const bool small : {false, true}) {
            // For each of the big and small sets, CloseButtonMask picks the close button that the
            // FORM section's frames would draw.
            const int button = CloseButtonMask(skin, skin.FindSectionIndex("FORM"), small);
            ASSERT_TRUE(skin.IsDrawableMask(button)) << (small ? "small" : "big");
            const double cover = CloseButtonCover(skin, button);
            // The cover over an inactive title is only printed, for information; only the active
            // title's cover is asserted.
            std::printf("%s %s close button: %.3f of its pixels shown on an active title, %.3f on an inactive one\n",
                        name.c_str(), small ? "small" : "big", cover, CloseButtonCoverOver(skin, button, 0));
            // Doubling the rule's least share leaves a margin: a button exactly at the rule's
            // minimum would load, yet it fails here.
            EXPECT_GE(cover, 2 * MinCloseButtonCover) << (small ? "small" : "big");
        }
    }
}

// A shipped skin whose close buttons are recoloured, every pixel of their
// normal state but the transparent colour, to a colour of the active
// title's gradient (in the rows beside the buttons) is refused: the rule
// reads the title's gradient as well as its pictures. The same buttons in a
// colour far from the title's load.
TEST(ShippedSkins, CloseButtonsInTheTitlesGradientColoursAreRefused)
{
    const struct {
        const char* Skin;
        TColor Colour;   // red in the low byte, as TColor
        // Whether the recoloured copy is expected to load.
        bool Loads;
    } cases[] = {
        {"Clearwater", 0xB2703B, false},   // #3b70b2
        {"Heather", 0xAA477E, false},      // #7e47aa
        {"Clearwater", 0x0000FF, true},    // red
        {"Heather", 0x00FF00, true},       // green
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Skin) + (c.Loads ? " in a colour far from its title" : " in its title's gradient"));
        TqSkinManager shipped(nullptr);
        shipped.SetSkinDirectory(SkinsFolder());
        shipped.SetSkinName(c.Skin);
        ASSERT_TRUE(shipped.SkinData().Loaded);
        const TqSkinModel& model = shipped.Skin();
        // The shipped folder is copied into a temporary folder R, so the master bitmap can be
        // rewritten without touching the shipped files.
        testfs::TempDir dir("closebuttoncolour");
        const std::filesystem::path from(StrToWide(SkinsFolder() + "\\" + c.Skin));
        std::filesystem::create_directories(dir / "R");
        for (const auto& file : std::filesystem::directory_iterator(from))
            std::filesystem::copy_file(file.path(), dir / "R" / file.path().filename());
        // The master bitmap: 24 bits, rows bottom-up.
        std::string master = testfs::ReadBytes(dir / "R" / "MASTER.BMP");
        // A bitmap's file and info headers take 54 bytes. The fields read next come from them: the
        // pixel data offset at byte 10, the width at 18, the height at 22 and the bits per pixel
        // at 28.
        ASSERT_GT(master.size(), 54u);
        std::uint32_t offset = 0;
        std::int32_t width = 0, height = 0;
        std::memcpy(&offset, master.data() + 10, 4);
        std::memcpy(&width, master.data() + 18, 4);
        std::memcpy(&height, master.data() + 22, 4);
        ASSERT_EQ(24, master[28]);
        // A positive height means the rows are stored bottom-up, which the row arithmetic below
        // relies on.
        ASSERT_GT(height, 0);
        // Each row is padded to a multiple of 4 bytes. For example, a width of 10 gives 30 bytes,
        // rounded up to 32.
        const std::size_t rowBytes = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
        int recoloured = 0;
        for (const bool small : {false, true}) {
            // The rectangles come from the model of the shipped skin, whose master bitmap has the
            // same layout as the copy being edited.
            const int button = CloseButtonMask(model, model.FindSectionIndex("FORM"), small);
            ASSERT_TRUE(model.IsDrawableMask(button));
            const TqMaskData& m = model.Masks[static_cast<std::size_t>(button)];
            // Only the master bitmap is rewritten, so a button with a picture of its own could not
            // be recoloured this way.
            ASSERT_FALSE(m.Bmp) << "a close button of a picture of its own";
            // The loops cover one state frame from the mask's top-left corner.
            for (int y = m.R.top; y < m.R.top + TqSkinModel::ButtonFrameHeight(m); ++y)
                for (int x = m.R.left; x < m.R.left + TqSkinModel::ButtonFrameWidth(m); ++x) {
                    // Row y counted from the top is stored row height-1-y. For example, with
                    // height 64, y 0 is the last stored row. Each pixel is stored as blue, green,
                    // red.
                    char* p = master.data() + offset + static_cast<std::size_t>(height - 1 - y) * rowBytes + 3 * x;
                    if (static_cast<Byte>(p[0]) == 0xFF && p[1] == 0 && static_cast<Byte>(p[2]) == 0xFF)
                        continue;   // the transparent colour
                    // TColor keeps red in the low byte, so bits 16 to 23 (blue) go to p[0], bits 8
                    // to 15 (green) to p[1], and the low byte (red) to p[2].
                    p[0] = static_cast<char>((c.Colour >> 16) & 0xFF);
                    p[1] = static_cast<char>((c.Colour >> 8) & 0xFF);
                    p[2] = static_cast<char>(c.Colour & 0xFF);
                    ++recoloured;
                }
        }
        // More than 100 recoloured pixels shows the loops actually reached the buttons.
        ASSERT_GT(recoloured, 100);
        testfs::WriteBytes(dir / "R" / "MASTER.BMP", master);
        TqSkinManager m(nullptr);
        // A refusal surfaces as an Exception from SetSkinName; its message is kept so it can be
        // checked below.
        m.SetSkinDirectory(testfs::PathStr(dir.Path()));
        String refusal;
        try {
            m.SetSkinName("R");
        } catch (const Exception& e) {
            refusal = e.Message;
        }
        if (c.Loads) {
            EXPECT_EQ("", refusal);
            EXPECT_TRUE(m.SkinData().Loaded);
        } else {
            // The refusal is recognised by a phrase in the frame rule's message, so other failures
            // to load do not pass this check.
            EXPECT_NE(String::npos, refusal.find("a close button that can be seen")) << refusal;
        }
    }
}
