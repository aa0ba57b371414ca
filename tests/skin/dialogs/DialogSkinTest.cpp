// System dialogs skinned by the dialog provider: a real dialog from an
// in-memory template and a real message box, under the shipped skins. The
// frame as the screen shows it, the hit tests of the title bar, the close
// button clicked through the input queue, the window region, the children
// wrapped by their class, the box moved to the requested place, the
// provider freed with its window, and, with the creation hook, which
// windows it skins and that removing the skin gives the system frame back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DialogSupport.h"
#include "../support/PngFile.h"
#include "framework/SystemMessageBox.h"
#include "framework/WindowHooks.h"
#include "skin/behaviour/qVisualStyles.h"
#include "skin/behaviour/qSkinMessages.h"
#include "skin/windows/zqBtnWnd.h"
#include "skin/windows/zqCheckBoxWnd.h"
#include "skin/windows/zqComboBoxWnd.h"
#include "skin/windows/zqEditWnd.h"
#include "skin/windows/zqProvider.h"
#include "skin/windows/zqSkinHook.h"
#include "skin/windows/zqStaticWnd.h"

using namespace providertest;

using namespace dialogtest;

TEST(DialogSkin, FrameKindsHitTestsChildrenAndRegion)
{
    const char* skins[] = {"Basalt", "Clearwater", "Terracotta"};
    struct TKind {
        DWORD Style;
        Byte Kind;
        const char* Name;
    };
    const TKind kinds[] = {{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, fkDialog, "dialog"},
                           {WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX | WS_MINIMIZEBOX,
                            fkSizing, "sizing"},
                           {WS_POPUP | WS_BORDER, fkNone, "none"}};
    for (const char* skin : skins) {
        auto manager = ShippedManager(skin);
        ASSERT_TRUE(manager->Active());
        for (const TKind& k : kinds) {
            SCOPED_TRACE(std::string(skin) + " " + k.Name);
            HWND dlg = MakeDialog(k.Style);
            ASSERT_NE(nullptr, dlg);
            TzqProvider* p = Skin(dlg);
            TzqDialogWnd* w = p->DialogWrapper.get();
            ASSERT_NE(nullptr, w);
            EXPECT_EQ(k.Kind, w->FrameKind);
            EXPECT_EQ(0, GetWindowLongPtrW(dlg, GWL_STYLE) & WS_SYSMENU);
            EXPECT_EQ(k.Style & WS_SYSMENU, w->SavedStyle & WS_SYSMENU);

            // Children wrapped by their class.
            EXPECT_NE(nullptr, dynamic_cast<TzqEditWnd*>(GetSubclassObject(ChildById(dlg, 100))));
            EXPECT_NE(nullptr, dynamic_cast<TzqBtnWnd*>(GetSubclassObject(ChildById(dlg, IDOK))));
            EXPECT_NE(nullptr, dynamic_cast<TzqCheckBoxWnd*>(GetSubclassObject(ChildById(dlg, 101))));
            EXPECT_NE(nullptr, dynamic_cast<TzqStaticWnd*>(GetSubclassObject(ChildById(dlg, 102))));
            EXPECT_NE(nullptr, dynamic_cast<TzqEditWnd*>(GetSubclassObject(ChildById(dlg, 103))));
            EXPECT_NE(nullptr, dynamic_cast<TzqComboBoxWnd*>(GetSubclassObject(ChildById(dlg, 104))));

            // The screen shows the frame cache in the title area.
            auto screen = gui::WindowOnScreen(dlg);
            TBitmap* cache = w->SkinData->CacheBmp.get();
            ASSERT_EQ(screen->Width(), cache->Width());
            HRGN region = CreateRectRgn(0, 0, 0, 0);
            const bool hasRegion = GetWindowRgn(dlg, region) != ERROR;
            // A frameless popup keeps the system's one-pixel border.
            int differ = 0, compared = 0;
            for (int y = 0; k.Kind != fkNone && y < w->TitleHeight(); ++y)
                for (int x = 0; x < screen->Width(); ++x) {
                    if (hasRegion && !PtInRegion(region, x, y))
                        continue;
                    ++compared;
                    differ += PixelOf(screen.get(), x, y) != PixelOf(cache, x, y);
                }
            EXPECT_EQ(0, differ) << "of " << compared;
            skintest::SavePng(*screen, ScreenshotDir() + "/dialog-" + skin + "-" + k.Name + ".png");

            // The region: the skin's corners cut out, holes let the click through.
            if (!w->CornerRects.empty()) {
                ASSERT_TRUE(hasRegion);
                HRGN want = CreateRectRgn(0, 0, w->W, w->H);
                for (const TRect& r : w->CornerRects) {
                    HRGN hole = CreateRectRgn(r.left, r.top, r.right, r.bottom);
                    CombineRgn(want, want, hole, RGN_DIFF);
                    DeleteObject(hole);
                }
                EXPECT_TRUE(EqualRgn(want, region));
                DeleteObject(want);
                const TRect hole = w->CornerRects.front();
                RECT wr{};
                GetWindowRect(dlg, &wr);
                EXPECT_NE(dlg, WindowFromPoint(POINT{wr.left + hole.left, wr.top + hole.top}));
            }
            DeleteObject(region);

            // Hit tests as a table (window coordinates).
            if (k.Kind != fkNone) {
                const TRect c = w->Close.Rect;
                struct THit {
                    int X, Y;
                    LRESULT Want;
                } hits[] = {{(c.left + c.right) / 2, (c.top + c.bottom) / 2, HTCLOSE},
                            {w->BorderWidth() + 4, (c.top + c.bottom) / 2, HTSYSMENU},
                            {w->W / 2 - 20, (c.top + c.bottom) / 2, HTCAPTION},
                            {w->W / 2, w->H / 2 + 10, HTCLIENT}};
                for (const THit& h : hits) {
                    RECT wr{};
                    GetWindowRect(dlg, &wr);
                    EXPECT_EQ(h.Want, SendMessageW(dlg, WM_NCHITTEST, 0, MAKELPARAM(wr.left + h.X, wr.top + h.Y)))
                        << h.X << "," << h.Y;
                }
                if (k.Kind == fkSizing) {
                    const TRect m = w->Maximize.Rect;
                    RECT wr{};
                    GetWindowRect(dlg, &wr);
                    EXPECT_EQ(HTMAXBUTTON, SendMessageW(dlg, WM_NCHITTEST, 0,
                                                        MAKELPARAM(wr.left + (m.left + m.right) / 2,
                                                                   wr.top + (m.top + m.bottom) / 2)));
                }
            }

            // Closing: the close button through the input queue, or a plain close.
            if (k.Kind != fkNone) {
                const TRect c = w->Close.Rect;
                ClickAt(dlg, POINT{(c.left + c.right) / 2, (c.top + c.bottom) / 2});
                gui::PumpUntil([&] { return !IsWindow(dlg); }, 3000);
                EXPECT_FALSE(IsWindow(dlg)) << "the close button did not close";
            }
            if (IsWindow(dlg))
                DestroyWindow(dlg);
            gui::PumpUntil([&] { return !Listed(p); }, 3000);
            EXPECT_FALSE(Listed(p)) << "the provider outlived its dialog";
        }
    }
}

