#pragma once
// What the tests of a skinned program read back of its windows: the form
// provider the creation hook gave a form, the frame on the screen against
// the provider's frame cache, and the window region. Header only: the
// support library itself does not link the skin library.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <windows.h>

#include "framework/Bitmap.h"
#include "framework/Form.h"
#include "framework/SystemMessageBox.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/ScreenFrames.h"
#include "tests/support/SkinSwitchWatch.h"
#include "tests/support/TextReading.h"
#include "skin/behaviour/qCommonData.h"
#include "skin/behaviour/qSkinManager.h"
#include "skin/behaviour/qControlTree.h"
#include "skin/behaviour/qShowCover.h"
#include "skin/behaviour/qShowHold.h"
#include "skin/behaviour/qSkinMessages.h"
#include "skin/paint/qSkinPaint.h"
#include "skin/windows/qSkinProvider.h"
#include "skin/windows/qSkinableMenus.h"
#include "skin/windows/zqSkinHook.h"

namespace skintest {

// The form provider skinning Form (the one the form's frame listens to),
// nullptr when none does.
inline TqSkinProvider* FormProviderOf(TCustomForm* Form)
{
    for (int i = 0; i < Form->ComponentCount(); ++i)
        if (auto* provider = dynamic_cast<TqSkinProvider*>(Form->Components(i)))
            if (provider->Form() == Form)
                return provider;
    return nullptr;
}

// The form on top with its frame and controls painted, and its provider.
inline TqSkinProvider* Raised(TCustomForm* Form)
{
    SetWindowPos(Form->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    gui::Settle();
    RedrawWindow(Form->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    gui::Settle();
    return FormProviderOf(Form);
}

// Whether the window answers the skin's "are you skinned" command.
inline bool AnswersSkinned(HWND Wnd)
{
    return SendSkinCommand(Wnd, scmIsSkinned, 0) != 0;
}

inline COLORREF PixelOf(TBitmap* B, int X, int Y)
{
    return GetPixel(B->Canvas()->Handle(), X, Y);
}

// The part of the window (window coordinates) where the screen shows its
// frame: the non-client area without the region's holes (Wine shows them
// black) and without what other windows above it cover (the program's
// dialogs may lie over the form's edges). The caller deletes it. Covered
// tells whether windows above cover some of the frame.
inline HRGN FrameShownOnScreen(TqSkinProvider* P, bool* Covered = nullptr)
{
    const HWND wnd = P->Form()->Handle();
    RECT window{};
    GetWindowRect(wnd, &window);
    HRGN shown = CreateRectRgn(0, 0, window.right - window.left, window.bottom - window.top);
    HRGN part = CreateRectRgn(0, 0, 0, 0);
    if (GetWindowRgn(wnd, part) != ERROR)
        CombineRgn(shown, shown, part, RGN_AND);
    RECT client{};
    GetClientRect(wnd, &client);
    OffsetRect(&client, P->Geometry().ClientOffsetX(), P->Geometry().ClientOffsetY());
    SetRectRgn(part, client.left, client.top, client.right, client.bottom);
    CombineRgn(shown, shown, part, RGN_DIFF);
    HRGN frame = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(frame, shown, nullptr, RGN_COPY);
    for (HWND above = GetWindow(wnd, GW_HWNDPREV); above != nullptr; above = GetWindow(above, GW_HWNDPREV)) {
        RECT r{};
        if (!IsWindowVisible(above) || !GetWindowRect(above, &r))
            continue;
        SetRectRgn(part, 0, 0, r.right - r.left, r.bottom - r.top);
        HRGN own = CreateRectRgn(0, 0, 0, 0);
        if (GetWindowRgn(above, own) != ERROR)
            CombineRgn(part, part, own, RGN_AND);
        DeleteObject(own);
        OffsetRgn(part, r.left - window.left, r.top - window.top);
        CombineRgn(shown, shown, part, RGN_DIFF);
    }
    if (Covered != nullptr)
        *Covered = !EqualRgn(frame, shown);
    DeleteObject(frame);
    DeleteObject(part);
    return shown;
}

// Pixels of the frame where the screen differs from the frame cache, of
// the part of the frame the screen shows (FrameShownOnScreen); the count
// of that part when the provider has no cache or one of another size, and
// -1 when windows above cover all of the frame.
inline int ScreenDiffersFromCache(TqSkinProvider* P)
{
    const HWND wnd = P->Form()->Handle();
    auto screen = WindowOnScreen(wnd);
    TBitmap* cache = P->SkinData()->CacheBmp.get();
    bool covered = false;
    HRGN shown = FrameShownOnScreen(P, &covered);
    const bool sameSize = cache && cache->Width() == screen->Width() && cache->Height() == screen->Height();
    int compared = 0;
    int differ = 0;
    for (int y = 0; y < screen->Height(); ++y)
        for (int x = 0; x < screen->Width(); ++x) {
            if (!PtInRegion(shown, x, y))
                continue;
            ++compared;
            differ += !sameSize || PixelOf(screen.get(), x, y) != PixelOf(cache, x, y);
        }
    DeleteObject(shown);
    return compared == 0 && covered ? -1 : differ;
}

// ScreenDiffersFromCache once the screen has caught up: Wine hands a
// window's new picture to the display late on a loaded machine, so the
// screen is read again, within a bound, until it shows the cache.
// When they still differ, the screen's picture, the cache and their
// difference (differing pixels red over a faded screen) are saved in the
// screenshot folder as failed-cache-<Name>-screen/-cache/-difference.png.
inline int ScreenDiffersFromCacheOnceShown(TqSkinProvider* P, const std::string& Name = "frame")
{
    int differ = 0;
    gui::PumpUntil([&] { return (differ = ScreenDiffersFromCache(P)) == 0; });
    if (differ == 0)
        return differ;
    auto screen = WindowOnScreen(P->Form()->Handle());
    TBitmap* cache = P->SkinData()->CacheBmp.get();
    const std::string file = gui::ScreenshotFolder() + "failed-cache-" + Name;
    gui::SavePng(screen.get(), file + "-screen.png");
    if (!cache)
        return differ;
    gui::SavePng(cache, file + "-cache.png");
    // Only the compared part (the frame the screen shows) is marked.
    HRGN shown = FrameShownOnScreen(P);
    auto difference = std::make_unique<TBitmap>(screen->Width(), screen->Height(), TPixelFormat::pf24bit);
    for (int y = 0; y < screen->Height(); ++y)
        for (int x = 0; x < screen->Width(); ++x) {
            const COLORREF s = PixelOf(screen.get(), x, y);
            const bool inCache = x < cache->Width() && y < cache->Height();
            const bool same = !PtInRegion(shown, x, y) || (inCache && PixelOf(cache, x, y) == s);
            SetPixel(difference->Canvas()->Handle(), x, y,
                     same ? RGB(128 + GetRValue(s) / 2, 128 + GetGValue(s) / 2, 128 + GetBValue(s) / 2)
                          : RGB(255, 0, 0));
        }
    DeleteObject(shown);
    gui::SavePng(difference.get(), file + "-difference.png");
    return differ;
}

// Pixels of the non-client area (outside the provider's client rectangle;
// the whole window for a form without a frame) that differ between two
// pictures of the window; all of them when the pictures differ in size.
inline int CountFrameChanges(TBitmap* Before, TBitmap* After, TqSkinProvider* P)
{
    RECT client{};
    GetClientRect(P->Form()->Handle(), &client);
    OffsetRect(&client, P->Geometry().ClientOffsetX(), P->Geometry().ClientOffsetY());
    const bool sameSize = Before->Width() == After->Width() && Before->Height() == After->Height();
    int differ = 0;
    for (int y = 0; y < After->Height(); ++y)
        for (int x = 0; x < After->Width(); ++x) {
            const POINT p{x, y};
            if (!P->Geometry().Framed() || !PtInRect(&client, p))
                differ += !sameSize || PixelOf(Before, x, y) != PixelOf(After, x, y);
        }
    return differ;
}

// Pixels of Control's place on its form (as the screen shows it) that
// differ from the skin's background of the form there (its provider's
// cache); -1 when the form has no skinned provider.
inline int CountPixelsNotSkinBackground(TControl* Control)
{
    auto* form = dynamic_cast<TCustomForm*>(Control->Parent());
    TqSkinProvider* p = form ? FormProviderOf(form) : nullptr;
    if (!p || !p->SkinData()->CacheBmp)
        return -1;
    TBitmap* cache = p->SkinData()->CacheBmp.get();
    auto pixels = gui::CaptureControl(Control);
    int differ = 0;
    for (int y = 0; y < pixels->Height(); ++y)
        for (int x = 0; x < pixels->Width(); ++x)
            differ += PixelOf(pixels.get(), x, y) !=
                      PixelOf(cache, Control->Left() + p->Geometry().ClientOffsetX() + x, Control->Top() + p->Geometry().ClientOffsetY() + y);
    return differ;
}

// Whether the window has a region (the skin's rounded corners).
inline bool HasWindowRegion(HWND Wnd)
{
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    const bool has = GetWindowRgn(Wnd, region) != ERROR;
    DeleteObject(region);
    return has;
}

// The system menu as it was shown: its entries and the items of its first
// entry's submenu (the skin list).
struct TShownSystemMenu {
    std::vector<gui::MenuEntry> Entries;
    std::vector<gui::MenuEntry> Skins;
    int Shown = 0;
};

// Answers every pop-up menu with the item captioned Choose (none when
// empty), recording what was shown.
inline gui::PopupMenuAnswers SystemMenuRecorder(TShownSystemMenu& Shown, std::string Choose = std::string())
{
    return gui::PopupMenuAnswers([&Shown, Choose](TPopupMenu*, HMENU Menu, int, int) -> UINT {
        ++Shown.Shown;
        Shown.Entries = gui::MenuEntries(Menu);
        Shown.Skins.clear();
        if (HMENU sub = GetSubMenu(Menu, 0))
            Shown.Skins = gui::MenuEntries(sub);
        for (const auto& list : {Shown.Skins, Shown.Entries})
            for (const gui::MenuEntry& e : list)
                if (!Choose.empty() && e.Caption == Choose)
                    return e.Command;
        return 0;
    });
}

// A screen point in the middle of the caption of a skinned form.
inline POINT CaptionPoint(TqSkinProvider* P)
{
    RECT w{};
    GetWindowRect(P->Form()->Handle(), &w);
    return POINT{(w.left + w.right) / 2, w.top + P->Geometry().FH() + P->Geometry().CH() / 2};
}

// A right click at a screen point through the system's input queue.
inline void RightClickOnScreen(POINT At)
{
    SetCursorPos(At.x, At.y);
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
    input[1].mi.dwFlags = MOUSEEVENTF_RIGHTUP;
    SendInput(2, input, sizeof(INPUT));
}

// Opens the form's system menu as the user does (a right click on the
// caption, or Alt+Space) and chooses Choose in it; what it showed.
enum class TMenuWay { CaptionRightClick, AltSpace };
inline void OpenSystemMenu(TqSkinProvider* P, TMenuWay Way)
{
    SetForegroundWindow(P->Form()->Handle());
    gui::PumpUntil([&] { return GetForegroundWindow() == P->Form()->Handle(); }, 5000);
    if (Way == TMenuWay::CaptionRightClick)
        RightClickOnScreen(CaptionPoint(P));
    else
        gui::PressAltKey(VK_SPACE);
}
inline TShownSystemMenu UseSystemMenu(TqSkinProvider* P, TMenuWay Way, const std::string& Choose = std::string())
{
    TShownSystemMenu shown;
    auto answers = SystemMenuRecorder(shown, Choose);
    OpenSystemMenu(P, Way);
    gui::PumpUntil([&] { return shown.Shown > 0; }, 5000);
    gui::Settle();
    return shown;
}

// The captions of the skin list, and the checked one.
inline std::string SkinListText(const TShownSystemMenu& Shown)
{
    std::string text;
    for (const gui::MenuEntry& e : Shown.Skins)
        text += e.Caption + (e.Checked ? "(checked) " : " ");
    return text;
}

// build/win/tests/ -> build/screenshots/ (made when missing), where the
// screenshot tests put their pictures.
using gui::ScreenshotFolder;

// The visible top-level windows of this thread of the class, topmost first.
inline std::vector<HWND> ThreadWindowsOfClass(const wchar_t* Class)
{
    struct TFound {
        const wchar_t* Class;
        std::vector<HWND> Windows;
    } found{Class, {}};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND W, LPARAM L) {
            auto* f = reinterpret_cast<TFound*>(L);
            wchar_t cls[64] = {};
            GetClassNameW(W, cls, 64);
            if (std::wstring(cls) == f->Class && IsWindowVisible(W))
                f->Windows.push_back(W);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found.Windows;
}

// Runs Open, which opens a modal window (a popup menu, a message box) and
// returns when it closes. From a timer inside its loop: once Ready holds,
// Act runs (keys, checks, a screenshot) and the window is closed by Close.
// False when Ready never held within BoundMs. A loop that Close did not end
// is ended by a gui::ModalBound, and fails the test.
inline bool WhileOpen(const std::function<void()>& Open, const std::function<bool()>& Ready,
                      const std::function<void()>& Act, const std::function<void()>& Close,
                      Cardinal BoundMs = 10000)
{
    struct TRun {
        std::function<bool()> Ready;
        std::function<void()> Act, Close;
        DWORD Start;
        Cardinal Bound;
        bool Done = false, Acted = false;
    };
    static TRun* Run = nullptr;
    TRun run{Ready, Act, Close, GetTickCount(), BoundMs};
    Run = &run;
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR, DWORD) {
        if (!Run || Run->Done)
            return;
        const bool late = GetTickCount() - Run->Start > Run->Bound;
        if (!late && !Run->Ready())
            return;
        Run->Done = true;
        if (!late) {
            Run->Act();
            Run->Acted = true;
        }
        Run->Close();
    });
    const Cardinal endBoundMs = BoundMs + 10000;
    gui::ModalBound bound(endBoundMs);
    Open();
    gui::PumpUntil([&] { return run.Done; }, BoundMs + 2000);
    KillTimer(nullptr, timer);
    EXPECT_FALSE(bound.Fired()) << "the modal loop went on after it was closed: ended after " << endBoundMs << " ms";
    Run = nullptr;
    gui::Settle();
    return run.Acted;
}

// The screen rectangle holding the window and every open popup menu.
inline RECT WithOpenMenus(HWND Wnd)
{
    RECT all{};
    GetWindowRect(Wnd, &all);
    for (HWND menu : ThreadWindowsOfClass(L"#32768")) {
        RECT r{};
        GetWindowRect(menu, &r);
        UnionRect(&all, &all, &r);
    }
    return all;
}

// Keys pressed and released through the system's input queue.
inline void PressKeys(std::initializer_list<WORD> Keys)
{
    for (WORD key : Keys) {
        INPUT input[2] = {};
        input[0].type = input[1].type = INPUT_KEYBOARD;
        input[0].ki.wVk = input[1].ki.wVk = key;
        input[1].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(2, input, sizeof(INPUT));
    }
}

// Opens Form's system menu by Alt+Space, its skin list by Down and Right,
// and saves the form with both menus to Path; false when they never showed.
inline bool ShootSystemMenu(TCustomForm* Form, const std::string& Path)
{
    bool keysSent = false;
    const auto menus = [] { return ThreadWindowsOfClass(L"#32768"); };
    return WhileOpen(
        [&] {
            SetForegroundWindow(Form->Handle());
            gui::PressAltKey(VK_SPACE);
        },
        [&] {
            if (menus().size() == 1 && !keysSent) {
                PressKeys({VK_DOWN, VK_RIGHT});
                keysSent = true;
            }
            return menus().size() == 2;
        },
        [&] { gui::SaveScreenshot(WithOpenMenus(Form->Handle()), Path); }, [] { EndMenu(); });
}

// Keeps the menu painter's own picture of each popup item it draws (its
// OnDrawItem, called once the item is complete in its bitmap) while it lives.
class TPainterWatch {
public:
    explicit TPainterWatch(TqSkinManager* Manager) : FPainter(SkinableMenusOf(Manager))
    {
        FPainter->OnDrawItem = [this](TObject* Sender, TCanvas* ACanvas, TRect& R, TOwnerDrawState, TqMenuItemType) {
            auto copy = std::make_unique<TBitmap>(R.right - R.left, R.bottom - R.top, TPixelFormat::pf24bit);
            BitBlt(copy->Canvas()->Handle(), 0, 0, copy->Width(), copy->Height(), ACanvas->Handle(), R.left, R.top,
                   SRCCOPY);
            Pictures[Sender] = std::move(copy);
        };
    }
    ~TPainterWatch() { FPainter->OnDrawItem = nullptr; }
    TPainterWatch(const TPainterWatch&) = delete;
    TPainterWatch& operator=(const TPainterWatch&) = delete;

