// The creation hook: popup-menu windows get one menu subclass each, a
// window is handled once however often it is activated, a second dialog is
// skinned while another skinned one shows only when it holds a tool bar,
// the skinning rules, children made in a skinned dialog wrapped as they are
// created, the system's Open and Save dialogs skinned and returning a name
// typed into them, framework forms getting a form provider, a failure to
// skin reported once per skin, after the hook has returned, and the hook removed while
// a popup menu is open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <commctrl.h>
#include <commdlg.h>
#include <dlgs.h>

#include "../../support/RealInput.h"
#include "../support/PngFile.h"
#include "DialogSupport.h"
#include "framework/Exception.h"
#include "framework/Form.h"
#include "framework/WindowHooks.h"
#include "skin/windows/qSkinProvider.h"
#include "skin/windows/zqBtnWnd.h"
#include "skin/windows/zqEditWnd.h"
#include "skin/windows/zqListViewWnd.h"
#include "skin/windows/zqMnuWnd.h"
#include "skin/windows/zqSizerWnd.h"
#include "skin/windows/zqSkinHook.h"
#include "skin/windows/qSkinableMenus.h"
#include "tests/graphics/PaintProbe.h"

using namespace providertest;
using namespace dialogtest;

namespace {

// How long a popup menu, a message box or a file dialog may keep its modal
// loop running before the test ends it (gui::ModalBound) and fails: far
// beyond what each takes on a loaded machine.
constexpr Cardinal MenuBoundMs = 20000;
constexpr Cardinal BoxBoundMs = 20000;
constexpr Cardinal FileDialogBoundMs = 120000;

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

// Types Text through the system's input queue, key by key, as from the
// keyboard, into the window that has the focus.
void TypeKeys(const std::wstring& Text)
{
    for (wchar_t c : Text) {
        const SHORT key = VkKeyScanW(c);
        const bool shift = (key >> 8) & 1;
        if (shift)
            gui::KeyInput(VK_SHIFT, true);
        gui::KeyInput(LOBYTE(key), true);
        gui::KeyInput(LOBYTE(key), false);
        if (shift)
            gui::KeyInput(VK_SHIFT, false);
    }
}

std::wstring TextOf(HWND Wnd)
{
    wchar_t text[MAX_PATH] = {};
    GetWindowTextW(Wnd, text, MAX_PATH);
    return text;
}

// The edit of a file dialog's file-name box (an edit inside a combo box).
HWND FileNameEdit(HWND Dlg)
{
    HWND box = GetDlgItem(Dlg, cmb13);
    if (!box)
        return GetDlgItem(Dlg, edt1);
    static HWND found;
    found = nullptr;
    EnumChildWindows(
        box,
        [](HWND W, LPARAM) -> BOOL {
            wchar_t cls[16] = {};
            GetClassNameW(W, cls, 16);
            found = _wcsicmp(cls, L"Edit") == 0 ? W : nullptr;
            return found == nullptr;
        },
        0);
    return found;
}

// Drives a common file dialog from a timer in its modal loop: once its view
// and list exist it notes how they are skinned, gives the file-name edit the
// focus, types Name through the input queue, presses Enter once the edit
// shows the name, and cancels the dialog when a step never completes.
// Every step is bounded by a number of ticks.
struct TFileDialogDriver {
    enum TStep { stWaiting, stTyping, stEntered };
    static constexpr int StepBound = 400;
    static inline const wchar_t* Name = L"";
    static inline std::string ShotName;
    static inline TStep Step;
    static inline int Ticks;
    static inline HWND Dialog;
    static inline HWND Edit;
    static inline bool Skinned, ListWrapped, Focused, Typed, GaveUp;

