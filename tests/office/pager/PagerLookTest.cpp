// The pages' own looks, the page's rounded corners and its join line beside
// shaped tabs, the focused active tab, and the tab hints.

#include <gtest/gtest.h>

#include <cstdlib>

#include "framework/Application.h"
#include "framework/HintWindow.h"
#include "office/OfficeColors.h"
#include "office/PagerDrawing.h"
#include "office/ProOfficePage.h"
#include "office/ProOfficePager.h"
#include "tests/support/GuiHarness.h"

namespace {

// Converts a TColor, which may be a system colour, to the plain RGB value that captured pixels are
// compared against.
COLORREF Rgb(TColor C) { return ColorToRGB(C); }

// True when each of the red, green and blue channels of A and B differs by at most Tolerance;
// channels 100 and 130 pass with a Tolerance of 40 but fail with 20.
bool Near(COLORREF A, COLORREF B, int Tolerance)
{
    return std::abs(GetRValue(A) - GetRValue(B)) <= Tolerance && std::abs(GetGValue(A) - GetGValue(B)) <= Tolerance &&
           std::abs(GetBValue(A) - GetBValue(B)) <= Tolerance;
}

// A form with a pager holding three pages and the middle one active, so tab 1 is the selected tab
// with a neighbour on each side and tab 2 is the last tab.
class PagerLook : public ::testing::Test {
protected:
    void SetUp() override
    {
        Form = gui::NewForm(Bounds(40, 40, 520, 320));
        Pager = gui::PlaceOn<TProOfficePager>(Form, Bounds(10, 10, 480, 260));
        const char* Captions[] = {"通道一", "通道二", "通道三"};
        for (const char* C : Captions) {
            auto* P = new TProOfficePage(Form);
            P->SetCaption(C);
            P->SetPager(Pager);
            Pages.push_back(P);
        }
        Pager->SetActivePageIndex(1);
        Form->Show();
        gui::Settle();
    }
    void TearDown() override { delete Form; }

    // Invalidates the pager and every page, then lets painting finish before capturing, so the
    // bitmap shows the current settings rather than an earlier paint; its coordinates are the
    // pager's client coordinates.
    std::unique_ptr<TBitmap> Shot()
    {
        Pager->Invalidate();
        for (TProOfficePage* P : Pages)
            P->Invalidate();
        gui::Settle();
        return gui::CaptureControl(Pager);
    }

