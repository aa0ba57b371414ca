// A plain string grid in a real window, driven as a user drives it: keys,
// clicks and drags, the scroll bars, sizing a column, editing in place; and
// what it looks like.
#include <gtest/gtest.h>

#include "framework/Edit.h"
#include "tests/gridbase/GridTestGrid.h"
#include "tests/support/GuiHarness.h"

namespace {

class GridWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        Form = new TForm(Application);
        Form->SetBounds(100, 100, 520, 320);
        Grid = new TTestGrid(Form);
        Grid->SetParent(Form);
        Grid->SetBorderStyle(bsSingle);
        Grid->SetBounds(10, 10, 420, 220);
        Grid->SetColCount(10);
        Grid->SetRowCount(60);
        for (int r = 0; r < Grid->RowCount(); ++r)
            for (int c = 0; c < Grid->ColCount(); ++c)
                Grid->SetCells(c, r, r == 0 ? "Col " + std::to_string(c) : std::to_string(c) + "-" + std::to_string(r));
        Form->Show();
        gui::Settle();
        Grid->SetFocus();
        gui::Settle();
    }
    void TearDown() override
    {
        // Shift is released here as well, because a failed ASSERT between SetShift(true) and
        // SetShift(false) returns from the test early and would leave Shift down for the next
        // test.
        SetShift(false);
        delete Form;
    }

    // The Shift key as the key-state functions see it.
    static void SetShift(bool Down)
    {
        BYTE keys[256];
        GetKeyboardState(keys);
        // In the key-state table the high bit, 0x80, marks a key as down. Only the Shift entry
        // changes; every other key keeps the state read just before.
        keys[VK_SHIFT] = Down ? 0x80 : 0;
        SetKeyboardState(keys);
    }
    // Gives the midpoint of a cell's rectangle in the grid's client coordinates, rounded down.
    // Cells scrolled out of view give no useful point.
    TPoint Centre(int ACol, int ARow) const
    {
        const TRect r = Grid->CellRect(ACol, ARow);
        return Point((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // The message is sent straight to the grid's window in client coordinates, so the real cursor
    // never moves. The grid has handled the message by the time this returns, so the next line can
    // check its state.
    void Press(UINT Msg, TPoint P, WPARAM Keys)
    {
        SendMessageW(Grid->Handle(), Msg, Keys, MAKELPARAM(P.x, P.y));
    }
    TGridCoord Current() const { return TGridCoord{Grid->Col(), Grid->Row()}; }

    TForm* Form = nullptr;
    TTestGrid* Grid = nullptr;
};

} // namespace

// The fixture leaves cell (1,1) current. Two Downs and a Right give (2,3).
TEST_F(GridWindow, KeysMoveAndShiftSelectsARange)
{
    ASSERT_TRUE(Grid->Focused());
    gui::PressKey(VK_DOWN);
    gui::PressKey(VK_DOWN);
    gui::PressKey(VK_RIGHT);
    EXPECT_EQ(Current(), (TGridCoord{2, 3}));
    SetShift(true);
    gui::PressKey(VK_DOWN);
    gui::PressKey(VK_RIGHT);
    SetShift(false);
    // With Shift down, the anchor stays at (2,3) and the current cell goes to (3,4), so the range
    // is {2, 3, 3, 4}.
    EXPECT_EQ(Grid->Selection(), (TGridRect{2, 3, 3, 4}));
    gui::PressKey(VK_NEXT);
    // Page Down moves the current row by one page, from row 4 to 4 + VisibleRowCount.
    EXPECT_EQ(Grid->Row(), 4 + Grid->VisibleRowCount());
    EXPECT_EQ(Grid->Selection().Top, Grid->Selection().Bottom) << "a move without Shift drops the range";
    EXPECT_GE(Grid->Row(), Grid->TopRow());
    EXPECT_LT(Grid->Row(), Grid->TopRow() + Grid->VisibleRowCount()) << "the page scrolled with the cell";
    gui::PressKey(VK_END);
    // End goes to the last of the 10 columns, index 9.
    EXPECT_EQ(Grid->Col(), 9);
    EXPECT_GT(Grid->LeftCol(), 1) << "the last column scrolled into view";
}

// goTabs makes Tab move between cells. The second control has a tab stop so that Tab past the last
// cell has somewhere to go.
TEST_F(GridWindow, TabWalksTheCellsThenLeavesAndTheWheelMovesTheRow)
{
    auto* other = new TEdit(Form);
    other->SetParent(Form);
    other->SetBounds(440, 10, 60, 24);
    other->SetTabStop(true);
    Grid->SetOptions(Grid->Options() | goTabs);
    Grid->FocusCell(8, 58, true);
    gui::PressKey(VK_TAB);
    EXPECT_EQ(Current(), (TGridCoord{9, 58}));
    gui::PressKey(VK_TAB);
    // From (9,58), Tab wraps to column 1 of the next row, not to column 0.
    EXPECT_EQ(Current(), (TGridCoord{1, 59})) << "past the last column: the next row";
    Grid->FocusCell(9, 59, true);
    gui::PressKey(VK_TAB);
    EXPECT_TRUE(other->Focused()) << "past the last cell the focus goes on";

    Grid->SetFocus();
    Grid->FocusCell(3, 10, true);
    // WM_MOUSEWHEEL carries screen coordinates, so the cell's centre is converted first. The wheel
    // delta goes in the high word of wParam.
    const TPoint p = Grid->ClientToScreen(Centre(3, 10));
    SendMessageW(Grid->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), MAKELPARAM(p.x, p.y));
    EXPECT_EQ(Current(), (TGridCoord{3, 11})) << "a notch toward the user: one row down";
    // Two notches away from the user, a delta of 2 * WHEEL_DELTA, move the row from 11 up to 9.
    SendMessageW(Grid->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA * 2), MAKELPARAM(p.x, p.y));
    EXPECT_EQ(Current(), (TGridCoord{3, 9}));
}

