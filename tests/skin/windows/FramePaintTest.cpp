// The frame a form provider paints: the frame cache of forms of every border
// style, active and inactive, under three shipped skins against stored
// goldens (the caption's text area left out of the golden and checked by
// its colours), the screen showing the cache's non-client part, a caption
// change repainting the skinned frame, and GDI objects staying flat over
// many repaints.
//
// Goldens are written again only on purpose: SKIN_GOLDENS=update in the
// environment. A picture that differs is written to build/screenshots with
// the suffix -actual.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <set>

#include "ProviderSupport.h"
#include "framework/Panel.h"
#include "skin/windows/qPanel.h"
#include "framework/WindowHooks.h"
#include "skin/behaviour/qControlTree.h"
#include "skin/paint/qSkinPaint.h"
#include "skin/behaviour/qSystemQueries.h"
#include "tests/graphics/PaintProbe.h"

using namespace providertest;

namespace {

struct TStyleCase {
    TFormBorderStyle Style;
    const char* Name;
};
const TStyleCase Styles[] = {
    {bsSizeable, "sizeable"}, {bsSingle, "single"}, {bsDialog, "dialog"}, {bsToolWindow, "toolwindow"}, {bsNone, "none"}};

// The caption's text rectangle in the frame cache.
TRect TextRect(TqSkinProvider* P)
{
    return TRect{P->Geometry().TitleIconWidth() + P->Geometry().FW() + 4, P->Geometry().FH(), P->Form()->Width() - P->Buttons().ButtonsWidth() - 6, P->Geometry().CH()};
}

// The cache with the caption's text rectangle filled black.
std::unique_ptr<TBitmap> WithoutText(TqSkinProvider* P)
{
    TBitmap* cache = P->SkinData()->CacheBmp.get();
    auto copy = std::make_unique<TBitmap>(cache->Width(), cache->Height(), TPixelFormat::pf24bit);
    BitBlt(copy->Canvas()->Handle(), 0, 0, cache->Width(), cache->Height(), cache->Canvas()->Handle(), 0, 0, SRCCOPY);
    const TRect r = TextRect(P);
    if (r.right > r.left && r.bottom > r.top) {
        const HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        FillRect(copy->Canvas()->Handle(), &r, black);
    }
    return copy;
}

// Makes F active, or Other (shown for it) active instead.
void Activate(TSkinnedForm& F, TForm& Other, bool Active)
{
    if (Active) {
        SetActiveWindow(F.Wnd());
    } else {
        Other.Show();
        SetActiveWindow(Other.Handle());
    }
    // The activation reaches the form through the window system: waited for,
    // not given a fixed time.
    ASSERT_TRUE(gui::PumpUntil([&] { return F.Provider->FormActive() == Active; }))
        << "the form never became " << (Active ? "active" : "inactive");
}

}   // namespace

TEST(FramePaint, FramesOfEveryStyleActiveAndInactiveMatchTheGoldens)
{
    for (const char* skin : Designs) {
        auto manager = ShippedManager(skin);
        for (const TStyleCase& c : Styles) {
            SCOPED_TRACE(std::string(skin) + " " + c.Name);
            TSkinnedForm f(c.Style);
            // Another form takes the activation for the inactive picture.
            TForm other(Application);
            other.SetBounds(700, 600, 200, 120);
            for (bool active : {true, false}) {
                ASSERT_NO_FATAL_FAILURE(Activate(f, other, active));
                TqSkinProvider* p = f.Provider;
                ASSERT_FALSE(p->SkinData()->BGChanged) << "the frame is painted";
                const std::string file =
                    std::string(skin) + "-" + c.Name + (active ? "-active" : "-inactive") + ".png";
                auto picture = WithoutText(p);
                ExpectGolden(*picture, file, "provider-");
                EXPECT_TRUE(gui::PumpUntil([&] { return ScreenDiffersFromCache(p) == 0; }));
                gui::SaveScreenshot(f.Wnd(), WinPath(ScreenshotDir() + "/provider-" + file));
                const TRect text = TextRect(p);
                if (p->Geometry().CH() == 0)
                    continue;   // no title bar, no caption
                // The caption is drawn in the title section's font colour of
                // the activity.
                const TqGeneralData& title =
                    manager->Skin().Sections[static_cast<std::size_t>(manager->FindSectionIndex("FORMTITLE"))];
                const TColor font = active ? title.HotFontColor : title.FontColor;
                EXPECT_GT(CountColor(*p->SkinData()->CacheBmp, text, ColorToRGB(font)), 20)
                    << "caption pixels in " << std::hex << font;
            }
        }
    }
}

