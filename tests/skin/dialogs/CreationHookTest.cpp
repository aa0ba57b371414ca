// The creation hook: popup-menu windows get one menu subclass each, a
// window is handled once however often it is activated, a second dialog is
// skinned while another skinned one shows only when it holds a tool bar,
// the skinning rules, the system's Open dialog skinned and still working,
// framework forms getting a form provider, and the hook removed while a
// popup menu is open.
#include <gtest/gtest.h>

#include <string>

#include <commctrl.h>
#include <commdlg.h>
#include <dlgs.h>

#include "../support/PngFile.h"
#include "DialogSupport.h"
#include "framework/Form.h"
#include "skin/windows/qSkinProvider.h"
#include "skin/windows/zqMnuWnd.h"
#include "skin/windows/zqSkinHook.h"
#include "skin/windows/qSkinableMenus.h"
#include "tests/graphics/PaintProbe.h"

using namespace providertest;
using namespace dialogtest;

namespace {

// A manager whose skin change sets the real creation hook.
struct THooked {
    explicit THooked(const char* Skin)
    {
        EnableDialogSkinning();
        Manager = ShippedManager(Skin);
    }
    ~THooked()
    {
        Manager.reset();
        TqSkinManager::CreationHookHandler = nullptr;
    }
    std::unique_ptr<TqSkinManager> Manager;
};

int LiveProviders()
{
    int n = 0;
    if (ProviderList)
        for (TzqProvider* p : *ProviderList)
            n += p != nullptr;
    return n;
}

// Runs Check from a timer inside a modal loop started by Modal, once Find
// finds a window; Check closes it.
struct TModalProbe {
    static inline std::function<HWND()> Find;
    static inline std::function<void(HWND)> Check;
    static inline bool Done = false;
    static void CALLBACK Tick(HWND, UINT, UINT_PTR Id, DWORD)
    {
        const HWND wnd = Find();
        if (!wnd || Done)
            return;
        Done = true;
        KillTimer(nullptr, Id);
        Check(wnd);
    }
};

HWND VisibleDialogOfThread()
{
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND W, LPARAM L) {
            wchar_t cls[32] = {};
            GetClassNameW(W, cls, 32);
            if (std::wstring(cls) == L"#32770" && IsWindowVisible(W)) {
                *reinterpret_cast<HWND*>(L) = W;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Listed providers of dialogs (those of forms have their form as owner).
int DialogProviders()
{
    int n = 0;
    if (ProviderList)
        for (TzqProvider* p : *ProviderList)
            n += p != nullptr && p->Owner() == nullptr;
    return n;
}

// The framework's message-box form, as the hook knows it: by its class name.
class TMessageForm : public TForm {
public:
    using TForm::TForm;
};

TqSkinProvider* FormProviderOf(TCustomForm* Form)
{
    for (int i = 0; i < Form->ComponentCount(); ++i)
        if (auto* p = dynamic_cast<TqSkinProvider*>(Form->Components(i)))
            return p;
    return nullptr;
}

// Every window of the thread, their descendants included.
std::vector<HWND> WindowsOfThread()
{
    static std::vector<HWND> found;
    found.clear();
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND W, LPARAM) {
            found.push_back(W);
            EnumChildWindows(
                W,
                [](HWND C, LPARAM) {
                    found.push_back(C);
                    return TRUE;
                },
                0);
            return TRUE;
        },
        0);
    return found;
}

// Shows Menu at (X, Y) and closes it once its window shows; Look sees it.
void ShowAndClose(TPopupMenu* Menu, int X, int Y, std::function<void(HWND)> Look = nullptr)
{
    static std::function<void(HWND)> look;
    static int ticks;
    look = std::move(Look);
    ticks = 0;
    const UINT_PTR timer = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, [](HWND, UINT, UINT_PTR Id, DWORD) {
        HWND popup = FindWindowW(L"#32768", nullptr);
        // A bounded wait: the menu closes even when no window shows.
        if ((!popup || !IsWindowVisible(popup)) && ++ticks < 1000)
            return;
        KillTimer(nullptr, Id);
        if (look && popup)
            look(popup);
        EndMenu();
    });
    Menu->Popup(X, Y);
    KillTimer(nullptr, timer);
    look = nullptr;
}

}   // namespace