    // Types FileName; the screenshot is written as dialog-Shot.png.
    static UINT_PTR Start(const wchar_t* FileName, const std::string& Shot)
    {
        Name = FileName;
        ShotName = Shot;
        Step = stWaiting;
        Ticks = 0;
        Dialog = Edit = nullptr;
        Skinned = ListWrapped = Focused = Typed = GaveUp = false;
        return SetTimer(nullptr, 0, 50, Tick);
    }

    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        ++Ticks;
        if (Step == stWaiting) {
            HWND dlg = VisibleDialogOfThread();
            HWND view = dlg ? FindWindowExW(dlg, nullptr, L"SHELLDLL_DefView", nullptr) : nullptr;
            HWND list = view ? FindWindowExW(view, nullptr, L"SysListView32", nullptr) : nullptr;
            if (!list)
                return GiveUpAfterBound(dlg);
            Dialog = dlg;
            Skinned = dynamic_cast<TzqDialogWnd*>(GetSubclassObject(dlg)) != nullptr;
            ListWrapped = GetSubclassObject(list) != nullptr;
            Edit = FileNameEdit(dlg);
            SetForegroundWindow(dlg);
            SetFocus(Edit);
            Focused = Edit && GetFocus() == Edit;
            TypeKeys(Name);
            Next(stTyping);
        } else if (Step == stTyping) {
            if (TextOf(Edit) != Name)
                return GiveUpAfterBound(Dialog);
            Typed = true;
            auto shot = gui::WindowOnScreen(Dialog);
            skintest::SavePng(*shot, ScreenshotDir() + "/dialog-" + ShotName + ".png");
            gui::KeyInput(VK_RETURN, true);
            gui::KeyInput(VK_RETURN, false);
            Next(stEntered);
        } else {
            GiveUpAfterBound(Dialog);
        }
    }

private:
    static void Next(TStep S)
    {
        Step = S;
        Ticks = 0;
    }
    static void GiveUpAfterBound(HWND Dlg)
    {
        if (Ticks < StepBound || GaveUp)
            return;
        if (!Dlg)
            Dlg = FindWindowW(L"#32770", nullptr);
        if (Dlg && GetWindowThreadProcessId(Dlg, nullptr) == GetCurrentThreadId()) {
            GaveUp = true;
            PostMessageW(Dlg, WM_COMMAND, IDCANCEL, 0);
        }
    }
};

// Listed providers of dialogs (those of forms have their form as owner).
int DialogProviders()
{
    int n = 0;
    if (ProviderList)
        for (TzqProvider* p : *ProviderList)
            n += p != nullptr && p->Owner() == nullptr;
    return n;
}

// The framework's message-box form, as the hook knows it: by its class
// name; and a form whose class name is the same in small letters.
class TMessageForm : public TForm {
public:
    using TForm::TForm;
};
class tmessageform : public TForm {
public:
    using TForm::TForm;
};

// A form of class T whose window class reads Spelling. Window classes are
// named without regard to case, and every window of a class reads the
// spelling it was registered with: a class left by an earlier form in
// another spelling (none of its windows alive) is registered again in this
// one.
template <class T>
std::unique_ptr<TForm> FormSpeltAs(const wchar_t* Spelling)
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    if (GetClassInfoExW(instance, Spelling, &wc)) {
        EXPECT_TRUE(UnregisterClassW(Spelling, instance)) << "error " << GetLastError();
        wc.lpszClassName = Spelling;
        EXPECT_NE(0, RegisterClassExW(&wc)) << "error " << GetLastError();
    }
    return std::make_unique<T>(Application);
}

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
// EndMenu is asked for at each tick while the menu shows, so that one that
// came too early for the loop is asked for again; a menu that never shows,
// or whose loop goes on all the same, is ended by the bound and fails the test.
void ShowAndClose(TPopupMenu* Menu, int X, int Y, std::function<void(HWND)> Look = nullptr)
{
    static std::function<void(HWND)> look;
    static bool shown;
    look = std::move(Look);
    shown = false;
    const UINT_PTR timer = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, [](HWND, UINT, UINT_PTR, DWORD) {
        HWND popup = FindWindowW(L"#32768", nullptr);
        if (!popup || !IsWindowVisible(popup))
            return;
        if (!shown && look)
            look(popup);
        shown = true;
        EndMenu();
    });
    {
        gui::ModalBound bound(MenuBoundMs);
        Menu->Popup(X, Y);
        EXPECT_FALSE(bound.Fired()) << (shown ? "the menu's loop went on after EndMenu"
                                              : "the menu never showed")
                                    << ": ended after " << MenuBoundMs << " ms";
    }
    KillTimer(nullptr, timer);
    look = nullptr;
}

