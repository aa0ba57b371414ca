// The grid's hints part: cell hints, the HTML hint window, balloon
// tooltips, the scroll hint and the anchor hit test of HTML cells.
#include "grid/core/GridHints.h"

#include <algorithm>

#include <commctrl.h>
#include <windowsx.h>

#include "framework/Codepage.h"
#include "framework/CommonControls.h"
#include "grid/core/FloatingFooter.h"
#include "grid/core/GridCellText.h"
#include "grid/core/HTMLHintWindow.h"
#include "grid/core/HtmlRender.h"
#include "grid/core/HtmlStrip.h"
#include "grid/core/ProGrid.h"

namespace {

constexpr int BalloonTextLimit = 1024;
constexpr int BalloonTitleLimit = 100;

// The plain text of a cell for a balloon.
String BalloonCellText(const String& Text, bool EnableHTML)
{
    // Each stored kind is reduced to what a plain tooltip can show. HTML is stripped, packed wide
    // text is unpacked and converted to 8-bit, and rich text gives its plain text. Any other text
    // passes through unchanged.
    switch (GetCellTextKind(Text, EnableHTML)) {
    case ctkHtml: return HtmlToPlainText(Text);
    case ctkWide: return WideToStr(UnpackWideText(Text));
    case ctkRtf: return RtfPlainText(Text);
    default: return Text;
    }
}

} // namespace

// Leading tabs, CRs and LFs are dropped, and the remaining tabs become spaces, so "\t\nab\tc"
// gives "ab c". Text longer than BalloonTextLimit is cut. For example, 1500 characters become the
// first 1021 plus "...", which is exactly 1024.
String BalloonText(const String& Text)
{
    const std::size_t First = Text.find_first_not_of("\t\r\n");
    String S = First == String::npos ? String() : Text.substr(First);
    std::replace(S.begin(), S.end(), '\t', ' ');
    if (static_cast<int>(S.size()) > BalloonTextLimit)
        S = S.substr(0, BalloonTextLimit - 3) + "...";
    return S;
}

// Titles over BalloonTitleLimit keep their first 97 characters plus "...", so the result is at
// most 100.
String BalloonTitle(const String& Title)
{
    if (static_cast<int>(Title.size()) > BalloonTitleLimit)
        return Title.substr(0, BalloonTitleLimit - 3) + "...";
    return Title;
}

TGridHints::TGridHints(TProStringGrid& AGrid) : G(AGrid), FBalloon(std::make_unique<TBalloonSettings>())
{
    // Toggling the balloon setting's Enable reaches BalloonEnableChanged, which makes or destroys
    // the tooltip window.
    FBalloon->OnEnableChange = [this](TObject*) { BalloonEnableChanged(); };
}

TGridHints::~TGridHints() = default;

// ---------------------------------------------------------------------------
// Messages

bool TGridHints::Message(TMessage& Message)
{
    switch (Message.Msg) {
    // Returning false leaves the move to the grid's own handling as well. The hint-show message is
    // answered entirely here.
    case WM_MOUSEMOVE: MouseMoved(TPoint{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)}); return false;
    case CM_HINTSHOW: CMHintShow(Message); return true;
    case WM_NOTIFY: return WMNotify(Message);
    default: return false;
    }
}

// A hint or balloon of one cell closes when the pointer moves to another.
// P is the move's own point in client coordinates: asking the system for the
// cursor instead would cost a round trip to Wine's server at every move.
void TGridHints::MouseMoved(TPoint P)
{
    int ACol = -1, ARow = -1;
    G.MouseToCell(P.x, P.y, ACol, ARow);
    if (FLastHintCell.X >= 0 && FLastHintCell.Y >= 0 && (FLastHintCell.X != ACol || FLastHintCell.Y != ARow)) {
        HintCancel();
        FLastHintCell = TGridCoord{-1, -1};
    }
    // While balloons are on and the tooltip exists, a move onto any cell other than the one last
    // answered hides the balloon. The next display request then asks for the new cell's text.
    if (FBalloon->Enable() && FTooltipWnd && (FLastBalloonCell.X != ACol || FLastBalloonCell.Y != ARow)) {
        SendMessageW(FTooltipWnd, TTM_POP, 0, 0);
        FLastBalloonCell = TGridCoord{-1, -1};
    }
    if (G.ShowHint())
        HintMouseMove(&G);
}

