#pragma once
// TProStringGrid: the string grid component. This header holds the class;
// its implementation is split by subject into the ProGrid*.cpp files
// (construction and lifecycle, cell types, nodes, hooks, dimensions, hidden
// rows, row operations, selection, sorting, filtering, grouping). The input
// half's subjects are parts of the grid (the floating footer's strip,
// editing, sizing, the search bar, the drop target, the text stream,
// panning and the wheel, keys, the mouse, focus and the timer) that own
// their state in grid/interaction; the grid's members of those subjects are
// one-line forwards through the interfaces of GridInputLinks.h, and the
// parts reach the grid through its public members and the host interface
// the grid implements for them. Subjects of the core half whose helpers and
// state are their own are parts in grid/core as well (hints and balloons:
// GridHints.h; the sorter: GridSorter.h; the cell painter:
// GridCellPainter.h; grouping: GridGrouper.h; nodes: GridNodes.h; flat
// scroll bars, proportional thumbs and scroll messages: GridScrollBars.h;
// the platform, colour preset and zoom: GridLookState.h; update holding:
// GridUpdateState.h; the row steps and row counts: GridRowSteps.h; the
// filter's run state: GridFilterRun.h; the disjunct selection's lists:
// GridSelectionLists.h), owned by the grid; they reach it through its
// public members and, for what the grid keeps to itself, the core host
// (GridCoreHost.h).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "framework/Exception.h"
#include "framework/HintWindow.h"
#include "framework/StringList.h"
#include "grid/core/BalloonSettings.h"
#include "grid/core/BaseGrid.h"
#include "grid/core/GridCellPainter.h"
#include "grid/core/GridEditTypes.h"
#include "grid/core/GridFilter.h"
#include "grid/core/GridFilterRun.h"
#include "grid/core/GridGrouper.h"
#include "grid/core/GridGrouping.h"
#include "grid/core/GridHints.h"
#include "grid/core/GridInputLinks.h"
#include "grid/core/GridLookState.h"
#include "grid/core/GridMouseTypes.h"
#include "grid/core/GridNodes.h"
#include "grid/core/GridRowSteps.h"
#include "grid/core/GridScrollBars.h"
#include "grid/core/GridSearchTypes.h"
#include "grid/core/GridSelectionLists.h"
#include "grid/core/GridSortSettings.h"
#include "grid/core/GridSorter.h"
#include "grid/core/GridUpdateState.h"
#include "grid/core/HiddenRowStore.h"
#include "grid/core/PrintSettings.h"
#include "grid/core/ProGridLook.h"
#include "grid/core/ProObj.h"
#include "visuals/ComponentStyle.h"

class IGridCoreHost;
class TNavigation;
class TMouseActions;
class TSearchFooter;
class TFloatingFooter;
class THTMLSettings;
class TPictureContainer;
class TDragDropSettings;
class TDragScrollOptions;
class TProHintInfo;
struct TCellStreamHeader;
class TImageList;
class TProStringGridCheck;
class TGridDropTarget;
class TSearchPanel;
class TArrowWindow;
class TPopupButton;
class TForm;

FRAMEWORK_EXCEPTION(EProGridError, Exception);

// The per-row "modified" marks shown at column 0.
class TShowModified : public TPersistent {
public:
    void Assign(const TPersistent* Source) override;
    bool Enabled = false;
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TNotifyEvent OnChange;

private:
    TColor FColor = clYellow;
};

// A growable list of row or column flags: any index beyond the end reads 0,
// and writing there first extends the list with zeros.
class TGridFlagList {
public:
    int Get(int Index) const;
    void Set(int Index, int Value);
    int Count() const { return static_cast<int>(FItems.size()); }
    // Inserts Count zero entries at Index (nothing when Index lies beyond the end).
    void InsertZeros(int Index, int Count);
    // Deletes Count entries at Index (as many as exist).
    void DeleteAt(int Index, int Count);
    // Room for Count more entries, so that inserting them cannot fail.
    void Reserve(int Count);
    // Room for Size entries in all, so that growing to that cannot fail.
    void ReserveTotal(std::size_t Size);
    // Deletes the entries at Indexes (ascending; those beyond the end are
    // left out) in one pass; allocates nothing.
    void DeleteEach(const std::vector<int>& Indexes);
    // The entries InsertEach (N, ..., Rows) leaves: room for them first
    // makes it allocate nothing.
    std::size_t SizeAfterInsert(int N, int Rows) const
    {
        return std::max(FItems.size(), static_cast<std::size_t>(std::max(Rows, 0))) + static_cast<std::size_t>(N);
    }
    // Puts N entries among the present ones in one pass from the end:
    // entry At(K) of the result takes Value(K) (At ascending in K), the
    // present entries, which stand for Rows rows (those beyond the end
    // being 0), fill the other places in their order. A list without
    // entries that takes only zeros stays empty.
    template <class TAt, class TValue>
    void InsertEach(int N, TAt At, TValue Value, int Rows)
    {
        const std::size_t Old = FItems.size();
        if (Old == 0) {
            bool Any = false;
            for (int K = 0; K < N && !Any; ++K)
                Any = Value(K) != 0;
            if (!Any)
                return;
        }
        const std::size_t Size = SizeAfterInsert(N, Rows);
        std::size_t S = Size - static_cast<std::size_t>(N);
        FItems.resize(Size, 0);
        int K = N - 1;
        for (std::size_t T = Size; T-- > 0;) {
            if (K >= 0 && static_cast<std::size_t>(At(K)) == T) {
                FItems[T] = Value(K);
                --K;
            } else {
                --S;
                FItems[T] = S < Old ? FItems[S] : 0;
            }
        }
    }
    void Clear() { FItems.clear(); }
    std::vector<int>& Items() { return FItems; }

private:
    std::vector<int> FItems;
};

enum TScrollBarAlways { saNone, saVert, saHorz, saBoth };
enum TCellBorder { cbTop, cbLeft, cbRight, cbBottom };
enum TGridLook { glStandard, glSoft, glClassic, glQJX, glXP, glListView, glVista };
enum THoverFixedCells { hfNone, hfFixedRows, hfFixedColumns, hfAll };
enum TScrollType { ssNormal, ssFlat, ssEncarta };
enum TScrollHintType { shNone, shVertical, shHorizontal, shBoth };

using TRowChangedEvent = std::function<void(TObject* Sender, int OldRow, int NewRow)>;
using TRowChangingEvent = std::function<void(TObject* Sender, int OldRow, int NewRow, bool& Allow)>;
using TColChangingEvent = std::function<void(TObject* Sender, int OldCol, int NewCol, bool& Allow)>;
using TCellChangingEvent = std::function<void(TObject* Sender, int OldRow, int OldCol, int NewRow, int NewCol, bool& Allow)>;
using TRowDisjunctSelectEvent = std::function<void(TObject* Sender, int ARow, bool AState, bool& Allow)>;
using TRowDisjunctSelectedEvent = std::function<void(TObject* Sender, int ARow)>;
using TSelectionChanged = std::function<void(TObject* Sender, int ALeft, int ATop, int ARight, int ABottom)>;
using TCellsChangedEvent = std::function<void(TObject* Sender, TRect R)>;
using TGridColorEvent = std::function<void(TObject* Sender, int ARow, int ACol, TGridDrawState AState, TBrush* ABrush, TFont* AFont)>;
using TGridAlignEvent = std::function<void(TObject* Sender, int ARow, int ACol, TAlignment& HAlign, TVAlignment& VAlign)>;
using TWordWrapEvent = std::function<void(TObject* Sender, int ACol, int ARow, bool& WordWrap)>;
using TGetCheckEvent = std::function<void(TObject* Sender, int ACol, int ARow, String& Value)>;
using TIsFixedCellEvent = std::function<void(TObject* Sender, int ARow, int ACol, bool& IsFixed)>;
using TGridHintEvent = std::function<void(TObject* Sender, int ARow, int ACol, String& HintStr)>;
using TGridWideHintEvent = std::function<void(TObject* Sender, int ARow, int ACol, WideString& HintStr)>;
using TOfficeHintEvent = std::function<void(TObject* Sender, int ACol, int ARow, TProHintInfo* OfficeHint)>;
using TCanAddRowEvent = std::function<void(TObject* Sender, bool& CanAdd)>;
using TCanInsertRowEvent = std::function<void(TObject* Sender, int ARow, bool& CanInsert)>;
using TCanEditCellEvent = std::function<void(TObject* Sender, int ARow, int ACol, bool& CanEdit)>;
using TAutoRowEvent = std::function<void(TObject* Sender, int ARow)>;
using TCanDeleteRowEvent = std::function<void(TObject* Sender, int ARow, bool& CanDelete)>;
using TAutoAdvanceEvent =
    std::function<void(TObject* Sender, int OldRow, int OldCol, int& NewRow, int& NewCol, bool& Allow)>;
using TGridBorderEvent = std::function<void(TObject* Sender, int ARow, int ACol, TPen* APen, unsigned& Borders)>;
using TGridBorderPropEvent = std::function<void(TObject* Sender, int ARow, int ACol, TPen* LeftPen, TPen* TopPen,
                                                TPen* RightPen, TPen* BottomPen)>;
using TCustomCellDrawEvent = std::function<void(TObject* Sender, TCanvas* Canvas, int ACol, int ARow,
                                                TGridDrawState AState, TRect ARect, bool Printing)>;
