// The skinned dialog frame in detail: its pictures per frame kind and
// activity against goldens (the caption's text area left out and checked by
// its colours), the title buttons' rules (a press released elsewhere does
// not close, CS_NOCLOSE blends the close button, no WS_SYSMENU no buttons),
// the hit tests of a maximised and a sizing dialog, the recognised dialog
// kinds of the child table, late children, the background's brush and
// colour, GDI objects staying flat, the system menu owned by the dialog, and
// a popup without a caption showing its cache on its border and client,
// title button pictures larger than a title bar kept to the title, a
// frame picture transparent all over cutting only the frame's corners, and
// FORM's frame for a DIALOG section that cannot draw one.
//
// Goldens are written again only on purpose: SKIN_GOLDENS=update.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <commctrl.h>

#include "../support/PngFile.h"
#include "../support/SkinPictureBuilder.h"
#include "DialogSupport.h"
#include "skin/paint/qFrameCheck.h"
#include "skin/paint/qSkinPaint.h"
#include "skin/windows/zqStaticWnd.h"
#include "tests/graphics/PaintProbe.h"

using namespace providertest;
using namespace dialogtest;

namespace {

const DWORD DialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
const DWORD SizingStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX | WS_MINIMIZEBOX;

TRect TextRect(TzqDialogWnd* W)
{
    const int icon = W->WindowIcon ? GetSystemMetrics(SM_CXSMICON) : 0;
    return TRect{icon + W->BorderWidth() + 4, W->BorderHeight(), W->W - W->ButtonsWidth() - 6, W->CaptionHeight()};
}

// The frame cache, its client part and the caption's text area black.
std::unique_ptr<TBitmap> FrameWithoutText(TzqDialogWnd* W)
{
    TBitmap* cache = W->SkinData->CacheBmp.get();
    auto copy = std::make_unique<TBitmap>(cache->Width(), cache->Height(), TPixelFormat::pf24bit);
    BitBlt(copy->Canvas()->Handle(), 0, 0, cache->Width(), cache->Height(), cache->Canvas()->Handle(), 0, 0, SRCCOPY);
    const HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    const TRect text = TextRect(W);
    if (text.right > text.left && text.bottom > text.top)
        FillRect(copy->Canvas()->Handle(), &text, black);
    return copy;
}

RECT WindowRectOf(HWND Wnd)
{
    RECT r{};
    GetWindowRect(Wnd, &r);
    return r;
}

LRESULT HitAt(HWND Wnd, int X, int Y)
{
    const RECT r = WindowRectOf(Wnd);
    return SendMessageW(Wnd, WM_NCHITTEST, 0, MAKELPARAM(r.left + X, r.top + Y));
}

POINT Centre(const TRect& R)
{
    return POINT{(R.left + R.right) / 2, (R.top + R.bottom) / 2};
}

void Close(HWND Dlg)
{
    if (IsWindow(Dlg))
        DestroyWindow(Dlg);
    gui::PumpFor(30);
}

}   // namespace

TEST(DialogFrame, FramesOfEachKindActiveAndInactiveMatchTheGoldens)
{
    struct TKind {
        DWORD Style;
        const char* Name;
    };
    const TKind kinds[] = {{DialogStyle, "dialog"}, {SizingStyle, "sizing"}, {DialogStyle | DS_CONTEXTHELP, "help"}};
    for (const char* skin : {"Basalt", "Clearwater", "Terracotta"}) {
        auto manager = ShippedManager(skin);
        for (const TKind& k : kinds) {
            HWND dlg = MakeDialog(k.Style, false);
            TzqProvider* p = Skin(dlg);
            TzqDialogWnd* w = p->DialogWrapper.get();
            HWND other = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 700, 600, 100, 80, nullptr,
                                         nullptr, nullptr, nullptr);
            for (bool active : {true, false}) {
                SCOPED_TRACE(std::string(skin) + " " + k.Name + (active ? " active" : " inactive"));
                SetActiveWindow(active ? dlg : other);
                // The activation reaches the dialog through the window system
                // and its frame is painted then: waited for, not given a fixed
                // time.
                gui::PumpUntil([&] { return w->Active == active && !w->SkinData->BGChanged; });
                ASSERT_EQ(active, w->Active);
                ASSERT_FALSE(w->SkinData->BGChanged) << "the frame is painted";
                const std::string file = std::string(skin) + "-" + k.Name + (active ? "-active" : "-inactive") + ".png";
                auto picture = FrameWithoutText(w);
                ExpectGolden(*picture, file, "provider-");
                auto screen = gui::WindowOnScreen(dlg);
                skintest::SavePng(*screen, ScreenshotDir() + "/dialog-" + file);
                // The caption in the title section's font colour of the activity.
                const TqGeneralData& title =
                    manager->Skin().Sections[static_cast<std::size_t>(manager->FindSectionIndex("FORMTITLE"))];
                const TColor font = active ? title.HotFontColor : title.FontColor;
                EXPECT_GT(CountColor(*w->SkinData->CacheBmp, TextRect(w), ColorToRGB(font)), 20);
            }
            DestroyWindow(other);
            Close(dlg);
        }
    }
    FreeProviderList();
}

