// Mouse clicks on a real grid window (the pointer placed, the messages run
// through the message loop): check boxes, radio groups, node buttons,
// header sorting, the right button, links (which never start a program),
// header drag selection, the selection resizer and fixed-cell sizing.

#include <gtest/gtest.h>

#include "framework/Application.h"
#include "framework/Menus.h"
#include "framework/Screen.h"
#include "grid/core/GridSortSettings.h"
#include "grid/core/MouseActions.h"
#include "grid/core/Navigation.h"
#include "grid/core/ProGrid.h"
#include "grid/core/SearchFooter.h"
#include "grid/interaction/GridEditing.h"
#include "grid/interaction/GridSizing.h"
#include "tests/grid/input/GridMouseFixture.h"
#include "tests/support/GuiHarness.h"

namespace {

// A grid whose shell hand-over only records what it was asked to open.
class TShellSpyGrid : public TProStringGrid {
public:
    using TProStringGrid::TProStringGrid;
    // Holds the anchors handed to the shell, in order; the tests clear it before each click they
    // check.
    std::vector<String> Opened;

protected:
    // Records the anchor instead of opening it, so the tests can count hand-overs to the shell
    // without starting anything.
    void ShellOpenAnchor(const String& Anchor) override { Opened.push_back(Anchor); }
};

class GridClicks : public GridMouseFixture<TShellSpyGrid> {
protected:
    void SetUp() override
    {
        MakeGrid(620, 380, 580, 320, 6, 8, 80);
        ShowForm();
    }

    // A full press is a move, a down and an up at one point; the move comes first so the pointer
    // is over the point before the press, as with a real mouse.
    void Click(TPoint P)
    {
        Post(WM_MOUSEMOVE, 0, P);
        Post(WM_LBUTTONDOWN, MK_LBUTTON, P);
        Post(WM_LBUTTONUP, 0, P);
    }
    void RightClick(TPoint P)
    {
        Post(WM_MOUSEMOVE, 0, P);
        Post(WM_RBUTTONDOWN, MK_RBUTTON, P);
        Post(WM_RBUTTONUP, 0, P);
    }
    // Returns the point DX, DY pixels right of and below the cell's top-left corner.
    TPoint Inside(int ACol, int ARow, int DX, int DY)
    {
        const TRect R = G->CellRect(ACol, ARow);
        return TPoint{R.left + DX, R.top + DY};
    }
};

TEST_F(GridClicks, CheckBoxTogglesOnlyWhereCellsAreEditable)
{
    G->PutCheckBox(2, 3, false, false);
    std::vector<bool> Clicks;
    G->OnCheckBoxClick = [&](TObject*, int ACol, int ARow, bool State) {
        EXPECT_EQ(ACol, 2);
        EXPECT_EQ(ARow, 3);
        Clicks.push_back(State);
    };
    // State starts true, so the first check passes only if GetCheckBoxState really writes false.
    bool State = true;
    // Without goEditing (the manager's tables) a click only selects the cell.
    Click(Middle(2, 3));
    G->GetCheckBoxState(2, 3, State);
    EXPECT_FALSE(State);
    EXPECT_TRUE(Clicks.empty());
    EXPECT_EQ(G->Col(), 2);
    EXPECT_EQ(G->Row(), 3);

    G->SetOptions(G->Options() | goEditing);
    // Moving to row 1 first lets the next check show that the click itself made row 3 current.
    G->SetRow(1);
    Click(Middle(2, 3));
    G->GetCheckBoxState(2, 3, State);
    EXPECT_TRUE(State);
    EXPECT_EQ(G->Row(), 3) << "the toggled cell becomes current";
    Click(Middle(2, 3));
    G->GetCheckBoxState(2, 3, State);
    EXPECT_FALSE(State);
    // OnCheckBoxClick fired once per toggle, with the new state, and not at all for the click on
    // the read-only grid.
    EXPECT_EQ(Clicks, (std::vector<bool>{true, false}));
    // A refused OnCanClickCell leaves everything as it was.
    int MouseDowns = 0;
    // Counts the presses that reach the application; the refused click must reach neither the
    // handler nor the box.
    G->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++MouseDowns; };
    G->OnCanClickCell = [](TObject*, int, int, bool& Allow) { Allow = false; };
    Click(Middle(2, 3));
    G->GetCheckBoxState(2, 3, State);
    EXPECT_FALSE(State);
    EXPECT_EQ(MouseDowns, 0);
}

