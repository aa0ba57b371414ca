#pragma once
// What the grid's model-and-painting half (grid/core) asks of its input half
// (grid/interaction), and what the input half reaches of the grid. The input
// half is a set of parts, each a class of grid/interaction owning its own
// state; the grid holds them and the core reaches each only through the link
// interface declared here, which the part implements. A part reaches the
// grid through the grid's public members and through IGridInputHost, which
// a small object of the grid's implements (forwarding to the grid's own
// protected and private members) and which the grid hands to each part as it
// is made. The parts are made once, with the grid, by MakeGridInputParts
// (grid/interaction/ProGridParts.cpp).

#include <memory>
#include <utility>

#include "framework/Control.h"
#include "framework/Messages.h"
#include "grid/core/GridEditTypes.h"
#include "grid/core/GridSearchTypes.h"

class TControl;
class TInplaceEdit;
class TProStringGrid;
class TGridFooter;
class TGridEditing;
class TGridSizing;
class TGridSearchBar;
class TGridDragDrop;
class TGridTransfer;
class TGridPanning;
class TGridKeyboard;
class TGridMouse;
class TGridFocus;
class TProRichEdit;
class TForm;
class TStream;
class TSearchPanel;
class TGridDropTarget;
class TCustomForm;

// What the parts reach of the grid beyond its public members: the base
// grid's own handling of the steps the grid overrides (the grid's override
// hands a step to a part, which runs the base handling through these where
// the step asks for it), the base grid's state of a sizing or moving drag,
// the grid's own virtual steps that a grid class of a program may override,
// and the grid's layout steps the input half drives (its row steps are the
// row steps part's, GridRowSteps.h, reached through the grid's RowSteps).
class IGridInputHost {
public:
    // The base grid's handling.
    virtual void BaseWndProc(TMessage& Message) = 0;
    virtual void BaseKeyDown(Word& Key, TShiftState Shift) = 0;
    virtual void BaseKeyUp(Word& Key, TShiftState Shift) = 0;
    virtual void BaseKeyPress(char& Key) = 0;
    virtual void BaseMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) = 0;
    virtual void BaseMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) = 0;
    virtual void BaseMouseMove(TShiftState Shift, int X, int Y) = 0;
    virtual void BaseClick() = 0;
    virtual void BaseDoEnter() = 0;
    virtual void BaseDoExit() = 0;
    virtual bool BaseDoMouseWheelDown(TShiftState Shift, TPoint MousePos) = 0;
    virtual bool BaseDoMouseWheelUp(TShiftState Shift, TPoint MousePos) = 0;
    virtual bool BaseCanEditShow() = 0;
    virtual String BaseGetEditText(int ACol, int ARow) = 0;
    virtual void BaseSetEditText(int ACol, int ARow, const String& Value) = 0;
    virtual void BaseEditedCellWritten(int ACol, int ARow) = 0;
    virtual void BaseSizeChanged(int OldColCount, int OldRowCount) = 0;
    virtual void BaseColWidthsChanged() = 0;
    virtual void BaseRowHeightsChanged() = 0;
    virtual void BaseCalcSizingState(int X, int Y, const TGridDrawInfo& FixedInfo, int& SizingIndex,
                                     int& SizingPos, int& SizingOfs, TGridState& State) = 0;
    // The base grid's drag state.
    virtual void SetGridState(TGridState Value) = 0;
    virtual int SizingIndex() const = 0;
    virtual int SizingOfs() const = 0;
    virtual int MoveIndex() const = 0;
    virtual int MovePos() const = 0;
    virtual void DrawColSizingLine(int X) = 0;
    virtual void DrawRowSizingLine(int Y) = 0;
    // The grid's own steps, run as the grid (or a class of a program
    // derived from it) has them.
    virtual String GridGetEditText(int ACol, int ARow) = 0;
    virtual void GridSetEditText(int ACol, int ARow, const String& Value) = 0;
    virtual void GridMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) = 0;
    virtual void GridMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) = 0;
    virtual void GridMouseMove(TShiftState Shift, int X, int Y) = 0;
    virtual void GridDoUpdateColumnSize(int ACol, int& AWidth) = 0;
    virtual void GridDoAutoSizeColumn(int ACol, int& AWidth) = 0;
    virtual TPoint GridMeasureCellText(int ACol, int ARow, bool Wrapped) = 0;
    virtual void GridButtonDownHook(const TGridRect& R) = 0;
    virtual void GridSpareHook(int Value) = 0;
    virtual void GridShellOpenAnchor(const String& Anchor) = 0;
    // The grid's key handling, for the editors that hand a key on.
    virtual void GridKeyDown(Word& Key, TShiftState Shift) = 0;
    // The layout: the cells' area, its change, and the height above the
    // bottom strips.
    virtual TRect CellArea() const = 0;
    virtual void CellAreaChanged() = 0;
    virtual int HeightAboveFooters() const = 0;
    // The grid's next Invalidate is skipped (an editor repaints itself).
    virtual void SkipNextInvalidate() = 0;

    virtual ~IGridInputHost() = default;
};