// While alive, records for each window of the thread whose WM_CREATE has
// returned the subclass object it carried at that moment: what a window was
// given as it was created, before any later message could wrap it.
class TCreationRecorder {
public:
    struct TEntry {
        HWND Wnd;
        std::wstring Class;
        TzqMainWnd* Wrapper;
    };
    TCreationRecorder()
    {
        Entries.clear();
        FHook = SetWindowsHookExW(WH_CALLWNDPROCRET, Proc, nullptr, GetCurrentThreadId());
        EXPECT_NE(nullptr, FHook);
    }
    ~TCreationRecorder() { UnhookWindowsHookEx(FHook); }
    TCreationRecorder(const TCreationRecorder&) = delete;
    TCreationRecorder& operator=(const TCreationRecorder&) = delete;

    // The entry of Wnd, or nullptr when its WM_CREATE was not seen.
    static const TEntry* Of(HWND Wnd)
    {
        for (const TEntry& e : Entries)
            if (e.Wnd == Wnd)
                return &e;
        return nullptr;
    }
    static inline std::vector<TEntry> Entries;

private:
    static LRESULT CALLBACK Proc(int Code, WPARAM WParam, LPARAM LParam)
    {
        const auto* sent = reinterpret_cast<const CWPRETSTRUCT*>(LParam);
        if (Code == HC_ACTION && sent->message == WM_CREATE && sent->lResult != -1) {
            wchar_t cls[64] = {};
            GetClassNameW(sent->hwnd, cls, 64);
            Entries.push_back(TEntry{sent->hwnd, cls, GetSubclassObject(sent->hwnd)});
        }
        return CallNextHookEx(nullptr, Code, WParam, LParam);
    }
    HHOOK FHook = nullptr;
};

template <class T>
bool Is(TzqMainWnd* Wrapper)
{
    return dynamic_cast<T*>(Wrapper) != nullptr;
}

bool IsNone(TzqMainWnd* Wrapper)
{
    return Wrapper == nullptr;
}

// A window of a class the child table has no row for that makes an edit
// child in its WM_CREATE, as the file dialog's view makes its list.
const wchar_t* const ViewClass = L"LateViewPane";
LRESULT CALLBACK ViewProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    if (Msg == WM_CREATE)
        CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 2, 2, 40, 20, Wnd, nullptr, nullptr,
                        nullptr);
    return DefWindowProcW(Wnd, Msg, WParam, LParam);
}

HWND MakeChild(HWND Parent, const wchar_t* Class, DWORD Style, int W, int H)
{
    return CreateWindowExW(0, Class, L"", Style | WS_VISIBLE, 4, 4, W, H, Parent, nullptr, nullptr, nullptr);
}

}   // namespace

// A hook set before the creation hook, which therefore runs inside it (the
// creation hook calls the next hook first): while PreSkinMenus is on it
// gives each menu window a menu subclass of its own.
HHOOK MenuSkinningHook = nullptr;
bool PreSkinMenus = false;
TzqMnuWnd* PreSkinned = nullptr;
LRESULT CALLBACK SkinMenusBelow(int Code, WPARAM WParam, LPARAM LParam)
{
    const HWND wnd = reinterpret_cast<HWND>(WParam);
    if (Code == HCBT_CREATEWND && PreSkinMenus && GetWindowClassName(wnd) == "#32768")
        PreSkinned = TzqMainWnd::Create<TzqMnuWnd>(wnd, false, "MAINMENU", TqSkinManager::DefaultManager(), nullptr);
    return CallNextHookEx(MenuSkinningHook, Code, WParam, LParam);
}