TEST_F(GridClicks, RadioClickPicksTheItemUnderThePointer)
{
    G->SetOptions(G->Options() | goEditing);
    // Rows 60 pixels high leave room for the three radio items stacked in the cell.
    G->SetDefaultRowHeight(60);
    TCellGraphic* R = G->NewCellGraphic(3, 1);
    auto* Items = new TStringList();
    Items->Add("one");
    Items->Add("two");
    Items->Add("three");
    R->CellType = ctRadio;
    // The radio items are the strings held in CellBitmap, and CellIndex 0 marks the first one as
    // picked.
    R->CellBitmap = Items;
    R->CellCreated = true;
    R->CellIndex = 0;
    int Picked = -1;
    G->OnRadioClick = [&](TObject*, int ACol, int ARow, int Idx) {
        EXPECT_EQ(ACol, 3);
        EXPECT_EQ(ARow, 1);
        Picked = Idx;
    };
    TBitmap Scratch(1, 1);
    Scratch.Canvas()->Font()->Assign(G->Font());
    // Each item takes one line, as tall as the larger of the radio glyph and a text line. A click
    // 1.5 lines down hits the middle of item 1: with a Line of 16 that is y 24, inside 16 to 32.
    const int Line = std::max(G->ControlLook()->RadioSize(), Scratch.Canvas()->TextHeight("gh"));
    Click(Inside(3, 1, 8, Line + Line / 2));
    EXPECT_EQ(Picked, 1);
    EXPECT_EQ(R->CellIndex, 1);
    Click(Inside(3, 1, 8, 2 * Line + Line / 2));
    EXPECT_EQ(R->CellIndex, 2);
    EXPECT_EQ(G->Col(), 3) << "the radio cell became current";
}

TEST_F(GridClicks, NodeButtonExpandsAndContractsWithoutSelectingUnlessAsked)
{
    for (int R = 1; R < 8; ++R)
        G->SetCells(1, R, "r" + std::to_string(R));
    // The node sits at row 2, and as the row counts below show, contracting it hides two rows.
    G->AddNode(2, 3);
    // Row 6 is current, so a node click that selected the node's row would show as a move to row
    // 2.
    G->SetRow(6);
    std::vector<std::string> Events;
    G->OnBeforeContractNode = [&](TObject*, int ARow, int, bool&) { Events.push_back("before-contract " + std::to_string(ARow)); };
    G->OnContractNode = [&](TObject*, int ARow, int) { Events.push_back("contract " + std::to_string(ARow)); };
    G->OnExpandNode = [&](TObject*, int ARow, int) { Events.push_back("expand " + std::to_string(ARow)); };
    const TRect Cell = G->CellRect(0, 2);
    // The button is looked for six pixels into column 0 of the node's row; the assertion ends the
    // test early if that point misses it.
    const TPoint Button{Cell.left + 6, (Cell.top + Cell.bottom) / 2};
    ASSERT_TRUE(G->IsOnNodeButton(2, Button.x));
    Click(Button);
    EXPECT_TRUE(G->IsNodeContracted(2));
    EXPECT_EQ(G->RowCount(), 6) << "the two child rows are hidden";
    EXPECT_NE(G->Row(), 2) << "the node's row is not selected";
    Click(Button);
    EXPECT_FALSE(G->IsNodeContracted(2));
    EXPECT_EQ(G->RowCount(), 8);
    EXPECT_EQ(Events, (std::vector<std::string>{"before-contract 2", "contract 2", "expand 2"}));

    // With this flag the same click on the button also makes the node's row current.
    G->MouseActions()->MoveRowOnNodeClick = true;
    Click(Button);
    EXPECT_EQ(G->Row(), 2);
}