    TqSkinableMenus* Painter() const { return FPainter; }
    std::map<const TObject*, std::unique_ptr<TBitmap>> Pictures;

private:
    TqSkinableMenus* FPainter;
};

// The enabled text items of a shown menu: those the painter draws whole.
inline std::set<const TMenuItem*> DrawableItems(HMENU Menu)
{
    std::set<const TMenuItem*> items;
    for (int i = 0; i < GetMenuItemCount(Menu); ++i) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_DATA;
        GetMenuItemInfoW(Menu, static_cast<UINT>(i), TRUE, &info);
        const TMenuItem* item = MenuItemFromData(info.dwItemData);
        if (item && !item->IsLine() && item->Enabled)
            items.insert(item);
    }
    return items;
}

// A shown popup menu against the skin: how its items are made, measured and
// drawn, and its window's border and region.
struct TMenuLook {
    int Items = 0, OwnerDrawn = 0;            // items of the menu and its submenus; those MFT_OWNERDRAW
    int Shown = 0, MeasuredByPainter = 0;     // items of the shown menu; those as high as the painter measures
    int Drawable = 0, Drawn = 0;              // its enabled text items; those the painter drew
    int ItemPixels = 0, ItemPixelsUnlike = 0; // their pixels on the screen; unlike the painter's pictures
    bool BackgroundFits = false;              // the painter's background has the window's size
    int BorderPixels = 0, BorderUnlike = 0;   // the window's border on the screen; unlike the background
    int RegionKind = ERROR;
    int CornerPixels = 0, CornerPixelsInside = 0;  // the skin's corners; of them inside the region
    bool CentreInside = false;
};

inline void CountOwnerDrawn(HMENU Menu, TMenuLook& Look)
{
    for (int i = 0; i < GetMenuItemCount(Menu); ++i) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_SUBMENU;
        if (!GetMenuItemInfoW(Menu, static_cast<UINT>(i), TRUE, &info))
            continue;
        ++Look.Items;
        Look.OwnerDrawn += (info.fType & MFT_OWNERDRAW) != 0;
        if (info.hSubMenu)
            CountOwnerDrawn(info.hSubMenu, Look);
    }
}

// Read while the popup window is open (from a timer of the menu's loop).
// The corners are those of the skin's "MAINMENU" border mask (the origin
// pixel when it has none); pixels in the region's holes are left out of
// the comparisons (Wine shows them black).
inline TMenuLook LookAtShownMenu(HWND Popup, TqSkinManager* Manager, const TPainterWatch& Watch)
{
    TMenuLook look;
    auto* menu = reinterpret_cast<HMENU>(SendMessageW(Popup, MN_GETHMENU, 0, 0));
    if (!menu)
        return look;
    CountOwnerDrawn(menu, look);
    RECT wr{};
    GetWindowRect(Popup, &wr);
    const int W = wr.right - wr.left, H = wr.bottom - wr.top;
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    look.RegionKind = GetWindowRgn(Popup, region);
    const auto inside = [&](int X, int Y) { return look.RegionKind == ERROR || PtInRegion(region, X, Y); };
    const auto screen = WindowOnScreen(Popup);

    TBitmap* background = MenuBackground.get();
    look.BackgroundFits = background && background->Width() == W && background->Height() == H;
    const int bw = Watch.Painter()->BorderWidth;
    for (int y = 0; look.BackgroundFits && y < H; ++y)
        for (int x = 0; x < W; ++x)
            if ((x < bw || y < bw || x >= W - bw || y >= H - bw) && inside(x, y)) {
                ++look.BorderPixels;
                look.BorderUnlike += PixelOf(screen.get(), x, y) != PixelOf(background, x, y);
            }

    TAOR corners;
    const int mask = Manager->FindMaskIndex(Manager->FindSectionIndex("MAINMENU"), "MAINMENU", "BORDERSMASK");
    if (Manager->IsValidMaskIndex(mask)) {
        const TqMaskData& m = Manager->Skin().Masks[static_cast<std::size_t>(mask)];
        AddMaskCornerRects(corners, W, m, false, 0);
        AddMaskCornerRects(corners, W, m, true, H - m.WB);
    }
    if (corners.empty())
        corners.push_back(TRect{0, 0, 1, 1});
    for (const TRect& r : corners)
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                ++look.CornerPixels;
                look.CornerPixelsInside += PtInRegion(region, x, y) != 0;
            }
    look.CentreInside = PtInRegion(region, W / 2, H / 2) != 0;

    const std::set<const TMenuItem*> drawable = DrawableItems(menu);
    TBitmap probe(1, 1);
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        ++look.Shown;
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_DATA;
        GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
        TMenuItem* item = MenuItemFromData(info.dwItemData);
        RECT r{};
        GetMenuItemRect(Popup, menu, static_cast<UINT>(i), &r);
        OffsetRect(&r, -wr.left, -wr.top);
        if (!item)
            continue;
        int width = 0, height = 0;
        Watch.Painter()->MeasureSkinMenuItem(item, probe.Canvas(), width, height);
        look.MeasuredByPainter += height == r.bottom - r.top;
        if (drawable.count(item) == 0)
            continue;
        ++look.Drawable;
        const auto found = Watch.Pictures.find(item);
        if (found == Watch.Pictures.end())
            continue;
        ++look.Drawn;
        // The picture ends at the item's right edge (an extra-line band may
        // lie left of it).
        TBitmap* picture = found->second.get();
        const int left = r.right - picture->Width();
        for (int y = 0; y < picture->Height(); ++y)
            for (int x = 0; x < picture->Width(); ++x)
                if (inside(left + x, r.top + y)) {
                    ++look.ItemPixels;
                    look.ItemPixelsUnlike += PixelOf(screen.get(), left + x, r.top + y) != PixelOf(picture, x, y);
                }
    }
    DeleteObject(region);
    return look;
}

// The menu opened by Open (a right click, keys) and looked at once the
// painter has drawn each of its enabled text items; then closed.
inline TMenuLook LookAtMenuOpenedBy(TqSkinManager* Manager, const std::function<void()>& Open)
{
    TPainterWatch watch(Manager);
    TMenuLook look;
    const auto menus = [] { return ThreadWindowsOfClass(L"#32768"); };
    const auto painted = [&] {
        if (menus().size() != 1)
            return false;
        auto* menu = reinterpret_cast<HMENU>(SendMessageW(menus().front(), MN_GETHMENU, 0, 0));
        const std::set<const TMenuItem*> items = menu ? DrawableItems(menu) : std::set<const TMenuItem*>{};
        if (items.empty())
            return false;
        for (const TMenuItem* item : items)
            if (watch.Pictures.count(item) == 0)
                return false;
        return true;
    };
    EXPECT_TRUE(WhileOpen(Open, painted, [&] { look = LookAtShownMenu(menus().front(), Manager, watch); },
                          [] { EndMenu(); }))
        << "no menu drawn by the painter showed";
    return look;
}