TEST(CreationHook, EachPopupMenuWindowGetsOneMenuSubclass)
{
    THooked hooked("Basalt");
    ASSERT_NE(nullptr, CreationHookHandle());
    HWND owner = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 300, 300, 100, 80, nullptr, nullptr,
                                 nullptr, nullptr);
    SetForegroundWindow(owner);
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 1, L"One");
    AppendMenuW(menu, MF_STRING, 2, L"Two");
    for (int round = 0; round < 2; ++round) {
        static bool skinned, recorded;
        skinned = recorded = false;
        SetTimer(nullptr, 0, 150, [](HWND, UINT, UINT_PTR Id, DWORD) {
            KillTimer(nullptr, Id);
            HWND popup = FindWindowW(L"#32768", nullptr);
            auto* wrapper = popup ? dynamic_cast<TzqMnuWnd*>(GetSubclassObject(popup)) : nullptr;
            skinned = wrapper != nullptr;
            // One entry, its own, while the menu is open.
            recorded = MenuWrappers.size() == 1 && MenuWrappers[0] == wrapper;
            EndMenu();
        });
        TrackPopupMenu(menu, TPM_RETURNCMD, 320, 320, 0, owner, nullptr);
        EXPECT_TRUE(skinned) << "round " << round;
        EXPECT_TRUE(recorded) << "round " << round;
        // The menu window is gone, and its entry with it.
        gui::PumpUntil([] { return MenuWrappers.empty(); }, 3000);
        EXPECT_TRUE(MenuWrappers.empty()) << "round " << round;
    }
    DestroyMenu(menu);
    DestroyWindow(owner);
    // The hook goes with the manager.
    hooked.Manager.reset();
    EXPECT_EQ(nullptr, CreationHookHandle());
}

TEST(CreationHook, WindowsHandledOnceAndASecondDialogOnlyWithAToolBar)
{
    THooked hooked("Clearwater");
    HWND first = MakeDialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, false);
    SetActiveWindow(first);
    gui::PumpFor(40);
    ASSERT_NE(nullptr, FindDialogProvider(first));
    const std::size_t listed = ProviderList->size();
    EXPECT_FALSE(SkinDialogWindow(first)) << "a window is handled once";
    EXPECT_EQ(listed, ProviderList->size());
    EXPECT_EQ(1, CountVisibleDialogs());

    // A second dialog without a tool bar stays as the system draws it...
    HWND plain = MakeDialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, false);
    SetActiveWindow(plain);
    gui::PumpFor(40);
    EXPECT_EQ(nullptr, FindDialogProvider(plain));
    EXPECT_NE(0, GetWindowLongPtrW(plain, GWL_STYLE) & WS_SYSMENU);
    // ...one holding a tool bar somewhere below it is skinned.
    HWND withBar = MakeDialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, false);
    HWND pane = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 40, withBar, nullptr, nullptr,
                                nullptr);
    CreateWindowExW(0, TOOLBARCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 24, pane, nullptr, nullptr, nullptr);
    EXPECT_TRUE(HasChildOfClass(withBar, "toolbarwindow32"));
    EXPECT_FALSE(HasChildOfClass(plain, "toolbarwindow32"));
    // It was activated before its tool bar existed: activated again now.
    SetActiveWindow(plain);
    gui::PumpFor(20);
    SetActiveWindow(withBar);
    gui::PumpFor(40);
    EXPECT_NE(nullptr, FindDialogProvider(withBar));
    DestroyWindow(withBar);
    DestroyWindow(plain);

    // Once the first is closed, the next dialog is skinned again.
    DestroyWindow(first);
    gui::PumpFor(60);
    EXPECT_EQ(0, CountVisibleDialogs());
    HWND next = MakeDialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, false);
    SetActiveWindow(next);
    gui::PumpFor(40);
    EXPECT_NE(nullptr, FindDialogProvider(next));
    DestroyWindow(next);
    gui::PumpFor(60);
    EXPECT_EQ(0, LiveProviders());
}

