// The dialog provider: the dialog wrapper, the wrapping of a dialog's
// children by their window class, and the list of providers.
#include "skin/windows/zqProvider.h"

#include <algorithm>
#include <cctype>

#include <commctrl.h>

#include "framework/Form.h"
#include "framework/MessageWindow.h"
#include "skin/behaviour/qCommonData.h"
#include "skin/behaviour/qControlTree.h"
#include "skin/behaviour/qSkinMessages.h"
#include "skin/behaviour/qSkinManager.h"
#include "skin/windows/qSkinProvider.h"
#include "skin/windows/zqBtnWnd.h"
#include "skin/windows/zqCheckBoxWnd.h"
#include "skin/windows/zqComboBoxWnd.h"
#include "skin/windows/zqEditWnd.h"
#include "skin/windows/zqGroupBoxWnd.h"
#include "skin/windows/zqListViewWnd.h"
#include "skin/windows/zqSizerWnd.h"
#include "skin/windows/zqSpinWnd.h"
#include "skin/windows/zqStaticWnd.h"
#include "skin/windows/zqToolBarWnd.h"
#include "skin/windows/zqTreeViewWnd.h"

// Null until NewListedProvider makes the first provider; FreeProviderList resets it.
std::unique_ptr<std::vector<TzqProvider*>> ProviderList;
// Counts "combolbox" children wrapped during one InitDialog: it is reset before the children are
// wrapped and read once afterwards.
int ComboListCount = 0;

namespace {

// Set while FreeProviderList walks the list by index.
bool ProviderListWalk = false;

}   // namespace

void ForgetProvider(TzqProvider* Provider)
{
    if (!ProviderList)
        return;
    // Erasing during FreeProviderList's walk would shift entries under its index; nulling keeps
    // the indices, and the walk skips null entries.
    if (ProviderListWalk) {
        // The walk goes on by index: the entry is only emptied.
        std::replace(ProviderList->begin(), ProviderList->end(), Provider, static_cast<TzqProvider*>(nullptr));
        return;
    }
    // Out of the list at once: a program that opens many dialogs keeps no
    // record of the closed ones.
    ProviderList->erase(std::remove(ProviderList->begin(), ProviderList->end(), Provider), ProviderList->end());
}

