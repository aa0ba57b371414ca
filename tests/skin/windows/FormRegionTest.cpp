// The window region of a skinned form: the holes at the corners of the
// skin's border masks, read back with GetWindowRgn/EqualRgn and found by
// WindowFromPoint and a click; rebuilt for a maximised and a restored form;
// none for a form without a frame and none once the skin is removed.
#include <gtest/gtest.h>

#include "ProviderSupport.h"

using namespace providertest;

namespace {

// The window's region in window coordinates, nullptr when it has none.
HRGN WindowRegion(HWND Wnd)
{
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    if (GetWindowRgn(Wnd, region) == ERROR) {
        DeleteObject(region);
        return nullptr;
    }
    return region;
}

// The region the skin's corners give a window of W x H: W x H less Holes.
HRGN ExpectedRegion(int W, int H, const TAOR& Holes)
{
    HRGN region = CreateRectRgn(0, 0, W, H);
    for (const TRect& h : Holes) {
        HRGN cut = CreateRectRgn(h.left, h.top, h.right, h.bottom);
        CombineRgn(region, region, cut, RGN_DIFF);
        DeleteObject(cut);
    }
    return region;
}

// A form that lies under the skinned one and records clicks.
struct TBehind {
    TBehind() : Form(std::make_unique<TForm>(Application))
    {
        Form->SetBorderStyle(bsNone);
        Form->SetBounds(60, 60, 500, 400);
        Form->OnClick = [this](TObject*) { ++Clicks; };
        Form->Show();
    }
    std::unique_ptr<TForm> Form;
    int Clicks = 0;
};

}   // namespace

TEST(FormRegion, CornerHolesMatchTheSkinAndPassClicksToTheWindowBelow)
{
    struct TCase {
        const char* Skin;
        bool RoundTop;      // the skin cuts its top corners
        bool RoundBottom;   // and its bottom corners
    };
    // Clearwater's bottom corners are too small to leave a pixel wholly
    // transparent.
    const TCase cases[] = {{"Basalt", false, false}, {"Clearwater", true, false}, {"Terracotta", true, true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Skin);
        auto manager = ShippedManager(c.Skin);
        TBehind behind;
        TSkinnedForm f(bsSizeable);
        const TAOR& holes = f.Provider->Region().Rects();
        EXPECT_EQ(c.RoundTop || c.RoundBottom, !holes.empty());
        HRGN region = WindowRegion(f.Wnd());
        ASSERT_NE(nullptr, region) << "a framed form gets a region";
        HRGN expected = ExpectedRegion(f.Form->Width(), f.Form->Height(), holes);
        EXPECT_TRUE(EqualRgn(region, expected));
        DeleteObject(expected);
        RECT w{};
        GetWindowRect(f.Wnd(), &w);
        const POINT inside{w.left + 30, w.top + 30};
        EXPECT_EQ(f.Wnd(), WindowFromPoint(inside));
        bool top = false;
        bool bottom = false;
        for (const TRect& h : holes) {
            top = top || h.top < f.Form->Height() / 2;
            bottom = bottom || h.top >= f.Form->Height() / 2;
        }
        EXPECT_EQ(c.RoundTop, top);
        EXPECT_EQ(c.RoundBottom, bottom) << [&] {
            std::string text;
            for (const TRect& h : holes)
                text += std::to_string(h.left) + "," + std::to_string(h.top) + "-" + std::to_string(h.right) + " ";
            return text;
        }();
        if (c.RoundTop) {
            // The very corner pixel is a hole: the point and a click there
            // belong to the form below.
            EXPECT_FALSE(PtInRegion(region, 0, 0));
            const POINT corner{w.left, w.top};
            EXPECT_EQ(behind.Form->Handle(), WindowFromPoint(corner));
            ClickAt(f.Wnd(), POINT{0, 0});
            EXPECT_EQ(1, behind.Clicks);
        }
        DeleteObject(region);
    }
}

TEST(FormRegion, MaximisedAndRestoredFormsGetTheRegionOfTheirSize)
{
    auto manager = ShippedManager("Clearwater");
    TSkinnedForm f(bsSizeable);
    for (TWindowState state : {wsMaximized, wsNormal, wsMaximized, wsNormal}) {
        SCOPED_TRACE(state);
        f.Form->SetWindowState(state);
        gui::PumpFor(80);
        RECT w{};
        GetWindowRect(f.Wnd(), &w);
        HRGN region = WindowRegion(f.Wnd());
        ASSERT_NE(nullptr, region);
        RECT box{};
        GetRgnBox(region, &box);
        EXPECT_EQ(w.right - w.left, box.right - box.left);
        EXPECT_EQ(w.bottom - w.top, box.bottom - box.top);
        HRGN expected = ExpectedRegion(w.right - w.left, w.bottom - w.top, f.Provider->Region().Rects());
        EXPECT_TRUE(EqualRgn(region, expected));
        DeleteObject(expected);
        DeleteObject(region);
        EXPECT_EQ(w.right - w.left, f.Provider->SkinData()->CacheBmp->Width()) << "the frame is painted for the size";
    }
}