// These presses answer with the application's OnMouseDown only: the
// class library's press, which would move the current cell, does not run.
TEST_F(GridClicks, NodeColumnAndCheckBoxPressesFireOnMouseDownWithoutMovingTheCell)
{
    std::vector<std::string> Events;
    G->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { Events.push_back("down"); };
    // OnClickCell passes the row before the column, and the label prints the column first, so
    // click 0,5 means column 0, row 5.
    G->OnClickCell = [&](TObject*, int ARow, int ACol) {
        Events.push_back("click " + std::to_string(ACol) + "," + std::to_string(ARow));
    };
    // Column 0 of a grid with nodes, off the node button.
    G->AddNode(2, 2);
    // Cell (3, 6) is the current cell that both presses must leave in place.
    G->FocusCell(3, 6, true);
    Click(Middle(0, 5));
    EXPECT_EQ(G->Col(), 3);
    EXPECT_EQ(G->Row(), 6);
    EXPECT_EQ(Events, (std::vector<std::string>{"down", "click 0,5"}));

    // A check box with AlwaysEdit toggles where the current cell stays.
    Events.clear();
    G->SetOptions(G->Options() | goEditing);
    G->Navigation()->AlwaysEdit = true;
    G->PutCheckBox(2, 4, false, false);
    const TRect Box = G->CellRect(2, 4);
    TPoint Hit{-1, -1};
    // Scans the cell's middle line from the left for the check box's first pixel and aims two
    // pixels past it, wherever the box is placed.
    for (int X = Box.left; X < Box.right && Hit.x < 0; ++X)
        if (G->PtInCheckBox(2, 4, X, (Box.top + Box.bottom) / 2))
            Hit = TPoint{X + 2, (Box.top + Box.bottom) / 2};
    ASSERT_GE(Hit.x, 0);
    Click(Hit);
    bool State = false;
    G->GetCheckBoxState(2, 4, State);
    EXPECT_TRUE(State);
    EXPECT_EQ(G->Row(), 6) << "with AlwaysEdit the toggled cell does not become current";
    EXPECT_EQ(std::count(Events.begin(), Events.end(), "down"), 1);
}

TEST_F(GridClicks, FormControlsOfHtmlCellsAnswerClicksOnEditableGrids)
{
    G->SetDefaultRowHeight(26);
    G->SetColWidths(2, 200);
    G->SetCells(2, 2, "<CONTROL TYPE=\"CHECK\" ID=\"c\" WIDTH=\"16\" VALUE=\"TRUE\"> <B>Pick</B>");
    std::vector<std::string> Events;
    G->OnControlClick = [&](TObject*, int ARow, int ACol, const String& ID, const String& Type, const String& Value) {
        Events.push_back(std::to_string(ACol) + "," + std::to_string(ARow) + " " + ID + " " + Type + " " + Value);
    };
    G->OnAnchorClick = [&](TObject*, int, int, const String& Anchor, bool&) { Events.push_back("anchor " + Anchor); };
    G->OnClickCell = [&](TObject*, int ARow, int ACol) {
        Events.push_back("cell " + std::to_string(ACol) + "," + std::to_string(ARow));
    };
    // The 16-pixel control starts the cell's text, two pixels in.
    const TRect Cell = G->CellRect(2, 2);
    // Ten pixels right and down lands inside the control; Y, the cell's vertical middle, is used
    // later for the press beside it.
    const TPoint Box{Cell.left + 10, Cell.top + 10};
    const int Y = (Cell.top + Cell.bottom) / 2;

    // Read-only: the control does not change and only the anchor event sees it.
    Click(Box);
    EXPECT_NE(G->Cells(2, 2).find("VALUE=\"TRUE\""), String::npos);
    // On a read-only grid the press is reported only as an anchor named ctrl; neither the control
    // event nor the cell event fires.
    EXPECT_EQ(Events, (std::vector<std::string>{"anchor ctrl"}));

    Events.clear();
    G->SetOptions(G->Options() | goEditing);
    Click(Box);
    // The press flips VALUE in the cell's own text and reports the new value along with the
    // control's ID and type.
    EXPECT_NE(G->Cells(2, 2).find("VALUE=\"FALSE\""), String::npos) << G->Cells(2, 2);
    EXPECT_EQ(Events, (std::vector<std::string>{"2,2 c CHECK FALSE"}));
    Click(Box);
    EXPECT_NE(G->Cells(2, 2).find("VALUE=\"TRUE\""), String::npos);

    // On a read-only current cell editing is only suspended: the control of
    // another cell still answers.
    G->EnsureCellProperties(3, 3)->ReadOnly = true;
    G->FocusCell(3, 3, true);
    // A read-only current cell only suspends editing; this assertion makes sure that state holds
    // before the press.
    ASSERT_TRUE(G->Editing().State().Suspended);
    Events.clear();
    Click(Box);
    EXPECT_NE(G->Cells(2, 2).find("VALUE=\"FALSE\""), String::npos) << "a suspended grid refused the control";
    EXPECT_EQ(Events, (std::vector<std::string>{"2,2 c CHECK FALSE"}));

    // Beside the control the press selects the cell.
    Events.clear();
    G->FocusCell(1, 1, true);
    // Four pixels from the right edge of the 200-pixel column lies well past the control and the
    // word Pick.
    Click(TPoint{Cell.right - 4, Y});
    EXPECT_EQ(Events, (std::vector<std::string>{"cell 2,2"}));
    EXPECT_EQ(G->Col(), 2);
    EXPECT_EQ(G->Row(), 2);
}