TEST_F(GridWindow, ClickAndDrag)
{
    // The focus is first moved away from the grid, so that the check at 122 shows that the click
    // itself focuses the grid.
    Form->SetActiveControl(nullptr);
    ::SetFocus(Form->Handle());
    int clicks = 0, downs = 0, ups = 0;
    Grid->OnClick = [&](TObject*) { ++clicks; };
    Grid->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++downs; };
    Grid->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { ++ups; };
    const TPoint a = Centre(2, 2);
    // A full click must fire OnClick, OnMouseDown and OnMouseUp once each.
    gui::ClickAt(Grid, a.x, a.y);
    EXPECT_EQ(Current(), (TGridCoord{2, 2}));
    EXPECT_TRUE(Grid->Focused()) << "a click focuses the grid";
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);

    const TPoint b = Centre(4, 5);
    // The press lands on the cell that is already current and starts a mouse selection, with the
    // anchor at (2,2).
    Press(WM_LBUTTONDOWN, a, MK_LBUTTON);
    EXPECT_EQ(Grid->GridState(), gsSelecting);
    Press(WM_MOUSEMOVE, Centre(3, 4), MK_LBUTTON);
    Press(WM_MOUSEMOVE, b, MK_LBUTTON);
    // The release carries no buttons in wParam, as a real button-up does.
    Press(WM_LBUTTONUP, b, 0);
    // Settle lets any messages queued by the release run before the state is checked.
    gui::Settle();
    EXPECT_EQ(Grid->GridState(), gsNormal);
    EXPECT_EQ(Grid->Selection(), (TGridRect{2, 2, 4, 5}));
    EXPECT_EQ(Current(), (TGridCoord{4, 5})) << "the current cell is the end the mouse moved";
    EXPECT_NE(GetCapture(), Grid->Handle()) << "the mouse is let go";
}