// A popup without a full caption (frame kind 2) shows exactly its frame
// cache: the system's border, however thick the style makes it, painted from
// the cache edge by edge, and the client from the cache at the client's own
// place in the window, below a menu bar when it has one; the menu bar is the
// system's, whole.
TEST(DialogFrame, APopupWithoutCaptionShowsItsCacheOnItsBorderAndClient)
{
    const struct {
        DWORD Style;
        bool Menu;
        const char* Name;
    } styles[] = {
        {WS_POPUP, false, "no border"},
        {WS_POPUP | WS_BORDER, false, "thin border"},
        {WS_POPUP | WS_DLGFRAME, false, "dialog frame"},
        {WS_POPUP | WS_THICKFRAME, false, "sizing frame"},
        {WS_POPUP | WS_BORDER | WS_THICKFRAME, false, "thin border and sizing frame"},
        {WS_POPUP | WS_BORDER, true, "thin border and a menu bar"},
        {WS_POPUP | WS_DLGFRAME, true, "dialog frame and a menu bar"},
        {WS_POPUP | WS_THICKFRAME, true, "sizing frame and a menu bar"},
    };
    for (const char* skin : skintest::Designs) {
        auto manager = ShippedManager(skin);
        for (const auto& style : styles) {
            SCOPED_TRACE(std::string(skin) + ", " + style.Name);
            const auto withMenu = [&](HWND Dlg) {
                if (!style.Menu)
                    return;
                HMENU bar = CreateMenu();
                AppendMenuW(bar, MF_STRING, 1, L"File");
                AppendMenuW(bar, MF_STRING, 2, L"Edit");
                SetMenu(Dlg, bar);
                gui::PumpFor(30);
            };
            // The menu bar as the system draws it on the same window unskinned.
            std::unique_ptr<TBitmap> plain;
            if (style.Menu) {
                HWND twin = MakeDialog(style.Style, false);
                withMenu(twin);
                plain = gui::WindowOnScreen(twin);
                Close(twin);
            }
            HWND dlg = MakeDialog(style.Style, false);
            withMenu(dlg);
            TzqDialogWnd* w = Skin(dlg)->DialogWrapper.get();
            ASSERT_NE(nullptr, w);
            ASSERT_EQ(fkNone, w->FrameKind);
            ASSERT_FALSE(w->SkinData->BGChanged) << "the frame is painted";
            const RECT window = WindowRectOf(dlg);
            RECT client{};
            GetClientRect(dlg, &client);
            MapWindowPoints(dlg, nullptr, reinterpret_cast<POINT*>(&client), 2);
            OffsetRect(&client, -window.left, -window.top);
            auto screen = gui::WindowOnScreen(dlg);
            const HDC shown = screen->Canvas()->Handle();
            const HDC cache = w->SkinData->CacheBmp->Canvas()->Handle();
            ASSERT_EQ(screen->Width(), w->SkinData->CacheBmp->Width());
            ASSERT_EQ(screen->Height(), w->SkinData->CacheBmp->Height());
            if (plain) {
                ASSERT_EQ(screen->Width(), plain->Width());
                ASSERT_EQ(screen->Height(), plain->Height());
            }
            // The menu bar lies between the top edge (as thick as the side
            // edges) and the client, across the client's width.
            const RECT menuBar{client.left, client.left, client.right, style.Menu ? client.top : client.left};
            int frameOff = 0;
            int clientOff = 0;
            int menuOff = 0;
            POINT firstFrame{-1, -1};
            POINT firstClient{-1, -1};
            for (int y = 0; y < screen->Height(); ++y)
                for (int x = 0; x < screen->Width(); ++x) {
                    const POINT p{x, y};
                    if (PtInRect(&menuBar, p)) {
                        menuOff += gui::PixelAt(screen.get(), x, y) != gui::PixelAt(plain.get(), x, y);
                        continue;
                    }
                    if (GetPixel(shown, x, y) == GetPixel(cache, x, y))
                        continue;
                    const bool inClient = PtInRect(&client, p) != 0;
                    POINT& first = inClient ? firstClient : firstFrame;
                    ++(inClient ? clientOff : frameOff);
                    if (first.x < 0)
                        first = p;
                }
            skintest::SavePng(*screen, ScreenshotDir() + "/dialog-kind2-" + skin + "-" +
                                           std::to_string(style.Style >> 16) + (style.Menu ? "-menu" : "") + ".png");
            EXPECT_EQ(0, frameOff) << "frame pixels unlike the cache, first at " << firstFrame.x << "," << firstFrame.y;
            EXPECT_EQ(0, clientOff) << "client pixels unlike the cache, first at " << firstClient.x << ","
                                    << firstClient.y << " (client at " << client.left << "," << client.top << ")";
            if (style.Menu) {
                EXPECT_GT(menuBar.bottom - menuBar.top, 10) << "no room for the menu bar";
                EXPECT_EQ(0, menuOff) << "menu bar pixels unlike the system's menu bar";
            }
            Close(dlg);
        }
    }
    FreeProviderList();
}

TEST(DialogFrame, TitleButtonRules)
{
    auto manager = ShippedManager("Clearwater");

    // A press on Close released over the caption does not close.
    HWND dlg = MakeDialog(DialogStyle, false);
    TzqDialogWnd* w = Skin(dlg)->DialogWrapper.get();
    MouseAt(dlg, Centre(w->Close.Rect));
    MouseButton(true);
    EXPECT_EQ(2, w->Close.State);
    MouseAt(dlg, POINT{w->W / 2, Centre(w->Close.Rect).y});
    MouseButton(false);
    gui::PumpFor(60);
    EXPECT_TRUE(IsWindow(dlg)) << "released elsewhere, yet closed";
    // A double click on the caption of a dialog that cannot maximise does nothing.
    const RECT r = WindowRectOf(dlg);
    SendMessageW(dlg, WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(r.left + w->W / 2, r.top + 8));
    EXPECT_FALSE(IsZoomed(dlg));
    // The system menu of a dialog: Restore and Size hidden, Close shown.
    EXPECT_FALSE(w->SystemMenu->miRestore->Visible);
    EXPECT_FALSE(w->SystemMenu->miSize->Visible);
    EXPECT_TRUE(w->SystemMenu->miClose->Visible);

    // CS_NOCLOSE: the close button drawn blended.
    TBitmap* cache = w->SkinData->CacheBmp.get();
    const TRect c = w->Close.Rect;
    TBitmap enabled(RectWidth(c), RectHeight(c), TPixelFormat::pf24bit);
    BitBlt(enabled.Canvas()->Handle(), 0, 0, RectWidth(c), RectHeight(c), cache->Canvas()->Handle(), c.left, c.top,
           SRCCOPY);
    const ULONG_PTR classStyle = GetClassLongPtrW(dlg, GCL_STYLE);
    SetClassLongPtrW(dlg, GCL_STYLE, classStyle | CS_NOCLOSE);
    EXPECT_FALSE(w->CloseEnabled());
    w->SkinData->BGChanged = true;
    SendMessageW(dlg, WM_NCPAINT, 1, 0);
    TBitmap disabled(RectWidth(c), RectHeight(c), TPixelFormat::pf24bit);
    BitBlt(disabled.Canvas()->Handle(), 0, 0, RectWidth(c), RectHeight(c), cache->Canvas()->Handle(), c.left, c.top,
           SRCCOPY);
    SetClassLongPtrW(dlg, GCL_STYLE, classStyle);
    EXPECT_NE(skintest::RawRows(enabled), skintest::RawRows(disabled));
    Close(dlg);

    // Without WS_SYSMENU: no buttons, the system menu without Restore and Close.
    dlg = MakeDialog(WS_POPUP | WS_CAPTION | DS_MODALFRAME, false);
    w = Skin(dlg)->DialogWrapper.get();
    EXPECT_EQ(0, w->ButtonsWidth());
    EXPECT_EQ(HTCAPTION, HitAt(dlg, w->W - w->BorderWidth() - 8, (w->CaptionHeight() + w->BorderHeight()) / 2));
    EXPECT_EQ(HTSYSMENU, HitAt(dlg, w->BorderWidth() + 4, (w->CaptionHeight() + w->BorderHeight()) / 2));
    EXPECT_FALSE(w->SystemMenu->miRestore->Visible);
    EXPECT_FALSE(w->SystemMenu->miClose->Visible);
    Close(dlg);
    FreeProviderList();
}