// Every item owner-drawn, measured and drawn by the skin's painter (the
// screen shows its pictures and its background around them), and the
// window cut to the skin's corners.
inline void ExpectMenuDrawnFromTheSkin(const TMenuLook& L)
{
    if (L.Items == 0) {
        ADD_FAILURE() << "no menu to look at";
        return;
    }
    EXPECT_EQ(L.Items, L.OwnerDrawn) << "items not owner-drawn";
    EXPECT_GT(L.Shown, 0);
    EXPECT_EQ(L.Shown, L.MeasuredByPainter) << "items not as high as the painter measures them";
    EXPECT_GT(L.Drawable, 0);
    EXPECT_EQ(L.Drawable, L.Drawn) << "items the painter did not draw";
    EXPECT_GT(L.ItemPixels, 0);
    EXPECT_EQ(0, L.ItemPixelsUnlike) << "of " << L.ItemPixels << " item pixels";
    EXPECT_TRUE(L.BackgroundFits) << "the painter's background is not the window's size";
    EXPECT_GT(L.BorderPixels, 0);
    EXPECT_EQ(0, L.BorderUnlike) << "of " << L.BorderPixels << " border pixels";
    EXPECT_EQ(COMPLEXREGION, L.RegionKind) << "no region cut to the corners";
    EXPECT_GT(L.CornerPixels, 0);
    EXPECT_EQ(0, L.CornerPixelsInside) << "of " << L.CornerPixels << " corner pixels";
    EXPECT_TRUE(L.CentreInside);
}

// Form's system menu, the real one, opened both ways and drawn from the skin.
inline void ExpectSystemMenuDrawnFromTheSkin(TCustomForm* Form, TqSkinManager* Manager)
{
    TqSkinProvider* p = Raised(Form);
    ASSERT_NE(nullptr, p);
    for (TMenuWay way : {TMenuWay::CaptionRightClick, TMenuWay::AltSpace}) {
        SCOPED_TRACE(way == TMenuWay::CaptionRightClick ? "a right click on the caption" : "Alt+Space");
        ExpectMenuDrawnFromTheSkin(LookAtMenuOpenedBy(Manager, [&] { OpenSystemMenu(p, way); }));
    }
}

// The program's start: its main window skinned by the creation hook
// (frame, caption, title buttons and corners from the skin) and the given
// controls adapted.
inline void ExpectStartedSkinned(TCustomForm* Main, TqSkinManager* Manager,
                                 std::initializer_list<TWinControl*> Controls)
{
    EXPECT_TRUE(Manager->Hooks().CreationHookInstalled());
    EXPECT_NE(nullptr, CreationHookHandle());
    TqSkinProvider* p = Raised(Main);
    ASSERT_NE(nullptr, p) << "the creation hook gave the main window a form provider";
    EXPECT_TRUE(p->SkinData()->IsSkinned());
    EXPECT_TRUE(AnswersSkinned(Main->Handle()));
    EXPECT_TRUE(HasWindowRegion(Main->Handle())) << "the skin's corners";
    EXPECT_EQ(0, ScreenDiffersFromCacheOnceShown(p)) << "frame, caption and buttons as the skin paints them";
    EXPECT_GE(p->Buttons().ButtonRecord(HTCLOSE)->MaskIndex, 0) << "the close button from the skin";
    ASSERT_NE(nullptr, p->Adapter());
    for (TWinControl* control : Controls)
        EXPECT_TRUE(AnswersSkinned(control->Handle())) << StrToUtf8(control->Name());
}

// The system menu opened both ways shows the skin list Expected (the
// current skin marked "(checked)").
inline void ExpectSkinList(TCustomForm* Main, const std::string& Expected)
{
    TqSkinProvider* p = Raised(Main);
    ASSERT_NE(nullptr, p);
    for (TMenuWay way : {TMenuWay::CaptionRightClick, TMenuWay::AltSpace}) {
        const TShownSystemMenu shown = UseSystemMenu(p, way);
        ASSERT_EQ(1, shown.Shown) << static_cast<int>(way);
        EXPECT_EQ("Available skins", shown.Entries.front().Caption);
        EXPECT_EQ(Expected, SkinListText(shown));
    }
}

// Each skin of Skins chosen in turn from Main's system menu: every form of
// Forms (all shown) is painted again, its frame as its new cache holds it
// and unlike the last skin's.
inline void ExpectEachSkinRepaints(TCustomForm* Main, TqSkinManager* Manager, const std::vector<TCustomForm*>& Forms,
                                   const std::vector<std::string>& Skins)
{
    std::vector<std::unique_ptr<TBitmap>> before;
    for (TCustomForm* form : Forms) {
        ASSERT_NE(nullptr, Raised(form)) << StrToUtf8(form->Name());
        before.push_back(WindowOnScreen(form->Handle()));
    }
    for (const std::string& skin : Skins) {
        const TShownSystemMenu shown = UseSystemMenu(FormProviderOf(Main), TMenuWay::CaptionRightClick, skin);
        EXPECT_EQ(1, shown.Shown);
        EXPECT_EQ(skin, Manager->SkinName());
        for (std::size_t i = 0; i < Forms.size(); ++i) {
            const std::string name = skin + " " + StrToUtf8(Forms[i]->Name());
            TqSkinProvider* p = Raised(Forms[i]);
            ASSERT_NE(nullptr, p) << name;
            EXPECT_EQ(0, ScreenDiffersFromCacheOnceShown(p, name)) << name;
            auto now = WindowOnScreen(Forms[i]->Handle());
            EXPECT_GT(CountFrameChanges(before[i].get(), now.get(), p), 0) << name;
            before[i] = std::move(now);
        }
    }
}

// How two pictures of Form's whole window differ: "" when they are equal,
// else the number of differing pixels, the first of them and the class of
// the window that shows it.
inline std::string PixelChanges(TCustomForm* Form, TBitmap* Before, TBitmap* After)
{
    if (Before->Width() != After->Width() || Before->Height() != After->Height())
        return "another size";
    int differ = 0;
    std::string where;
    for (int y = 0; y < Before->Height(); ++y)
        for (int x = 0; x < Before->Width(); ++x) {
            if (gui::PixelAt(Before, x, y) == gui::PixelAt(After, x, y))
                continue;
            if (differ++ == 0) {
                RECT window{};
                GetWindowRect(Form->Handle(), &window);
                char name[64] = {};
                GetClassNameA(WindowFromPoint(POINT{window.left + x, window.top + y}), name, 64);
                where = " first at (" + std::to_string(x) + ", " + std::to_string(y) + ") in a " + name;
            }
        }
    return differ == 0 ? std::string() : std::to_string(differ) + " pixels differ," + where;
}

// Form's whole window (frame, client and every child) painted anew, as the
// screen then shows it.
inline std::unique_ptr<TBitmap> FullyRepainted(TCustomForm* Form)
{
    RedrawWindow(Form->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN |
                                                       RDW_UPDATENOW);
    gui::Settle();
    return gui::CaptureFrame(Form->Handle());
}

// Each skin of Skins chosen in turn: Form painted whole several times over
// gives the same picture every time.
inline void ExpectFullRepaintsRepeatable(TCustomForm* Form, TqSkinManager* Manager,
                                         const std::vector<std::string>& Skins)
{
    for (const std::string& skin : Skins) {
        SCOPED_TRACE(skin);
        Manager->SetSkinName(skin.c_str());
        ASSERT_EQ(skin, Manager->SkinName());
        ASSERT_NE(nullptr, Raised(Form));
        const auto first = gui::CaptureFrame(Form->Handle());
        for (int repaint = 2; repaint <= 4; ++repaint)
            EXPECT_EQ("", PixelChanges(Form, first.get(), FullyRepainted(Form).get()))
                << "unlike the first full paint after paint " << repaint;
    }
}

// Each skin of Skins chosen (from another one, Skins' next) while page 0 of
// Main shows (ShowPage shows a page and gives its name), then each page of
// Pages shown: the page looks as it does when the skin is chosen while it
// shows. The controls of a page that does not show at a switch take the new
// skin when they show.
inline void ExpectPagesHiddenAtASwitchShowTheNewSkin(TCustomForm* Main, TqSkinManager* Manager,
                                                     const std::vector<int>& Pages,
                                                     const std::function<std::string(int)>& ShowPage,
                                                     const std::vector<std::string>& Skins)
{
    ASSERT_GE(Skins.size(), 2u);
    for (std::size_t i = 0; i < Skins.size(); ++i) {
        const std::string& skin = Skins[i];
        const std::string& other = Skins[(i + 1) % Skins.size()];
        const auto switchTo = [&] {
            Manager->SetSkinName(other.c_str());
            Manager->SetSkinName(skin.c_str());
            ASSERT_EQ(skin, Manager->SkinName());
            ASSERT_NE(nullptr, Raised(Main));
        };
        for (int page : Pages) {
            const std::string name = ShowPage(page);
            SCOPED_TRACE(skin + ", page " + name);
            switchTo();
            const auto shownAtTheSwitch = gui::CaptureFrame(Main->Handle());
            ShowPage(0);
            gui::Settle();
            switchTo();
            ShowPage(page);
            gui::Settle();
            EXPECT_EQ("", PixelChanges(Main, shownAtTheSwitch.get(), gui::CaptureFrame(Main->Handle()).get()))
                << "the page shown after the switch is unlike the page shown at the switch";
        }
    }
}

// Main's frame picture built anew from the skin (not taken from a picture
// kept of its state) and the whole window repainted, as the screen then
// shows it.
inline std::unique_ptr<TBitmap> FrameBuiltAnew(TCustomForm* Main)
{
    TqSkinProvider* provider = FormProviderOf(Main);
    const int built = provider->Frame().PicturesBuilt();
    provider->RefreshFrame();
    EXPECT_GT(provider->Frame().PicturesBuilt(), built) << "the frame picture was not built anew";
    return FullyRepainted(Main);
}

// Each skin of Skins chosen in turn, Main losing the activation and its
// input to Other as to a modal box (disabled, Other shown beside it), then
// getting both back as the box closes: in each state Main shows what a
// full repaint of it in that state shows, and the inactive look is another.
// The second time round no frame picture is built (those of the first are
// taken), no child window but the one with the focus is painted as the
// activation comes back, and each state shows what a picture built anew
// shows.
inline void ExpectActivationChangesPaintAsAFullRepaint(TCustomForm* Main, TqSkinManager* Manager,
                                                       TCustomForm* Other, const std::vector<std::string>& Skins)
{
    const HWND wnd = Main->Handle();
    const auto away = [&] {
        EnableWindow(wnd, FALSE);
        Other->Show();
        SetActiveWindow(Other->Handle());
        gui::Settle();
    };
    const auto back = [&] {
        EnableWindow(wnd, TRUE);
        Other->Hide();
        SetActiveWindow(wnd);
        gui::Settle();
    };
    for (const std::string& skin : Skins) {
        SCOPED_TRACE(skin);
        Manager->SetSkinName(skin.c_str());
        ASSERT_EQ(skin, Manager->SkinName());
        ASSERT_NE(nullptr, Raised(Main));
        SetActiveWindow(wnd);
        gui::Settle();
        ASSERT_EQ(wnd, GetActiveWindow());
        const auto active = FullyRepainted(Main);
        // Beside the main window, so that nothing of it is uncovered later.
        RECT r{};
        GetWindowRect(wnd, &r);
        Other->SetBounds(r.right + 4, r.top, Other->Width(), Other->Height());
        away();
        ASSERT_NE(wnd, GetActiveWindow());
        {
            SCOPED_TRACE("while the box is up");
            const auto shown = gui::CaptureFrame(wnd);
            EXPECT_EQ("", PixelChanges(Main, FullyRepainted(Main).get(), shown.get()));
            EXPECT_NE("", PixelChanges(Main, active.get(), shown.get())) << "the inactive look is another";
        }
        back();
        ASSERT_EQ(wnd, GetActiveWindow());
        {
            SCOPED_TRACE("after the box closed");
            const auto shown = gui::CaptureFrame(wnd);
            EXPECT_EQ("", PixelChanges(Main, FullyRepainted(Main).get(), shown.get()));
            EXPECT_EQ("", PixelChanges(Main, active.get(), shown.get())) << "the active look as before";
        }
        TqSkinProvider* provider = FormProviderOf(Main);
        ASSERT_NE(nullptr, provider);
        const int built = provider->Frame().PicturesBuilt();
        const int reused = provider->Frame().PicturesReused();
        away();
        ASSERT_NE(wnd, GetActiveWindow());
        const auto inactive = gui::CaptureFrame(wnd);
        std::vector<std::string> childrenPainted;
        skintest::TWindowMessageCounter::TCounts mainCounts;
        {
            // The children keep their pictures: none but the window that
            // gets the focus back (and those holding it) is painted again.
            skintest::TWindowMessageCounter counter;
            back();
            mainCounts = counter.Counts[wnd];
            const HWND focus = GetFocus();
            for (const auto& [window, c] : counter.Counts) {
                if (c.Paint == 0 || !IsChild(wnd, window) || window == focus || IsChild(window, focus))
                    continue;
                char name[64] = {};
                GetClassNameA(window, name, 64);
                childrenPainted.emplace_back(name);
            }
        }
        ASSERT_EQ(wnd, GetActiveWindow());
        EXPECT_EQ(std::vector<std::string>{}, childrenPainted) << "child windows painted as the activation came back";
        // The frame is painted once; what the new state changed of the
        // client is drawn with it, not through an invalidation, whose
        // WM_PAINT would also paint the whole frame a second time.
        EXPECT_EQ(1, mainCounts.NcPaint) << "frame paints as the activation came back";
        EXPECT_EQ(0, mainCounts.Paint) << "WM_PAINT of the main window as the activation came back";
        const auto activeAgain = gui::CaptureFrame(wnd);
        EXPECT_EQ(built, provider->Frame().PicturesBuilt()) << "frame pictures built the second time round";
        EXPECT_GE(provider->Frame().PicturesReused(), reused + 2) << "kept pictures taken the second time round";
        EXPECT_EQ("", PixelChanges(Main, FrameBuiltAnew(Main).get(), activeAgain.get()))
            << "the kept active picture is unlike one built anew";
        away();
        EXPECT_EQ("", PixelChanges(Main, FrameBuiltAnew(Main).get(), inactive.get()))
            << "the kept inactive picture is unlike one built anew";
        back();
    }
}

