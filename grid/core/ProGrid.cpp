// TProStringGrid: construction with its owned settings, destruction, window
// creation, loading, copying, version texts, the owner form's resize chain
// and the unit's start-up.

#include "grid/core/ProGrid.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include <ole2.h>

#include "framework/Stream.h"
#include "grid/core/DragDropSettings.h"
#include "grid/core/DragScrollOptions.h"
#include "grid/core/FloatingFooter.h"
#include "grid/core/GridGrouper.h"
#include "grid/core/GridScrollBars.h"
#include "grid/core/GridSorter.h"
#include "grid/core/HTMLSettings.h"
#include "grid/core/MouseActions.h"
#include "grid/core/Navigation.h"
#include "grid/core/ProGridCoreHost.h"
#include "grid/core/ProGridInputHost.h"
#include "grid/core/SearchFooter.h"
#include "visuals/ProHintInfo.h"
#include "visuals/ProXPVS.h"

namespace {

// The unit's start-up: OLE, the clipboard format, the editor message and the
// date-picker probe, once per process; OLE is released at its end.
struct TProGridUnit {
    TProGridUnit()
    {
        const HRESULT Hr = OleInitialize(nullptr);
        if (Hr != S_OK && Hr != S_FALSE) {
            char Buf[64];
            std::snprintf(Buf, sizeof Buf, "OleInitialize failed ($%lx)", static_cast<unsigned long>(Hr));
            StartError = Buf;
            return;
        }
        OleStarted = true;
        DatePicker = ComCtlVersion() >= 0x00040046;
        ClipboardFormat = static_cast<Word>(RegisterClipboardFormatW(L"TProStringGrid Cells"));
        EditDoneMessage = static_cast<Word>(RegisterWindowMessageW(L"GridEditDone"));
    }
    ~TProGridUnit()
    {
        if (OleStarted)
            OleUninitialize();
    }

    // The high dword of comctl32's file version, 0 when it has none.
    static DWORD ComCtlVersion()
    {
        DWORD Dummy = 0;
        const DWORD Size = GetFileVersionInfoSizeW(L"comctl32.dll", &Dummy);
        if (Size == 0)
            return 0;
        std::vector<BYTE> Data(Size);
        if (!GetFileVersionInfoW(L"comctl32.dll", 0, Size, Data.data()))
            return 0;
        VS_FIXEDFILEINFO* Info = nullptr;
        UINT Len = 0;
        if (!VerQueryValueW(Data.data(), L"\\", reinterpret_cast<void**>(&Info), &Len) || !Info
            || Info->dwSignature != 0xFEEF04BD)
            return 0;
        return Info->dwFileVersionMS;
    }

    bool OleStarted = false;
    String StartError;
    bool DatePicker = false;
    Word ClipboardFormat = 0;
    Word EditDoneMessage = 0;
};

TProGridUnit& Unit()
{
    static TProGridUnit U;
    return U;
}

// Runs the start-up when the program starts, as a unit's initialisation does.
[[maybe_unused]] const bool UnitStarted = (Unit(), true);

} // namespace

unsigned ProGridClipboardFormat() { return Unit().ClipboardFormat; }

unsigned GridEditDoneMessage() { return Unit().EditDoneMessage; }

bool DatePickerAvailable() { return Unit().DatePicker; }

// ---------------------------------------------------------------------------
// TShowModified and the flag lists

void TShowModified::Assign(const TPersistent* Source)
{
    if (auto* S = dynamic_cast<const TShowModified*>(Source)) {
        FColor = S->FColor;
        Enabled = S->Enabled;
    }
}

void TShowModified::SetColor(TColor Value)
{
    FColor = Value;
    if (OnChange)
        OnChange(this);
}

int TGridFlagList::Get(int Index) const
{
    if (Index < 0 || Index >= Count())
        return 0;
    return FItems[static_cast<std::size_t>(Index)];
}