// The floating footer's strip.
class IGridFooterLink {
public:
    virtual ~IGridFooterLink() = default;
    // The strip as a plain control: Strip makes it on first use, MadeStrip
    // gives none while it is not made.
    virtual TControl* Strip() = 0;
    virtual TControl* MadeStrip() const = 0;
    // Repaints the strip when it is made.
    virtual void Repaint() = 0;
    // Set while the strip paints cells through the grid's cell painters.
    virtual bool Painting() const = 0;
    // A footer strip was shown, hidden or resized, or its style changed:
    // the rows take or give back its room.
    virtual void RoomChanged() = 0;
};

// The editing flow: the edit state, the default and special editors' life,
// validation. The grid's editing members forward here (grid/core/ProGrid.h);
// the part calls the grid's virtual ones back through the grid, so that a
// grid class of a program may still override them.
class IGridEditLink {
public:
    virtual ~IGridEditLink() = default;
    // The base grid's editor hooks.
    virtual TInplaceEdit* CreateEditor() = 0;
    virtual bool CanEditShow() = 0;
    virtual String GetEditText(int ACol, int ARow) = 0;
    virtual void SetEditText(int ACol, int ARow, const String& Value) = 0;
    virtual void EditedCellWritten(int ACol, int ARow) = 0;
    virtual void KeyPress(char& Key) = 0;
    // The grid's own editing members.
    virtual void DoGetEditorType(int ACol, int ARow, TEditorType& AEditor) = 0;
    virtual void DoCanEditCell(int ACol, int ARow, bool& CanEdit) = 0;
    virtual void DoIsPasswordCell(int ACol, int ARow, bool& IsPassword) = 0;
    virtual bool HasComboBox(int ACol, int ARow) = 0;
    virtual bool HasSpinEdit(int ACol, int ARow) = 0;
    virtual void ShowInplaceEdit(int ACol, int ARow) = 0;
    virtual void CommitEditor(int ACol, int ARow) = 0;
    virtual void NotifyEditDone(int ACol, int ARow) = 0;
    virtual void StartCellEdit() = 0;
    virtual void EndCellEdit() = 0;
    virtual void LeaveEditor(Word Key, TShiftState Shift) = 0;
    virtual void RestoreEditText() = 0;
    virtual void BeginCellEdit(int ACol, int ARow) = 0;
    virtual bool ValidateCell(const String& Value) = 0;
    virtual bool ValidateWideCell(const WideString& Value) = 0;
    virtual String GetCurrentCellText() = 0;
    virtual void SetCurrentCellText(const String& Value) = 0;
    virtual void SetCurrentEditText(const String& Value) = 0;
    virtual String DoEllipsClick(const String& Text) = 0;
    virtual void DoWideEllipsClick(TObject* Sender) = 0;
    virtual void DoDateTimeChange(TObject* Sender) = 0;
    virtual void DoDatePickerCloseUp(TObject* Sender) = 0;
    virtual TProInplaceEdit* InplaceEditor() const = 0;
    virtual TEditLink* Link() const = 0;
    virtual void SetLink(TEditLink* Value) = 0;
    // What the core asks: the editing side of selecting a cell (false
    // refuses the move), the grid window's editing messages (true when
    // handled), and whether editing is suspended on a read-only current cell.
    virtual bool SelectCellEditing(int ACol, int ARow) = 0;
    virtual bool EditingMessage(TMessage& Message) = 0;
    virtual bool Suspended() const = 0;
    // The hidden rich edit beside the rich-text editor, which the cell
    // painters use to draw and measure rich-text cells: holding the cell
    // text Text as rich text (with its window), and the size the rich text
    // Rtf asks for sized Width x Height, wrapping when Wrap.
    virtual TWinControl* RichFormatterWith(const String& Text) = 0;
    virtual TPoint RichTextRequestedSize(const String& Rtf, int Width, int Height, bool Wrap) = 0;
    // The rich-text editor of edRichEdit cells (made on first use), a
    // cell's text loaded into a rich edit, and a rich edit's text as a
    // cell keeps it.
    virtual TProRichEdit* RichEditor() = 0;
    virtual void CellToRichEdit(int ACol, int ARow, TProRichEdit* RichEdit) = 0;
    virtual String RichEditToText(TProRichEdit* RichEdit) = 0;
    // The fixed-cell edit and the form-control editors of HTML cells.
    virtual void EditFixedCell(int ACol, int ARow) = 0;
    virtual void ShowControlEditor(const String& CellText, const String& CtrlType, int ARow, int ACol, int EventCol,
                                   const TRect& CtrlRect, const String& CtrlValue, const String& CtrlID) = 0;
    virtual void ControlEditDone(TObject* Sender) = 0;
    virtual void FocusCellControl(int ACol, int ARow, const String& CtrlID) = 0;
};