TEST(CreationHook, SkinningRulesDecide)
{
    THooked hooked("Terracotta");
    // srStdDialogs off: system dialogs stay unskinned.
    hooked.Manager->SkinningRules = srStdForms | srThirdParty;
    HWND dlg = MakeDialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, false);
    SetActiveWindow(dlg);
    gui::PumpFor(40);
    EXPECT_EQ(nullptr, FindDialogProvider(dlg));
    DestroyWindow(dlg);

    // A framework form gets a form provider under srStdForms, none without.
    for (bool forms : {true, false}) {
        SCOPED_TRACE(forms ? "forms on" : "forms off");
        hooked.Manager->SkinningRules = forms ? srStdForms : srStdDialogs;
        auto form = std::make_unique<TForm>(Application);
        form->SetBounds(200, 150, 300, 200);
        form->SetCaption(forms ? "Plain form" : "Other form");
        form->Show();
        SetActiveWindow(form->Handle());
        gui::PumpFor(60);
        TqSkinProvider* provider = nullptr;
        for (int i = 0; i < form->ComponentCount(); ++i)
            if (auto* p = dynamic_cast<TqSkinProvider*>(form->Components(i)))
                provider = p;
        EXPECT_EQ(forms, provider != nullptr);
        // The calendar's and calculator's drop-down forms never get one.
        form.reset();
        gui::PumpFor(30);
    }
    hooked.Manager->SkinningRules = srStdForms | srStdDialogs | srThirdParty;
    auto calc = std::make_unique<TForm>(Application);
    calc->SetCaption("Calculator");
    calc->Show();
    SetActiveWindow(calc->Handle());
    gui::PumpFor(40);
    for (int i = 0; i < calc->ComponentCount(); ++i)
        EXPECT_EQ(nullptr, dynamic_cast<TqSkinProvider*>(calc->Components(i)));
}

TEST(CreationHook, TheOpenDialogIsSkinnedAndStillWorks)
{
    THooked hooked("Clearwater");
    HWND owner = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 20, 20, 100, 80, nullptr, nullptr,
                                 nullptr, nullptr);
    static bool skinned, listWrapped;
    skinned = listWrapped = false;
    TModalProbe::Done = false;
    TModalProbe::Find = [] {
        HWND dlg = VisibleDialogOfThread();
        // Its view is made after activation: wait until it is there.
        return dlg && FindWindowExW(dlg, nullptr, L"SHELLDLL_DefView", nullptr) ? dlg : nullptr;
    };
    TModalProbe::Check = [](HWND Dlg) {
        SendMessageW(Dlg, WM_NCPAINT, 1, 0);
        skinned = dynamic_cast<TzqDialogWnd*>(GetSubclassObject(Dlg)) != nullptr;
        HWND view = FindWindowExW(Dlg, nullptr, L"SHELLDLL_DefView", nullptr);
        HWND list = view ? FindWindowExW(view, nullptr, L"SysListView32", nullptr) : nullptr;
        listWrapped = list && GetSubclassObject(list) != nullptr;
        auto shot = ScreenOf(Dlg);
        skintest::SavePng(*shot, ScreenshotFolder() + "/dialog-open.png");
        // A typed file name comes back through the wrapped children.
        SetDlgItemTextW(Dlg, cmb13, L"typed-name.txt");
        HWND nameEdit = GetDlgItem(Dlg, cmb13);
        if (nameEdit && !GetDlgItemTextW(Dlg, cmb13, nullptr, 0))
            SetWindowTextW(FindWindowExW(nameEdit, nullptr, L"Edit", nullptr), L"typed-name.txt");
        PostMessageW(Dlg, WM_COMMAND, IDOK, 0);
    };
    SetTimer(nullptr, 0, 200, TModalProbe::Tick);
    wchar_t file[MAX_PATH] = L"";
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = owner;
    ofn.lpstrFile = file;
    ofn.nMaxFile = MAX_PATH;
    ofn.Flags = OFN_EXPLORER;
    const BOOL ok = GetOpenFileNameW(&ofn);
    EXPECT_TRUE(TModalProbe::Done);
    EXPECT_TRUE(skinned);
    EXPECT_TRUE(listWrapped);
    EXPECT_TRUE(ok);
    EXPECT_NE(std::wstring::npos, std::wstring(file).find(L"typed-name.txt"));
    DestroyWindow(owner);
    gui::PumpFor(60);
    EXPECT_EQ(0, LiveProviders());
}