void TGridFlagList::Set(int Index, int Value)
{
    if (Index < 0)
        return;
    if (Index >= Count())
        FItems.resize(static_cast<std::size_t>(Index) + 1, 0);
    FItems[static_cast<std::size_t>(Index)] = Value;
}

void TGridFlagList::InsertZeros(int Index, int N)
{
    if (Index < 0 || Index > Count() || N <= 0)
        return;
    FItems.insert(FItems.begin() + Index, static_cast<std::size_t>(N), 0);
}

void TGridFlagList::Reserve(int N)
{
    if (N > 0)
        FItems.reserve(FItems.size() + static_cast<std::size_t>(N));
}

void TGridFlagList::ReserveTotal(std::size_t Size) { FItems.reserve(Size); }

void TGridFlagList::DeleteEach(const std::vector<int>& Indexes)
{
    // Each kept entry moves down by the deleted entries before it.
    std::size_t W = 0;
    std::size_t Next = 0;
    for (std::size_t R = 0; R < FItems.size(); ++R) {
        while (Next < Indexes.size() && Indexes[Next] < static_cast<int>(R))
            ++Next;
        if (Next < Indexes.size() && Indexes[Next] == static_cast<int>(R))
            continue;
        FItems[W++] = FItems[R];
    }
    FItems.resize(W);
}

void TGridFlagList::DeleteAt(int Index, int N)
{
    if (Index < 0 || Index >= Count() || N <= 0)
        return;
    const int Last = std::min(Index + N, Count());
    FItems.erase(FItems.begin() + Index, FItems.begin() + Last);
}

// ---------------------------------------------------------------------------
// Construction and destruction