// Sizing, auto-size and zoom, and the sizing that follows the window and its
// form. The grid's sizing members forward here.
class IGridSizingLink {
public:
    virtual ~IGridSizingLink() = default;
    // The base grid's hooks and the grid's virtual ones.
    virtual void SizeChanged(int OldColCount, int OldRowCount) = 0;
    virtual void ColWidthsChanged() = 0;
    virtual void RowHeightsChanged() = 0;
    virtual void CalcSizingState(int X, int Y, const TGridDrawInfo& FixedInfo, int& SizingIndex, int& SizingPos,
                                 int& SizingOfs, TGridState& State) = 0;
    virtual void DoUpdateColumnSize(int ACol, int& AWidth) = 0;
    virtual void DoAutoSizeColumn(int ACol, int& AWidth) = 0;
    virtual TPoint MeasureCellText(int ACol, int ARow, bool Wrapped) = 0;
    // The grid's public sizing members.
    virtual void StretchColumn(int Index) = 0;
    virtual void AutoSizeColumns(bool DoFixedCols, int AddWidth) = 0;
    virtual void AutoSizeColumnEx(int ACol, bool OnlyGrow) = 0;
    virtual void AutoSizeRowEx(int ARow, bool OnlyGrow) = 0;
    virtual bool AutoSizeOnlyGrow() const = 0;
    virtual void SetRowHeightForLines(int ARow, int Lines, int Extra) = 0;
    virtual int RowLineCount(int ARow) = 0;
    virtual void InvalidateCellRange(const TGridRect& R) = 0;
    virtual void Zoom(int Step) = 0;
    virtual void ResizeWithForm(TCustomForm* Form) = 0;
    virtual void SaveColumnProportions() = 0;
    // The sizing limits: a pair with equal ends limits nothing, 0 is no limit.
    virtual void SetColumnSizeLimits(int AMin, int AMax) = 0;
    virtual void SetRowSizeLimits(int AMin, int AMax) = 0;
    // Auto-size: setting it on sizes the columns at once; CopyAutoSize
    // only takes another grid's setting.
    virtual bool AutoSize() const = 0;
    virtual void SetAutoSize(bool Value) = 0;
    virtual void CopyAutoSize(bool Value) = 0;
    virtual void SetIntegralHeight(bool Value) = 0;
    virtual int ColSizingIndex() const = 0;
    virtual int RowSizingIndex() const = 0;
    // What the core asks: the size message's handling (proportions,
    // stretching) and the least sizes a loaded grid keeps.
    virtual void SizeMessage() = 0;
    virtual void SetLeastSizes(int MinColWidth, int MinRowHeight) = 0;
    // The grid's place on its owner form's resize chain: joined at the
    // grid's creation, left at its destruction or when the form is freed
    // first (FormAlive false: the form's members are gone by then), and the
    // form whose chain the grid joined (null when none).
    virtual void JoinFormResizeChain() = 0;
    virtual void LeaveFormResizeChain(bool FormAlive) = 0;
    virtual TCustomForm* HookedForm() const = 0;
};

// The search bar docked at the grid's bottom edge.
class IGridSearchBarLink {
public:
    virtual ~IGridSearchBarLink() = default;
    // The bar, made on first use.
    virtual TSearchPanel* Panel() = 0;
    // The bar as a plain control, for the layout; none while it is not made.
    virtual TControl* MadeStrip() const = 0;
    // The bar follows the search footer settings.
    virtual void Update() = 0;
    // The text search and the bar's actions.
    virtual TGridCoord SearchFrom(TGridCoord Start, const String& Text, TGridCoord& Found, TFindParams Options) = 0;
    virtual TGridCoord SearchCells(TGridCoord Start, const String& Text, TGridCoord& Found, TFindParams Options) = 0;
    virtual bool CellMatchesSearch(int ACol, int ARow) = 0;
    virtual void DoSearchFooterAction(const String& Value, int ACol, int ARow, TSearchAction Action) = 0;
    virtual void SearchEditChanged(const String& Value) = 0;
    virtual void SearchFooterFindNext() = 0;
    virtual void SearchFooterFindPrevious() = 0;
    virtual void SearchFooterHighlight() = 0;
    virtual void SearchFooterClose() = 0;
    virtual int FindSortedPrefixRow(const String& Text) = 0;
    virtual void HighlightMatches(bool WholeGrid, bool CaseSensitive, const String& Text) = 0;
    virtual void RemoveHighlights(bool WholeGrid) = 0;
};

