// The skinned status bar and panel on a parent that answers as a skinned
// form (its cache one known colour), under each shipped skin: pictures
// against goldens (pictures without text by a hash of their pixels, text by
// the count of pixels it changed), the panel mask, dividers, simple text
// and grip, the panel's caption, handler and window-less children in one
// image; a half-visible bar rebuilding its cache at every paint; no
// non-client painting of a skinned bar; with no skin both are the
// framework's controls pixel for pixel, the bar in a window made anew; a
// skin change repaints them; repaints leave the GDI object count flat.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>

#include "../controls/ControlsHarness.h"
#include "../support/Goldens.h"
#include "framework/Label.h"
#include "framework/Panel.h"
#include "framework/StatusBar.h"
#include "skin/windows/qPanel.h"
#include "skin/paint/qSkinPaint.h"
#include "skin/windows/qStatusBar.h"

using namespace skincontrols;
using gui::CaptureControl;

namespace {

using pixels::DifferentPixels;

// The control's picture through WM_PRINT.
std::unique_ptr<TBitmap> PrintControl(TWinControl* Control) { return Print(Control->Handle()); }

const TColor HandlerColor = 0x000000FF;

class SkinnedBarAndPanel : public TSkinnedControlsTest {
protected:
    template <class T>
    T* Make(int X, int Y, int W, int H)
    {
        auto control = std::make_unique<T>(nullptr);
        control->SetAlign(alNone);
        control->SetBounds(X, Y, W, H);
        control->SetParent(Parent.get());
        T* made = control.get();
        Controls.push_back(std::move(control));
        return made;
    }
    TqStatusBar* Bar(int Y, const std::vector<int>& Widths, const std::vector<String>& Texts)
    {
        auto* bar = Make<TqStatusBar>(10, Y, 320, 22);
        for (std::size_t i = 0; i < Widths.size(); ++i) {
            TStatusPanel* p = bar->Panels()->Add();
            p->SetWidth(Widths[i]);
            p->SetText(Texts[i]);
        }
        return bar;
    }
    TqPanel* SkinPanel(int Y, const String& Caption, const String& LabelText)
    {
        auto* panel = Make<TqPanel>(10, Y, 200, 44);
        panel->SetCaption(Caption);
        panel->OnPaint = [](TObject*, TCanvas* Canvas) {
            Canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
            Canvas->Brush()->SetColor(HandlerColor);
            Canvas->FillRect(Rect(4, 4, 12, 12));
        };
        auto label = std::make_unique<TLabel>(nullptr);
        label->SetBounds(150, 26, 40, 14);
        label->SetCaption(LabelText);
        label->SetTransparent(true);
        label->SetParent(panel);
        Controls.push_back(std::move(label));
        return panel;
    }
};

// A picture and, for its text, the same without the text.
using TPicture = skintest::TGoldenPicture;

TEST_P(SkinnedBarAndPanel, PicturesMatchTheirGoldens)
{
    const std::vector<String> texts = {"Ready", "Channel 3 sent to the extender at 115200", "Idle"};
    const std::vector<String> none = {"", "", ""};
    std::vector<TPicture> pictures;
    auto pair = [&](const std::string& Name, TWinControl* With, TWinControl* Without) {
        pictures.push_back({Name + "-text", Shot(With), Shot(Without)});
        pictures.push_back({Name, Shot(Without), nullptr});
    };
    pair("panels", Bar(10, {100, 120, 50}, texts), Bar(40, {100, 120, 50}, none));
    TqStatusBar* simple = Bar(70, {100}, {"x"});
    simple->SetSimplePanel(true);
    simple->SetSimpleText("Sending channel 3");
    TqStatusBar* simpleEmpty = Bar(100, {100}, {"x"});
    simpleEmpty->SetSimplePanel(true);
    pair("simple", simple, simpleEmpty);
    TqStatusBar* grip = Bar(130, {100}, {""});
    grip->SetSizeGrip(true);
    pictures.push_back({"grip", Shot(grip), nullptr});
    pair("panel", SkinPanel(160, "Send ID", "00"), SkinPanel(220, "", ""));

    // Everything on the screen, for a look.
    Settle();
    SaveScreenshot(Parent.get(), ScreenshotPath(std::string("statusbar-panel-") + GetParam() + ".png"));

    skintest::ExpectGoldenPictures(pictures, std::string(GetParam()) + ".txt", 30);
}

TEST_P(SkinnedBarAndPanel, BarDrawsItsPanelsFromTheSkin)
{
    // Every pixel of a skinned bar's picture comes from its cache: none is
    // the magenta that WM_PRINT's target was filled with.
    TqStatusBar* bar = Bar(10, {100, 120}, {"", ""});
    auto picture = Shot(bar);
    EXPECT_EQ(bar->Width() * bar->Height(), gui::CountPixelsNot(picture.get(), 0x00FF00FF));

    // The panel mask frames each panel: one panel and two panels differ
    // around the second panel's left edge.
    TqStatusBar* one = Bar(40, {220}, {""});
    auto single = Shot(one);
    EXPECT_GT(DifferentPixels(*picture, *single, Rect(98, 0, 106, bar->Height())), 0);

    // A section without a panel mask parts the panels with the skin's
    // divider after every panel but the last.
    TqStatusBar* divided = Bar(70, {100, 120, 50}, {"", "", ""});
    divided->SkinData()->SetSkinSection("PANEL");
    TqStatusBar* plain = Bar(100, {270}, {""});
    plain->SkinData()->SetSkinSection("PANEL");
    auto withDividers = Shot(divided);
    auto without = Shot(plain);
    EXPECT_GT(DifferentPixels(*withDividers, *without, Rect(90, 1, 102, 21)), 0) << "first divider";
    EXPECT_GT(DifferentPixels(*withDividers, *without, Rect(210, 1, 223, 21)), 0) << "second divider";
    EXPECT_EQ(0, DifferentPixels(*withDividers, *without, Rect(226, 0, 320, 22))) << "no divider after the last";
    EXPECT_EQ(0, DifferentPixels(*withDividers, *without, Rect(0, 0, 86, 22)));

    // In simple mode no divider is drawn.
    divided->SetSimplePanel(true);
    plain->SetSimplePanel(true);
    EXPECT_EQ(0, DifferentPixels(*Shot(divided), *Shot(plain)));

    // A text wider than its panel ends in an ellipsis inside the panel:
    // nothing of it reaches the next panel.
    TqStatusBar* longText = Bar(130, {60, 120}, {"A text far too long for sixty pixels", ""});
    TqStatusBar* noText = Bar(160, {60, 120}, {"", ""});
    auto cut = Shot(longText);
    auto empty = Shot(noText);
    EXPECT_GT(DifferentPixels(*cut, *empty, Rect(0, 0, 60, 22)), 30);
    EXPECT_EQ(0, DifferentPixels(*cut, *empty, Rect(58, 0, 320, 22)));

    // A bar partly outside its parent's client area counts as half
    // visible: every paint rebuilds its cache, also with BGChanged clear,
    // so that a cache spoilt by hand is its picture again; once the bar is
    // fully inside, a paint copies the cache as it is.
    const TColor spoilt = 0x00123456;
    TqStatusBar* moving = Bar(250, {100}, {"Moving"});
    auto spoiltPixelsPrinted = [&] {
        Settle();
        paint_probe::Clear(*moving->SkinData()->CacheBmp, spoilt);
        moving->SkinData()->BGChanged = false;
        auto printed = PrintControl(moving);
        return printed->Width() * printed->Height() - gui::CountPixelsNot(printed.get(), spoilt);
    };
    moving->SetLeft(ParentWidth - 100);
    Shot(moving);
    EXPECT_TRUE(moving->SkinData()->HalfVisible);
    EXPECT_EQ(0, spoiltPixelsPrinted()) << "half visible: rebuilt";
    EXPECT_TRUE(moving->SkinData()->HalfVisible);
    moving->SetLeft(10);
    moving->SkinData()->BGChanged = true;
    Shot(moving);
    EXPECT_FALSE(moving->SkinData()->HalfVisible);
    EXPECT_EQ(moving->Width() * moving->Height(), spoiltPixelsPrinted()) << "inside: copied as it is";

    // The size grip is drawn in the bottom-right corner only.
    TqStatusBar* grip = Bar(190, {100}, {""});
    TqStatusBar* noGrip = Bar(220, {100}, {""});
    grip->SetSizeGrip(true);
    auto withGrip = Shot(grip);
    auto withoutGrip = Shot(noGrip);
    EXPECT_GT(DifferentPixels(*withGrip, *withoutGrip, Rect(300, 4, 320, 22)), 10);
    EXPECT_EQ(0, DifferentPixels(*withGrip, *withoutGrip, Rect(0, 0, 290, 22)));
}

TEST_P(SkinnedBarAndPanel, PanelComposesFaceCaptionHandlerAndChildrenInOneImage)
{
    TqPanel* panel = SkinPanel(10, "Send ID", "00");
    TqPanel* bare = Make<TqPanel>(10, 70, 200, 44);
    auto picture = Shot(panel);
    auto face = Shot(bare);
    // The handler's square on top of the face.
    EXPECT_EQ(HandlerColor, paint_probe::PixelAt(*picture, 6, 6));
    EXPECT_NE(HandlerColor, paint_probe::PixelAt(*face, 6, 6));
    // The caption in the middle, in the section's font colour (or its
    // contour): some pixel of the middle band changed.
    EXPECT_GT(DifferentPixels(*picture, *face, Rect(60, 12, 140, 32)), 30);
    // The window-less label is in the same image.
    EXPECT_GT(DifferentPixels(*picture, *face, Rect(150, 26, 190, 40)), 5);
    // The face comes from the skin, not the framework's button face.
    EXPECT_GT(gui::CountPixelsNot(face.get(), ColorToRGB(clBtnFace)), face->Width() * face->Height() / 2);

    // After WM_PRINT with the background changed, the handler ran twice on
    // the cache: once building it, once more after.
    int calls = 0;
    panel->OnPaint = [&calls](TObject*, TCanvas*) { ++calls; };
    panel->SkinData()->BGChanged = true;
    PrintControl(panel);
    EXPECT_EQ(2, calls);
}

// A panel with a window of its own on the desktop: skinned, with a handle,
// lacking nothing but a parent control.
class TTopLevelPanel : public TqPanel {
public:
    using TqPanel::TqPanel;

protected:
    void CreateParams(TCreateParams& Params) override
    {
        TqPanel::CreateParams(Params);
        Params.Style = (Params.Style & ~static_cast<DWORD>(WS_CHILD)) | WS_POPUP;
        Params.Menu = nullptr;   // a child's identifier, a menu to a popup
    }
};

TEST_P(SkinnedBarAndPanel, ACaptionChangeInvalidatesOnlyAPanelWithAParent)
{
    TqPanel* placed = Make<TqPanel>(10, 10, 160, 40);
    TTopLevelPanel loose(nullptr);
    loose.SetBounds(ParentWidth + 60, 40, 160, 40);
    loose.HandleNeeded();
    Settle();
    ASSERT_TRUE(loose.HandleAllocated());
    ASSERT_TRUE(loose.SkinData()->IsSkinned());
    const struct {
        TqPanel* Panel;
        bool Invalidated;
    } cases[] = {{placed, true}, {&loose, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Panel->Parent() != nullptr ? "with a parent" : "without a parent");
        c.Panel->SkinData()->BGChanged = false;
        c.Panel->SetCaption("Loose");
        EXPECT_EQ("Loose", c.Panel->Caption());
        EXPECT_EQ(c.Invalidated, c.Panel->SkinData()->BGChanged);
    }
}

TEST_P(SkinnedBarAndPanel, SkinChangesRepaintAndNoSkinIsTheFrameworksLook)
{
    auto* bar = Bar(10, {100, 120}, {"Ready", "Idle"});
    auto* framework = Make<TStatusBar>(10, 40, 320, 22);
    framework->Panels()->Add()->SetWidth(100);
    framework->Panels()->Items(0)->SetText("Ready");
    framework->Panels()->Add()->SetWidth(120);
    framework->Panels()->Items(1)->SetText("Idle");
    TqPanel* panel = Make<TqPanel>(10, 80, 160, 40);
    TPanel* plainPanel = Make<TPanel>(10, 130, 160, 40);
    for (TCustomPanel* p : {static_cast<TCustomPanel*>(panel), static_cast<TCustomPanel*>(plainPanel)})
        p->SetCaption("Send ID");
    Settle();
    auto skinnedBar = CaptureControl(bar);
    auto skinnedPanel = CaptureControl(panel);

    const HWND barWindow = bar->Handle();
    const HWND panelWindow = panel->Handle();
    Manager->SetActive(false);
    Settle();
    // The bar's window is made anew, for the window class to paint from its
    // start; the panel keeps its window and is only repainted.
    EXPECT_NE(barWindow, bar->Handle()) << "a new window";
    EXPECT_FALSE(IsWindow(barWindow));
    EXPECT_EQ(panelWindow, panel->Handle());
    EXPECT_TRUE(paint_probe::SamePixels(*CaptureControl(framework), *CaptureControl(bar)));
    EXPECT_TRUE(paint_probe::SamePixels(*CaptureControl(plainPanel), *CaptureControl(panel)));
    EXPECT_FALSE(paint_probe::SamePixels(*skinnedBar, *CaptureControl(bar)));

    Manager->SetActive(true);
    Settle();
    EXPECT_TRUE(paint_probe::SamePixels(*skinnedBar, *CaptureControl(bar)));
    EXPECT_TRUE(paint_probe::SamePixels(*skinnedPanel, *CaptureControl(panel)));
}

// The bar has no border of its own (BorderWidth 0): WM_NCPAINT draws
// nothing and never reaches the window class. Each bar here is given the
// system's thin frame, which the window class draws when the message gets
// to it, as it does for the framework's bar.
TEST_P(SkinnedBarAndPanel, NonClientPaintDrawsNothingAndStaysAwayFromTheWindowClass)
{
    const TColor marker = 0x0000FF00;
    auto* skinned = Bar(10, {100}, {"Ready"});
    auto* framework = Make<TStatusBar>(10, 50, 320, 22);
    framework->Panels()->Add()->SetWidth(100);
    framework->Panels()->Items(0)->SetText("Ready");
    const struct {
        TWinControl* Bar;
        bool FrameDrawn;
    } cases[] = {{skinned, false}, {framework, true}};
    for (const auto& c : cases) {
        HWND wnd = c.Bar->Handle();
        SetWindowLongPtrW(wnd, GWL_STYLE, GetWindowLongPtrW(wnd, GWL_STYLE) | WS_BORDER);
        SetWindowPos(wnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    }
    Settle();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.FrameDrawn ? "framework's bar" : "skinned bar");
        HWND wnd = c.Bar->Handle();
        RECT window{};
        GetWindowRect(wnd, &window);
        const int w = window.right - window.left, h = window.bottom - window.top;
        HDC dc = GetWindowDC(wnd);
        HBRUSH brush = CreateSolidBrush(marker);
        const RECT all{0, 0, w, h};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        ReleaseDC(wnd, dc);
        EXPECT_EQ(0, SendMessageW(wnd, WM_NCPAINT, 1, 0));
        GdiFlush();
        // The window's rectangle, frame included, cut out of the form's
        // picture.
        auto form = gui::Capture(Parent->Handle());
        POINT origin{0, 0};
        ClientToScreen(Parent->Handle(), &origin);
        auto shown = std::make_unique<TBitmap>(w, h);
        shown->Canvas()->CopyRect(Rect(0, 0, w, h), form->Canvas(),
                                  Bounds(window.left - origin.x, window.top - origin.y, w, h));
        // The frame is the outermost ring of pixels.
        const int ring = 2 * (w + h) - 4;
        const int inner = gui::CountPixelsNot(shown.get(), Rect(1, 1, w - 1, h - 1), marker);
        const int frame = gui::CountPixelsNot(shown.get(), marker) - inner;
        EXPECT_EQ(0, inner) << "the client area was painted";
        EXPECT_EQ(c.FrameDrawn ? ring : 0, frame);
    }
}