TEST(CreationHook, EachPopupMenuWindowGetsOneMenuSubclass)
{
    MenuSkinningHook = SetWindowsHookExW(WH_CBT, SkinMenusBelow, nullptr, GetCurrentThreadId());
    ASSERT_NE(nullptr, MenuSkinningHook);
    THooked hooked("Basalt");
    ASSERT_NE(nullptr, CreationHookHandle());
    HWND owner = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 300, 300, 100, 80, nullptr, nullptr,
                                 nullptr, nullptr);
    SetForegroundWindow(owner);
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 1, L"One");
    AppendMenuW(menu, MF_STRING, 2, L"Two");
    const struct {
        const char* Name;
        bool SkinnedBelow;
    } rounds[] = {{"first showing", false}, {"second showing", false}, {"skinned by a hook below", true}};
    for (const auto& round : rounds) {
        SCOPED_TRACE(round.Name);
        static bool hooksOwn, recorded;
        hooksOwn = recorded = false;
        PreSkinMenus = round.SkinnedBelow;
        PreSkinned = nullptr;
        SetTimer(nullptr, 0, 150, [](HWND, UINT, UINT_PTR Id, DWORD) {
            KillTimer(nullptr, Id);
            HWND popup = FindWindowW(L"#32768", nullptr);
            auto* wrapper = popup ? dynamic_cast<TzqMnuWnd*>(GetSubclassObject(popup)) : nullptr;
            if (PreSkinned) {
                // Already skinned when the creation hook saw it: no second wrapper.
                hooksOwn = wrapper == PreSkinned;
                recorded = MenuWrappers.empty();
            } else {
                // One entry, its own, while the menu is open.
                hooksOwn = wrapper != nullptr;
                recorded = MenuWrappers.size() == 1 && MenuWrappers[0] == wrapper;
            }
            EndMenu();
        });
        {
            gui::ModalBound bound(MenuBoundMs);
            TrackPopupMenu(menu, TPM_RETURNCMD, 320, 320, 0, owner, nullptr);
            EXPECT_FALSE(bound.Fired()) << "the menu's loop went on after EndMenu: ended after " << MenuBoundMs
                                        << " ms";
        }
        EXPECT_EQ(round.SkinnedBelow, PreSkinned != nullptr);
        EXPECT_TRUE(hooksOwn);
        EXPECT_TRUE(recorded);
        // The menu window is gone, and its entry with it.
        gui::PumpUntil([] { return MenuWrappers.empty(); }, 3000);
        EXPECT_TRUE(MenuWrappers.empty());
    }
    PreSkinMenus = false;
    DestroyMenu(menu);
    DestroyWindow(owner);
    // The hook goes with the manager.
    hooked.Manager.reset();
    EXPECT_EQ(nullptr, CreationHookHandle());
    UnhookWindowsHookEx(MenuSkinningHook);
    MenuSkinningHook = nullptr;
}

TEST(CreationHook, WindowsHandledOnceAndASecondDialogOnlyWithAToolBar)
{
    THooked hooked("Clearwater");
    HWND first = MakeDialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, false);
    SetActiveWindow(first);
    ASSERT_TRUE(gui::PumpUntil([&] { return FindDialogProvider(first) != nullptr; })) << "the first dialog is not skinned";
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
    EXPECT_TRUE(gui::PumpUntil([&] { return FindDialogProvider(withBar) != nullptr; })) << "not skinned when activated again";
    DestroyWindow(withBar);
    DestroyWindow(plain);

    // Once the first is closed, the next dialog is skinned again.
    DestroyWindow(first);
    EXPECT_TRUE(gui::PumpUntil([] { return CountVisibleDialogs() == 0; }));
    HWND next = MakeDialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, false);
    SetActiveWindow(next);
    EXPECT_TRUE(gui::PumpUntil([&] { return FindDialogProvider(next) != nullptr; })) << "the next dialog is not skinned";
    DestroyWindow(next);
    EXPECT_TRUE(gui::PumpUntil([] { return LiveProviders() == 0; })) << LiveProviders() << " providers left";
}