void TGridHints::CMHintShow(TMessage& Message)
{
    auto* Info = reinterpret_cast<THintInfo*>(Message.LParam);
    // The hint comes through the grid's GetCellHint, so a grid class that overrides it still
    // decides the hint.
    G.GetCellHint(Info->CursorPos, Info->HintPos, Info->HintWindowClass, Info->HintColor, Info->HintStr);
    Message.Result = 0;
}

bool TGridHints::WMNotify(TMessage& Message)
{
    auto* Header = reinterpret_cast<NMHDR*>(Message.LParam);
    switch (static_cast<int>(Header->code)) {
    case -520:   // TTN_GETDISPINFOA
    case -530:   // TTN_GETDISPINFOW
        // Only the balloon's own tooltip is answered here.
        if (Header->hwndFrom != FTooltipWnd || !FTooltipWnd)
            return false;
        if (FBalloon->Enable())
            BalloonDispInfo(reinterpret_cast<tagNMTTDISPINFOW*>(Header), static_cast<int>(Header->code) == -530);
        return true;
    // The show and pop notifications are claimed without doing anything further.
    case -521:   // TTN_SHOW
    case -522:   // TTN_POP
        return true;
    case -759: { // DTN_DATETIMECHANGE: reported, then handled as usual
        const auto* Change = reinterpret_cast<NMDATETIMECHANGE*>(Header);
        if (G.OnDateTimeChange) {
            // A picker change with a zero year, month or day is reported with Value 0. Otherwise
            // the date becomes an OLE automation date. The copy exists because
            // SystemTimeToVariantTime takes a non-const pointer.
            double Value = 0;
            const SYSTEMTIME& St = Change->st;
            if (St.wYear != 0 && St.wMonth != 0 && St.wDay != 0) {
                SYSTEMTIME Copy = St;
                SystemTimeToVariantTime(&Copy, &Value);
            }
            G.OnDateTimeChange(&G, G.Col(), G.Row(), Value);
        }
        // Returning false lets the date picker's notification still reach its usual handling.
        return false;
    }
    default: return false;
    }
}

// ---------------------------------------------------------------------------
// Cell hints

// A cell's text as a hint: wide text as stored (the hint window decodes
// it), HTML as it stands with HTMLHint, otherwise reduced to plain text.
String TGridHints::HintCellText(int RealCol, int ARow)
{
    const String Text = G.ReadCellText(RealCol, ARow);
    if (G.HTMLHint || GetCellTextKind(Text, false) == ctkWide)
        return Text;
    return HtmlToPlainText(Text);
}