TEST_P(SkinnedBarAndPanel, RepaintsLeaveTheGdiObjectCountFlat)
{
    auto* bar = Bar(10, {100, 120}, {"Ready", "Idle"});
    bar->SetSizeGrip(true);
    TqPanel* panel = SkinPanel(40, "Send ID", "00");
    Settle();
    auto repaint = [&](int i) {
        bar->Panels()->Items(0)->SetText(i % 2 ? "Ready" : "Busy");
        panel->SkinData()->BGChanged = true;
        bar->Repaint();
        panel->Repaint();
    };
    EXPECT_TRUE(gdi::StaysFlat(20, 1000, repaint, Settle));
}

// Draws a square of HandlerColor at the left of each owner-drawn panel on
// the bar's canvas and keeps what it was given.
struct TPanelPainter {
    std::vector<std::pair<TStatusPanel*, TRect>> Calls;
    TDrawPanelEvent Handler()
    {
        return [this](TStatusBar* Bar, TStatusPanel* Panel, const TRect& R) {
            Calls.emplace_back(Panel, R);
            Bar->Canvas()->Brush()->SetStyle(TBrushStyle::bsSolid);
            Bar->Canvas()->Brush()->SetColor(HandlerColor);
            Bar->Canvas()->FillRect(Rect(R.left + 2, R.top + 2, R.left + 12, R.bottom - 2));
        };
    }
};