TEST_F(GridClicks, APressOnThePartlyShownLastRowScrollsAndStartsARangeUnlessAsked)
{
    G->SetRowCount(40);
    // Partial is the first row below the fully shown ones. The assertion makes sure its top lies
    // inside the client area, so a press three pixels below that top hits it.
    const int Partial = G->TopRow() + G->VisibleRowCount();
    const TRect R = G->CellRect(2, Partial);
    ASSERT_LT(R.top + 3, G->ClientHeight()) << "the row is not partly shown";
    const TPoint P{(R.left + R.right) / 2, R.top + 3};
    const int Top = G->TopRow();
    struct Case {
        bool NoAutoRangeScroll, NoScrollOnPartialRow, Selecting, Scrolled;
    };
    // Only with both flags off does the press start a range. NoAutoRangeScroll alone still scrolls
    // to the row, while NoScrollOnPartialRow stops both the range and the scroll.
    for (const Case C : {Case{false, false, true, true}, Case{true, false, false, true},
                         Case{false, true, false, false}, Case{true, true, false, false}}) {
        // to_string of a bool prints 0 or 1, so the trace reads as the two flags.
        SCOPED_TRACE(std::to_string(C.NoAutoRangeScroll) + std::to_string(C.NoScrollOnPartialRow));
        // Each case starts from the same top row and current cell, since the case before may have
        // scrolled or selected.
        G->SetTopRow(Top);
        G->FocusCell(1, 1, true);
        G->MouseActions()->NoAutoRangeScroll = C.NoAutoRangeScroll;
        G->MouseActions()->NoScrollOnPartialRow = C.NoScrollOnPartialRow;
        Post(WM_MOUSEMOVE, 0, P);
        Post(WM_LBUTTONDOWN, MK_LBUTTON, P);
        EXPECT_EQ(G->GridState() == gsSelecting, C.Selecting) << "range selection";
        EXPECT_EQ(G->TopRow() != Top, C.Scrolled) << "scrolling";
        // A running range goes on as the rows scroll under the pointer.
        if (C.Selecting)
            EXPECT_GE(G->Row(), Partial);
        else
            EXPECT_EQ(G->Row(), Partial);
        // The button is released only after the state checks, so they see the grid during the
        // press.
        Post(WM_LBUTTONUP, 0, P);
    }
}

TEST_F(GridClicks, APressOnAlwaysVisibleSpinButtonsStepsTheEditorOnce)
{
    G->SetOptions(G->Options() | goEditing);
    G->DefaultEditor = edSpinEdit;
    // With the spin buttons always shown and DirectEdit on, the test expects one press on a button
    // both to open the spin editor and to step its value.
    G->ControlLook()->SetSpinButtonsAlwaysVisible(true);
    G->MouseActions()->DirectEdit = true;
    const TRect R = G->CellRect(2, 2);
    for (const bool Up : {true, false}) {
        SCOPED_TRACE(Up ? "up" : "down");
        G->SetCells(2, 2, "5");
        // Eight pixels in from the right edge, four pixels below the top or above the bottom, aims
        // at the up or the down button.
        Click(TPoint{R.right - 8, Up ? R.top + 4 : R.bottom - 4});
        TWinControl* Editor = G->Editing().State().Shown;
        ASSERT_NE(Editor, nullptr) << "no spin editor opened";
        // From 5 a single step gives 6 or 4; a double step would show 7 or 3.
        EXPECT_EQ(Editor->Text(), Up ? "6" : "4");
        // Moves the current cell off (2, 2) before the next case sets its text again.
        G->FocusCell(1, 1, true);
    }
}

