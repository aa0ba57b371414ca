// The popup-menu window subclass on real "#32768" windows: made directly
// (the system class) for the message cases, and attached at creation, as
// the creation hook does, to the popups of a real TrackPopupMenu loop.
#include <gtest/gtest.h>

#include <vector>

#include "../../support/GuiHarness.h"
#include "MenuTestSupport.h"
#include "framework/Application.h"
#include "framework/Bitmap.h"
#include "framework/Form.h"
#include "framework/Menus.h"
#include "skin/behaviour/qCommonData.h"
#include "skin/behaviour/qSkinManager.h"
#include "skin/behaviour/qSystemQueries.h"
#include "skin/windows/qSkinableMenus.h"
#include "skin/behaviour/qControlTree.h"
#include "skin/windows/zqMnuWnd.h"
#include "skin/windows/zqStaticWnd.h"

namespace {

using menutest::ScreenshotDir;
using menutest::ShippedManager;
using menutest::WinPath;

LRESULT SkinCommand(HWND Wnd, int SubCommand, LPARAM LParam = 0)
{
    return SendMessageW(Wnd, SM_ZORVIKCMD, MAKEWPARAM(0, SubCommand), LParam);
}

// A popup-menu window of our own, with a link below the subclass that
// records what the subclass passes on.
struct TMenuWindow {
    explicit TMenuWindow(TqSkinManager* Manager, bool Visible = true)
    {
        Wnd = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, L"#32768", L"", WS_POPUP | (Visible ? WS_VISIBLE : 0),
                              200, 200, 120, 90, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        Recorder = HookWndProc(Wnd, [this](TMessage& Message, const TCallPrevious& Previous) {
            Passed.push_back(Message.Msg);
            Previous(Message);
        });
        Object = TzqMainWnd::Create<TzqMnuWnd>(Wnd, false, "MAINMENU", Manager, nullptr);
    }
    ~TMenuWindow()
    {
        if (IsWindow(Wnd))
            DestroyWindow(Wnd);
    }
    int PassedCount(UINT Msg) const { return static_cast<int>(std::count(Passed.begin(), Passed.end(), Msg)); }