TEST_P(SkinnedBarAndPanel, AnOwnerDrawnPanelIsPaintedByItsHandlerIntoTheCacheWithoutText)
{
    TPanelPainter painter;
    TqStatusBar* bar = Bar(10, {100, 120}, {"Ready", "Text never drawn"});
    TqStatusBar* noText = Bar(40, {100, 120}, {"Ready", ""});
    for (TqStatusBar* b : {bar, noText}) {
        b->OnDrawPanel = painter.Handler();
        b->Panels()->Items(1)->SetStyle(psOwnerDraw);
    }
    auto picture = Shot(bar);
    ASSERT_FALSE(painter.Calls.empty());
    // The second panel spans from 101 to the bar's end; the handler gets it
    // inset by one pixel.
    EXPECT_EQ(bar->Panels()->Items(1), painter.Calls.front().first);
    const TRect given = painter.Calls.front().second;
    EXPECT_TRUE(given.left == 102 && given.top == 1 && given.right == 319 && given.bottom == 21)
        << given.left << "," << given.top << "," << given.right << "," << given.bottom;
    EXPECT_EQ(HandlerColor, paint_probe::PixelAt(*picture, 108, 10));
    EXPECT_EQ(HandlerColor, paint_probe::PixelAt(*bar->SkinData()->CacheBmp, 108, 10)) << "drawn into the cache";
    EXPECT_EQ(0, DifferentPixels(*picture, *Shot(noText))) << "no text for an owner-drawn panel";

    // Without a handler the panel shows its text.
    TqStatusBar* unhandled = Bar(70, {100, 120}, {"Ready", "Text never drawn"});
    unhandled->Panels()->Items(1)->SetStyle(psOwnerDraw);
    EXPECT_GT(DifferentPixels(*Shot(unhandled), *Shot(noText), Rect(102, 1, 319, 21)), 30);
}