namespace {

constexpr UINT FreeProviderMessage = WM_APP + 0x144;

// Dialog providers waiting for their posted free. Those still waiting when
// the program ends are freed then (their wrappers are detached already).
struct TPendingFrees {
    // Entries added by ScheduleProviderFree, in order; the destructor deletes those left at static
    // destruction.
    std::vector<TzqProvider*> Items;
    ~TPendingFrees()
    {
        for (TzqProvider* provider : Items)
            delete provider;
    }
    // Removes one entry and reports whether it was there, so the free window deletes a provider
    // only while it is still pending, and only once.
    bool Take(TzqProvider* Provider)
    {
        const auto it = std::find(Items.begin(), Items.end(), Provider);
        if (it == Items.end())
            return false;
        Items.erase(it);
        return true;
    }
};
TPendingFrees PendingFrees;

// The window that frees a dialog's provider once the message under way is over.
THiddenWindow& FreeWindow()
{
    // A function-local static, so the window is made at first use; any other message gets the
    // default handling.
    static THiddenWindow window([](TMessage& Message) {
        if (Message.Msg != FreeProviderMessage) {
            Message.Result = DefWindowProcW(nullptr, Message.Msg, Message.WParam, Message.LParam);
            return;
        }
        auto* provider = reinterpret_cast<TzqProvider*>(Message.LParam);
        if (PendingFrees.Take(provider))
            delete provider;
    });
    return window;
}

String LowerClassName(HWND Wnd)
{
    char name[128] = {};
    // The class name is read as ANSI into 128 characters and lowercased, so the class comparisons
    // in SubclassDialogChild ignore case.
    GetClassNameA(Wnd, name, sizeof(name));
    String s = name;
    std::transform(s.begin(), s.end(), s.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

TPoint WindowSizeOf(HWND Wnd)
{
    RECT r{};
    // Screen coordinates; only width and height are used.
    GetWindowRect(Wnd, &r);
    return TPoint{r.right - r.left, r.bottom - r.top};
}

bool SizeIs(TPoint S, int W, int H)
{
    return S.x == W && S.y == H;
}

}   // namespace

void ScheduleProviderFree(TzqProvider* Provider)
{
    // Nothing for null or for a provider already pending, so none is queued or posted twice.
    if (!Provider || ProviderFreePending(Provider))
        return;
    // Out of the list first, so FreeProviderList never meets it again; pushed before the post, so
    // the handler finds its entry.
    ForgetProvider(Provider);
    PendingFrees.Items.push_back(Provider);
    PostMessageW(FreeWindow().Handle(), FreeProviderMessage, 0, reinterpret_cast<LPARAM>(Provider));
}

bool ProviderFreePending(TzqProvider* Provider)
{
    return std::find(PendingFrees.Items.begin(), PendingFrees.Items.end(), Provider) != PendingFrees.Items.end();
}

void FreeProviderList()
{
    if (!ProviderList)
        return;
    // Each destructor empties its entry: the list is walked by index.
    ProviderListWalk = true;
    // The size is read again on each pass; entries emptied by destructors or by
    // ScheduleProviderFree are skipped.
    for (std::size_t i = 0; i < ProviderList->size(); ++i) {
        TzqProvider* provider = (*ProviderList)[i];
        if (!provider)
            continue;
        if (provider->Owner()) {
            delete provider;   // a form's: it holds no window hook of its own
            continue;
        }
        // A dialog's wrappers may be inside a message of their windows (the
        // skin removed from a dialog's own handler): they let go of the
        // windows now, and the objects are freed after the message.
        provider->DetachWindows();
        ScheduleProviderFree(provider);
    }
    // The walk flag drops before the list goes, so later ForgetProvider calls find no list and
    // return.
    ProviderListWalk = false;
    ProviderList.reset();
}

void TzqProvider::DetachWindows()
{
    // Children not yet detached are taken off their windows without being freed and without a
    // frame refresh; ChildWrappers keeps owning the objects.
    for (auto& wrapper : ChildWrappers) {
        TzqMainWnd* object = wrapper.get();
        if (object && !object->Detached)
            DetachSubclass(object->WndHandle, false, false, object);
    }
    // The dialog's frame is given back first, then its subclass is detached with the frame
    // refreshed.
    if (DialogWrapper && !DialogWrapper->Detached) {
        DialogWrapper->GiveBackFrame();
        TzqMainWnd* object = DialogWrapper.get();
        DetachSubclass(object->WndHandle, false, true, object);
    }
}

TzqProvider* NewListedProvider(TComponent* Owner)
{
    if (!ProviderList)
        ProviderList = std::make_unique<std::vector<TzqProvider*>>();
    auto* provider = new TzqProvider(Owner);
    ProviderList->push_back(provider);
    return provider;
}

TzqProvider::TzqProvider(TComponent* AOwner) : TComponent(AOwner) {}

TzqProvider::~TzqProvider()
{
    ForgetProvider(this);
    // Children first: they paint over the dialog's cache.
    ChildWrappers.clear();
    DialogWrapper.reset();
}

void TzqProvider::AttachToForm(TCustomForm* Form)
{
    FormProvider = new TqSkinProvider(Form);
}

void MakeDialogWrapper(HWND Handle, TzqMainWndPtr<TzqDialogWnd>& Wrapper)
{
    TqSkinManager* manager = TqSkinManager::DefaultManager();
    // With an active default manager, flat scroll bars are turned off and a detached wrapper is
    // replaced, while an attached one is kept; without one, the wrapper is freed and flat scroll
    // bars come back.
    if (manager && manager->Active()) {
        UninitializeFlatSB(Handle);
        if (Wrapper && Wrapper->Detached)
            Wrapper.reset();
        if (!Wrapper) {
            Wrapper.reset(TzqMainWnd::Create<TzqDialogWnd>(Handle, false, "DIALOG", manager, nullptr));
            // The dialog's frame is DIALOG's; FORM's when DIALOG cannot draw one.
            Wrapper->SkinData->FrameFallback = "FORM";
        }
    } else {
        Wrapper.reset();
        InitializeFlatSB(Handle);
    }
}

bool TzqProvider::InitDialog(HWND Handle)
{
    // Both are set before any early return, so a dialog that is not wrapped still has no child
    // wrappers.
    DialogHandle = Handle;
    ChildWrappers.clear();
    TqSkinManager* manager = TqSkinManager::DefaultManager();
    // True without wrapping when a wrapper exists, no manager is active, or the class is neither
    // "#32770" nor "TMessageForm"; false only when WrapChildren fails.
    if (DialogWrapper || !manager || !manager->Active())
        return true;
    char name[128] = {};
    GetClassNameA(Handle, name, sizeof(name));
    if (String(name) != "#32770" && String(name) != "TMessageForm")
        return true;
    MakeDialogWrapper(Handle, DialogWrapper);
    if (!DialogWrapper)
        return true;
    DialogWrapper->Provider = this;
    // -1 in both means no requested position; if only one is set, the dialog still moves to both
    // values.
    if (RequestedDialogX != -1 || RequestedDialogY != -1)
        SetWindowPos(Handle, nullptr, RequestedDialogX, RequestedDialogY, 0, 0,
                     SWP_NOSIZE | SWP_NOREDRAW | SWP_NOOWNERZORDER);
    ComboListCount = 0;
    if (!WrapChildren(Handle)) {
        ForgetProvider(this);
        return false;
    }
    DialogWrapper->InitFrame();
    // Exactly three drop-down lists among the children set DialogKind to 1.
    if (ComboListCount == 3)
        DialogKind = 1;
    // Sent after InitFrame, with the manager in LParam.
    SendSkinCommand(Handle, scmSkinLoaded, reinterpret_cast<LPARAM>(manager));
    return true;
}

void TzqProvider::DialogGone()
{
    ScheduleProviderFree(this);
}

bool TzqProvider::WrapChildren(HWND Wnd)
{
    // Depth first: a child's own children are wrapped before it, only windows with WS_CHILD are
    // wrapped, and the first failure ends the walk with false.
    for (HWND child = GetTopWindow(Wnd); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!WrapChildren(child))
            return false;
        if ((GetWindowLongPtrW(child, GWL_STYLE) & WS_CHILD) && !SubclassDialogChild(child))
            return false;
    }
    return true;
}

template <class T>
T* TzqProvider::Wrap(HWND Child, const String& Section)
{
    // The dialog wrapper's manager when it has skin data, else the default manager.
    TqSkinManager* manager = DialogWrapper && DialogWrapper->SkinData ? DialogWrapper->SkinData->SkinManager()
                                                                         : TqSkinManager::DefaultManager();
    // The flag is raised around Create and restored to its earlier value on return or exception,
    // so a nested wrap leaves the outer value in place.
    const bool was = SubclassInDialog;
    SubclassInDialog = true;
    TzqMainWndPtr<T> wrapper;
    try {
        wrapper.reset(TzqMainWnd::Create<T>(Child, true, Section, manager, nullptr));
    } catch (...) {
        SubclassInDialog = was;
        throw;
    }
    SubclassInDialog = was;
    // Geometry is read after creation; ChildWrappers owns the object, so the returned pointer
    // stays valid while the provider holds it.
    ReadWindowGeometry(Child, wrapper.get());
    T* result = wrapper.get();
    ChildWrappers.emplace_back(wrapper.release());
    return result;
}

bool TzqProvider::SubclassDialogChild(HWND Child)
{
    // A window that answers nonzero to scmIsSkinned is left as it is and counts as success.
    if (!Child || SendSkinCommand(Child, scmIsSkinned, 0) != 0)
        return true;
    const String cls = LowerClassName(Child);
    const DWORD s = static_cast<DWORD>(GetWindowLongPtrW(Child, GWL_STYLE));
    const TPoint size = WindowSizeOf(Child);
    if (cls == "static") {
        // Statics of the exact sizes listed are tested before the style bits; some are wrapped,
        // others only change DialogKind, and one group also switches the dialog's section to FORM.
        if (SizeIs(size, 152, 49)) {
            Wrap<TzqStaticWnd>(Child, "CHECKBOX");
        } else if (SizeIs(size, 150, 37)) {
            DialogKind = 1;
        } else if (SizeIs(size, 192, 189) || SizeIs(size, 210, 140) || SizeIs(size, 12, 189) ||
                   SizeIs(size, 210, 46) || SizeIs(size, 60, 42)) {
            DialogKind = 3;
            if (DialogWrapper && DialogWrapper->SkinData)
                DialogWrapper->SkinData->SetSkinSection("FORM");
        } else if ((s & 3) == 3) {
            Wrap<TzqIconWnd>(Child, "CHECKBOX");
        } else if ((s & 0xE) == 0xE || (s & 0xD) == 0xD || (s & 0x1F) == 5 || (s & 0x1F) == 6) {
            // Bitmaps, enhanced metafiles and grey or white rectangles keep their look.
        } else {
            Wrap<TzqStaticWnd>(Child, "CHECKBOX");
        }
    } else if (cls == "#32770") {
        Wrap<TzqTransPanelWnd>(Child, "CHECKBOX");
    } else if (cls == "button") {
        // The group-box test comes first; the check-box tests follow, and any other button gets
        // the plain button subclass.
        if ((s & 7) == 7)
            Wrap<TzqGroupBoxWnd>(Child, "GROUPBOX");
        else if ((s & 3) == 3 || (s & 2) || (s & 5) == 5 || (s & 9) == 9 || (s & 4))
            Wrap<TzqCheckBoxWnd>(Child, "CHECKBOX");
        else
            Wrap<TzqBtnWnd>(Child, "BUTTON");
    } else if (cls == "combobox" || cls == "comboboxex32") {
        Wrap<TzqComboBoxWnd>(Child, "COMBOBOX");
    } else if (cls == "combolbox") {
        Wrap<TzqEditWnd>(Child, "COMBOBOX");
        ++ComboListCount;
    } else if (cls == "scrollbar") {
        Wrap<TzqSizerWnd>(Child, "CHECKBOX");
    } else if (cls == "systabcontrol32") {
        // A tab control of exactly 470x349 fails the whole wrap.
        if (SizeIs(size, 470, 349))
            return false;
    } else if (cls == "syslistview32") {
        Wrap<TzqListViewWnd>(Child, "EDIT");
    } else if (cls == "msctls_updown32") {
        Wrap<TzqSpinWnd>(Child, "SPEEDBUTTON_SMALL")->PaintOffsetX = 2;
    } else if (cls == "listbox" || cls == "edit") {
        Wrap<TzqEditWnd>(Child, "EDIT");
    } else if (cls == "link window") {
        Wrap<TzqLinkWnd>(Child, "CHECKBOX");
    } else if (cls == "toolbarwindow32") {
        Wrap<TzqToolBarWnd>(Child, (s & 0x200) ? "BAR" : "CHECKBOX");
    } else if (cls == "systreeview32") {
        Wrap<TzqTreeViewWnd>(Child, "EDIT");
    } else if (cls.find("shbrowseforfolder") != String::npos) {
        Wrap<TzqTransPanelWnd>(Child, "CHECKBOX");
    }
    // Classes matched by none of the tests are left unwrapped and count as success.
    return true;
}