namespace {

// Pixels of the band of a child window (the row above it included) from
// FromX on that the screen shows otherwise than the dialog's own cache.
int ForeignPixels(HWND Dlg, HWND Child, int FromX, TBitmap* Cache)
{
    RECT d{}, r{};
    GetWindowRect(Dlg, &d);
    GetWindowRect(Child, &r);
    OffsetRect(&r, -d.left, -d.top);
    auto screen = gui::WindowOnScreen(Dlg);
    int foreign = 0;
    for (int y = r.top - 1; y < r.bottom; ++y)
        for (int x = r.left + FromX; x < r.right; ++x)
            foreign += PixelOf(screen.get(), x, y) != PixelOf(Cache, x, y);
    return foreign;
}

}   // namespace

// A wide static and a wide check box with short labels, in a dialog that
// turns sizeable after it was skinned (as the system's Open dialog does):
// beyond the label, and on the row above each, the screen shows the
// dialog's skinned background, no line of unpainted frame or client.
TEST(DialogSkin, WideStaticAndCheckBoxShowTheBackgroundBeyondTheLabel)
{
    for (const char* skin : {"Basalt", "Clearwater", "Terracotta"}) {
        SCOPED_TRACE(skin);
        auto manager = ShippedManager(skin);
        TTemplate t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE | DS_SETFONT, L"Wide labels", 220,
                    90);
        t.Item(L"STATIC", L"Na&me:", SS_LEFT | SS_NOTIFY, 10, 20, 160, 10, 201);
        t.Item(L"BUTTON", L"Read only", BS_AUTOCHECKBOX, 10, 50, 160, 12, 202);
        HWND dlg = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), t.Get(), nullptr, DialogProc, 0);
        ASSERT_NE(nullptr, dlg);
        SetWindowPos(dlg, HWND_TOP, 100, 80, 0, 0, SWP_NOSIZE);
        SetForegroundWindow(dlg);
        gui::PumpFor(60);
        TzqProvider* p = Skin(dlg);
        TzqDialogWnd* w = p->DialogWrapper.get();
        ASSERT_NE(nullptr, w);
        SetWindowLongPtrW(dlg, GWL_STYLE, GetWindowLongPtrW(dlg, GWL_STYLE) | WS_THICKFRAME);
        SetWindowPos(dlg, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
        RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        EXPECT_EQ(fkSizing, w->FrameKind);

        // Labels of about 50 pixels in windows of about 240: from 120 on only background.
        const struct {
            int Id;
            const char* Name;
        } children[] = {{201, "static"}, {202, "check box"}};
        for (const auto& c : children) {
            SCOPED_TRACE(c.Name);
            HWND child = ChildById(dlg, c.Id);
            RECT r{};
            GetWindowRect(child, &r);
            ASSERT_GT(r.right - r.left, 200);
            gui::PumpUntil([&] { return ForeignPixels(dlg, child, 120, w->SkinData->CacheBmp.get()) == 0; }, 3000);
            EXPECT_EQ(0, ForeignPixels(dlg, child, 120, w->SkinData->CacheBmp.get()));
        }
        skintest::SavePng(*gui::WindowOnScreen(dlg), ScreenshotDir() + "/dialog-wide-labels-" + skin + ".png");
        DestroyWindow(dlg);
        gui::PumpUntil([&] { return !Listed(p); }, 3000);
    }
}

