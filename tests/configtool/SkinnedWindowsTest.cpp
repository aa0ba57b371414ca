// Brimsel is skinned from its start: the main window's frame, caption,
// title buttons and corners come from the skin, its controls are adapted,
// the system menu (right click on the caption, Alt+Space) lists the five
// stored skins with the current one checked and is drawn by the skin's
// menu painter, choosing each skin repaints both windows in it, and
// switching the manager off brings the system's look back.
#include "tests/configtool/BrimselFixture.h"

#include "skin/windows/zqShellFolder.h"
#include "framework/Application.h"
#include "framework/SystemMessageBox.h"
#include "tests/support/SkinnedWindows.h"

namespace brimsel_test {
namespace {

using namespace skintest;

TEST_F(BrimselTest, StartsSkinned)
{
    ExpectStartedSkinned(Main, Main->qSkinManager1, {Main->EtServerHost, Main->Button3, Main->ComboBox6});
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(BrimselTest, TheFirstFramesAtStartAreAlreadySkinned)
{
    DestroyWindows();
    const std::string text = SettingsText();
    ExpectStartShowsOnlyTheSkinnedLook([&](const std::function<void()>& BeforeShow) { StartWindows(&text, BeforeShow); },
                                       [&]() -> TCustomForm* { return Main; });
    EXPECT_TRUE(TakeBoxes().empty());
}

// A message box shows from its first frame on the screen as it looks
// finished, and closes without showing a black or half-painted window
// beneath.
TEST_F(BrimselTest, AMessageBoxShowsOnlyItsFinishedLookOpeningAndClosing)
{
    ExpectModalShowsOnlyItsFinishedLook(
        "message-box", [](HWND Wnd) { return WindowClassName(Wnd) == "#32770"; },
        [](HWND Wnd) { PostMessageW(Wnd, WM_COMMAND, IDOK, 0); },
        [&] { SystemMessageBox(Main->Handle(), L"\x8BBE\x7F6E\x5B8C\x6210", L"Brimsel", MB_OK | MB_ICONINFORMATION); });
    EXPECT_TRUE(TakeBoxes().empty());
}

// Message boxes opened one after another over the main window: each shows
// whole from its first frame on the screen, never its text line alone.
TEST_F(BrimselTest, EachMessageBoxShowsWholeFromItsFirstFrame)
{
    ASSERT_NE(nullptr, Raised(Main));
    ExpectEachMessageBoxShowsWholeFromItsFirstFrame(Main, L"Brimsel", 10);
    EXPECT_TRUE(TakeBoxes().empty());
}

// The settings file dialog shows at one place and size from its first
// frame on, the first time and again, at the size the user gave the one
// before.
TEST_F(BrimselTest, TheFileDialogShowsInOnePlaceEachTime)
{
    ExpectModalShowsInOnePlace(
        "file-dialog", [](HWND Wnd) { return WindowClassName(Wnd) == "#32770"; },
        CancelFileDialogEnlarged, [this] { Main->OpenDialog1->Execute(); }, 2);
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(BrimselTest, TheSystemMenuListsTheStoredSkinsWithTheCurrentOneChecked)
{
    ExpectSkinList(Main, "Basalt Clearwater Heather(checked) Meadow Terracotta ");
}

TEST_F(BrimselTest, TheSystemMenuIsDrawnFromTheSkin)
{
    ExpectSystemMenuDrawnFromTheSkin(Main, Main->qSkinManager1);
}

TEST_F(BrimselTest, ChoosingEachStoredSkinRepaintsBothWindows)
{
    gui::Click(Main->Button8);   // the test window
    ASSERT_TRUE(IsWindowVisible(TestWnd->Handle()));
    ExpectEachSkinRepaints(Main, Main->qSkinManager1, {Main, TestWnd},
                           {"Basalt", "Clearwater", "Meadow", "Terracotta", "Heather"});
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(BrimselTest, EachSwitchPaintsEachWindowAtMostOnce)
{
    ExpectEachSwitchPaintsEachWindowAtMostOnce(Main, Main->qSkinManager1,
                                               {"Basalt", "Clearwater", "Meadow", "Terracotta", "Heather"});
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(BrimselTest, EachSwitchShowsOnlyTheOldOrTheNewLook)
{
    ExpectEachSwitchShowsOnlyTheOldOrTheNewLook(Main, Main->qSkinManager1,
                                                {"Basalt", "Clearwater", "Meadow", "Terracotta", "Heather"});
    EXPECT_TRUE(TakeBoxes().empty());
}

// Read from the screen frame by frame, a switch shows the old look or the
// new one, the new outline going in with the new look.
TEST_F(BrimselTest, EachSwitchReadFromTheScreenFrameByFrameShowsOnlyTheOldOrTheNewLook)
{
    ExpectSwitchFramesOnScreenOnlyOldOrNew(Main, Main->qSkinManager1,
                                           {"Basalt", "Clearwater", "Meadow", "Terracotta", "Heather"}, 2);
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(BrimselTest, AFullRepaintGivesTheSamePictureEveryTimeInEachStoredSkin)
{
    ExpectFullRepaintsRepeatable(Main, Main->qSkinManager1, {"Basalt", "Clearwater", "Meadow", "Terracotta", "Heather"});
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(BrimselTest, AnActivationChangeLeavesTheMainWindowAsAFullRepaintPaintsItInEachStoredSkin)
{
    ExpectActivationChangesPaintAsAFullRepaint(Main, Main->qSkinManager1, TestWnd,
                                               {"Basalt", "Clearwater", "Meadow", "Terracotta", "Heather"});
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(BrimselTest, ResizeStepsLeaveTheMainWindowAsAFullRepaintPaintsItInEachStoredSkin)
{
    ExpectResizeStepsPaintAsAFullRepaint(Main, Main->qSkinManager1, {"Basalt", "Clearwater", "Meadow", "Terracotta", "Heather"});
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(BrimselTest, TheTitleReadsOnItsBandActiveAndInactiveInEachStoredSkin)
{
    ExpectTitleReadsInEachSkin(Main, Main->qSkinManager1, TestWnd,
                               {"Basalt", "Clearwater", "Meadow", "Terracotta", "Heather"},
                               Application->ExePath() + "brimsel-title");
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(BrimselTest, SwitchingTheManagerOffBringsTheSystemLookBackAndOnTheSkin)
{
    ExpectActiveSwitchesTheSkin(Main, Main->qSkinManager1, Main->EtServerHost);
}

// The skin library's start-up in the program: OLE started on the GUI thread
// (single-threaded apartment) and the shell's desktop folder taken.
TEST(SkinStartUp, OleIsStartedAndTheDesktopFolderTaken)
{
    const HRESULT multi = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    EXPECT_EQ(RPC_E_CHANGED_MODE, multi);
    if (SUCCEEDED(multi))
        CoUninitialize();
    TzqShellFolder* desktop = DesktopShellFolder();
    ASSERT_NE(nullptr, desktop);
    ASSERT_NE(nullptr, desktop->Folder());
    LPITEMIDLIST expected = nullptr;
    ASSERT_EQ(S_OK, SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &expected));
    EXPECT_TRUE(ILIsEqual(expected, desktop->AbsoluteList()));
    ILFree(expected);
    // The folder answers: a path parsed through it names an item of it.
    wchar_t path[] = L"C:\\";
    LPITEMIDLIST item = nullptr;
    EXPECT_EQ(S_OK, desktop->Folder()->ParseDisplayName(nullptr, nullptr, path, nullptr, &item, nullptr));
    EXPECT_NE(nullptr, item);
    ILFree(item);
}

}   // namespace
}   // namespace brimsel_test