TEST_F(GridClicks, HeaderClickSortsAndASecondClickTurnsTheDirection)
{
    const char* Values[] = {"pear", "apple", "fig", "kiwi", "date", "lime", "plum"};
    for (int R = 1; R < 8; ++R)
        G->SetCells(2, R, Values[R - 1]);
    G->SortSettings()->SetShow(true);
    std::vector<int> Sorted;
    G->OnClickSort = [&](TObject*, int ACol) { Sorted.push_back(ACol); };
    // The first header click sorts the seven names ascending, from apple to plum.
    Click(Middle(2, 0));
    EXPECT_EQ(G->Cells(2, 1), "apple");
    EXPECT_EQ(G->Cells(2, 7), "plum");
    Click(Middle(2, 0));
    EXPECT_EQ(G->Cells(2, 1), "plum");
    EXPECT_EQ(G->SortSettings()->Direction, sdDescending);
    EXPECT_EQ(Sorted, (std::vector<int>{2, 2}));

    // Refused by OnCanSort, or without Show, a header click sorts nothing.
    G->OnCanSort = [](TObject*, int, bool& DoSort) { DoSort = false; };
    Click(Middle(2, 0));
    EXPECT_EQ(G->Cells(2, 1), "plum");
    G->OnCanSort = nullptr;
    G->SortSettings()->SetShow(false);
    Click(Middle(2, 0));
    EXPECT_EQ(G->Cells(2, 1), "plum");
    // Neither refused click reached OnClickSort, so the count stays at the two sorting clicks.
    EXPECT_EQ(Sorted.size(), 2u);
}

TEST_F(GridClicks, DoubleClickOnAHeaderBorderAutoSizesWithoutSorting)
{
    G->SetOptions(G->Options() | goColSizing);
    G->SortSettings()->SetShow(true);
    G->SetCells(2, 3, "a rather long text that needs a wide column");
    G->SetCells(2, 1, "zz");
    const TRect R = G->CellRect(2, 0);
    // One pixel left of the cell's right edge lies on the column border, where goColSizing offers
    // sizing.
    const TPoint Border{static_cast<int>(R.right) - 1, (R.top + R.bottom) / 2};
    // The posted messages follow the order the system uses for a double click: down, up, the
    // double-click message, and a second up.
    Post(WM_MOUSEMOVE, 0, Border);
    Post(WM_LBUTTONDOWN, MK_LBUTTON, Border);
    Post(WM_LBUTTONUP, 0, Border);
    Post(WM_LBUTTONDBLCLK, MK_LBUTTON, Border);
    Post(WM_LBUTTONUP, 0, Border);
    // The long text in row 3 needs more than 150 pixels, so a width above that shows the auto-size
    // ran.
    EXPECT_GT(G->ColWidths(2), 150);
    EXPECT_EQ(G->Cells(2, 1), "zz") << "no sort";
}

TEST_F(GridClicks, RightClickSelectsAndKeepsAMultiRowSelectionUnderAPopupMenu)
{
    int RightRow = -1, RightCol = -1;
    // OnRightClickCell passes the row before the column.
    G->OnRightClickCell = [&](TObject*, int ARow, int ACol) { RightRow = ARow; RightCol = ACol; };
    RightClick(Middle(3, 4));
    EXPECT_EQ(RightRow, 4);
    EXPECT_EQ(RightCol, 3);
    EXPECT_EQ(G->Row(), 1) << "SelectOnRightClick off";

    G->MouseActions()->SelectOnRightClick = true;
    RightClick(Middle(3, 4));
    EXPECT_EQ(G->Col(), 3);
    EXPECT_EQ(G->Row(), 4);

    // Disjunct rows with a popup menu: a right click on a marked row keeps them.
    auto* Menu = new TPopupMenu(Form);
    // With AutoPopup off the menu does not open on the right click, so the posted messages go on
    // being handled without a menu showing.
    Menu->AutoPopup = false;
    G->SetPopupMenu(Menu);
    G->MouseActions()->SetDisjunctRowSelect(true);
    G->SetRowSelected(2, true);
    G->SetRowSelected(5, true);
    // Row 5 is one of the marked rows, so both marked rows stay selected.
    RightClick(Middle(3, 5));
    EXPECT_TRUE(G->IsRowSelected(2));
    EXPECT_TRUE(G->IsRowSelected(5));
    // Row 6 is not marked, so the right click replaces the marked rows with row 6.
    RightClick(Middle(3, 6));
    EXPECT_FALSE(G->IsRowSelected(2));
    EXPECT_TRUE(G->IsRowSelected(6));
}

