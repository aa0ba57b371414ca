// The creation hook and the decisions it takes.
#include "skin/windows/zqSkinHook.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>
#include <unordered_set>

#include "framework/Application.h"
#include "framework/Form.h"
#include "framework/Screen.h"
#include "framework/WindowHooks.h"
#include "skin/behaviour/qControlTree.h"
#include "skin/behaviour/qShowCover.h"
#include "skin/behaviour/qShowHold.h"
#include "skin/behaviour/qManagerHooks.h"
#include "skin/behaviour/qSkinManager.h"
#include "skin/behaviour/qSkinMessageGuard.h"
#include "skin/windows/qSkinProvider.h"
#include "skin/windows/qSkinableMenus.h"
#include "skin/windows/zqMnuWnd.h"
#include "skin/windows/zqProvider.h"

std::function<void(HWND Wnd)> BeforeHookSkins;

namespace {

HHOOK HookHandle = nullptr;

// Hands the exception being handled to the default manager's skin error
// report: a box naming the skin, shown from the message loop once the hook
// has returned, and one per loaded skin, so that a failure at every
// activation (a dialog opened again and again, the report's own box
// activated through this hook) gives no further box.
void NoteHookFailure()
{
    if (TqSkinManager* manager = TqSkinManager::DefaultManager())
        manager->Hooks().SkinErrorOnce(skinguard::CurrentErrorText());
}

bool IsSkinnedWindow(HWND Wnd)
{
    return SendSkinCommand(Wnd, scmIsSkinned, 0) != 0;
}

// Children of skinned dialogs whose creation is under way, each watched by
// a link in front of its window procedure until its WM_CREATE has run.
std::unordered_map<HWND, TWindowHook>& CreationWatches()
{
    static std::unordered_map<HWND, TWindowHook> watches;
    return watches;
}

// Top-level system dialogs of the thread, each watched from its creation
// by a link that holds it off the screen whenever it shows.
std::unordered_map<HWND, TWindowHook>& ShowWatches()
{
    static std::unordered_map<HWND, TWindowHook> watches;
    return watches;
}

// The program's main form is covered as it first shows, at the program's
// start, until it has painted; it is skinned only once it is activated,
// after it shows.
void CoverFormShowing(TCustomForm* Form)
{
    static std::unordered_set<HWND> shown;
    RECT place{};
    if (Form == Application->MainForm && !WindowHeld(Form->Handle()) && shown.insert(Form->Handle()).second &&
        GetWindowRect(Form->Handle(), &place))
        CoverWhileShowing(Form->Handle(), place);
}

// A form shown modally is held off the screen until it has painted: its
// modal loop tells when the thread is idle. It is held before its OnShow,
// which may show its window itself.
void HoldModalForm(TCustomForm* Form)
{
    HoldWhileShowing(Form->Handle());
}

// The thread's message loop is idle: whatever waited for its paints shows.
void ShowPaintedWindows()
{
    CoveredWindowPainted();
    HeldWindowsPainted();
}

// A modal system dialog (a message box, a file dialog) is held off the
// screen each time it shows, until it and its controls have painted. It is
// modal when its owner is disabled as it shows (the system's modal loop
// disables the owner before it shows the dialog); a modeless dialog shows
// as it paints, as every modeless window does. The watch goes with the
// window.
void HoldDialogShowings(HWND Dialog)
{
    ShowWatches()[Dialog] = HookWndProc(Dialog, [Dialog](TMessage& Message, const TCallPrevious& Previous) {
        if (Message.Msg == WM_SHOWWINDOW && Message.WParam != 0 && !IsWindowVisible(Dialog)) {
            const HWND owner = GetWindow(Dialog, GW_OWNER);
            if (owner != nullptr && !IsWindowEnabled(owner))
                HoldWhileShowing(Dialog);
        }
        const HWND dialog = Dialog;
        const bool destroyed = Message.Msg == WM_NCDESTROY;
        Previous(Message);
        if (destroyed)
            ShowWatches().erase(dialog);
    });
}

// Installer of the manager: sets or removes the hook for the calling thread.
void SetCreationHook(TqSkinManager*, bool Install)
{
    if (Install) {
        if (!HookHandle)
            HookHandle = SetWindowsHookExW(WH_CBT, SkinHookProc, nullptr, GetCurrentThreadId());
        FormShowHook = CoverFormShowing;
        BeforeModalShowHook = HoldModalForm;
        Application->IdleHook = ShowPaintedWindows;
        return;
    }
    FormShowHook = nullptr;
    BeforeModalShowHook = nullptr;
    Application->IdleHook = nullptr;
    ReleaseHeldWindows();
    ClearMenuWrappers();
    CreationWatches().clear();
    ShowWatches().clear();
    if (HookHandle)
        UnhookWindowsHookEx(HookHandle);
    HookHandle = nullptr;
    FreeProviderList();
}

}   // namespace