TProStringGrid::TProStringGrid(TComponent* AOwner) : TGridInputHolder(*this, std::make_unique<TInputHost>(*this)), TBaseGrid(AOwner)
{
    if (!Unit().StartError.empty())
        throw EProGridError(Unit().StartError);
    // Cells may hold embedded controls, whose parent is the grid.
    ControlStyle |= csAcceptsControls;
    // The release handling fires OnClick itself (once for fixed cells and
    // for normal cells without goEditing, again after a range selection).
    ControlStyle &= ~csClickEvents;
    ShowSelection = true;
    // The parts, then the settings objects (their change events reach the
    // grid and its parts).
    FCoreHost = std::make_unique<TCoreHost>(*this);
    FSorter = std::make_unique<TGridSorter>(*this, *FCoreHost);
    FPainter = std::make_unique<TGridCellPainter>(*this, *FCoreHost);
    FGrouper = std::make_unique<TGridGrouper>(*this, *FCoreHost);
    FScrollBars = std::make_unique<TGridScrollBars>(*this, *FCoreHost);
    FRowSteps = std::make_unique<TGridRowSteps>(*this, *FCoreHost);
    FSearchFooter = std::make_unique<TSearchFooter>();
    FFloatingFooter = std::make_unique<TFloatingFooter>(this);
    FHTMLSettings = std::make_unique<THTMLSettings>();
    FDragDropSettings = std::make_unique<TDragDropSettings>();
    FDragDropSettings->OnDropTargetChange = [this](bool Value) { DragDropLink().UpdateOleDropTarget(Value); };
    FSearchFooter->OnChange = [this](TObject*) { UpdateSearchPanel(); };
    FDragScrollOptions = std::make_unique<TDragScrollOptions>();
    FNavigation = std::make_unique<TNavigation>();
    FNavigation->OnChange = [this](TObject* Sender) { NavigationChanged(Sender); };
    FCellNode = std::make_unique<TCellNode>();
    FCellNode->OnChange = [this](TObject*) { Invalidate(); };
    FMouseActions = std::make_unique<TMouseActions>(this);
    FMouseActions->OnChange = [this](TObject* Sender) { MouseActionsChanged(Sender); };
    FColumnHeaders = std::make_unique<TStringList>();
    FColumnHeaders->OnChange = [this](TObject*) {
        ColumnHeadersChanged();
        ApplyColumnHeaders();
    };
    FFilter = std::make_unique<TFilter>(this);
    FGrouping = std::make_unique<TGrouping>();
    FRowOrder = std::make_unique<TIntList>(0, 0);
    FFixedFont = std::make_unique<TFont>();
    FFixedFont->SetName("Tahoma");
    FFixedFont->SetStyle(TFontStyles{TFontStyle::fsBold});
    FFixedFont->OnChange = [this](TObject*) { Invalidate(); };
    FActiveCellFont = std::make_unique<TFont>();
    FActiveCellFont->SetStyle(TFontStyles{TFontStyle::fsBold});
    if (IsDesigning())
        FActiveCellFont->SetName("Tahoma");
    FActiveCellFont->OnChange = [this](TObject*) { Invalidate(); };
    FRowHeaders = std::make_unique<TStringList>();
    FRowHeaders->OnChange = [this](TObject*) { ApplyRowHeaders(); };
    FLookupItems = std::make_unique<TStringList>();
    // The settings objects that painting reads; each repaints the grid when
    // it changes. ControlLook's gradient colours go to the look state part.
    FControlLook = std::make_unique<TControlLook>();
    FControlLook->OnChange = [this](TObject*) { Invalidate(); };
    FControlLook->OnGradientChange = [this](TFixedGradientSlot Slot, TColor V) {
        FLookState.GradientColorChanged(Slot, V);
    };
    FBands = std::make_unique<TBands>();
    FBands->OnChange = [this](TObject*) { Invalidate(); };
    FBackGround = std::make_unique<TBackGround>();
    FBackGround->OnChange = [this](TObject*) { Invalidate(); };
    FProgressAppearance = std::make_unique<TGridProgressAppearance>();
    FProgressAppearance->OnChange = [this](TObject*) { Invalidate(); };
    FColumnSize = std::make_unique<TColumnSize>();
    FSortSettings = std::make_unique<TSortSettings>(this);
    FSortSettings->OnChange = [this](TObject*) { Invalidate(); };
    FRowIndicator = std::make_unique<TBitmap>();
    FShowModified = std::make_unique<TShowModified>();
    FShowModified->OnChange = [this](TObject*) { RedrawCol(0); };
    FColumnOrder = std::make_unique<TIntList>(0, 0);
    FIgnoredColumns = std::make_unique<TIntList>(0, 0);
    FOfficeHint = std::make_unique<TProHintInfo>();

    SetRowCount(10);
    SetBounds(Left(), Top(), 400, 250);

    std::fill(std::begin(FColumnVisible), std::end(FColumnVisible), true);
    SetDefaultRowHeight(22);
    FFixedRowHeight = 22;
    FixedGradientTo = static_cast<TColor>(ColorToRGB(clBtnFace));
    ScrollWidth = GetSystemMetrics(SM_CXVSCROLL);
    FLookState.ProbePlatform(TProGridUnit::ComCtlVersion());
    SizingLink().JoinFormResizeChain();
    FRowSteps->NoteRowCount(RowCount());
    FRowSteps->NoteColCount(ColCount());
}

void TProStringGrid::SetDragScrollOptions(const TDragScrollOptions* Value) { FDragScrollOptions->Assign(Value); }