    TForm* Form = nullptr;
    TProOfficePager* Pager = nullptr;
    std::vector<TProOfficePage*> Pages;
};

TEST_F(PagerLook, APageTakesItsOwnTabLookOnlyWhileItAsks)
{
    const TColor Own = static_cast<TColor>(0x2040C0);
    // Only the selected colours and their mirror halves are set, each with clNoneColor as its To
    // colour, so the selected tab is expected in one flat colour that a single pixel can check.
    TTabAppearance* A = Pages[1]->TabAppearance();
    A->SetColorSelected(Own);
    A->SetColorSelectedTo(clNoneColor);
    A->SetColorMirrorSelected(Own);
    A->SetColorMirrorSelectedTo(clNoneColor);
    const TRect T = Pager->GetTabRect(1);
    // Left of the caption, in the upper and the lower half of the tab, clear
    // of the light line and the inner lines.
    const int X = T.left + 3;
    const int Ys[] = {T.top + 2, T.top + (T.bottom - T.top) / 2 + 2};
    // The page's colours are already set but not yet asked for, so neither sample row may show
    // them.
    auto S = Shot();
    for (int Y : Ys)
        EXPECT_NE(gui::PixelAt(S.get(), X, Y), Rgb(Own)) << "styler's look at row " << Y;
    Pages[1]->SetUseTabAppearance(true);
    S = Shot();
    for (int Y : Ys)
        EXPECT_EQ(gui::PixelAt(S.get(), X, Y), Rgb(Own)) << "own look at row " << Y;
    // The strip behind the tabs stays the styler's.
    const TRect Last = Pager->GetTabRect(2);
    // 20 pixels right of the last tab, at row 8, lies strip background, which must still match the
    // current styler's background after the page takes its own look.
    EXPECT_EQ(gui::PixelAt(S.get(), Last.right + 20, 8),
              Rgb(Pager->CurrentStyler()->TabAppearance()->BackGround()->Color()));
    // A change of the page's look repaints the tab.
    A->SetColorSelected(static_cast<TColor>(0x10A010));
    A->SetColorMirrorSelected(static_cast<TColor>(0x10A010));
    // No Shot here: the pager is not invalidated, so the new colour has to arrive through the
    // page's own change handling.
    gui::Settle();
    S = gui::CaptureControl(Pager);
    EXPECT_EQ(gui::PixelAt(S.get(), X, Ys[0]), Rgb(static_cast<TColor>(0x10A010)));
}

TEST_F(PagerLook, APageTakesItsOwnPageLookAndColour)
{
    const TColor Own = static_cast<TColor>(0x30A0E0);
    const TColor Edge = static_cast<TColor>(0x800000);
    // Flat fill with a distinct border colour, so fill, border and the blended inner border can
    // each be told apart by one pixel.
    TVistaBackground* A = Pages[1]->PageAppearance();
    A->SetColor(Own);
    A->SetColorTo(clNoneColor);
    A->SetColorMirror(Own);
    A->SetColorMirrorTo(clNoneColor);
    A->SetBorderColor(Edge);
    Pages[1]->SetUsePageAppearance(true);
    auto S = Shot();
    const TRect P = Pager->GetPageRect();
    const TRect T = Pager->GetTabRect(1);
    const int M = Pager->PageMargin();
    // Color follows the page appearance, so child controls that take the parent's colour match the
    // page.
    EXPECT_EQ(Pages[1]->Color(), Own) << "children taking the parent's colour match the page";
    EXPECT_EQ(gui::PixelAt(S.get(), P.left + 100, P.top + 60), Rgb(Own));
    EXPECT_EQ(gui::PixelAt(S.get(), P.left + 200, P.bottom - 1), Rgb(Edge)) << "border";
    // One pixel inside the left edge is the inner light border: white blended with the border
    // colour by the styler's BorderBlend.
    EXPECT_EQ(gui::PixelAt(S.get(), P.left + 1, P.top + 60),
              Rgb(BlendColors(0xFFFFFF, Edge, Pager->CurrentStyler()->BorderBlend())))
        << "inner light border";
    // The join line runs from the tab's left less the margin.
    EXPECT_EQ(gui::PixelAt(S.get(), P.left + T.left - M, P.top), Rgb(Own));
    // The pixel just left of the join line is border again, which pins the line's start to exactly
    // T.left - M within the page.
    EXPECT_EQ(gui::PixelAt(S.get(), P.left + T.left - M - 1, P.top), Rgb(Edge));
}

TEST_F(PagerLook, TheJoinLineStaysInsideTheSlopesOfShapedTabs)
{
    // StartIn and EndIn below are the insets expected at this rounding; a ramp moves the line in
    // by 5 more pixels than the rectangle at its sloped end.
    Pager->TabSettings()->SetRounding(8);   // r = 4
    const TRect P = Pager->GetPageRect();
    const COLORREF PageColor = Rgb(Pager->CurrentStyler()->PageAppearance()->Color());
    const int M = Pager->PageMargin();
    const struct {
        TProTabShape Shape;
        int StartIn, EndIn;   // how far the line's ends move in (end exclusive)
    } Cases[] = {{tsRectangle, 1, 0}, {tsLeftRamp, 6, 0}, {tsRightRamp, 1, 5}, {tsLeftRightRamp, 6, 5}};
    for (const auto& C : Cases) {
        Pager->TabSettings()->SetShape(C.Shape);
        auto S = Shot();
        const TRect T = Pager->GetTabRect(1);
        const int Start = T.left - M + C.StartIn;
        // The line ends at the tab's right less the margin or at the buttons area, whichever is
        // nearer, then moves in by EndIn; for tsRightRamp End is that minimum less 5.
        const int End = std::min(static_cast<int>(T.right) - M, static_cast<int>(Pager->GetButtonsRect().left)) - C.EndIn;
        // Each end is checked on both sides: the first and last page-coloured pixels, and the
        // pixels just outside them, which must differ.
        EXPECT_EQ(gui::PixelAt(S.get(), P.left + Start, P.top), PageColor) << "shape " << C.Shape;
        EXPECT_NE(gui::PixelAt(S.get(), P.left + Start - 1, P.top), PageColor) << "shape " << C.Shape;
        EXPECT_EQ(gui::PixelAt(S.get(), P.left + End - 1, P.top), PageColor) << "shape " << C.Shape;
        EXPECT_NE(gui::PixelAt(S.get(), P.left + End, P.top), PageColor) << "shape " << C.Shape;
    }
}

// Each case pairs a page pixel at a corner with the pager pixel just outside the page whose colour
// it should copy; -1 and the page's width or height lie outside.
TEST_F(PagerLook, RoundedCornersShowThePagerThroughThePageCorners)
{
    const TRect P = Pager->GetPageRect();
    auto S = Shot();
    const COLORREF Border = Rgb(Pager->CurrentStyler()->PageAppearance()->BorderColor());
    // The cases only mean something if the styler rounds corners, so this stops the test
    // otherwise.
    ASSERT_TRUE(Pager->CurrentStyler()->RoundedCorners());
    const struct {
        int X, Y;         // page pixel
        int FromX, FromY; // pager pixel it copies
    } Cases[] = {{0, 0, -1, -1},
                 {1, 0, 1, -1},
                 {0, 1, -1, 0},
                 {0, P.bottom - P.top - 1, -1, P.bottom - P.top},
                 {P.right - P.left - 1, 0, P.right - P.left, 0},
                 {P.right - P.left - 1, P.bottom - P.top - 1, P.right - P.left, P.bottom - P.top}};
    for (const auto& C : Cases) {
        const COLORREF Outside = gui::PixelAt(S.get(), P.left + C.FromX, P.top + C.FromY);
        EXPECT_EQ(gui::PixelAt(S.get(), P.left + C.X, P.top + C.Y), Outside) << C.X << "," << C.Y;
        // The copied colour must also differ from the border, or a corner left in border colour
        // would pass the first check.
        EXPECT_NE(Outside, Border) << C.X << "," << C.Y;
    }
    // Square corners keep the border there.
    Pager->CurrentStyler()->SetRoundedCorners(false);
    S = Shot();
    // P.top + P.bottom - P.top - 1 is P.bottom - 1, the page's bottom-left corner pixel.
    EXPECT_EQ(gui::PixelAt(S.get(), P.left, P.top + P.bottom - P.top - 1), Border);
}

TEST_F(PagerLook, TheFocusedPagersActiveTabTakesTheHotLook)
{
    const TRect T = Pager->GetTabRect(1);
    // Between the inner top line and the light line.
    const int X = (T.left + T.right) / 2, Y = T.top + 2;
    const TCustomTabAppearance* A = Pager->CurrentStyler()->TabAppearance();
    auto S = Shot();
    const COLORREF Plain = gui::PixelAt(S.get(), X, Y);
    Pager->SetFocus();
    S = Shot();
    const COLORREF Focused = gui::PixelAt(S.get(), X, Y);
    EXPECT_NE(Focused, Plain);
    // Inside the hot gradient: between ColorHot and ColorHotTo.
    const COLORREF From = Rgb(A->ColorHot()), To = Rgb(A->ColorHotTo());
    // Each channel of the focused pixel must lie between the hot gradient's two ends, with 2
    // levels of slack for blending.
    for (int Channel = 0; Channel < 3; ++Channel) {
        // Shifts 0, 8 and 16 give red, green and blue of a COLORREF.
        auto Get = [Channel](COLORREF C) { return static_cast<int>((C >> (8 * Channel)) & 0xFF); };
        EXPECT_GE(Get(Focused), std::min(Get(From), Get(To)) - 2) << "channel " << Channel;
        EXPECT_LE(Get(Focused), std::max(Get(From), Get(To)) + 2) << "channel " << Channel;
    }
    // The top edge only has to come near the selected-hot border colour, within 40 per channel.
    EXPECT_TRUE(Near(gui::PixelAt(S.get(), X, T.top), Rgb(A->BorderColorSelectedHot()), 40)) << "border";
}

TEST_F(PagerLook, TheHintOverATabIsItsPagesTabHint)
{
    Pages[0]->SetTabHint("第一个通道");
    Pages[2]->SetTabHint("第三个通道");
    // With no tab under the mouse the hint passed in must come back unchanged; with ShowTabHint
    // off it must come back empty even over a tab that has a hint.
    const struct {
        bool ShowTabHint;
        int Tab;   // under the mouse, -1 for none
        const char* Expected;
    } Cases[] = {{true, 0, "第一个通道"}, {true, 2, "第三个通道"}, {true, -1, "framework's"}, {false, 2, ""}};
    for (const auto& C : Cases) {
        Pager->SetShowTabHint(C.ShowTabHint);
        // Without a tab: the strip right of the last tab.
        const TRect Last = Pager->GetTabRect(2);
        TPoint At = Point(Last.right + 20, Last.top + 5);
        if (C.Tab >= 0) {
            const TRect T = Pager->GetTabRect(C.Tab);
            At = Point((T.left + T.right) / 2, (T.top + T.bottom) / 2);
        }
        // The tab is chosen by this move message alone; the real cursor is not moved.
        SendMessageW(Pager->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(At.x, At.y));
        THintInfo Info;
        // Preset so the test can tell whether the pager replaced the hint or left it.
        Info.HintStr = "framework's";
        SendMessageW(Pager->Handle(), CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&Info));
        EXPECT_EQ(gui::Utf8(Info.HintStr), gui::Utf8(C.Expected)) << "tab " << C.Tab << " show " << C.ShowTabHint;
    }
}