TEST_F(GridWindow, DragBelowTheGridScrollsAndStretchesTheSelection)
{
    const TPoint a = Centre(2, 2);
    Press(WM_LBUTTONDOWN, a, MK_LBUTTON);
    ASSERT_EQ(Grid->GridState(), gsSelecting);
    // The mouse rests below the grid: the drag-scroll timer reads where it is.
    const TPoint below = Grid->ClientToScreen(Point(a.x, Grid->ClientHeight() + 20));
    // The real cursor is moved as well, because the drag-scroll timer reads the cursor's position,
    // not the last message.
    SetCursorPos(below.x, below.y);
    Press(WM_MOUSEMOVE, Point(a.x, Grid->ClientHeight() + 20), MK_LBUTTON);
    // The timer only runs while messages are pumped. PumpUntil gives it up to 10000 to scroll the
    // top row to 5 or further.
    const bool scrolled = gui::PumpUntil([&] { return Grid->TopRow() >= 5; }, 10000);
    // The button is released before any check, so that a failed expectation does not leave the
    // drag scrolling.
    Press(WM_LBUTTONUP, Point(a.x, Grid->ClientHeight() + 20), 0);
    EXPECT_TRUE(scrolled) << "TopRow " << Grid->TopRow();
    const TGridRect sel = Grid->Selection();
    EXPECT_EQ(sel.Top, 2);
    EXPECT_EQ(sel.Left, 2);
    // The bottom of the selection must be within two rows of the last visible row, since it
    // stretches as the grid scrolls.
    EXPECT_GE(sel.Bottom, Grid->TopRow() + Grid->VisibleRowCount() - 2) << "the selection follows the scrolling";
    const int top = Grid->TopRow();
    // Pumping once more after the release shows whether the timer is still scrolling.
    gui::PumpFor(200);
    EXPECT_EQ(Grid->TopRow(), top) << "the release stops the scrolling";
}

TEST_F(GridWindow, ScrollBarsLinePageAndThumb)
{
    HWND wnd = Grid->Handle();
    EXPECT_NE(GetWindowLongW(wnd, GWL_STYLE) & WS_VSCROLL, 0);
    EXPECT_NE(GetWindowLongW(wnd, GWL_STYLE) & WS_HSCROLL, 0);
    // SIF_ALL asks for the range, the page and the position in one call.
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(wnd, SB_VERT, &info);
    EXPECT_EQ(info.nMin, 0);
    // The vertical bar's range is always 0..GridScrollMax, whatever the row count. Positions are
    // scaled to rows.
    EXPECT_EQ(info.nMax, GridScrollMax);
    EXPECT_EQ(info.nPos, 0);

    // MaxTopRow is the highest top row that still fills the view. Thumb positions are mapped onto
    // rows 1..last.
    const int last = Grid->MaxTopRow();
    struct Step {
        const char* Name;
        int Code;
        int Pos;
        int Expected;
    };
    const int page = Grid->VisibleRowCount();
    // The steps run in order, each from where the last one left off. The top row starts at 1, so
    // line down gives 2, page down gives 2 + page, and line up gives 1 + page. A thumb position of
    // 64 scales to 1 + (64 * (last - 1) + 63) / GridScrollMax, the division rounding up.
    // SB_THUMBTRACK without goThumbTracking leaves the top row where the previous thumb position
    // put it.
    const Step steps[] = {
        {"line down", SB_LINEDOWN, 0, 2},
        {"page down", SB_PAGEDOWN, 0, 2 + page},
        {"line up", SB_LINEUP, 0, 1 + page},
        {"thumb to the end", SB_THUMBPOSITION, GridScrollMax, last},
        {"thumb to the middle", SB_THUMBPOSITION, 64, 1 + (64 * (last - 1) + 63) / GridScrollMax},
        {"tracking without goThumbTracking", SB_THUMBTRACK, 0, 1 + (64 * (last - 1) + 63) / GridScrollMax},
        {"top", SB_TOP, 0, 1},
        {"bottom", SB_BOTTOM, 0, last},
    };
    for (const Step& s : steps) {
        SendMessageW(wnd, WM_VSCROLL, MAKEWPARAM(s.Code, s.Pos), 0);
        EXPECT_EQ(Grid->TopRow(), s.Expected) << s.Name;
    }
    // After SB_BOTTOM the thumb sits at the end of the range, the reverse of the scaling above.
    EXPECT_EQ(GetScrollPos(wnd, SB_VERT), GridScrollMax) << "at the last top row the thumb is at the end";
    Grid->SetOptions(Grid->Options() | goThumbTracking);
    // With goThumbTracking on, a thumb track to 0 moves the top row back to 1.
    SendMessageW(wnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 0), 0);
    EXPECT_EQ(Grid->TopRow(), 1) << "with goThumbTracking the grid follows the dragged thumb";
    // SB_LINEDOWN has the same value as SB_LINERIGHT, so on WM_HSCROLL it moves the left column
    // from 1 to 2.
    SendMessageW(wnd, WM_HSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    EXPECT_EQ(Grid->LeftCol(), 2);
    EXPECT_GT(GetScrollPos(wnd, SB_HORZ), 0);
    gui::Settle();
    // A cell scrolled out of view gets a rectangle whose right edge is 0.
    EXPECT_EQ(Grid->CellRect(1, 5).right, 0) << "column 1 scrolled away";
    EXPECT_GT(Grid->CellRect(2, 5).right, 0);

    // Three rows fit in the grid's height, so the vertical bar must go.
    Grid->SetRowCount(3);
    gui::Settle();
    EXPECT_EQ(GetWindowLongW(wnd, GWL_STYLE) & WS_VSCROLL, 0) << "no vertical bar when every row fits";
}

