// The grid's scroll bars part: comctl32 flat scroll bars, proportional
// thumbs and the text of a thumb's position.
#include "grid/core/GridScrollBars.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <commctrl.h>

#include "grid/core/GridCoreHost.h"
#include "grid/core/ProGrid.h"

namespace {

// A comctl32 flat scroll bar entry point, looked up by name at each call;
// nullptr when the module or the function is missing.
template <class F>
F FlatSB(const char* Name)
{
    // GetModuleHandleW does not load comctl32, so the flat bar functions are found only when the
    // process already has that module loaded.
    HMODULE M = GetModuleHandleW(L"comctl32.dll");
    return M ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(M, Name))) : nullptr;
}

using TInitFlatSB = BOOL(WINAPI*)(HWND);
using TUninitFlatSB = HRESULT(WINAPI*)(HWND);
using TSetScrollProp = BOOL(WINAPI*)(HWND, UINT, INT_PTR, BOOL);
using TSetScrollInfo = int(WINAPI*)(HWND, int, LPSCROLLINFO, BOOL);
using TShowScrollBar = BOOL(WINAPI*)(HWND, int, BOOL);

// Sets a bar's range, page and position when one of them differs from what
// the bar has: each setting redraws the bar, which a themed bar does whole.
void SetScrollInfoIfChanged(HWND Wnd, int Bar, SCROLLINFO& SI)
{
    SCROLLINFO Now{};
    Now.cbSize = sizeof Now;
    Now.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // The bar is written when GetScrollInfo fails or any of range, page and position differs; an
    // equal bar is left alone and is not redrawn.
    if (GetScrollInfo(Wnd, Bar, &Now) && Now.nMin == SI.nMin && Now.nMax == SI.nMax && Now.nPage == SI.nPage
        && Now.nPos == SI.nPos)
        return;
    SetScrollInfo(Wnd, Bar, &SI, TRUE);
}

// The bar's range and page for a thumb as long as Ratio (below 1) of its
// track; the position is the bar's own until the caller sets it.
SCROLLINFO ProportionalInfo(HWND Wnd, int Bar, float Ratio)
{
    SCROLLINFO SI{};
    SI.cbSize = sizeof SI;
    SI.fMask = SIF_ALL;
    // Reading with SIF_ALL first makes SI carry the bar's current position, which the callers keep
    // when they do not compute one.
    GetScrollInfo(Wnd, Bar, &SI);
    SI.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    SI.nMin = 0;
    // Example: with Ratio 0.5, nMax = trunc(127.5 / 0.5) = 255 and nPage = 129, so the thumb
    // covers 129 of 256 units, about half the track. The largest position, nMax - nPage + 1, is
    // 127.
    SI.nMax = static_cast<int>(std::trunc((Ratio + 127) / (1 - Ratio)));
    // std::max keeps the page from going negative. With Ratio -1 (the fixed part wider than the
    // window), nMax = 63 and the page is 0.
    SI.nPage = static_cast<UINT>(std::max(0, SI.nMax - 126));
    return SI;
}

} // namespace

TGridScrollBars::TGridScrollBars(TProStringGrid& AGrid, IGridCoreHost& AHost) : Grid(AGrid), Host(AHost) {}

// ---------------------------------------------------------------------------
// Flat scroll bars

void TGridScrollBars::ScrollTypeChanged()
{
    // Without a window handle nothing is switched and FFlatBarsActive keeps its value.
    if (!Grid.HandleAllocated())
        return;
    if (Grid.ScrollType == ssNormal) {
        if (auto Un = FlatSB<TUninitFlatSB>("UninitializeFlatSB"))
            Un(Grid.Handle());
        // The flag drops even when UninitializeFlatSB cannot be found.
        FFlatBarsActive = false;
    } else if (auto Init = FlatSB<TInitFlatSB>("InitializeFlatSB")) {
        // When InitializeFlatSB is missing the flag keeps its old value.
        FFlatBarsActive = Init(Grid.Handle()) != FALSE;
    }
    UpdateFlatScrollBars();
}