// How the title of Provider's form reads in Shown (its whole window as the screen shows it):
// within the title band between the icon and the title buttons, the band
// under the text is, row by row, the row's most frequent colour (the title
// gradient runs down the band, the text covers little of a row); the text's
// ink, its strokes and what surrounds them are read as for any text.
inline gui::TTextReading ReadTitle(TqSkinProvider* Provider, TBitmap& Shown)
{
    const TRect R{Provider->Geometry().TitleIconRect().right, Provider->Geometry().FH(),
                  Provider->Geometry().FormWidth() - Provider->Geometry().FW() - Provider->Buttons().ButtonsWidth(), Provider->Geometry().TitleHeight()};
    TBitmap band(Shown.Width(), Shown.Height());
    for (int y = R.top; y < R.bottom; ++y) {
        std::map<COLORREF, int> counts;
        for (int x = R.left; x < R.right; ++x)
            ++counts[gui::PixelAt(&Shown, x, y)];
        const COLORREF mode = std::max_element(counts.begin(), counts.end(), [](const auto& A, const auto& B) {
                                  return A.second < B.second;
                              })->first;
        for (int x = R.left; x < R.right; ++x)
            band.Canvas()->SetPixels(x, y, static_cast<TColor>(mode));
    }
    return gui::ReadText(Shown, band, Shown, R);
}

// Each skin of Skins chosen in turn: Main's title, active and then inactive
// (Other shown beside it and activated), reads at 4.5:1 on the title band
// around its strokes: the title is the resting text of a window. The active
// window is saved as Shots + "-SKIN.png".
inline void ExpectTitleReadsInEachSkin(TCustomForm* Main, TqSkinManager* Manager, TCustomForm* Other,
                                       const std::vector<std::string>& Skins, const std::string& Shots)
{
    const HWND wnd = Main->Handle();
    ASSERT_FALSE(Main->Caption().empty());
    for (const std::string& skin : Skins) {
        SCOPED_TRACE(skin);
        Manager->SetSkinName(skin.c_str());
        ASSERT_EQ(skin, Manager->SkinName());
        TqSkinProvider* p = Raised(Main);
        ASSERT_NE(nullptr, p);
        SetActiveWindow(wnd);
        gui::Settle();
        ASSERT_EQ(wnd, GetActiveWindow());
        const gui::TTextReading active = ReadTitle(p, *FullyRepainted(Main));
        gui::SaveScreenshot(Main, Shots + "-" + skin + ".png");
        RECT r{};
        GetWindowRect(wnd, &r);
        Other->SetBounds(r.right + 4, r.top, Other->Width(), Other->Height());
        Other->Show();
        SetActiveWindow(Other->Handle());
        gui::Settle();
        ASSERT_NE(wnd, GetActiveWindow());
        const gui::TTextReading inactive = ReadTitle(p, *FullyRepainted(Main));
        Other->Hide();
        SetActiveWindow(wnd);
        gui::Settle();
        for (const auto& [state, text] : {std::pair{"active", active}, std::pair{"inactive", inactive}}) {
            SCOPED_TRACE(state);
            EXPECT_GT(text.Strokes, 20) << "no title text found";
            EXPECT_GE(text.OnShown, 4.5) << "ink " << std::hex << text.Ink;
        }
    }
}

// Each skin of Skins chosen in turn, Main resized in steps (grown and
// shrunk by the few pixels of a drag step, in width, height or both): after
// each step Main shows what a full repaint of it at that size shows. It
// ends at the size it had.
inline void ExpectResizeStepsPaintAsAFullRepaint(TCustomForm* Main, TqSkinManager* Manager,
                                                 const std::vector<std::string>& Skins)
{
    const HWND wnd = Main->Handle();
    struct TStep {
        int Width, Height;
    };
    static const TStep Steps[] = {{4, 4}, {4, 4}, {-4, -4}, {-4, -4}, {13, 0}, {0, 9}, {-13, -9}, {-6, 3}, {6, -3}};
    for (const std::string& skin : Skins) {
        SCOPED_TRACE(skin);
        Manager->SetSkinName(skin.c_str());
        ASSERT_EQ(skin, Manager->SkinName());
        ASSERT_NE(nullptr, Raised(Main));
        RECT start{};
        GetWindowRect(wnd, &start);
        int width = start.right - start.left, height = start.bottom - start.top;
        for (const TStep& step : Steps) {
            width += step.Width;
            height += step.Height;
            SCOPED_TRACE("step to " + std::to_string(width) + " x " + std::to_string(height));
            SetWindowPos(wnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            gui::Settle();
            const auto shown = gui::CaptureFrame(wnd);
            const auto repainted = FullyRepainted(Main);
            const std::string changes = PixelChanges(Main, repainted.get(), shown.get());
            EXPECT_EQ("", changes);
            if (!changes.empty()) {
                const std::string file = ScreenshotFolder() + "failed-resize-" + WindowClassName(wnd) + "-" + skin +
                                         "-" + std::to_string(width) + "x" + std::to_string(height);
                gui::SavePng(shown.get(), file + ".png");
                gui::SavePng(repainted.get(), file + "-repainted.png");
            }
        }
        EXPECT_EQ(start.right - start.left, width);
        EXPECT_EQ(start.bottom - start.top, height);
    }
}

// Active false: no hook, no region, Control unskinned, the system's frame;
// Active true: all of it back, the frame as it was.
inline void ExpectActiveSwitchesTheSkin(TCustomForm* Main, TqSkinManager* Manager, TWinControl* Control)
{
    TqSkinProvider* p = Raised(Main);
    ASSERT_NE(nullptr, p);
    const auto skinned = WindowOnScreen(Main->Handle());
    Manager->SetActive(false);
    gui::Settle();
    Raised(Main);
    EXPECT_FALSE(Manager->Hooks().CreationHookInstalled());
    EXPECT_EQ(nullptr, CreationHookHandle());
    EXPECT_FALSE(HasWindowRegion(Main->Handle()));
    EXPECT_FALSE(AnswersSkinned(Control->Handle()));
    EXPECT_FALSE(p->SkinData()->IsSkinned());
    const auto native = WindowOnScreen(Main->Handle());

    Manager->SetActive(true);
    gui::Settle();
    p = Raised(Main);
    ASSERT_NE(nullptr, p);
    EXPECT_TRUE(Manager->Hooks().CreationHookInstalled());
    EXPECT_TRUE(HasWindowRegion(Main->Handle()));
    EXPECT_TRUE(AnswersSkinned(Control->Handle()));
    EXPECT_EQ(0, ScreenDiffersFromCacheOnceShown(p));
    // The skinned frame is back: it differs from the first skinned picture
    // at most in the caption text's shading, far less than the system's.
    const auto again = WindowOnScreen(Main->Handle());
    const int changed = CountFrameChanges(skinned.get(), again.get(), p);
    const int nativeChanged = CountFrameChanges(skinned.get(), native.get(), p);
    EXPECT_LT(changed * 10, nativeChanged) << "the skinned frame is back";
    if (changed * 10 >= nativeChanged) {
        gui::SavePng(skinned.get(), ScreenshotFolder() + "failed-skinned-before.png");
        gui::SavePng(again.get(), ScreenshotFolder() + "failed-skinned-again.png");
    }
}

// Skins in the order of switches that begins away from the current skin and
// ends on it.
inline std::vector<std::string> SwitchOrder(TqSkinManager* Manager, const std::vector<std::string>& Skins)
{
    std::vector<std::string> order;
    const auto current = std::find(Skins.begin(), Skins.end(), StrToUtf8(Manager->SkinName()));
    const std::size_t from = current == Skins.end() ? 0 : std::size_t(current - Skins.begin()) + 1;
    for (std::size_t i = 0; i < Skins.size(); ++i)
        order.push_back(Skins[(from + i) % Skins.size()]);
    return order;
}

// A switch to each of Skins paints each visible window of the program at
// most once (WM_PAINT and WM_PRINT counted per window, the paints left
// waiting after the switch included), its frame at most once (WM_NCPAINT),
// and paints Main.
inline void ExpectEachSwitchPaintsEachWindowAtMostOnce(TCustomForm* Main, TqSkinManager* Manager,
                                                       const std::vector<std::string>& Skins)
{
    ASSERT_NE(nullptr, Raised(Main));
    for (const std::string& skin : SwitchOrder(Manager, Skins)) {
        SCOPED_TRACE("switch to " + skin);
        TWindowMessageCounter counter;
        Manager->SetSkinName(skin.c_str());
        gui::Settle();
        ASSERT_EQ(skin, StrToUtf8(Manager->SkinName()));
        EXPECT_EQ(1, counter.Counts[Main->Handle()].Paint) << "the main window";
        for (const auto& [wnd, c] : counter.Counts) {
            EXPECT_LE(c.Paint + c.Print, 1) << "a " << WindowClassName(wnd) << " window painted " << c.Paint
                                            << " times and printed " << c.Print << " times";
            EXPECT_LE(c.NcPaint, 1) << "a " << WindowClassName(wnd) << " window's frame painted " << c.NcPaint
                                    << " times";
        }
    }
}

// The whole of Wnd (window coordinates) but for its child with the focus,
// if it has it; the caller deletes the region.
inline HRGN AreaWithoutFocus(HWND Wnd)
{
    RECT w{};
    GetWindowRect(Wnd, &w);
    HRGN area = CreateRectRgn(0, 0, w.right - w.left, w.bottom - w.top);
    if (const HWND focus = GetFocus(); focus != nullptr && IsChild(Wnd, focus)) {
        RECT f{};
        GetWindowRect(focus, &f);
        HRGN focused = CreateRectRgn(f.left - w.left, f.top - w.top, f.right - w.left, f.bottom - w.top);
        CombineRgn(area, area, focused, RGN_DIFF);
        DeleteObject(focused);
    }
    return area;
}

// While Main switches to each of Skins, the screen shows Main in its old
// look or in its complete new look, nothing between (read back from the
// screen after each message of the switch that can change what shows), and
// what it shows when the switch is done is what a full repaint shows. The
// whole window rectangle is compared, the corners outside the old or the
// new window region included: there the screen shows what lies outside
// the window's outline, which must also be the old one or the new one. The
// control with the focus is left out.
inline void ExpectEachSwitchShowsOnlyTheOldOrTheNewLook(TCustomForm* Main, TqSkinManager* Manager,
                                                        const std::vector<std::string>& Skins)
{
    const HWND wnd = Main->Handle();
    const std::string program = WindowClassName(wnd);
    ASSERT_NE(nullptr, Raised(Main));
    for (const std::string& skin : SwitchOrder(Manager, Skins)) {
        SCOPED_TRACE("switch to " + skin);
        const auto old = WindowOnScreen(wnd);
        std::vector<TScreenWatch::TSeen> seen;
        int taken = 0;
        {
            TScreenWatch watch(wnd);
            Manager->SetSkinName(skin.c_str());
            // The program idle again for a moment, as after a user's switch.
            gui::PumpFor(200);
            seen = std::move(watch.Seen);
            taken = watch.Taken;
        }
        const auto switched = WindowOnScreen(wnd);
        ASSERT_NE(nullptr, Raised(Main));
        const auto repainted = WindowOnScreen(wnd);
        // A focused drop-down list's dotted focus frame differs by a few
        // pixels from one full repaint to the next.
        HRGN compared = AreaWithoutFocus(wnd);
        const std::string file = std::string(ScreenshotFolder()) + "failed-switch-" + program + "-" + skin;
        EXPECT_GT(taken, 0) << "no picture was taken during the switch";
        EXPECT_GT(PixelsDiffering(*old, *repainted, compared).Pixels, 0) << "the switch changed nothing";
        const auto fromNewLook = [&](TBitmap& Picture) { return PixelsDiffering(Picture, *repainted, compared); };
        const TPictureDifference atEnd = fromNewLook(*switched);
        EXPECT_EQ(0, atEnd.Pixels) << "the switch left the window unlike a full repaint in " << atEnd;
        if (atEnd.Pixels != 0) {
            gui::SavePng(switched.get(), file + "-end.png");
            gui::SavePng(repainted.get(), file + "-repainted.png");
        }
        for (std::size_t i = 0; i < seen.size(); ++i) {
            const TPictureDifference fromOld = PixelsDiffering(*seen[i].Picture, *old, compared);
            const TPictureDifference fromNew = fromNewLook(*seen[i].Picture);
            EXPECT_TRUE(fromOld.Pixels == 0 || fromNew.Pixels == 0)
                << "picture " << i << ", after " << seen[i].After << ": it differs from the old look in " << fromOld
                << " and from the new look in " << fromNew;
            if (fromOld.Pixels != 0 && fromNew.Pixels != 0)
                gui::SavePng(seen[i].Picture.get(), file + "-" + std::to_string(i) + ".png");
        }
        DeleteObject(compared);
    }
}

// The frames of Area that Reader saw, each judged against the pictures
// Old and New; Allowed says which verdicts pass. A failing frame is named
// with its time and saved as a picture, with the two looks, under Name.
inline void ExpectFramesAllowed(const std::vector<screenframes::TFrame>& Frames, int Width, int Height, TBitmap& Old,
                                TBitmap& New, const std::vector<bool>& Compared, const std::vector<bool>& Outline,
                                const std::function<bool(const screenframes::TFrameVerdict&)>& Allowed,
                                const std::string& Name)
{
    bool saved = false;
    for (std::size_t i = 0; i < Frames.size(); ++i) {
        const screenframes::TFrameVerdict v = screenframes::Judge(Frames[i], Old, New, Compared, Outline);
        EXPECT_TRUE(Allowed(v)) << "frame " << i << " of " << Frames.size() << ", seen at " << Frames[i].AtMs
                                << " ms: " << screenframes::Describe(v);
        if (!Allowed(v)) {
            const std::string file = std::string(ScreenshotFolder()) + "failed-frames-" + Name;
            gui::SavePng(screenframes::FrameBitmap(Frames[i], Width, Height).get(),
                         file + "-" + std::to_string(i) + ".png");
            if (!saved) {
                gui::SavePng(&Old, file + "-old.png");
                gui::SavePng(&New, file + "-new.png");
                saved = true;
            }
        }
    }
}

// Main switched Rounds times to each of Skins while a thread reads the
// screen over it every millisecond or so, through the switch and the idle
// moment after it: each frame shows Main in its old look whole, in its new
// look whole, or in its old look inside its new outline with the outline's
// holes already cut (the outline reaches the display a moment before the
// pixels that go with it); never pixels of the old look outside the new
// outline and never a pixel of neither look. The control with the focus is
// left out (its dotted focus frame differs from one paint to the next).
inline void ExpectSwitchFramesOnScreenOnlyOldOrNew(TCustomForm* Main, TqSkinManager* Manager,
                                                   const std::vector<std::string>& Skins, int Rounds)
{
    const HWND wnd = Main->Handle();
    const std::string program = WindowClassName(wnd);
    ASSERT_NE(nullptr, Raised(Main));
    gui::PumpFor(200);
    for (int round = 0; round < Rounds; ++round) {
        for (const std::string& skin : SwitchOrder(Manager, Skins)) {
            SCOPED_TRACE("round " + std::to_string(round) + ", switch to " + skin);
            RECT w{};
            GetWindowRect(wnd, &w);
            const int width = w.right - w.left, height = w.bottom - w.top;
            const auto old = WindowOnScreen(wnd);
            screenframes::TScreenFrames reader(w, 100);
            Manager->SetSkinName(skin.c_str());
            gui::PumpFor(500);
            reader.Stop();
            ASSERT_EQ(skin, StrToUtf8(Manager->SkinName()));
            const auto now = WindowOnScreen(wnd);
            HRGN compared = AreaWithoutFocus(wnd);
            HRGN outline = WindowRegionCopy(wnd);
            const std::vector<bool> comparedMask = screenframes::RegionMask(compared, width, height);
            const std::vector<bool> outlineMask = screenframes::RegionMask(outline, width, height);
            DeleteObject(compared);
            if (outline != nullptr)
                DeleteObject(outline);
            const auto& frames = reader.Frames();
            EXPECT_EQ(0u, reader.Dropped()) << "frames not kept";
            ASSERT_FALSE(frames.empty());
            EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), [&](const screenframes::TFrame& F) {
                const auto v = screenframes::Judge(F, *old, *now, comparedMask, outlineMask);
                return v.IsNew() && !v.IsOld();
            })) << "the screen never showed the new look";
            ExpectFramesAllowed(
                frames, width, height, *old, *now, comparedMask, outlineMask,
                [](const screenframes::TFrameVerdict& V) {
                    return V.IsOld() || V.IsNew() || (V.Neither == 0 && V.OldOutside == 0 && V.NewInside == 0);
                },
                "switch-" + program + "-" + skin + "-" + std::to_string(round));
        }
    }
}

