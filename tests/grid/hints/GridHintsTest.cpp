// Cell hints, the HTML hint window and balloon tooltips of the string grid
// in real windows.

#include <gtest/gtest.h>

#include <string>

#include <windows.h>
#include <commctrl.h>

#include "framework/Codepage.h"
#include "framework/HintWindow.h"
#include "grid/core/BalloonSettings.h"
#include "grid/core/CellGraphic.h"
#include "grid/core/FloatingFooter.h"
#include "grid/core/GridCellText.h"
#include "grid/core/HTMLHintWindow.h"
#include "grid/core/PictureContainer.h"
#include "grid/core/ProGrid.h"
#include "tests/support/GuiHarness.h"

namespace {

// Returns the full bounds of the monitor nearest to P, not its work area, so even a point off
// every monitor yields one; the hint window test measures its clamping against these edges.
RECT MonitorOf(POINT P)
{
    MONITORINFO MI{};
    // GetMonitorInfoW needs cbSize set before the call.
    MI.cbSize = sizeof MI;
    GetMonitorInfoW(MonitorFromPoint(P, MONITOR_DEFAULTTONEAREST), &MI);
    return MI.rcMonitor;
}

// A form with a 5 x 6 grid (one fixed row and column) of 80 x 24 cells.
struct HintGrid {
    // Deleted in the destructor; G is placed on it and is not deleted on its own.
    TForm* Form;
    TProStringGrid* G;

    HintGrid()
    {
        // The form is shown and messages are settled before any test asks, so the grid has a
        // window handle and real cell rectangles.
        Form = gui::NewForm(Bounds(40, 40, 460, 240));
        G = gui::PlaceOn<TProStringGrid>(Form, Bounds(4, 4, 430, 190));
        G->SetColCount(5);
        G->SetRowCount(6);
        G->SetDefaultColWidth(80);
        G->SetDefaultRowHeight(24);
        // A fixed font keeps text widths, and with them the hint placements and anchor hit tests,
        // the same on each machine; the negative height is a character height in pixels.
        G->Font()->SetName("Tahoma");
        G->Font()->SetHeight(-11);
        Form->Show();
        gui::Settle();
    }
    ~HintGrid()
    {
        // A hint still open from the test is cancelled before the form and its grid are deleted.
        HintCancel();
        delete Form;
    }
    // Copies are deleted because the destructor deletes Form, and two copies would delete it
    // twice.
    HintGrid(const HintGrid&) = delete;
    HintGrid& operator=(const HintGrid&) = delete;

    // Centre of a cell in the grid's client coordinates, by integer halving: a cell rectangle of
    // (81,25)-(161,49) gives (121,37).
    TPoint Centre(int ACol, int ARow) const
    {
        const TRect R = G->CellRect(ACol, ARow);
        return TPoint{(R.left + R.right) / 2, (R.top + R.bottom) / 2};
    }
    // Hint positions come back in screen coordinates, so expected points are converted the same
    // way.
    TPoint Screen(TPoint P) const
    {
        POINT S{P.x, P.y};
        ClientToScreen(G->Handle(), &S);
        return TPoint{S.x, S.y};
    }

    // Fields copied out of THintInfo after the grid has handled CM_HINTSHOW.
    struct Hint {
        String Text;
        TPoint Pos;
        THintWindowClass Class;
        TColor Color;
    };
    // What the grid answers CM_HINTSHOW with for a point of its client area.
    Hint Ask(TPoint P, const String& Start = "start")
    {
        THintInfo Info;
        Info.HintControl = G;
        // The plain hint window class is the starting value; finding THTMLHintWindow's creator
        // afterwards shows that the grid asked for an HTML hint.
        Info.HintWindowClass = &CreateHintWindow<THintWindow>;
        Info.CursorPos = P;
        // clRed and Start are starting values, so the test can see which fields the grid
        // overwrote: a text still equal to Start means the grid set no hint.
        Info.HintColor = clRed;
        Info.HintStr = Start;
        // Sent synchronously with a pointer to the THintInfo on the stack, which the grid edits in
        // place.
        const LRESULT Answer = SendMessageW(G->Handle(), CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&Info));
        EXPECT_EQ(Answer, 0);
        return Hint{Info.HintStr, Info.HintPos, Info.HintWindowClass, Info.HintColor};
    }
};