    HWND Wnd;
    TWindowHook Recorder;
    TzqMnuWnd* Object;   // freed by itself with its window
    std::vector<UINT> Passed;
};

struct MenuWindowTest : ::testing::Test {
    void SetUp() override
    {
        Manager = ShippedManager("Basalt");
        ASSERT_TRUE(Manager->SkinData().Loaded);
        MenuMeasuring = false;
    }
    void TearDown() override
    {
        MenuMeasuring = false;
        ReleaseMenuBackground();
    }
    std::unique_ptr<TqSkinManager> Manager;
};

TEST_F(MenuWindowTest, AnswersTheSkinCommandItself)
{
    TMenuWindow w(Manager.get());
    ASSERT_EQ(GetSubclassObject(w.Wnd), w.Object);
    EXPECT_EQ(SkinCommand(w.Wnd, scmIsSkinned), 1);
    // The answer in the message record's lParam field too.
    TMessage m{SM_ZORVIKCMD, MAKEWPARAM(0, scmIsSkinned), 0, 0};
    w.Object->SubclassWndProc(m);
    EXPECT_EQ(m.LParam, 1);
    EXPECT_EQ(m.Result, 1);
    EXPECT_EQ(SkinCommand(w.Wnd, scmGetApplication), reinterpret_cast<LRESULT>(Application));
    // Skin changes leave the popup alone and go no further.
    for (int sub : {scmSkinLoaded, scmSkinRemoved, scmRefresh})
        EXPECT_EQ(SkinCommand(w.Wnd, sub, reinterpret_cast<LPARAM>(Manager.get())), 0) << sub;
    EXPECT_EQ(w.PassedCount(SM_ZORVIKCMD), 0);
}

TEST_F(MenuWindowTest, AttachesAsAScrollSubclassWithoutRefreshingTheFrame)
{
    TMenuWindow w(Manager.get());
    EXPECT_NE(dynamic_cast<TzqScrollWnd*>(w.Object), nullptr);
    EXPECT_NE(GetScrollBarObject(w.Wnd, 0), nullptr) << "bars made at attach";
    EXPECT_NE(GetScrollBarObject(w.Wnd, 1), nullptr);
    EXPECT_EQ(w.PassedCount(WM_NCCALCSIZE), 0) << "scroll-bar flag 0: no frame recalculation";
}

// The SetWindowTheme calls the subclasses make, by window and whether
// the call turned the style off.
std::vector<std::pair<HWND, bool>> ThemeCalls;
HRESULT WINAPI RecordThemeCall(HWND Wnd, LPCWSTR App, LPCWSTR)
{
    ThemeCalls.emplace_back(Wnd, App != nullptr);
    return S_OK;
}

// A popup-menu window is new at every showing: the attach turns its visual
// style off only when the window holds theme data, as a window that has
// opened the menu theme does; a new one without any is left alone.
TEST_F(MenuWindowTest, AttachingTurnsTheVisualStyleOffOnlyWhereTheWindowHoldsOne)
{
    using TOpenThemeData = HANDLE(WINAPI*)(HWND, LPCWSTR);
    using TCloseThemeData = HRESULT(WINAPI*)(HANDLE);
    const HMODULE uxtheme = LoadLibraryW(L"uxtheme.dll");
    ASSERT_NE(uxtheme, nullptr);
    const auto open = reinterpret_cast<TOpenThemeData>(reinterpret_cast<void*>(GetProcAddress(uxtheme, "OpenThemeData")));
    const auto close = reinterpret_cast<TCloseThemeData>(reinterpret_cast<void*>(GetProcAddress(uxtheme, "CloseThemeData")));
    ASSERT_TRUE(open != nullptr && close != nullptr && SetWindowThemeEntry != nullptr);
    const TSetWindowThemeEntry saved = SetWindowThemeEntry;
    SetWindowThemeEntry = RecordThemeCall;
    for (const bool themed : {false, true}) {
        SCOPED_TRACE(themed ? "a window with theme data" : "a new window");
        ThemeCalls.clear();
        HWND wnd = CreateWindowExW(WS_EX_TOOLWINDOW, L"#32768", L"", WS_POPUP, 200, 200, 120, 90, nullptr, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
        HANDLE theme = themed ? open(wnd, L"MENU") : nullptr;
        if (themed)
            ASSERT_NE(theme, nullptr) << "no theme data for the menu window";
        TzqMainWnd::Create<TzqMnuWnd>(wnd, false, "MAINMENU", Manager.get(), nullptr);
        std::vector<std::pair<HWND, bool>> expected;
        if (themed)
            expected.emplace_back(wnd, true);
        EXPECT_EQ(ThemeCalls, expected);
        if (theme != nullptr)
            close(theme);
        DestroyWindow(wnd);
    }
    SetWindowThemeEntry = saved;
    FreeLibrary(uxtheme);
}

TEST_F(MenuWindowTest, BorderPaintedQuestionAndErase)
{
    TMenuWindow w(Manager.get());
    EXPECT_EQ(SkinCommand(w.Wnd, scmSetUpdating), 0);
    SkinCommand(w.Wnd, scmMenuBorderDone);
    EXPECT_EQ(SkinCommand(w.Wnd, scmSetUpdating), 1);
    // The next erase taken here (measuring flag raised) clears it and paints
    // nothing: the popup's paint lays down the whole picture. The DC given
    // keeps its pixels and stays open.
    MenuMeasuring = true;
    TBitmap target(120, 90, TPixelFormat::pf24bit);
    target.Canvas()->Brush()->SetColor(static_cast<TColor>(0x123456));
    target.Canvas()->FillRect({0, 0, 120, 90});
    HDC dc = target.Canvas()->Handle();
    EXPECT_EQ(SendMessageW(w.Wnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 0);
    EXPECT_EQ(SkinCommand(w.Wnd, scmSetUpdating), 0);
    EXPECT_EQ(w.PassedCount(WM_ERASEBKGND), 0);
    EXPECT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_MEMDC));
    for (POINT p : {POINT{0, 0}, POINT{40, 30}, POINT{119, 89}})
        EXPECT_EQ(GetPixel(dc, p.x, p.y), static_cast<COLORREF>(0x123456)) << p.x << "," << p.y;
    // Flag down: the window erases itself.
    MenuMeasuring = false;
    SendMessageW(w.Wnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    EXPECT_EQ(w.PassedCount(WM_ERASEBKGND), 1);
}

TEST_F(MenuWindowTest, HiddenPopupKeepsBorderUnpainted)
{
    TMenuWindow w(Manager.get(), false);
    SkinCommand(w.Wnd, scmMenuBorderDone);
    EXPECT_EQ(SkinCommand(w.Wnd, scmSetUpdating), 0);
}

TEST_F(MenuWindowTest, NonClientPaintOnlyOnNT)
{
    TMenuWindow w(Manager.get());
    MenuMeasuring = true;
    ASSERT_TRUE(IsNTPlatform);
    SendMessageW(w.Wnd, WM_NCPAINT, 1, 0);
    EXPECT_EQ(w.PassedCount(WM_NCPAINT), 0);
    IsNTPlatform = false;
    SendMessageW(w.Wnd, WM_NCPAINT, 1, 0);
    IsNTPlatform = true;
    EXPECT_EQ(w.PassedCount(WM_NCPAINT), 1);
}

TEST_F(MenuWindowTest, DestructionFreesAndReleases)
{
    TMenuWindow w(Manager.get());
    MenuMeasuring = true;
    MenuBackground = std::make_unique<TBitmap>(4, 4);
    DestroyWindow(w.Wnd);
    EXPECT_FALSE(MenuMeasuring);
    EXPECT_FALSE(MenuBackground);
    EXPECT_EQ(w.PassedCount(WM_DESTROY), 1);
}

// ---- real popups, attached at creation ----

std::vector<HWND> Attached;
TqSkinManager* HookManager = nullptr;
HHOOK CreationHook = nullptr;

LRESULT CALLBACK OnCreate(int Code, WPARAM WParam, LPARAM LParam)
{
    if (Code == HCBT_CREATEWND) {
        auto* create = reinterpret_cast<CBT_CREATEWNDW*>(LParam);
        const auto* cls = create->lpcs->lpszClass;
        // The class of a popup menu comes as its atom (32768).
        if (reinterpret_cast<ULONG_PTR>(cls) == 0x8000 ||
            (HIWORD(reinterpret_cast<ULONG_PTR>(cls)) != 0 && std::wstring(cls) == L"#32768")) {
            auto* wnd = reinterpret_cast<HWND>(WParam);
            TzqMainWnd::Create<TzqMnuWnd>(wnd, false, "MAINMENU", HookManager, nullptr);
            Attached.push_back(wnd);
        }
    }
    return CallNextHookEx(CreationHook, Code, WParam, LParam);
}

// From now on every popup menu window made on this thread gets a menu window
// subclass of Manager at its creation, until CreationHook is unhooked.
void AttachAtCreation(TqSkinManager* Manager)
{
    Attached.clear();
    HookManager = Manager;
    CreationHook = SetWindowsHookExW(WH_CBT, OnCreate, nullptr, GetCurrentThreadId());
    ASSERT_NE(CreationHook, nullptr);
}

// A shown form with a popup menu of three items ("Open", a line, "Close").
struct TPopupForm {
    TPopupForm() : Form(new TForm(Application)), Popup(new TPopupMenu(Form.get()))
    {
        Form->SetBounds(100, 100, 300, 200);
        for (const char* caption : {"Open", "-", "Close"}) {
            auto* item = new TMenuItem(Form.get());
            item->Caption = caption;
            Popup->Items()->Add(item);
        }
        Form->Show();
        gui::Settle();
    }
    std::unique_ptr<TForm> Form;
    TPopupMenu* Popup;   // owned by Form
};

// What a popup window went through while it was open: its paints, and
// whether it had its region when it showed. A link put on it at its
// creation (below the subclass) sees it.
struct TPopupShowing {
    int Paints = 0;
    int RegionAtShow = -1;   // GetWindowRgn's answer when it showed; -1: never shown
};
std::vector<std::pair<HWND, TPopupShowing>> Showings;
std::vector<TWindowHook> ShowingLinks;
HHOOK ShowingHook = nullptr;

LRESULT CALLBACK WatchShowing(int Code, WPARAM WParam, LPARAM LParam)
{
    wchar_t name[16] = {};
    auto* wnd = reinterpret_cast<HWND>(WParam);
    if (Code == HCBT_CREATEWND && GetClassNameW(wnd, name, 16) > 0 && lstrcmpW(name, L"#32768") == 0) {
        const std::size_t index = Showings.size();
        Showings.emplace_back(wnd, TPopupShowing{});
        ShowingLinks.push_back(HookWndProc(wnd, [wnd, index](TMessage& Message, const TCallPrevious& Previous) {
            TPopupShowing& seen = Showings[index].second;
            if (Message.Msg == WM_PAINT)
                ++seen.Paints;
            if (Message.Msg == WM_WINDOWPOSCHANGED && seen.RegionAtShow == -1 &&
                (reinterpret_cast<const WINDOWPOS*>(Message.LParam)->flags & SWP_SHOWWINDOW) != 0) {
                HRGN region = CreateRectRgn(0, 0, 0, 0);
                seen.RegionAtShow = GetWindowRgn(wnd, region);
                DeleteObject(region);
            }
            Previous(Message);
        }));
    }
    return CallNextHookEx(ShowingHook, Code, WParam, LParam);
}

// The system sizes and shows a popup in one move: the subclass has the
// painter make its picture and region while it is still hidden, so that it
// shows already shaped (not reshaped as a shown window, a frame change that
// costs Wine a move of a visible window), paints once, and reports its
// border painted. Each skin's menu border, square or with corners.
TEST_F(MenuWindowTest, APopupShowsShapedAndPaintsOnce)
{
    for (const String& skin : skintest::ShippedSkins()) {
        SCOPED_TRACE(skin);
        Manager = ShippedManager(skin);
        ASSERT_TRUE(Manager->SkinData().Loaded);
        TqSkinableMenus painter(Manager.get());
        const TPopupForm f;
        painter.UpdateActive();
        ASSERT_NO_FATAL_FAILURE(AttachAtCreation(Manager.get()));
        Showings.clear();
        ShowingHook = SetWindowsHookExW(WH_CBT, WatchShowing, nullptr, GetCurrentThreadId());
        ASSERT_NE(ShowingHook, nullptr);
        LRESULT borderAnswer = -1;
        menutest::WithOpenPopup(f.Popup, 150, 150, [&](HWND Menu) {
            if (Menu != nullptr)
                borderAnswer = SendMessageW(Menu, SM_ZORVIKCMD, MAKEWPARAM(0, scmSetUpdating), 0);
        });
        UnhookWindowsHookEx(ShowingHook);
        UnhookWindowsHookEx(CreationHook);
        gui::Settle();
        ShowingLinks.clear();
        ASSERT_EQ(Showings.size(), 1u);
        const TPopupShowing seen = Showings[0].second;
        EXPECT_EQ(seen.RegionAtShow, COMPLEXREGION) << "the popup showed without its region";
        EXPECT_EQ(seen.Paints, 1) << "the popup was painted more than once";
        EXPECT_EQ(borderAnswer, 1) << "the border was not reported painted";
        painter.SetActive(false);
    }
}

TEST_F(MenuWindowTest, RealPopupAttachedAtCreation)
{
    TqSkinableMenus painter(Manager.get());
    const TPopupForm f;
    painter.UpdateActive();
    ASSERT_NO_FATAL_FAILURE(AttachAtCreation(Manager.get()));
    HWND seenPopup = nullptr;
    LRESULT seenBorderAnswer = -1;
    int seenRegion = ERROR;
    menutest::WithOpenPopup(f.Popup, 150, 150, [&](HWND Menu) {
        seenPopup = Menu;
        if (Menu == nullptr)
            return;
        seenBorderAnswer = SendMessageW(Menu, SM_ZORVIKCMD, MAKEWPARAM(0, scmSetUpdating), 0);
        HRGN r = CreateRectRgn(0, 0, 0, 0);
        seenRegion = GetWindowRgn(Menu, r);
        DeleteObject(r);
        const std::string shot = ScreenshotDir() + "/menu-subclassed-popup.png";
        gui::SaveScreenshot(Menu, WinPath(shot));
    });
    UnhookWindowsHookEx(CreationHook);
    gui::Settle();

    ASSERT_EQ(Attached.size(), 1u);
    ASSERT_EQ(seenPopup, Attached[0]);
    // The painter told the subclass that the border is painted, and cut the region.
    EXPECT_EQ(seenBorderAnswer, 1);
    EXPECT_EQ(seenRegion, COMPLEXREGION);
    // Closing destroyed the window: the subclass freed itself and lowered the flag.
    EXPECT_FALSE(IsWindow(Attached[0]));
    EXPECT_FALSE(MenuMeasuring);
    EXPECT_FALSE(MenuBackground);
}


// The visible popup-menu windows of the thread.
std::vector<HWND> VisiblePopups()
{
    std::vector<HWND> found;
    for (HWND wnd = FindWindowExW(nullptr, nullptr, L"#32768", nullptr); wnd != nullptr;
         wnd = FindWindowExW(nullptr, wnd, L"#32768", nullptr))
        if (IsWindowVisible(wnd))
            found.push_back(wnd);
    return found;
}

// What the submenu test sees from a timer inside the menu loop.
struct TSubmenuWatch {
    int Step = 0;
    int Ticks = 0;
    HWND Parent = nullptr;
    HWND Sub = nullptr;
    bool RaisedWhileOpen = false;
    bool LoweredAfterClose = false;
    bool ParentStillOpen = false;
    bool ErasePassedOn = false;
} Watch;

void CALLBACK StepThroughSubmenu(HWND, UINT, UINT_PTR Id, DWORD)
{
    TSubmenuWatch& w = Watch;
    const auto key = [](HWND Wnd, WPARAM Key) { PostMessageW(Wnd, WM_KEYDOWN, Key, 0); };
    const std::vector<HWND> popups = VisiblePopups();
    if (++w.Ticks > 400) {   // a bounded wait: give up and close the menu
        KillTimer(nullptr, Id);
        EndMenu();
        return;
    }
    switch (w.Step) {
    case 0:   // the popup open and painted: select its first item, open it
        if (popups.size() != 1 || !MenuBackground)
            return;
        w.Parent = popups[0];
        key(w.Parent, VK_DOWN);
        key(w.Parent, VK_RIGHT);
        w.Step = 1;
        return;
    case 1:   // the submenu open: close it again
        if (popups.size() != 2)
            return;
        w.Sub = popups[0] == w.Parent ? popups[1] : popups[0];
        w.RaisedWhileOpen = MenuMeasuring;
        key(w.Sub, VK_LEFT);
        w.Step = 2;
        return;
    case 2: {   // the submenu's window gone, the popup still open
        if (IsWindow(w.Sub))
            return;
        KillTimer(nullptr, Id);
        w.LoweredAfterClose = !MenuMeasuring;
        w.ParentStillOpen = IsWindowVisible(w.Parent) != 0;
        // The popup's subclass now passes the erase on: the border it was
        // told of stays reported (an erase it handled would clear it).
        auto* object = dynamic_cast<TzqMnuWnd*>(GetSubclassObject(w.Parent));
        if (object != nullptr) {
            SendMessageW(w.Parent, SM_ZORVIKCMD, MAKEWPARAM(0, scmMenuBorderDone), 0);
            TBitmap target(8, 8, TPixelFormat::pf24bit);
            TMessage m{WM_ERASEBKGND, reinterpret_cast<WPARAM>(target.Canvas()->Handle()), 0, 0};
            object->SubclassWndProc(m);
            w.ErasePassedOn = object->BorderPainted == 1;
        }
        w.Step = 3;
        EndMenu();
        return;
    }
    default: return;
    }
}

TEST_F(MenuWindowTest, ClosingASubmenuLowersTheMeasuringFlag)
{
    TqSkinableMenus painter(Manager.get());
    std::unique_ptr<TForm> form(new TForm(Application));
    form->SetBounds(100, 100, 300, 200);
    auto* popup = new TPopupMenu(form.get());
    auto* more = new TMenuItem(form.get());
    more->Caption = "More";
    popup->Items()->Add(more);
    for (const char* caption : {"Inside", "Also inside"}) {
        auto* item = new TMenuItem(form.get());
        item->Caption = caption;
        more->Add(item);
    }
    auto* open = new TMenuItem(form.get());
    open->Caption = "Open";
    popup->Items()->Add(open);
    form->Show();
    gui::Settle();
    painter.UpdateActive();
    ASSERT_NO_FATAL_FAILURE(AttachAtCreation(Manager.get()));
    Watch = TSubmenuWatch{};
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, StepThroughSubmenu);
    popup->Popup(150, 150);
    KillTimer(nullptr, timer);
    UnhookWindowsHookEx(CreationHook);
    gui::Settle();

    ASSERT_EQ(Watch.Step, 3) << "the submenu was not opened and closed (stopped at step " << Watch.Step << ")";
    EXPECT_EQ(Attached.size(), 2u);
    EXPECT_TRUE(Watch.RaisedWhileOpen);
    EXPECT_TRUE(Watch.LoweredAfterClose);
    EXPECT_TRUE(Watch.ParentStillOpen);
    EXPECT_TRUE(Watch.ErasePassedOn);
    painter.SetActive(false);
}

} // namespace
