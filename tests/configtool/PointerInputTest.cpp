// Brimsel's main window under the user's own pointer, moved and clicked
// through the X server: on a bare display and under a window manager,
// clicks on the title bar move nothing, a drag moves the window by the drag
// and no further, the hover look of its push buttons, check box and
// title's close button ends when the pointer jumps away (off the window,
// onto another window, onto a group box), and its controls paint whole
// after a part of the window alone is repainted.
#include "tests/configtool/BrimselFixture.h"

#include <windows.h>

#include <functional>

#include "tests/support/RealInput.h"
#include "tests/support/XPointer.h"

namespace brimsel_test {
namespace {

// The window's picture after ways of repainting a part of it, against its
// picture before: a group box's inside (labels, combo boxes, check boxes)
// stays whole. A window back from partly off the screen (where a runaway
// drag or the window manager puts it) has only its part that was off
// repainted; a group box's part repainted alone is painted through a DC of
// the whole window.
void ExpectControlsPaintWholeAfterPartRepaints(TFmKX40* Main)
{
    const HWND wnd = Main->Handle();
    Main->CheckBox9->SetFocus();
    gui::PumpFor(300);
    RECT place{};
    GetWindowRect(wnd, &place);
    const auto before = gui::WindowOnScreen(wnd);
    const struct {
        const char* What;
        std::function<void()> Repaint;
    } cases[] = {
        {"the outer group box's top rows repainted alone",
         [&] {
             const RECT top{0, 0, Main->GroupBox1->Width(), 24};
             RedrawWindow(Main->GroupBox1->Handle(), &top, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
         }},
        {"the window partly off the left edge and back",
         [&] {
             SetWindowPos(wnd, nullptr, -50, place.top + 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
             gui::PumpFor(300);
             xpointer::PutBack(wnd, place);
         }},
        {"the window partly off the top edge and back",
         [&] {
             SetWindowPos(wnd, nullptr, place.left, -50, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
             gui::PumpFor(300);
             xpointer::PutBack(wnd, place);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        c.Repaint();
        gui::PumpFor(400);
        EXPECT_TRUE(paint_probe::SamePixels(*before, *gui::WindowOnScreen(wnd))) << "the window is not painted whole";
    }
}

void ExpectPointerBehaviour(TFmKX40* Main)
{
    const HWND wnd = Main->Handle();
    SetForegroundWindow(wnd);
    gui::PumpUntil([&] { return GetActiveWindow() == wnd; }, 3000);
    // The window's picture before the clicks and drags on its title, and
    // after them (each drag ended and the window put back): every group
    // and control painted whole, as before.
    ASSERT_TRUE(xpointer::Run(xpointer::To(xpointer::Away(wnd))));
    gui::PumpFor(350);
    const auto beforeClicks = gui::WindowOnScreen(wnd);
    {
        SCOPED_TRACE("title clicks");
        xpointer::ExpectTitleClicksMoveNothing(wnd);
    }
    ASSERT_TRUE(xpointer::Run(xpointer::To(xpointer::Away(wnd))));
    gui::PumpFor(350);
    EXPECT_TRUE(paint_probe::SamePixels(*beforeClicks, *gui::WindowOnScreen(wnd)))
        << "the window is not painted as before the clicks and drags on its title";
    // The focus on a control that shows no hover: a focused push button
    // looks as a hovered one does. (The program's combo boxes, drop-down
    // lists, keep their look under the pointer.)
    Main->ComboBox13->SetFocus();
    POINT close{};
    ASSERT_TRUE(gui::CloseButtonPoint(wnd, close)) << "the title's close button";
    const RECT closeArea = xpointer::HitArea(wnd, close, HTCLOSE);
    const xpointer::THoverCase cases[] = {
        xpointer::HoverOn("push button 设置参数", Main->Button5->Handle()),
        xpointer::HoverOn("push button 功能测试", Main->Button8->Handle()),
        xpointer::HoverOn("check box", Main->CheckBox9->Handle()),
        {"title's close button", xpointer::CentreOf(closeArea), closeArea},
    };
    // The window's inside is all group boxes: the jump inside the window
    // lands on one.
    POINT onGroupBox{};
    ASSERT_TRUE(xpointer::PointOnItself(Main->GroupBox1->Handle(), 6, onGroupBox)) << "a point of a group box";
    const xpointer::TOtherWindow other(xpointer::BesideWindow(wnd));
    xpointer::ExpectHoverEndsWhenThePointerJumpsAway(wnd, cases, std::size(cases),
                                                     {{"off the window", xpointer::Away(wnd)},
                                                      {"onto another window", other.Centre()},
                                                      {"onto a group box", onGroupBox}});
    ExpectControlsPaintWholeAfterPartRepaints(Main);
}

TEST_F(BrimselTest, TitleClicksMoveNothingAndHoverLooksEndWhenThePointerLeaves)
{
    ExpectPointerBehaviour(Main);
}

class BrimselPointerUnderAWindowManager : public BrimselTest {};

TEST_F(BrimselPointerUnderAWindowManager, TitleClicksMoveNothingAndHoverLooksEndWhenThePointerLeaves)
{
    ExpectPointerBehaviour(Main);
}

} // namespace
} // namespace brimsel_test
