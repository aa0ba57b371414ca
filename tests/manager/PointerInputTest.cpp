// Vantrel's main window under the user's own pointer, moved and clicked
// through the X server: on a bare display and under a window manager,
// clicks on the title bar move nothing, a drag moves the window by the drag
// and no further, and the hover look of its push button and tool button
// ends when the pointer jumps away.
#include "tests/manager/VantrelFixture.h"

#include <windows.h>

#include <commctrl.h>

#include "tests/support/XPointer.h"

namespace vantrel_test {
namespace {

void ExpectPointerBehaviour(TFmMain* Main)
{
    const HWND wnd = Main->Handle();
    SetForegroundWindow(wnd);
    gui::PumpUntil([&] { return GetActiveWindow() == wnd; }, 3000);
    {
        SCOPED_TRACE("title clicks");
        xpointer::ExpectTitleClicksMoveNothing(wnd);
    }
    const TPoint save = Main->BnSave->ClientToScreen(Point(0, 0));
    const RECT saveRect{save.x, save.y, save.x + Main->BnSave->Width(), save.y + Main->BnSave->Height()};
    RECT tool{};
    SendMessageW(Main->qToolBar1->Handle(), TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&tool));
    MapWindowPoints(Main->qToolBar1->Handle(), nullptr, reinterpret_cast<POINT*>(&tool), 2);
    const xpointer::THoverCase cases[] = {
        {"push button 保存文件", POINT{(saveRect.left + saveRect.right) / 2, (saveRect.top + saveRect.bottom) / 2},
         saveRect},
        {"tool button", POINT{(tool.left + tool.right) / 2, (tool.top + tool.bottom) / 2}, tool},
    };
    xpointer::ExpectHoverEndsWhenThePointerJumpsAway(wnd, cases, std::size(cases), xpointer::Away(wnd));
}

TEST_F(VantrelTest, TitleClicksMoveNothingAndHoverLooksEndWhenThePointerLeaves)
{
    ExpectPointerBehaviour(Main);
}

class VantrelPointerUnderAWindowManager : public VantrelTest {};

TEST_F(VantrelPointerUnderAWindowManager, TitleClicksMoveNothingAndHoverLooksEndWhenThePointerLeaves)
{
    ExpectPointerBehaviour(Main);
}

} // namespace
} // namespace vantrel_test