TEST(FramePaint, ACaptionChangeRepaintsTheSkinnedFrame)
{
    // Wine repaints its own frame for a new text without WM_NCPAINT: the
    // provider paints its frame over it again.
    auto manager = ShippedManager("Clearwater");
    TSkinnedForm f(bsSizeable);
    const auto captionPixels = [&] {
        const TRect r = TextRect(f.Provider);
        std::string pixels;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                pixels += std::to_string(PixelOf(f.Provider->SkinData()->CacheBmp.get(), x, y)) + ",";
        return pixels;
    };
    const std::string before = captionPixels();
    f.Form->SetCaption("A much longer caption for the skinned frame");
    gui::PumpUntil([&] { return !f.Provider->SkinData()->BGChanged && before != captionPixels(); });
    EXPECT_FALSE(f.Provider->SkinData()->BGChanged);
    EXPECT_TRUE(before != captionPixels()) << "the new caption is in the frame";
    // The screen shows it once Wine has passed the window's picture on to
    // the X server, which a loaded machine may do late.
    EXPECT_TRUE(gui::PumpUntil([&] { return ScreenDiffersFromCache(f.Provider) == 0; }))
        << ScreenDiffersFromCache(f.Provider) << " pixels of the frame on the screen differ from the cache";
    EXPECT_EQ(0, GetWindowLongPtrW(f.Wnd(), GWL_STYLE) & WS_SYSMENU) << "no platform caption buttons";
}

// The caption's height and the caption font's height are the system's,
// kept from one question to the next: a change of the non-client metrics
// (WM_SETTINGCHANGE) reaches the skinned frame's geometry at once, for a
// form's caption and for a tool window's small one, and so does the change
// back.
TEST(FramePaint, TheFrameTakesTheCaptionMetricsOfASettingChange)
{
    auto manager = ShippedManager("Clearwater");
    NONCLIENTMETRICSW was{};
    was.cbSize = sizeof(was);
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(was), &was, 0));
    const auto set = [](NONCLIENTMETRICSW Metrics) {
        return SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof(Metrics), &Metrics,
                                     SPIF_UPDATEINIFILE | SPIF_SENDCHANGE) != FALSE;
    };
    struct TPutBack {
        std::function<void()> Run;
        ~TPutBack() { Run(); }
    } putBack{[&] { set(was); }};
    NONCLIENTMETRICSW taller = was;
    taller.iCaptionHeight += 7;
    taller.iSmCaptionHeight += 7;
    taller.lfCaptionFont.lfHeight += taller.lfCaptionFont.lfHeight < 0 ? -2 : 2;
    for (const auto& [style, metric] : {std::pair{bsSizeable, SM_CYCAPTION}, std::pair{bsToolWindow, SM_CYSMCAPTION}}) {
        SCOPED_TRACE(style == bsToolWindow ? "tool window" : "sizeable");
        TSkinnedForm f(style);
        const int before = GetSystemMetrics(metric);
        EXPECT_EQ(before, f.Provider->Geometry().CH());
        EXPECT_EQ(was.lfCaptionFont.lfHeight, CaptionFontHeight());
        ASSERT_TRUE(set(taller));
        ASSERT_NE(before, GetSystemMetrics(metric)) << "the system took the taller caption";
        EXPECT_EQ(GetSystemMetrics(metric), f.Provider->Geometry().CH());
        EXPECT_EQ(taller.lfCaptionFont.lfHeight, CaptionFontHeight());
        ASSERT_TRUE(set(was));
        EXPECT_EQ(before, f.Provider->Geometry().CH());
        EXPECT_EQ(was.lfCaptionFont.lfHeight, CaptionFontHeight());
    }
}