// The width of Text in the given font, as GDI measures it.
int MeasuredWidth(const String& Text, const TFont* Font)
{
    // Measures with the screen DC and the font selected; DT_CALCRECT computes the rectangle
    // without drawing, so its right edge from a left of 0 is the width.
    HDC DC = GetDC(nullptr);
    HGDIOBJ Old = SelectObject(DC, Font->Handle());
    const WideString W = StrToWide(Text);
    RECT R{0, 0, 1000, 0};
    // DT_SINGLELINE keeps the text on one line, and DT_NOPREFIX keeps an ampersand counted as a
    // character.
    DrawTextW(DC, W.c_str(), static_cast<int>(W.size()), &R, DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
    // The previous object is selected back before the DC is released.
    SelectObject(DC, Old);
    ReleaseDC(nullptr, DC);
    return R.right;
}

} // namespace

TEST(GridHints, CellHintTextsAndPositions)
{
    HintGrid H;
    TProStringGrid* G = H.G;
    // A colour other than the clRed that Ask starts with, so checking that every answer carries
    // HintColor shows the grid really set it.
    G->HintColor = 0x00E0FFFF;
    G->WriteCellText(1, 1, "<b>bold</b> words");
    G->WriteCellText(2, 1, "short");
    G->WriteCellText(3, 1, "a text far too long for a column of eighty pixels");
    // A wide cell, expected back in its packed form and in the HTML window.
    G->WriteCellText(1, 2, PackWideText(L"\x4F60\x597D wide"));
    G->WriteCellText(1, 0, "Header");
    // A comment graphic on (2,2) gives a hint even with HintShowCells off, placed at the cell's
    // top-right corner.
    TCellGraphic* Comment = G->NewCellGraphic(2, 2);
    Comment->CellType = ctComment;
    Comment->CellText = "a remark";

    // Where the hint's top-left corner lands: TopRight at the cell's top-right corner, Top at its
    // top-left, Below at its bottom-left plus 6 pixels.
    enum PosKind { TopRight, Below, Top };
    struct Case {
        const char* Name;
        bool ShowCells, LargeText, HTMLHint;
        int Col, Row;
        String Text;
        PosKind Pos;
        bool HtmlWindow;
    };
    const Case Cases[] = {
        {"comment without HintShowCells", false, false, false, 2, 2, "a remark", TopRight, false},
        {"plain cell, no hint wanted", false, false, false, 2, 1, "start", Below, false},
        {"HTML cell as plain text", true, false, false, 1, 1, "bold words", Top, false},
        {"HTML cell as HTML", true, false, true, 1, 1, "<b>bold</b> words", Top, true},
        {"wide cell", true, false, false, 1, 2, PackWideText(L"\x4F60\x597D wide"), Top, true},
        {"fixed cell", true, false, false, 1, 0, "start", Below, false},
        {"short text fits", false, true, false, 2, 1, "start", Below, false},
        {"long text does not fit", false, true, false, 3, 1, "a text far too long for a column of eighty pixels",
         Below, false},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        // Each case sets all three switches, so no setting carries over from the previous case.
        G->HintShowCells = C.ShowCells;
        G->HintShowLargeText = C.LargeText;
        G->HTMLHint = C.HTMLHint;
        const auto Got = H.Ask(H.Centre(C.Col, C.Row));
        EXPECT_EQ(gui::Utf8(Got.Text), gui::Utf8(C.Text));
        EXPECT_EQ(Got.Color, G->HintColor);
        // A text still equal to "start" means no hint was set, and then the position is not
        // checked.
        if (C.Text != "start") {
            const TRect R = G->CellRect(C.Col, C.Row);
            // For example, Below on a cell whose bottom is 49 expects the hint at the screen point
            // of client y 55.
            const TPoint Want = H.Screen(C.Pos == TopRight ? TPoint{R.right, R.top}
                                         : C.Pos == Top    ? TPoint{R.left, R.top}
                                                           : TPoint{R.left, R.bottom + 6});
            EXPECT_EQ(Got.Pos.x, Want.x);
            EXPECT_EQ(Got.Pos.y, Want.y);
        }
        EXPECT_EQ(Got.Class == &CreateHintWindow<THTMLHintWindow>, C.HtmlWindow);
        // LastHintCell records the cell that was asked about even when no text was given, as the
        // fixed-cell and short-text cases show.
        EXPECT_EQ(G->Hints().LastHintCell().X, C.Col);
        EXPECT_EQ(G->Hints().LastHintCell().Y, C.Row);
    }

    // Outside the cells only the colour is set.
    G->HintShowCells = true;
    // Five 80-pixel columns and six 24-pixel rows end well before x 425 and y 185, yet the point
    // is still inside the 430 x 190 grid, so it hits no cell.
    const auto Outside = H.Ask(TPoint{425, 185}, "untouched");
    EXPECT_EQ(Outside.Text, "untouched");
    EXPECT_EQ(Outside.Color, G->HintColor);

    // The application's hint event has the last word, except on the last
    // row while the floating footer shows it.
    G->OnGridHint = [](TObject*, int ARow, int ACol, String& Hint) {
        // The event gets the row before the column; the text it writes lists the column first.
        Hint = "event " + std::to_string(ACol) + "," + std::to_string(ARow);
    };
    EXPECT_EQ(H.Ask(H.Centre(2, 1)).Text, "event 2,1");
    G->FloatingFooter()->SetVisible(true);
    // With the floating footer visible, the last of the six rows keeps the Start text, while row 4
    // still takes the event's text.
    EXPECT_EQ(H.Ask(H.Centre(2, 5)).Text, "start");
    EXPECT_EQ(H.Ask(H.Centre(2, 4)).Text, "event 2,4");
}