// Only web and mail addresses go to the shell; a file, a program or another
// scheme is offered to OnAnchorClick and otherwise left alone.
TEST_F(GridClicks, LinkClicksOpenOnlyWebAndMailAddresses)
{
    struct Case {
        const char* Href;
        bool Opened;
    };
    // The scheme check ignores letter case, as the HTTPS case shows; file URLs, plain paths,
    // program names and other schemes never reach the shell.
    const Case Cases[] = {
        {"http://example.invalid/page", true},
        {"HTTPS://example.invalid/", true},
        {"mailto:someone@example.invalid", true},
        {"file:///C:/windows/system32/calc.exe", false},
        {"file:C:\\windows\\notepad.exe", false},
        {"C:\\windows\\system32\\cmd.exe", false},
        {"notepad.exe", false},
        {"javascript:alert(1)", false},
        {"ms-settings:display", false},
    };
    std::vector<String> Clicked;
    G->OnAnchorClick = [&](TObject*, int, int, const String& A, bool&) { Clicked.push_back(A); };
    for (const Case& C : Cases) {
        G->Opened.clear();
        Clicked.clear();
        G->SetCells(1, 2, String("<a href=\"") + C.Href + "\">link</a>");
        // Eight pixels into the cell falls on the link text.
        Click(Inside(1, 2, 8, 8));
        // Every href, whether opened or not, is offered to OnAnchorClick once and unchanged.
        ASSERT_EQ(Clicked.size(), 1u) << C.Href;
        EXPECT_EQ(Clicked[0], C.Href);
        EXPECT_EQ(G->Opened.size(), C.Opened ? 1u : 0u) << C.Href;
    }
    // A plain URL cell with URLShow, and an application that handles the link itself.
    G->URLShow = true;
    // With URLShow a cell holding a plain address acts as a link, and a file URL is still not
    // opened.
    G->SetCells(1, 2, "file://server/share/run.exe");
    G->Opened.clear();
    Click(Inside(1, 2, 8, 8));
    EXPECT_TRUE(G->Opened.empty());
    G->SetCells(1, 2, "http://example.invalid/");
    // Clearing AutoHandle leaves the link to the application, so even a web address is not opened.
    G->OnAnchorClick = [](TObject*, int, int, const String&, bool& AutoHandle) { AutoHandle = false; };
    Click(Inside(1, 2, 8, 8));
    EXPECT_TRUE(G->Opened.empty());
}

TEST_F(GridClicks, CellLinkMovesToTheCell)
{
    // A CELL link of the form R5C3 moves the current cell to row 5, column 3 and is never sent to
    // the shell.
    G->SetCells(1, 2, "<a href=\"CELL://R5C3\">go</a>");
    Click(Inside(1, 2, 8, 8));
    EXPECT_EQ(G->Row(), 5);
    EXPECT_EQ(G->Col(), 3);
    EXPECT_TRUE(G->Opened.empty());
}

TEST_F(GridClicks, AnchorEnterAndExitFollowThePointer)
{
    G->SetCells(1, 2, "<a href=\"a1\">first</a> plain text");
    G->SetCells(1, 3, "no html");
    std::vector<std::string> Events;
    G->OnAnchorEnter = [&](TObject*, int, int, const String& A) { Events.push_back("enter " + A); };
    G->OnAnchorExit = [&](TObject*, int, int, const String& A) { Events.push_back("exit [" + A + "]"); };
    // At x 8 the pointer is on the anchor text, at x 10 it is still on the same anchor (so no
    // second enter), and at x 75 it is on the plain text after it.
    Post(WM_MOUSEMOVE, 0, Inside(1, 2, 8, 8));
    EXPECT_EQ(G->Cursor(), crHandPoint);
    Post(WM_MOUSEMOVE, 0, Inside(1, 2, 10, 8));
    Post(WM_MOUSEMOVE, 0, Inside(1, 2, 75, 8));
    EXPECT_NE(G->Cursor(), crHandPoint);
    Post(WM_MOUSEMOVE, 0, Inside(1, 2, 8, 8));
    Post(WM_MOUSEMOVE, 0, Inside(1, 3, 8, 8));
    // Leaving an anchor for plain text in the same cell fires an exit with an empty anchor; moving
    // on to a cell without HTML fires nothing.
    EXPECT_EQ(Events, (std::vector<std::string>{"enter a1", "exit []", "enter a1"})) << "no exit onto a plain cell";
}