// Steps of a few pixels, as a drag of the frame makes them, each followed by
// its paint: after every step the region has the window's size with the
// holes at its new corners (a region left from the size before would keep
// the old bottom and right corners and cut the pixels the form gained).
TEST(FormRegion, EachResizeStepLeavesTheRegionOfTheNewSize)
{
    auto manager = ShippedManager("Terracotta");
    TSkinnedForm f(bsSizeable);
    RECT start{};
    GetWindowRect(f.Wnd(), &start);
    const int w0 = start.right - start.left, h0 = start.bottom - start.top;
    const struct {
        int DX, DY;
    } steps[] = {{4, 4}, {0, 0}, {4, 0}, {0, 4}, {-3, -3}, {9, 5}, {0, 0}};
    for (const auto& step : steps) {
        const int w = w0 + step.DX, h = h0 + step.DY;
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        SetWindowPos(f.Wnd(), nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        RedrawWindow(f.Wnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        gui::PumpFor(20);
        const TAOR& holes = f.Provider->Region().Rects();
        ASSERT_FALSE(holes.empty()) << "Terracotta cuts its corners";
        HRGN region = WindowRegion(f.Wnd());
        ASSERT_NE(nullptr, region);
        HRGN expected = ExpectedRegion(w, h, holes);
        EXPECT_TRUE(EqualRgn(region, expected));
        DeleteObject(expected);
        // The corner pixels of the new size are holes; the middle of each
        // edge, a gained pixel on a grown side among them, is shown.
        EXPECT_FALSE(PtInRegion(region, w - 1, h - 1));
        EXPECT_FALSE(PtInRegion(region, 0, h - 1));
        EXPECT_FALSE(PtInRegion(region, w - 1, 0));
        EXPECT_TRUE(PtInRegion(region, w - 1, h / 2));
        EXPECT_TRUE(PtInRegion(region, w / 2, h - 1));
        DeleteObject(region);
        EXPECT_EQ(w, f.Provider->SkinData()->CacheBmp->Width()) << "the frame is painted for the size";
        EXPECT_EQ(h, f.Provider->SkinData()->CacheBmp->Height());
    }
}

TEST(FormRegion, NoRegionWithoutAFrameOrAfterTheSkinIsRemoved)
{
    auto manager = ShippedManager("Terracotta");
    {
        TSkinnedForm bare(bsNone);
        EXPECT_EQ(nullptr, WindowRegion(bare.Wnd()));
    }
    TSkinnedForm f(bsSizeable);
    HRGN region = WindowRegion(f.Wnd());
    ASSERT_NE(nullptr, region);
    DeleteObject(region);
    manager->SetActive(false);
    gui::PumpFor(40);
    EXPECT_EQ(nullptr, WindowRegion(f.Wnd()));
}

// A frame picture whose every pixel is transparent cuts only the frame's
// outer corners: the client, the icon and the title buttons stay in the
// region, are found at their points and take their clicks; the close button
// closes. Through FORM's border mask and through FORMTITLE's.
TEST(FormRegion, AWhollyTransparentFramePictureCutsOnlyTheCorners)
{
    const struct {
        const char* Case;
        bool ThroughTitle;
    } cases[] = {
        {"FORM's border mask", false},
        {"FORMTITLE's border mask", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        testfs::TempDir dir("formregionclear");
        auto manager = TransparentFrameSkinManager(dir, c.ThroughTitle);
        ASSERT_TRUE(manager->Active());
        TSkinnedForm f(bsSizeable);
        int closes = 0;
        f.Form->OnClose = [&](TObject*, TCloseAction& Action) {
            ++closes;
            Action = caHide;
        };
        HRGN region = WindowRegion(f.Wnd());
        ASSERT_NE(nullptr, region);
        const int w = f.Form->Width();
        const int h = f.Form->Height();
        const int corner = MaxCornerHole;
        for (const TRect& hole : f.Provider->Region().Rects())
            EXPECT_TRUE((hole.right <= corner || hole.left >= w - corner) &&
                        (hole.bottom <= f.Provider->Geometry().TitleHeight() || hole.top >= h - f.Provider->Geometry().FH()))
                << hole.left << "," << hole.top << "-" << hole.right << "," << hole.bottom;
        // Every pixel of the client, of the icon and of the buttons is kept.
        RECT client{};
        GetClientRect(f.Wnd(), &client);
        MapWindowPoints(f.Wnd(), nullptr, reinterpret_cast<POINT*>(&client), 2);
        RECT window{};
        GetWindowRect(f.Wnd(), &window);
        OffsetRect(&client, -window.left, -window.top);
        HRGN kept = CreateRectRgn(0, 0, 0, 0);
        const auto keeps = [&](const RECT& R) {
            HRGN part = CreateRectRgnIndirect(&R);
            const bool whole = CombineRgn(kept, part, region, RGN_DIFF) == NULLREGION;
            DeleteObject(part);
            return whole;
        };
        EXPECT_TRUE(keeps(client)) << "the client";
        for (const int code : {HTCLOSE, HTMAXBUTTON, HTMINBUTTON}) {
            const TRect b = f.Provider->Buttons().ButtonRecord(code)->Rect;
            EXPECT_TRUE(keeps(RECT{b.left, b.top, b.right, b.bottom})) << "button " << code;
        }
        const TRect icon = f.Provider->Geometry().TitleIconRect();
        EXPECT_TRUE(keeps(RECT{icon.left, icon.top, icon.right, icon.bottom})) << "the icon";
        DeleteObject(kept);
        DeleteObject(region);
        const POINT close = f.ButtonCentre(HTCLOSE);
        EXPECT_EQ(f.Wnd(), WindowFromPoint(POINT{window.left + close.x, window.top + close.y}));
        EXPECT_EQ(f.Wnd(), WindowFromPoint(POINT{window.left + w / 2, window.top + h / 2}));
        EXPECT_EQ(HTCLOSE, f.HitAt(close.x, close.y));
        ClickAt(f.Wnd(), close);
        EXPECT_EQ(1, closes);
        EXPECT_FALSE(IsWindowVisible(f.Wnd()));
    }
}