// An activation that comes while the form's redraw is off (its window
// then counts as hidden) still gives the frame the new state's look once
// it paints again: the cache equals one built afresh, both ways.
TEST(FramePaint, AnActivationWhileRedrawIsOffRepaintsTheFrameInItsNewState)
{
    auto manager = ShippedManager("Terracotta");
    TSkinnedForm f(bsSizeable);
    for (const bool active : {false, true}) {
        SCOPED_TRACE(active ? "activated" : "deactivated");
        SendMessageW(f.Wnd(), WM_SETREDRAW, 0, 0);
        SendMessageW(f.Wnd(), WM_NCACTIVATE, active ? 1 : 0, 0);
        SendMessageW(f.Wnd(), WM_SETREDRAW, 1, 0);
        RedrawWindow(f.Wnd(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        const auto shown = WithoutText(f.Provider);
        f.Provider->SkinData()->BGChanged = true;
        SendMessageW(f.Wnd(), WM_NCPAINT, 1, 0);
        const auto fresh = WithoutText(f.Provider);
        int differ = 0;
        for (int y = 0; y < fresh->Height(); ++y)
            for (int x = 0; x < fresh->Width(); ++x)
                differ += PixelOf(shown.get(), x, y) != PixelOf(fresh.get(), x, y);
        EXPECT_EQ(0, differ) << "pixels of the frame still in the other state";
    }
}

// A change of the frame made while the form's redraw is off (its window
// then counts as hidden, and the activation that follows clears the paint
// mark) is not lost to a picture kept of the other activation state: the
// frame shown afterwards equals one built afresh.
TEST(FramePaint, AChangeWhileRedrawIsOffIsNotLostToAKeptFramePicture)
{
    auto manager = ShippedManager("Terracotta");
    TSkinnedForm f(bsSizeable);
    const auto copyOfCache = [&] {
        TBitmap* cache = f.Provider->SkinData()->CacheBmp.get();
        auto copy = std::make_unique<TBitmap>(cache->Width(), cache->Height(), TPixelFormat::pf24bit);
        BitBlt(copy->Canvas()->Handle(), 0, 0, cache->Width(), cache->Height(), cache->Canvas()->Handle(), 0, 0,
               SRCCOPY);
        return copy;
    };
    RedrawWindow(f.Wnd(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    // Both states drawn once, so that a picture of the active one is kept.
    SendMessageW(f.Wnd(), WM_NCACTIVATE, 0, 0);
    RedrawWindow(f.Wnd(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_FALSE(f.Provider->FormActive());
    SendMessageW(f.Wnd(), WM_SETREDRAW, 0, 0);
    f.Provider->SetShowAppIcon(false);
    SendMessageW(f.Wnd(), WM_NCACTIVATE, 1, 0);
    SendMessageW(f.Wnd(), WM_SETREDRAW, 1, 0);
    RedrawWindow(f.Wnd(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_TRUE(f.Provider->FormActive());
    const auto shown = copyOfCache();
    f.Provider->SkinData()->BGChanged = true;
    SendMessageW(f.Wnd(), WM_NCPAINT, 1, 0);
    const auto fresh = copyOfCache();
    ASSERT_EQ(fresh->Width(), shown->Width());
    ASSERT_EQ(fresh->Height(), shown->Height());
    int differ = 0;
    for (int y = 0; y < fresh->Height(); ++y)
        for (int x = 0; x < fresh->Width(); ++x)
            differ += PixelOf(shown.get(), x, y) != PixelOf(fresh.get(), x, y);
    EXPECT_EQ(0, differ) << "pixels of the frame as it was before the change";
}

// A skin refused at run time while a form shows: its warning box gives the
// form the activation back while the manager has no skin loaded, when the
// form's handlers do not see it. The previous skin stays, and the frame is
// that of the form's real state: active at once, then inactive and active
// again as the activation moves, its picture equal to the one the state had
// before the refusal.
TEST(FramePaint, TheFrameFollowsTheActivationAfterASkinRefusedWithAWarning)
{
    auto manager = ShippedManager("Terracotta");
    TSkinnedForm f(bsSizeable);
    TForm other(Application);
    other.SetBounds(700, 600, 200, 120);
    std::unique_ptr<TBitmap> looks[2];
    const auto expectLook = [&](bool Active) {
        RedrawWindow(f.Wnd(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        const auto shown = WithoutText(f.Provider);
        TBitmap* look = looks[Active].get();
        ASSERT_EQ(look->Width(), shown->Width());
        ASSERT_EQ(look->Height(), shown->Height());
        int differ = 0;
        for (int y = 0; y < look->Height(); ++y)
            for (int x = 0; x < look->Width(); ++x)
                differ += PixelOf(shown.get(), x, y) != PixelOf(look, x, y);
        EXPECT_EQ(0, differ) << "pixels of the frame not in the " << (Active ? "active" : "inactive") << " state";
    };
    for (const bool active : {true, false}) {
        ASSERT_NO_FATAL_FAILURE(Activate(f, other, active));
        RedrawWindow(f.Wnd(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        looks[active] = WithoutText(f.Provider);
    }
    testfs::TempDir dir("framepaint-refused-skin");
    testfs::WriteBytes(dir / "W.zvk", "This is a text file, not a skin.\r\n");
    manager->SetSkinDirectory(testfs::PathStr(dir.Path()));
    int boxes = 0;
    Application->MessageBoxHook = [&](const String&, const String&, UINT) {
        ++boxes;
        // Closed, the box leaves the activation to the form.
        SetActiveWindow(f.Wnd());
        EXPECT_TRUE(gui::PumpUntil([&] { return GetActiveWindow() == f.Wnd(); })) << "the form was not activated";
        return IDOK;
    };
    EXPECT_NO_THROW(manager->SetSkinName("W"));
    Application->MessageBoxHook = nullptr;
    ASSERT_EQ(1, boxes) << "the refused skin's warning";
    ASSERT_EQ("Terracotta", manager->SkinName());
    ASSERT_EQ(f.Wnd(), GetActiveWindow());
    {
        SCOPED_TRACE("active since the box closed");
        expectLook(true);
    }
    for (const bool active : {false, true}) {
        SCOPED_TRACE(active ? "active again" : "inactive");
        ASSERT_NO_FATAL_FAILURE(Activate(f, other, active));
        expectLook(active);
    }
}

// An activation change, each way: the skinned frame is painted once (the
// WM_ACTIVATE after WM_NCACTIVATE finds it shown already), the form's
// redraw is never switched off for it, and a child window's paint that was
// waiting when the activation moved is still delivered (redraw switched
// off and on threw it away: the child kept its old pixels).
TEST(FramePaint, AnActivationChangePaintsTheFrameOnceAndKeepsThePaintsWaiting)
{
    auto manager = ShippedManager("Terracotta");
    TSkinnedForm f(bsSizeable);
    TForm other(Application);
    other.SetBounds(700, 600, 200, 120);
    HWND child = CreateWindowExW(0, L"STATIC", L"waiting", WS_CHILD | WS_VISIBLE, 10, 10, 120, 40, f.Wnd(), nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(nullptr, child);
    int childPaints = 0;
    TWindowHook childSpy = HookWndProc(child, [&](TMessage& M, const TCallPrevious& Previous) {
        childPaints += M.Msg == WM_PAINT;
        Previous(M);
    });
    int framePaints = 0, redrawSwitches = 0;
    TWindowHook formSpy = HookWndProc(f.Wnd(), [&](TMessage& M, const TCallPrevious& Previous) {
        framePaints += M.Msg == WM_NCPAINT;
        redrawSwitches += M.Msg == WM_SETREDRAW;
        Previous(M);
    });
    for (const bool active : {false, true}) {
        SCOPED_TRACE(active ? "activated" : "deactivated");
        RedrawWindow(f.Wnd(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        gui::PumpFor(40);
        InvalidateRect(child, nullptr, TRUE);
        childPaints = framePaints = redrawSwitches = 0;
        ASSERT_NO_FATAL_FAILURE(Activate(f, other, active));
        EXPECT_TRUE(gui::PumpUntil([&] { return childPaints > 0; }, 2000)) << "the child's waiting paint was lost";
        gui::PumpFor(40);
        EXPECT_EQ(1, framePaints) << "frame paints of one activation change";
        EXPECT_EQ(0, redrawSwitches) << "WM_SETREDRAW sent to the form";
    }
    childSpy.Remove();
    formSpy.Remove();
    DestroyWindow(child);
}

TEST(FramePaint, GdiObjectsStayFlatOverAThousandFrameRepaints)
{
    auto manager = ShippedManager("Terracotta");
    TSkinnedForm f(bsSizeable);
    const auto repaint = [&](int) {
        f.Provider->SkinData()->BGChanged = true;
        SendMessageW(f.Wnd(), WM_NCPAINT, 1, 0);
        SendMessageW(f.Wnd(), WM_NCACTIVATE, 0, 0);
        SendMessageW(f.Wnd(), WM_NCACTIVATE, 1, 0);
    };
    EXPECT_TRUE(gdi::StaysFlat(20, 1000, repaint));
}

TEST(FramePaint, PrintDrawsTheFrameAndTheClientBackground)
{
    auto manager = ShippedManager("Terracotta");
    TSkinnedForm f(bsSizeable);
    TqSkinProvider* p = f.Provider;
    TBitmap printed(f.Form->Width(), f.Form->Height(), TPixelFormat::pf24bit);
    FillDCRect(printed.Canvas()->Handle(), TRect{0, 0, printed.Width(), printed.Height()}, 0x00FF00);
    SendMessageW(f.Wnd(), WM_PRINT, reinterpret_cast<WPARAM>(printed.Canvas()->Handle()), PRF_NONCLIENT | PRF_CLIENT);
    TBitmap* cache = p->SkinData()->CacheBmp.get();
    int differ = 0;
    for (int y = 0; y < printed.Height(); ++y)
        for (int x = 0; x < printed.Width(); ++x)
            differ += PixelOf(&printed, x, y) != PixelOf(cache, x, y);
    EXPECT_EQ(0, differ) << "frame and client background as in the cache";
}

TEST(FramePaint, TheFormsOwnPaintingBecomesPartOfTheCache)
{
    auto manager = ShippedManager("Basalt");
    auto form = std::make_unique<TForm>(Application);
    form->SetBounds(120, 100, 360, 240);
    form->OnPaint = [&](TObject*) {
        form->Canvas()->Brush()->SetColor(0x0000FF);
        form->Canvas()->FillRect(TRect{10, 10, 30, 30});
    };
    auto* provider = new TqSkinProvider(form.get());
    form->Show();
    const int x = provider->Geometry().ClientOffsetX() + 20;
    const int y = provider->Geometry().ClientOffsetY() + 20;
    gui::PumpUntil([&] { return PixelOf(provider->SkinData()->CacheBmp.get(), x, y) == 0x0000FFu; });
    EXPECT_EQ(0x0000FFu, PixelOf(provider->SkinData()->CacheBmp.get(), x, y)) << "at client coordinates";
    std::unique_ptr<TBitmap> screen;
    gui::PumpUntil([&] {
        screen = gui::WindowOnScreen(form->Handle());
        return PixelOf(screen.get(), x, y) == 0x0000FFu;
    });
    EXPECT_EQ(0x0000FFu, PixelOf(screen.get(), x, y));
    EXPECT_NE(0x0000FFu, PixelOf(screen.get(), x + 20, y + 20));
}

TEST(FramePaint, TheKeptTitleAreaGivesTheSameTitleAsAFullRebuild)
{
    // A form section with RESERVEDBOOLEAN keeps the title area under the
    // title bar and repaints only the title on activation changes (the
    // rest of the frame stays as it was: such a skin draws its border alike
    // in both states).
    auto manager = ShippedManager("Clearwater");
    auto& sections = const_cast<TqSkinModel&>(manager->Skin()).Sections;
    sections[static_cast<std::size_t>(manager->FindSectionIndex("FORM"))].ReservedBoolean = true;
    TSkinnedForm f(bsSizeable);
    TForm other(Application);
    other.SetBounds(700, 600, 200, 120);
    TqSkinProvider* p = f.Provider;
    // The title band as the cache holds it, from below the frame's top edge
    // to the caption's bottom, inside the side frames.
    const auto titleBand = [&] {
        TBitmap* cache = p->SkinData()->CacheBmp.get();
        std::string rows;
        for (int y = p->Geometry().FH(); y < p->Geometry().TitleHeight(); ++y)
            for (int x = p->Geometry().FW(); x < cache->Width() - p->Geometry().FW(); ++x)
                rows += std::to_string(PixelOf(cache, x, y)) + ",";
        return rows;
    };
    for (bool active : {false, true, false}) {
        SCOPED_TRACE(active);
        ASSERT_NO_FATAL_FAILURE(Activate(f, other, active));
        const std::string fast = titleBand();
        // Sub-command 3 drops the kept area: the next painting is a full one.
        SendSkinCommand(f.Wnd(), scmRefresh, reinterpret_cast<LPARAM>(manager.get()));
        gui::PumpFor(30);
        EXPECT_TRUE(fast == titleBand()) << "the title repainted over the kept area equals a full rebuild";
    }
    // A step that changes the height alone keeps the title's width: the
    // picture of the new size is built whole all the same, not the title
    // alone over a picture made black for that size.
    RECT r{};
    GetWindowRect(f.Wnd(), &r);
    SetWindowPos(f.Wnd(), nullptr, 0, 0, r.right - r.left, r.bottom - r.top + 9,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    gui::Settle();
    TBitmap* cache = p->SkinData()->CacheBmp.get();
    ASSERT_EQ(r.bottom - r.top + 9, cache->Height());
    const int client = p->Geometry().ClientOffsetY() + f.Form->ClientHeight() / 2;
    EXPECT_NE(0u, PixelOf(cache, p->Geometry().FW() / 2, client)) << "the side frame is black";
    EXPECT_NE(0u, PixelOf(cache, cache->Width() / 2, client)) << "the client background is black";
    EXPECT_EQ(0, skintest::ScreenDiffersFromCacheOnceShown(p, "kept-title-taller"));
}

TEST(FramePaint, ASizingFormWithoutBorderStyleGetsARingFromTheCache)
{
    auto manager = ShippedManager("Basalt");
    TSkinnedForm f(bsNone);
    SetWindowLongPtrW(f.Wnd(), GWL_STYLE, GetWindowLongPtrW(f.Wnd(), GWL_STYLE) | WS_THICKFRAME);
    SetWindowPos(f.Wnd(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    gui::PumpFor(60);
    RedrawWindow(f.Wnd(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    auto screen = gui::WindowOnScreen(f.Wnd());
    TBitmap* cache = f.Provider->SkinData()->CacheBmp.get();
    ASSERT_EQ(f.Form->Width(), cache->Width());
    const int d = 3;
    int ring = 0;
    int differ = 0;
    for (int y = 0; y < screen->Height(); ++y)
        for (int x = 0; x < screen->Width(); ++x) {
            const bool inRing = x < d || y < d || x >= screen->Width() - d || y >= screen->Height() - d;
            if (!inRing)
                continue;
            ++ring;
            differ += PixelOf(screen.get(), x, y) != PixelOf(cache, x, y);
        }
    EXPECT_GT(ring, 0);
    EXPECT_EQ(0, differ);
}

namespace {

// Sizes a form is given one after the other: grown and shrunk by a drag
// step's few pixels in width, height or both, by more than a frame is
// wide, and back to the size it was made with.
struct TStepSize {
    int Width, Height;
};
const TStepSize ResizeSteps[] = {{364, 244}, {368, 248}, {364, 244}, {377, 244}, {377, 253},
                             {351, 231}, {520, 390}, {300, 200}, {296, 204}, {360, 240}};

void Resize(HWND Wnd, TStepSize Size)
{
    SetWindowPos(Wnd, nullptr, 0, 0, Size.Width, Size.Height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::string SizeName(TStepSize Size)
{
    return std::to_string(Size.Width) + "x" + std::to_string(Size.Height);
}

}   // namespace

// A form resized step by step shows on the screen, after each step, what a
// form made at that size shows (frame, client and the corner holes), and
// has the same region: a step builds the frame picture of the new size and
// sets the region without the system's redraw, so nothing the new size
// changes may be left out. A dialog's thin frame leaves the inner edge of
// the skin's border inside the client: a step then repaints that edge, a
// column and a row of client pixels, at its old and new places.
TEST(FramePaint, AResizedFormLooksAsOneMadeAtItsSize)
{
    for (const auto& [style, styleName] : {std::pair{bsSizeable, "sizeable"}, std::pair{bsDialog, "dialog"}})
    for (const char* skin : Designs) {
        auto manager = ShippedManager(skin);
        TSkinnedForm resized(style, biSystemMenu | biMinimize | biMaximize, 40, 60);
        for (const TStepSize& size : ResizeSteps) {
            SCOPED_TRACE(std::string(styleName) + " " + skin + " " + SizeName(size));
            SetActiveWindow(resized.Wnd());
            ASSERT_TRUE(gui::PumpUntil([&] { return resized.Provider->FormActive(); })) << "the form stays inactive";
            Resize(resized.Wnd(), size);
            gui::Settle();
            EXPECT_EQ(0, skintest::ScreenDiffersFromCacheOnceShown(resized.Provider, "resized-" + SizeName(size)));
            const auto shown = gui::WindowOnScreen(resized.Wnd());
            HRGN shape = skintest::WindowRegionCopy(resized.Wnd());
            // Beside the first, not over it: both show whole.
            TSkinnedForm made(style, biSystemMenu | biMinimize | biMaximize, 600, 60, size.Width, size.Height);
            ASSERT_TRUE(gui::PumpUntil([&] { return made.Provider->FormActive(); })) << "the new form is not active";
            gui::Settle();
            EXPECT_EQ(0, skintest::ScreenDiffersFromCacheOnceShown(made.Provider, "made-" + SizeName(size)));
            const auto expected = gui::WindowOnScreen(made.Wnd());
            HRGN madeShape = skintest::WindowRegionCopy(made.Wnd());
            ASSERT_NE(nullptr, shape) << "the resized form has no region";
            ASSERT_NE(nullptr, madeShape) << "the new form has no region";
            EXPECT_TRUE(EqualRgn(shape, madeShape)) << "the region is not that of a form of this size";
            const skintest::TPictureDifference d = skintest::PixelsDiffering(*shown, *expected, shape, madeShape);
            EXPECT_EQ(0, d.Pixels) << "the resized form differs from one made at its size in " << d;
            if (d.Pixels != 0) {
                const std::string file =
                    ScreenshotDir() + "/provider-resized-" + styleName + "-" + skin + "-" + SizeName(size);
                skintest::SavePng(*shown, file + ".png");
                skintest::SavePng(*expected, file + "-made.png");
            }
            DeleteObject(shape);
            DeleteObject(madeShape);
        }
    }
}

// Each step of a resize paints the frame once (under Wine the system asks
// for it before the form has its new bounds: that paint is held for the
// one after), and the screen then shows the frame picture of the new size.
TEST(FramePaint, AResizeStepPaintsTheFrameOnce)
{
    auto manager = ShippedManager("Clearwater");
    TSkinnedForm f(bsSizeable);
    gui::Settle();
    for (const TStepSize& size : ResizeSteps) {
        SCOPED_TRACE(SizeName(size));
        const int before = f.Provider->Messages().FramePaints();
        Resize(f.Wnd(), size);
        gui::Settle();
        EXPECT_EQ(1, f.Provider->Messages().FramePaints() - before) << "frames painted for the step";
        EXPECT_EQ(size.Width, f.Provider->SkinData()->CacheBmp->Width());
        EXPECT_EQ(size.Height, f.Provider->SkinData()->CacheBmp->Height());
        EXPECT_EQ(0, skintest::ScreenDiffersFromCacheOnceShown(f.Provider, "step-" + SizeName(size)))
            << "the screen does not show the frame of the new size";
    }
}

// The steps of a resize draw the frame picture anew in the memory the
// pictures have (the picture and the copy kept of the one before take
// turns), not in a new DIB section a step, whose untouched memory costs
// more than the drawing; the screen shows the picture of each size.
TEST(FramePaint, ResizeStepsDrawTheFramePictureInTheMemoryItHas)
{
    auto manager = ShippedManager("Terracotta");
    TSkinnedForm f(bsDialog);
    gui::Settle();
    const TStepSize steps[] = {{364, 244}, {368, 248}, {372, 252}, {368, 248}, {364, 244}, {361, 247}, {366, 241}};
    std::set<HGDIOBJ> images;
    for (const TStepSize& size : steps) {
        SCOPED_TRACE(SizeName(size));
        Resize(f.Wnd(), size);
        gui::Settle();
        TBitmap* cache = f.Provider->SkinData()->CacheBmp.get();
        ASSERT_EQ(size.Width, cache->Width());
        ASSERT_EQ(size.Height, cache->Height());
        images.insert(GetCurrentObject(cache->Canvas()->Handle(), OBJ_BITMAP));
        EXPECT_EQ(0, skintest::ScreenDiffersFromCacheOnceShown(f.Provider, "memory-" + SizeName(size)))
            << "the screen does not show the frame of the new size";
    }
    EXPECT_EQ(2u, images.size()) << "DIB sections the frame picture was drawn in over the steps";
}

// A dialog's thin frame leaves the inner edge of the skin's border inside
// the client: a step that makes the form smaller changes only that edge's
// column and row of client pixels. With no control there they are drawn
// with the step itself, no client paint for them; a control in them is
// painted by the form's client paint as before. Either way the client edge
// on the screen is the frame picture's, and the control keeps its pixels.
TEST(FramePaint, AShrinkStepDrawsTheClientEdgeOfAThinFrameWithoutAClientPaint)
{
    struct TCase {
        const char* Name;
        bool ControlAtTheEdge;
        int ClientPaints;
    };
    const TCase cases[] = {{"nothing at the edge", false, 0}, {"a panel along the bottom edge", true, 1}};
    auto manager = ShippedManager("Terracotta");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TSkinnedForm f(bsDialog);
        TPanel* panel = nullptr;
        if (c.ControlAtTheEdge) {
            panel = new TPanel(f.Form.get());
            panel->SetParent(f.Form.get());
            panel->SetAlign(alBottom);
            panel->SetHeight(30);
        }
        Resize(f.Wnd(), {368, 248});
        gui::Settle();
        int paints = 0;
        {
            skintest::TWindowMessageCounter counter;
            Resize(f.Wnd(), {364, 244});
            gui::Settle();
            paints = counter.Counts[f.Wnd()].Paint;
        }
        EXPECT_EQ(c.ClientPaints, paints) << "client paints of the form for the step";
        ASSERT_EQ(364, f.Provider->SkinData()->CacheBmp->Width());
        EXPECT_EQ(0, skintest::ScreenDiffersFromCacheOnceShown(f.Provider, std::string("shrunk-") + c.Name));
        // The client's last column and row (and the panel, which is not
        // the picture's) as they show.
        const auto screen = gui::WindowOnScreen(f.Wnd());
        TBitmap* cache = f.Provider->SkinData()->CacheBmp.get();
        const int left = f.Provider->Geometry().ClientOffsetX(), top = f.Provider->Geometry().ClientOffsetY();
        const int right = left + f.Form->ClientWidth(), bottom = top + f.Form->ClientHeight();
        const int panelTop = panel != nullptr ? top + panel->Top() : bottom;
        int edge = 0, differ = 0;
        for (int y = top; y < panelTop; ++y, ++edge)
            differ += PixelOf(screen.get(), right - 1, y) != PixelOf(cache, right - 1, y);
        if (panel == nullptr)
            for (int x = left; x < right; ++x, ++edge)
                differ += PixelOf(screen.get(), x, bottom - 1) != PixelOf(cache, x, bottom - 1);
        EXPECT_GT(edge, 0);
        EXPECT_EQ(0, differ) << "client edge pixels that are not the frame picture's, of " << edge;
    }
}

// A shrink step changes the client edge of a thin frame under a control
// that reaches over it. A control of its own look (not drawn from the skin)
// covers those pixels: it is not painted for them and keeps what it showed.
// A skinned control there, drawn from the form's picture, is painted
// again. The client edge beside the control is the frame picture's.
TEST(FramePaint, AShrinkStepPaintsAControlOverTheClientEdgeOnlyWhenItIsSkinned)
{
    struct TCase {
        const char* Name;
        bool Skinned;
    };
    const TCase cases[] = {{"a panel of its own look", false}, {"a skinned panel", true}};
    auto manager = ShippedManager("Terracotta");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TSkinnedForm f(bsDialog);
        Resize(f.Wnd(), {368, 248});
        gui::Settle();
        // Across the right edge of the client at both sizes, in the middle
        // rows, at a place of its own (no alignment moves it).
        TPanel* panel = c.Skinned ? new TqPanel(f.Form.get()) : new TPanel(f.Form.get());
        panel->SetBevelOuter(bvNone);
        panel->SetCaption("");
        panel->SetColor(clLime);
        panel->SetBounds(f.Form->ClientWidth() - 60, 40, 120, 50);
        panel->SetParent(f.Form.get());
        gui::Settle();
        ASSERT_EQ(c.Skinned, skintest::AnswersSkinned(panel->Handle()));
        int paints = 0;
        {
            skintest::TWindowMessageCounter counter;
            Resize(f.Wnd(), {364, 244});
            gui::Settle();
            paints = counter.Counts[panel->Handle()].Paint;
        }
        if (c.Skinned)
            EXPECT_GT(paints, 0) << "the skinned panel was not painted for the changed edge";
        else
            EXPECT_EQ(0, paints) << "paints of the panel of its own look for the step";
        ASSERT_EQ(364, f.Provider->SkinData()->CacheBmp->Width());
        const auto screen = gui::WindowOnScreen(f.Wnd());
        TBitmap* cache = f.Provider->SkinData()->CacheBmp.get();
        const int left = f.Provider->Geometry().ClientOffsetX(), top = f.Provider->Geometry().ClientOffsetY();
        const int right = left + f.Form->ClientWidth(), bottom = top + f.Form->ClientHeight();
        int edge = 0, differ = 0, notPanel = 0;
        for (int y = top; y < bottom; ++y) {
            if (y >= top + panel->Top() && y < top + panel->Top() + panel->Height()) {
                if (!c.Skinned)
                    for (int x = left + panel->Left(); x < right; ++x)
                        notPanel += PixelOf(screen.get(), x, y) != static_cast<COLORREF>(ColorToRGB(clLime));
                continue;
            }
            ++edge;
            differ += PixelOf(screen.get(), right - 1, y) != PixelOf(cache, right - 1, y);
        }
        EXPECT_GT(edge, 0);
        EXPECT_EQ(0, differ) << "client edge pixels that are not the frame picture's, of " << edge;
        EXPECT_EQ(0, notPanel) << "pixels of the panel of its own look that do not show its colour";
    }
}