TEST_F(GridWindow, SizingAColumnWithTheMouse)
{
    Grid->SetOptions(Grid->Options() | goColSizing);
    // The press point lies on the right edge of column 1's header cell, 5 pixels below its top.
    const TRect header = Grid->CellRect(1, 0);
    const TPoint line = Point(header.right, header.top + 5);
    Press(WM_LBUTTONDOWN, line, MK_LBUTTON);
    EXPECT_EQ(Grid->GridState(), gsColSizing);
    Press(WM_MOUSEMOVE, Point(line.x + 15, line.y), MK_LBUTTON);
    Press(WM_MOUSEMOVE, Point(line.x + 30, line.y), MK_LBUTTON);
    Press(WM_LBUTTONUP, Point(line.x + 30, line.y), 0);
    gui::Settle();
    // The column was 64 wide. The release came 30 pixels to the right of the line, so the new
    // width is 94.
    EXPECT_EQ(Grid->ColWidths(1), 64 + 30);
    // Column 2 now starts one grid line past the moved edge.
    EXPECT_EQ(Grid->CellRect(2, 0).left, header.right + 30 + Grid->GridLineWidth());
    EXPECT_EQ(Grid->GridState(), gsNormal);
    // The same press without goColSizing starts no sizing.
    Grid->SetOptions(Grid->Options() & ~static_cast<unsigned>(goColSizing));
    // The edge is read again, because column 1 is wider now.
    const TPoint again = Point(Grid->CellRect(1, 0).right, 5);
    Press(WM_LBUTTONDOWN, again, MK_LBUTTON);
    EXPECT_NE(Grid->GridState(), gsColSizing);
    // Releasing here ends whatever the press started, so the test leaves no drag behind.
    Press(WM_LBUTTONUP, again, 0);
}

