// Vantrel's main window under the user's own pointer, moved and clicked
// through the X server: on a bare display and under a window manager,
// clicks on the title bar move nothing, a drag moves the window by the drag
// and no further, also a message box's, Escape during a drag puts the
// window back, and the hover look of its push button, tool button, combo
// box, title's close button and the channel table's scroll bar ends when
// the pointer jumps away: off the window, onto another window or inside
// the window off every control.
#include "tests/manager/VantrelFixture.h"

#include <windows.h>

#include <commctrl.h>

#include "framework/SystemMessageBox.h"
#include "tests/support/RealInput.h"
#include "tests/support/XPointer.h"

namespace vantrel_test {
namespace {

// The screen rectangle of Grid's vertical bar, found by its hit code along
// the window's right side (empty when it has none).
RECT VerticalBar(HWND Grid)
{
    RECT w{};
    GetWindowRect(Grid, &w);
    const auto hit = [&](int X, int Y) { return SendMessageW(Grid, WM_NCHITTEST, 0, MAKELPARAM(X, Y)) == HTVSCROLL; };
    const int midY = (w.top + w.bottom) / 2;
    RECT bar{};
    int x = w.right - 1;
    while (x > w.left && !hit(x, midY))
        --x;
    bar.right = x + 1;
    while (x > w.left && hit(x, midY))
        --x;
    bar.left = x + 1;
    const int midX = (bar.left + bar.right) / 2;
    int y = midY;
    while (y > w.top && hit(midX, y - 1))
        --y;
    bar.top = y;
    y = midY;
    while (y < w.bottom && hit(midX, y))
        ++y;
    bar.bottom = y;
    return bar;
}

void ExpectPointerBehaviour(TFmMain* Main)
{
    const HWND wnd = Main->Handle();
    SetForegroundWindow(wnd);
    gui::PumpUntil([&] { return GetActiveWindow() == wnd; }, 3000);
    {
        SCOPED_TRACE("title clicks");
        xpointer::ExpectTitleClicksMoveNothing(wnd);
    }
    POINT close{};
    ASSERT_TRUE(gui::CloseButtonPoint(wnd, close)) << "the title's close button";
    const RECT closeArea = xpointer::HitArea(wnd, close, HTCLOSE);
    const TPoint save = Main->BnSave->ClientToScreen(Point(0, 0));
    const RECT saveRect{save.x, save.y, save.x + Main->BnSave->Width(), save.y + Main->BnSave->Height()};
    RECT tool{};
    SendMessageW(Main->qToolBar1->Handle(), TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&tool));
    MapWindowPoints(Main->qToolBar1->Handle(), nullptr, reinterpret_cast<POINT*>(&tool), 2);
    // The shown channel table, made shorter than its rows: it shows a
    // vertical scroll bar.
    TProStringGrid* table = nullptr;
    for (int c = 0; c < vantrel::ChannelCount && !table; ++c)
        if (IsWindowVisible(Main->ChannelGrid(c)->Handle()))
            table = Main->ChannelGrid(c);
    ASSERT_NE(table, nullptr);
    const int tableHeight = table->Height();
    table->SetHeight(tableHeight / 2);
    gui::PumpFor(300);
    const RECT bar = VerticalBar(table->Handle());
    const int barWidth = bar.right - bar.left;
    ASSERT_GT(barWidth, 4) << "the shortened channel table shows no vertical scroll bar";
    ASSERT_GT(bar.bottom - bar.top, 3 * barWidth);
    const xpointer::THoverCase cases[] = {
        {"push button 保存文件", POINT{(saveRect.left + saveRect.right) / 2, (saveRect.top + saveRect.bottom) / 2},
         saveRect},
        {"tool button", POINT{(tool.left + tool.right) / 2, (tool.top + tool.bottom) / 2}, tool},
        // The table shows its first rows: the thumb lies right below the
        // arrow, which is as long as the bar is wide.
        {"channel table's scroll bar arrow", POINT{(bar.left + bar.right) / 2, bar.top + barWidth / 2}, bar},
        {"channel table's scroll bar thumb", POINT{(bar.left + bar.right) / 2, bar.top + barWidth + 4}, bar},
        xpointer::HoverOn("combo box", Main->qComboBox1->Handle()),
        {"title's close button", xpointer::CentreOf(closeArea), closeArea},
    };
    POINT inWindow{};
    ASSERT_TRUE(xpointer::PointOnItself(wnd, 6, inWindow)) << "a point of the window off its controls";
    const xpointer::TOtherWindow other(xpointer::BesideWindow(wnd));
    xpointer::ExpectHoverEndsWhenThePointerJumpsAway(wnd, cases, std::size(cases),
                                                     {{"off the window", xpointer::Away(wnd)},
                                                      {"onto another window", other.Centre()},
                                                      {"inside the window, off every control", inWindow}});
    table->SetHeight(tableHeight);
}

// A message box over the main window, its title under the same clicks and
// drags (the checks run from a timer while the box's own loop runs), and
// Escape during a drag, which must put it back and leave it open; then the
// same Escape on the main window.
void ExpectMessageBoxAndEscapeBehaviour(TFmMain* Main)
{
    static bool ran;
    ran = false;
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR Id, DWORD) {
        const HWND box = gui::VisibleDialogOfThread();
        if (box == nullptr || ran)
            return;
        ran = true;
        KillTimer(nullptr, Id);
        gui::PumpUntil([&] { return GetActiveWindow() == box; }, 3000);
        gui::PumpFor(300);
        {
            SCOPED_TRACE("message box title clicks");
            xpointer::ExpectTitleClicksMoveNothing(box);
        }
        {
            SCOPED_TRACE("message box: Escape during a drag");
            xpointer::ExpectEscapeCancelsADrag(box);
        }
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    {
        gui::ModalBound bound(60000);
        SystemMessageBox(Main->Handle(), L"\x8BBE\x7F6E\x5B8C\x6210", L"Vantrel", MB_OK | MB_ICONINFORMATION);
        EXPECT_FALSE(bound.Fired()) << "the box was not closed by the test";
    }
    KillTimer(nullptr, timer);
    EXPECT_TRUE(ran) << "the message box did not show";
    const HWND wnd = Main->Handle();
    SetForegroundWindow(wnd);
    gui::PumpUntil([&] { return GetActiveWindow() == wnd; }, 3000);
    SCOPED_TRACE("main window: Escape during a drag");
    xpointer::ExpectEscapeCancelsADrag(wnd);
}

TEST_F(VantrelTest, TitleClicksMoveNothingAndHoverLooksEndWhenThePointerLeaves)
{
    ExpectPointerBehaviour(Main);
}

TEST_F(VantrelTest, AMessageBoxsTitleMovesOnlyByADragAndEscapePutsADragBack)
{
    ExpectMessageBoxAndEscapeBehaviour(Main);
}

class VantrelPointerUnderAWindowManager : public VantrelTest {};

TEST_F(VantrelPointerUnderAWindowManager, TitleClicksMoveNothingAndHoverLooksEndWhenThePointerLeaves)
{
    ExpectPointerBehaviour(Main);
}

TEST_F(VantrelPointerUnderAWindowManager, AMessageBoxsTitleMovesOnlyByADragAndEscapePutsADragBack)
{
    ExpectMessageBoxAndEscapeBehaviour(Main);
}

} // namespace
} // namespace vantrel_test