void TGridHints::CellHint(TPoint CursorPos, TPoint& HintPos, THintWindowClass& HintWinClass, TColor& AHintColor,
                          String& HintStr)
{
    // Sources are applied in order, each later one overriding the text or position of the earlier.
    // The order is the cell comment, then the anchor title, then the cell text (HintShowCells),
    // then text too large for the cell. Finally the grid's DoGridHint event may change the result,
    // except on a visible floating footer's row.
    AHintColor = G.HintColor;
    int ACol = -1, ARow = -1;
    G.MouseToCell(CursorPos.x, CursorPos.y, ACol, ARow);
    HintGridFontName = G.Font()->Name();
    // Outside any cell, HintStr stays as the caller passed it and no cell is recorded.
    if (ACol < 0 || ARow < 0)
        return;

    // Recording the cell lets MouseMoved cancel this hint as soon as the pointer leaves it.
    FLastHintCell = TGridCoord{ACol, ARow};
    const TRect R = G.CellRect(ACol, ARow);
    const int RCol = G.RealColIndex(ACol);
    // By default the hint sits 6 pixels below the cell. A comment moves it to the cell's top-right
    // corner.
    TPoint Pos{R.left, R.bottom + 6};
    String Comment;
    if (G.GetCellComment(ACol, ARow, Comment)) {
        HintStr = Comment;
        Pos = TPoint{R.right, R.top};
    }

    const String Text = G.ReadCellText(RCol, ARow);
    if (G.AnchorHint && G.EnableHTML && GetCellTextKind(Text, true) == ctkHtml) {
        String Anchor, Title;
        if (AnchorAt(ACol, ARow, CursorPos, Anchor, Title)) {
            String Shown = Title.empty() ? Anchor : Title;
            if (G.OnAnchorHint)
                G.OnAnchorHint(&G, ARow, ACol, Shown);
            HintStr = Shown;
            // An anchor hint sits 8 pixels right of and 16 pixels above the pointer.
            Pos = TPoint{CursorPos.x + 8, CursorPos.y - 16};
        }
    }

    // A normal cell lies outside the fixed columns and rows, the right fixed columns and the
    // footer rows.
    const bool NormalCell = ACol >= G.TStringGrid::FixedCols() && ARow >= G.TStringGrid::FixedRows() &&
                            ACol < G.ColCount() - G.FixedRightCols() && ARow < G.RowCount() - G.FixedFooters();
    if (G.HintShowCells && NormalCell) {
        Pos.y = R.top;
        HintStr = HintCellText(RCol, ARow);
    }

    const TPoint Size = G.GetCellTextSize(RCol, ARow, true);
    // Size is the text measured with wrapping. The hint shows the text when it is wider than the
    // column or taller than the row.
    if (G.HintShowLargeText && (G.ColWidths(ACol) < Size.x || G.RowHeights(ARow) < Size.y))
        HintStr = HintCellText(RCol, ARow);

    const bool FooterRow = G.FloatingFooter()->Visible() && ARow == G.RowCount() - 1;
    if (!FooterRow) {
        WideString Wide;
        G.DoGridHint(ACol, ARow, HintStr, Wide);
    }

    // Wide or HTML hint text needs the HTML hint window; other text keeps the class it came with.
    if (IsWideHintText(HintStr) || GetCellTextKind(HintStr, true) == ctkHtml)
        HintWinClass = &CreateHintWindow<THTMLHintWindow>;
    POINT P{Pos.x, Pos.y};
    ::ClientToScreen(G.Handle(), &P);
    HintPos = TPoint{P.x, P.y};
}

// The layout is hit-tested as painted (see MirroredX); the rectangles found
// come back in client coordinates.
bool TGridHints::AnchorAt(int ACol, int ARow, TPoint P, String& Anchor, String& Title, THtmlDrawResult* Found)
{
    const String Text = G.ReadCellText(G.RealColIndex(ACol), ARow);
    // The rectangle the cell's HTML is painted in: the cell less its text
    // margins (2 pixels each way), its left edge one pixel further left.
    TRect R = G.MirroredRect(G.CellRect(ACol, ARow));
    // The net shift is one pixel, so a cell whose left edge is at 10 is hit-tested from 11.
    R.left += 2 - 1;
    R.right -= 2;
    R.top += 2;
    THtmlDrawParams Params;
    Params.HitX = G.MirroredX(P.x);
    Params.Mirrored = G.UseRightToLeftAlignment();
    Params.HitY = P.y;
    // HitTestOnly lays the HTML out at the hit point without painting it.
    Params.HitTestOnly = true;
    Params.PictureCache = G.Painter().PictureCache();
    Params.PictureContainer = G.PictureContainer;
    Params.ImageList = G.GridImages;
    Params.AnchorColor = G.URLColor;
    THtmlDrawResult Result;
    // The cell's own font, grown by the zoom level, as the cell is painted.
    TGridDrawState State = 0;
    TResolvedCellColors Colors;
    TBrush CellBrush;
    TFont CellFont;
    G.ResolveCellColors(ACol, ARow, State, false, false, true, &CellBrush, &CellFont, Colors);
    if (G.LookState().ZoomLevel != 0)
        CellFont.SetSize(CellFont.Size() + G.LookState().ZoomLevel);
    TBitmap Scratch(1, 1);
    // Without a canvas handle, a 1x1 scratch bitmap gives a device context to measure text on. The
    // canvas font is restored afterwards so later painting is unaffected.
    TCanvas* Cv = G.Canvas()->HandleAllocated() ? G.Canvas() : Scratch.Canvas();
    TFont Keep;
    Keep.Assign(Cv->Font());
    Cv->Font()->Assign(&CellFont);
    const bool Hit = DrawHtmlText(Cv, Text, R, Params, Result);
    Cv->Font()->Assign(&Keep);
    // Found is filled even when nothing is hit, with its rectangles mapped back from mirrored to
    // client coordinates.
    if (Found) {
        *Found = Result;
        Found->AnchorRect = G.MirroredRect(Result.AnchorRect);
        Found->ControlRect = G.MirroredRect(Result.ControlRect);
    }
    if (!Hit)
        return false;
    Anchor = Result.HitAnchor;
    Title = Result.AnchorTitle;
    // True needs both a hit and a non-empty anchor, so a hit on a form control alone returns
    // false.
    return !Anchor.empty();
}