TEST(DialogFrame, HitTestsOfASizingAndAMaximisedDialog)
{
    auto manager = ShippedManager("Terracotta");
    HWND dlg = MakeDialog(SizingStyle, false, WS_EX_CONTEXTHELP);
    TzqDialogWnd* w = Skin(dlg)->DialogWrapper.get();
    const int row = Centre(w->Close.Rect).y;
    struct THit {
        POINT P;
        LRESULT Want;
    } hits[] = {{Centre(w->Close.Rect), HTCLOSE},       {Centre(w->Maximize.Rect), HTMAXBUTTON},
                {Centre(w->Minimize.Rect), HTMINBUTTON}, {Centre(w->Help.Rect), HTHELP},
                {{w->BorderWidth() + 2, row}, HTSYSMENU}, {{w->W / 3, row}, HTCAPTION},
                {{w->W / 2, w->H / 2}, HTCLIENT}};
    for (const THit& h : hits)
        EXPECT_EQ(h.Want, HitAt(dlg, h.P.x, h.P.y)) << h.P.x << "," << h.P.y;
    // The skin's size grip answers as the bottom-right corner.
    const int grip = manager->FindMaskIndex(manager->FindSectionIndex("GLOBALINFO"), "GLOBALINFO", "GRIPIMAGE");
    if (manager->IsValidMaskIndex(grip)) {
        EXPECT_EQ(HTBOTTOMRIGHT, HitAt(dlg, w->W - w->BorderWidth() - 2, w->H - w->BorderHeight() - 2));
    }
    // A double click on the caption maximises; then the edge answers HTERROR.
    const RECT r = WindowRectOf(dlg);
    SendMessageW(dlg, WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(r.left + w->W / 3, r.top + row));
    gui::PumpFor(60);
    ASSERT_TRUE(IsZoomed(dlg));
    w->SkinData->BGChanged = true;
    SendMessageW(dlg, WM_NCPAINT, 1, 0);
    // The band: outside (2, 2, W - 4, H - 4).
    const struct TBand {
        int X, Y;
        bool Error;
    } band[] = {{0, w->H / 2, true},         {1, w->H / 2, true},         {2, w->H / 2, false},
                {w->W - 4, w->H / 2, true},  {w->W - 5, w->H / 2, false}, {w->W / 2, w->H - 4, true},
                {w->W / 2, w->H - 5, false}};
    for (const TBand& b : band)
        EXPECT_EQ(b.Error, HitAt(dlg, b.X, b.Y) == HTERROR) << b.X << "," << b.Y;
    // Not dragged by its caption while zoomed.
    const RECT before = WindowRectOf(dlg);
    SendMessageW(dlg, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(before.left + w->W / 3, before.top + row));
    const RECT after = WindowRectOf(dlg);
    EXPECT_EQ(before.left, after.left);
    EXPECT_EQ(before.top, after.top);
    SendMessageW(dlg, WM_SYSCOMMAND, SC_RESTORE, 0);
    gui::PumpFor(60);
    EXPECT_FALSE(IsZoomed(dlg));
    Close(dlg);
    FreeProviderList();
}

// The forms' oversized title buttons over a sizing dialog: the close
// button taller than the caption answers only within the title's rows (the
// client below it, where a file dialog has its tool bar, is the client's),
// so does the icon, and the 800-wide maximise button is kept to the widest
// a title holds, leaving the caption a caption.
TEST(DialogFrame, OversizedButtonPicturesStayInTheTitleBar)
{
    testfs::TempDir dir("dialogbuttonsoversized");
    auto manager = OversizedButtonsSkinManager(dir);
    ASSERT_TRUE(manager->Active());
    HWND dlg = MakeDialog(SizingStyle);
    TzqDialogWnd* w = Skin(dlg)->DialogWrapper.get();
    const int title = w->CaptionHeight() + w->BorderHeight();
    const POINT close = Centre(w->Close.Rect);
    ASSERT_LT(close.y, title);
    EXPECT_EQ(HTCLOSE, HitAt(dlg, close.x, close.y));
    for (const int y : {title, title + 2, title + 8}) {
        SCOPED_TRACE(y);
        EXPECT_EQ(HTCLIENT, HitAt(dlg, close.x, y));
        EXPECT_EQ(HTCLIENT, HitAt(dlg, w->BorderWidth() + 2, y));
    }
    EXPECT_LE(RectWidth(w->Maximize.Rect), TqSkinModel::MaxButtonWidth);
    EXPECT_EQ(HTCAPTION, HitAt(dlg, w->BorderWidth() + GetSystemMetrics(SM_CXSMICON) + 40, close.y));
    ClickAt(dlg, POINT{close.x, title + 4});
    gui::PumpFor(60);
    EXPECT_TRUE(IsWindow(dlg)) << "a click in the client below the close button closed the dialog";
    ClickAt(dlg, close);
    EXPECT_TRUE(gui::PumpUntil([&] { return !IsWindow(dlg); }, 2000)) << "the close button did not close";
    Close(dlg);
    FreeProviderList();
}

