#pragma once
// What the grid's model-and-painting half (grid/core) asks of its input half
// (grid/interaction). The input half is a set of parts, each a class of
// grid/interaction owning its own state; the grid holds them and the core
// reaches each only through the link interface declared here, which the
// part implements. The parts are made once, with the grid, by
// MakeGridInputParts (grid/interaction/ProGridParts.cpp).

#include <memory>
#include <utility>

#include "framework/Control.h"
#include "framework/Messages.h"
#include "grid/core/GridEditTypes.h"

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
class TStream;
class TSearchPanel;
class TGridDropTarget;
class TCustomForm;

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
    virtual void SetColumnSizeLimits(int AMin, int AMax) = 0;
    virtual void SetRowSizeLimits(int AMin, int AMax) = 0;
    virtual void SetAutoSize(bool Value) = 0;
    virtual void SetIntegralHeight(bool Value) = 0;
    virtual void SizeCurrentCellWhileTyping() = 0;
    virtual void SizeRowForNewLine(const String& EditorText) = 0;
    virtual int ColSizingIndex() const = 0;
    virtual int RowSizingIndex() const = 0;
    // What the core asks: the size message's handling (proportions,
    // stretching), the owner form's resize, the form's size when the grid
    // joined its resize chain, and the least sizes a loaded grid keeps.
    virtual void SizeMessage() = 0;
    virtual void FormResize() = 0;
    virtual void SetFormSize(int Width, int Height) = 0;
    virtual void SetLeastSizes(int MinColWidth, int MinRowHeight) = 0;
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

// Panning with the middle button: the grid scrolls toward the pointer while
// an anchor mark shows where the press was.
class IGridPanningLink {
public:
    virtual ~IGridPanningLink() = default;
    virtual bool Panning() const = 0;
    // The anchor mark drawn on the grid's window, and erased (the grid
    // repaints where it was).
    virtual void DrawAnchor() = 0;
    virtual void EraseAnchor() = 0;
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
};

// Makes the input parts of Grid; each part keeps Grid and touches none of
// its state while it is made (the grid is still being constructed).
TGridInputParts MakeGridInputParts(TProStringGrid& Grid);

// The grid's first base: its parts are made before the base grid (so before
// the grid's window and its components) and go after it, so that a
// component of the grid (an editor, a panel) that reaches a part while the
// grid's window and components are freed still finds it.
class TGridInputHolder {
protected:
    explicit TGridInputHolder(TProStringGrid& Grid) : FInput(MakeGridInputParts(Grid)) {}
    TGridInputParts FInput;
};