TEST(DialogSkin, MessageBoxThroughTheHookIsSkinnedAndMovedThenNativeAgain)
{
    EnableDialogSkinning();
    auto manager = ShippedManager("Clearwater");
    ASSERT_NE(nullptr, CreationHookHandle());

    struct TSeen {
        bool Skinned = false;
        bool ChildrenWrapped = false;
        RECT Rect{};
        int Calls = 0;
    } static seen;
    seen = TSeen{};
    const UINT_PTR timer = SetTimer(nullptr, 0, 200, [](HWND, UINT, UINT_PTR Id, DWORD) {
        HWND box = gui::VisibleDialogOfThread();
        if (!box || ++seen.Calls < 2)
            return;
        KillTimer(nullptr, Id);
        seen.Skinned = dynamic_cast<TzqDialogWnd*>(GetSubclassObject(box)) != nullptr;
        HWND button = FindWindowExW(box, nullptr, L"Button", nullptr);
        seen.ChildrenWrapped = button && GetSubclassObject(button) != nullptr;
        GetWindowRect(box, &seen.Rect);
        auto shot = gui::WindowOnScreen(box);
        skintest::SavePng(*shot, ScreenshotDir() + "/dialog-messagebox.png");
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    // The skin library's message box asks for its place; the system's box is shown.
    const auto hook = std::move(Application->MessageBoxHook);
    Application->MessageBoxHook = nullptr;
    const String caption = "Box";
    // A box whose answer was lost is ended after the bound, and fails.
    constexpr Cardinal boundMs = 20000;
    gui::ModalBound bound(boundMs);
    const int answer = ShowSkinMessage(&caption, "A skinned message", mtInformation, mbOK, 40, 50);
    Application->MessageBoxHook = hook;
    KillTimer(nullptr, timer);
    EXPECT_FALSE(bound.Fired()) << "the box stayed open: ended after " << boundMs << " ms";
    EXPECT_EQ(IDOK, answer);
    EXPECT_EQ(-1, RequestedDialogX);
    EXPECT_EQ(-1, RequestedDialogY);
    EXPECT_TRUE(seen.Skinned);
    EXPECT_TRUE(seen.ChildrenWrapped);
    EXPECT_EQ(40, seen.Rect.left);
    EXPECT_EQ(50, seen.Rect.top);
    gui::PumpFor(100);
    int live = 0;
    for (TzqProvider* p : *ProviderList)
        live += p != nullptr;
    EXPECT_EQ(0, live) << "a provider outlived its box";

    // Windows of the input method and of OLE are left alone.
    for (const wchar_t* name : {L"IME", L"OleMainThreadWndClass"}) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = name;
        RegisterClassW(&wc);
        HWND wnd = CreateWindowExW(0, name, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
        ASSERT_NE(nullptr, wnd);
        EXPECT_FALSE(SkinDialogWindow(wnd));
        EXPECT_EQ(nullptr, FindDialogProvider(wnd));
        DestroyWindow(wnd);
    }

    // A dialog skinned by the hook gets the system's frame back with the skin.
    HWND dlg = MakeDialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    SetActiveWindow(dlg);
    ASSERT_TRUE(gui::PumpUntil([&] { return FindDialogProvider(dlg) != nullptr; })) << "the dialog was not skinned";
    EXPECT_EQ(0, GetWindowLongPtrW(dlg, GWL_STYLE) & WS_SYSMENU);
    manager->SetActive(false);
    gui::PumpFor(60);
    EXPECT_EQ(nullptr, CreationHookHandle());
    EXPECT_EQ(nullptr, GetSubclassObject(dlg));
    EXPECT_NE(0, GetWindowLongPtrW(dlg, GWL_STYLE) & WS_SYSMENU);
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(ERROR, GetWindowRgn(dlg, region));
    DeleteObject(region);
    auto shot = gui::WindowOnScreen(dlg);
    skintest::SavePng(*shot, ScreenshotDir() + "/dialog-native-again.png");
    DestroyWindow(dlg);
    TqSkinManager::CreationHookHandler = nullptr;
}

TEST(DialogSkin, AMessageBoxBuildsItsFramePictureOnceAndShowsItWhole)
{
    // The box is activated as it is shown, and the region it is given moves
    // its frame: neither builds the frame picture a second time nor paints
    // the box and its children again. What shows once the box is up is what
    // a picture built anew and a repaint of everything show.
    EnableDialogSkinning();
    for (const String& skin : skintest::ShippedSkins()) {
        SCOPED_TRACE(skin);
        auto manager = ShippedManager(skin);
        ASSERT_NE(nullptr, CreationHookHandle());
        struct TSeen {
            bool Up = false;
            int Built = -1;
            int Differ = -1;
        } static seen;
        seen = TSeen{};
        // Read once the box shows and has nothing left to paint, then closed.
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) {
            const HWND box = VisibleDialogOfThread();
            if (box == nullptr || seen.Up || GetUpdateRect(box, nullptr, FALSE))
                return;
            seen.Up = true;
            if (auto* w = dynamic_cast<TzqDialogWnd*>(GetSubclassObject(box))) {
                seen.Built = w->FramePicturesBuilt;
                GdiFlush();
                const auto shown = gui::WindowOnScreen(box);
                w->SkinData->BGChanged = true;
                RedrawWindow(box, nullptr, nullptr,
                             RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
                GdiFlush();
                seen.Differ = pixels::DifferentPixels(*shown, *gui::WindowOnScreen(box));
            }
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        });
        constexpr Cardinal boundMs = 20000;
        gui::ModalBound bound(boundMs);
        SystemMessageBox(nullptr, L"A skinned message", L"Box", MB_OK | MB_ICONINFORMATION);
        KillTimer(nullptr, timer);
        EXPECT_FALSE(bound.Fired()) << "the box stayed open: ended after " << boundMs << " ms";
        ASSERT_TRUE(seen.Up) << "the box never showed with nothing left to paint";
        EXPECT_EQ(1, seen.Built) << "frame pictures built for one box";
        EXPECT_EQ(0, seen.Differ) << "pixels unlike a picture built anew, everything repainted";
        gui::PumpFor(50);
    }
    TqSkinManager::CreationHookHandler = nullptr;
    FreeProviderList();
}

TEST(DialogSkin, AButtonLosingTheFocusToItsDialogIsPaintedOnlyWhileTheDialogShows)
{
    // A dialog being ended takes the focus itself just before it hides: its
    // focused button is not painted for that. A dialog that takes the focus
    // and stays shows the button without its focus look.
    EnableDialogSkinning();
    auto manager = ShippedManager("Clearwater");
    ASSERT_NE(nullptr, CreationHookHandle());
    {
        SCOPED_TRACE("a dialog that stays");
        HWND dlg = MakeDialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
        SetActiveWindow(dlg);
        ASSERT_TRUE(gui::PumpUntil([&] { return FindDialogProvider(dlg) != nullptr; })) << "the dialog was not skinned";
        const HWND ok = ChildById(dlg, IDOK);
        const HWND edit = ChildById(dlg, 100);
        const auto lookWithFocusOn = [&](HWND Focus) {
            SetFocus(Focus);
            EXPECT_TRUE(gui::PumpUntil([&] { return !GetUpdateRect(ok, nullptr, FALSE); }, 2000))
                << "the button was left unpainted";
            return gui::CaptureFrame(ok);
        };
        const auto unfocused = lookWithFocusOn(edit);
        const auto focused = lookWithFocusOn(ok);
        ASSERT_NE(0, pixels::DifferentPixels(*unfocused, *focused)) << "the skin shows no focus on the button";
        int paints = 0;
        TWindowHook spy = HookWndProc(ok, [&](TMessage& M, const TCallPrevious& Previous) {
            paints += M.Msg == WM_PAINT;
            Previous(M);
        });
        const auto toDialog = lookWithFocusOn(dlg);
        spy.Remove();
        EXPECT_EQ(1, paints) << "paints of the button";
        EXPECT_EQ(0, pixels::DifferentPixels(*unfocused, *toDialog)) << "the button kept its focus look";
        DestroyWindow(dlg);
        gui::PumpFor(30);
    }
    {
        SCOPED_TRACE("a message box ended");
        struct TSeen {
            int Paints = 0;
            int FocusLost = 0;
            bool Closing = false;
            TWindowHook Spy;
        } static seen;
        seen = TSeen{};
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) {
            const HWND box = VisibleDialogOfThread();
            if (box == nullptr || seen.Closing || GetUpdateRect(box, nullptr, FALSE))
                return;
            const HWND button = FindWindowExW(box, nullptr, L"Button", nullptr);
            if (button == nullptr || GetFocus() != button)
                return;
            seen.Closing = true;
            seen.Spy = HookWndProc(button, [](TMessage& M, const TCallPrevious& Previous) {
                seen.Paints += M.Msg == WM_PAINT;
                seen.FocusLost += M.Msg == WM_KILLFOCUS;
                Previous(M);
            });
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        });
        constexpr Cardinal boundMs = 20000;
        gui::ModalBound bound(boundMs);
        SystemMessageBox(nullptr, L"A skinned message", L"Box", MB_OK | MB_ICONINFORMATION);
        KillTimer(nullptr, timer);
        gui::PumpFor(30);
        EXPECT_FALSE(bound.Fired()) << "the box stayed open: ended after " << boundMs << " ms";
        ASSERT_TRUE(seen.Closing) << "the box never showed with its button focused";
        EXPECT_EQ(1, seen.FocusLost) << "the button did not lose the focus as the box ended";
        EXPECT_EQ(0, seen.Paints) << "paints of the button of a box being ended";
        seen.Spy.Remove();
    }
    TqSkinManager::CreationHookHandler = nullptr;
    FreeProviderList();
}