TEST_P(SkinnedBarAndPanel, SimpleModeShowsTheSimpleTextOverEveryPanel)
{
    TPanelPainter painter;
    TqStatusBar* bar = Bar(10, {100, 120}, {"Ready", ""});
    bar->OnDrawPanel = painter.Handler();
    bar->Panels()->Items(1)->SetStyle(psOwnerDraw);
    TqStatusBar* plain = Bar(40, {220}, {""});
    auto panels = Shot(bar);
    ASSERT_FALSE(painter.Calls.empty());
    // The switch on a shown bar rebuilds it: on the screen it is the bar of
    // one simple panel, and a rebuild in simple mode draws no panel.
    for (TqStatusBar* b : {bar, plain}) {
        b->SetSimplePanel(true);
        b->SetSimpleText("Sending channel 3");
    }
    Settle();
    auto screen = CaptureControl(bar);
    EXPECT_EQ(0, DifferentPixels(*CaptureControl(plain), *screen));
    EXPECT_GT(DifferentPixels(*panels, *screen), 30);
    painter.Calls.clear();
    bar->SkinData()->BGChanged = true;
    bar->Repaint();
    Settle();
    EXPECT_TRUE(painter.Calls.empty());
    // And back.
    bar->SetSimplePanel(false);
    Settle();
    EXPECT_FALSE(painter.Calls.empty());
    EXPECT_EQ(0, DifferentPixels(*panels, *CaptureControl(bar)));
}

