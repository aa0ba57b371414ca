// The cache routines every subclass shares: the cache rebuilt from the
// window's section (or a plain frame) and the outer corners of a border
// repainted with what lies behind the window, its parent's colour or its
// parent's textured cache.
#include <gtest/gtest.h>

#include "../../support/GuiHarness.h"
#include "SubclassSupport.h"
#include "framework/Form.h"
#include "skin/behaviour/qCommonData.h"
#include "skin/paint/zqPixelOps.h"
#include "skin/paint/qSkinPaint.h"
#include "skin/windows/zqMainWnd.h"
#include "tests/support/Pixels.h"

using namespace subclasstest;

namespace {

// A parent that answers the background questions as a skinned window does:
// textured with a cache of its own, or a plain colour.
bool ParentTextured = false;
// Handed out as the parent's cache only while ParentTextured is set; the corners test points it at
// its own bitmap and sets it back to null at the end.
TBitmap* ParentCache = nullptr;
constexpr TColor ParentColor = 0x0000C000;

// Apart from scmIsBgTextured, which answers through its return value, each query answers by
// writing the shared ExchangeColor or ExchangeCache and returns 0; every other message goes to
// DefWindowProcW.
LRESULT CALLBACK ParentProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    if (Msg == SM_ZORVIKCMD) {
        switch (SkinSubCommand(WParam)) {
        case scmIsBgTextured:
            return ParentTextured ? 1 : 0;
        case scmGetBgColor:
            // Only a plain parent writes a colour; a textured one leaves ExchangeColor as it was.
            if (!ParentTextured)
                ExchangeColor = ParentColor;
            return 0;
        case scmGetCache:
            // Only a textured parent offers a cache, so a plain parent leaves ExchangeCache
            // untouched.
            if (ParentTextured)
                ExchangeCache = MakeCacheInfo(ParentCache, 0, 0);
            return 0;
        default:
            return 0;
        }
    }
    return DefWindowProcW(Wnd, Msg, WParam, LParam);
}

// The popup is 200 by 150 at (100,100), the same size as the bitmap the corners test hands out as
// the parent's cache.
HWND NewParent()
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = ParentProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"CornerParent";
    // On a second call the class already exists and registering fails, but the window is still
    // made from the first registration.
    RegisterClassW(&wc);
    return CreateWindowExW(0, L"CornerParent", L"", WS_POPUP | WS_VISIBLE, 100, 100, 200, 150, nullptr, nullptr,
                           nullptr, nullptr);
}

// A section of a shipped skin whose border has transparent pixels in its
// top-left corner block: skin and section names, or empty.
std::pair<String, String> SkinWithRoundCorners()
{
    // The first skin and section in loop order whose BORDERSMASK has a clSkinTransparent pixel
    // wins.
    for (const String& skin : ShippedSkins()) {
        auto m = ShippedManager(skin);
        for (const char* section : {"BUTTON", "EDIT", "PANEL", "COMBOBOX", "GROUPBOX", "TOOLBUTTON"}) {
            const int s = m->FindSectionIndex(section);
            const int mask = m->FindMaskIndex(s, section, "BORDERSMASK");
            if (!m->IsValidMaskIndex(mask))
                continue;
            const TqMaskData& e = m->Skin().Masks[mask];
            TBitmap* pic = MaskSourceBitmap(e);
            // Only the top-left corner block is scanned: WL columns by WT rows from the mask
            // rectangle's origin.
            for (int y = 0; y < e.WT; ++y)
                for (int x = 0; x < e.WL; ++x)
                    if (pic && pixels::PixelAt(*pic, e.R.left + x, e.R.top + y) == clSkinTransparent)
                        return {skin, section};
        }
    }
    // The test asserts on an empty skin name, so a skin set without rounded corners fails there.
    return {};
}

}   // namespace