// The forms' probe of a frame picture transparent all over (through FORM's
// border mask and through FORMTITLE's) over a message-box-like dialog and a
// sizing one: the holes stay in the frame's outer corners, the client and
// the close button stay in the region, the close button is found at its
// point and closes.
TEST(DialogFrame, AWhollyTransparentFramePictureCutsOnlyTheCorners)
{
    const struct {
        const char* Case;
        bool ThroughTitle;
        DWORD Style;
    } cases[] = {
        {"FORM's border mask, fixed dialog", false, DialogStyle},
        {"FORMTITLE's border mask, fixed dialog", true, DialogStyle},
        {"FORM's border mask, sizing dialog", false, SizingStyle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        testfs::TempDir dir("dialogregionclear");
        auto manager = TransparentFrameSkinManager(dir, c.ThroughTitle);
        ASSERT_TRUE(manager->Active());
        HWND dlg = MakeDialog(c.Style);
        TzqDialogWnd* w = Skin(dlg)->DialogWrapper.get();
        const int corner = MaxCornerHole;
        const int title = w->CaptionHeight() + w->BorderHeight();
        for (const TRect& hole : w->CornerRects)
            EXPECT_TRUE((hole.right <= corner || hole.left >= w->W - corner) &&
                        (hole.bottom <= title || hole.top >= w->H - w->BorderHeight()))
                << hole.left << "," << hole.top << "-" << hole.right << "," << hole.bottom;
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        const int kind = GetWindowRgn(dlg, region);
        EXPECT_NE(NULLREGION, kind) << "an empty region";
        const auto keeps = [&](const TRect& R) {
            if (kind == ERROR)
                return true;   // no region of its own: the whole window
            HRGN part = CreateRectRgn(R.left, R.top, R.right, R.bottom);
            HRGN left = CreateRectRgn(0, 0, 0, 0);
            const bool whole = CombineRgn(left, part, region, RGN_DIFF) == NULLREGION;
            DeleteObject(left);
            DeleteObject(part);
            return whole;
        };
        const int top = w->ClientTopOffset();
        const int side = w->ClientLeftOffset();
        EXPECT_TRUE(keeps(TRect{side, top, w->W - side, w->H - w->BorderHeight()})) << "the client";
        EXPECT_TRUE(keeps(w->Close.Rect)) << "the close button";
        DeleteObject(region);
        const RECT r = WindowRectOf(dlg);
        const POINT close = Centre(w->Close.Rect);
        EXPECT_EQ(dlg, WindowFromPoint(POINT{r.left + close.x, r.top + close.y}));
        EXPECT_EQ(HTCLOSE, HitAt(dlg, close.x, close.y));
        ClickAt(dlg, close);
        EXPECT_TRUE(gui::PumpUntil([&] { return !IsWindow(dlg); }, 2000)) << "the close button did not close";
        Close(dlg);
        FreeProviderList();
    }
}

// A skin whose FORM passes the frame rule but whose DIALOG section cannot
// draw a frame, in each way a FORM can fail it: the skinned dialog draws
// FORM's frame instead (its border bands as those of a DIALOG that inherits
// FORM's frame), keeps its close button, and a real click on it closes the
// dialog. A DIALOG that can draw its own frame keeps it.
TEST(DialogFrame, ADialogSectionThatCannotDrawAFrameTakesTheFormsFrame)
{
    const std::string skin = skintest::FrameSkinLines;
    const struct {
        const char* Case;
        std::string Dialog;   // the DIALOG section and what it leads to
        bool Fallback;        // FORM's section painted with
    } cases[] = {
        {"DIALOG inheriting FORM's frame", "[DIALOG]\r\nPARENTCLASS=FORM\r\n", false},
        {"no DIALOG section", "", true},
        {"DIALOG without a frame picture", "[DIALOG]\r\nCOLOR=0\r\n", true},
        {"DIALOG's frame outside the master bitmap", "[DIALOG]\r\nBORDERSMASK=#(0,16,48,65)(1,1)\r\n", true},
        {"DIALOG's frame of no size", "[DIALOG]\r\nBORDERSMASK=#(0,16,0,16)(1,1)\r\n", true},
        {"DIALOG's parent without a frame", "[DIALOG]\r\nPARENTCLASS=OTHER\r\n[OTHER]\r\nCOLOR=0\r\n", true},
        {"a PARENTCLASS cycle through DIALOG", "[DIALOG]\r\nPARENTCLASS=OTHER\r\n[OTHER]\r\nPARENTCLASS=DIALOG\r\n",
         true},
        {"DIALOG's own close button outside the master bitmap",
         "[DIALOG]\r\nPARENTCLASS=FORM\r\nBICONCLOSE=#(0,0,48,65)(3,1)\r\n", false},
    };
    // The frame's border bands of the dialog's frame picture: the sides
    // below the title and the bottom rows.
    const auto bands = [](TzqDialogWnd* W) {
        std::vector<COLORREF> pixels;
        const HDC dc = W->SkinData->CacheBmp->Canvas()->Handle();
        const int top = W->CaptionHeight() + W->BorderHeight();
        for (int y = top; y < W->H; ++y)
            for (int x = 0; x < W->W; ++x)
                if (x < W->BorderWidth() || x >= W->W - W->BorderWidth() || y >= W->H - W->BorderHeight())
                    pixels.push_back(GetPixel(dc, x, y));
        return pixels;
    };
    for (const DWORD style : {DialogStyle, SizingStyle}) {
        std::vector<COLORREF> reference;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.Case) + (style == DialogStyle ? ", fixed dialog" : ", sizing dialog"));
            testfs::TempDir dir("dialogownframe");
            auto manager = FolderSkinManager(dir, skin + c.Dialog, skintest::FrameMasterBmp());
            ASSERT_TRUE(manager->Active());
            ASSERT_TRUE(manager->SkinData().Loaded);
            HWND dlg = MakeDialog(style);
            TzqDialogWnd* w = Skin(dlg)->DialogWrapper.get();
            ASSERT_NE(nullptr, w);
            EXPECT_EQ(c.Fallback ? "FORM" : "DIALOG", w->SkinData->SkinSection());
            EXPECT_TRUE(manager->Skin().IsDrawableMask(w->SkinData->BorderIndex)) << "no frame picture";
            const std::vector<COLORREF> drawn = bands(w);
            if (reference.empty())
                reference = drawn;   // the first case: DIALOG inheriting FORM's frame
            else
                EXPECT_TRUE(drawn == reference) << "the frame's bands differ from FORM's frame";
            EXPECT_TRUE(IsUsableCloseButton(manager->Skin(), w->Close.ImageIndex)) << "no close button";
            const POINT close = Centre(w->Close.Rect);
            EXPECT_EQ(HTCLOSE, HitAt(dlg, close.x, close.y));
            ClickAt(dlg, close);
            EXPECT_TRUE(gui::PumpUntil([&] { return !IsWindow(dlg); }, 2000)) << "the close button did not close";
            Close(dlg);
            FreeProviderList();
        }
    }
}