TEST(CreationHook, ChildrenMadeAfterTheDialogWasSkinnedAreWrappedAsTheyAreCreated)
{
    THooked hooked("Basalt");
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_TAB_CLASSES | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&icc);
    WNDCLASSW wc{};
    wc.lpfnWndProc = ViewProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = ViewClass;
    RegisterClassW(&wc);
    HWND dlg = MakeDialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, false);
    SetActiveWindow(dlg);
    ASSERT_TRUE(gui::PumpUntil([&] { return FindDialogProvider(dlg) != nullptr; })) << "the dialog was not skinned";
    TzqProvider* provider = FindDialogProvider(dlg);
    ASSERT_NE(nullptr, provider->DialogWrapper);

    // Made now, in a dialog on screen: each is given its subclass by the
    // class table before its creation returns, or nothing.
    const struct TCase {
        const char* Name;
        const wchar_t* Class;
        DWORD Style;
        int W, H;
        bool (*Wrapped)(TzqMainWnd*);
    } cases[] = {
        {"edit", L"EDIT", WS_BORDER, 80, 20, Is<TzqEditWnd>},
        {"push button", L"BUTTON", BS_PUSHBUTTON, 60, 24, Is<TzqBtnWnd>},
        {"size grip", L"SCROLLBAR", SBS_SIZEGRIP, 16, 16, Is<TzqSizerWnd>},
        {"list view", WC_LISTVIEWW, LVS_REPORT, 200, 100, Is<TzqListViewWnd>},
        {"grey rectangle", L"STATIC", SS_GRAYRECT, 40, 20, IsNone},
        {"tab control of the refusing size", WC_TABCONTROLW, 0, 470, 349, IsNone},
        {"class without a row", ViewClass, 0, 60, 40, IsNone},
    };
    TCreationRecorder recorder;
    std::vector<HWND> made;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        HWND child = MakeChild(dlg, c.Class, WS_CHILD | c.Style, c.W, c.H);
        ASSERT_NE(nullptr, child);
        made.push_back(child);
        const TCreationRecorder::TEntry* created = TCreationRecorder::Of(child);
        ASSERT_NE(nullptr, created);
        EXPECT_TRUE(c.Wrapped(created->Wrapper));
        EXPECT_EQ(created->Wrapper, GetSubclassObject(child));
        // A window left alone keeps no watch in front of its procedure.
        if (!created->Wrapper) {
            EXPECT_FALSE(WindowHooked(child));
        }
    }
    // Made inside their parents' WM_CREATE: the list's header (no row) and
    // the edit of the class without a row.
    HWND header = FindWindowExW(made[3], nullptr, WC_HEADERW, nullptr);
    ASSERT_NE(nullptr, TCreationRecorder::Of(header));
    EXPECT_EQ(nullptr, TCreationRecorder::Of(header)->Wrapper);
    HWND inner = FindWindowExW(made.back(), nullptr, L"Edit", nullptr);
    ASSERT_NE(nullptr, TCreationRecorder::Of(inner));
    EXPECT_TRUE(Is<TzqEditWnd>(TCreationRecorder::Of(inner)->Wrapper));
    // A refused child leaves the dialog skinned.
    EXPECT_NE(nullptr, dynamic_cast<TzqDialogWnd*>(GetSubclassObject(dlg)));

    // The re-wrap of the next frame paint finds them all done: wrapped once.
    const std::size_t wrappers = provider->ChildWrappers.size();
    std::vector<TzqMainWnd*> before;
    for (HWND child : made)
        before.push_back(GetSubclassObject(child));
    SendMessageW(dlg, WM_NCPAINT, 1, 0);
    EXPECT_EQ(wrappers, provider->ChildWrappers.size());
    for (std::size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ(before[i], GetSubclassObject(made[i])) << cases[i].Name;

    // Not a child (a window the dialog owns), a child of a dialog the hook
    // left as the system draws it, and a child made after the skin went:
    // none is watched or wrapped.
    HWND owned = CreateWindowExW(0, L"EDIT", L"", WS_POPUP, 0, 0, 40, 20, dlg, nullptr, nullptr, nullptr);
    HWND plain = MakeDialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, false);
    SetActiveWindow(plain);
    gui::PumpFor(40);
    ASSERT_EQ(nullptr, FindDialogProvider(plain));
    HWND ofPlain = MakeChild(plain, L"EDIT", WS_CHILD | WS_BORDER, 80, 20);
    hooked.Manager->SetActive(false);
    HWND afterSkin = MakeChild(dlg, L"EDIT", WS_CHILD | WS_BORDER, 80, 20);
    for (HWND wnd : {owned, ofPlain, afterSkin}) {
        ASSERT_NE(nullptr, TCreationRecorder::Of(wnd));
        EXPECT_EQ(nullptr, TCreationRecorder::Of(wnd)->Wrapper);
        EXPECT_FALSE(WindowHooked(wnd));
    }
    DestroyWindow(owned);
    DestroyWindow(plain);
    DestroyWindow(dlg);
    UnregisterClassW(ViewClass, GetModuleHandleW(nullptr));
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