TEST(CreationHook, SkinRemovedInsideTheDialogsOwnHandler)
{
    // The wrappers are inside the dialog's message when the skin goes: they
    // let go of the windows at once, and are freed after the message.
    THooked hooked("Basalt");
    HWND dlg = MakeDialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    TzqProvider* p = FindDialogProvider(dlg);
    ASSERT_NE(nullptr, p);
    static TqSkinManager* manager;
    manager = hooked.Manager.get();
    OnDialogCommand = [](WORD Id) {
        if (Id == 999)
            manager->SetActive(false);
    };
    SendMessageW(dlg, WM_COMMAND, 999, 0);
    OnDialogCommand = nullptr;
    EXPECT_EQ(nullptr, GetSubclassObject(dlg));
    EXPECT_EQ(nullptr, GetSubclassObject(GetDlgItem(dlg, 100)));
    EXPECT_NE(0, GetWindowLongPtrW(dlg, GWL_STYLE) & WS_SYSMENU);
    EXPECT_TRUE(ProviderFreePending(p));
    gui::PumpUntil([&] { return !ProviderFreePending(p); }, 3000);
    EXPECT_FALSE(ProviderFreePending(p));
    // The dialog goes on working with the system's look.
    SetDlgItemTextW(dlg, 100, L"still works");
    wchar_t text[32] = {};
    GetDlgItemTextW(dlg, 100, text, 32);
    EXPECT_EQ(std::wstring(L"still works"), text);
    DestroyWindow(dlg);
}