TEST_F(GridClicks, DraggingOverHeadersSelectsWholeColumnsOrRows)
{
    G->SetOptions(G->Options() | goRangeSelect);
    // ColSelect and RowSelect make presses on the headers select whole columns and whole rows.
    G->MouseActions()->ColSelect = true;
    G->MouseActions()->RowSelect = true;
    Post(WM_MOUSEMOVE, 0, Middle(2, 0));
    EXPECT_EQ(G->MouseLink().CursorZone(), 1);
    Post(WM_LBUTTONDOWN, MK_LBUTTON, Middle(2, 0));
    Post(WM_MOUSEMOVE, MK_LBUTTON, Middle(3, 0));
    Post(WM_MOUSEMOVE, MK_LBUTTON, Middle(4, 0));
    Post(WM_LBUTTONUP, 0, Middle(4, 0));
    // Dragging across headers 2 to 4 selects those columns over all rows 1 to 7.
    EXPECT_EQ(G->SelectionRect(), (TGridRect{2, 1, 4, 7}));

    Post(WM_MOUSEMOVE, 0, Middle(0, 5));
    EXPECT_EQ(G->MouseLink().CursorZone(), 2);
    Post(WM_LBUTTONDOWN, MK_LBUTTON, Middle(0, 5));
    Post(WM_MOUSEMOVE, MK_LBUTTON, Middle(0, 3));
    Post(WM_LBUTTONUP, 0, Middle(0, 3));
    // Dragging up from row header 5 to row header 3 selects rows 3 to 5 over columns 1 to 5,
    // whichever way the drag runs.
    EXPECT_EQ(G->SelectionRect(), (TGridRect{1, 3, 5, 5}));

    // On the border between two headers the sizing cursor wins.
    G->SetOptions(G->Options() | goColSizing);
    // This point is one pixel left of column 2's right edge, inside its header.
    Post(WM_MOUSEMOVE, 0, TPoint{static_cast<int>(G->CellRect(2, 0).right) - 1, 8});
    EXPECT_EQ(G->MouseLink().CursorZone(), 0);
}

// A drag over the row headers scrolls on at the grid's bottom edge; with
// the search bar shown the rows end above the bar, and so does that edge.
TEST_F(GridClicks, RowHeaderDragScrollsWhereTheRowsEnd)
{
    G->SetRowCount(40);
    G->SetOptions(G->Options() | goRangeSelect);
    G->MouseActions()->RowSelect = true;
    G->SearchFooter()->SetVisible(true);
    gui::Settle();
    // The test takes the search bar's top to be 32 pixels above the bottom of the client area.
    const int BarTop = G->ClientHeight() - 32;
    const int X = Middle(0, 3).x;
    Post(WM_MOUSEMOVE, 0, Middle(0, 3));
    ASSERT_EQ(G->MouseLink().CursorZone(), 2);
    Post(WM_LBUTTONDOWN, MK_LBUTTON, Middle(0, 3));
    Post(WM_MOUSEMOVE, MK_LBUTTON, TPoint{X, BarTop - 8});
    // Eight pixels above the bar the pointer is still over the rows, and nothing scrolls.
    EXPECT_EQ(G->TopRow(), 1) << "above the edge";
    Post(WM_MOUSEMOVE, MK_LBUTTON, TPoint{X, BarTop + 4});
    // Four pixels into the bar counts as past the end of the rows and scrolls by one row.
    EXPECT_EQ(G->TopRow(), 2) << "onto the bar";
    Post(WM_LBUTTONUP, 0, TPoint{X, BarTop + 4});
}