TEST_P(SkinnedBarAndPanel, ALongTextEndsInAnEllipsisWithinItsPanel)
{
    const String text = "A text far too long for sixty pixels";
    TqStatusBar* longText = Bar(10, {60, 120}, {text, ""});
    // The text rectangle: the panel (1, 1, 59, 21) inset by one, then two
    // pixels in on the left and four on the right: 50 pixels.
    TBitmap measure(10, 10, TPixelFormat::pf24bit);
    measure.Canvas()->Font()->Assign(longText->Font());
    String fitted;
    FitTextWithEllipsis(measure.Canvas(), text, 50, fitted);
    ASSERT_LT(fitted.size(), text.size());
    ASSERT_EQ("...", fitted.substr(fitted.size() - 3));
    TqStatusBar* cut = Bar(40, {60, 120}, {fitted, ""});
    EXPECT_EQ(0, DifferentPixels(*Shot(longText), *Shot(cut)));
}

TEST_P(SkinnedBarAndPanel, PanelTextsFollowTheirAlignment)
{
    // The ink of a short text in a wide panel, by thirds of the text area.
    auto thirds = [&](TAlignment Alignment, int Y) {
        TqStatusBar* bar = Bar(Y, {240, 50}, {"Ready", ""});
        TqStatusBar* empty = Bar(Y + 30, {240, 50}, {"", ""});
        bar->Panels()->Items(0)->SetAlignment(Alignment);
        auto a = Shot(bar);
        auto b = Shot(empty);
        // Text area: (4, 2, 236, 20), thirds of 77 pixels.
        return std::vector<int>{DifferentPixels(*a, *b, Rect(4, 2, 81, 20)), DifferentPixels(*a, *b, Rect(81, 2, 158, 20)),
                                DifferentPixels(*a, *b, Rect(158, 2, 236, 20))};
    };
    const auto left = thirds(taLeftJustify, 10);
    const auto centre = thirds(taCenter, 70);
    const auto right = thirds(taRightJustify, 130);
    EXPECT_TRUE(left[0] > 0 && left[1] == 0 && left[2] == 0) << left[0] << " " << left[1] << " " << left[2];
    EXPECT_TRUE(centre[0] == 0 && centre[1] > 0 && centre[2] == 0) << centre[0] << " " << centre[1] << " " << centre[2];
    EXPECT_TRUE(right[0] == 0 && right[1] == 0 && right[2] > 0) << right[0] << " " << right[1] << " " << right[2];
}