using TFloatFormatEvent = std::function<void(TObject* Sender, int ACol, int ARow, bool& IsFloat, String& FloatFormat)>;
using TCellSaveLoadEvent = std::function<void(TObject* Sender, int ACol, int ARow, String& Value)>;
using TScrollHintEvent = std::function<void(TObject* Sender, int ARow, String& HintStr)>;
using TClipboardBeforePasteCellEvent = std::function<void(TObject* Sender, int ACol, int ARow, String& Value,
                                                          bool& Allow)>;
using TClipboardBeforePasteWideCellEvent = std::function<void(TObject* Sender, int ACol, int ARow, WideString& Value,
                                                              bool& Allow)>;

using TOleDragEvent = std::function<void(TObject* Sender, int ARow, int ACol, const String& Data, bool& Allow)>;
using TOleDragStartEvent = std::function<void(TObject* Sender, int ARow, int ACol)>;
using TOleDragStopEvent = std::function<void(TObject* Sender, int OLEEffect)>;
using TOleDragOverEvent = std::function<void(TObject* Sender, int ARow, int ACol, bool& Allow)>;
using TOleDroppedEvent = std::function<void(TObject* Sender, const TGridRect& ARect)>;
using TOleDropColEvent = std::function<void(TObject* Sender, int ARow, int ACol, int DropCol)>;
using TSearchEditChangeEvent = std::function<void(TObject* Sender, const String& Value, bool& DefaultSearch)>;
using TSearchFooterActionEvent =
    std::function<void(TObject* Sender, const String& Value, int ACol, int ARow, TSearchAction SearchAction)>;
using TFooterPaintEvent = std::function<void(TObject* Sender, int AColumn, TCanvas* Canvas, TRect ARect)>;
using TCalcFooterEvent = std::function<void(TObject* Sender, int ACol, int ARow, String& Value)>;
using TClickCellEvent = std::function<void(TObject* Sender, int ARow, int ACol)>;
using TUpdateColumnSizeEvent = std::function<void(TObject* Sender, int ACol, int& AWidth)>;
using TEndColumnSizeEvent = std::function<void(TObject* Sender, int ACol)>;
using TColumnSizeEvent = std::function<void(TObject* Sender, int ACol, bool& Allow)>;
using TRowSizeEvent = std::function<void(TObject* Sender, int ARow, bool& Allow)>;
using TColumnSizingEvent = std::function<void(TObject* Sender, int ACol, int ColumnSize)>;
using TRowSizingEvent = std::function<void(TObject* Sender, int ARow, int RowSize)>;
using TColumnMoveEvent = std::function<void(TObject* Sender, int ACol, bool& Allow)>;
using TRowMoveEvent = std::function<void(TObject* Sender, int ARow, bool& Allow)>;
enum TIntelliPan { ipVertical, ipHorizontal, ipBoth, ipNone };
// The directions a drag scrolls the grid, a set of TDragScrollDirections bits.
enum TDragScrollDirections : unsigned { dsdUp = 1u << 0, dsdDown = 1u << 1, dsdLeft = 1u << 2, dsdRight = 1u << 3 };
using TDragScrollDirection = unsigned;
using TDragScrollEvent = std::function<void(TObject* Sender, int TopRow, int LeftCol, TDragScrollDirection& DragScrollDir,
                                            bool& CanScroll)>;

// The set of custom borders a cell asks for (bits of TCellBorder).
constexpr unsigned CellBorderBit(int B) { return 1u << B; }