// Drag and drop: the grid window's OLE drop target and the scrolling of a
// drag resting near the grid's margins.
class IGridDragDropLink {
public:
    virtual ~IGridDragDropLink() = default;
    // A drag-scroll timer tick: scrolls toward the margins the drag rests at.
    virtual void DragScrollTick() = 0;
    // Registers the grid's window as a drop target, or revokes it.
    virtual void UpdateOleDropTarget(bool Value) = 0;
    virtual bool OleDropTargetRegistered() const = 0;
    virtual TGridDropTarget* OleDropTargetObject() const = 0;
    // A column or row was moved by a header drag (the grid's bookkeeping
    // after a move tells the part).
    virtual void SetMovedByDrag(bool Value) = 0;
    virtual TGridCoord ScreenToCell(TPoint P) = 0;
    virtual String GetDragText(WideString* WideText) = 0;
};

// Clipboard and transfer: the grid text stream, the cell stream, the CSV
// and workbook import, and the clipboard.
class IGridTransferLink {
public:
    virtual ~IGridTransferLink() = default;
    virtual void WriteGridTextStream(TStream* Stream) = 0;
    virtual void ReadGridTextStream(TStream* Stream) = 0;
    virtual void WriteCellBinaryStream(const TRect& Block, TStream* Stream) = 0;
    virtual void ReadCellBinaryStream(TPoint Point, TStream* Stream) = 0;
    virtual void ReadCSVFile(const String& FileName, bool Append, int MaxRows) = 0;
    virtual void ReadWorkbook(const String& FileName, const String& SheetName) = 0;
    virtual void CopySelectionToClipboard() = 0;
    virtual void CutSelectionToClipboard() = 0;
    virtual void PasteSelectionFromClipboard() = 0;
    virtual int PasteFromClipboardAt(int ACol, int ARow) = 0;
    virtual int PasteTextAt(int ACol, int ARow, const char* Text) = 0;
    virtual void PasteCell(int ACol, int ARow, const String& Value) = 0;
    virtual void CopyBlockToClipboard(const TRect& Block, bool DisjunctOnly) = 0;
    virtual void CopyRichTextCellToClipboard(int ACol, int ARow) = 0;
    virtual void CopyCellStreamToClipboard(const TRect& Block) = 0;
    virtual void ExpandSelectionToMerged() = 0;
    virtual bool AllowFormattedClipboard() = 0;
};

// Scrolling without the scroll bars: the mouse wheel, and panning with the
// middle button (the grid scrolls toward the pointer while an anchor mark
// shows where the press was).
class IGridPanningLink {
public:
    virtual ~IGridPanningLink() = default;
    // The wheel, panning and drag-scroll messages; true when handled whole.
    virtual bool WheelPanMessage(TMessage& Message) = 0;
    virtual bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) = 0;
    virtual bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) = 0;
    virtual bool Panning() const = 0;
    // The wheel message and the lines a wheel notch scrolls, as the system
    // gave them when the grid was made.
    virtual int WheelMessage() const = 0;
    virtual int WheelScrollLines() const = 0;
    // The anchor mark drawn on the grid's window, and erased (the grid
    // repaints where it was).
    virtual void DrawAnchor() = 0;
    virtual void EraseAnchor() = 0;
};

// The keys of the grid while the grid itself has the focus, the incremental
// goto, Tab and the advance after Enter.
class IGridKeyboardLink {
public:
    virtual ~IGridKeyboardLink() = default;
    virtual void KeyDown(Word& Key, TShiftState Shift) = 0;
    virtual void KeyUp(Word& Key, TShiftState Shift) = 0;
    // The character message; true when handled whole.
    virtual bool CharMessage(TMessage& Message) = 0;
    // The grid's own steps of a key press; true when the press ends there.
    virtual bool KeyPressRules(char& Key) = 0;
    virtual const String& GotoText() const = 0;
    virtual int FirstNormalCol() = 0;
    virtual int VisibleRightFixedCols() = 0;
    virtual bool IsTabStopCell(int ACol, int ARow) = 0;
    virtual int FirstTabStopCol(int ARow) = 0;
    virtual int LastTabStopCol(int ARow) = 0;
    virtual void TabNavigate(bool Backward) = 0;
    virtual void AdvanceAfterEdit(int ACol, int ARow, bool OpenEditor, bool Continued, bool Forwards, bool AnyCell,
                                  bool Forced) = 0;
};