HHOOK CreationHookHandle()
{
    return HookHandle;
}

void EnableDialogSkinning()
{
    TqSkinManager::CreationHookHandler = SetCreationHook;
}

String GetWindowClassName(HWND Wnd)
{
    char name[128] = {};
    GetClassNameA(Wnd, name, sizeof(name));
    return name;
}

namespace {

String Lower(String S)
{
    std::transform(S.begin(), S.end(), S.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
    return S;
}

}   // namespace

bool HasChildOfClass(HWND Wnd, const String& Name)
{
    for (HWND child = GetTopWindow(Wnd); child; child = GetWindow(child, GW_HWNDNEXT))
        if (Lower(GetWindowClassName(child)) == Name || HasChildOfClass(child, Name))
            return true;
    return false;
}

TzqProvider* FindDialogProvider(HWND Wnd)
{
    if (!ProviderList)
        return nullptr;
    for (TzqProvider* provider : *ProviderList)
        if (provider && provider->DialogHandle == Wnd)
            return provider;
    return nullptr;
}

int CountVisibleDialogs()
{
    int n = 0;
    if (ProviderList)
        for (TzqProvider* provider : *ProviderList)
            n += provider && provider->DialogWrapper && IsWindowVisible(provider->DialogWrapper->WndHandle);
    return n;
}

TCustomForm* FindFormByHandle(HWND Wnd)
{
    for (int i = 0; i < Screen->CustomFormCount(); ++i) {
        TCustomForm* form = Screen->CustomForms(i);
        if (form->HandleAllocated() && form->Handle() == Wnd)
            return form;
        for (int j = 0; form->FormStyle() == fsMDIForm && j < form->MDIChildCount(); ++j)
            if (TCustomForm* child = form->MDIChildren(j); child->Handle() == Wnd)
                return child;
    }
    return nullptr;
}

namespace {

// The provider of a dialog that is skinned now (its wrapper in place).
TzqProvider* SkinnedDialogProvider(HWND Dialog)
{
    TzqProvider* provider = Dialog ? FindDialogProvider(Dialog) : nullptr;
    return provider && provider->DialogWrapper && !provider->DialogWrapper->Detached ? provider : nullptr;
}

// A child of a skinned dialog is wrapped as soon as it is whole: at the
// hook's HCBT_CREATEWND it has neither its size nor its control state yet
// (the system's file dialog makes its view, list and size grip after it was
// activated and skinned). The watch goes at the end of WM_CREATE, or with
// the window when its creation fails.
void WrapWhenCreated(HWND Child)
{
    CreationWatches()[Child] = HookWndProc(Child, [Child](TMessage& Message, const TCallPrevious& Previous) {
        Previous(Message);
        if (Message.Msg != WM_CREATE && Message.Msg != WM_NCDESTROY)
            return;
        const bool created = Message.Msg == WM_CREATE && Message.Result != -1;
        const HWND child = Child;
        CreationWatches().erase(child);
        // The dialog may have lost its skin meanwhile; the class table
        // decides, and a child already skinned is left alone.
        if (created && (GetWindowLongPtrW(child, GWL_STYLE) & WS_CHILD))
            if (TzqProvider* provider = SkinnedDialogProvider(GetAncestor(child, GA_ROOT)))
                provider->SubclassDialogChild(child);
    });
}

}   // namespace

bool SkinDialogWindow(HWND Wnd)
{
    TqSkinManager* manager = TqSkinManager::DefaultManager();
    if (!Wnd || IsSkinnedWindow(Wnd) || !manager || FindDialogProvider(Wnd))
        return false;
    TCustomForm* form = FindFormByHandle(Wnd);
    const String cls = GetWindowClassName(Wnd);
    // System windows of the input method and of OLE are never skinned.
    if (cls == "TApplication" || cls == "TQRStandardPreview" || cls == "IME" || cls == "OleMainThreadWndClass")
        return false;
    const TzqSkinningRules rules = manager->SkinningRules;
    if (form) {
        const bool messageForm = cls == "TMessageForm";
        if (messageForm && !(rules & srStdDialogs))
            return false;
        if (!messageForm && (!(rules & srStdForms) || form->Caption() == "Mgn" || form->Caption() == "Calculator"))
            return false;
        TzqProvider* provider = NewListedProvider(form);
        provider->AttachToForm(form);
        if (messageForm && provider->FormProvider)
            provider->FormProvider->MakeSkinMenu = false;
        return true;
    }
    if (!(rules & srStdDialogs))
        return false;
    if (CountVisibleDialogs() > 0 && !HasChildOfClass(Wnd, "toolbarwindow32"))
        return false;
    TzqProvider* provider = NewListedProvider(nullptr);
    // A provider that wrapped nothing (a window of another class, or a
    // refused dialog) is not kept: it would outlive its window, and a later
    // window given the same handle would count as handled.
    if (!provider->InitDialog(Wnd) || !provider->DialogWrapper)
        delete provider;
    return true;
}

LRESULT CALLBACK SkinHookProc(int Code, WPARAM WParam, LPARAM LParam)
{
    const LRESULT result = CallNextHookEx(HookHandle, Code, WParam, LParam);
    try {
        if (Code == HCBT_CREATEWND) {
            const HWND wnd = reinterpret_cast<HWND>(WParam);
            TqSkinManager* manager = TqSkinManager::DefaultManager();
            if (manager && GetWindowClassName(wnd) == "#32768" && !IsSkinnedWindow(wnd)) {
                if (BeforeHookSkins)
                    BeforeHookSkins(wnd);
                // Made before its entry: a subclass that cannot be made leaves none.
                TzqMnuWnd* wrapper = TzqMainWnd::Create<TzqMnuWnd>(wnd, false, "MAINMENU", manager, nullptr);
                MenuWrappers.push_back(wrapper);
            } else if (manager && result == 0) {
                // A window refused by an earlier hook is freed without WM_NCDESTROY: it is not watched.
                const CREATESTRUCTW* cs = reinterpret_cast<const CBT_CREATEWNDW*>(LParam)->lpcs;
                if ((cs->style & WS_CHILD) && cs->hwndParent &&
                    SkinnedDialogProvider(GetAncestor(cs->hwndParent, GA_ROOT)))
                    WrapWhenCreated(wnd);
                else if (!(cs->style & WS_CHILD) && (manager->SkinningRules & srStdDialogs) &&
                         GetWindowClassName(wnd) == "#32770")
                    HoldDialogShowings(wnd);
            }
        } else if (Code == HCBT_SETFOCUS && result == 0) {
            CoverFocusChanging(reinterpret_cast<HWND>(WParam));
        } else if (Code == HCBT_ACTIVATE && WParam) {
            const HWND wnd = reinterpret_cast<HWND>(WParam);
            if (BeforeHookSkins)
                BeforeHookSkins(wnd);
            SkinDialogWindow(wnd);
        }
    } catch (...) {
        // Nothing leaves a hook procedure; the window stays unskinned and
        // the failure is reported after the hook has returned.
        try {
            NoteHookFailure();
        } catch (...) {
        }
    }
    return result;
}