TEST(CreationHook, TheFileDialogsAreSkinnedAndReturnATypedName)
{
    // The view, its list and header and the size grip are made after the
    // dialog was activated and skinned: each gets what the class table
    // gives it as it is created, without a frame paint asked for.
    const struct TLate {
        const wchar_t* Class;
        bool Wrapped;
    } late[] = {{L"SHELLDLL_DefView", false}, {L"SysListView32", true}, {L"SysHeader32", false}, {L"ScrollBar", true}};
    const struct TCase {
        const char* Name;
        BOOL(WINAPI* Run)(OPENFILENAMEW*);
        const wchar_t* Typed;
    } cases[] = {{"Open", GetOpenFileNameW, L"typed-name.txt"}, {"Save", GetSaveFileNameW, L"saved-name.txt"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        THooked hooked("Clearwater");
        HWND owner = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 20, 20, 100, 80, nullptr, nullptr,
                                     nullptr, nullptr);
        TCreationRecorder recorder;
        const UINT_PTR timer = TFileDialogDriver::Start(c.Typed, std::string("file-") + c.Name);
        wchar_t file[MAX_PATH] = L"";
        OPENFILENAMEW ofn{};
        ofn.lStructSize = sizeof(ofn);
        ofn.hwndOwner = owner;
        ofn.lpstrFile = file;
        ofn.nMaxFile = MAX_PATH;
        ofn.Flags = OFN_EXPLORER;
        gui::ModalBound bound(FileDialogBoundMs);
        const BOOL ok = c.Run(&ofn);
        KillTimer(nullptr, timer);
        EXPECT_FALSE(bound.Fired()) << "the dialog stayed open, in step " << TFileDialogDriver::Step
                                    << ": cancelled after " << FileDialogBoundMs << " ms";
        EXPECT_FALSE(TFileDialogDriver::GaveUp) << "a step never completed, in step " << TFileDialogDriver::Step;
        EXPECT_TRUE(TFileDialogDriver::Skinned);
        EXPECT_TRUE(TFileDialogDriver::ListWrapped);
        EXPECT_TRUE(TFileDialogDriver::Focused);
        EXPECT_TRUE(TFileDialogDriver::Typed);
        for (const TLate& l : late) {
            int made = 0;
            for (const TCreationRecorder::TEntry& e : TCreationRecorder::Entries) {
                if (_wcsicmp(e.Class.c_str(), l.Class) != 0)
                    continue;
                ++made;
                EXPECT_EQ(l.Wrapped, e.Wrapper != nullptr) << std::string(l.Class, l.Class + wcslen(l.Class));
            }
            EXPECT_GT(made, 0) << std::string(l.Class, l.Class + wcslen(l.Class)) << " never made";
        }
        // The name typed comes back through the wrapped children.
        EXPECT_TRUE(ok) << "error " << CommDlgExtendedError();
        const std::wstring path = file;
        EXPECT_EQ(std::wstring(c.Typed), path.substr(path.find_last_of(L"\\/") + 1));
        DestroyWindow(owner);
        gui::PumpFor(60);
        EXPECT_EQ(0, LiveProviders());
    }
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
    enum TClass { Plain, Message, MessageInSmallLetters };
    const struct TCase {
        const char* Name;
        TClass Class;
        const char* Caption;
        TzqSkinningRules Rules;
        bool Skinned;
        int Activations;
    } cases[] = {
        {"message form without srStdDialogs", Message, "Box", srStdForms, false, 1},
        {"message form with srStdDialogs only", Message, "Box", srStdDialogs, true, 1},
        // Class names are compared exactly: this is an ordinary form.
        {"message form's name in small letters, srStdDialogs only", MessageInSmallLetters, "Box", srStdDialogs,
         false, 1},
        {"message form's name in small letters, srStdForms only", MessageInSmallLetters, "Box", srStdForms, true,
         1},
        {"the calendar's drop-down", Plain, "Mgn", all, false, 1},
        {"a caption in another case", Plain, "mgn", all, true, 1},
        {"a caption that only starts so", Plain, "Calculator 2", all, true, 1},
        {"a form activated a second time", Plain, "Twice", all, true, 2},
        {"a message form activated a second time", Message, "Twice", all, true, 2},
    };
    HWND other = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 600, 500, 60, 40, nullptr, nullptr,
                                 nullptr, nullptr);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        hooked.Manager->SkinningRules = c.Rules;
        std::unique_ptr<TForm> form = c.Class == Plain     ? std::make_unique<TForm>(Application)
                                      : c.Class == Message ? FormSpeltAs<TMessageForm>(L"TMessageForm")
                                                           : FormSpeltAs<tmessageform>(L"tmessageform");
        form->SetBounds(200, 150, 300, 200);
        form->SetCaption(c.Caption);
        form->Show();
        ASSERT_EQ(c.Class == Plain ? "TForm" : c.Class == Message ? "TMessageForm" : "tmessageform",
                  GetWindowClassName(form->Handle()));
        for (int i = 0; i < c.Activations; ++i) {
            SetActiveWindow(other);
            gui::PumpFor(20);
            SetActiveWindow(form->Handle());
            gui::PumpFor(40);
        }
        TqSkinProvider* provider = FormProviderOf(form.get());
        EXPECT_EQ(c.Skinned, provider != nullptr);
        // The message box form shows no skin list in its system menu.
        if (provider) {
            EXPECT_EQ(c.Class != Message, provider->MakeSkinMenu);
        }
        // However often it is activated, a form gets one provider of each kind.
        int formProviders = 0, listed = 0;
        for (int i = 0; i < form->ComponentCount(); ++i)
            formProviders += dynamic_cast<TqSkinProvider*>(form->Components(i)) != nullptr;
        for (TzqProvider* p : ProviderList ? *ProviderList : std::vector<TzqProvider*>{})
            listed += p && p->Owner() == form.get();
        EXPECT_EQ(c.Skinned ? 1 : 0, formProviders);
        EXPECT_EQ(c.Skinned ? 1 : 0, listed);
        form.reset();
        gui::PumpFor(30);
    }
    DestroyWindow(other);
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