// The mouse on the grid: presses, releases, clicks, hover, cursor zones and
// links.
class IGridMouseLink {
public:
    virtual ~IGridMouseLink() = default;
    // The grid window's button messages; true when handled whole.
    virtual bool MouseButtonMessage(TMessage& Message) = 0;
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) = 0;
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) = 0;
    virtual void MouseMove(TShiftState Shift, int X, int Y) = 0;
    virtual void Click() = 0;
    virtual void ClickRadioItem(int ACol, int ARow, int DY, int DX) = 0;
    virtual bool IsOnHeaderBorder(int X, int Y) = 0;
    virtual TForm* CreateDragImageForm(const TGridRect& R) = 0;
    // The cursor zone and the anchor of the last movement, and the list
    // view look's header under the pointer (painting reads it).
    virtual int CursorZone() const = 0;
    virtual const String& LastAnchor() const = 0;
    virtual TGridCoord ListViewHover() const = 0;
    // The fixed cell with the hover look ((-1, -1): none), whether it shows
    // pressed and whether its drop-down button does (painting reads them).
    virtual TGridCoord HoverFixedCell() const = 0;
    virtual bool FixedCellPushed() const = 0;
    virtual bool FixedDropDownPushed() const = 0;
    // The pointer left the window.
    virtual void HoverLeft() = 0;
};

// The grid's focus, cursor, dialog characters and timer.
class IGridFocusLink {
public:
    virtual ~IGridFocusLink() = default;
    // The grid window's focus, cursor, dialog-character and timer messages;
    // true when handled whole.
    virtual bool FocusTimerMessage(TMessage& Message) = 0;
    // The timer starts once the window is made and stops with the window.
    virtual void StartTimer() = 0;
    virtual void StopTimer() = 0;
    virtual void DoEnter() = 0;
    virtual void DoExit() = 0;
    virtual bool BlinkPhase() const = 0;
    virtual int TimerTicks() const = 0;
};

// One part of the grid: owned through its link (the core's view of it),
// reached by the input half and the tests through its own class, which only
// grid/interaction completes.
template <class TPart, class TLink>
class TGridPart {
public:
    TGridPart() = default;
    // Takes Part, a TPart made by the input half that implements TLink.
    TGridPart(std::unique_ptr<TLink> Link, TPart* Part) : FLink(std::move(Link)), FPart(Part) {}
    TPart& Part() const { return *FPart; }
    TLink& Link() const { return *FLink; }

private:
    std::unique_ptr<TLink> FLink;
    TPart* FPart = nullptr;
};

// The parts of a grid's input half.
struct TGridInputParts {
    TGridPart<TGridFooter, IGridFooterLink> Footer;
    TGridPart<TGridEditing, IGridEditLink> Editing;
    TGridPart<TGridSizing, IGridSizingLink> Sizing;
    TGridPart<TGridSearchBar, IGridSearchBarLink> SearchBar;
    TGridPart<TGridDragDrop, IGridDragDropLink> DragDrop;
    TGridPart<TGridTransfer, IGridTransferLink> Transfer;
    TGridPart<TGridPanning, IGridPanningLink> Panning;
    TGridPart<TGridKeyboard, IGridKeyboardLink> Keyboard;
    TGridPart<TGridMouse, IGridMouseLink> Mouse;
    TGridPart<TGridFocus, IGridFocusLink> Focus;
};

// Makes the input parts of Grid, which reach it through its public members
// and Host; each part keeps both and touches none of the grid's state while
// it is made (the grid is still being constructed).
TGridInputParts MakeGridInputParts(TProStringGrid& Grid, IGridInputHost& Host);

// The grid's first base: its parts are made before the base grid (so before
// the grid's window and its components) and go after it, so that a
// component of the grid (an editor, a panel) that reaches a part while the
// grid's window and components are freed still finds it. The host the parts
// reach the grid through is held here too, made before the parts and freed
// after them.
class TGridInputHolder {
protected:
    TGridInputHolder(TProStringGrid& Grid, std::unique_ptr<IGridInputHost> Host)
        : FHost(std::move(Host)), FInput(MakeGridInputParts(Grid, *FHost))
    {
    }
    std::unique_ptr<IGridInputHost> FHost;
    TGridInputParts FInput;
};
