// Brimsel starts with its own skin: the last of the five it carries.
#include "tests/configtool/BrimselFixture.h"

#include "skin/behaviour/qSkinManager.h"
#include "tests/support/BadSkins.h"

namespace brimsel_test {
namespace {

TEST_F(BrimselTest, StartsWithTheLastStoredSkin)
{
    TqSkinManager* m = Main->qSkinManager1;
    EXPECT_EQ("Heather", m->SkinName());
    ASSERT_EQ(5, m->InternalSkins().Count());
    EXPECT_EQ("Heather", m->InternalSkins().Items(4)->Name);
    EXPECT_EQ("c:\\Skins", m->SkinDirectory());
    EXPECT_TRUE(m->SkinData().Loaded);
    EXPECT_GE(m->FindSectionIndex("FORM"), 0);
    EXPECT_TRUE(TakeBoxes().empty());
}

// With the program's own skin, Alt+F4 ends the program whichever child
// control of the main form has the focus.
TEST_F(BrimselTest, AltF4InAnyChildControlEndsTheSkinnedProgram)
{
    const std::size_t count = badskins::Focusable(Main).size();
    ASSERT_GT(count, 1u);
    for (std::size_t i = 0; i < count; ++i) {
        DestroyWindows();
        const std::string settings = SettingsText();
        StartWindows(&settings);
        ASSERT_TRUE(Main->qSkinManager1->Active());
        const std::vector<TWinControl*> focusable = badskins::Focusable(Main);
        ASSERT_EQ(count, focusable.size());
        SCOPED_TRACE("the focus in " + focusable[i]->ClassName() + " " + std::to_string(i));
        badskins::ExpectClosedBy(badskins::TClose::AltF4, Main, [this] { return TakeBoxes(); }, focusable[i]);
    }
}

// Bad skins under the stored skin's name: at most one message, naming the
// skin; the skin or the stored one draws the frame, and its close button,
// or Alt+F4 typed into a child control, ends the program.
TEST_F(BrimselTest, ABadSkinNeverMakesTheProgramUnusable)
{
    TqStoredSkins& skins = Main->qSkinManager1->InternalSkins();
    TMemoryStream& data = skins.Items(skins.IndexOfName("Heather"))->Data;
    const std::string stored(static_cast<const char*>(data.Memory()), static_cast<std::size_t>(data.Size()));
    // No skin stays behind for the tests after this one, also when it fails.
    struct TCleanUp {
        ~TCleanUp() { badskins::RemoveFolder("c:\\Skins"); }
    } cleanUp;
    for (const badskins::TBadSkin& bad : badskins::Table("Heather", stored))
        for (badskins::TClose way : {badskins::TClose::CloseButton, badskins::TClose::AltF4}) {
            SCOPED_TRACE(bad.Case + ", closed by " + badskins::NameOf(way));
            badskins::RemoveFolder("c:\\Skins");
            badskins::Put(bad, "c:\\Skins\\",
                          [](const String& Path, const std::string& Bytes) { WriteBytes(Path, Bytes); });
            // Started as Restart starts it, keeping the messages of the start.
            DestroyWindows();
            const std::string settings = SettingsText();
            StartWindows(&settings);
            badskins::ExpectUsableAndClosable(Main, Main->qSkinManager1, bad, TakeBoxes(), way,
                                              [this] { return TakeBoxes(); });
        }
}

// A skin whose painting of the skinned check box fails (or the form's
// own, which leaves no close button to click): one message per loaded
// skin, naming it, however often the windows repaint; the window then
// still closes.
TEST_F(BrimselTest, APaintErrorIsReportedOncePerSkinAndTheWindowStillCloses)
{
    const struct {
        const char* Section;
        badskins::TClose Way;
    } cases[] = {{"CHECKBOX", badskins::TClose::CloseButton},
                 {"CHECKBOX", badskins::TClose::AltF4},
                 {"FORM", badskins::TClose::AltF4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Section) + " failing, closed by " + badskins::NameOf(c.Way));
        const String other = Main->qSkinManager1->InternalSkins().Items(0)->Name;
        badskins::ExpectPaintErrorReportedOncePerSkin(
            c.Section, c.Way,
            [this]() -> TCustomForm* {
                DestroyWindows();
                const std::string settings = SettingsText();
                StartWindows(&settings);
                return Main;
            },
            "Heather", other,
            [this] { return TakeBoxes(); });
    }
}

}   // namespace
}   // namespace brimsel_test
