#pragma once
// The grid's mouse part: the grid window's button messages and the press,
// release and click rules they run (selection resizer, nodes, links and
// form controls, headers and sorting, check boxes, radio groups, disjunct
// selection, fixed-cell sizing) (ProGridClicks.cpp), the base grid's press
// and release steps with the fixed cells' pressed look and drop-down button
// (ProGridMouse.cpp), and the pointer's movement: hover, header drag
// selection, the cursor zones and the link cursor with the anchor events
// (ProGridHover.cpp). It reaches the grid through its public members and
// the host the grid hands it.

#include "grid/core/GridInputLinks.h"

class TGridMouse : public IGridMouseLink {
public:
    TGridMouse(TProStringGrid& AGrid, IGridInputHost& AHost) : G(AGrid), Host(AHost) {}

    // What a press leaves for its release and for the drags it starts.
    struct TState {
        bool LeftDown = false;
        bool KeepScroll = false;
        int LeftColAtPress = 0;
        int TopRowAtPress = 0;
        TGridCoord PressedButton{-1, -1};
        bool PressedFixedButton = false;
        TGridCoord PressedHtmlButton{-1, -1};   // real column, row
        bool OleDragPending = false;
        bool SelectionResizing = false;
        TGridRect SelectionBeforeResize{};
        TPoint PressPoint{0, 0};
        TPoint PressOffset{0, 0};   // in the press cell, as painted (see MirroredX)
        TGridCoord SizingRef{-1, -1};
        TPoint SizingPressOffset{0, 0};
        int HeaderAnchor = -1;
        int SelectAnchor = -1;
        TGridCoord PressCell{-1, -1};
        bool DeselectOnRelease = false;
        bool ClearedOnPress = false;
        bool AutoSizeDone = false;
        bool WidthChanged = false;
    };
    TState& State() { return FMouse; }

    bool MouseButtonMessage(TMessage& Message) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void Click() override;
    void ClickRadioItem(int ACol, int ARow, int DY, int DX) override;
    bool IsOnHeaderBorder(int X, int Y) override;
    TForm* CreateDragImageForm(const TGridRect& R) override;
    int CursorZone() const override { return FCursorZone; }
    const String& LastAnchor() const override { return FLastAnchor; }
    TGridCoord ListViewHover() const override { return FListViewHover; }
    TGridCoord HoverFixedCell() const override { return FHoverFixedCell; }
    bool FixedCellPushed() const override { return FFixedCellPushed; }
    bool FixedDropDownPushed() const override { return FFixedDropDownPushed; }
    void HoverLeft() override;

    // The grid's button message handlers.
    void WMLButtonDown(TMessage& Message);
    void WMLButtonUp(TMessage& Message);
    void WMRButtonDown(TMessage& Message);
    void WMRButtonUp(TMessage& Message);
    void WMLButtonDblClk(TMessage& Message);

private:
    // The press rules, each true when it ended the press (ProGridClicks.cpp).
    bool PressSelectionResizer(TMessage& Message, int X, int Y);
    bool PressNode(int ACol, int ARow, int X);
    bool PressLink(int ACol, int ARow, int X, int Y);
    void PressFormControl(int ACol, int ARow, const THtmlDrawResult& Hit);
    void PressHeader(int ACol, int ARow, TShiftState Shift);
    bool PressCheckBox(int ACol, int ARow, int X, int Y, bool CanEdit, TShiftState Shift);
    void PressDisjunct(int ACol, int ARow, TShiftState Shift);
    void FollowAnchor(const String& Anchor);
    void ReleaseDisjunct(int ACol, int ARow);
    void ReleaseFixedSizing(int X, int Y);
    void HeaderClick(int ACol, int ARow, int X, int Y, TShiftState Shift);
    void ClickSort(int RealCol, TShiftState Shift);
    void DrawFixedButton(int ACol, int ARow, bool Down);
    // Fixed cells pressed (ProGridMouse.cpp): edited by a click; a left
    // press with the hover look, true when it was on the drop-down button,
    // which ends the press; the pressed look ends.
    void FixedCellEditPress(TMouseButton Button, TGridCoord Cell, int X, int Y);
    bool PressFixedCell(TGridCoord Cell, int X);
    bool InFixedDropDownStrip(const TRect& Cell, int X) const;
    bool PressFixedDropDown(TGridCoord Cell, const TRect& R);
    void ReleaseFixedCell();
    // Movement (ProGridHover.cpp).
    void HoverMoved(int ACol, int ARow);
    // The list view look's header under the pointer.
    void ListViewHoverMoved(int ACol, int ARow);
    void RepaintListViewHover();
    void HeaderDragSelect(int ACol, int ARow, int Y);
    bool OnResizerHandle(int X, int Y);
    void UpdateCursorZone(int ACol, int ARow, int X, int Y);
    // The link cursor and the anchor events; true when the pointer is on a link.
    bool LinkMoved(int X, int Y);

    TProStringGrid& G;
    IGridInputHost& Host;
    TState FMouse;
    // The cursor zone of the last movement: 0 none, 1 column select, 2 row
    // select, 3 select all, 5 selection resizer.
    int FCursorZone = 0;
    TGridCoord FListViewHover{-1, -1};
    // The fixed cell with the hover look, and its pressed look and its
    // drop-down button's, from a left press until the release.
    TGridCoord FHoverFixedCell{-1, -1};
    bool FFixedCellPushed = false;
    bool FFixedDropDownPushed = false;
    bool FScrolledUp = false;
    String FLastAnchor;
    TCursor FNormalCursor = 0;   // crDefault
    bool FLinkCursorShown = false;
    TGridRect FLastDrawnSelection{-1, -1, -1, -1};
    TGridRect FRememberedSelection{-1, -1, -1, -1};
    // Set by the drop-down event's answer: the hovered fixed cell stays as
    // it is until the next left press.
    bool FKeepFixedHighlight = false;
};