TEST(GridHints, AnchorTitleUnderTheMouse)
{
    HintGrid H;
    TProStringGrid* G = H.G;
    G->AnchorHint = true;
    G->WriteCellText(1, 1, "<a href=\"http://127.0.0.1/a\" title=\"Go there\">link</a> and text");
    G->WriteCellText(2, 1, "<a href=\"http://127.0.0.1/b\">bare</a>");
    const TRect R1 = G->CellRect(1, 1);
    // Six pixels in from the cell's top-left corner falls on the anchor, which starts the cell's
    // text.
    const TPoint OnLink{R1.left + 6, R1.top + 6};
    const auto Titled = H.Ask(OnLink);
    EXPECT_EQ(Titled.Text, "Go there");
    // The titled hint sits 8 pixels right of the mouse and 16 pixels above it, in screen
    // coordinates.
    EXPECT_EQ(Titled.Pos.x, H.Screen(OnLink).x + 8);
    EXPECT_EQ(Titled.Pos.y, H.Screen(OnLink).y - 16);

    // Past the anchor's text there is no anchor.
    EXPECT_EQ(H.Ask(TPoint{R1.right - 3, R1.bottom - 3}).Text, "start");

    // The anchor is found where it is painted: its text starts below the
    // cell's 2-pixel margin, so the lowest row of its text still counts.
    TBitmap Scratch(1, 1);
    // The scratch canvas measures in the grid's font, the font the cell text is painted in.
    Scratch.Canvas()->Font()->Assign(G->Font());
    const int TextH = Scratch.Canvas()->TextHeight("gh");
    // The last pixel row of the text band: with a TextH of 13 this is top + 14.
    EXPECT_EQ(H.Ask(TPoint{R1.left + 6, R1.top + 2 + TextH - 1}).Text, "Go there");
    EXPECT_EQ(H.Ask(TPoint{R1.left + 6, R1.top + 2}).Text, "start") << "above the text band";

    // Zoomed, the anchor is looked for in the font it is painted in.
    G->LookState().ZoomLevel = 10;
    // Row 1 and column 1 are enlarged so the zoomed text fits inside cell (1,1).
    G->SetRowHeights(1, 80);
    G->SetColWidths(1, 300);
    const TRect Z = G->CellRect(1, 1);
    TFont Zoomed;
    Zoomed.Assign(G->Font());
    // Size raised by 10, the zoom level set above.
    Zoomed.SetSize(Zoomed.Size() + 10);
    Scratch.Canvas()->Font()->Assign(&Zoomed);
    const int LinkW = Scratch.Canvas()->TextWidth("link");
    const int ZoomedH = Scratch.Canvas()->TextHeight("gh");
    // Two pixels inside the right and bottom ends of "link" in the zoomed font, a point beyond
    // where the unzoomed "link" ends, so it only hits when the zoomed font is used.
    EXPECT_EQ(H.Ask(TPoint{Z.left + 2 + LinkW - 2, Z.top + 2 + ZoomedH - 2}).Text, "Go there");
    // The zoom is reset so later asks use the normal font.
    G->LookState().ZoomLevel = 0;

    // Without a title the anchor itself; the event may change it.
    const TRect R2 = G->CellRect(2, 1);
    String Seen;
    // Anchor is passed by reference; Seen keeps the value the grid offered before the event wraps
    // it in angle brackets.
    G->OnAnchorHint = [&](TObject*, int, int, String& Anchor) {
        Seen = Anchor;
        Anchor = "<" + Anchor + ">";
    };
    EXPECT_EQ(H.Ask(TPoint{R2.left + 6, R2.top + 6}).Text, "<http://127.0.0.1/b>");
    EXPECT_EQ(Seen, "http://127.0.0.1/b");
}