// ---------------------------------------------------------------------------
// Balloons

void TGridHints::SetupBalloon()
{
    // The tooltip is made once. It needs a grid window, or at least a parent that lets the grid's
    // handle be made.
    if (FTooltipWnd || (!G.HandleAllocated() && !G.Parent()))
        return;
    InitCommonControlClasses(ICC_WIN95_CLASSES);
    FTooltipWnd = CreateWindowExW(0, L"Tooltips_Class32", nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX | TTS_BALLOON,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, G.Handle(), nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    if (!FTooltipWnd)
        return;
    SetWindowPos(FTooltipWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    TOOLINFOW Tool{};
    Tool.cbSize = sizeof Tool;
    // The whole client area is one tool identified by the grid's window. TTF_SUBCLASS lets the
    // tooltip see the grid's mouse messages itself.
    Tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    Tool.hwnd = G.Handle();
    Tool.uId = reinterpret_cast<UINT_PTR>(G.Handle());
    GetClientRect(G.Handle(), &Tool.rect);
    // The text callback makes the tooltip ask through TTN_GETDISPINFO each time it shows, which
    // BalloonDispInfo answers.
    Tool.lpszText = LPSTR_TEXTCALLBACKW;
    SendMessageW(FTooltipWnd, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&Tool));
    SendMessageW(FTooltipWnd, TTM_SETTITLEW, 3, reinterpret_cast<LPARAM>(L"ToolTipText"));
    // A delay of -1 keeps the tooltip's default.
    if (FBalloon->InitialDelay != -1)
        SendMessageW(FTooltipWnd, TTM_SETDELAYTIME, TTDT_INITIAL, FBalloon->InitialDelay);
    if (FBalloon->ReshowDelay != -1)
        SendMessageW(FTooltipWnd, TTM_SETDELAYTIME, TTDT_RESHOW, FBalloon->ReshowDelay);
    if (FBalloon->AutoHideDelay != -1)
        SendMessageW(FTooltipWnd, TTM_SETDELAYTIME, TTDT_AUTOPOP, FBalloon->AutoHideDelay);
    if (FBalloon->Transparency != 0) {
        using TSetLayered = BOOL(WINAPI*)(HWND, COLORREF, BYTE, DWORD);
        // SetLayeredWindowAttributes is looked up at run time. If it is not found, the tooltip
        // stays opaque.
        auto SetLayered = reinterpret_cast<TSetLayered>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetLayeredWindowAttributes")));
        if (SetLayered) {
            SetWindowLongPtrW(FTooltipWnd, GWL_EXSTYLE, GetWindowLongPtrW(FTooltipWnd, GWL_EXSTYLE) | WS_EX_LAYERED);
            // Transparency is subtracted from full opacity, so a Transparency of 55 gives an alpha
            // of 200.
            SetLayered(FTooltipWnd, 0, static_cast<BYTE>(255 - FBalloon->Transparency), LWA_ALPHA);
        }
    }
}

void TGridHints::DestroyBalloon()
{
    if (FTooltipWnd) {
        DestroyWindow(FTooltipWnd);
        // Clearing the handle lets a later SetupBalloon make a new tooltip.
        FTooltipWnd = nullptr;
    }
}

void TGridHints::BalloonEnableChanged()
{
    // Enable changes during loading neither make nor destroy the tooltip.
    if (G.IsLoading())
        return;
    if (FBalloon->Enable())
        SetupBalloon();
    else
        DestroyBalloon();
}

void TGridHints::BalloonDispInfo(tagNMTTDISPINFOW* Info, bool WideNotify)
{
    POINT P;
    // The notification carries no point, so the cell under the cursor is found from the system's
    // cursor position.
    GetCursorPos(&P);
    ::ScreenToClient(G.Handle(), &P);
    int ACol = -1, ARow = -1;
    G.MouseToCell(P.x, P.y, ACol, ARow);
    String Text;
    if (ACol >= 0 && ARow >= 0)
        Text = BalloonCellText(G.ReadCellText(G.RealColIndex(ACol), ARow), G.EnableHTML);
    Text = BalloonText(Text);
    String Title;
    int Icon = 1;
    if (Title.empty())
        Title = " ";
    // The event may change the title, text and icon for the cell, including (-1, -1) when the
    // cursor is outside the cells.
    if (G.OnCellBalloon)
        G.OnCellBalloon(&G, ACol, ARow, Title, Text, Icon);
    FLastBalloonCell = TGridCoord{ACol, ARow};

    // The tooltip reads the text from the part's buffer; a text the event
    // made longer than the buffer is cut to it.
    if (WideNotify) {
        WideString W = StrToWide(Text);
        // The buffers are members so the pointer handed to the tooltip stays valid after return.
        // Each holds 1024 characters plus the terminator.
        if (W.size() >= FBalloonTextW.size())
            W.resize(FBalloonTextW.size() - 1);
        std::copy(W.begin(), W.end(), FBalloonTextW.begin());
        FBalloonTextW[W.size()] = 0;
        Info->lpszText = FBalloonTextW.data();
    } else {
        if (Text.size() >= FBalloonTextA.size())
            Text.resize(FBalloonTextA.size() - 1);
        std::copy(Text.begin(), Text.end(), FBalloonTextA.begin());
        FBalloonTextA[Text.size()] = 0;
        reinterpret_cast<NMTTDISPINFOA*>(Info)->lpszText = FBalloonTextA.data();
    }
    Title = BalloonTitle(Title);
    FLastBalloonTitle = Title;
    if (FBalloon->TextColor != clNone)
        SendMessageW(FTooltipWnd, TTM_SETTIPTEXTCOLOR, ColorToRGB(FBalloon->TextColor), 0);
    if (FBalloon->BackgroundColor != clNone)
        SendMessageW(FTooltipWnd, TTM_SETTIPBKCOLOR, ColorToRGB(FBalloon->BackgroundColor), 0);
    // Icon values outside 0..3 are replaced by 0.
    if (Icon < 0 || Icon > 3)
        Icon = 0;
    const WideString WTitle = StrToWide(Title);
    SendMessageW(FTooltipWnd, TTM_SETTITLEW, static_cast<WPARAM>(Icon), reinterpret_cast<LPARAM>(WTitle.c_str()));
}

// ---------------------------------------------------------------------------
// The scroll hint

// The position hint: measured at most 100 pixels wide, in HintColor, its
// top-left 10 pixels right of the cursor.
void TGridHints::ShowScrollHint(const String& Text)
{
    // The scroll hint's window is made on first use and reused for every later position.
    if (!FScrollHintWindow)
        FScrollHintWindow = std::make_unique<THTMLHintWindow>(nullptr);
    FScrollHintWindow->SetColor(G.HintColor);
    TRect R = FScrollHintWindow->CalcHintRect(100, Text, nullptr);
    POINT P{};
    GetCursorPos(&P);
    OffsetRect(&R, P.x + 10, P.y);
    FScrollHintWindow->ActivateHint(R, Text);
}

void TGridHints::HideScrollHint()
{
    if (FScrollHintWindow)
        FScrollHintWindow->ReleaseHandle();
}