TEST(DialogFrame, RecognisedKindsAndChildTable)
{
    auto manager = ShippedManager("Basalt");
    const auto child = [](HWND Dlg, const wchar_t* Class, DWORD Style, int W, int H) {
        return CreateWindowExW(0, Class, L"", WS_CHILD | WS_VISIBLE | Style, 4, 4, W, H, Dlg, nullptr, nullptr,
                               nullptr);
    };
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_TAB_CLASSES};
    InitCommonControlsEx(&icc);

    // A 192 x 189 static: kind 3, painted with the section "FORM".
    HWND dlg = MakeDialog(DialogStyle, false);
    child(dlg, L"STATIC", SS_LEFT, 192, 189);
    TzqProvider* p = Skin(dlg);
    EXPECT_EQ(3, p->DialogKind);
    EXPECT_EQ("FORM", p->DialogWrapper->SkinData->SkinSection());
    Close(dlg);

    // Three list parts of simple combo boxes: kind 1.
    dlg = MakeDialog(DialogStyle, false);
    for (int i = 0; i < 3; ++i)
        child(dlg, L"COMBOBOX", CBS_SIMPLE, 80, 60);
    p = Skin(dlg);
    EXPECT_EQ(3, ComboListCount);
    EXPECT_EQ(1, p->DialogKind);
    Close(dlg);

    // A 152 x 49 static is a static-text subclass whatever its style.
    dlg = MakeDialog(DialogStyle, false);
    HWND icon = child(dlg, L"STATIC", SS_ICON, 152, 49);
    SetWindowPos(icon, nullptr, 0, 0, 152, 49, SWP_NOMOVE | SWP_NOZORDER);
    p = Skin(dlg);
    EXPECT_NE(nullptr, dynamic_cast<TzqStaticWnd*>(GetSubclassObject(icon)));
    EXPECT_EQ(nullptr, dynamic_cast<TzqIconWnd*>(GetSubclassObject(icon)));
    // A child made after the dialog appeared is wrapped at the next frame paint.
    HWND late = child(dlg, L"EDIT", WS_BORDER, 80, 20);
    EXPECT_EQ(nullptr, GetSubclassObject(late));
    SendMessageW(dlg, WM_NCPAINT, 1, 0);
    EXPECT_NE(nullptr, GetSubclassObject(late));
    Close(dlg);

    // A 470 x 349 tab control: the dialog is not skinned at all.
    dlg = MakeDialog(DialogStyle, false);
    child(dlg, WC_TABCONTROLW, 0, 470, 349);
    p = NewListedProvider(nullptr);
    EXPECT_FALSE(p->InitDialog(dlg));
    EXPECT_FALSE(Listed(p));
    delete p;
    EXPECT_EQ(nullptr, GetSubclassObject(dlg));
    Close(dlg);
    FreeProviderList();
}

TEST(DialogFrame, GdiObjectsStayFlatOverRepeatedDialogs)
{
    auto manager = ShippedManager("Terracotta");
    const auto round = [](int) {
        HWND dlg = MakeDialog(SizingStyle);
        TzqProvider* p = Skin(dlg);
        SendMessageW(dlg, WM_CTLCOLORDLG, 0, 0);
        SendMessageW(dlg, WM_NCACTIVATE, 0, 0);
        SendMessageW(dlg, WM_NCACTIVATE, 1, 0);
        SetWindowTextW(dlg, L"Another caption");
        DestroyWindow(dlg);
        gui::PumpUntil([&] { return !Listed(p); }, 3000);
    };
    EXPECT_TRUE(gdi::StaysFlat(3, 15, round));
    FreeProviderList();
}