TProStringGrid::~TProStringGrid()
{
    // The balloon tooltip belongs to the form's window, not to the grid's.
    FHints->DestroyBalloon();
    // The widths go to their store before anything is freed; a store that
    // cannot be written never stops the grid from going.
    if (FColumnSize && FColumnSize->Save) {
        try {
            SaveColumnSizes();
        } catch (const std::exception&) {
        }
    }
    Destroying();
    SizingLink().LeaveFormResizeChain(true);

    // Every cell object goes: those kept for hidden rows and those of the
    // cell storage up to the largest counts the grid ever had (rows beyond
    // the count keep their cells). Only stored cells can hold objects: the
    // walk goes over the rows and columns stored, not those declared.
    FRowSteps->FreeHiddenRowObjects();
    const int Rows = std::max(RowCount(), FRowSteps->LargestRowCount());
    const int Cols = std::max(ColCount(), FRowSteps->LargestColCount());
    if (PropertiesCreated)
        for (int R = NextStoredRow(0); R < std::min(Rows, StoredRowCount()); R = NextStoredRow(R + 1))
            for (int C = 0; C < std::min(Cols, StoredColCount(R)); ++C)
                if (Objects(C, R))
                    FreeCellProperties(C, R);
    PropertiesCreated = false;
}

// ---------------------------------------------------------------------------
// Window, loading, painting

void TProStringGrid::CreateWnd()
{
    if (IsDestroying())
        return;
    TBaseGrid::CreateWnd();
    if (!Parent())
        return;
    FocusLink().StartTimer();
    if (IsDesigning() && !FUpdates.GridLoaded() && !IsLoading())
        Font()->SetName("Tahoma");
    if (!ThemesAvailable())
        FLookState.ThemesMissing();
    if (FColumnSize->Save)
        LoadColumnSizes();
}

// The grid's window procedure: the order in which the grid's subjects see a
// message (hints, wheel and panning, mouse buttons, editing, focus and the
// timer, scrolling), then the base grid.
void TProStringGrid::WndProc(TMessage& Message)
{
    if (FHints->Message(Message))
        return;
    if (PanLink().WheelPanMessage(Message))
        return;
    if (MouseLink().MouseButtonMessage(Message))
        return;
    if (Message.Msg == WM_DESTROY)
        FocusLink().StopTimer();
    if (Message.Msg == WM_DESTROY && DragDropLink().OleDropTargetRegistered())
        DragDropLink().UpdateOleDropTarget(false);
    if (EditingLink().EditingMessage(Message))
        return;
    if (FocusLink().FocusTimerMessage(Message))
        return;
    switch (Message.Msg) {
    case WM_HSCROLL: FScrollBars->HandleScroll(Message, true); return;
    case WM_VSCROLL: FScrollBars->HandleScroll(Message, false); return;
    case WM_THEMECHANGED:
        if (AutoThemeAdapt)
            ApplyThemeColors();
        break;
    default: break;
    }
    TBaseGrid::WndProc(Message);
    if (Message.Msg == WM_NCPAINT)
        PaintFlatBorder();
    if (Message.Msg == WM_GETDLGCODE && (FNavigation->AutoGotoWhenSorted || !HasOption(goEditing)))
        Message.Result |= DLGC_WANTCHARS;
}

void TProStringGrid::Loaded()
{
    TBaseGrid::Loaded();
    ApplyColumnHeaders();
    ApplyRowHeaders();
    // The classic look has a grey-to-white fixed-cell gradient of its own.
    if (Look == glClassic) {
        FixedGradientFrom = static_cast<TColor>(0xC0C0C0);
        FixedGradientTo = static_cast<TColor>(0xFFFFFF);
        FixedGradientMirrorFrom = clNone;
        FixedGradientMirrorTo = clNone;
    }
    FRowSteps->SetWantedFixedRows(TStringGrid::FixedRows());
    FRowSteps->SetWantedFixedCols(TStringGrid::FixedCols());
    FRowSteps->NoteRowCount(RowCount());
    FUpdates.SetGridLoaded();
    // Loaded grids keep columns visible and rows at least their default height.
    SizingLink().SetLeastSizes(10, DefaultRowHeight());
    SaveColumnProportions();
    if (FHints->Balloon()->Enable())
        FHints->SetupBalloon();
    if (HasOption(goAlwaysShowEditor)) {
        FNavigation->AlwaysEdit = true;
        SetOptions(Options() & ~static_cast<TGridOptions>(goAlwaysShowEditor));
    }
    // Themed controls need visual styles; without them they are drawn classic.
    if (!FLookState.XPFlag() && !IsDesigning() && FControlLook->ControlStyle() == csTheme)
        FControlLook->SetControlStyle(csClassic);
    FSearchFooter->SetAutoThemeAdapt(AutoThemeAdapt);
    UpdateScrollBarVisibility(false);
    if (FColumnSize->Save)
        LoadColumnSizes();
    if (AutoThemeAdapt)
        ApplyThemeColors();
}

