// Vantrel is skinned from its start: the main window's frame, caption,
// title buttons and corners come from the skin, its controls are adapted,
// the system menu (right click on the caption, Alt+Space) lists the stored
// skins with the current one checked, choosing one repaints every open
// window in it, the table's popup menu and the system menu are drawn by the
// skin's menu painter, and switching the manager off brings the system's
// look back.
#include "tests/manager/VantrelFixture.h"

#include "framework/Application.h"
#include "framework/SystemMessageBox.h"
#include "tests/support/RealInput.h"
#include "tests/support/SkinnedWindows.h"


namespace vantrel_test {
namespace {

using namespace skintest;

TEST_F(VantrelTest, StartsSkinned)
{
    ExpectStartedSkinned(Main, Main->qSkinManager1, {Main->EtServerHost, Main->BnRead, Main->CbCom, Main->RedMem[0]});
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(VantrelTest, TheFirstFramesAtStartAreAlreadySkinned)
{
    DestroyWindows();
    const std::string text = SettingsText();
    ExpectStartShowsOnlyTheSkinnedLook([&](const std::function<void()>& BeforeShow) { StartWindows(&text, BeforeShow); },
                                       [&]() -> TCustomForm* { return Main; });
    EXPECT_TRUE(TakeBoxes().empty());
}

// Vantrel's modal windows that are held off the screen until painted: how
// each is picked as it is activated, closed and opened.
struct TModalCase {
    const char* Name;
    std::function<bool(HWND)> Which;
    std::function<void(HWND)> Close;
    std::function<void()> Open;
};

std::vector<TModalCase> ModalCases(vantrel::TFmMain* Main, vantrel::TFmAbout* About)
{
    return {
        {"message-box", [](HWND Wnd) { return WindowClassName(Wnd) == "#32770"; },
         [](HWND Wnd) { PostMessageW(Wnd, WM_COMMAND, IDOK, 0); },
         [Main] { SystemMessageBox(Main->Handle(), L"\x8BBE\x7F6E\x5B8C\x6210", L"Vantrel", MB_OK | MB_ICONINFORMATION); }},
        {"about-box", [About](HWND Wnd) { return Wnd == About->Handle(); }, [About](HWND) { About->SetModalResult(mrOk); },
         [About] { About->ShowModal(); }},
    };
}

// A message box and the about box each show from their first frame on the
// screen as they look finished, and close without showing a black or
// half-painted window beneath.
TEST_F(VantrelTest, DialogsShowOnlyTheirFinishedLookOpeningAndClosing)
{
    for (const auto& dialog : ModalCases(Main, About))
        ExpectModalShowsOnlyItsFinishedLook(dialog.Name, dialog.Which, dialog.Close, dialog.Open);
    EXPECT_TRUE(TakeBoxes().empty());
}

// The project file dialog shows at one place and size from its first frame
// on, the first time and again, at the size the user gave the one before.
TEST_F(VantrelTest, TheFileDialogShowsInOnePlaceEachTime)
{
    ExpectModalShowsInOnePlace(
        "file-dialog", [](HWND Wnd) { return WindowClassName(Wnd) == "#32770"; },
        CancelFileDialogEnlarged, [this] { Main->OpenDialog1->Execute(); }, 2);
    EXPECT_TRUE(TakeBoxes().empty());
}

// A click where a message box opens, before it has shown (while the screen
// still shows the main window there), presses nothing of the main window.
TEST_F(VantrelTest, AClickWhereAMessageBoxOpensBeforeItShowsPressesNothingBehindIt)
{
    const TModalCase box = ModalCases(Main, About).front();
    ExpectClickWhileHeldPressesNothingBehind(box.Name, Main->Handle(), box.Which, box.Close, box.Open);
    EXPECT_TRUE(TakeBoxes().empty());
}

// A message box shows once it has painted, though a window behind it waits
// to paint (a control whose look changes as the box takes the focus).
TEST_F(VantrelTest, AMessageBoxShowsOnceItHasPaintedBeforeTheWindowsBehindRepaint)
{
    const TModalCase box = ModalCases(Main, About).front();
    ExpectShowsOncePaintedBeforeOtherPaints(box.Name, Main->BnRead->Handle(), box.Which, box.Close, box.Open);
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(VantrelTest, TheSystemMenuListsTheStoredSkinsWithTheCurrentOneChecked)
{
    ExpectSkinList(Main, "Basalt Clearwater(checked) ");
}

TEST_F(VantrelTest, ChoosingEachStoredSkinRepaintsEveryOpenWindow)
{
    // The dialogs shown beside the main window.
    for (TCustomForm* form : std::initializer_list<TCustomForm*>{About, EditName, CodeEditor})
        form->Show();
    gui::Settle();
    ExpectEachSkinRepaints(Main, Main->qSkinManager1, {Main, About, EditName, CodeEditor}, {"Basalt", "Clearwater"});
    EXPECT_TRUE(TakeBoxes().empty());
}

// Read from the screen frame by frame, a switch shows the old look or the
// new one, the new outline going in with the new look.
TEST_F(VantrelTest, EachSwitchReadFromTheScreenFrameByFrameShowsOnlyTheOldOrTheNewLook)
{
    ExpectSwitchFramesOnScreenOnlyOldOrNew(Main, Main->qSkinManager1, {"Basalt", "Clearwater"}, 4);
    EXPECT_TRUE(TakeBoxes().empty());
}

// The main window closed (by its close button, then destroyed as the
// program ends) in each skin,
// read from the screen frame by frame: each pixel shows the window as it
// was or what lies there once it has gone, never a control in the
// system's look or a half-painted part.
TEST_F(VantrelTest, ClosingShowsOnlyTheWindowAsItWasOrWhatLiesBehindIt)
{
    const std::string settings = SettingsText();
    for (const char* skin : {"Basalt", "Clearwater"}) {
        SCOPED_TRACE(skin);
        Main->qSkinManager1->SetSkinName(skin);
        ASSERT_NE(nullptr, Raised(Main));
        // The focus where the program starts with it: in the send ID box
        // on the tool bar's panel.
        Main->qComboBox1->SetFocus();
        gui::PumpFor(300);
        ASSERT_EQ(Main->qComboBox1->Handle(), GetFocus());
        RECT w{};
        GetWindowRect(Main->Handle(), &w);
        const int width = w.right - w.left, height = w.bottom - w.top;
        const auto old = WindowOnScreen(Main->Handle());
        POINT close{};
        ASSERT_TRUE(gui::CloseButtonPoint(Main->Handle(), close));
        gui::MoveMouseTo(close);
        gui::PumpFor(200);
        const RECT pressed = gui::LookAtCloseButton(Main->Handle(), close).Rect;
        screenframes::TScreenFrames reader(w, 100);
        // A click on its close button asks for the program's end; the
        // window is then freed as the program frees it at its end.
        gui::LeftButton(true);
        gui::LeftButton(false);
        // The program's own loop, which stops at the close (a timer wakes
        // it, so that a click that closes nothing ends the wait).
        const UINT_PTR waking = SetTimer(nullptr, 0, 50, nullptr);
        for (DWORD start = GetTickCount(); !Application->Terminated() && GetTickCount() - start < 3000;)
            Application->HandleMessage();
        KillTimer(nullptr, waking);
        EXPECT_TRUE(Application->Terminated()) << "the click on the close button did not close the window";
        DestroyWindows();
        gui::PumpFor(400);
        reader.Stop();
        Application->ResetTerminated();
        const auto after = gui::CaptureScreen(w, TPixelFormat::pf24bit);
        // The close button shows its pressed look as it is clicked.
        HRGN compared = CreateRectRgn(0, 0, width, height);
        RECT around = pressed;
        InflateRect(&around, 4, 4);
        HRGN button = CreateRectRgnIndirect(&around);
        OffsetRgn(button, -w.left, -w.top);
        CombineRgn(compared, compared, button, RGN_DIFF);
        DeleteObject(button);
        const std::vector<bool> all = screenframes::RegionMask(compared, width, height);
        DeleteObject(compared);
        EXPECT_EQ(0u, reader.Dropped()) << "frames not kept";
        ASSERT_FALSE(reader.Frames().empty());
        const auto gone = screenframes::Judge(reader.Frames().back(), *old, *after, all, all);
        EXPECT_TRUE(gone.IsNew() && !gone.IsOld()) << "the window did not go: " << screenframes::Describe(gone);
        ExpectFramesAllowed(
            reader.Frames(), width, height, *old, *after, all, all,
            [](const screenframes::TFrameVerdict& V) { return V.Neither == 0; }, std::string("close-") + skin);
        StartWindows(&settings);
    }
    EXPECT_TRUE(TakeBoxes().empty());
}

// Message boxes opened one after another over the main window, on a
// display without a window manager.
TEST_F(VantrelTest, EachMessageBoxShowsWholeFromItsFirstFrame)
{
    ASSERT_NE(nullptr, Raised(Main));
    ExpectEachMessageBoxShowsWholeFromItsFirstFrame(Main, L"Vantrel", 20);
    EXPECT_TRUE(TakeBoxes().empty());
}

// The code editor is wider than the main window and lies over its left and
// right edges when stacked above it (under Wine a change of skin may leave
// it so): the frame is read where the main window shows.
TEST_F(VantrelTest, TheMainWindowsFrameIsReadWhereTheCodeEditorLeavesItShowing)
{
    CodeEditor->Show();
    for (const char* skin : {"Basalt", "Clearwater"}) {
        SCOPED_TRACE(skin);
        Main->qSkinManager1->SetSkinName(skin);
        TqSkinProvider* p = Raised(Main);
        ASSERT_NE(nullptr, p);
        SetWindowPos(CodeEditor->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        gui::Settle();
        RECT main{}, editor{}, overlap{};
        GetWindowRect(Main->Handle(), &main);
        GetWindowRect(CodeEditor->Handle(), &editor);
        ASSERT_TRUE(editor.left < main.left + p->Geometry().FW() && IntersectRect(&overlap, &main, &editor))
            << "the code editor does not lie over the main window's left edge";
        ASSERT_EQ(CodeEditor->Handle(), GetWindow(Main->Handle(), GW_HWNDPREV)) << "the code editor above";
        EXPECT_EQ(0, ScreenDiffersFromCacheOnceShown(p, std::string(skin) + " under the code editor"));
    }
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(VantrelTest, EachSwitchPaintsEachWindowAtMostOnce)
{
    ExpectEachSwitchPaintsEachWindowAtMostOnce(Main, Main->qSkinManager1, {"Basalt", "Clearwater"});
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(VantrelTest, EachSwitchShowsOnlyTheOldOrTheNewLook)
{
    ExpectEachSwitchShowsOnlyTheOldOrTheNewLook(Main, Main->qSkinManager1, {"Basalt", "Clearwater"});
    EXPECT_TRUE(TakeBoxes().empty());
}

// The code editor, the name dialog and the about box stacked over the main
// window, which is active: a switch keeps that order and the activation.
TEST_F(VantrelTest, ASwitchLeavesTheWindowsInTheirOrderAndTheActiveOneActiveInEachStoredSkin)
{
    for (TCustomForm* form : std::initializer_list<TCustomForm*>{About, EditName, CodeEditor})
        form->Show();
    gui::Settle();
    ExpectEachSwitchKeepsTheStackingAndTheActiveWindow(Main->qSkinManager1, {CodeEditor, EditName, About, Main},
                                                       {"Basalt", "Clearwater"});
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(VantrelTest, TheTablesPopupMenuAndTheSystemMenuAreDrawnFromTheSkin)
{
    TqSkinManager* m = Main->qSkinManager1;
    for (const char* skin : {"Clearwater", "Basalt"}) {
        SCOPED_TRACE(skin);
        m->SetSkinName(skin);
        ASSERT_NE(nullptr, Raised(Main));
        // A right click in the channel table.
        POINT inTable{200, 200};
        ClientToScreen(Main->RedMem[0]->Handle(), &inTable);
        {
            SCOPED_TRACE("the table's popup menu");
            ExpectMenuDrawnFromTheSkin(LookAtMenuOpenedBy(m, [&] { RightClickOnScreen(inTable); }));
        }
        ExpectSystemMenuDrawnFromTheSkin(Main, m);
    }
    EXPECT_TRUE(TakeBoxes().empty());
}

// The window's drop-downs have half-transparent skinned corners.
TEST_F(VantrelTest, AFullRepaintGivesTheSamePictureEveryTimeInEachStoredSkin)
{
    ExpectFullRepaintsRepeatable(Main, Main->qSkinManager1, {"Basalt", "Clearwater"});
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(VantrelTest, AnActivationChangeLeavesTheMainWindowAsAFullRepaintPaintsItInEachStoredSkin)
{
    ExpectActivationChangesPaintAsAFullRepaint(Main, Main->qSkinManager1, About, {"Basalt", "Clearwater"});
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(VantrelTest, ResizeStepsLeaveTheMainWindowAsAFullRepaintPaintsItInEachStoredSkin)
{
    ExpectResizeStepsPaintAsAFullRepaint(Main, Main->qSkinManager1, {"Basalt", "Clearwater"});
    EXPECT_TRUE(TakeBoxes().empty());
}

// The channel tables of the pages that do not show at a switch.
TEST_F(VantrelTest, ChannelPagesHiddenAtASwitchShowTheNewSkin)
{
    const auto showPage = [this](int Page) {
        Main->RedMems->SetActivePageIndex(Page);
        return std::to_string(Page + 1);
    };
    ExpectPagesHiddenAtASwitchShowTheNewSkin(Main, Main->qSkinManager1, {1, vantrel::ChannelCount - 1}, showPage,
                                             {"Basalt", "Clearwater"});
    Main->RedMems->SetActivePageIndex(0);
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(VantrelTest, TheTitleReadsOnItsBandActiveAndInactiveInEachStoredSkin)
{
    ExpectTitleReadsInEachSkin(Main, Main->qSkinManager1, About, {"Basalt", "Clearwater"},
                               Application->ExePath() + "vantrel-title");
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(VantrelTest, SwitchingTheManagerOffBringsTheSystemLookBackAndOnTheSkin)
{
    ExpectActiveSwitchesTheSkin(Main, Main->qSkinManager1, Main->EtServerHost);
}

// The main window losing the activation ends the hover of the window under
// the pointer. A window whose look follows the hover (a button, a check box,
// a combo box) paints again, at rest; a table, which looks the same hovered
// or not, does not paint again: otherwise every box opened with the pointer
// over a table would repaint the whole table behind it.
TEST_F(VantrelTest, LosingTheActivationPaintsAgainOnlyAHoveredWindowWhoseLookFollowsTheHover)
{
    TqSkinManager* manager = Main->qSkinManager1;
    struct TCase {
        const char* What;
        TWinControl* Control;
        bool PaintsAgain;
    };
    const TCase cases[] = {{"the first table", Main->RedMem[0], false},
                           {"a button", Main->BnRead, true},
                           {"a check box", Main->CheckBox1, true},
                           {"a combo box", Main->CbCom, true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        ASSERT_TRUE(c.Control->HandleAllocated() && IsWindowVisible(c.Control->Handle()));
        const HWND wnd = c.Control->Handle();
        SetActiveWindow(Main->Handle());
        ASSERT_TRUE(gui::PumpUntil([&] { return GetActiveWindow() == Main->Handle(); }));
        manager->Hover().SetActiveControl(wnd);
        RedrawWindow(Main->Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        gui::Settle();
        ASSERT_EQ(wnd, manager->Hover().ActiveControl());

        int paints = 0;
        const TWindowHook counting = HookWndProc(wnd, [&](TMessage& M, const TCallPrevious& Previous) {
            if (M.Msg == WM_PAINT)
                ++paints;
            Previous(M);
        });
        const HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE | WS_CAPTION, 0, 0, 10, 10,
                                           nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        SetActiveWindow(other);
        EXPECT_EQ(nullptr, manager->Hover().ActiveControl()) << "the hover outlived the activation";
        gui::Settle();
        if (c.PaintsAgain)
            EXPECT_GE(paints, 1) << "the window may still show its hover";
        else
            EXPECT_EQ(0, paints) << "painted again for a hover that does not show";
        DestroyWindow(other);
    }
    SetActiveWindow(Main->Handle());
    gui::Settle();
}

}   // namespace
}   // namespace vantrel_test