// Resting on a tab shows its TabHint in a hint window; moving to another tab
// takes it away at once and shows that tab's hint after the pause.
TEST_F(PagerLook, ARestingMouseShowsTheTabHint)
{
    Pages[0]->SetTabHint("第一个通道");
    Pages[2]->SetTabHint("第三个通道");
    Pager->SetShowHint(true);
    Pager->SetShowTabHint(true);
    // Moves the real cursor as well as sending the move message, so the pager and the
    // application's hint handling both see the same tab.
    auto MoveTo = [&](int Tab) {
        const TRect T = Pager->GetTabRect(Tab);
        const TPoint C = Point((T.left + T.right) / 2, (T.top + T.bottom) / 2);
        const TPoint S = Pager->ClientToScreen(C);
        SetCursorPos(S.x, S.y);
        SendMessageW(Pager->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(C.x, C.y));
    };
    auto Shown = [] { return ActiveHintWindow() ? gui::Utf8(ActiveHintWindow()->Caption()) : std::string(); };
    MoveTo(0);
    ASSERT_TRUE(gui::PumpUntil([] { return ActiveHintWindow() != nullptr; }, 10000));
    EXPECT_EQ(Shown(), gui::Utf8("第一个通道"));
    MoveTo(2);
    // Checked at once, without pumping: the first hint must be gone before the next one's pause.
    EXPECT_EQ(ActiveHintWindow(), nullptr);
    ASSERT_TRUE(gui::PumpUntil([] { return ActiveHintWindow() != nullptr; }, 10000));
    EXPECT_EQ(Shown(), gui::Utf8("第三个通道"));
    // Leaves no hint window open for later tests.
    HintCancel();
}

} // namespace