TEST(GridHints, HintWindowSizedToTextAndKeptInsideTheMonitor)
{
    // The monitor holding the screen origin, which is the primary monitor.
    const RECT Mon = MonitorOf(POINT{0, 0});
    // A hint window with no owner, driven directly without a grid.
    THTMLHintWindow W(nullptr);
    W.Font()->SetName("Tahoma");
    W.Font()->SetHeight(-11);
    W.SetColor(clInfoBk);
    const String Text = "Hint text here";
    // GDI's width of the text, the reference that the window's own TextWidth is held to.
    const int TextW = MeasuredWidth(Text, W.Font());

    struct Case {
        const char* Name;
        String Hint;
        int X, Y;
        // Horizontal padding added to the text width: 16 for the HTML text and 8 for the wide
        // text.
        int Margin;
    };
    const Case Cases[] = {
        {"HTML text in the open", Text, Mon.left + 20, Mon.top + 30, 16},
        {"HTML text over the right and bottom edges", Text, Mon.right - 10, Mon.bottom - 5, 16},
        {"wide text over the right edge", PackWideText(L"Hint text here"), Mon.right - 3, Mon.top + 40, 8},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        // The 5 x 5 rectangle only supplies the anchor point; the window sizes itself to the text.
        W.ActivateHint(TRect{C.X, C.Y, C.X + 5, C.Y + 5}, C.Hint);
        gui::Settle();
        RECT R;
        GetWindowRect(W.Handle(), &R);
        ASSERT_TRUE(IsWindowVisible(W.Handle()));
        EXPECT_NEAR(W.TextWidth(), TextW, 1);
        // The window is the text width plus the margin wide, and the text height plus 4 tall.
        EXPECT_EQ(R.right - R.left, W.TextWidth() + C.Margin);
        EXPECT_EQ(R.bottom - R.top, W.TextHeight() + 4);
        // The window stays at least 2 pixels inside the monitor's right and bottom edges.
        EXPECT_LE(R.right, Mon.right - 2);
        EXPECT_LE(R.bottom, Mon.bottom - 2);
        // The left edge stays at X when the window fits; otherwise the window shifts until its
        // right edge is Mon.right - 2. For example, X = right - 10 with a 90-pixel window would
        // end at right + 80, so it is moved.
        if (C.X + (R.right - R.left) <= Mon.right) {
            EXPECT_EQ(R.left, C.X);
        } else {
            EXPECT_EQ(R.right, Mon.right - 2);
        }
        if (C.Y + (R.bottom - R.top) > Mon.bottom) {
            EXPECT_EQ(R.bottom, Mon.bottom - 2);
        }
        // Topmost, so the hint shows above the form.
        EXPECT_EQ((GetWindowLongW(W.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0, true);
    }
    // WideCaption holds the text of the last activation, the wide case, converted back to plain
    // characters.
    EXPECT_EQ(gui::Utf8(WideToStr(W.WideCaption())), "Hint text here");
    EXPECT_EQ(GetForegroundWindow() == W.Handle(), false) << "a hint never takes the activation";

    // The raised frame and the background.
    W.ActivateHint(TRect{Mon.left + 20, Mon.top + 30, 0, 0}, Text);
    gui::Settle();
    // The edge pixels check a raised frame: light on the left and top, dark shadow on the right
    // and bottom.
    auto Shot = gui::Capture(W.Handle());
    const int Wd = Shot->Width(), Ht = Shot->Height();
    EXPECT_EQ(gui::PixelAt(Shot.get(), 0, Ht / 2), ColorToRGB(cl3DLight));
    EXPECT_EQ(gui::PixelAt(Shot.get(), Wd / 2, 0), ColorToRGB(cl3DLight));
    EXPECT_EQ(gui::PixelAt(Shot.get(), Wd - 1, Ht / 2), ColorToRGB(cl3DDkShadow));
    EXPECT_EQ(gui::PixelAt(Shot.get(), Wd / 2, Ht - 1), ColorToRGB(cl3DDkShadow));
    // (2,1) lies inside the frame, on the background.
    EXPECT_EQ(gui::PixelAt(Shot.get(), 2, 1), ColorToRGB(clInfoBk));
    // More than 20 pixels inside the frame that differ from the background show that text was
    // drawn.
    EXPECT_GT(gui::CountPixelsNot(Shot.get(), TRect{1, 1, Wd - 1, Ht - 1}, ColorToRGB(clInfoBk)), 20) << "text drawn";
}

TEST(GridHints, RestingMouseShowsTheCellHintInItsWindow)
{
    HintGrid H;
    TProStringGrid* G = H.G;
    // ShowHint, HintShowCells and HTMLHint together make the cell's HTML text the hint, shown in
    // the HTML window.
    G->SetShowHint(true);
    G->HintShowCells = true;
    G->HTMLHint = true;
    G->WriteCellText(1, 1, "<b>Bold</b> and <i>italic</i> hint");
    const TPoint S = H.Screen(H.Centre(1, 1));
    // The system cursor is placed on cell (1,1) before HintShowNow, so the hint shown is that
    // cell's.
    SetCursorPos(S.x, S.y);
    THintWindow* W = HintShowNow(G);
    ASSERT_NE(W, nullptr);
    EXPECT_NE(dynamic_cast<THTMLHintWindow*>(W), nullptr);
    EXPECT_EQ(ActiveHintWindow(), W);
    gui::Settle();
    EXPECT_TRUE(IsWindowVisible(W->Handle()));
    RECT R;
    GetWindowRect(W->Handle(), &R);
    const TRect Cell = G->CellRect(1, 1);
    // The window's left edge is the cell's left edge on screen, the Top placement seen in
    // CellHintTextsAndPositions.
    EXPECT_EQ(R.left, H.Screen(TPoint{Cell.left, Cell.top}).x);
    // Screenshots are saved beside the test program for looking at by eye; nothing is compared
    // against them.
    gui::SaveScreenshot(W->Handle(), gui::BesideProgram("grid-hint-window.png"));
    gui::SaveScreenshot(H.Form, gui::BesideProgram("grid-hint-form.png"));

    // A move inside the cell keeps it; a move to another cell closes it. The
    // move's own point decides: the system's cursor is left on the hinted
    // cell, as it may be when a move is handled after the pointer went on.
    const TPoint Inside = H.Centre(1, 1);
    // Sent rather than posted, so the grid handles the move before the check; Inside.x + 1 stays
    // in the same cell.
    SendMessageW(G->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(Inside.x + 1, Inside.y));
    EXPECT_EQ(ActiveHintWindow(), W) << "a move inside the hinted cell";
    SendMessageW(G->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(H.Centre(3, 3).x, H.Centre(3, 3).y));
    EXPECT_EQ(ActiveHintWindow(), nullptr) << "a move to another cell";
    // Closing the hint also resets the remembered cell to -1.
    EXPECT_EQ(G->Hints().LastHintCell().X, -1);
}

TEST(GridHints, BalloonCreatedAndDestroyedAsItsSettingToggles)
{
    HintGrid H;
    TProStringGrid* G = H.G;
    EXPECT_EQ(G->Hints().BalloonWindow(), nullptr);
    // InitialDelay is set before enabling, and TTM_GETDELAYTIME below then reports 20.
    G->Balloon()->InitialDelay = 20;
    G->Balloon()->SetEnable(true);
    // Enabling creates the tooltip window at once.
    HWND Tip = G->Hints().BalloonWindow();
    ASSERT_NE(Tip, nullptr);
    wchar_t Class[64];
    GetClassNameW(Tip, Class, 64);
    // The common controls' tooltip class, compared without regard to case.
    EXPECT_EQ(lstrcmpiW(Class, L"tooltips_class32"), 0);
    EXPECT_EQ(GetWindowLongW(Tip, GWL_STYLE) & 0x43, 0x43);
    // Owned by the grid's top-level window, as every owned pop-up is.
    EXPECT_EQ(GetWindow(Tip, GW_OWNER), GetAncestor(G->Handle(), GA_ROOT));
    // Exactly one tool is registered with the tooltip.
    EXPECT_EQ(SendMessageW(Tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessageW(Tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 20);

    // Disabling destroys the tooltip window, not just hides it.
    G->Balloon()->SetEnable(false);
    EXPECT_EQ(G->Hints().BalloonWindow(), nullptr);
    EXPECT_FALSE(IsWindow(Tip));

    // Switching on again makes a new window; switching off afterwards lets the next sections start
    // with no balloon.
    G->Balloon()->SetEnable(true);
    EXPECT_NE(G->Hints().BalloonWindow(), nullptr);
    G->Balloon()->SetEnable(false);

    // A grid freed before its form takes its balloon with it (the tooltip
    // belongs to the form's window).
    {
        // Other is deleted before the form, so only the grid's own cleanup can destroy its
        // tooltip.
        auto* Other = new TProStringGrid(H.Form);
        Other->SetParent(H.Form);
        Other->Balloon()->SetEnable(true);
        HWND OtherTip = Other->Hints().BalloonWindow();
        ASSERT_TRUE(IsWindow(OtherTip));
        delete Other;
        EXPECT_FALSE(IsWindow(OtherTip));
    }

    // Enabled while loading: made at the end of loading.
    G->BeginLoading();
    G->Balloon()->SetEnable(true);
    EXPECT_EQ(G->Hints().BalloonWindow(), nullptr);
    G->EndLoading();
    EXPECT_NE(G->Hints().BalloonWindow(), nullptr);
    EXPECT_EQ(GetWindowLongW(G->Hints().BalloonWindow(), GWL_EXSTYLE) & WS_EX_LAYERED, 0) << "opaque by default";

    // Transparency makes the tooltip a layered window of alpha 255 - Transparency.
    G->Balloon()->SetEnable(false);
    // The balloon is switched off and on again so the window is made anew with this Transparency.
    G->Balloon()->Transparency = 100;
    G->Balloon()->SetEnable(true);
    Tip = G->Hints().BalloonWindow();
    ASSERT_NE(Tip, nullptr);
    EXPECT_NE(GetWindowLongW(Tip, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
    BYTE Alpha = 0;
    DWORD LayerFlags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(Tip, nullptr, &Alpha, &LayerFlags));
    // 255 - 100 = 155.
    EXPECT_EQ(Alpha, 155);
    EXPECT_NE(LayerFlags & LWA_ALPHA, 0u);

    // Assign copies Enable without firing the change, and not Transparency.
    TBalloonSettings Copy;
    // Copy starts with Transparency 0, which Assign leaves alone, while Enable and InitialDelay
    // are copied.
    Copy.Assign(G->Balloon());
    EXPECT_TRUE(Copy.Enable());
    EXPECT_EQ(Copy.InitialDelay, 20);
    EXPECT_EQ(Copy.Transparency, 0);
}

TEST(GridHints, BalloonTextAndTitleLimits)
{
    struct Case {
        const char* Name;
        String In, Out;
    };
    const Case Texts[] = {
        {"tabs become blanks", "a\tb\tc", "a b c"},
        {"leading breaks and tabs go", "\r\n\t\r\nline\r\nnext", "line\r\nnext"},
        {"exactly 1024", String(1024, 'x'), String(1024, 'x')},
        {"1025 cut", String(1025, 'y'), String(1021, 'y') + "..."},
        {"only breaks", "\r\n\t", ""},
    };
    // Texts: tabs become blanks, leading breaks and tabs are dropped, and anything over 1024
    // characters is cut to 1021 plus three dots, 1024 in all.
    for (const Case& C : Texts) {
        SCOPED_TRACE(C.Name);
        EXPECT_EQ(BalloonText(C.In), C.Out);
    }
    // Titles keep up to 100 characters; 101 become 97 plus "...", again 100.
    EXPECT_EQ(BalloonTitle(String(100, 't')), String(100, 't'));
    EXPECT_EQ(BalloonTitle(String(101, 't')), String(97, 't') + "...");
}

TEST(GridHints, BalloonAsksTheCellUnderTheMouse)
{
    HintGrid H;
    TProStringGrid* G = H.G;
    // The tags are stripped and the tab becomes a blank, giving "Price list".
    G->WriteCellText(2, 2, "<b>Price</b>\tlist");
    G->Balloon()->TextColor = clBlue;
    G->Balloon()->SetEnable(true);
    HWND Tip = G->Hints().BalloonWindow();
    ASSERT_NE(Tip, nullptr);

    // Moves the real cursor to the cell's centre, then sends the TTN_GETDISPINFOW the tooltip
    // would send, with the grid's handle as the tool id; a null lpszText means the grid gave no
    // text.
    auto AskAt = [&](int ACol, int ARow) {
        const TPoint S = H.Screen(H.Centre(ACol, ARow));
        SetCursorPos(S.x, S.y);
        NMTTDISPINFOW Info{};
        Info.hdr.hwndFrom = Tip;
        Info.hdr.idFrom = reinterpret_cast<UINT_PTR>(G->Handle());
        Info.hdr.code = TTN_GETDISPINFOW;
        SendMessageW(G->Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&Info));
        return Info.lpszText ? WideString(Info.lpszText) : WideString(L"<none>");
    };

    EXPECT_EQ(AskAt(2, 2), L"Price list");
    EXPECT_EQ(G->Hints().LastBalloonCell().X, 2);
    // Without an event the title is a single blank.
    EXPECT_EQ(G->Hints().LastBalloonTitle(), " ");
    // TextColor is handed to the tooltip as its text colour.
    EXPECT_EQ(SendMessageW(Tip, TTM_GETTIPTEXTCOLOR, 0, 0), static_cast<LRESULT>(ColorToRGB(clBlue)));
    // RTF text is reduced to its plain text for the balloon.
    G->WriteCellText(3, 2, "{\\rtf1\\ansi{\\fonttbl{\\f0 Tahoma;}}\\f0 Rich \\b text\\b0}");
    EXPECT_EQ(AskAt(3, 2), L"Rich text");

    // The event may change everything; a text longer than the buffer is cut.
    int Icon = -1;
    // The event receives the icon the grid proposes, 1 here, and may replace the title, the text
    // and the icon.
    G->OnCellBalloon = [&](TObject*, int ACol, int ARow, String& Title, String& Text, int& AIcon) {
        Icon = AIcon;
        Title = String(120, 'T');
        Text = ACol == 3 ? String(5000, 'z') : "cell " + std::to_string(ACol) + "," + std::to_string(ARow);
        AIcon = 9;
    };
    EXPECT_EQ(AskAt(1, 3), L"cell 1,3");
    EXPECT_EQ(Icon, 1);
    // The 120-character title is cut to 97 plus three dots.
    EXPECT_EQ(G->Hints().LastBalloonTitle(), String(97, 'T') + "...");
    // Column 3's 5000 characters come back cut to 1024 with no dots added.
    EXPECT_EQ(AskAt(3, 3), WideString(1024, L'z'));

    // Disabled balloons answer nothing.
    G->Balloon()->SetEnable(false);
    // The message is still handled, but a disabled balloon leaves lpszText null.
    EXPECT_EQ(AskAt(2, 2), L"<none>");
}

TEST(GridHints, BalloonShowsOverTheGrid)
{
    HintGrid H;
    TProStringGrid* G = H.G;
    G->WriteCellText(1, 1, "Balloon text of this cell");
    // A short delay so the balloon appears quickly.
    G->Balloon()->InitialDelay = 10;
    G->OnCellBalloon = [](TObject*, int, int, String& Title, String&, int&) { Title = "Cell"; };
    G->Balloon()->SetEnable(true);
    HWND Tip = G->Hints().BalloonWindow();
    ASSERT_NE(Tip, nullptr);
    const TPoint C = H.Centre(1, 1);
    const TPoint S = H.Screen(C);
    SetCursorPos(S.x, S.y);
    // The tooltip watches the grid's mouse messages itself (it subclasses
    // the grid window); each movement restarts its delay, so the mouse
    // moves once and rests.
    PostMessageW(G->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(C.x, C.y));
    // Pumps messages for up to 10 seconds until the tooltip becomes visible.
    const bool Shown = gui::PumpUntil([&] { return IsWindowVisible(Tip) != 0; }, 10000);
    ASSERT_TRUE(Shown) << "the balloon appears over the cell";
    EXPECT_EQ(G->Hints().LastBalloonCell().X, 1);
    // 200 ms more pumping lets the balloon settle before its rectangle is read.
    gui::PumpFor(200);
    RECT R;
    GetWindowRect(Tip, &R);
    RECT F;
    GetWindowRect(H.Form->Handle(), &F);
    // The screenshot covers the form and the balloon.
    gui::SaveScreenshot(Tip, gui::BesideProgram("grid-balloon.png"));
    gui::SaveScreenshot(H.Form, gui::BesideProgram("grid-balloon-form.png"));
    // More than 20 pixels wide shows the balloon was laid out with its text.
    EXPECT_GT(R.right - R.left, 20);
}

TEST(GridHints, DatePickerChangeReportsTheDate)
{
    HintGrid H;
    TProStringGrid* G = H.G;
    // The focused cell, (2,3), is the one the change is reported for.
    G->FocusCell(2, 3, true);
    int Col = -1, Row = -1;
    double Value = -1;
    G->OnDateTimeChange = [&](TObject*, int ACol, int ARow, double ADateTime) {
        Col = ACol;
        Row = ARow;
        Value = ADateTime;
    };
    NMDATETIMECHANGE N{};
    // The notification looks as if it came from the grid itself.
    N.nmhdr.hwndFrom = G->Handle();
    N.nmhdr.code = DTN_DATETIMECHANGE;
    N.st.wYear = 2000;
    N.st.wMonth = 1;
    N.st.wDay = 2;
    N.st.wHour = 12;
    SendMessageW(G->Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&N));
    EXPECT_EQ(Col, 2);
    EXPECT_EQ(Row, 3);
    // A day count with the time of day as a fraction, so 12 o'clock adds .5.
    EXPECT_DOUBLE_EQ(Value, 36527.5);
    // A zero year makes the grid report 0.
    N.st.wYear = 0;
    SendMessageW(G->Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&N));
    EXPECT_EQ(Value, 0);
}

TEST(GridHints, ContainerLinkForgottenWhenTheContainerGoes)
{
    // The form hangs off the global Application and is deleted at the end, together with the grid.
    auto* Form = new TForm(Application);
    auto* G = new TProStringGrid(Form);
    auto* Container = new TPictureContainer(Form);
    G->PictureContainer = Container;
    // Deleting the linked container must clear the grid's pointer to it, so no dangling reference
    // remains.
    delete Container;
    EXPECT_EQ(G->PictureContainer, nullptr);
    delete Form;
}
