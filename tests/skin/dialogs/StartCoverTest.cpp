// The cover of a form that shows for the first time stays above the form
// on the display until the form has painted and the cover goes. Wine's X11
// driver of an unmanaged prefix (the tests' one) raises a window on the
// display whenever one of its windows takes the focus, and again when it
// handles the display's notice that the window is mapped while the focus
// is in one of its controls: neither may let the form show through its
// cover while it is covered.
#include <gtest/gtest.h>

#include <memory>

#include "DialogSupport.h"
#include "framework/Edit.h"
#include "framework/Form.h"
#include "skin/behaviour/qShowCover.h"
#include "skin/windows/zqSkinHook.h"

using namespace providertest;

namespace {

// The thread hands what its windows drew to the display and reads the
// display's notices, as it does whenever it waits for messages, a few
// times over, without handling a message (the cover goes as the thread
// handles its timer): a form raised above its cover then shows on the
// screen what it drew.
void LetTheDisplayCatchUp()
{
    for (int i = 0; i < 5; ++i) {
        MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, 0);
        Sleep(20);
    }
}

long PixelsDiffering(TBitmap& A, TBitmap& B)
{
    long n = 0;
    for (int y = 0; y < A.Height(); ++y)
        for (int x = 0; x < A.Width(); ++x)
            n += gui::PixelAt(&A, x, y) != gui::PixelAt(&B, x, y);
    return n;
}

TEST(StartCover, TheFormDoesNotShowThroughItsCoverWhileCovered)
{
    EnableDialogSkinning();
    std::unique_ptr<TqSkinManager> manager = ShippedManager("Basalt");
    const struct TCase {
        const char* Name;
        bool ActiveControlBeforeShow;   // the focus goes to a control as the form is activated
        bool FocusMovedWhileCovered;
    } cases[] = {
        {"a control given the focus while the form is covered", false, true},
        {"the notice that the form is mapped, handled with the focus in a control", true, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto form = std::make_unique<TForm>(Application);
        form->SetBounds(150, 120, 360, 240);
        auto* first = new TEdit(form.get());
        first->SetParent(form.get());
        first->SetBounds(20, 20, 150, 24);
        auto* second = new TEdit(form.get());
        second->SetParent(form.get());
        second->SetBounds(20, 60, 150, 24);
        if (c.ActiveControlBeforeShow)
            form->SetActiveControl(second);
        const HWND wnd = form->Handle();
        RECT place{};
        GetWindowRect(wnd, &place);
        const auto behind = gui::CaptureScreen(place);
        CoverWhileShowing(wnd, place);
        form->Show();
        if (c.FocusMovedWhileCovered)
            SetFocus(second->Handle());
        LetTheDisplayCatchUp();
        ASSERT_EQ(wnd, WindowAwaitingPaint()) << "the cover went before the screen was read";
        const auto covered = gui::CaptureScreen(place);
        const long through = PixelsDiffering(*covered, *behind);
        EXPECT_EQ(0, through) << "pixels of the form show through its cover";
        if (through != 0)
            gui::SavePng(covered.get(), gui::ScreenshotFolder() + "form-through-cover.png");
        // Once the thread has handled its messages, the cover is gone and
        // the form shows.
        gui::PumpFor(200);
        EXPECT_EQ(nullptr, WindowAwaitingPaint());
        const auto shown = gui::CaptureScreen(place);
        EXPECT_GT(PixelsDiffering(*shown, *behind), 0) << "the form does not show once uncovered";
        form.reset();
        gui::Settle();
    }
    manager.reset();
    TqSkinManager::CreationHookHandler = nullptr;
}

}   // namespace