TEST(DialogSkin, RepeatedDialogsFreeTheirProviders)
{
    auto manager = ShippedManager("Terracotta");
    for (int i = 0; i < 20; ++i) {
        HWND dlg = MakeDialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
        TzqProvider* p = Skin(dlg);
        DestroyWindow(dlg);
        gui::PumpUntil([&] { return !Listed(p); }, 3000);
        ASSERT_FALSE(Listed(p)) << "round " << i;
    }
    FreeProviderList();
}

namespace {

// The SetWindowTheme calls that turn a visual style off, by window.
std::vector<HWND> ThemesTakenOff;
HRESULT WINAPI RecordThemeTakenOff(HWND Wnd, LPCWSTR App, LPCWSTR)
{
    if (App != nullptr)
        ThemesTakenOff.push_back(Wnd);
    return S_OK;
}

}   // namespace

// The children of a dialog are the system's: as they are wrapped, each
// loses the visual style it holds, and one that holds none (no theme data
// opened for it) is left alone.
TEST(DialogSkin, TheChildrenOfADialogLoseOnlyTheVisualStylesTheyHold)
{
    using TOpenThemeData = HANDLE(WINAPI*)(HWND, LPCWSTR);
    using TCloseThemeData = HRESULT(WINAPI*)(HANDLE);
    using TGetWindowTheme = HANDLE(WINAPI*)(HWND);
    const HMODULE uxtheme = LoadLibraryW(L"uxtheme.dll");
    ASSERT_NE(uxtheme, nullptr);
    const auto open = reinterpret_cast<TOpenThemeData>(reinterpret_cast<void*>(GetProcAddress(uxtheme, "OpenThemeData")));
    const auto close = reinterpret_cast<TCloseThemeData>(reinterpret_cast<void*>(GetProcAddress(uxtheme, "CloseThemeData")));
    const auto held = reinterpret_cast<TGetWindowTheme>(reinterpret_cast<void*>(GetProcAddress(uxtheme, "GetWindowTheme")));
    ASSERT_TRUE(open != nullptr && close != nullptr && held != nullptr && SetWindowThemeEntry != nullptr);
    auto manager = ShippedManager("Basalt");
    // Neither shown nor given the focus, so never activated: no creation
    // hook left by another case skins it before its edit holds a style.
    TTemplate t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, L"Skinned dialog", 200, 120);
    t.Item(L"EDIT", L"text", WS_BORDER | ES_AUTOHSCROLL, 10, 10, 100, 14, 100);
    t.Item(L"BUTTON", L"OK", BS_PUSHBUTTON, 120, 10, 60, 16, IDOK);
    t.Item(L"STATIC", L"Label", SS_LEFT, 10, 46, 80, 10, 102);
    HWND dlg = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), t.Get(), nullptr,
                                          [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
    ASSERT_NE(nullptr, dlg);
    const HWND edit = ChildById(dlg, 100);
    const HANDLE theme = open(edit, L"EDIT");
    ASSERT_NE(nullptr, theme) << "no theme data for the edit";
    std::vector<HWND> styled, plain;
    ASSERT_EQ(nullptr, GetSubclassObject(edit)) << "the dialog was skinned already";
    for (HWND child = GetWindow(dlg, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        (held(child) != nullptr ? styled : plain).push_back(child);
    ASSERT_FALSE(plain.empty()) << "every child holds a visual style: nothing shows which are left alone";
    const TSetWindowThemeEntry saved = SetWindowThemeEntry;
    SetWindowThemeEntry = RecordThemeTakenOff;
    ThemesTakenOff.clear();
    TzqProvider* p = Skin(dlg);
    SetWindowThemeEntry = saved;
    for (HWND child : styled)
        EXPECT_EQ(1, std::count(ThemesTakenOff.begin(), ThemesTakenOff.end(), child))
            << "a child holding a visual style, id " << GetDlgCtrlID(child);
    for (HWND child : plain) {
        EXPECT_EQ(0, std::count(ThemesTakenOff.begin(), ThemesTakenOff.end(), child))
            << "a child holding none, id " << GetDlgCtrlID(child);
        EXPECT_NE(nullptr, GetSubclassObject(child)) << "not wrapped: id " << GetDlgCtrlID(child);
    }
    close(theme);
    DestroyWindow(dlg);
    gui::PumpUntil([&] { return !Listed(p); }, 3000);
    FreeProviderList();
    FreeLibrary(uxtheme);
}

// A skinned message box walks its children once more to wrap any that
// came late, from its skinning until its first paint is over: its frame's
// paint does it, and the first client paint, which comes after, walks
// them no second time. Each walk asks every child whether it is skinned,
// and asks Wine's server twice per child.
TEST(DialogSkin, AMessageBoxWalksItsChildrenOnceAsItFirstPaints)
{
    EnableDialogSkinning();
    auto manager = ShippedManager("Meadow");
    ASSERT_NE(nullptr, CreationHookHandle());
    struct TSeen {
        HHOOK Hook = nullptr;
        HWND Box = nullptr;
        bool Painted = false;
        std::vector<std::pair<HWND, int>> Asked;   // child, times asked until the first paint is over
        std::vector<TWindowHook> Links;
    } static seen;
    seen = TSeen{};
    // Linked once the skin has had the box's activation: the links on the
    // box and its children are newer than the skin's, and see its work.
    seen.Hook = SetWindowsHookExW(
        WH_CBT,
        [](int Code, WPARAM W, LPARAM L) -> LRESULT {
            const LRESULT result = CallNextHookEx(nullptr, Code, W, L);
            const auto wnd = reinterpret_cast<HWND>(W);
            wchar_t name[16] = {};
            if (Code != HCBT_ACTIVATE || seen.Box != nullptr || GetClassNameW(wnd, name, 16) == 0 ||
                lstrcmpW(name, L"#32770") != 0)
                return result;
            seen.Box = wnd;
            seen.Links.push_back(HookWndProc(wnd, [](TMessage& M, const TCallPrevious& Previous) {
                const bool first = M.Msg == WM_PAINT && !seen.Painted;
                Previous(M);
                if (first) {
                    seen.Painted = true;
                    PostMessageW(seen.Box, WM_COMMAND, IDOK, 0);
                }
            }));
            for (HWND child = GetWindow(wnd, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
                const std::size_t at = seen.Asked.size();
                seen.Asked.emplace_back(child, 0);
                seen.Links.push_back(HookWndProc(child, [at](TMessage& M, const TCallPrevious& Previous) {
                    if (!seen.Painted && M.Msg == SM_ZORVIKCMD && SkinSubCommand(M.WParam) == scmIsSkinned)
                        ++seen.Asked[at].second;
                    Previous(M);
                }));
            }
            return result;
        },
        nullptr, GetCurrentThreadId());
    constexpr Cardinal boundMs = 20000;
    gui::ModalBound bound(boundMs);
    SystemMessageBox(nullptr, L"A skinned message", L"Box", MB_OK | MB_ICONINFORMATION);
    UnhookWindowsHookEx(seen.Hook);
    gui::PumpFor(30);
    EXPECT_FALSE(bound.Fired()) << "the box stayed open: ended after " << boundMs << " ms";
    ASSERT_TRUE(seen.Painted) << "the box never painted";
    ASSERT_FALSE(seen.Asked.empty()) << "a box without children";
    for (std::size_t i = 0; i < seen.Asked.size(); ++i)
        EXPECT_EQ(1, seen.Asked[i].second) << "walks that asked child " << i << " until the first paint was over";
    seen.Links.clear();
    TqSkinManager::CreationHookHandler = nullptr;
    FreeProviderList();
}