INSTANTIATE_TEST_SUITE_P(Skins, SkinnedBarAndPanel, ::testing::Values("Basalt", "Clearwater", "Terracotta"));

// With no skin manager at all, both are the framework's controls.
TEST(UnskinnedBarAndPanel, LookExactlyLikeTheFrameworksControls)
{
    TForm form(nullptr);
    form.SetBounds(30, 30, 360, 200);
    TqStatusBar bar(nullptr);
    TStatusBar plainBar(nullptr);
    TqPanel panel(nullptr);
    TPanel plainPanel(nullptr);
    int y = 10;
    for (TStatusBar* b : {static_cast<TStatusBar*>(&bar), &plainBar}) {
        b->SetAlign(alNone);
        b->SetBounds(10, y, 320, 22);
        b->SetParent(&form);
        b->Panels()->Add()->SetWidth(100);
        b->Panels()->Items(0)->SetText("Ready");
        b->Panels()->Add()->SetText("Idle");
        y += 30;
    }
    for (TCustomPanel* p : {static_cast<TCustomPanel*>(&panel), static_cast<TCustomPanel*>(&plainPanel)}) {
        p->SetBounds(10, y, 160, 40);
        p->SetCaption("Send ID");
        p->SetParent(&form);
        y += 50;
    }
    form.Show();
    Settle();
    EXPECT_FALSE(bar.SkinData()->IsSkinned());
    EXPECT_TRUE(paint_probe::SamePixels(*CaptureControl(&plainBar), *CaptureControl(&bar)));
    EXPECT_TRUE(paint_probe::SamePixels(*CaptureControl(&plainPanel), *CaptureControl(&panel)));
    EXPECT_EQ("Idle", bar.PartText(1));

    // An unskinned panel with a handler shows only what it draws and
    // prints nothing without one.
    auto before = PrintControl(&panel);
    auto fresh = std::make_unique<TBitmap>(before->Width(), before->Height(), TPixelFormat::pf24bit);
    paint_probe::Clear(*fresh, 0x00FF00FF);
    EXPECT_TRUE(paint_probe::SamePixels(*fresh, *before)) << "printed without a handler";
    panel.OnPaint = [](TObject*, TCanvas* Canvas) {
        Canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
        Canvas->Brush()->SetColor(HandlerColor);
        Canvas->FillRect(Rect(0, 0, 10, 10));
    };
    auto printed = PrintControl(&panel);
    EXPECT_EQ(HandlerColor, paint_probe::PixelAt(*printed, 5, 5));
    EXPECT_EQ(static_cast<TColor>(0x00FF00FF), paint_probe::PixelAt(*printed, 50, 30));
    panel.Repaint();
    auto shown = CaptureControl(&panel);
    EXPECT_EQ(static_cast<TColor>(HandlerColor), static_cast<TColor>(gui::PixelAt(shown.get(), 5, 5)));
    panel.SetParent(nullptr);
    bar.SetParent(nullptr);
    plainBar.SetParent(nullptr);
    plainPanel.SetParent(nullptr);
}