TEST(CreationHook, DecisionsOnFrameworkForms)
{
    THooked hooked("Basalt");
    const TzqSkinningRules all = srStdForms | srStdDialogs | srThirdParty;
    const struct TCase {
        const char* Name;
        bool MessageForm;
        const char* Caption;
        TzqSkinningRules Rules;
        bool Skinned;
    } cases[] = {
        {"message form without srStdDialogs", true, "Box", srStdForms, false},
        {"message form with srStdDialogs only", true, "Box", srStdDialogs, true},
        {"the calendar's drop-down", false, "Mgn", all, false},
        {"a caption in another case", false, "mgn", all, true},
        {"a caption that only starts so", false, "Calculator 2", all, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        hooked.Manager->SkinningRules = c.Rules;
        std::unique_ptr<TForm> form(c.MessageForm ? new TMessageForm(Application) : new TForm(Application));
        form->SetBounds(200, 150, 300, 200);
        form->SetCaption(c.Caption);
        form->Show();
        SetActiveWindow(form->Handle());
        gui::PumpFor(40);
        TqSkinProvider* provider = FormProviderOf(form.get());
        EXPECT_EQ(c.Skinned, provider != nullptr);
        // The message box form shows no skin list in its system menu.
        if (provider) {
            EXPECT_EQ(!c.MessageForm, provider->MakeSkinMenu);
        }
        form.reset();
        gui::PumpFor(30);
    }
    // The application's own window is never a dialog.
    hooked.Manager->SkinningRules = all;
    EXPECT_FALSE(SkinDialogWindow(Application->Handle()));
    EXPECT_EQ(nullptr, FindDialogProvider(Application->Handle()));
}

// A hook set before the creation hook runs after it: it refuses windows
// named "refused".
HHOOK EarlierHook = nullptr;
LRESULT CALLBACK RefusingHook(int Code, WPARAM WParam, LPARAM LParam)
{
    if (Code == HCBT_CREATEWND) {
        const wchar_t* name = reinterpret_cast<CBT_CREATEWNDW*>(LParam)->lpcs->lpszName;
        if (name && HIWORD(reinterpret_cast<ULONG_PTR>(name)) != 0 && std::wstring(name) == L"refused")
            return 1;
    }
    return CallNextHookEx(EarlierHook, Code, WParam, LParam);
}

TEST(CreationHook, WithoutADefaultManagerTheNextAnswerStandsAndNothingIsSkinned)
{
    ASSERT_EQ(nullptr, TqSkinManager::DefaultManager());
    EarlierHook = SetWindowsHookExW(WH_CBT, RefusingHook, nullptr, GetCurrentThreadId());
    ASSERT_NE(nullptr, EarlierHook);
    EnableDialogSkinning();
    TqSkinManager::CreationHookHandler(nullptr, true);
    ASSERT_NE(nullptr, CreationHookHandle());

    // The later hook's answer comes back through the creation hook.
    const auto make = [](const wchar_t* Name) {
        return CreateWindowExW(0, L"STATIC", Name, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    };
    EXPECT_EQ(nullptr, make(L"refused"));
    HWND accepted = make(L"accepted");
    EXPECT_NE(nullptr, accepted);
    DestroyWindow(accepted);

    // Activation and popup menus: nothing is skinned.
    HWND dlg = MakeDialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    SetActiveWindow(dlg);
    gui::PumpFor(30);
    EXPECT_EQ(nullptr, FindDialogProvider(dlg));
    EXPECT_EQ(nullptr, GetSubclassObject(dlg));
    TPopupMenu menu(nullptr);
    NewMenuItem(&menu, "", "One", nullptr);
    static bool menuSkinned;
    menuSkinned = true;
    ShowAndClose(&menu, 200, 200, [](HWND Popup) { menuSkinned = GetSubclassObject(Popup) != nullptr; });
    EXPECT_FALSE(menuSkinned);
    EXPECT_TRUE(MenuWrappers.empty());
    DestroyWindow(dlg);

    TqSkinManager::CreationHookHandler(nullptr, false);
    TqSkinManager::CreationHookHandler = nullptr;
    UnhookWindowsHookEx(EarlierHook);
    EXPECT_EQ(nullptr, CreationHookHandle());
}

TEST(CreationHook, ManyDialogsAndMenusLeaveOnlyLiveRecords)
{
    THooked hooked("Clearwater");
    auto form = std::make_unique<TForm>(Application);
    form->SetBounds(40, 40, 200, 150);
    form->Show();
    auto* menu = new TPopupMenu(form.get());
    for (const char* caption : {"Open", "-", "Close"})
        NewMenuItem(menu, "", caption, nullptr);
    SkinableMenusOf(hooked.Manager.get())->HookAllForms(true);
    ASSERT_TRUE(menu->OwnerDraw());

    TTemplate t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, L"Many", 160, 80);
    t.Item(L"EDIT", L"text", WS_BORDER, 10, 10, 100, 14, 100);
    t.Item(L"BUTTON", L"OK", BS_PUSHBUTTON, 10, 30, 60, 16, IDOK);
    t.Item(L"STATIC", L"Label", SS_LEFT, 10, 50, 80, 10, 102);
    const auto round = [&] {
        HWND dlg = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), t.Get(), nullptr, DialogProc, 0);
        ShowWindow(dlg, SW_SHOW);
        SetActiveWindow(dlg);   // skinned here, by the hook
        EXPECT_NE(nullptr, FindDialogProvider(dlg));
        UpdateWindow(dlg);
        DestroyWindow(dlg);
        SetActiveWindow(form->Handle());
        ShowAndClose(menu, 80, 80);
        gui::PumpUntil([] { return DialogProviders() == 0; }, 3000);
    };
    for (int i = 0; i < 5; ++i)   // caches, fonts and brushes made once
        round();
    const int before = paint_probe::GdiObjectCount();
    ASSERT_GT(before, 0);
    for (int i = 0; i < 200; ++i)
        round();
    // Only live records: the form's provider, every dialog and menu being closed.
    ASSERT_TRUE(ProviderList);
    EXPECT_EQ(1u, ProviderList->size());
    EXPECT_EQ(0, DialogProviders());
    EXPECT_TRUE(MenuWrappers.empty()) << MenuWrappers.size() << " entries";
    EXPECT_EQ(before, paint_probe::GdiObjectCount());

    // With a dialog open and its children wrapped, removing the hook leaves
    // no window with the subclass property.
    HWND open = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), t.Get(), nullptr, DialogProc, 0);
    ShowWindow(open, SW_SHOW);
    SetActiveWindow(open);
    ASSERT_NE(nullptr, GetSubclassObject(GetDlgItem(open, 100)));
    hooked.Manager->SetActive(false);
    EXPECT_EQ(nullptr, CreationHookHandle());
    int carrying = 0;
    for (HWND wnd : WindowsOfThread())
        carrying += GetPropW(wnd, L"ZQSBSC") != nullptr;
    EXPECT_EQ(0, carrying);
    DestroyWindow(open);
}

