// Brimsel's main window under the user's own pointer, moved and clicked
// through the X server: on a bare display and under a window manager,
// clicks on the title bar move nothing, a drag moves the window by the drag
// and no further, and the hover look of its push buttons and check box
// ends when the pointer jumps away.
#include "tests/configtool/BrimselFixture.h"

#include <windows.h>

#include "tests/support/XPointer.h"

namespace brimsel_test {
namespace {

POINT CentreOf(TControl* C)
{
    const TPoint p = C->ClientToScreen(Point(C->Width() / 2, C->Height() / 2));
    return POINT{p.x, p.y};
}

RECT ScreenRectOf(TControl* C)
{
    const TPoint p = C->ClientToScreen(Point(0, 0));
    return RECT{p.x, p.y, p.x + C->Width(), p.y + C->Height()};
}

void ExpectPointerBehaviour(TFmKX40* Main)
{
    const HWND wnd = Main->Handle();
    SetForegroundWindow(wnd);
    gui::PumpUntil([&] { return GetActiveWindow() == wnd; }, 3000);
    {
        SCOPED_TRACE("title clicks");
        xpointer::ExpectTitleClicksMoveNothing(wnd);
    }
    // The focus on a control that shows no hover: a focused push button
    // looks as a hovered one does.
    Main->ComboBox13->SetFocus();
    const xpointer::THoverCase cases[] = {
        {"push button 设置参数", CentreOf(Main->Button5), ScreenRectOf(Main->Button5)},
        {"push button 功能测试", CentreOf(Main->Button8), ScreenRectOf(Main->Button8)},
        {"check box", CentreOf(Main->CheckBox9), ScreenRectOf(Main->CheckBox9)},
    };
    xpointer::ExpectHoverEndsWhenThePointerJumpsAway(wnd, cases, std::size(cases), xpointer::Away(wnd));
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