// The dialog's background: WM_CTLCOLORDLG answers one kept brush of the
// skin's global colour, the same handle every time, and a new colour
// replaces it without leaving the old one behind; the background colour
// asked with the skin command is the dialog section's COLOR.
TEST(DialogFrame, BackgroundBrushAndColour)
{
    auto manager = ShippedManager("Clearwater");
    auto& sections = const_cast<TqSkinModel&>(manager->Skin()).Sections;
    HWND dlg = MakeDialog(DialogStyle, false);
    TzqDialogWnd* w = Skin(dlg)->DialogWrapper.get();
    const HDC dc = GetDC(dlg);
    const auto brush = [&] {
        return reinterpret_cast<HBRUSH>(
            SendMessageW(dlg, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(dlg)));
    };
    const auto colourOf = [](HBRUSH Brush) {
        LOGBRUSH lb{};
        EXPECT_EQ(static_cast<int>(sizeof lb), GetObjectW(Brush, sizeof lb, &lb));
        EXPECT_EQ(static_cast<UINT>(BS_SOLID), lb.lbStyle);
        return lb.lbColor;
    };
    const HBRUSH first = brush();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, brush());
    EXPECT_EQ(static_cast<COLORREF>(ColorToRGB(manager->GetGlobalColor())), colourOf(first));

    // Another global colour: a brush of that colour, kept in the old one's place.
    const int before = paint_probe::GdiObjectCount();
    const int global = manager->FindSectionIndex("GLOBALINFO");
    ASSERT_GE(global, 0);
    TqGeneralData& info = sections[static_cast<std::size_t>(global)];
    const TColor saved = info.Color;
    info.Color = info.Color == 0x204060 ? 0x604020 : 0x204060;
    const HBRUSH second = brush();
    EXPECT_EQ(static_cast<COLORREF>(ColorToRGB(info.Color)), colourOf(second));
    EXPECT_EQ(second, brush());
    EXPECT_EQ(before, paint_probe::GdiObjectCount());
    info.Color = saved;
    ReleaseDC(dlg, dc);

    // Sub-command 21: the section's COLOR, not its HOTCOLOR.
    ASSERT_TRUE(manager->IsValidSkinIndex(w->SkinData->SkinIndex));
    TqGeneralData& section = sections[static_cast<std::size_t>(w->SkinData->SkinIndex)];
    const TColor color = section.Color, hot = section.HotColor;
    section.Color = 0x123456;
    section.HotColor = 0x654321;
    ExchangeColor = clSkinTransparent;
    SendSkinCommand(dlg, scmGetBgColor, 0);
    EXPECT_EQ(0x123456, ExchangeColor);
    section.Color = color;
    section.HotColor = hot;
    Close(dlg);
    FreeProviderList();
}