TEST(CreationHook, RemovedWhileAPopupMenuIsOpenItLeavesNoSubclassBehind)
{
    // The skin goes while a skinned popup menu is open: from a timer of the
    // menu's loop, and from inside the menu window's own painting (an item
    // drawn by the application turns the skin off). Either way no window
    // keeps the subclass property, and the menu still closes.
    const struct TCase {
        const char* Name;
        bool FromDrawing;
    } cases[] = {{"from a timer", false}, {"while the menu window paints", true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        THooked hooked("Basalt");
        auto form = std::make_unique<TForm>(Application);
        form->SetBounds(40, 40, 200, 150);
        form->Show();
        SetForegroundWindow(form->Handle());
        auto* menu = new TPopupMenu(form.get());
        for (const char* caption : {"Open", "-", "Close"})
            NewMenuItem(menu, "", caption, nullptr);
        static TqSkinManager* manager;
        static bool carried;
        manager = hooked.Manager.get();
        carried = false;
        const auto turnOff = [] {
            carried = GetSubclassObject(FindWindowW(L"#32768", nullptr)) != nullptr;
            manager->SetActive(false);
        };
        if (c.FromDrawing)
            menu->Items()->Items(2)->OnAdvancedDrawItem = [turnOff](TObject*, TCanvas*, const TRect&, TOwnerDrawState) {
                if (manager->Active())
                    turnOff();
            };
        SkinableMenusOf(hooked.Manager.get())->HookAllForms(true);
        ASSERT_TRUE(menu->OwnerDraw());

        static int carrying;
        carrying = -1;
        ShowAndClose(menu, 80, 80, [&](HWND) {
            if (!c.FromDrawing)
                turnOff();
            carrying = 0;
            for (HWND wnd : WindowsOfThread())
                carrying += GetPropW(wnd, L"ZQSBSC") != nullptr;
        });
        EXPECT_TRUE(carried) << "the open menu was skinned";
        EXPECT_FALSE(hooked.Manager->Active());
        EXPECT_EQ(nullptr, CreationHookHandle());
        EXPECT_EQ(0, carrying) << "windows with the property while the menu is open";
        EXPECT_TRUE(MenuWrappers.empty());
        EXPECT_FALSE(MenuMeasuring);
        // The menu closed: its window is gone.
        EXPECT_TRUE(gui::PumpUntil([] { return FindWindowW(L"#32768", nullptr) == nullptr; }, 3000));
        form.reset();
        gui::PumpFor(30);
    }
}