// With no skin the window class draws the bar: an owner-drawn panel through
// WM_DRAWITEM to the form, handed back to the bar's handler, and aligned
// texts where the window puts them.
TEST(UnskinnedBarAndPanel, OwnerDrawnAndAlignedPanelsThroughTheWindowClass)
{
    TForm form(nullptr);
    form.SetBounds(30, 30, 360, 160);
    TqStatusBar bar(nullptr);
    TStatusBar plain(nullptr);
    TStatusBar aligned(nullptr);
    int y = 10;
    for (TStatusBar* b : {static_cast<TStatusBar*>(&bar), &plain, &aligned}) {
        b->SetAlign(alNone);
        b->SetBounds(10, y, 320, 22);
        b->SetParent(&form);
        b->Panels()->Add()->SetWidth(100);
        b->Panels()->Add()->SetWidth(120);
        y += 30;
    }
    TPanelPainter painter;
    for (TStatusBar* b : {static_cast<TStatusBar*>(&bar), &plain}) {
        b->OnDrawPanel = painter.Handler();
        b->Panels()->Items(1)->SetStyle(psOwnerDraw);
    }
    aligned.Panels()->Items(0)->SetText("Ready");
    aligned.Panels()->Items(0)->SetAlignment(taRightJustify);
    form.Show();
    Settle();
    ASSERT_GE(painter.Calls.size(), 2u);
    EXPECT_FALSE(bar.SkinData()->IsSkinned());
    for (TStatusBar* b : {static_cast<TStatusBar*>(&bar), &plain}) {
        const auto call = std::find_if(painter.Calls.begin(), painter.Calls.end(),
                                       [&](const auto& C) { return C.first == b->Panels()->Items(1); });
        ASSERT_NE(painter.Calls.end(), call);
        const TRect r = call->second;
        EXPECT_GE(r.left, 100);
        auto shot = CaptureControl(b);
        EXPECT_EQ(static_cast<COLORREF>(HandlerColor), gui::PixelAt(shot.get(), r.left + 5, 11));
    }
    EXPECT_TRUE(paint_probe::SamePixels(*CaptureControl(&plain), *CaptureControl(&bar)));
    // The right-aligned text stands in the right half of its panel.
    auto shot = CaptureControl(&aligned);
    const COLORREF face = gui::PixelAt(shot.get(), 3, 11);
    EXPECT_EQ(0, gui::CountPixelsNot(shot.get(), Rect(4, 3, 50, 19), face));
    EXPECT_GT(gui::CountPixelsNot(shot.get(), Rect(50, 3, 97, 19), face), 10);
    for (TStatusBar* b : {static_cast<TStatusBar*>(&bar), &plain, &aligned})
        b->SetParent(nullptr);
}

}   // namespace