TEST_F(GridClicks, SelectionResizerFillsTheNewCellsFromTheOldOnes)
{
    G->SetOptions(G->Options() | goRangeSelect);
    // With both flags set, the test expects the resizer handle at the selection's bottom-right
    // corner, where the reported cursor zone is 5.
    G->SelectionRectangle = true;
    G->SelectionResizer = true;
    G->Navigation()->AllowSmartClipboard = true;
    G->Navigation()->AllowClipboardAlways = true;
    G->SetCells(2, 2, "seven");
    G->FocusCell(2, 2, true);
    TGridRect From{}, To{};
    int Resized = 0;
    G->OnSelectionResize = [&](TObject*, const TGridRect& A, const TGridRect& B) { From = A; To = B; };
    G->OnSelectionResized = [&](TObject*, const TGridRect&, const TGridRect&) { ++Resized; };
    const TRect R = G->CellRect(2, 2);
    // The point is three pixels in from the bottom-right corner of the single selected cell.
    const TPoint Handle{static_cast<int>(R.right) - 3, static_cast<int>(R.bottom) - 3};
    Post(WM_MOUSEMOVE, 0, Handle);
    EXPECT_EQ(G->MouseLink().CursorZone(), 5);
    Post(WM_LBUTTONDOWN, MK_LBUTTON, Handle);
    // Dragging the handle down through row 3 to row 4 grows the selection from cell (2, 2) to rows
    // 2 to 4 of column 2.
    Post(WM_MOUSEMOVE, MK_LBUTTON, Middle(2, 3));
    Post(WM_MOUSEMOVE, MK_LBUTTON, Middle(2, 4));
    Post(WM_LBUTTONUP, 0, Middle(2, 4));
    EXPECT_EQ(From, (TGridRect{2, 2, 2, 2}));
    EXPECT_EQ(To, (TGridRect{2, 2, 2, 4}));
    // OnSelectionResized fires once for the whole drag, not once per move.
    EXPECT_EQ(Resized, 1);
    // The new cells take the text of the old one.
    EXPECT_EQ(G->Cells(2, 3), "seven");
    EXPECT_EQ(G->Cells(2, 4), "seven");
}

TEST_F(GridClicks, FixedColumnSizedByItsOwnBorder)
{
    G->MouseActions()->SizeFixedCol = true;
    G->HintShowSizing = true;
    int Ended = -1;
    G->OnEndColumnSize = [&](TObject*, int ACol) { Ended = ACol; };
    // The fixed column starts at x 0, so its right border lies at x equal to its width.
    const int Border = G->ColWidths(0);
    Post(WM_MOUSEMOVE, 0, TPoint{Border, 40});
    EXPECT_TRUE(G->Sizing().FixedColSizingArmed());
    Post(WM_LBUTTONDOWN, MK_LBUTTON, TPoint{Border, 40});
    EXPECT_TRUE(G->Sizing().FixedColSizingActive());
    // Moving 30 pixels right with the button down sizes the fixed column and shows a hint.
    Post(WM_MOUSEMOVE, MK_LBUTTON, TPoint{Border + 30, 40});
    ASSERT_NE(G->Sizing().SizingHintWindow(), nullptr);
    EXPECT_TRUE(G->Sizing().SizingHintVisible());
    // The hint reads cw= followed by the new width in bold HTML; a column 80 pixels wide dragged
    // by 30 shows cw=<b>110</b>.
    EXPECT_EQ(G->Sizing().SizingHintWindow()->Caption(), "cw=<b>" + std::to_string(Border + 30) + "</b>");
    Post(WM_LBUTTONUP, 0, TPoint{Border + 30, 40});
    EXPECT_FALSE(G->Sizing().FixedColSizingActive());
    EXPECT_FALSE(G->Sizing().SizingHintVisible());
    // The width is applied on release, and OnEndColumnSize reports column 0.
    EXPECT_EQ(G->ColWidths(0), Border + 30);
    EXPECT_EQ(Ended, 0);
    // Off by default: the border arms nothing.
    G->MouseActions()->SizeFixedCol = false;
    // The current width is read again, since the drag just changed it.
    Post(WM_MOUSEMOVE, 0, TPoint{G->ColWidths(0), 40});
    EXPECT_FALSE(G->Sizing().FixedColSizingArmed());
}

TEST(GridAnchors, ShellSafeAnchors)
{
    // Only an http, https or mailto scheme right at the start passes, in any letter case; a
    // leading space, a longer scheme name or an empty string fails.
    EXPECT_TRUE(IsShellSafeAnchor("http://a.invalid"));
    EXPECT_TRUE(IsShellSafeAnchor("Https://a.invalid"));
    EXPECT_TRUE(IsShellSafeAnchor("MAILTO:x@y.invalid"));
    EXPECT_FALSE(IsShellSafeAnchor("file:///c:/x.exe"));
    EXPECT_FALSE(IsShellSafeAnchor("c:\\windows\\notepad.exe"));
    EXPECT_FALSE(IsShellSafeAnchor(" http://a.invalid"));
    EXPECT_FALSE(IsShellSafeAnchor("httpx://a.invalid"));
    EXPECT_FALSE(IsShellSafeAnchor(""));
}

} // namespace
