// Vantrel starts with its own skin: the first of the two it carries, or a
// skin of that name that the user put into c:\Skins; a file there that is no
// skin, or is damaged, is reported and the program starts all the same.
#include "tests/manager/VantrelFixture.h"

#include "framework/StrUtils.h"
#include "framework/Stream.h"
#include "skin/behaviour/qSkinManager.h"
#include "skin/paint/qSkinPaint.h"
#include "tests/support/BadSkins.h"
#include "tests/support/SkinnedWindows.h"

namespace vantrel_test {
namespace {

const char* const SkinFolder = "c:\\Skins";

class VantrelSkinTest : public VantrelTest {
protected:
    void TearDown() override
    {
        VantrelTest::TearDown();
        RemovePath(SkinFolder);
    }

    // The stored skin's packed bytes, as the program carries them.
    std::string StoredBytes(const char* Name)
    {
        TqStoredSkins& skins = Main->qSkinManager1->InternalSkins();
        TMemoryStream& data = skins.Items(skins.IndexOfName(Name))->Data;
        return std::string(static_cast<const char*>(data.Memory()), static_cast<std::size_t>(data.Size()));
    }

    void Restart()
    {
        DestroyWindows();
        const std::string text = SettingsText();
        StartWindows(&text);
    }
};

TEST_F(VantrelSkinTest, StartsWithTheFirstStoredSkin)
{
    TqSkinManager* m = Main->qSkinManager1;
    EXPECT_EQ("Clearwater", m->SkinName());
    EXPECT_EQ(2, m->InternalSkins().Count());
    EXPECT_EQ("c:\\Skins", m->SkinDirectory());
    EXPECT_TRUE(m->SkinData().Loaded);
    EXPECT_GE(m->FindSectionIndex("FORM"), 0);
    EXPECT_TRUE(m->PackedSource());               // the stored skin's packed data,
    EXPECT_EQ("", m->SkinData().SkinPath);         // not a file or folder on disk
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(VantrelSkinTest, ASkinOfThatNameInTheSkinFolderTakesItsPlace)
{
    const std::string basalt = StoredBytes("Basalt");
    CreateDirectoryW(L"c:\\Skins", nullptr);
    WriteBytes("c:\\Skins\\Clearwater.zvk", basalt);
    Restart();
    TqSkinManager* m = Main->qSkinManager1;
    EXPECT_EQ("Clearwater", m->SkinName());
    EXPECT_EQ("c:\\Skins\\", m->SkinData().SkinPath);
    // Basalt's values under Clearwater's name.
    TqSkinManager stored(nullptr);
    TqStoredSkin* skin = stored.InternalSkins().Add();
    skin->Name = "B";
    skin->Data.WriteBuffer(basalt.data(), static_cast<Integer>(basalt.size()));
    stored.SetSkinName("B");
    EXPECT_EQ(stored.SkinData().Description, m->SkinData().Description);
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(VantrelSkinTest, AFolderSkinOfThatNameTakesItsPlace)
{
    CreateDirectoryW(L"c:\\Skins", nullptr);
    CreateDirectoryW(L"c:\\Skins\\Clearwater", nullptr);
    for (const skintest::TPackEntry& e : badskins::Unpacked(StoredBytes("Clearwater"))) {
        std::string bytes = e.Data;
        if (e.Name == "Options.dat") {
            std::vector<badskins::TLine> lines = badskins::Lines(bytes);
            for (badskins::TLine& l : lines) {
                if (l.Section == "GLOBALINFO" && l.Text.rfind("DESCRIPTION=", 0) == 0)
                    l.Text = "DESCRIPTION=From the folder";
                if (l.Section == "FORM" && l.Text.rfind("COLOR=", 0) == 0)
                    l.Text = "COLOR=255";
            }
            bytes = badskins::Text(lines);
        }
        WriteBytes("c:\\Skins\\Clearwater\\" + e.Name, bytes);
    }
    Restart();
    TqSkinManager* m = Main->qSkinManager1;
    EXPECT_EQ("Clearwater", m->SkinName());
    EXPECT_EQ("From the folder", m->SkinData().Description);
    EXPECT_EQ("c:\\Skins\\Clearwater\\", m->SkinData().SkinPath);
    EXPECT_EQ(255, m->Skin().Sections[static_cast<std::size_t>(m->FindSectionIndex("FORM"))].Color);
    EXPECT_TRUE(TakeBoxes().empty());
}

// Bad skins under the stored skin's name: at most one message, naming the
// skin; the skin or the stored one draws the frame, and its close button,
// or Alt+F4 typed into a child control, ends the program.
TEST_F(VantrelSkinTest, ABadSkinNeverMakesTheProgramUnusable)
{
    for (const badskins::TBadSkin& bad : badskins::Table("Clearwater", StoredBytes("Clearwater")))
        for (badskins::TClose way : {badskins::TClose::CloseButton, badskins::TClose::AltF4}) {
            SCOPED_TRACE(bad.Case + ", closed by " + badskins::NameOf(way));
            RemovePath(SkinFolder);
            badskins::Put(bad, "c:\\Skins\\",
                          [](const String& Path, const std::string& Bytes) { WriteBytes(Path, Bytes); });
            Restart();
            badskins::ExpectUsableAndClosable(Main, Main->qSkinManager1, bad, TakeBoxes(), way,
                                              [this] { return TakeBoxes(); });
        }
}

// With the program's own skin, Alt+F4 ends the program whichever child
// control of the main form has the focus.
TEST_F(VantrelSkinTest, AltF4InAnyChildControlEndsTheSkinnedProgram)
{
    const std::size_t count = badskins::Focusable(Main).size();
    ASSERT_GT(count, 1u);
    for (std::size_t i = 0; i < count; ++i) {
        Restart();
        ASSERT_TRUE(Main->qSkinManager1->Active());
        ASSERT_NE(nullptr, skintest::Raised(Main));
        const std::vector<TWinControl*> focusable = badskins::Focusable(Main);
        ASSERT_EQ(count, focusable.size());
        SCOPED_TRACE("the focus in " + focusable[i]->ClassName() + " " + std::to_string(i));
        badskins::ExpectClosedBy(badskins::TClose::AltF4, Main, [this] { return TakeBoxes(); }, focusable[i]);
    }
}

// A skin whose painting of one section fails (the edits', the form's own,
// or a control's that paints itself: the panel, the tool bar's buttons,
// the status bar, the combo box; the items of the open title menu): one
// message per loaded skin, shown after the paint and naming the skin,
// however often the windows repaint; the window then still closes.
TEST_F(VantrelSkinTest, APaintErrorIsReportedOncePerSkinAndTheWindowStillCloses)
{
    using badskins::TClose;
    using badskins::TPaintedIn;
    const struct {
        const char* Section;
        TClose Way;
        TPaintedIn Where;
    } cases[] = {{"EDIT", TClose::CloseButton, TPaintedIn::MainWindow},
                 {"EDIT", TClose::AltF4, TPaintedIn::MainWindow},
                 {"FORM", TClose::AltF4, TPaintedIn::MainWindow},
                 {"PANEL_LOW", TClose::CloseButton, TPaintedIn::MainWindow},
                 {"TOOLBUTTON", TClose::AltF4, TPaintedIn::MainWindow},
                 {"STATUSBAR", TClose::CloseButton, TPaintedIn::MainWindow},
                 {"COMBOBOX", TClose::AltF4, TPaintedIn::MainWindow},
                 {"MENUITEM", TClose::CloseButton, TPaintedIn::TitleMenu}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Section) + " failing" +
                     (c.Where == TPaintedIn::TitleMenu ? " in the open title menu" : "") + ", closed by " +
                     badskins::NameOf(c.Way));
        badskins::ExpectPaintErrorReportedOncePerSkin(
            c.Section, c.Way,
            [this]() -> TCustomForm* {
                Restart();
                return Main;
            },
            "Clearwater", "Basalt", [this] { return TakeBoxes(); }, c.Where);
    }
}

TEST_F(VantrelSkinTest, ADamagedSkinIsReportedOnceAndTheStoredSkinUsed)
{
    std::string damaged = StoredBytes("Clearwater");
    damaged.resize(damaged.size() / 2);
    const std::string description = [&] {
        TqSkinManager* m = Main->qSkinManager1;
        return std::string(m->SkinData().Description);
    }();
    CreateDirectoryW(L"c:\\Skins", nullptr);
    WriteBytes("c:\\Skins\\Clearwater.zvk", damaged);
    Restart();
    EXPECT_EQ(1u, TakeBoxes().size());
    TqSkinManager* m = Main->qSkinManager1;
    EXPECT_EQ("Clearwater", m->SkinName());
    EXPECT_TRUE(m->SkinData().Loaded);
    EXPECT_EQ("", m->SkinData().SkinPath);   // the stored skin
    EXPECT_EQ(description, m->SkinData().Description);
}

}   // namespace
}   // namespace vantrel_test

