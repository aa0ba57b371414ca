// Brimsel is skinned from its start: the main window's frame, caption,
// title buttons and corners come from the skin, its controls are adapted,
// the system menu (right click on the caption, Alt+Space) lists the five
// stored skins with the current one checked, choosing each repaints both
// windows in it, and switching the manager off brings the system's look
// back.
#include "tests/configtool/BrimselFixture.h"

#include "tests/support/SkinnedWindows.h"

namespace brimsel_test {
namespace {

using namespace skintest;

TEST_F(BrimselTest, StartsSkinned)
{
    ExpectStartedSkinned(Main, Main->qSkinManager1, {Main->EtServerHost, Main->Button3, Main->ComboBox6});
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(BrimselTest, TheSystemMenuListsTheStoredSkinsWithTheCurrentOneChecked)
{
    ExpectSkinList(Main, "Basalt Clearwater Heather(checked) Meadow Terracotta ");
}

TEST_F(BrimselTest, ChoosingEachStoredSkinRepaintsBothWindows)
{
    gui::Click(Main->Button8);   // the test window
    ASSERT_TRUE(IsWindowVisible(TestWnd->Handle()));
    ExpectEachSkinRepaints(Main, Main->qSkinManager1, {Main, TestWnd},
                           {"Basalt", "Clearwater", "Meadow", "Terracotta", "Heather"});
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(BrimselTest, SwitchingTheManagerOffBringsTheSystemLookBackAndOnTheSkin)
{
    ExpectActiveSwitchesTheSkin(Main, Main->qSkinManager1, Main->EtServerHost);
}

}   // namespace
}   // namespace brimsel_test