void TGridScrollBars::UpdateFlatScrollBars()
{
    if (!FFlatBarsActive || !Grid.HandleAllocated())
        return;
    auto Prop = FlatSB<TSetScrollProp>("FlatSB_SetScrollProp");
    auto Info = FlatSB<TSetScrollInfo>("FlatSB_SetScrollInfo");
    auto Show = FlatSB<TShowScrollBar>("FlatSB_ShowScrollBar");
    // All three entry points are needed; if one is missing, the bars are left as they are.
    if (!Prop || !Info || !Show)
        return;
    const int Mode = Grid.ScrollType == ssFlat      ? FSB_FLAT_MODE
                     : Grid.ScrollType == ssEncarta ? FSB_ENCARTA_MODE
                                                    : FSB_REGULAR_MODE;
    Prop(Grid.Handle(), WSB_PROP_VSTYLE, Mode, TRUE);
    Prop(Grid.Handle(), WSB_PROP_HSTYLE, Mode, TRUE);
    // With clNone the bars keep whatever background colour they had.
    if (Grid.ScrollColor != clNone) {
        Prop(Grid.Handle(), WSB_PROP_HBKGCOLOR, static_cast<INT_PTR>(ColorToRGB(Grid.ScrollColor)), TRUE);
        Prop(Grid.Handle(), WSB_PROP_VBKGCOLOR, static_cast<INT_PTR>(ColorToRGB(Grid.ScrollColor)), TRUE);
    }
    Prop(Grid.Handle(), WSB_PROP_CXVSCROLL, Grid.ScrollWidth, TRUE);
    Prop(Grid.Handle(), WSB_PROP_CYHSCROLL, Grid.ScrollWidth, TRUE);
    const TScrollStyle Bars = Grid.ScrollBars();
    // A bar the ScrollBars setting does not allow is not touched at all. An allowed bar is shown
    // only while its rows or columns overflow.
    auto Apply = [&](int Bar, bool Scrolls, bool Allowed) {
        if (!Allowed)
            return;
        if (Scrolls) {
            SCROLLINFO SI{};
            SI.cbSize = sizeof SI;
            SI.fMask = SIF_ALL;
            // The window's own range, page and position are copied into the flat bar, so that both
            // agree.
            GetScrollInfo(Grid.Handle(), Bar, &SI);
            Info(Grid.Handle(), Bar, &SI, TRUE);
        }
        Show(Grid.Handle(), Bar, Scrolls ? TRUE : FALSE);
    };
    // Example: 20 rows, 2 fixed and 15 visible gives 17 < 20, so the vertical bar is shown.
    Apply(SB_VERT, Grid.VisibleRowCount() + Grid.TStringGrid::FixedRows() < Grid.RowCount(),
          Bars == ssVertical || Bars == ssBoth);
    Apply(SB_HORZ, Grid.VisibleColCount() + Grid.TStringGrid::FixedCols() < Grid.ColCount(),
          Bars == ssHorizontal || Bars == ssBoth);
}

// ---------------------------------------------------------------------------
// Proportional thumbs: the window's range is 0 .. 127 for the position, and
// a page of nMax - 126 makes the thumb as long as the visible share.

void TGridScrollBars::SetScrollProportional(bool Value)
{
    Grid.ScrollProportional = Value;
    // Flat bars are taken down only when proportional thumbs are switched off on a normal-style
    // grid. A page of 0 then gives both bars their standard-size thumbs.
    if (!Value && FFlatBarsActive && Grid.ScrollType == ssNormal && Grid.HandleAllocated()) {
        if (auto Un = FlatSB<TUninitFlatSB>("UninitializeFlatSB"))
            Un(Grid.Handle());
        FFlatBarsActive = false;
        SCROLLINFO SI{};
        SI.cbSize = sizeof SI;
        SI.fMask = SIF_PAGE;
        SI.nPage = 0;
        SetScrollInfo(Grid.Handle(), SB_HORZ, &SI, TRUE);
        SetScrollInfo(Grid.Handle(), SB_VERT, &SI, TRUE);
    }
    // Both updates check Grid.ScrollProportional, so after a false Value they return at once.
    UpdateHorzScrollProportion();
    UpdateVertScrollProportion();
}

void TGridScrollBars::UpdateHorzScrollProportion()
{
    if (Grid.IsLoading() || Grid.IsDesigning() || !Grid.ScrollProportional || !Grid.HandleAllocated())
        return;
    const int G = Grid.GridLineWidth();
    int F = G, T = G, L = G;
    for (int i = 0; i < Grid.ColCount(); ++i) {
        if (i < Grid.TStringGrid::FixedCols())
            F += G + Grid.ColWidths(i);
        else
            T += G + Grid.ColWidths(i);
        if (i >= Grid.TStringGrid::FixedCols() && i < Grid.LeftCol())
            L += G + Grid.ColWidths(i);
    }
    const int W = Grid.ClientWidth();
    if (T <= 0)
        return;
    // At a ratio of 0.9999 or more every column fits, and the bar's range is left unchanged.
    const float Ratio = static_cast<float>(W - F) / static_cast<float>(T);
    if (Ratio < 0.9999f) {
        SCROLLINFO SI = ProportionalInfo(Grid.Handle(), SB_HORZ, Ratio);
        if (W < T)
            SI.nPos = static_cast<int>(std::trunc(static_cast<double>(L) / (T - W) * 128));
        SetScrollInfoIfChanged(Grid.Handle(), SB_HORZ, SI);
        UpdateFlatScrollBars();
    }
    // This runs even when the range was not set. Unless the bar is forced on, it is hidden while
    // all columns fit the grid's width or horizontal scrolling is not allowed.
    if (Grid.ScrollBarAlways != saHorz && Grid.ScrollBarAlways != saBoth) {
        const int All = Grid.SumColWidths(0, Grid.ColCount() - 1);
        const bool Allowed = Grid.ScrollBars() == ssHorizontal || Grid.ScrollBars() == ssBoth;
        if (!(All >= Grid.Width() && Allowed))
            ShowScrollBar(Grid.Handle(), SB_HORZ, FALSE);
    }
}