void TProStringGrid::Invalidate()
{
    if (FUpdates.TakeSkippedInvalidate())
        return;
    TBaseGrid::Invalidate();
    if (!IsLoading() && FFloatingFooter && FFloatingFooter->Visible())
        RepaintFloatingFooter();
}

void TProStringGrid::Resize()
{
    TBaseGrid::Resize();
    SizingLink().SizeMessage();
    UpdateScrollBarVisibility(false);
}

void TProStringGrid::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    if (IntegralHeight && FUpdates.UpdateCount() == 0 && DefaultRowHeight() > 0) {
        const int H = VisibleColCount() + TStringGrid::FixedCols() < ColCount() ? GetSystemMetrics(SM_CYHSCROLL) : 0;
        const int B = BorderStyle() == bsSingle ? 2 : 0;
        const int Rest = (AHeight - H - B) % DefaultRowHeight();
        AHeight = AHeight + B - (Rest < 0 ? Rest + DefaultRowHeight() : Rest);
    }
    TBaseGrid::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TProStringGrid::Paint()
{
    // While updates are held nothing is drawn; the paint message still ends
    // (the window's paint handling validates it), so no paint loop spins.
    if (FUpdates.UpdateHeld())
        return;
    FPainter->SetPaintFocus(TBaseGrid::Focused() ? 1 : 0);
    struct TFocusAsked {
        TGridCellPainter& Painter;
        ~TFocusAsked() { Painter.SetPaintFocus(-1); }
    } FocusAsked{*FPainter};
    // The strips along the bottom edge (search bar, floating footer) are
    // drawn by their own windows: a row partly in view ends at the cell
    // area's edge. Only the clipping is put back afterwards, as the canvas
    // keeps its own objects selected.
    HDC DC = Canvas()->Handle();
    HRGN Clip = CreateRectRgn(0, 0, 0, 0);
    const bool HadClip = GetClipRgn(DC, Clip) == 1;
    const TRect Area = CellArea();
    IntersectClipRect(DC, Area.left, Area.top, Area.right, Area.bottom);
    Canvas()->Pen()->SetStyle(TPenStyle::psSolid);
    TBaseGrid::Paint();
    Canvas()->Pen()->SetColor(clBlack);
    if (!FBackGround->Bitmap()->Empty() || FBackGround->ColorTo() != clNone)
        PaintBackgroundOutsideCells(Canvas());
    SelectClipRgn(DC, HadClip ? Clip : nullptr);
    DeleteObject(Clip);
}

bool TProStringGrid::Focused() const
{
    const int PaintFocus = FPainter->PaintFocus();
    return PaintFocus >= 0 ? PaintFocus != 0 : TBaseGrid::Focused();
}

// ---------------------------------------------------------------------------
// Copying and version