TEST(DialogFrame, NewTextAndIconRepaintTheSkinnedFrame)
{
    // Wine repaints its own frame for these without WM_NCPAINT.
    auto manager = ShippedManager("Basalt");
    HWND dlg = MakeDialog(DialogStyle, false);
    TzqDialogWnd* w = Skin(dlg)->DialogWrapper.get();
    const auto screenIsCache = [&] {
        auto screen = gui::WindowOnScreen(dlg);
        TBitmap* cache = w->SkinData->CacheBmp.get();
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        const bool hasRegion = GetWindowRgn(dlg, region) != ERROR;
        int differ = 0;
        for (int y = 0; y < w->TitleHeight(); ++y)
            for (int x = 0; x < screen->Width(); ++x)
                if (!hasRegion || PtInRegion(region, x, y))
                    differ += PixelOf(screen.get(), x, y) != PixelOf(cache, x, y);
        DeleteObject(region);
        return differ;
    };
    SetWindowTextW(dlg, L"A much longer caption for the skinned dialog");
    gui::PumpFor(40);
    EXPECT_EQ("A much longer caption for the skinned dialog", w->CaptionText);
    EXPECT_TRUE(gui::PumpUntil([&] { return screenIsCache() == 0; })) << "the screen's title differs from the cache";
    const HICON icon = LoadIconW(nullptr, IDI_INFORMATION);
    SendMessageW(dlg, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    gui::PumpFor(40);
    EXPECT_EQ(icon, w->WindowIcon);
    EXPECT_TRUE(gui::PumpUntil([&] { return screenIsCache() == 0; })) << "the screen's title differs from the cache";
    Close(dlg);
    FreeProviderList();
}

namespace {

// A plain window under the whole of a test dialog (which is at (100, 80)).
HWND WindowBelowDialog()
{
    return CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 60, 40, 700, 500, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

// Every corner that W's region cuts out of the dialog Dlg: outside the
// region, and in the window Below waiting to be painted (Told) or not.
// Gives how many corners are cut.
int ExpectCutCorners(HWND Dlg, TzqDialogWnd* W, HWND Below, bool Told)
{
    int cut = 0;
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    EXPECT_NE(ERROR, GetWindowRgn(Dlg, region)) << "no region";
    HRGN waiting = CreateRectRgn(0, 0, 0, 0);
    GetUpdateRgn(Below, waiting, FALSE);
    const RECT dr = WindowRectOf(Dlg);
    for (const TRect& hole : W != nullptr ? W->CornerRects : TAOR{}) {
        if (hole.right <= hole.left || hole.bottom <= hole.top)
            continue;
        ++cut;
        EXPECT_FALSE(PtInRegion(region, hole.left, hole.top)) << "corner at " << hole.left << "," << hole.top;
        POINT at{dr.left + hole.left, dr.top + hole.top};
        ScreenToClient(Below, &at);
        EXPECT_EQ(Told, PtInRegion(waiting, at.x, at.y) != 0)
            << "the window below the corner at " << hole.left << "," << hole.top
            << (Told ? " was not told to paint" : " was told to paint");
    }
    DeleteObject(waiting);
    DeleteObject(region);
    return cut;
}

}   // namespace

// The region goes in with one frame paint: the system's redraw of a new
// region would paint the whole dialog and its children a second time. A
// dialog skinned while it shows is cut at its first frame paint, and a
// window below its cut corners must still be told to paint there, else it
// would keep the dialog's pixels. A dialog skinned before it shows (a
// message box is skinned as it is activated, before it is shown) is cut as
// it is shown: its corners never covered anything, and no window below is
// told to paint. Basalt cuts no corner, Clearwater does.
TEST(DialogFrame, TheRegionGoesInWithOneFramePaintAndUncoversOnlyWhatTheDialogCovered)
{
    const struct {
        const char* Name;
        bool SkinnedHidden;
    } cases[] = {{"skinned while it shows", false}, {"skinned before it shows", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        int cutCorners = 0;
        for (const String& skin : skintest::ShippedSkins()) {
            SCOPED_TRACE(skin);
            auto manager = ShippedManager(skin);
            HWND below = WindowBelowDialog();
            HWND dlg = MakeDialog(DialogStyle);
            if (c.SkinnedHidden)
                ShowWindow(dlg, SW_HIDE);
            TzqProvider* provider = NewListedProvider(nullptr);
            EXPECT_TRUE(provider->InitDialog(dlg));
            TzqDialogWnd* w = provider->DialogWrapper.get();
            ASSERT_NE(nullptr, w);
            int frames = 0;
            TWindowHook spy = HookWndProc(dlg, [&](TMessage& M, const TCallPrevious& Previous) {
                frames += M.Msg == WM_NCPAINT;
                Previous(M);
            });
            UpdateWindow(below);
            ValidateRect(below, nullptr);
            if (c.SkinnedHidden) {
                ShowWindow(dlg, SW_SHOWNA);
                RedrawWindow(dlg, nullptr, nullptr, RDW_UPDATENOW);
            } else {
                RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_UPDATENOW);
            }
            EXPECT_EQ(1, frames) << "frame paints while the region went in";
            EXPECT_EQ(1, w->FramePicturesBuilt) << "frame pictures built";
            cutCorners += ExpectCutCorners(dlg, w, below, !c.SkinnedHidden);
            spy.Remove();
            Close(dlg);
            DestroyWindow(below);
            FreeProviderList();
        }
        EXPECT_GT(cutCorners, 0) << "no stored skin cuts a corner of the dialog";
    }
}

TEST(DialogFrame, AnIdleSkinnedDialogPaintsNothing)
{
    // The region is applied with a redraw, and a new region moves the
    // window's frame: neither may start a cycle of frame paints.
    auto manager = ShippedManager("Clearwater");
    for (DWORD style : {DialogStyle, SizingStyle}) {
        HWND dlg = MakeDialog(style);
        Skin(dlg);
        SetActiveWindow(dlg);
        int frames = 0, clients = 0;
        TWindowHook spy = HookWndProc(dlg, [&](TMessage& M, const TCallPrevious& Previous) {
            frames += M.Msg == WM_NCPAINT;
            clients += M.Msg == WM_PAINT;
            Previous(M);
        });
        // The paints that showing and activating the window bring end first:
        // on a loaded machine the X server's exposures come late. A cycle of
        // paints never goes quiet, and then the count below fails.
        const DWORD settling = GetTickCount();
        for (int painted = -1; painted != 0 && GetTickCount() - settling < 5000;) {
            const int before = frames + clients;
            gui::PumpFor(150);
            painted = frames + clients - before;
        }
        frames = clients = 0;
        gui::PumpFor(400);
        EXPECT_EQ(0, frames);
        EXPECT_EQ(0, clients);
        spy.Remove();
        Close(dlg);
    }
    FreeProviderList();
}

TEST(DialogFrame, ReleasesOfTitleButtons)
{
    auto manager = ShippedManager("Clearwater");
    HWND dlg = MakeDialog(DialogStyle | DS_CONTEXTHELP, false);
    // A link below the wrapper: what the wrapper passes on to the dialog.
    // It answers the help command itself (the system's help mode is modal).
    static TzqDialogWnd* w;
    static int passedUps, helpState;
    passedUps = 0;
    helpState = -1;
    TWindowHook below = HookWndProc(dlg, [](TMessage& M, const TCallPrevious& Previous) {
        passedUps += M.Msg == WM_LBUTTONUP;
        if (M.Msg == WM_SYSCOMMAND && (M.WParam & 0xFFF0) == SC_CONTEXTHELP) {
            helpState = w->Help.State;
            return;
        }
        Previous(M);
    });
    w = Skin(dlg)->DialogWrapper.get();
    const RECT r = WindowRectOf(dlg);
    const auto at = [&](const TRect& R) {
        const POINT c = Centre(R);
        return MAKELPARAM(r.left + c.x, r.top + c.y);
    };
    const LPARAM client = MAKELPARAM(20, 20);

    // A client release carries key flags: Ctrl (the minimise code) goes on
    // to the dialog and minimises nothing.
    SendMessageW(dlg, WM_LBUTTONUP, MK_CONTROL, client);
    EXPECT_EQ(1, passedUps);
    EXPECT_FALSE(IsIconic(dlg));
    // Close pressed, then released in the client with Shift and the middle
    // button held (the close code): the press ends, nothing closes.
    SendMessageW(dlg, WM_NCLBUTTONDOWN, HTCLOSE, at(w->Close.Rect));
    EXPECT_EQ(2, w->Close.State);
    SendMessageW(dlg, WM_LBUTTONUP, MK_SHIFT | MK_MBUTTON, client);
    ASSERT_TRUE(IsWindow(dlg)) << "a client release closed the dialog";
    EXPECT_EQ(0, w->Close.State);
    EXPECT_EQ(2, passedUps);

    // Help released on itself: the button stays pressed through the help
    // mode and is normal again after it.
    SendMessageW(dlg, WM_NCLBUTTONDOWN, HTHELP, at(w->Help.Rect));
    SendMessageW(dlg, WM_NCLBUTTONUP, HTHELP, at(w->Help.Rect));
    EXPECT_EQ(2, helpState);
    EXPECT_EQ(0, w->Help.State);
    below.Remove();
    Close(dlg);
    FreeProviderList();
}

TEST(DialogFrame, TheSystemMenuIsOwnedByTheDialogAndItsCommandReachesIt)
{
    // A right click on the caption of a dialog that is not active: the real
    // menu shows owned by the dialog (it prepares and draws the items, the
    // active window sees none of it), and Close chosen closes the dialog.
    auto manager = ShippedManager("Clearwater");
    HWND dlg = MakeDialog(DialogStyle | WS_MINIMIZEBOX, false);
    TzqDialogWnd* w = Skin(dlg)->DialogWrapper.get();
    ASSERT_TRUE(w->SystemMenu->OwnerDraw()) << "the skin draws the system menu";
    HWND active = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 500, 400, 120, 80, nullptr, nullptr,
                                  nullptr, nullptr);
    SetForegroundWindow(active);
    ASSERT_TRUE(gui::PumpUntil([&] { return GetActiveWindow() == active; }, 5000));

    struct TSeen {
        int Prepared = 0, Drawn = 0;
        std::vector<WPARAM> SysCommands;
    };
    static TSeen byDialog, byActive;
    byDialog = byActive = TSeen{};
    const auto recorder = [](TSeen& Seen) {
        return [&Seen](TMessage& M, const TCallPrevious& Previous) {
            Seen.Prepared += M.Msg == WM_INITMENUPOPUP;
            Seen.Drawn += M.Msg == WM_DRAWITEM && reinterpret_cast<DRAWITEMSTRUCT*>(M.LParam)->CtlType == ODT_MENU;
            if (M.Msg == WM_SYSCOMMAND)
                Seen.SysCommands.push_back(M.WParam & 0xFFF0);
            Previous(M);
        };
    };
    // In front of the wrapper: the dialog's messages are seen first here.
    TWindowHook onDialog = HookWndProc(dlg, recorder(byDialog));
    TWindowHook onActive = HookWndProc(active, recorder(byActive));

    const RECT r = WindowRectOf(dlg);
    const UINT close = w->SystemMenu->miClose->Command();
    HWND shown = nullptr;
    UINT_PTR fallback = 0;
    const auto menu = [] { return FindWindowW(L"#32768", nullptr); };
    EXPECT_TRUE(skintest::WhileOpen(
        [&] { SendMessageW(dlg, WM_NCRBUTTONUP, HTCAPTION, MAKELPARAM((r.left + r.right) / 2, r.top + 10)); },
        [&] { return menu() != nullptr && IsWindowVisible(menu()); }, [&] { shown = menu(); },
        [&] {
            // A click on Close, through the system's input queue.
            HMENU items = reinterpret_cast<HMENU>(SendMessageW(shown, MN_GETHMENU, 0, 0));
            RECT item{};
            for (int i = 0; i < GetMenuItemCount(items); ++i)
                if (GetMenuItemID(items, i) == close)
                    GetMenuItemRect(nullptr, items, static_cast<UINT>(i), &item);
            if (IsRectEmpty(&item)) {
                EndMenu();
                return;
            }
            SetCursorPos((item.left + item.right) / 2, (item.top + item.bottom) / 2);
            INPUT click[2] = {};
            click[0].type = click[1].type = INPUT_MOUSE;
            click[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
            click[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
            SendInput(2, click, sizeof(INPUT));
            // A click that never arrives still ends the menu.
            fallback = SetTimer(nullptr, 0, 5000, [](HWND, UINT, UINT_PTR Id, DWORD) {
                KillTimer(nullptr, Id);
                EndMenu();
            });
        }));
    KillTimer(nullptr, fallback);
    ASSERT_NE(nullptr, shown);
    EXPECT_EQ(1, byDialog.Prepared);
    EXPECT_GT(byDialog.Drawn, 0);
    EXPECT_EQ(0, byActive.Prepared);
    EXPECT_EQ(0, byActive.Drawn);
    EXPECT_EQ(std::vector<WPARAM>{SC_CLOSE}, byDialog.SysCommands);
    EXPECT_FALSE(IsWindow(dlg)) << "the dialog closed";
    onActive.Remove();
    DestroyWindow(active);
    Close(dlg);
    FreeProviderList();
}

TEST(DialogFrame, LongCaptionLeavesTheIconRoomFree)
{
    // The caption is cut to the width less the icon's room, with or without
    // an icon: nothing of it reaches the last pixels before the buttons.
    auto manager = ShippedManager("Basalt");
    HWND dlg = MakeDialog(DialogStyle, false);
    SetWindowTextW(dlg, std::wstring(60, L'W').c_str());
    TzqDialogWnd* w = Skin(dlg)->DialogWrapper.get();
    w->SkinData->BGChanged = true;
    SendMessageW(dlg, WM_NCPAINT, 1, 0);
    ASSERT_EQ(nullptr, w->WindowIcon);
    const TqGeneralData& title =
        manager->Skin().Sections[static_cast<std::size_t>(manager->FindSectionIndex("FORMTITLE"))];
    const TRect text = TextRect(w);
    const int free = GetSystemMetrics(SM_CXSMICON) - 4;
    TBitmap* cache = w->SkinData->CacheBmp.get();
    EXPECT_GT(CountColor(*cache, {text.left, text.top, text.right - free, text.bottom}, ColorToRGB(title.HotFontColor)),
              20);
    EXPECT_EQ(0, CountColor(*cache, {text.right - free, text.top, text.right, text.bottom},
                            ColorToRGB(title.HotFontColor)));
    Close(dlg);
    FreeProviderList();
}

TEST(DialogFrame, RecognisedDialogLetsTheSystemPaintOnTheGivenDC)
{
    auto manager = ShippedManager("Basalt");
    HWND dlg = MakeDialog(DialogStyle, false);
    for (int i = 0; i < 3; ++i)
        CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | WS_VISIBLE | CBS_SIMPLE, 4, 4 + 64 * i, 80, 60, dlg, nullptr,
                        nullptr, nullptr);
    static WPARAM paintedOn;
    paintedOn = 0;
    TWindowHook below = HookWndProc(dlg, [](TMessage& M, const TCallPrevious& Previous) {
        if (M.Msg == WM_PAINT)
            paintedOn = M.WParam;
        Previous(M);
    });
    TzqProvider* p = Skin(dlg);
    ASSERT_EQ(1, p->DialogKind);
    const HDC dc = GetDC(dlg);
    SendMessageW(dlg, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    EXPECT_EQ(reinterpret_cast<WPARAM>(dc), paintedOn);
    ReleaseDC(dlg, dc);
    below.Remove();
    Close(dlg);
    FreeProviderList();
}