// Message boxes opened one after another over Main, each read from the
// screen frame by frame until it is closed (a timer closes it once it has
// shown for a quarter of a second): its place shows what lay there or the
// whole box, never a part of the box over what lay behind and never a
// pixel of neither.
inline void ExpectEachMessageBoxShowsWholeFromItsFirstFrame(TCustomForm* Main, const wchar_t* Caption, int Boxes)
{
    const HWND owner = Main->Handle();
    ASSERT_TRUE(WindowHeld(owner) == false && IsWindowVisible(owner));
    gui::PumpFor(200);
    RECT area{};
    GetWindowRect(owner, &area);
    const int width = area.right - area.left, height = area.bottom - area.top;
    // Kept by the timer that closes each box a while after it showed.
    static struct TBoxSeen {
        RECT Area{};
        DWORD ShownAt = 0, ClosedAt = 0;
        std::unique_ptr<TBitmap> Finished;
        HRGN Place = nullptr;   // the box's outline, in the area's coordinates
    } seen;
    for (int i = 0; i < Boxes; ++i) {
        SCOPED_TRACE("box " + std::to_string(i));
        seen = TBoxSeen{};
        seen.Area = area;
        const auto behind = gui::CaptureScreen(area, TPixelFormat::pf24bit);
        screenframes::TScreenFrames reader(area, 60);
        const UINT_PTR timer = SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) {
            const HWND box = gui::VisibleDialogOfThread();
            if (box == nullptr || seen.ClosedAt != 0 || WindowHeld(box))
                return;
            if (seen.ShownAt == 0)
                seen.ShownAt = GetTickCount();
            if (GetTickCount() - seen.ShownAt < 250)
                return;
            RECT b{};
            GetWindowRect(box, &b);
            seen.Place = CreateRectRgn(0, 0, b.right - b.left, b.bottom - b.top);
            if (HRGN outline = WindowRegionCopy(box)) {
                CombineRgn(seen.Place, seen.Place, outline, RGN_AND);
                DeleteObject(outline);
            }
            OffsetRgn(seen.Place, b.left - seen.Area.left, b.top - seen.Area.top);
            seen.Finished = gui::CaptureScreen(seen.Area, TPixelFormat::pf24bit);
            seen.ClosedAt = GetTickCount();
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        });
        {
            gui::ModalBound bound(10000);
            SystemMessageBox(owner, L"\x8BBE\x7F6E\x5B8C\x6210", Caption, MB_OK | MB_ICONINFORMATION);
            EXPECT_FALSE(bound.Fired()) << "the box was not closed by the test's timer";
        }
        KillTimer(nullptr, timer);
        reader.Stop();
        gui::PumpFor(100);
        EXPECT_EQ(0u, reader.Dropped()) << "frames not kept";
        ASSERT_NE(nullptr, seen.Finished) << "the box did not show";
        const std::vector<bool> place = screenframes::RegionMask(seen.Place, width, height);
        DeleteObject(seen.Place);
        std::vector<screenframes::TFrame> opening;
        for (const screenframes::TFrame& frame : reader.Frames())
            if (frame.AtMs < seen.ClosedAt - reader.StartTick())
                opening.push_back(frame);
        ExpectFramesAllowed(
            opening, width, height, *behind, *seen.Finished, place, place,
            [](const screenframes::TFrameVerdict& V) { return V.IsOld() || V.IsNew(); },
            "message-box-" + WindowClassName(owner) + "-" + std::to_string(i));
        seen.Finished.reset();
    }
}

// The shown top-level windows of this thread, top first, as the window
// manager of the system stacks them (GW_HWNDNEXT from the top), leaving out
// those cut to an empty outline (shown, they show nothing: a skin switch's
// cover put away for the next switch).
inline std::vector<HWND> StackedThreadWindows()
{
    std::vector<HWND> order;
    const DWORD thread = GetCurrentThreadId();
    HRGN outline = CreateRectRgn(0, 0, 0, 0);
    for (HWND w = GetTopWindow(nullptr); w != nullptr; w = GetWindow(w, GW_HWNDNEXT))
        if (IsWindowVisible(w) && GetWindowThreadProcessId(w, nullptr) == thread &&
            GetWindowRgn(w, outline) != NULLREGION)
            order.push_back(w);
    DeleteObject(outline);
    return order;
}

// Stacked windows as the names of their classes, top first.
inline std::string StackingText(const std::vector<HWND>& Order)
{
    std::string text;
    for (HWND w : Order)
        text += WindowClassName(w) + " ";
    return text;
}