// Skinning that fails inside the hook: the answer of the hook below still
// comes back, no box is shown from inside the hook, and the failures of one
// loaded skin make one report naming the skin, shown from the message loop:
// not one per failing activation (its own box, activated through the
// failing hook, included), however often a dialog is opened again. A skin
// loaded again is reported again, once.
TEST(CreationHook, AFailureToSkinIsReportedOncePerSkinAfterTheHookReturned)
{
    EarlierHook = SetWindowsHookExW(WH_CBT, RefusingHook, nullptr, GetCurrentThreadId());
    ASSERT_NE(nullptr, EarlierHook);
    {
        THooked hooked("Basalt");
        const String report =
            "the window cannot be skinned\r\n\r\nSkin: " + hooked.Manager->Library().PackedFileName("Basalt");
        gui::MessageBoxAnswers restore;   // puts the earlier box hook back at the end
        // Each report is a real box, answered once it shows; its activation
        // goes through the failing hook.
        static const auto reportBox = [] { return FindWindowW(L"#32770", L"Report"); };
        static std::vector<gui::MessageBoxAnswers::Box> shown;
        static bool boxLeftOpen;
        shown.clear();
        boxLeftOpen = false;
        Application->MessageBoxHook = [](const String& Text, const String& Caption, UINT Flags) {
            shown.push_back({Text, Caption, Flags});
            // Bounded: a report after every report would go on for ever.
            if (shown.size() > 3)
                return IDOK;
            const UINT_PTR timer = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) {
                if (HWND box = reportBox())
                    PostMessageW(box, WM_COMMAND, IDOK, 0);
            });
            gui::ModalBound bound(BoxBoundMs);
            const int answer = MessageBoxW(nullptr, L"The window cannot be skinned", L"Report", Flags);
            KillTimer(nullptr, timer);
            boxLeftOpen = boxLeftOpen || bound.Fired();
            return answer;
        };
        BeforeHookSkins = [](HWND) { throw Exception("the window cannot be skinned"); };
        const auto make = [](const wchar_t* Class, const wchar_t* Name) {
            return CreateWindowExW(0, Class, Name, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        };
        // A menu window: the refusal of the hook below stands, and an
        // accepted one is made unskinned.
        EXPECT_EQ(nullptr, make(L"#32768", L"refused"));
        HWND menuWnd = make(L"#32768", L"accepted");
        ASSERT_NE(nullptr, menuWnd);
        EXPECT_EQ(nullptr, GetSubclassObject(menuWnd));
        EXPECT_TRUE(MenuWrappers.empty());
        // A dialog shown and activated, and so failing: it stays unskinned.
        const auto failingDialog = [] {
            TTemplate t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, L"Failing", 120, 60);
            HWND dlg = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), t.Get(), nullptr, DialogProc, 0);
            EXPECT_NE(nullptr, dlg);
            ShowWindow(dlg, SW_SHOW);
            SetActiveWindow(dlg);
            EXPECT_EQ(dlg, GetActiveWindow());
            EXPECT_EQ(nullptr, FindDialogProvider(dlg));
            return dlg;
        };
        // Such a dialog Times times, each given to the message loop (and any
        // report's box answered), then closed.
        const auto activateDialog = [&](int Times) {
            for (int i = 0; i < Times; ++i) {
                HWND dlg = failingDialog();
                gui::PumpFor(100);
                gui::PumpUntil([] { return !reportBox(); }, 5000);
                DestroyWindow(dlg);
            }
        };
        // An activation failing as well, before the message loop runs.
        HWND dlg = failingDialog();
        ASSERT_NE(nullptr, dlg);
        EXPECT_TRUE(shown.empty()) << "a box was shown from inside the hook";

        // One report for the three failures and those of its own box, from
        // the message loop, naming the skin.
        gui::PumpUntil([] { return !shown.empty() && !reportBox(); }, 10000);
        gui::PumpFor(200);
        DestroyWindow(dlg);
        ASSERT_EQ(1u, shown.size());
        EXPECT_EQ(report, shown[0].Text);
        EXPECT_EQ(static_cast<UINT>(MB_ICONSTOP), shown[0].Flags & MB_ICONMASK);
        EXPECT_FALSE(boxLeftOpen) << "the report's box was not answered: ended after " << BoxBoundMs << " ms";

        // The dialog opened again and again: no further box for this skin.
        activateDialog(3);
        HWND other = make(L"STATIC", L"other");
        ShowWindow(other, SW_SHOW);
        SetActiveWindow(other);
        gui::PumpFor(200);
        EXPECT_EQ(1u, shown.size()) << "a box for each failing activation";
        DestroyWindow(other);

        // The skin loaded again: its failures are reported again, once.
        hooked.Manager->SetSkinName("Basalt");
        activateDialog(3);
        gui::PumpFor(200);
        ASSERT_EQ(2u, shown.size()) << "the skin loaded again was not reported once";
        EXPECT_EQ(report, shown[1].Text);
        EXPECT_FALSE(boxLeftOpen) << "the report's box was not answered: ended after " << BoxBoundMs << " ms";
        BeforeHookSkins = nullptr;
        DestroyWindow(menuWnd);
    }
    UnhookWindowsHookEx(EarlierHook);
    EarlierHook = nullptr;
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
    const auto round = [&](int) {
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
    // Five rounds first for the caches, fonts and brushes made once.
    EXPECT_TRUE(gdi::StaysFlat(5, 200, round));
    // Only live records: the form's provider, every dialog and menu being closed.
    ASSERT_TRUE(ProviderList);
    EXPECT_EQ(1u, ProviderList->size());
    EXPECT_EQ(0, DialogProviders());
    EXPECT_TRUE(MenuWrappers.empty()) << MenuWrappers.size() << " entries";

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