namespace {

// The cases cover wider than the text (unchanged), exactly the text's width (must shorten, since
// fitting is strict), half width with and without ellipsis, empty, a Latin caption and a 2-pixel
// width where nothing fits.
TEST(FitCaption, ShortensWholeCharactersAndAddsTheSuffix)
{
    auto Bmp = std::make_unique<TBitmap>();
    Bmp->SetSize(200, 50);
    TCanvas* C = Bmp->Canvas();
    C->Font()->SetName("Tahoma");
    C->Font()->SetHeight(-11);
    const String Wide = "通道一通道二通道三";
    const int Full = C->TextWidth(Wide);
    const struct {
        String Caption;
        int Width;
        bool Ellipsis;
    } Cases[] = {{Wide, Full + 1, true}, {Wide, Full, true}, {Wide, Full / 2, true}, {Wide, Full / 2, false},
                 {"", 5, true}, {"ABCDEFGH", C->TextWidth("ABCD..."), true}, {Wide, 2, true}};
    for (const auto& K : Cases) {
        const String Got = FitCaption(C, K.Caption, Rect(0, 0, K.Width, 20), tpTop, K.Ellipsis);
        const std::string Where = gui::Utf8(K.Caption) + " in " + std::to_string(K.Width);
        // Only Full + 1 and the empty caption take this path; all other cases must come back
        // shortened.
        if (K.Caption.empty() || C->TextWidth(K.Caption) < K.Width) {
            EXPECT_EQ(Got, K.Caption) << Where;
            continue;
        }
        const String Suffix = K.Ellipsis ? "..." : "";
        ASSERT_GE(Got.size(), Suffix.size()) << Where;
        // With Ellipsis false the suffix is empty and this reduces to comparing two empty strings.
        ASSERT_EQ(Got.substr(Got.size() - Suffix.size()), Suffix) << Where;
        const String Prefix = Got.substr(0, Got.size() - Suffix.size());
        EXPECT_EQ(K.Caption.compare(0, Prefix.size(), Prefix), 0) << Where;
        // Whole double-byte characters only: the prefix is an even number
        // of bytes of the Chinese caption.
        if (K.Caption == Wide) {
            EXPECT_EQ(Prefix.size() % 2, 0u) << Where;
        }
        // It fits, or nothing is left of the caption; one character more would not fit.
        if (!Prefix.empty()) {
            // Strictly less: a result exactly as wide as the rectangle counts as not fitting,
            // which is why Width == Full must shorten.
            EXPECT_LT(C->TextWidth(Got), K.Width) << Where;
        }
        if (Prefix.size() < K.Caption.size()) {
            const std::size_t Next = K.Caption == Wide ? Prefix.size() + 2 : Prefix.size() + 1;
            // One character more, 2 bytes for the wide caption and 1 for Latin, plus the suffix
            // must reach the width, so FitCaption keeps all characters that fit; for "ABCDEFGH" in
            // the width of "ABCD...", "ABC..." is expected since "ABCD..." is not strictly
            // narrower.
            EXPECT_GE(C->TextWidth(K.Caption.substr(0, Next) + Suffix), K.Width) << Where;
        }
    }
    // The wide-string overload with no ellipsis and a 2-pixel rectangle must give back an empty
    // string.
    EXPECT_EQ(FitCaption(C, WideString(L"abcdefghijkl"), Rect(0, 0, 2, 20), tpTop, false), WideString());
}

} // namespace