// The grid's parts and their host (IGridInputHost, an object of the grid's
// own) are made before any other base: the parts keep the host and use it
// only once the grid is complete.
class TProStringGrid : private TGridInputHolder,
                       public TBaseGrid,
                       public TComponentStyleUnknown<IComponentStyle> {
public:
    explicit TProStringGrid(TComponent* AOwner);
    ~TProStringGrid() override;

    // ---- The input half's parts (grid/interaction) ----
    // The floating footer's strip; the core reaches it through FooterLink.
    TGridFooter& Footer() const { return FInput.Footer.Part(); }
    IGridFooterLink& FooterLink() const { return FInput.Footer.Link(); }
    // The editing flow; the grid's editing members forward to EditingLink.
    TGridEditing& Editing() const { return FInput.Editing.Part(); }
    IGridEditLink& EditingLink() const { return FInput.Editing.Link(); }
    // Sizing, auto-size and zoom; the grid's sizing members forward to SizingLink.
    TGridSizing& Sizing() const { return FInput.Sizing.Part(); }
    IGridSizingLink& SizingLink() const { return FInput.Sizing.Link(); }
    // The search bar (the search itself is the grid's, GridSearch.cpp).
    TGridSearchBar& SearchBar() const { return FInput.SearchBar.Part(); }
    IGridSearchBarLink& SearchBarLink() const { return FInput.SearchBar.Link(); }
    // Drag and drop: the window's OLE drop target.
    TGridDragDrop& DragDrop() const { return FInput.DragDrop.Part(); }
    IGridDragDropLink& DragDropLink() const { return FInput.DragDrop.Link(); }
    // Clipboard and transfer: the grid text stream.
    TGridTransfer& Transfer() const { return FInput.Transfer.Part(); }
    IGridTransferLink& TransferLink() const { return FInput.Transfer.Link(); }
    // Panning with the middle button.
    TGridPanning& Pan() const { return FInput.Panning.Part(); }
    IGridPanningLink& PanLink() const { return FInput.Panning.Link(); }
    // Keys, goto, Tab and the advance after Enter.
    TGridKeyboard& Keyboard() const { return FInput.Keyboard.Part(); }
    IGridKeyboardLink& KeyboardLink() const { return FInput.Keyboard.Link(); }
    // Presses, releases, clicks, hover, cursor zones and links.
    TGridMouse& Mouse() const { return FInput.Mouse.Part(); }
    IGridMouseLink& MouseLink() const { return FInput.Mouse.Link(); }
    // Focus, cursor, dialog characters and the grid's timer.
    TGridFocus& Focus() const { return FInput.Focus.Part(); }
    IGridFocusLink& FocusLink() const { return FInput.Focus.Link(); }

    // ---- Lifecycle, copying, version (ProGrid.cpp) ----
    void Assign(const TPersistent* Source) override;
    virtual void AssignCells(TProStringGrid* Grid);
    virtual int GetVersionNr() const;
    virtual String GetVersionString() const;
    String Version() const;
    void SetVersion(const String&) {}
    void Invalidate() override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void STDMETHODCALLTYPE SetComponentStyle(TComponentStylePreset AStyle) override;
    void RepaintFloatingFooter() { FooterLink().Repaint(); }

    // ---- Owned settings ----
    TNavigation* Navigation() const { return FNavigation.get(); }
    TMouseActions* MouseActions() const { return FMouseActions.get(); }
    TSearchFooter* SearchFooter() const { return FSearchFooter.get(); }
    TFloatingFooter* FloatingFooter() const { return FFloatingFooter.get(); }
    THTMLSettings* HTMLSettings() const { return FHTMLSettings.get(); }
    TDragDropSettings* DragDropSettings() const { return FDragDropSettings.get(); }
    TDragScrollOptions* DragScrollOptions() const { return FDragScrollOptions.get(); }
    // Copies the given settings into the grid's own.
    void SetDragScrollOptions(const TDragScrollOptions* Value);
    TCellNode* CellNode() const { return FCellNode.get(); }
    TShowModified* ShowModified() const { return FShowModified.get(); }
    TStringList* ColumnHeaders() const { return FColumnHeaders.get(); }
    void SetColumnHeaders(const TStrings* Value);
    TStringList* RowHeaders() const { return FRowHeaders.get(); }
    void SetRowHeaders(const TStrings* Value);
    TFont* FixedFont() const { return FFixedFont.get(); }
    void SetFixedFont(const TFont* Value);
    TFont* ActiveCellFont() const { return FActiveCellFont.get(); }
    TProHintInfo* OfficeHint() const { return FOfficeHint.get(); }
    void SetOfficeHint(const TProHintInfo* Value);
    TIntList* RowOrder() const { return FRowOrder.get(); }
    TIntList* ColumnOrder() const { return FColumnOrder.get(); }
    TIntList* IgnoredColumns() const { return FIgnoredColumns.get(); }
    TStringList* LookupItems() const { return FLookupItems.get(); }

    // Published plain values the constructor sets.
    TColor HintColor = clInfoBk;
    TColor SelectionColor = 0xEACAB6;
    TColor SelectionColorTo = clNone;
    TColor SelectionMirrorColor = clNone;
    TColor SelectionMirrorColorTo = clNone;
    TColor SelectionTextColor = clBlack;
    bool HideFocusRect = false;
    bool FixedAsButtons = false;
    bool EnableHTML = true;
    TColor URLColor = clBlue;
    TVAlignment VAlignment = vtaTop;
    String FloatFormat = "%.2f";
    bool EnhRowColMove = true;
    bool EnableWheel = true;
    bool IntelliZoom = true;
    THoverFixedCells HoverFixedCells = hfNone;
    TEditorType DefaultEditor = edNormal;
    TColor ActiveCellColor = clGray;
    TColor ActiveCellColorTo = clNone;
    bool ActiveCellShow = false;
    TGridLook Look = glXP;   // set through SetLook
    TScrollType ScrollType = ssNormal;
    TColor ScrollColor = clNone;
    int ScrollWidth = 16;
    bool ScrollProportional = false;
    bool ScrollSynch = false;
    TScrollHintType ScrollHints = shNone;
    bool IntegralHeight = false;
    bool AutoNumAlign = false;
    bool AutoThemeAdapt = false;
    bool AnchorHint = false;
    // Setters of the painting values (here and in the base grid) that also
    // repaint what the value changes; writing a field only stores it.
    void SetSelectionColor(TColor Value);
    void SetSelectionColorTo(TColor Value);
    void SetSelectionMirrorColor(TColor Value);
    void SetSelectionMirrorColorTo(TColor Value);
    void SetSelectionTextColor(TColor Value);
    void SetSelectionRectangle(bool Value);
    void SetSelectionResizer(bool Value);
    void SetShowSelection(bool Value);
    void SetActiveCellShow(bool Value);
    void SetActiveCellColor(TColor Value);
    void SetActiveCellColorTo(TColor Value);
    void SetActiveCellFont(const TFont* Value);
    void SetBackGround(const TBackGround* Value);
    void SetFlat(bool Value);
    void SetVAlignment(TVAlignment Value);
    void SetScrollColor(TColor Value);
    void SetScrollWidth(int Value);
    void SetURLColor(TColor Value);
    void SetURLShow(bool Value);
    void SetURLFull(bool Value);
    String CheckTrue = "Y";
    String CheckFalse = "N";
    TColor FixedGradientFrom = clWhite;
    TColor FixedGradientTo = 0;
    TColor FixedGradientMirrorFrom = clNone;
    TColor FixedGradientMirrorTo = clNone;

    // ---- Cell types, check boxes, radio groups, buttons (ProGridCellTypes.cpp) ----
    virtual TCellGraphic* GetCellGraphic(int ACol, int ARow);
    virtual TCellType GetCellType(int ACol, int ARow);
    TCellGraphic* NewCellGraphic(int ACol, int ARow);
    bool RemoveCellGraphic(int ACol, int ARow);
    bool RemoveCellGraphicOfType(int ACol, int ARow, TCellType AType);
    void PutCheckBox(int ACol, int ARow, bool State, bool Data);
    bool GetCheckBoxState(int ACol, int ARow, bool& State);
    bool ChangeCheckBoxState(int ACol, int ARow, bool State);
    virtual bool ToggleCheckBox(int ACol, int ARow, bool Interactive);
    void CheckAllInColumn(int ACol);
    void UncheckAllInColumn(int ACol);
    bool HasCheckBox(int ACol, int ARow);
    bool HasClickControl(int ACol, int ARow);
    // Whether the point (X, Y) of the window hits the check box of the cell.
    bool PtInCheckBox(int ACol, int ARow, int X, int Y);
    bool GetRadioIndex(int ACol, int ARow, int& Index);
    TStrings* GetRadioItems(int ACol, int ARow);
    bool IsRadioCell(int ACol, int ARow);
    bool CycleRadioItem(int ACol, int ARow, bool Interactive);
    bool IsButtonCell(int ACol, int ARow);
    void SetCellButtonDown(int ACol, int ARow, bool Down);
    TRect GetCellButtonRect(int ACol, int ARow);
    bool GetCellComment(int ACol, int ARow, String& Comment);
    void GetCellErrorRange(int ACol, int ARow, int& From, int& Len);
    bool GetRotatedAngle(int ACol, int ARow, int& Angle);
    TIntList* GetCellImageList(int ACol, int ARow);
    Int64 GetCellImageKey(int ACol, int ARow);

    // Typed values.
    void SetCellInt(int ACol, int ARow, int Value);
    int GetCellInt(int ACol, int ARow);
    void SetCellFloat(int ACol, int ARow, double Value);
    double GetCellFloat(int ACol, int ARow);
    double GetRealCellFloat(int ACol, int ARow);
    void SetCellDate(int ACol, int ARow, double Value);
    WideString ReadWideCellText(int ACol, int ARow);
    void WriteWideCellText(int ACol, int ARow, const WideString& Value);

    // ---- Nodes: the nodes part (GridNodes.h); inserting and removing one row (ProGridNodes.cpp) ----
    void AddNode(int ARow, int Span) { FNodes->AddNode(ARow, Span); }
    void SetSummaryRow(int ARow) { FNodes->SetSummaryRow(ARow); }
    bool RemoveNode(int ARow) { return FNodes->RemoveNode(ARow); }
    void RemoveAllNodes() { FNodes->RemoveAllNodes(); }
    void ExpandNode(int ARow) { FNodes->ExpandNode(ARow); }
    void ExpandSingleNode(int ARow) { FNodes->ExpandSingleNode(ARow); }
    void ContractNode(int ARow) { FNodes->ContractNode(ARow); }
    void ExpandAllNodes() { FNodes->ExpandAllNodes(); }
    void ContractAllNodes() { FNodes->ContractAllNodes(); }
    bool IsNodeRow(int ARow) { return FNodes->IsNodeRow(ARow); }
    bool IsSummaryRow(int ARow) { return FNodes->IsSummaryRow(ARow); }
    bool IsNodeContracted(int ARow) { return FNodes->IsNodeContracted(ARow); }
    int GetNodeLevel(int ARow) { return FNodes->GetNodeLevel(ARow); }
    int GetNodeSpan(int ARow) { return FNodes->GetNodeSpan(ARow); }
    int GetNodeCountOffset(int ARow) { return FNodes->GetNodeCountOffset(ARow); }
    void AddNodeSpan(int ARow, int Delta) { FNodes->AddNodeSpan(ARow, Delta); }
    void AddNodeCountOffset(int ARow, int Delta) { FNodes->AddNodeCountOffset(ARow, Delta); }
    int ParentNodeRow(int ARow) { return FNodes->ParentNodeRow(ARow); }
    int TreeLineKind(int ARow) { return FNodes->TreeLineKind(ARow); }
    bool IsOnNodeButton(int ARow, int X) { return FNodes->IsOnNodeButton(ARow, X); }
    void InsertNodeChildRow(int ARow, int After) { FNodes->InsertNodeChildRow(ARow, After); }
    void RemoveNodeChildRow(int ARow) { FNodes->RemoveNodeChildRow(ARow); }
    void InsertOneRow(int ARow);
    void RemoveOneRow(int ARow);
    bool HasNodes() const override { return FNodes->NodeCount() > 0; }
    int GetRowIndent(int ARow) override { return FNodes->GetRowIndent(ARow); }

    // ---- Hooks and accessors (ProGridHooks.cpp) ----
    virtual void ApplyCellFontAndColor(int ACol, int ARow, TFont* AFont, TBrush* ABrush, TGridDrawState AState);
    virtual void DoGetAlignment(int ACol, int ARow, TAlignment& HAlign, TVAlignment& VAlign);
    virtual void GetIsFixedCell(int ACol, int ARow, bool& IsFixed);
    virtual void DoGetWordWrap(int ACol, int ARow, bool& WordWrap);
    virtual void GetCheckTrue(int ACol, int ARow, String& Value);
    virtual void GetCheckFalse(int ACol, int ARow, String& Value);
    virtual bool HasFixedDropDown(int ACol, int ARow);
    virtual void DoCanAddRow(bool& CanAdd);
    virtual void DoCanInsertRow(int ARow, bool& CanInsert);
    virtual void DoGridHint(int ACol, int ARow, String& Hint, WideString& WideHint);
    virtual bool CanEditCell(int ACol, int ARow, bool Allow);
    void GetCellStyle(int ACol, int ARow, TCellStyle& Style) override;
    void GetDisplText(int ACol, int ARow, String& Value) override;
    void ResolveCellColors(int ACol, int ARow, TGridDrawState& AState, bool Printing, bool SelectionColors,
                           bool MapColumn, TBrush* ABrush, TFont* AFont, TResolvedCellColors& Colors) override;
    bool IsFixedCell(int ACol, int ARow) override;
    bool IsCellEditable(int ACol, int ARow);
    virtual void SetCellFromEditor(int ACol, int ARow, const String& Value);
    virtual void DoSelectionChanged(int ALeft, int ATop, int ARight, int ABottom);
    virtual void AutoInsertRow(int ARow);
    virtual void AutoDeleteRow(int ARow);
    virtual void AppendRow();
    virtual void ReportProgress(int, int) {}
    virtual void ReportPasteProgress(int, int) {}
    virtual void KeySelectionHook(const TGridRect&) {}
    virtual void EditorCaretHook(const String&, TPoint, int) {}
    virtual void MouseActionsChanged(TObject*) {}
    virtual void NavigationChanged(TObject*) {}
    virtual void ColumnHeadersChanged() {}
    // Hands the column (-1: all) on to CalcFooter.
    virtual void RecalcFooterColumn(int ACol) { CalcFooter(ACol); }
    virtual void CellChanged(int ACol);
    virtual void CellsChanged(const TRect& R);
    virtual void AllCellsChanged();

    int CurrentRow() const { return Row(); }
    void SetCurrentRow(int ARow);
    void RepaintActiveHeaders(int Col1, int Row1, int Col2, int Row2);
    TColor GetCellBrushColor(int ACol, int ARow) const;
    void SetCellBrushColor(int ACol, int ARow, TColor Color);
    void SetCellBrushColorTo(int ACol, int ARow, TColor Color);
    void SetCellFontColor(int ACol, int ARow, TColor Color);
    bool GetCellReadOnly(int ACol, int ARow);
    TControl* GetCellControl(int ACol, int ARow) const;
    void SetRowBrushColor(int ARow, TColor Color);
    void SetRowBrushColorTo(int ARow, TColor Color);
    void SetRowFontColor(int ARow, TColor Color);
    void SetFixedGradientFrom(TColor Color);
    void SetFixedGradientTo(TColor Color);
    void SetFixedGradientMirrorFrom(TColor Color);
    void SetFixedGradientMirrorTo(TColor Color);
    THiddenRowRef GetHiddenRowData(int ARow) const;
    String ReadRealCellText(int ACol, int ARow);
    TObject* GetRealCellObject(int ACol, int ARow) const;

    TRowChangedEvent OnRowUpdate;
    TGridColorEvent OnGetCellColor;
    TGridAlignEvent OnGetAlignment;
    TWordWrapEvent OnGetWordWrap;
    TGetCheckEvent OnGetCheckTrue;
    TGetCheckEvent OnGetCheckFalse;
    TIsFixedCellEvent OnIsFixedCell;
    TGridHintEvent OnGridHint;
    TGridWideHintEvent OnGridWideHint;
    TOfficeHintEvent OnOfficeHint;
    TCanAddRowEvent OnCanAddRow;
    TCanInsertRowEvent OnCanInsertRow;
    TCanEditCellEvent OnCanEditCell;
    TAutoRowEvent OnAutoInsertRow;
    TAutoRowEvent OnAutoDeleteRow;
    TSelectionChanged OnSelectionChanged;
    TCellsChangedEvent OnCellsChanged;

    // ---- Dimensions, fixed areas, headers, update bracketing (ProGridDimensions.cpp) ----
    void SetRowCount(int Value);
    void SetColCount(int Value);
    int FixedRows() const;
    void SetFixedRows(int Value);
    int FixedCols() const;
    void SetFixedCols(int Value);
    int FixedColWidth() const;
    void SetFixedColWidth(int Value);
    int FixedRowHeight() const { return FFixedRowHeight; }
    void SetFixedRowHeight(int Value);
    void SetDefaultRowHeight(int Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    int FixedFooters() const { return FFixedFooters; }
    void SetFixedFooters(int Value);
    int FixedRightCols() const { return FFixedRightCols; }
    void SetFixedRightCols(int Value);
    bool FixedRowAlways = false;
    bool FixedColAlways = false;
    TScrollBarAlways ScrollBarAlways = saNone;
    void UpdateScrollBarVisibility(bool Force);
    void ApplyColumnHeaders();
    void ApplyRowHeaders();
    void ClearHeaderRow();
    void ClearHeaderCol();
    void MergeColumnsChanged();
    void SplitAllColumnMerges();
    void MergeListedColumns();
    void BeginUpdate();
    void EndUpdate();
    void IncUpdateCount() { FUpdates.IncUpdateCount(); }
    void ResetUpdateCount() { FUpdates.ResetUpdateCount(); }
    bool UpdateHeld() const override { return FUpdates.UpdateHeld(); }
    void ResetColumnOrder();

    // ---- Hidden rows and columns (ProGridHiddenRows.cpp) ----
    bool IsHiddenRow(int ARow) const;
    int HiddenRowCount() const { return static_cast<int>(FHiddenRows.size()); }
    int DisplayToRealRow(int ARow) const;
    int RealToDisplayRow(int ARow) const;
    int RealRowIndex(int ARow) const { return DisplayToRealRow(ARow); }
    int DisplayRowIndex(int ARow) const { return RealToDisplayRow(ARow); }
    bool IsHiddenColumn(int ACol) const;
    int HiddenColCount() const { return FHiddenColCount; }
    int AllColCount() const { return ColCount() + FHiddenColCount; }
    int DisplayToRealCol(int ACol) const;
    int RealToDisplayCol(int ACol) const;
    int RealColIndex(int ACol) const { return DisplayToRealCol(ACol); }
    int DisplayCol(int ACol) const override { return RealToDisplayCol(ACol); }
    int RealCurrentCol() const { return DisplayToRealCol(Col()); }
    bool IsIgnoredColumn(int ACol) const;
    // The hidden rows in ascending real-row order.
    const THiddenRowStore& HiddenRows() const { return FHiddenRows; }
    void HideRows(int First, int Last);
    // Hides the listed real rows (any order; shown ones only).
    void HideRowList(const std::vector<int>& Rows);
    void UnHideRows(int First, int Last);
    void UnHideRowsAll();
    void HideSelection();
    void RestoreSelection();
    bool SelectionHidden() const { return FSelectionHidden; }
    TGridRect SavedSelection() const { return FSavedSelection; }
    int StreamFirstCol() const { return 0; }
    int StreamFirstRow() const { return 0; }
    int StreamLastCol() const { return ColCount() - 1; }
    int StreamLastRow() const { return RowCount() - 1; }
    int StreamColCount() const { return ColCount(); }
    int StreamRowCount() const { return RowCount(); }

    // ---- Row and column operations (ProGridRows.cpp) ----
    virtual void RemoveRows(int ARow, int ACount);
    virtual void DeleteRowsPlain(int ARow, int ACount);
    virtual void RemoveRowsFull(int ARow, int ACount);
    virtual void InsertRows(int ARow, int ACount, bool MoveControls = true);
    virtual void RemoveCols(int ACol, int ACount);
    virtual void InsertCols(int ACol, int ACount);
    virtual void ClearRect(int ACol1, int ARow1, int ACol2, int ARow2);
    // Renumber: the room had for renumbering the hidden rows after the
    // removal (nullptr: they keep their real indexes).
    void RemoveRowRange(int ARow, int ACount, THiddenRowStore::TRenumberRoom* Renumber);
    void RemoveSelectedRows();
    void ClearRows(int ARow, int ACount);
    void ClearCols(int ACol, int ACount);
    void ClearSelectedCells();
    void ClearAllCells();
    void AddRow();
    void MoveColumnWithControls(int FromIndex, int ToIndex);
    void MoveRowWithControls(int FromIndex, int ToIndex);
    void SplitColumnMerges(int ACol);
    void MergeColumnRuns(int ACol, bool MergeFreely);

    // ---- Selection (ProGridSelection.cpp) ----
    bool SelectCell(int ACol, int ARow) override;
    void SelectCellRange(int FromCol, int ToCol, int FromRow, int ToRow);
    TGridRect SelectionRect() const { return Selection(); }
    void SetSelectionRect(const TGridRect& R);
    void MoveToCell(int ACol, int ARow);
    void ScrollToCell(int ACol, int ARow);
    bool IsCellSelected(int ACol, int ARow);
    bool IsRowSelected(int ARow);
    bool IsColSelected(int ACol);
    void SetRowSelected(int ARow, bool Selected);
    void SetColSelected(int ACol, bool Selected);
    void ClearRowSelection();
    void ClearColSelection();
    void RangeToRowSelection(bool AllRows);
    void RangeToColSelection(bool AllCols);
    int SelectedRowCount();
    bool IsRowModified(int ARow) const;
    void SetRowModified(int ARow, bool Modified);
    void RedrawCell(int ACol, int ARow);
    void RedrawRow(int ARow);
    void RedrawCol(int ACol);
    void RedrawGridRect(const TGridRect& R);
    TGridFlagList& RowSelectFlags() { return FRowSelectFlags; }
    TGridFlagList& ColSelectFlags() { return FColSelectFlags; }
    TGridFlagList& ModifiedRowFlags() { return FModifiedRowFlags; }
    // The disjunct selection's lists of cells and rows, and the row last
    // reported to OnRowUpdate (GridSelectionLists.h).
    TGridSelectionLists& SelectionLists() const { return *FSelectionLists; }
    bool InternalMoveLock = false;
    bool AdvanceLock = false;
    TRowChangingEvent OnRowChanging;
    TColChangingEvent OnColChanging;
    TCellChangingEvent OnCellChanging;
    TRowDisjunctSelectEvent OnRowDisjunctSelect;
    TRowDisjunctSelectedEvent OnRowDisjunctSelected;

    // ---- Sizing, auto-size and zoom: the Sizing part (grid/interaction/GridSizing.h) ----
    // Widens column Index (-1: the last column) so that the columns fill the
    // client width; raises Exception for an index at or beyond ColCount and
    // ignores other negative indexes.
    void StretchColumn(int Index) { SizingLink().StretchColumn(Index); }
    void AutoSizeColumns(bool DoFixedCols, int AddWidth) { SizingLink().AutoSizeColumns(DoFixedCols, AddWidth); }
    void AutoSizeColumnEx(int ACol, bool OnlyGrow) { SizingLink().AutoSizeColumnEx(ACol, OnlyGrow); }
    void AutoSizeColumn(int ACol) { AutoSizeColumnEx(ACol, SizingLink().AutoSizeOnlyGrow()); }
    void AutoSizeRowEx(int ARow, bool OnlyGrow) { SizingLink().AutoSizeRowEx(ARow, OnlyGrow); }
    void AutoSizeRow(int ARow) { AutoSizeRowEx(ARow, SizingLink().AutoSizeOnlyGrow()); }
    void SetRowHeightForLines(int ARow, int Lines, int Extra) { SizingLink().SetRowHeightForLines(ARow, Lines, Extra); }
    int RowLineCount(int ARow) { return SizingLink().RowLineCount(ARow); }
    void InvalidateCellRange(const TGridRect& R) { SizingLink().InvalidateCellRange(R); }
    // Changes the zoom level by Step (kept within -10..10) and every
    // positive column width and row height with it.
    void Zoom(int Step) { SizingLink().Zoom(Step); }
    void ResizeWithForm(TCustomForm* Form) { SizingLink().ResizeWithForm(Form); }
    void SaveColumnProportions() { SizingLink().SaveColumnProportions(); }
    bool AutoSize() const { return SizingLink().AutoSize(); }
    void SetAutoSize(bool Value) { SizingLink().SetAutoSize(Value); }
    void SetIntegralHeight(bool Value) { SizingLink().SetIntegralHeight(Value); }
    bool SizeWithForm = false;
    TUpdateColumnSizeEvent OnUpdateColumnSize;
    TEndColumnSizeEvent OnEndColumnSize;
    TColumnSizeEvent OnColumnSize;
    TRowSizeEvent OnRowSize;
protected:
    void SizeChanged(int OldColCount, int OldRowCount) override { SizingLink().SizeChanged(OldColCount, OldRowCount); }
    void ColWidthsChanged() override { SizingLink().ColWidthsChanged(); }
    void RowHeightsChanged() override { SizingLink().RowHeightsChanged(); }
    void CalcSizingState(int X, int Y, const TGridDrawInfo& FixedInfo, int& SizingIndex, int& SizingPos,
                         int& SizingOfs, TGridState& State) override
    {
        SizingLink().CalcSizingState(X, Y, FixedInfo, SizingIndex, SizingPos, SizingOfs, State);
    }
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override
    {
        MouseLink().MouseDown(Button, Shift, X, Y);
    }
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override
    {
        MouseLink().MouseUp(Button, Shift, X, Y);
    }
    virtual void DoUpdateColumnSize(int ACol, int& AWidth) { SizingLink().DoUpdateColumnSize(ACol, AWidth); }
    virtual void DoAutoSizeColumn(int ACol, int& AWidth) { SizingLink().DoAutoSizeColumn(ACol, AWidth); }
    // The text size auto-sizing measures (GetCellTextSize of the real column).
    virtual TPoint MeasureCellText(int ACol, int ARow, bool Wrapped)
    {
        return SizingLink().MeasureCellText(ACol, ARow, Wrapped);
    }
public:

    // ---- Wheel, panning and drag scrolling: the Pan part (grid/interaction/GridPanning.h) ----
    TIntelliPan IntelliPan = ipVertical;
    TDragScrollEvent OnDragScroll;
    // The anchor mark of panning with the middle button (the Pan part's).
    void DrawPanAnchor() { PanLink().DrawAnchor(); }
    void ErasePanAnchor() { PanLink().EraseAnchor(); }
    // A drag-scroll timer tick (the DragDrop part keeps the timer).
    void DragScrollTick() { DragDropLink().DragScrollTick(); }
protected:
    bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override
    {
        return PanLink().DoMouseWheelDown(Shift, MousePos);
    }
    bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override
    {
        return PanLink().DoMouseWheelUp(Shift, MousePos);
    }
    virtual void SpareHook(int) {}
public:

    // ---- Moving rows and columns (ProGridMoved.cpp) ----
    // A header drag itself is the DragDrop part's; the grid keeps the events
    // and the bookkeeping of a move.
    TColumnMoveEvent OnColumnMove;
    TColumnMoveEvent OnColumnMoving;
    TRowMoveEvent OnRowMove;
    TRowMoveEvent OnRowMoving;
protected:
    void ColumnMoved(int FromIndex, int ToIndex) override;
    void RowMoved(int FromIndex, int ToIndex) override;
    void MouseMove(TShiftState Shift, int X, int Y) override { MouseLink().MouseMove(Shift, X, Y); }
public:

    // ---- Mouse movement, hover and sizing: the Mouse part (grid/interaction/GridMouse.h) ----
    TColumnSizingEvent OnColumnSizing;
    TRowSizingEvent OnRowSizing;
    TAnchorEvent OnAnchorEnter;
    TAnchorEvent OnAnchorExit;
    // Shows the size a sizing drag gives in a hint beside the sized cell.
    bool HintShowSizing = false;
    // Whether (X, Y) lies on a sizable border between header cells.
    bool IsOnHeaderBorder(int X, int Y) { return MouseLink().IsOnHeaderBorder(X, Y); }
    // A borderless, semi-transparent form (not yet shown, owned by the grid)
    // picturing the cells of R as they are on screen.
    TForm* CreateDragImageForm(const TGridRect& R) { return MouseLink().CreateDragImageForm(R); }

    // ---- Mouse buttons and clicks: the Mouse part (grid/interaction/GridMouse.h) ----
    // Selects the item of a radio-group cell under a point (DY, DX inside the cell).
    void ClickRadioItem(int ACol, int ARow, int DY, int DX) { MouseLink().ClickRadioItem(ACol, ARow, DY, DX); }
    void Click() override { MouseLink().Click(); }
    TCanClickCellEvent OnCanClickCell;
    TClickCellEvent OnRightClickCell;
    TCheckBoxClickEvent OnCheckBoxClick;
    TCheckBoxClickEvent OnCheckBoxMouseUp;
    TRadioClickEvent OnRadioClick;
    TRadioClickEvent OnRadioMouseUp;
    TButtonClickEvent OnButtonClick;
    TAnchorClickEvent OnAnchorClick;
    TControlClickEvent OnControlClick;
    TNodeAllowEvent OnBeforeExpandNode;
    TNodeAllowEvent OnBeforeContractNode;
    TNodeEvent OnExpandNode;
    TNodeEvent OnContractNode;
    TClickSortEvent OnClickSort;
    TCanSortEvent OnCanSort;
    TSelectionResizeEvent OnSelectionResize;
    TSelectionResizeEvent OnSelectionResized;
    // The menu a press on a fixed cell's drop-down button shows (its Tag
    // set to the column), below the button; forgotten when it is freed.
    TPopupMenu* FixedDropDownMenu() const { return FFixedDropDownMenu; }
    void SetFixedDropDownMenu(TPopupMenu* Value);
    TFixedDropDownClickEvent OnFixedDropDownClick;
protected:
    virtual void ButtonDownHook(const TGridRect&) {}
    virtual void CellClickHook(int, int) {}
    // Hands a link to the shell ("open"); only web and mail addresses reach it.
    virtual void ShellOpenAnchor(const String& Anchor);
private:
    TPopupMenu* FFixedDropDownMenu = nullptr;
public:

    // ---- Painting: settings and looks (ProGridStyle.cpp) ----
    TControlLook* ControlLook() const { return FControlLook.get(); }
    TBands* Bands() const { return FBands.get(); }
    TPrintSettings* PrintSettings() const { return FPrintSettings.get(); }
    void SetPrintSettings(const TPrintSettings* Value) { FPrintSettings->Assign(Value); }
    TBackGround* BackGround() const { return FBackGround.get(); }
    TGridProgressAppearance* ProgressAppearance() const { return FProgressAppearance.get(); }
    TColumnSize* ColumnSize() const { return FColumnSize.get(); }
    TSortSettings* SortSettings() const { return FSortSettings.get(); }
    TBitmap* RowIndicator() const { return FRowIndicator.get(); }
    void SetRowIndicator(const TBitmap* Value);
    void SetLook(TGridLook Value);
    void ApplyThemeColors();
    int GetThemeColorScheme();
    void ApplyThemeColorScheme(int Scheme);
    void SetAutoThemeAdapt(bool Value);
    void SaveColumnSizes();
    void LoadColumnSizes();
    bool Flat = false;
    bool Ctl3D = true;
    bool SelectionRectangle = false;
    bool SelectionResizer = false;
    bool Multilinecells = false;
    bool EnhTextSize = false;
    bool URLShow = false;
    bool URLFull = false;
    bool SelectionRTFKeep = false;
    TImageList* GridImages = nullptr;
    // Named pictures of the HTML cells' images (a container on the form);
    // the grid's own pictures of images named by an address are the
    // Painter part's (PictureCache).
    TPictureContainer* PictureContainer = nullptr;

    // ---- OLE drag and drop: the DragDrop part (grid/interaction/GridDragDropPart.h) ----
    // The cell under a point in screen coordinates ((-1, -1) outside cells).
    TGridCoord ScreenToCell(TPoint P) { return DragDropLink().ScreenToCell(P); }
    // The dragged cells as tab-separated text; WideText, when given, gets
    // the same text as Unicode.
    String GetDragText(WideString* WideText = nullptr) { return DragDropLink().GetDragText(WideText); }
    // The cells of the drag the grid is the source of ((-1, -1, -1, -1)
    // while none runs); the drag itself, its picture, the drop arrows and
    // the header drag button are the DragDrop part's.
    TGridRect DragSourceRect{-1, -1, -1, -1};
    TOleDragEvent OnOleDrag;
    TOleDragStartEvent OnOleDragStart;
    TOleDragStopEvent OnOleDragStop;
    TOleDragOverEvent OnOleDragOver;
    TOleDragEvent OnOleDrop;
    TOleDroppedEvent OnOleDropped;
    TOleDropColEvent OnOleDropCol;
    TOleDragEvent OnOleDropFile;
    TOleDragEvent OnOleDropURL;

    // ---- Text search and search footer: the SearchBar part (grid/interaction/GridSearchBar.h) ----
    TGridCoord SearchFrom(TGridCoord Start, const String& Text, TGridCoord& Found, TFindParams Options)
    {
        return SearchBarLink().SearchFrom(Start, Text, Found, Options);
    }
    TGridCoord SearchCells(TGridCoord Start, const String& Text, TGridCoord& Found, TFindParams Options)
    {
        return SearchBarLink().SearchCells(Start, Text, Found, Options);
    }
    bool CellMatchesSearch(int ACol, int ARow) { return SearchBarLink().CellMatchesSearch(ACol, ARow); }
    virtual void DoSearchFooterAction(const String& Value, int ACol, int ARow, TSearchAction Action)
    {
        SearchBarLink().DoSearchFooterAction(Value, ACol, ARow, Action);
    }
    void SearchEditChanged(const String& Value) { SearchBarLink().SearchEditChanged(Value); }
    void SearchFooterFindNext() { SearchBarLink().SearchFooterFindNext(); }
    void SearchFooterFindPrevious() { SearchBarLink().SearchFooterFindPrevious(); }
    void SearchFooterHighlight() { SearchBarLink().SearchFooterHighlight(); }
    void SearchFooterClose() { SearchBarLink().SearchFooterClose(); }
    void UpdateSearchPanel() { SearchBarLink().Update(); }
    int FindSortedPrefixRow(const String& Text) { return SearchBarLink().FindSortedPrefixRow(Text); }
    void HighlightMatches(bool WholeGrid, bool CaseSensitive, const String& Text)
    {
        SearchBarLink().HighlightMatches(WholeGrid, CaseSensitive, Text);
    }
    void RemoveHighlights(bool WholeGrid) { SearchBarLink().RemoveHighlights(WholeGrid); }
    TGridCoord LastFoundCell{0, 0};
    TFindParams SearchOptions = 0;
    TSearchEditChangeEvent OnSearchEditChange;
    TSearchFooterActionEvent OnSearchFooterAction;
    TNotifyEvent OnSearchFooterClose;

    // ---- Floating footer: the strip and the room it takes are the Footer part's ----
    virtual void CalcFooter(int) {}
    TFooterPaintEvent OnFooterPaint;
    TCalcFooterEvent OnFooterCalc;
    TClickCellEvent OnClickCell;

    // ---- Cell painting (ProGridPaint.cpp; the Painter part draws the layers of GridCellPainter.h) ----
    TGridCellPainter& Painter() const { return *FPainter; }
    void DrawGridCell(TCanvas* ACanvas, int ACol, TGridDrawState AState, TRect ARect, int ARow) override;
    void DrawCellContent(TCanvas* ACanvas, int ACol, int ARow, TGridDrawState AState, TRect& R);
    void DrawCellBorders(int ACol, int ARow, TRect Rect);
    void DrawSortGlyph(TCanvas* ACanvas, int ACol, int X, int Y);
    virtual void GetCellBorder(int ACol, int ARow, TPen* APen, unsigned& Borders);
    virtual bool IsPasswordCell(int ACol, int ARow);
    // Whether a cell shows a combo button or spin buttons while it is not
    // edited: the application's event decides, else the look's always-visible
    // switch with the cell's editor type (grid/interaction/ProGridEditing.cpp).
    virtual bool HasComboBox(int ACol, int ARow) { return EditingLink().HasComboBox(ACol, ARow); }
    virtual bool HasSpinEdit(int ACol, int ARow) { return EditingLink().HasSpinEdit(ACol, ARow); }
    THasComboBoxEvent OnHasComboBox;
    THasSpinEditEvent OnHasSpinEdit;
    virtual bool IsHoverFixedCell(int ACol, int ARow);
    TGridBorderEvent OnGetCellBorder;
    TGridBorderPropEvent OnGetCellBorderProp;
    TCustomCellDrawEvent OnCustomCellDraw;

    // ---- Cell text (ProGridCellText.cpp) ----
    void GetCellAlignment(int ACol, int ARow, TAlignment& HAlign, TVAlignment& VAlign);
    virtual void GetFloatFormattedText(int ACol, int ARow, String& Text);
    virtual void CalcCellValue(int ACol, int ARow, String& Text);
    virtual void GetCellTextForSave(int ACol, int ARow, String& Text);
    virtual void SetCellTextFromLoad(int ACol, int ARow, const String& Text);
    TPoint GetCellTextSize(int ACol, int ARow, bool Wrapped);
    static TPoint LayoutRotatedText(TRect R, int Angle, TVAlignment VAlign, TAlignment HAlign, TSize TextSize);
    TFloatFormatEvent OnGetFloatFormat;
    TCellSaveLoadEvent OnSaveCell;
    TCellSaveLoadEvent OnLoadCell;

    // ---- Cell streams: the Transfer part (grid/interaction/GridTransfer.h) ----
    // The texts and column widths of every cell as lines of text.
    void WriteGridTextStream(TStream* Stream) { TransferLink().WriteGridTextStream(Stream); }
    void ReadGridTextStream(TStream* Stream) { TransferLink().ReadGridTextStream(Stream); }
    // A block (left, top, right, bottom) of cells with their properties and
    // graphics as component records, and back into the grid at a point.
    void WriteCellBinaryStream(const TRect& Block, TStream* Stream)
    {
        TransferLink().WriteCellBinaryStream(Block, Stream);
    }
    void ReadCellBinaryStream(TPoint Point, TStream* Stream) { TransferLink().ReadCellBinaryStream(Point, Stream); }
    TGridProgressEvent OnFileProgress;

    // ---- CSV and workbook import (GridCsvImport.cpp, GridWorkbook.cpp) ----
    bool OemConvert = false;
    // The Transfer part reads them (grid/interaction/GridTransfer.h).
    void ImportCSVFile(const String& FileName, int MaxRows) { ReadCSVFile(FileName, false, MaxRows); }
    void ReadCSVFile(const String& FileName, bool Append, int MaxRows)
    {
        TransferLink().ReadCSVFile(FileName, Append, MaxRows);
    }
    void ImportWorkbook(const String& FileName) { ReadWorkbook(FileName, String()); }
    void ReadWorkbook(const String& FileName, const String& SheetName)
    {
        TransferLink().ReadWorkbook(FileName, SheetName);
    }

    // ---- Clipboard: the Transfer part (grid/interaction/GridTransfer.h) ----
    void CopySelectionToClipboard() { TransferLink().CopySelectionToClipboard(); }
    void CutSelectionToClipboard() { TransferLink().CutSelectionToClipboard(); }
    // Pastes at the selection, then fills it from what was pasted.
    void PasteSelectionFromClipboard() { TransferLink().PasteSelectionFromClipboard(); }
    // Pastes the best format the clipboard holds; the count of cells or fields.
    int PasteFromClipboardAt(int ACol, int ARow) { return TransferLink().PasteFromClipboardAt(ACol, ARow); }
    // Tab-separated lines from the cell on; the count of fields.
    int PasteTextAt(int ACol, int ARow, const char* Text) { return TransferLink().PasteTextAt(ACol, ARow, Text); }
    virtual void PasteCell(int ACol, int ARow, const String& Value) { TransferLink().PasteCell(ACol, ARow, Value); }
    void CopyBlockToClipboard(const TRect& Block, bool DisjunctOnly)
    {
        TransferLink().CopyBlockToClipboard(Block, DisjunctOnly);
    }
    void CopyRichTextCellToClipboard(int ACol, int ARow) { TransferLink().CopyRichTextCellToClipboard(ACol, ARow); }
    void CopyCellStreamToClipboard(const TRect& Block) { TransferLink().CopyCellStreamToClipboard(Block); }
    void ExpandSelectionToMerged() { TransferLink().ExpandSelectionToMerged(); }
    virtual bool AllowFormattedClipboard() { return TransferLink().AllowFormattedClipboard(); }
    virtual void BeforePasteHook() {}
    virtual void AfterPasteHook() {}
    virtual void PasteSelectionHook(TPoint /*CopyFrom*/, const TRect& /*Pasted*/, bool /*WasCopy*/) {}
    TClipboardBeforePasteWideCellEvent OnClipboardBeforePasteWideCell;

    // ---- Cell graphics (ProGridGraphics.cpp) ----
    TCellGraphic* GetCellGraphicInfo(int ACol, int ARow, TCellVAlign& VAlign, TCellHAlign& HAlign, bool& TextVisible,
                                     int& Height, int& Width);
    void DrawCellGraphic(TCanvas* ACanvas, TRect R, TCellGraphic* G, int ACol, int ARow, TGridDrawState AState,
                         TAlignment TextAlign, int GW, int GH);
    void DrawCheckGlyph(TCanvas* ACanvas, TRect R, bool Checked, bool Enabled, TGridControlStyle Style);
    void DrawRadioGroup(TCanvas* ACanvas, TRect R, bool Reverse, double Scale, TGridControlStyle Style, int ARow,
                        int ACol, bool Selected, TStrings* Items, bool Disabled, bool Horizontal, int Index);
    virtual TPoint GetCellGraphicSize(int ACol, int ARow);

    // ---- Grid painting and scrolling (ProGridScroll.cpp) ----
    void SetScrollBarAlways(TScrollBarAlways Value);
    void SetScrollType(TScrollType Value);
    void SetScrollProportional(bool Value);
    void UpdateHorzScrollProportion();
    void UpdateVertScrollProportion();
    void PaintFlatBorder();
    void PaintBackgroundOutsideCells(TCanvas* ACanvas);
    // The thumb-track position hint shows beside the cursor while a thumb
    // is dragged with scroll hints (the Hints part's window).
    TScrollHintEvent OnScrollHint;
    // While a paint runs: whether the grid had the focus when it began (the
    // Painter part keeps it; see PaintFocus there).
    bool Focused() const override;

    // ---- Sorting: the sorter part (GridSorter.h; ProGridSort.cpp) ----
    void SetSortSettings(const TSortSettings* Value) { FSortSettings->Assign(Value); }
    TSortIndexList* SortIndexList() const { return FSorter->SortIndexes(); }
    TIntList* RowOrderWork() const { return FSorter->RowOrderWork(); }
    virtual void SwapRows(int ARow1, int ARow2);
    virtual void SortRows();
    virtual void SortRowsIndexed();
    virtual void SortNodeGroups();
    virtual void SortNodeGroupsIndexed();
    // Puts every row back where it stood before the first sort of the
    // series; does nothing once the rows changed since.
    virtual void RestoreRowOrder();
    void InitRowOrder();
    // -1, 0 or 1: where row ARow1's cell sorts against row ARow2's in ACol.
    int CompareCells(int ACol, int ARow1, bool Descending, int ARow2);
    int CompareRows(int ACol, int ARow1, int ARow2);
    int CompareRowsIndexed(int Depth, int ARow1, int ARow2);
    virtual void DoGetFormat(int ACol, TSortStyle& AStyle, String& APrefix, String& ASuffix);
    // The cell's text without its HTML tags.
    String ReadCellPlainText(int ACol, int ARow);
    int TrackedRow = -1;
    TGridFormatEvent OnGetFormat;
    TCustomCompareEvent OnCustomCompare;
    TRawCompareEvent OnRawCompare;

    // ---- Filtering (ProGridFilter.cpp) ----
    TFilter* Filter() const { return FFilter.get(); }
    void SetFilter(const TFilter* Value) { FFilter->Assign(Value); }
    bool FilterActive() const { return FFilterActive; }
    void SetFilterActive(bool Value);
    virtual bool MatchFilterRow(int ARow);
    void ApplyFilter();
    TCustomFilterEvent OnCustomFilter;
    TGridProgressEvent OnFilterProgress;

    // ---- Grouping: the grouping part (GridGrouper.h; ProGridGroup.cpp) ----
    TGrouping* Grouping() const { return FGrouping.get(); }
    void SetGrouping(const TGrouping* Value) { FGrouping->Assign(Value); }
    virtual void SubGroup(int ACol);
    virtual void UngroupLevel(int ACol);
    virtual void Group(int ACol);
    virtual void UnGroup();
    int GroupColumn() const { return FGroupColumn; }
    int GroupColumnWidth() const { return FGrouper->GroupColumnWidth(); }
    String GroupHeaderText() const { return FGrouper->GroupHeaderText(); }
    String GroupFooterText() const { return FGrouper->GroupFooterText(); }

    // ---- Hints and balloons: the Hints part (GridHints.h) ----
    TGridHints& Hints() const { return *FHints; }
    TBalloonSettings* Balloon() const { return FHints->Balloon(); }
    void SetBalloon(const TBalloonSettings* Value) { FHints->Balloon()->Assign(Value); }
    bool HintShowCells = false;
    bool HintShowLargeText = false;
    bool HTMLHint = false;
    // The hint of the cell under CursorPos (client coordinates): text,
    // screen position, window class and colour.
    virtual void GetCellHint(TPoint CursorPos, TPoint& HintPos, THintWindowClass& HintWinClass, TColor& AHintColor,
                             String& HintStr)
    {
        FHints->CellHint(CursorPos, HintPos, HintWinClass, AHintColor, HintStr);
    }
    void SetupBalloon() { FHints->SetupBalloon(); }
    void DestroyBalloon() { FHints->DestroyBalloon(); }
    void BalloonEnableChanged(TObject*) { FHints->BalloonEnableChanged(); }
    TAnchorHintEvent OnAnchorHint;
    TGridBalloonEvent OnCellBalloon;

    // ---- Editing flow, validation, editor notifications: the Editing part (grid/interaction/GridEditing.h) ----
    TProInplaceEdit* GetInplaceEditor() const { return EditingLink().InplaceEditor(); }
    virtual void DoGetEditorType(int ACol, int ARow, TEditorType& AEditor)
    {
        EditingLink().DoGetEditorType(ACol, ARow, AEditor);
    }
    virtual void DoCanEditCell(int ACol, int ARow, bool& CanEdit) { EditingLink().DoCanEditCell(ACol, ARow, CanEdit); }
    // Fires OnIsPasswordCell; painting masks the text of a password cell.
    virtual void DoIsPasswordCell(int ACol, int ARow, bool& IsPassword)
    {
        EditingLink().DoIsPasswordCell(ACol, ARow, IsPassword);
    }
    TIsPasswordCellEvent OnIsPasswordCell;
    virtual void ShowInplaceEdit(int ACol, int ARow) { EditingLink().ShowInplaceEdit(ACol, ARow); }
    virtual void CommitEditor(int ACol, int ARow) { EditingLink().CommitEditor(ACol, ARow); }
    virtual void NotifyEditDone(int ACol, int ARow) { EditingLink().NotifyEditDone(ACol, ARow); }
    void StartCellEdit() { EditingLink().StartCellEdit(); }
    void EndCellEdit() { EditingLink().EndCellEdit(); }
    void LeaveEditor(Word Key, TShiftState Shift) { EditingLink().LeaveEditor(Key, Shift); }
    void RestoreEditText() { EditingLink().RestoreEditText(); }
    void BeginCellEdit(int ACol, int ARow) { EditingLink().BeginCellEdit(ACol, ARow); }
    bool ValidateCell(const String& Value) { return EditingLink().ValidateCell(Value); }
    bool ValidateWideCell(const WideString& Value) { return EditingLink().ValidateWideCell(Value); }
    String GetCurrentCellText() { return EditingLink().GetCurrentCellText(); }
    void SetCurrentCellText(const String& Value) { EditingLink().SetCurrentCellText(Value); }
    void SetCurrentEditText(const String& Value) { EditingLink().SetCurrentEditText(Value); }
    String DoEllipsClick(const String& Text) { return EditingLink().DoEllipsClick(Text); }
    void DoWideEllipsClick(TObject* Sender) { EditingLink().DoWideEllipsClick(Sender); }
    void DoDateTimeChange(TObject* Sender) { EditingLink().DoDateTimeChange(Sender); }
    void DoDatePickerCloseUp(TObject* Sender) { EditingLink().DoDatePickerCloseUp(Sender); }
    // Tab's move (backwards with Shift) and the move after Enter.
    void TabNavigate(bool Backward) { KeyboardLink().TabNavigate(Backward); }
    void AdvanceAfterEdit(int ACol, int ARow, bool OpenEditor, bool Forced, bool Backward)
    {
        AdvanceAfterEdit(ACol, ARow, OpenEditor, false, !Backward, true, Forced);
    }
    TProStringGridCheck* CellChecker = nullptr;
    virtual void EditorMessageHook(TMessage&) {}
    virtual void EditorKeyDownHook(Word&, TShiftState) {}
    virtual void FormulaEditHook(bool) {}
    int MaxEditLength = 0;
    int MaxComboLength = 0;
    bool Lookup = false;
    bool LookupCaseSensitive = false;
    bool LookupHistory = false;
    bool EditWithTags = false;
    bool ExcelStyleDecimalSeparator = false;
    char PasswordChar = '*';
    void SetLookupItems(const TStrings* Value)
    {
        if (Value != nullptr)
            FLookupItems->Assign(Value);
    }
    TGetEditorTypeEvent OnGetEditorType;
    TCellValidateEvent OnCellValidate;
    TCellValidateWideEvent OnCellValidateWide;
    TNotifyEvent OnEditingDone;
    TEditCellDoneEvent OnEditCellDone;
    TEditChangeEvent OnEditChange;
    TComboChangeEvent OnComboChange;
    TComboObjectChangeEvent OnComboObjectChange;
    TClickCellEvent OnComboCloseUp;
    TClickCellEvent OnDatePickerCloseUp;
    TClickCellEvent OnDblClickCell;
    TDateTimeChangeEvent OnDateTimeChange;
    TEllipsClickEvent OnEllipsClick;
    TWideEllipsClickEvent OnWideEllipsClick;
    TSpinClickEvent OnSpinClick;
    TFloatSpinClickEvent OnFloatSpinClick;
    TDateSpinClickEvent OnDateSpinClick;
    TDateSpinClickEvent OnTimeSpinClick;
    TClipboardEvent OnClipboardCopy;
    TClipboardEvent OnClipboardCut;
    TClipboardEvent OnClipboardPaste;
    TClipboardBeforePasteCellEvent OnClipboardBeforePasteCell;
    TGetEditorPropEvent OnGetEditorProp;
    TGetEditWideTextEvent OnGetEditWideText;
    TSetEditWideTextEvent OnSetEditWideText;
    TCustomStrToDateEvent OnCustomStrToDate;
    TEndRowSizeEvent OnEndRowSize;
    // Fixed-cell edit and the form-control editors: the Editing part's.
    void EditFixedCell(int ACol, int ARow) { EditingLink().EditFixedCell(ACol, ARow); }
    void ShowControlEditor(const String& CellText, const String& CtrlType, int ARow, int ACol, int EventCol,
                           const TRect& CtrlRect, const String& CtrlValue, const String& CtrlID)
    {
        EditingLink().ShowControlEditor(CellText, CtrlType, ARow, ACol, EventCol, CtrlRect, CtrlValue, CtrlID);
    }
    void ControlEditDone(TObject* Sender) { EditingLink().ControlEditDone(Sender); }
    // Opens the editor of the first editable form control of the cell after
    // the one with CtrlID (the first of all with an empty ID); with none the
    // grid takes the focus.
    void FocusCellControl(int ACol, int ARow, const String& CtrlID)
    {
        EditingLink().FocusCellControl(ACol, ARow, CtrlID);
    }
    TControlComboListEvent OnControlComboList;
    TControlEditDoneEvent OnControlEditDone;
    // Rich-text cells and rich edits: the Editing part's.
    void CellToRichEdit(int ACol, int ARow, TProRichEdit* RichEdit)
    {
        EditingLink().CellToRichEdit(ACol, ARow, RichEdit);
    }
    String RichEditToText(TProRichEdit* RichEdit) { return EditingLink().RichEditToText(RichEdit); }
    TSizeWhileTyping SizeWhileTyping;
    TNotifyEvent OnRichEditSelectionChange;

    // ---- Keys: the Keyboard part (grid/interaction/GridKeyboard.h) ----
    // Makes the first normal row current (OnRowUpdate as for any row change).
    virtual void GotoFirstRow() { SetCurrentRow(FixedRows()); }
    TCanDeleteRowEvent OnCanDeleteRow;
    TAutoRowEvent OnAutoAddRow;

    // ---- Tab and Enter navigation: the Keyboard part (grid/interaction/GridKeyboard.h) ----
    // The advance after Enter: Continued is false on the first call of a move
    // (it fixes the start cell the events report); AnyCell opens the editor
    // on whatever editable cell the move reaches.
    void AdvanceAfterEdit(int ACol, int ARow, bool OpenEditor, bool Continued, bool Forwards, bool AnyCell,
                          bool Forced)
    {
        KeyboardLink().AdvanceAfterEdit(ACol, ARow, OpenEditor, Continued, Forwards, AnyCell, Forced);
    }
    int FirstNormalCol() { return KeyboardLink().FirstNormalCol(); }
    int VisibleRightFixedCols() { return KeyboardLink().VisibleRightFixedCols(); }
    bool IsTabStopCell(int ACol, int ARow) { return KeyboardLink().IsTabStopCell(ACol, ARow); }
    int FirstTabStopCol(int ARow) { return KeyboardLink().FirstTabStopCol(ARow); }
    int LastTabStopCol(int ARow) { return KeyboardLink().LastTabStopCol(ARow); }
    TAutoAdvanceEvent OnAutoAdvance;
    TAutoRowEvent OnAutoInsertCol;

    // ---- Focus, cursor and the grid timer: the Focus part (grid/interaction/GridFocus.h) ----
    // Hovering: resting the mouse on a normal cell makes it current.
    bool Hovering = false;
    // Blinking HTML text (<BLINK>) shows and hides with the timer.
    bool EnableBlink = false;

protected:
    void CreateWnd() override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Resize() override;
    void Paint() override;
    void WndProc(TMessage& Message) override;
    void TopLeftChanged() override;
    bool KeepScrollBar(bool Horz) const override;
    // The client area less a shown search bar and floating footer along the
    // bottom edge.
    TRect CellArea() const override;
    int RowsShownOutsideCells() const override;
    // The grid's height less the shown bottom strips: the bottom edge from
    // which dragging near the edge scrolls, as the rows end above them.
    int HeightAboveFooters() const;
    TInplaceEdit* CreateEditor() override { return EditingLink().CreateEditor(); }
    bool CanEditShow() override { return EditingLink().CanEditShow(); }
    String GetEditText(int ACol, int ARow) override { return EditingLink().GetEditText(ACol, ARow); }
    void SetEditText(int ACol, int ARow, const String& Value) override
    {
        EditingLink().SetEditText(ACol, ARow, Value);
    }
    int GetEditLimit() override { return MaxEditLength; }
    // Code wrote the cell being edited: the open editor shows the new text.
    void EditedCellWritten(int ACol, int ARow) override { EditingLink().EditedCellWritten(ACol, ARow); }
    void KeyPress(char& Key) override { EditingLink().KeyPress(Key); }
    void KeyDown(Word& Key, TShiftState Shift) override { KeyboardLink().KeyDown(Key, Shift); }
    void KeyUp(Word& Key, TShiftState Shift) override { KeyboardLink().KeyUp(Key, Shift); }
    // A focus change inside a paint (from a drawing hook) ends what the
    // paint knew of the focus.
    void DoEnter() override
    {
        FPainter->SetPaintFocus(-1);
        FocusLink().DoEnter();
    }
    void DoExit() override
    {
        FPainter->SetPaintFocus(-1);
        FocusLink().DoExit();
    }

private:
    // ---- The host the parts reach the grid through (GridInputLinks.h): a
    // small object of the grid's (ProGridInputHost.h) that runs the base
    // grid's handling, reads the base grid's drag state and calls the grid's
    // own steps, which keep their declarations with their subjects.
    class TInputHost;
    // ---- The grid's own parts in grid/core, and the host through which
    // they reach what the grid keeps to itself (GridCoreHost.h, a small
    // object of the grid's: ProGridCoreHost.h). The hints part needs no host.
    class TCoreHost;
    std::unique_ptr<IGridCoreHost> FCoreHost;
    std::unique_ptr<TGridHints> FHints = std::make_unique<TGridHints>(*this);
    std::unique_ptr<TGridSorter> FSorter;
    std::unique_ptr<TGridNodes> FNodes = std::make_unique<TGridNodes>(*this);
    std::unique_ptr<TGridCellPainter> FPainter;
    std::unique_ptr<TGridGrouper> FGrouper;
    std::unique_ptr<TGridScrollBars> FScrollBars;
    // The platform's offer, the colour preset, the gradient's hover and
    // pressed colours and the zoom (GridLookState.h), and the update
    // holding with the grid's loaded state (GridUpdateState.h). Held by
    // value, as painting reads them for every cell; mutable like the parts
    // held by pointer, which a const grid hands out for change as well.
    mutable TGridLookState FLookState{*this};
    mutable TGridUpdateState FUpdates{*this};
    // The disjunct selection's lists and the row last reported to the
    // row-update event.
    std::unique_ptr<TGridSelectionLists> FSelectionLists = std::make_unique<TGridSelectionLists>();
public:
    // The row steps part (GridRowSteps.h): the row steps of the row
    // operations and the row counts kept beside the grid's own.
    TGridRowSteps& RowSteps() const { return *FRowSteps; }
private:
    std::unique_ptr<TGridRowSteps> FRowSteps;
    // The filter's run state (GridFilterRun.h), used by the grid's filtering
    // members.
    std::unique_ptr<TGridFilterRun> FFilterRun = std::make_unique<TGridFilterRun>(*this);

public:
    // The parts that own the grid's look, update, sorting, node and
    // scrolling bookkeeping, for the grid's other parts and the tests.
    TGridLookState& LookState() const { return FLookState; }
    TGridUpdateState& Updates() const { return FUpdates; }
    TGridSorter& Sorter() const { return *FSorter; }
    TGridNodes& Nodes() const { return *FNodes; }
    TGridScrollBars& Scrolling() const { return *FScrollBars; }

private:
    std::unique_ptr<TControlLook> FControlLook;
    std::unique_ptr<TBands> FBands;
    std::unique_ptr<TPrintSettings> FPrintSettings = std::make_unique<TPrintSettings>();
    std::unique_ptr<TBackGround> FBackGround;
    std::unique_ptr<TGridProgressAppearance> FProgressAppearance;
    std::unique_ptr<TColumnSize> FColumnSize;
    std::unique_ptr<TSortSettings> FSortSettings;
    std::unique_ptr<TBitmap> FRowIndicator;

    std::unique_ptr<TNavigation> FNavigation;
    std::unique_ptr<TMouseActions> FMouseActions;
    std::unique_ptr<TSearchFooter> FSearchFooter;
    std::unique_ptr<TFloatingFooter> FFloatingFooter;
    std::unique_ptr<THTMLSettings> FHTMLSettings;
    std::unique_ptr<TDragDropSettings> FDragDropSettings;
    std::unique_ptr<TDragScrollOptions> FDragScrollOptions;
    std::unique_ptr<TCellNode> FCellNode;
    std::unique_ptr<TShowModified> FShowModified;
    std::unique_ptr<TStringList> FColumnHeaders;
    std::unique_ptr<TStringList> FRowHeaders;
    std::unique_ptr<TFont> FFixedFont;
    std::unique_ptr<TFont> FActiveCellFont;
    std::unique_ptr<TProHintInfo> FOfficeHint;
    std::unique_ptr<TIntList> FRowOrder;
    std::unique_ptr<TStringList> FLookupItems;
    std::unique_ptr<TIntList> FColumnOrder;
    std::unique_ptr<TIntList> FIgnoredColumns;

    std::unique_ptr<TFilter> FFilter;
    std::unique_ptr<TGrouping> FGrouping;
    bool FFilterActive = false;
    // The column grouped by last (-1: none), set by the grouping part: a
    // group count shows in it.
    int FGroupColumn = -1;

    THiddenRowStore FHiddenRows;
    bool FColumnVisible[512];
    int FHiddenColCount = 0;
    TGridRect FSavedSelection{};
    bool FSelectionHidden = false;
    TGridFlagList FRowSelectFlags;
    TGridFlagList FColSelectFlags;
    TGridFlagList FModifiedRowFlags;

    int FFixedRowHeight = 22;
    int FFixedFooters = 0;
    int FFixedRightCols = 0;
    bool FWordWrap = true;
};

// True when the cell's text (through its merged base cell) is in the packed
// wide-text form.
bool IsPackedWideCell(TProStringGrid* Grid, int ACol, int ARow);

// Unit-level values registered at start-up.
unsigned ProGridClipboardFormat();
unsigned GridEditDoneMessage();
bool DatePickerAvailable();