void TProStringGrid::Assign(const TPersistent* Source)
{
    auto* S = dynamic_cast<const TProStringGrid*>(Source);
    if (!S)
        return;
    Font()->Assign(S->Font());
    ActiveCellColor = S->ActiveCellColor;
    ActiveCellColorTo = S->ActiveCellColorTo;
    FActiveCellFont->Assign(S->FActiveCellFont.get());
    ActiveCellShow = S->ActiveCellShow;
    SetActiveRowShow(S->ActiveRowShow());
    SetAlign(S->Align());
    AnchorHint = S->AnchorHint;
    AutoNumAlign = S->AutoNumAlign;
    SizingLink().CopyAutoSize(S->AutoSize());
    AutoThemeAdapt = S->AutoThemeAdapt;
    FMouseActions->Assign(S->FMouseActions.get());
    FNavigation->Assign(S->FNavigation.get());
    FGrouping->Assign(S->FGrouping.get());
    FSearchFooter->Assign(S->FSearchFooter.get());
    FFilter->Assign(S->FFilter.get());
    FHTMLSettings->Assign(S->FHTMLSettings.get());
    FBands->Assign(S->FBands.get());
    FPrintSettings->Assign(S->FPrintSettings.get());
    FCellNode->Assign(S->FCellNode.get());
    FSortSettings->Assign(S->FSortSettings.get());
    FDragScrollOptions->Assign(S->FDragScrollOptions.get());
    FDragDropSettings->Assign(S->FDragDropSettings.get());
    FProgressAppearance->Assign(S->FProgressAppearance.get());
    FOfficeHint->Assign(S->FOfficeHint.get());
    FixedRowAlways = S->FixedRowAlways;
    SetColCount(S->ColCount());
    SetRowCount(S->RowCount());
    SetFixedRows(S->TStringGrid::FixedRows());
    SetFixedCols(S->TStringGrid::FixedCols());
    SetDefaultColWidth(S->DefaultColWidth());
    SetDefaultRowHeight(S->DefaultRowHeight());
    SetFixedRowHeight(S->FixedRowHeight());
    SetFixedColWidth(S->FixedColWidth());
    SetOptions(S->Options());
    for (int C = 0; C < ColCount(); ++C)
        SetColWidths(C, S->ColWidths(C));
    SetColumnHeaders(S->FColumnHeaders.get());
    for (int R = 0; R < RowCount(); ++R)
        SetRowHeights(R, S->RowHeights(R));
    ScrollProportional = S->ScrollProportional;
    ScrollSynch = S->ScrollSynch;
    ScrollWidth = S->ScrollWidth;
    ScrollHints = S->ScrollHints;
    ScrollBarAlways = S->ScrollBarAlways;
    SetScrollBars(S->ScrollBars());
    ScrollColor = S->ScrollColor;
    ScrollType = S->ScrollType;
    AssignCells(const_cast<TProStringGrid*>(S));
}

void TProStringGrid::AssignCells(TProStringGrid* Grid)
{
    // Through the other grid's text stream: its save texts, column widths
    // and counts travel, nothing of the cells' properties or graphics. The
    // stream carries only non-empty cells, so this grid's texts are cleared
    // first (those stored: other cells hold none); a copy keeps none of the
    // old ones.
    if (!Grid || Grid == this)
        return;
    TMemoryStream Stream;
    Grid->WriteGridTextStream(&Stream);
    for (int R = NextStoredRow(0); R < std::min(RowCount(), StoredRowCount()); R = NextStoredRow(R + 1))
        for (int C = 0; C < std::min(ColCount(), StoredColCount(R)); ++C)
            SetCellTextRaw(C, R, String());
    Stream.SetPosition(0);
    ReadGridTextStream(&Stream);
}

int TProStringGrid::GetVersionNr() const { return (4 << 24) | (0 << 16) | (6 << 8) | 7; }

String TProStringGrid::Version() const
{
    const int V = GetVersionNr();
    return std::to_string((V >> 24) & 0xFF) + "." + std::to_string((V >> 16) & 0xFF) + "."
        + std::to_string((V >> 8) & 0xFF) + "." + std::to_string(V & 0xFF);
}

String TProStringGrid::GetVersionString() const { return Version() + " " + "Jul, 2008"; }

void TProStringGrid::SetOfficeHint(const TProHintInfo* Value) { FOfficeHint->Assign(Value); }

void TProStringGrid::SetFixedFont(const TFont* Value)
{
    FFixedFont->Assign(Value);
    Invalidate();
}