// Forms (all shown; the active one last) stacked top first in that order,
// the last of them active although under the others, as a user leaves them
// who stacked dialogs over the main window and then went back to it without
// raising it: a switch to each of Skins, by the manager's skin name and by
// the active window's system menu opened with Alt+Space, leaves the windows
// in the same order and the same window active, read when the switch is
// done and again once the program has been idle a while.
inline void ExpectEachSwitchKeepsTheStackingAndTheActiveWindow(TqSkinManager* Manager,
                                                               const std::vector<TCustomForm*>& Forms,
                                                               const std::vector<std::string>& Skins)
{
    ASSERT_FALSE(Forms.empty());
    TCustomForm* active = Forms.back();
    std::string expected;
    for (TCustomForm* form : Forms) {
        ASSERT_TRUE(IsWindowVisible(form->Handle())) << StrToUtf8(form->Name());
        expected += WindowClassName(form->Handle()) + " ";
    }
    const std::pair<const char*, std::function<void(const std::string&)>> ways[] = {
        {"the skin name set", [&](const std::string& Skin) { Manager->SetSkinName(Skin.c_str()); }},
        {"the system menu by Alt+Space",
         [&](const std::string& Skin) { UseSystemMenu(FormProviderOf(active), TMenuWay::AltSpace, Skin); }},
    };
    for (const auto& [way, choose] : ways) {
        for (const std::string& skin : SwitchOrder(Manager, Skins)) {
            SCOPED_TRACE(std::string("switch to ") + skin + " by " + way);
            SetWindowPos(active->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            SetForegroundWindow(active->Handle());
            SetActiveWindow(active->Handle());
            gui::Settle();
            // Raised without being activated, bottom first.
            for (auto it = Forms.rbegin() + 1; it != Forms.rend(); ++it)
                SetWindowPos((*it)->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            gui::PumpFor(100);
            ASSERT_EQ(active->Handle(), GetActiveWindow());
            ASSERT_EQ(expected, StackingText(StackedThreadWindows())) << "the windows as stacked before the switch";
            choose(skin);
            ASSERT_EQ(skin, StrToUtf8(Manager->SkinName()));
            gui::Settle();
            EXPECT_EQ(expected, StackingText(StackedThreadWindows())) << "right after the switch";
            EXPECT_EQ(active->Handle(), GetActiveWindow()) << "right after the switch";
            // The program idle again for a while, as after a user's switch.
            gui::PumpFor(500);
            EXPECT_EQ(expected, StackingText(StackedThreadWindows())) << "once the switch has settled";
            EXPECT_EQ(active->Handle(), GetActiveWindow()) << "once the switch has settled";
        }
    }
}

// The screen while a program's main window first shows: a picture of the
// whole screen before the window shows, and one after each message to the
// main window that paints or shows it and each time the thread takes a
// message from its queue (what the other windows did meanwhile, or what
// was shown while the thread was idle, has reached the screen by then); a
// picture equal to the one before it is not kept. Pictures end once the
// window is up with nothing of the thread left to paint and no cover over
// it: a picture of the screen can take longer than a timer's period on a
// busy machine, and a picture at each timer message would then keep the
// message loop from ever running dry.
class TStartWatch {
public:
    explicit TStartWatch(TCustomForm* Main)
        : Behind(WindowOnScreen(GetDesktopWindow())), FLast(Behind.get()), FMain(Main->Handle()),
          FLink(HookWndProc(Main->Handle(), [this, Main](TMessage& M, const TCallPrevious& Previous) {
              Previous(M);
              switch (M.Msg) {
              case WM_PAINT:
              case WM_NCPAINT:
              case WM_ERASEBKGND:
              case WM_SHOWWINDOW:
              case WM_WINDOWPOSCHANGED:
              case WM_NCACTIVATE:
              case WM_SETREDRAW: Take(Main->Handle(), M.Msg); break;
              default: break;
              }
          }))
    {
        Current() = this;
        FHook = SetWindowsHookExW(WH_GETMESSAGE, MessageTaken, nullptr, GetCurrentThreadId());
    }
    ~TStartWatch()
    {
        if (FHook != nullptr)
            UnhookWindowsHookEx(FHook);
        Current() = nullptr;
    }
    TStartWatch(const TStartWatch&) = delete;
    TStartWatch& operator=(const TStartWatch&) = delete;
    std::unique_ptr<TBitmap> Behind;   // the screen before the window showed
    std::vector<TScreenWatch::TSeen> Seen;
    int Taken = 0;   // pictures taken while the window showed

private:
    static TStartWatch*& Current()
    {
        static TStartWatch* current = nullptr;
        return current;
    }
    static LRESULT CALLBACK MessageTaken(int Code, WPARAM W, LPARAM L)
    {
        if (Code == HC_ACTION && W == PM_REMOVE && Current() != nullptr && IsWindow(Current()->FMain))
            Current()->Take(Current()->FMain, reinterpret_cast<const MSG*>(L)->message);
        return CallNextHookEx(nullptr, Code, W, L);
    }
    void Take(HWND Wnd, UINT Msg)
    {
        if (FShown || !IsWindowVisible(Wnd))
            return;
        const HWND cover = ShowCoverHandle();
        FShown = (cover == nullptr || !IsWindowVisible(cover)) && (GetQueueStatus(QS_PAINT) & QS_PAINT) == 0;
        ++Taken;
        GdiFlush();
        auto now = WindowOnScreen(GetDesktopWindow());
        if (PixelsDiffering(*now, *FLast).Pixels == 0)
            return;
        FLast = now.get();
        char what[48];
        wsprintfA(what, "message 0x%04X", Msg);
        Seen.push_back({what, std::move(now)});
    }
    TBitmap* FLast;
    HWND FMain;
    bool FShown = false;   // up and painted: the last picture is taken
    TWindowHook FLink;
    HHOOK FHook = nullptr;
};

// Once the program that Watch saw start is idle: every picture the screen
// showed of Main while it came up shows the window as it shows now or what
// lay there before the window showed, whole: never the system's frame, a
// black client, a control in the system's look or a window half painted.
// The holes of the window's region and the control with the focus (its
// caret, focus frame and selection come and go; a drop-down list whole)
// are left out.
inline void ExpectStartShowedOnlyTheSkinnedLook(TStartWatch& Watch, TCustomForm* Main)
{
    const HWND wnd = Main->Handle();
    gui::PumpFor(200);
    ASSERT_NE(nullptr, FormProviderOf(Main)) << "the main window is not skinned";
    ASSERT_TRUE(IsWindowVisible(wnd));
    const auto idle = WindowOnScreen(GetDesktopWindow());
    RECT w{};
    GetWindowRect(wnd, &w);
    HRGN inside = WindowRegionCopy(wnd);
    if (inside == nullptr)
        inside = CreateRectRgn(0, 0, w.right - w.left, w.bottom - w.top);
    if (HWND focus = GetFocus(); focus != nullptr && IsChild(wnd, focus)) {
        // A drop-down list's edit holds the focus, and the whole drop-down
        // shows its selection as the focus arrives.
        for (HWND up = GetParent(focus); up != nullptr && up != wnd && IsChild(wnd, up); up = GetParent(up))
            if (WindowClassName(up).find("Combo") != std::string::npos)
                focus = up;
        RECT f{};
        GetWindowRect(focus, &f);
        HRGN focused = CreateRectRgn(f.left - w.left, f.top - w.top, f.right - w.left, f.bottom - w.top);
        CombineRgn(inside, inside, focused, RGN_DIFF);
        DeleteObject(focused);
    }
    const std::string program = WindowClassName(wnd);
    // The screen may show no change at all: a window that shows whole where
    // the same window was just before.
    EXPECT_GT(Watch.Taken, 0) << "no picture was taken while the window showed";
    // Once idle, nothing covers the window any more: the screen shows its
    // own pixels (else a cover left up would pass every check below).
    const HWND cover = ShowCoverHandle();
    EXPECT_TRUE(cover == nullptr || !IsWindowVisible(cover)) << "a cover still hides the window";
    {
        const auto own = gui::CaptureFrame(wnd);
        long differing = 0;
        for (int y = 0; y < own->Height(); ++y)
            for (int x = 0; x < own->Width(); ++x)
                differing += PtInRegion(inside, x, y) && x + w.left >= 0 && y + w.top >= 0 &&
                             x + w.left < idle->Width() && y + w.top < idle->Height() &&
                             gui::PixelAt(own.get(), x, y) != gui::PixelAt(idle.get(), x + w.left, y + w.top);
        EXPECT_EQ(0, differing) << "pixels of the idle screen that are not the window's own";
    }
    for (std::size_t i = 0; i < Watch.Seen.size(); ++i) {
        TBitmap& picture = *Watch.Seen[i].Picture;
        long wrong = 0, finished = 0, behind = 0;
        POINT first{-1, -1};
        for (int y = std::max(0L, w.top); y < std::min<long>(w.bottom, picture.Height()); ++y)
            for (int x = std::max(0L, w.left); x < std::min<long>(w.right, picture.Width()); ++x) {
                if (!PtInRegion(inside, x - w.left, y - w.top))
                    continue;
                const COLORREF seen = gui::PixelAt(&picture, x, y);
                const bool asFinished = seen == gui::PixelAt(idle.get(), x, y);
                const bool asBehind = seen == gui::PixelAt(Watch.Behind.get(), x, y);
                finished += asFinished && !asBehind;
                behind += asBehind && !asFinished;
                if (asFinished || asBehind)
                    continue;
                if (wrong++ == 0)
                    first = {x - w.left, y - w.top};
            }
        EXPECT_EQ(0, wrong) << "picture " << i << ", after " << Watch.Seen[i].After << ": " << wrong
                            << " pixels of the window (the first at " << first.x << ", " << first.y
                            << ") are neither its finished look nor what lay behind it";
        // Half painted: part of the window shows, part of it still shows
        // what lay behind it.
        EXPECT_TRUE(finished == 0 || behind == 0)
            << "picture " << i << ", after " << Watch.Seen[i].After << ": " << finished
            << " pixels of the window show its finished look and " << behind << " what lay behind it";
        if (wrong != 0 || (finished != 0 && behind != 0)) {
            const std::string file = std::string(ScreenshotFolder()) + "failed-start-" + program + "-";
            gui::SavePng(&picture, file + std::to_string(i) + ".png");
            gui::SavePng(idle.get(), file + "idle.png");
        }
    }
    DeleteObject(inside);
}

// Starts a program by Start, which runs its argument once the windows exist
// and before the main window shows, and checks the frames of that start as
// ExpectStartShowedOnlyTheSkinnedLook does. MainOf gives the main window.
inline void ExpectStartShowsOnlyTheSkinnedLook(const std::function<void(const std::function<void()>&)>& Start,
                                               const std::function<TCustomForm*()>& MainOf)
{
    std::unique_ptr<TStartWatch> watch;
    Start([&] { watch = std::make_unique<TStartWatch>(MainOf()); });
    ASSERT_NE(nullptr, watch) << "the program showed its window without letting the watch in";
    ExpectStartShowedOnlyTheSkinnedLook(*watch, MainOf());
}

// What the watches of a modal window of this thread below share. As the
// watch is made: a hook on the thread's window activations that picks the
// first window Which accepts as it is activated (after the hooks installed
// before it, the skin's among them, which skins the window then), a hook
// that sees each message the thread takes from its queue (only when
// TakesMessages; the watch sees it before the hooks installed earlier) and
// a thread timer of Period ms. All are taken out as the watch is deleted.
// The hooks and the timer reach the watch of their kind made last (one of
// each kind at a time).
template <class TWatch>
class TModalWatch {
public:
    TModalWatch(const TModalWatch&) = delete;
    TModalWatch& operator=(const TModalWatch&) = delete;

    HWND Dialog = nullptr;   // the window picked

protected:
    TModalWatch(std::function<bool(HWND)> Which, std::function<void(HWND)> Close, bool TakesMessages, UINT Period)
        : FClose(std::move(Close)), FWhich(std::move(Which))
    {
        Current() = this;
        if (TakesMessages)
            FMessageHook = SetWindowsHookExW(WH_GETMESSAGE, Taking, nullptr, GetCurrentThreadId());
        FActivationHook = SetWindowsHookExW(WH_CBT, Activating, nullptr, GetCurrentThreadId());
        FTimer = SetTimer(nullptr, 0, Period, Tick);
    }
    virtual ~TModalWatch()
    {
        KillTimer(nullptr, FTimer);
        if (FMessageHook != nullptr)
            UnhookWindowsHookEx(FMessageHook);
        if (FActivationHook != nullptr)
            UnhookWindowsHookEx(FActivationHook);
        Current() = nullptr;
    }

    std::function<void(HWND)> FClose;

    // For a timer's tick: once Dialog has shown, no longer held off the
    // screen, for 300 ms of ticks (a thread timer comes only when the
    // thread has nothing to paint), Closing runs and Close closes it, once.
    void CloseOnceShownAWhile(const std::function<void()>& Closing)
    {
        if (Dialog == nullptr || FClosedOnceShown || !IsWindowVisible(Dialog) || WindowHeld(Dialog))
            return;
        if (FShownAt == 0) {
            FShownAt = GetTickCount();
            return;
        }
        if (GetTickCount() - FShownAt < 300)
            return;
        FClosedOnceShown = true;
        Closing();
        FClose(Dialog);
    }

private:
    // Dialog has just been picked as it was activated.
    virtual void Activated(HWND Wnd) = 0;
    // The thread took Msg from its queue (with PM_REMOVE).
    virtual void MessageTaken(const MSG&) {}
    // The timer came.
    virtual void Ticked() = 0;

    static TModalWatch*& Current()
    {
        static TModalWatch* current = nullptr;
        return current;
    }
    static LRESULT CALLBACK Taking(int Code, WPARAM W, LPARAM L)
    {
        if (Code == HC_ACTION && W == PM_REMOVE && Current() != nullptr)
            Current()->MessageTaken(*reinterpret_cast<const MSG*>(L));
        return CallNextHookEx(nullptr, Code, W, L);
    }
    static LRESULT CALLBACK Activating(int Code, WPARAM W, LPARAM L)
    {
        // The skin's hook first: it skins the window as it is activated.
        const LRESULT result = CallNextHookEx(nullptr, Code, W, L);
        TModalWatch* self = Current();
        const auto wnd = reinterpret_cast<HWND>(W);
        if (Code == HCBT_ACTIVATE && self != nullptr && self->Dialog == nullptr && self->FWhich(wnd)) {
            self->Dialog = wnd;
            self->Activated(wnd);
        }
        return result;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        if (TModalWatch* self = Current(); self != nullptr)
            self->Ticked();
    }

    std::function<bool(HWND)> FWhich;
    DWORD FShownAt = 0;              // when CloseOnceShownAWhile first saw it shown
    bool FClosedOnceShown = false;   // and whether it closed it
    HHOOK FMessageHook = nullptr;
    HHOOK FActivationHook = nullptr;
    UINT_PTR FTimer = 0;
};

// The place of a modal window on the screen while it opens and closes: the
// screen there before it opens, then a picture of its place each time the
// thread takes a message from its queue and after each message to the
// window that paints, shows or activates it; a picture equal to the one
// before it is not kept. The window is the first that Which picks as it is
// activated (the screen has not shown it yet then: Wine passes pixels on
// only while the thread takes or waits for messages).
// Once it has shown and the thread has been idle for a while, its place is
// read as its finished look and Close closes it; the pictures after that
// are those of its closing.
class TDialogWatch : public TModalWatch<TDialogWatch> {
public:
    TDialogWatch(std::function<bool(HWND)> Which, std::function<void(HWND)> Close)
        : TModalWatch(std::move(Which), std::move(Close), true, 50),
          FScreenBefore(WindowOnScreen(GetDesktopWindow()))
    {
    }
    ~TDialogWatch() override
    {
        if (Inside != nullptr)
            DeleteObject(Inside);
    }

    // What is read of the screen: the window's rectangle as it is
    // activated and a margin around it (the system's dialogs still change
    // their size then), in screen coordinates.
    RECT Area{};
    RECT Place{};                        // the window's rectangle once shown, in Area
    std::unique_ptr<TBitmap> Behind;     // Area before the window opened
    std::unique_ptr<TBitmap> Finished;   // Area once the window had shown a while
    HRGN Inside = nullptr;               // its region then, less its focused control (in Area)
    bool LayeredOnceShown = false;       // it was still a layered window then
    std::vector<TScreenWatch::TSeen> Opening, Closing;
    int Taken = 0;

    std::unique_ptr<TBitmap> PlaceNow() const
    {
        GdiFlush();
        return gui::CaptureScreen(Area, TPixelFormat::pf24bit);
    }

private:
    void MessageTaken(const MSG& Msg) override
    {
        char what[48];
        wsprintfA(what, "message 0x%04X taken", Msg.message);
        Take(what);
    }
    void Activated(HWND Wnd) override
    {
        GetWindowRect(Wnd, &Area);
        InflateRect(&Area, 48, 48);
        const RECT screen{0, 0, FScreenBefore->Width(), FScreenBefore->Height()};
        IntersectRect(&Area, &Area, &screen);
        Behind = gui::Piece(*FScreenBefore, Area);
        FLast = Behind.get();
        FLink = HookWndProc(Wnd, [this](TMessage& M, const TCallPrevious& Previous) {
            Previous(M);
            switch (M.Msg) {
            case WM_PAINT:
            case WM_NCPAINT:
            case WM_ERASEBKGND:
            case WM_SHOWWINDOW:
            case WM_WINDOWPOSCHANGED:
            case WM_NCACTIVATE:
            case WM_ACTIVATE: {
                char what[48];
                wsprintfA(what, "message 0x%04X to the window", M.Msg);
                Take(what);
                break;
            }
            default: break;
            }
        });
        Take("its activation");
    }
    // A thread timer comes only when the thread has nothing to paint.
    void Ticked() override
    {
        if (Dialog == nullptr || Finished != nullptr || !IsWindowVisible(Dialog))
            return;
        if (FShownAt == 0) {
            FShownAt = GetTickCount();
            return;
        }
        if (GetTickCount() - FShownAt < 400)
            return;
        Finished = PlaceNow();
        GetWindowRect(Dialog, &Place);
        Inside = WindowRegionCopy(Dialog);
        LayeredOnceShown = (GetWindowLongPtrW(Dialog, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
        if (Inside == nullptr)
            Inside = CreateRectRgn(0, 0, Place.right - Place.left, Place.bottom - Place.top);
        if (HWND focus = GetFocus(); focus != nullptr && IsChild(Dialog, focus)) {
            // Its caret, focus frame and selection come and go.
            for (HWND up = GetParent(focus); up != nullptr && up != Dialog && IsChild(Dialog, up); up = GetParent(up))
                if (WindowClassName(up).find("Combo") != std::string::npos)
                    focus = up;
            RECT f{};
            GetWindowRect(focus, &f);
            HRGN focused = CreateRectRgn(f.left - Place.left, f.top - Place.top, f.right - Place.left,
                                         f.bottom - Place.top);
            CombineRgn(Inside, Inside, focused, RGN_DIFF);
            DeleteObject(focused);
        }
        OffsetRgn(Inside, Place.left - Area.left, Place.top - Area.top);
        OffsetRect(&Place, -Area.left, -Area.top);
        FLast = Finished.get();
        FLink.Remove();
        FClose(Dialog);
    }
    void Take(const char* What)
    {
        if (Dialog == nullptr)
            return;
        ++Taken;
        auto now = PlaceNow();
        if (PixelsDiffering(*now, *FLast).Pixels == 0)
            return;
        FLast = now.get();
        (Finished == nullptr ? Opening : Closing).push_back({What, std::move(now)});
    }
    std::unique_ptr<TBitmap> FScreenBefore;
    TBitmap* FLast = nullptr;
    DWORD FShownAt = 0;
    TWindowHook FLink;
};

// How a picture shows a window's place: each pixel within Inside (when
// given) is As (the one look), Or (the other) or wrong; pixels the same in
// both looks count as neither.
struct TPlaceSeen {
    long Wrong = 0, As = 0, Or = 0;
    POINT First{-1, -1};
};

inline TPlaceSeen SeenInPlace(TBitmap& Picture, TBitmap& As, TBitmap& Or, HRGN Inside)
{
    TPlaceSeen seen;
    for (int y = 0; y < Picture.Height(); ++y)
        for (int x = 0; x < Picture.Width(); ++x) {
            if (Inside != nullptr && !PtInRegion(Inside, x, y))
                continue;
            const COLORREF pixel = gui::PixelAt(&Picture, x, y);
            const bool as = pixel == gui::PixelAt(&As, x, y);
            const bool other = pixel == gui::PixelAt(&Or, x, y);
            seen.As += as && !other;
            seen.Or += other && !as;
            if (as || other)
                continue;
            if (seen.Wrong++ == 0)
                seen.First = {x, y};
        }
    return seen;
}

// Opens a modal window by Open (a call that returns once it has closed),
// watched by a TDialogWatch with Which and Close, and checks what the
// screen showed at its place: while it opened, each picture shows in the
// window's region either what lay there before or the window's finished
// look, whole (never the system's black window, a frame without its
// client, or controls still to paint); while it closed, each picture shows
// in the window's rectangle either the finished window or what shows there
// once the program is idle again, whole (never a black or half-painted
// window beneath). Once shown, the window is no longer a layered window
// (nothing holds it off the screen any more). The control with the focus
// is left out.
// Name names the window.
inline void ExpectModalShowsOnlyItsFinishedLook(const std::string& Name, const std::function<bool(HWND)>& Which,
                                                const std::function<void(HWND)>& Close,
                                                const std::function<void()>& Open)
{
    SCOPED_TRACE(Name);
    gui::PumpFor(200);
    TDialogWatch watch(Which, Close);
    {
        gui::ModalBound bound(15000);
        Open();
        gui::PumpFor(300);
        EXPECT_FALSE(bound.Fired()) << "the window was not closed by the watch";
    }
    ASSERT_NE(nullptr, watch.Dialog) << "no window was picked as it was activated";
    ASSERT_NE(nullptr, watch.Finished) << "the window did not show for long enough";
    const auto after = watch.PlaceNow();
    EXPECT_GT(watch.Taken, 0) << "no picture was taken";
    const std::string file = std::string(ScreenshotFolder()) + "failed-dialog-" + Name + "-";
    bool saveLooks = false;
    const RECT& place = watch.Place;
    ASSERT_TRUE(place.left >= 0 && place.top >= 0 && place.right <= watch.Finished->Width() &&
                place.bottom <= watch.Finished->Height())
        << "the window left the watched area of the screen";
    // Once shown, nothing holds the window off the screen any more: it no
    // longer has the layered style it was held with.
    EXPECT_FALSE(watch.LayeredOnceShown) << "the shown window is still a layered window";
    const auto check = [&](const std::vector<TScreenWatch::TSeen>& Seen, TBitmap& Other, HRGN Inside,
                           const char* Phase, const char* OtherName) {
        for (std::size_t i = 0; i < Seen.size(); ++i) {
            TBitmap& picture = *Seen[i].Picture;
            const TPlaceSeen seen = SeenInPlace(picture, *watch.Finished, Other, Inside);
            EXPECT_EQ(0, seen.Wrong) << Phase << " picture " << i << ", after " << Seen[i].After << ": " << seen.Wrong
                                     << " pixels (the first at " << seen.First.x << ", " << seen.First.y
                                     << ") are neither the finished window nor " << OtherName;
            EXPECT_TRUE(seen.As == 0 || seen.Or == 0)
                << Phase << " picture " << i << ", after " << Seen[i].After << ": " << seen.As
                << " pixels show the finished window and " << seen.Or << " " << OtherName;
            if (seen.Wrong != 0 || (seen.As != 0 && seen.Or != 0)) {
                gui::SavePng(&picture, file + Phase + "-" + std::to_string(i) + ".png");
                saveLooks = true;
            }
        }
    };
    // The finished window reached the screen: its place no longer shows
    // what lay there before.
    const TPlaceSeen finished = SeenInPlace(*watch.Finished, *watch.Finished, *watch.Behind, watch.Inside);
    EXPECT_GT(finished.As, 100) << "the window's place still shows what lay there before it opened";
    check(watch.Opening, *watch.Behind, watch.Inside, "opening", "what lay there before");
    HRGN placeRegion = CreateRectRgnIndirect(&place);
    check(watch.Closing, *after, placeRegion, "closing", "what shows there after");
    DeleteObject(placeRegion);
    if (saveLooks) {
        gui::SavePng(watch.Behind.get(), file + "behind.png");
        gui::SavePng(watch.Finished.get(), file + "finished.png");
        gui::SavePng(after.get(), file + "after.png");
    }
}

// A click given where a modal window opens while it is still held off the
// screen (as it shows: visible, not painted yet, not on the display), as a
// user clicks who sees only what lies behind it; and the mouse-button
// messages the thread takes from then until the window has shown a while
// and Close has closed it. Which picks the window as it is activated; Open
// opens it (a call that returns once it has closed).
class THeldClickWatch : public TModalWatch<THeldClickWatch> {
public:
    THeldClickWatch(std::function<bool(HWND)> Which, std::function<void(HWND)> Close)
        : TModalWatch(std::move(Which), std::move(Close), true, 50)
    {
    }

    bool VisibleAtActivation = false, HeldAtActivation = false;
    bool HeldAtClick = false;
    bool ShownAfter = false;   // it showed, no longer held, before it was closed
    POINT At{};
    struct TTaken {
        UINT Msg;
        HWND Wnd;
    };
    std::vector<TTaken> Taken;   // mouse-button messages, from the click on

private:
    void MessageTaken(const MSG& Msg) override
    {
        if (Dialog != nullptr && ((Msg.message >= WM_LBUTTONDOWN && Msg.message <= WM_MBUTTONDBLCLK) ||
                                  (Msg.message >= WM_NCLBUTTONDOWN && Msg.message <= WM_NCMBUTTONDBLCLK)))
            Taken.push_back({Msg.message, Msg.hwnd});
    }
    // A dialog is activated before it shows (its focus is set as it is
    // made): the click comes as it shows.
    void Activated(HWND Wnd) override
    {
        VisibleAtActivation = IsWindowVisible(Wnd) != 0;
        HeldAtActivation = WindowHeld(Wnd);
        FLink = HookWndProc(Wnd, [this, Wnd](TMessage& M, const TCallPrevious& Previous) {
            Previous(M);
            if (M.Msg == WM_WINDOWPOSCHANGED && !FClicked &&
                (reinterpret_cast<const WINDOWPOS*>(M.LParam)->flags & SWP_SHOWWINDOW) != 0)
                Click(Wnd);
        });
    }
    void Click(HWND Wnd)
    {
        FClicked = true;
        HeldAtClick = WindowHeld(Wnd);
        RECT r{};
        GetWindowRect(Wnd, &r);
        At = POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        SetCursorPos(At.x, At.y);
        INPUT input[2] = {};
        input[0].type = input[1].type = INPUT_MOUSE;
        input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        SendInput(2, input, sizeof(INPUT));
    }
    void Ticked() override
    {
        CloseOnceShownAWhile([this] {
            ShownAfter = true;
            FLink.Remove();
        });
    }
    bool FClicked = false;
    TWindowHook FLink;
};

// Opens a modal window of Owner by Open with a click where it opens while
// it is still held off the screen (see THeldClickWatch): the click presses nothing of
// the window behind it (the owner and its controls, disabled by the modal
// window, take no mouse-button message), and the window then shows and
// closes as usual.
inline void ExpectClickWhileHeldPressesNothingBehind(const std::string& Name, HWND Owner,
                                                       const std::function<bool(HWND)>& Which,
                                                       const std::function<void(HWND)>& Close,
                                                       const std::function<void()>& Open)
{
    SCOPED_TRACE(Name);
    gui::PumpFor(200);
    THeldClickWatch watch(Which, Close);
    POINT cursor{};
    GetCursorPos(&cursor);
    {
        gui::ModalBound bound(15000);
        Open();
        gui::PumpFor(300);
        EXPECT_FALSE(bound.Fired()) << "the window was not closed by the watch";
    }
    SetCursorPos(cursor.x, cursor.y);
    ASSERT_NE(nullptr, watch.Dialog) << "no window was picked as it was activated";
    EXPECT_TRUE(watch.HeldAtClick) << "the window was not held off the screen as it showed (as it was activated: "
                                     << "visible " << watch.VisibleAtActivation << ", held " << watch.HeldAtActivation
                                     << ")";
    EXPECT_TRUE(watch.ShownAfter) << "the window did not show after the click";
    RECT owner{};
    GetWindowRect(Owner, &owner);
    EXPECT_TRUE(PtInRect(&owner, watch.At)) << "the click was not over the window behind";
    for (const auto& taken : watch.Taken)
        EXPECT_FALSE(taken.Wnd == Owner || IsChild(Owner, taken.Wnd))
            << "message 0x" << std::hex << taken.Msg << " went to " << WindowClassName(taken.Wnd)
            << " of the window behind";
}

// Watches a modal window of this thread (the first that Which picks as it
// is activated) and another window, Waiting, that waits to paint as the
// modal window opens: what the modal window was when Waiting painted, how
// often it painted, and its style once it has stayed shown for a while,
// when Close closes it.
class TShowWhenPaintedWatch : public TModalWatch<TShowWhenPaintedWatch> {
public:
    TShowWhenPaintedWatch(HWND Waiting, std::function<bool(HWND)> Which, std::function<void(HWND)> Close)
        : TModalWatch(std::move(Which), std::move(Close), false, 50)
    {
        FWaitingLink = HookWndProc(Waiting, [this](TMessage& M, const TCallPrevious& Previous) {
            if (M.Msg == WM_PAINT && Dialog != nullptr && !WaitingPainted) {
                WaitingPainted = true;
                DialogPaintsThen = DialogPaints;
                ChildrenWaitingThen = 0;
                EnumChildWindows(
                    Dialog,
                    [](HWND Child, LPARAM Count) -> BOOL {
                        *reinterpret_cast<int*>(Count) += GetUpdateRect(Child, nullptr, FALSE) ? 1 : 0;
                        return TRUE;
                    },
                    reinterpret_cast<LPARAM>(&ChildrenWaitingThen));
                HeldThen = WindowHeld(Dialog);
                VisibleThen = IsWindowVisible(Dialog) != 0;
            }
            Previous(M);
        });
    }

    int DialogPaints = 0;             // WM_PAINT of the modal window
    bool WaitingPainted = false;      // Waiting painted while the modal window was up
    int DialogPaintsThen = 0;         // and the modal window's paints by then,
    int ChildrenWaitingThen = -1;     // its controls still waiting to paint then,
    bool HeldThen = false;            // whether it was held off the screen then
    bool VisibleThen = false;         // and whether it was visible
    bool Closed = false;              // it stayed shown a while and was closed
    bool LayeredAtClose = false;      // its style had WS_EX_LAYERED then

private:
    void Activated(HWND Wnd) override
    {
        FDialogLink = HookWndProc(Wnd, [this](TMessage& M, const TCallPrevious& Previous) {
            Previous(M);
            if (M.Msg == WM_PAINT)
                ++DialogPaints;
        });
    }
    void Ticked() override
    {
        CloseOnceShownAWhile([this] {
            Closed = true;
            LayeredAtClose = (GetWindowLongPtrW(Dialog, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
            FDialogLink.Remove();
        });
    }
    TWindowHook FWaitingLink;
    TWindowHook FDialogLink;
};

// Opens a modal window by Open while Waiting, a window behind it, waits to
// paint: the modal window shows as soon as it has painted itself, before
// Waiting's paint (not only once no window of the thread waits to paint);
// it paints once, and it does not stay a layered window.
inline void ExpectShowsOncePaintedBeforeOtherPaints(const std::string& Name, HWND Waiting,
                                                    const std::function<bool(HWND)>& Which,
                                                    const std::function<void(HWND)>& Close,
                                                    const std::function<void()>& Open)
{
    SCOPED_TRACE(Name);
    gui::PumpFor(200);
    TShowWhenPaintedWatch watch(Waiting, Which, Close);
    {
        gui::ModalBound bound(15000);
        InvalidateRect(Waiting, nullptr, TRUE);
        Open();
        EXPECT_FALSE(bound.Fired()) << "the window was not closed by the watch";
    }
    ASSERT_NE(nullptr, watch.Dialog) << "no window was picked as it was activated";
    ASSERT_TRUE(watch.WaitingPainted) << "the window behind did not paint while the modal window was up";
    EXPECT_EQ(1, watch.DialogPaintsThen) << "paints of the modal window when the window behind painted";
    EXPECT_EQ(0, watch.ChildrenWaitingThen) << "controls of the modal window still to paint when the window behind painted";
    EXPECT_FALSE(watch.HeldThen) << "the modal window was still held off the screen when the window behind painted";
    EXPECT_TRUE(watch.VisibleThen);
    EXPECT_TRUE(watch.Closed) << "the window did not stay shown";
    EXPECT_EQ(1, watch.DialogPaints) << "the modal window painted more than once";
    EXPECT_FALSE(watch.LayeredAtClose) << "the modal window stayed a layered window";
}

// The places a modal window shows at on the display: from the moment it is
// there (visible, and not a layered window without attributes) its window
// rectangle is read each time the thread takes a message from its queue,
// after each message to the window and at a timer, and each rectangle that
// differs from the one before is kept. Under a window manager the system
// follows the manager's moves of the window, so a place the manager gives
// it shows here too. Once it has been on the display for ShownFor ms (the
// manager places a window as it maps it) Close closes it. The window is the
// first that Which picks as it is activated.
class TPlaceWatch : public TModalWatch<TPlaceWatch> {
public:
    TPlaceWatch(std::function<bool(HWND)> Which, std::function<void(HWND)> Close, DWORD ShownFor)
        : TModalWatch(std::move(Which), std::move(Close), true, 20), FShownFor(ShownFor)
    {
    }

    RECT AtActivation{};   // its rectangle as it was activated
    struct TPlace {
        RECT Rect;
        std::string After;   // what it was read after
    };
    std::vector<TPlace> Places;   // each place it showed at on the display, in order
    bool Closed = false;

private:
    void MessageTaken(const MSG& Msg) override
    {
        char what[48];
        wsprintfA(what, "message 0x%04X taken", Msg.message);
        Read(what);
    }
    void Activated(HWND Wnd) override
    {
        GetWindowRect(Wnd, &AtActivation);
        FLink = HookWndProc(Wnd, [this](TMessage& M, const TCallPrevious& Previous) {
            Previous(M);
            char what[48];
            wsprintfA(what, "message 0x%04X to the window", M.Msg);
            Read(what);
        });
    }
    void Ticked() override
    {
        Read("a timer");
        Idle();
    }
    // A layered window shows on the display once it has attributes.
    bool OnDisplay() const
    {
        if (Dialog == nullptr || !IsWindow(Dialog) || !IsWindowVisible(Dialog))
            return false;
        if ((GetWindowLongPtrW(Dialog, GWL_EXSTYLE) & WS_EX_LAYERED) == 0)
            return true;
        COLORREF key = 0;
        BYTE alpha = 0;
        DWORD flags = 0;
        return GetLayeredWindowAttributes(Dialog, &key, &alpha, &flags) && flags != 0;
    }
    void Read(const char* What)
    {
        if (Closed || !OnDisplay())
            return;
        if (FShownAt == 0)
            FShownAt = GetTickCount();
        RECT r{};
        GetWindowRect(Dialog, &r);
        if (Places.empty() || !EqualRect(&r, &Places.back().Rect))
            Places.push_back({r, What});
    }
    void Idle()
    {
        if (Closed || FShownAt == 0 || GetTickCount() - FShownAt < FShownFor)
            return;
        Closed = true;
        FLink.Remove();
        FClose(Dialog);
    }
    DWORD FShownFor;
    DWORD FShownAt = 0;
    TWindowHook FLink;
};

// Closes a file dialog as a user does who made it larger first: the system
// opens the next one at that size.
inline void CancelFileDialogEnlarged(HWND Dialog)
{
    RECT r{};
    GetWindowRect(Dialog, &r);
    SetWindowPos(Dialog, nullptr, 0, 0, r.right - r.left + 80, r.bottom - r.top + 60,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    PostMessageW(Dialog, WM_COMMAND, IDCANCEL, 0);
}

inline std::string RectText(const RECT& R)
{
    return std::to_string(R.left) + "," + std::to_string(R.top) + " " + std::to_string(R.right - R.left) + "x" +
           std::to_string(R.bottom - R.top);
}

// Opens a modal window Times times by Open (a call that returns once it
// has closed), each time watched by a TPlaceWatch with Which and Close,
// and checks that it showed on the display at one place and size alone,
// from its first frame until it had been there a second: it never moved or
// changed its size once on the screen. Name names the window.
inline void ExpectModalShowsInOnePlace(const std::string& Name, const std::function<bool(HWND)>& Which,
                                       const std::function<void(HWND)>& Close, const std::function<void()>& Open,
                                       int Times)
{
    for (int i = 1; i <= Times; ++i) {
        SCOPED_TRACE(Name + ", opening " + std::to_string(i));
        gui::PumpFor(200);
        TPlaceWatch watch(Which, Close, 1000);
        {
            gui::ModalBound bound(15000);
            Open();
            gui::PumpFor(100);
            EXPECT_FALSE(bound.Fired()) << "the window was not closed by the watch";
        }
        ASSERT_NE(nullptr, watch.Dialog) << "no window was picked as it was activated";
        ASSERT_TRUE(watch.Closed) << "the window did not show on the display for long enough";
        ASSERT_FALSE(watch.Places.empty());
        std::string places;
        for (const auto& place : watch.Places)
            places += " [" + RectText(place.Rect) + " after " + place.After + "]";
        EXPECT_EQ(1u, watch.Places.size()) << "the window moved or changed its size on the screen; it showed at"
                                           << places << " (activated at " << RectText(watch.AtActivation) << ")";
    }
}

}   // namespace skintest