namespace {

TEST(OfficeStyler, AutoThemeAdaptFollowsTheColourSchemeOnThemeChanges)
{
    auto* Form = new TForm(Application);
    auto* Styler = new TProOfficePagerOfficeStyler(Form);
    // The styler's notifier window is parented to the form, its first windowed owner; theme
    // messages are sent to that window below.
    EXPECT_EQ(Styler->NotifierWindow()->Parent(), Form) << "the first windowed owner holds the notifier";
    // Scheme 1, 2 and 3 map to the three Office 2003 styles and any other value to Windows XP.
    const int Scheme = CurrentColorScheme();
    const TOfficePagerStyle Expected = Scheme == 1   ? psOffice2003Blue
                                       : Scheme == 2 ? psOffice2003Olive
                                       : Scheme == 3 ? psOffice2003Silver
                                                     : psWindowsXP;
    // Other always differs from Expected, so a style still Other after the message shows that
    // nothing adapted.
    const TOfficePagerStyle Other = Expected == psOffice2007Luna ? psWhidbey : psOffice2007Luna;
    const HWND Notifier = Styler->NotifierWindow()->Handle();
    const struct {
        bool Adapt;
        TOfficePagerStyle After;
    } Cases[] = {{false, Other}, {true, Expected}};
    // With adapt off both the theme message and Loaded leave Other; with it on both switch to the
    // scheme's style.
    for (const auto& C : Cases) {
        Styler->SetStyle(Other);
        Styler->SetAutoThemeAdapt(C.Adapt);
        SendMessageW(Notifier, WM_THEMECHANGED, 0, 0);
        EXPECT_EQ(Styler->Style(), C.After) << "theme change, adapt " << C.Adapt;
        Styler->SetStyle(Other);
        // Loaded must apply the same adaptation as a theme change.
        Styler->Loaded();
        EXPECT_EQ(Styler->Style(), C.After) << "after loading, adapt " << C.Adapt;
    }
    delete Form;
}

} // namespace