// The sizing arrows show over a line the options let the mouse size, and
// nowhere else.
TEST_F(GridWindow, TheSizingCursorShowsOnlyOverASizableLine)
{
    // LoadCursorW with no module returns the shared system cursors, so their handles can be
    // compared with GetCursor.
    const HCURSOR sizeWE = LoadCursorW(nullptr, IDC_SIZEWE);
    const HCURSOR sizeNS = LoadCursorW(nullptr, IDC_SIZENS);
    const TPoint colLine = Point(Grid->CellRect(1, 0).right, 5);
    const TPoint rowLine = Point(5, Grid->CellRect(0, 2).bottom);
    const TPoint inCell = Centre(3, 4);
    const unsigned both = goColSizing | goRowSizing;
    struct Case {
        const char* Name;
        unsigned Sizing;
        TPoint At;
        HCURSOR Expected; // nullptr: neither sizing cursor
    };
    const Case cases[] = {
        {"column line, column sizing", goColSizing, colLine, sizeWE},
        {"row line, row sizing", goRowSizing, rowLine, sizeNS},
        {"column line, both", both, colLine, sizeWE},
        {"row line, both", both, rowLine, sizeNS},
        {"a cell, both", both, inCell, nullptr},
        {"column line, row sizing only", goRowSizing, colLine, nullptr},
        {"row line, column sizing only", goColSizing, rowLine, nullptr},
        {"column line, no sizing", 0, colLine, nullptr},
        {"row line, no sizing", 0, rowLine, nullptr},
    };
    HWND wnd = Grid->Handle();
    for (const Case& c : cases) {
        // Both sizing bits are cleared, then only the case's bits are set. No case inherits the
        // one before it.
        Grid->SetOptions((Grid->Options() & ~both) | c.Sizing);
        const TPoint s = Grid->ClientToScreen(c.At);
        // The cursor is moved because the grid reads its position. It is set to none first, so
        // that a sizing cursor left from the previous case cannot pass.
        SetCursorPos(s.x, s.y);
        ::SetCursor(nullptr);
        // This is the WM_SETCURSOR that a mouse move over the client area would send. It lets the
        // grid pick its cursor.
        SendMessageW(wnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(wnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        const HCURSOR shown = GetCursor();
        // For cases with no expected cursor, only the two sizing cursors are ruled out, because
        // the cursor shown then is not fixed here.
        if (c.Expected != nullptr)
            EXPECT_EQ(shown, c.Expected) << c.Name;
        else
            EXPECT_TRUE(shown != sizeWE && shown != sizeNS) << c.Name;
    }
}

TEST_F(GridWindow, TypingOpensTheEditorAndEnterWritesBack)
{
    Grid->SetOptions(Grid->Options() | goEditing);
    // The true argument moves the anchor as well, so (2,3) is a single-cell selection.
    Grid->FocusCell(2, 3, true);
    // With goEditing on, a printable key opens the in-place editor on the current cell.
    gui::TypeText("h");
    ASSERT_TRUE(Grid->EditorMode());
    TInplaceEdit* edit = Grid->InplaceEditor();
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->Focused());
    EXPECT_EQ(edit->Text(), "h") << "the typed character replaces the cell's text";
    const TRect cell = Grid->CellRect(2, 3);
    // The editor's top-left corner must match the cell's.
    EXPECT_EQ(edit->Left(), cell.left);
    EXPECT_EQ(edit->Top(), cell.top);
    gui::TypeText("ello 读取");
    // The cell takes the editor's text on each change, before Enter.
    EXPECT_EQ(Grid->Cells(2, 3), String("hello 读取")) << "each change goes to the cell";
    gui::SaveScreenshot(Form, Application->ExePath() + "gridbase-editing.png");
    gui::PressKey(VK_RETURN);
    EXPECT_FALSE(Grid->EditorMode());
    EXPECT_FALSE(edit->Visible());
    EXPECT_TRUE(Grid->Focused());
    EXPECT_EQ(Grid->Cells(2, 3), String("hello 读取"));

    // F2 opens the editor on the cell's current text, not on a typed character.
    gui::PressKey(VK_F2);
    ASSERT_TRUE(Grid->EditorMode());
    gui::TypeText("XYZ");
    EXPECT_EQ(Grid->Cells(2, 3), String("hello 读取XYZ")) << "F2 keeps the text, the caret at its end";
    // Esc restores the text the cell held when F2 opened the editor.
    gui::PressKey(VK_ESCAPE);
    EXPECT_FALSE(Grid->EditorMode());
    EXPECT_EQ(Grid->Cells(2, 3), String("hello 读取")) << "Esc puts the text back";

    // A typed 7 replaces the whole text. Down then keeps "7", closes the editor and moves to
    // (2,4).
    gui::TypeText("7");
    gui::PressKey(VK_DOWN);
    EXPECT_FALSE(Grid->EditorMode()) << "a move ends the edit";
    EXPECT_EQ(Grid->Cells(2, 3), "7");
    EXPECT_EQ(Current(), (TGridCoord{2, 4}));
    EXPECT_TRUE(Grid->Focused());
}

TEST_F(GridWindow, FocusLeavingTheGridClosesTheEditor)
{
    auto* other = new TEdit(Form);
    other->SetParent(Form);
    other->SetBounds(440, 10, 60, 24);
    Grid->SetOptions(Grid->Options() | goEditing);
    Grid->FocusCell(1, 1, true);
    gui::TypeText("ab");
    ASSERT_TRUE(Grid->EditorMode());
    // Moving the focus to another control closes the editor and keeps its text in the cell.
    other->SetFocus();
    gui::Settle();
    EXPECT_FALSE(Grid->EditorMode());
    EXPECT_FALSE(Grid->InplaceEditor()->Visible());
    EXPECT_EQ(Grid->Cells(1, 1), "ab");
    EXPECT_TRUE(other->Focused()) << "the focus stays where the user put it";

    // With goAlwaysShowEditor on, focusing the grid opens the editor without a key.
    Grid->SetOptions(Grid->Options() | goAlwaysShowEditor);
    Grid->SetFocus();
    gui::Settle();
    ASSERT_TRUE(Grid->EditorMode()) << "goAlwaysShowEditor opens the editor";
    gui::PressKey(VK_DOWN);
    EXPECT_TRUE(Grid->EditorMode()) << "and it follows the current cell";
    // The editor now holds the fixture's text for cell (1,2).
    EXPECT_EQ(Grid->InplaceEditor()->Text(), "1-2");
    EXPECT_EQ(Grid->InplaceEditor()->Top(), Grid->CellRect(1, 2).top);
}

// The grid and its editor are one control for entering and leaving: the
// focus moving between them fires neither OnExit nor OnEnter of the grid;
// leaving the editor for another control leaves the grid.
TEST_F(GridWindow, TheEditorIsPartOfTheGridForEnterAndExit)
{
    auto* other = new TEdit(Form);
    other->SetParent(Form);
    other->SetBounds(440, 10, 60, 24);
    int enters = 0, exits = 0;
    Grid->OnEnter = [&](TObject*) { ++enters; };
    Grid->OnExit = [&](TObject*) { ++exits; };
    Grid->SetOptions(Grid->Options() | goEditing);
    Grid->FocusCell(1, 1, true);
    gui::TypeText("ab");
    ASSERT_TRUE(Grid->EditorMode());
    ASSERT_TRUE(Grid->InplaceEditor()->Focused());
    // Return closes the editor and gives the focus back to the grid. Neither step counts as
    // leaving or entering.
    gui::PressKey(VK_RETURN);
    ASSERT_TRUE(Grid->Focused());
    EXPECT_EQ(exits, 0) << "opening the editor does not leave the grid";
    EXPECT_EQ(enters, 0) << "closing it does not enter the grid again";

    // Typing "c" replaces "ab", which is why the cell ends as "c".
    gui::TypeText("c");
    ASSERT_TRUE(Grid->InplaceEditor()->Focused());
    other->SetFocus();
    gui::Settle();
    EXPECT_EQ(exits, 1) << "leaving the editor for another control leaves the grid";
    EXPECT_FALSE(Grid->EditorMode());
    EXPECT_EQ(Grid->Cells(1, 1), "c");

    // From here on, enters counts 1 when the grid is focused, and exits counts 2 once the focus
    // moves to the other control at 372.
    Grid->SetOptions(Grid->Options() | goAlwaysShowEditor);
    Grid->SetFocus();
    gui::Settle();
    EXPECT_EQ(enters, 1);
    ASSERT_TRUE(Grid->EditorMode());
    other->SetFocus();
    gui::Settle();
    ASSERT_TRUE(Grid->EditorMode()) << "goAlwaysShowEditor keeps the editor";
    // Focus put straight into the editor from the other control is the second time the grid is
    // entered.
    Grid->InplaceEditor()->SetFocus();
    gui::Settle();
    EXPECT_EQ(enters, 2) << "a focus put straight into the editor enters the grid";
    EXPECT_EQ(exits, 2);

    // A descendant's own exit step closes the editor, even with the focus in it.
    Grid->SetOptions(Grid->Options() & ~static_cast<unsigned>(goAlwaysShowEditor));
    Grid->SetFocus();
    gui::Settle();
    // Return closes the editor that goAlwaysShowEditor left open, so that the next typed key opens
    // a fresh one.
    gui::PressKey(VK_RETURN);  // closes the editor left open
    ASSERT_FALSE(Grid->EditorMode());
    gui::TypeText("d");
    ASSERT_TRUE(Grid->InplaceEditor()->Focused());
    // DoExit is called directly while the editor has the focus. It must close the editor and hand
    // the focus back to the grid.
    Grid->DoExit();
    gui::Settle();
    EXPECT_FALSE(Grid->EditorMode());
    EXPECT_EQ(Grid->Cells(1, 1), "d");
    EXPECT_TRUE(Grid->Focused()) << "the focus goes back from the closed editor to the grid";
}

TEST_F(GridWindow, SizingARowAndMovingAColumnWithTheMouse)
{
    Grid->SetOptions(Grid->Options() | goRowSizing | goColMoving);
    const TRect rowHeader = Grid->CellRect(0, 2);
    // The press point lies on the bottom edge of row 2's fixed cell, 5 pixels in from its left.
    const TPoint line = Point(rowHeader.left + 5, rowHeader.bottom);
    Press(WM_LBUTTONDOWN, line, MK_LBUTTON);
    EXPECT_EQ(Grid->GridState(), gsRowSizing);
    // Sizing captures the mouse, and the release must let it go again.
    EXPECT_EQ(GetCapture(), Grid->Handle());
    Press(WM_MOUSEMOVE, Point(line.x, line.y + 12), MK_LBUTTON);
    Press(WM_LBUTTONUP, Point(line.x, line.y + 12), 0);
    gui::Settle();
    // The release came 12 pixels below the line, so row 2 grows to its default height plus 12.
    EXPECT_EQ(Grid->RowHeights(2), Grid->DefaultRowHeight() + 12);
    EXPECT_NE(GetCapture(), Grid->Handle());

    int from = -1, to = -1;
    Grid->OnColumnMoved = [&](TObject*, int From, int To) { from = From, to = To; };
    // With goColMoving on, a press inside a header cell, not on a line, starts a column move.
    Press(WM_LBUTTONDOWN, Centre(1, 0), MK_LBUTTON);
    EXPECT_EQ(Grid->GridState(), gsColMoving);
    Press(WM_MOUSEMOVE, Centre(3, 0), MK_LBUTTON);
    Press(WM_LBUTTONUP, Centre(3, 0), 0);
    gui::Settle();
    EXPECT_EQ(from, 1);
    EXPECT_EQ(to, 3);
    // The whole column moves, so both its header and its data cells are now at index 3.
    EXPECT_EQ(Grid->Cells(3, 0), "Col 1");
    EXPECT_EQ(Grid->Cells(3, 5), "1-5");
}

TEST_F(GridWindow, LooksLikeAGrid)
{
    // goDrawFocusSelected makes the focused cell be drawn in the selection colour too.
    Grid->SetOptions(Grid->Options() | goDrawFocusSelected);
    Grid->FocusCell(2, 2, true);
    Grid->FocusCell(3, 3, false);
    gui::Settle();
    auto shot = gui::CaptureControl(Grid);
    // The capture starts at the grid's client origin.
    auto at = [&](int X, int Y) { return gui::PixelAt(shot.get(), X, Y); };
    const TRect fixed = Grid->CellRect(2, 0);
    const TRect selected = Grid->CellRect(2, 2);
    const TRect plain = Grid->CellRect(5, 5);
    // Each colour is sampled 3 pixels inside a cell's bottom-right corner, clear of the grid
    // lines.
    EXPECT_EQ(at(fixed.right - 3, fixed.bottom - 3), GetSysColor(COLOR_BTNFACE)) << "fixed cell";
    EXPECT_EQ(at(selected.right - 3, selected.bottom - 3), GetSysColor(COLOR_HIGHLIGHT)) << "selected cell";
    EXPECT_EQ(at(plain.right - 3, plain.bottom - 3), GetSysColor(COLOR_WINDOW)) << "plain cell";
    // The pixel just on a cell's right or bottom edge is a grid line. Plain cells have light grey
    // lines; fixed cells have a darker grey line.
    EXPECT_EQ(at(plain.right, plain.top + 3), RGB(192, 192, 192)) << "vertical line";
    EXPECT_EQ(at(plain.left + 3, plain.bottom), RGB(192, 192, 192)) << "horizontal line";
    EXPECT_EQ(at(fixed.right, fixed.top + 3), RGB(128, 128, 128)) << "fixed line";
    const TRect textArea = plain;
    // More than 10 pixels of the cell differ from the window colour only if its text was drawn.
    EXPECT_GT(gui::CountPixelsNot(shot.get(), textArea, GetSysColor(COLOR_WINDOW)), 10) << "the cell's text";
    gui::SaveScreenshot(Form, Application->ExePath() + "gridbase-screenshot.png");
}