TEST(WindowCache, RebuiltFromTheSectionOrAPlainFrame)
{
    auto manager = ShippedManager(ShippedSkins().front());
    std::unique_ptr<TForm> form(new TForm(Application));
    form->SetBounds(40, 40, 300, 200);
    form->Show();
    HWND child = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 10, 10, 60, 40, form->Handle(), nullptr,
                                 nullptr, nullptr);
    HWND top = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 10, 10, 60, 40, nullptr, nullptr, nullptr,
                               nullptr);
    struct Case {
        const char* Name;
        HWND Wnd;
        bool Stale;
        bool PlainFrame;
        bool Rebuilt;
    };
    // The top-level window has no parent to paint over, so its section rebuild keeps BGChanged set
    // for a later try.
    const Case cases[] = {
        {"fresh cache left alone", child, false, false, false},
        {"section over the parent", child, true, false, true},
        {"no parent: retried later", top, true, false, false},
        {"plain frame", child, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Fresh data for each case, so the cache starts at size 0 and the non-stale case can
        // expect width and height 0.
        TqCommonData data(nullptr, true);
        data.SetSkinManager(manager.get());
        data.SetSkinSection("EDIT");
        data.BGChanged = c.Stale;
        RebuildWindowCache(&data, c.Wnd, c.PlainFrame);
        // A stale cache takes the window's size even when it cannot be painted yet.
        EXPECT_EQ(c.Stale ? 60 : 0, data.CacheBmp->Width());
        EXPECT_EQ(c.Stale ? 40 : 0, data.CacheBmp->Height());
        // BGChanged is cleared only when the cache was really rebuilt.
        EXPECT_EQ(c.Stale && !c.Rebuilt, data.BGChanged);
        if (c.PlainFrame) {
            // A plain frame puts the border colour on the outer pixels, here (0,0) and (59,39),
            // and clWindow inside.
            EXPECT_EQ(static_cast<TColor>(ColorToRGB(manager->SkinData().BorderColor)),
                      pixels::PixelAt(*data.CacheBmp, 0, 0));
            EXPECT_EQ(static_cast<TColor>(ColorToRGB(manager->SkinData().BorderColor)),
                      pixels::PixelAt(*data.CacheBmp, 59, 39));
            EXPECT_EQ(static_cast<TColor>(ColorToRGB(clWindow)), pixels::PixelAt(*data.CacheBmp, 30, 20));
        }
    }
    RebuildWindowCache(nullptr, child, false);   // nothing to do, nothing happens
    DestroyWindow(top);
}

TEST(WindowCache, CornersShowWhatLiesBehind)
{
    const auto [skin, section] = SkinWithRoundCorners();
    ASSERT_FALSE(skin.empty()) << "no shipped skin has a border with transparent corners";
    auto manager = ShippedManager(skin);
    HWND parent = NewParent();
    HWND child = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 20, 30, 64, 48, parent, nullptr, nullptr,
                                 nullptr);
    auto behind = NewBitmap24(200, 150);
    // Each pixel's colour carries its own position, RGB(x, y, 77), so a corner pixel shows where
    // in the parent it came from.
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x)
            TintRect(behind.get(), Rect(x, y, x, y), 0, RGBToColor(x, y, 77));
    ParentCache = behind.get();
    for (const bool textured : {false, true}) {
        SCOPED_TRACE(textured ? "textured parent" : "plain parent");
        ParentTextured = textured;
        TzqMainWndPtr<> w(TzqMainWnd::Create<TzqMainWnd>(child, false, section, manager.get(), nullptr));
        ReadWindowGeometry(child, w.get());
        EXPECT_EQ(20, w->OffsetInParent.x);
        EXPECT_EQ(30, w->OffsetInParent.y);
        EXPECT_EQ(64, w->WindowSize.x);
        EXPECT_EQ(48, w->WindowSize.y);
        EXPECT_EQ(parent, w->ParentHandle);
        TBitmap* cache = w->SkinData->CacheBmp.get();
        cache->SetSize(64, 48);
        // A black cache lets the checks tell untouched pixels (still black) from repainted ones.
        TintRect(cache, Rect(0, 0, 63, 47), 0, clBlack);
        PaintWindowCorners(w->SkinData, 0, w.get());
        const TqMaskData& e = manager->Skin().Masks[w->SkinData->BorderIndex];
        TBitmap* pic = MaskSourceBitmap(e);
        int behindCount = 0;
        // A mask pixel that is a hole must show the parent behind; with the child at (20,30),
        // cache pixel (0,0) expects RGB(20,30,77) from a textured parent, or ParentColor from a
        // plain one.
        const auto check = [&](int SX, int SY, int DX, int DY, int W, int H) {
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    const bool hole = pixels::PixelAt(*pic, SX + x, SY + y) == clSkinTransparent;
                    const TColor expected = !hole ? clBlack
                                            : textured ? RGBToColor(20 + DX + x, 30 + DY + y, 77)
                                                       : ParentColor;
                    EXPECT_EQ(expected, pixels::PixelAt(*cache, DX + x, DY + y)) << DX + x << "," << DY + y;
                    behindCount += hole;
                }
        };
        // The mask is split into ImageCount frames across and MaskType+1 down. For example, a
        // 90-wide rectangle with 3 images gives frameW 30; with WR 4, the source corner starts at
        // left+26 and lands at cache x 60.
        const int frameW = (e.R.right - e.R.left) / std::max<int>(e.ImageCount, 1);
        const int frameH = (e.R.bottom - e.R.top) / (std::max<int>(e.MaskType, 0) + 1);
        check(e.R.left, e.R.top, 0, 0, e.WL, e.WT);
        check(e.R.left + frameW - e.WR, e.R.top + frameH - e.WB, 64 - e.WR, 48 - e.WB, e.WR, e.WB);
        // At least one hole must have been checked, so the corner repaint really ran.
        EXPECT_GT(behindCount, 0);
        EXPECT_EQ(clSkinTransparent, ExchangeColor);
    }
    // Reset so that no later code sees a bitmap freed at the end of this test.
    ParentCache = nullptr;
    DestroyWindow(parent);
}