namespace {

// Shaped tabs on every side: the outer corners of the tab's rectangle stay
// the strip, the inside near the outer edge is the selected fill.
TEST_F(PagerLook, ShapedTabsAreFilledInsideTheirOutlineOnEverySide)
{
    Pager->TabSettings()->SetRounding(8);
    const TCustomTabAppearance* A = Pager->CurrentStyler()->TabAppearance();
    const COLORREF Strip = Rgb(A->BackGround()->Color());
    const COLORREF From = Rgb(A->ColorSelected()), To = Rgb(A->ColorSelectedTo());
    // Four positions by four shapes: sixteen pictures, each checked at both outer corners and at
    // one inside point.
    for (TTabPosition Pos : {tpTop, tpBottom, tpLeft, tpRight}) {
        Pager->SetTabPosition(Pos);
        for (TProTabShape Shape : {tsRectangle, tsLeftRamp, tsRightRamp, tsLeftRightRamp}) {
            Pager->TabSettings()->SetShape(Shape);
            auto S = Shot();
            const TRect T = Pager->GetTabRect(1);
            const std::string Where = "position " + std::to_string(Pos) + " shape " + std::to_string(Shape);
            // The outer corners.
            const TPoint Corners[] = {
                Pos == tpBottom  ? Point(T.left + 1, T.bottom - 2)
                : Pos == tpRight ? Point(T.right - 2, T.top + 1)
                                 : Point(T.left + 1, T.top + 1),
                Pos == tpRight || Pos == tpBottom ? Point(T.right - 2, T.bottom - 2)
                : Pos == tpLeft                   ? Point(T.left + 1, T.bottom - 2)
                                                  : Point(T.right - 2, T.top + 1)};
            // The outer corners, one pixel in from the rectangle's edges (right and bottom less 2
            // as they are exclusive), lie outside a shaped tab and must show the strip.
            for (const TPoint& P : Corners)
                EXPECT_EQ(gui::PixelAt(S.get(), P.x, P.y), Strip) << Where << " corner " << P.x << "," << P.y;
            // Three pixels in from the outer edge, half way along.
            const TPoint In = Pos == tpTop      ? Point((T.left + T.right) / 2, T.top + 3)
                              : Pos == tpBottom ? Point((T.left + T.right) / 2, T.bottom - 4)
                              : Pos == tpLeft   ? Point(T.left + 3, (T.top + T.bottom) / 2)
                                                : Point(T.right - 4, (T.top + T.bottom) / 2);
            const COLORREF Got = gui::PixelAt(S.get(), In.x, In.y);
            for (int Ch = 0; Ch < 3; ++Ch) {
                auto Get = [Ch](COLORREF C) { return static_cast<int>((C >> (8 * Ch)) & 0xFF); };
                // The inside point must lie within the selected gradient's range per channel, with
                // 3 levels of slack.
                EXPECT_GE(Get(Got), std::min(Get(From), Get(To)) - 3) << Where << " channel " << Ch;
                EXPECT_LE(Get(Got), std::max(Get(From), Get(To)) + 3) << Where << " channel " << Ch;
            }
        }
    }
    // Saves the last picture, tpRight with tsLeftRightRamp, beside the executable for inspection.
    gui::SaveScreenshot(Form, Application->ExePath() + "pager-shaped-tabs.png");
}

} // namespace