void TGridScrollBars::UpdateVertScrollProportion()
{
    if (Grid.IsLoading() || Grid.IsDesigning() || !Grid.ScrollProportional || !Grid.HandleAllocated())
        return;
    const int G = Grid.GridLineWidth();
    int F = G;
    for (int i = 0; i < Grid.TStringGrid::FixedRows(); ++i)
        F += G + Grid.RowHeights(i);
    // Sums through the grid's cumulative tables: no walk over every row.
    const int Fixed = Grid.TStringGrid::FixedRows();
    const int Rows = Grid.RowCount();
    const int Top = Grid.TopRow();
    // These sums follow the horizontal ones: a leading line, plus one line per row, plus the
    // heights taken from SumRowHeights.
    const int T = G + (Rows > Fixed ? Grid.SumRowHeights(Fixed, Rows - 1) + (Rows - Fixed) * G : 0);
    const int L = G + (Top > Fixed ? Grid.SumRowHeights(Fixed, Top - 1) + (Top - Fixed) * G : 0);
    // The height is the bottom of the host's cell area, not the client height.
    const int H = Host.CellArea().bottom;
    if (T <= 0)
        return;
    const float Ratio = static_cast<float>(H - F) / static_cast<float>(T);
    // Unlike the horizontal update, a fitting grid returns before any hiding.
    if (Ratio >= 0.9999f)
        return;
    SCROLLINFO SI = ProportionalInfo(Grid.Handle(), SB_VERT, Ratio);
    // When all rows fit the height, the position is 127, the end of the range.
    SI.nPos = H < T ? static_cast<int>(std::trunc(static_cast<double>(L) / (T - H) * 128)) : 127;
    SetScrollInfoIfChanged(Grid.Handle(), SB_VERT, SI);
    UpdateFlatScrollBars();
}

// ---------------------------------------------------------------------------
// The thumb's position

String TGridScrollBars::ScrollHintText(bool Horz, int ThumbPos)
{
    const int Fixed = Horz ? Grid.TStringGrid::FixedCols() : Grid.TStringGrid::FixedRows();
    const int Count = Horz ? Grid.ColCount() - Grid.VisibleColCount() - Fixed
                           : Grid.RowCount() - Grid.VisibleRowCount() - Fixed;
    // Count is how far the first scrolling row or column can move. MulDiv scales the thumb
    // position from 0..GridScrollMax to 0..Count with rounding. Example: Count 80 with the thumb
    // halfway gives I = 40, which reads "Row : 42" with 2 fixed rows.
    const int I = MulDiv(ThumbPos, Count, GridScrollMax);
    String Text = (Horz ? "Col : " : "Row : ") + std::to_string(I + Fixed);
    // The hook receives the row or column index and may replace Text.
    if (Grid.OnScrollHint)
        Grid.OnScrollHint(&Grid, I + Fixed, Text);
    return Text;
}

// ---------------------------------------------------------------------------
// Scroll messages

void TGridScrollBars::HandleScroll(TMessage& Message, bool Horz)
{
    const int Code = LOWORD(Message.WParam);
    // The position is read as a signed 16-bit value from the high word.
    const int Pos = static_cast<short>(HIWORD(Message.WParam));
    const TScrollHintType Kind = Grid.ScrollHints;
    const bool Hints = Kind == shBoth || (Horz ? Kind == shHorizontal : Kind == shVertical);
    TGridHints& GridHints = Grid.Hints();
    // The hint hides on SB_ENDSCROLL and is rebuilt on every thumb-track message. LastScrollHint
    // keeps the last text shown.
    if (Hints && Code == SB_ENDSCROLL)
        GridHints.HideScrollHint();
    if (Hints && Code == SB_THUMBTRACK) {
        GridHints.LastScrollHint = ScrollHintText(Horz, Pos);
        GridHints.ShowScrollHint(GridHints.LastScrollHint);
    }
    // With ScrollSynch a thumb drag moves the grid directly and returns early. The base grid, the
    // flat bars and the footer never see that message.
    if (Code == SB_THUMBTRACK && Grid.ScrollSynch) {
        const int Fixed = Horz ? Grid.TStringGrid::FixedCols() : Grid.TStringGrid::FixedRows();
        const int Count = Horz ? Grid.ColCount() - Grid.VisibleColCount() - Fixed
                               : Grid.RowCount() - Grid.VisibleRowCount() - Fixed;
        const int I = MulDiv(Pos, Count, GridScrollMax);
        if (Horz)
            Grid.SetLeftCol(std::clamp(I + Fixed, Fixed, std::max(Fixed, Grid.MaxLeftCol())));
        else
            Grid.SetTopRow(std::clamp(I + Fixed, Fixed, std::max(Fixed, Grid.MaxTopRow())));
        return;
    }
    // The flat bars are updated after the base window procedure has scrolled, so they copy the new
    // position.
    Host.BaseWndProc(Message);
    UpdateFlatScrollBars();
    // Only horizontal scrolling repaints the floating footer.
    if (Horz)
        Grid.RepaintFloatingFooter();
}
