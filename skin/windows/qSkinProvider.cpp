// The form skin provider: construction and destruction, its properties, and
// the preparation for a skin (InitSkin).
#include "skin/windows/qSkinProvider.h"

#include <commctrl.h>

#include "framework/Application.h"
#include "skin/behaviour/qControlTree.h"
#include "skin/behaviour/qSkinBroadcasts.h"
#include "skin/behaviour/qSkinManager.h"
#include "skin/behaviour/qSkinMessageGuard.h"
#include "skin/paint/qSkinPaint.h"
#include "skin/windows/zqCtrlAdapter.h"
#include "skin/windows/qMDIForm.h"
#include "skin/windows/qFrameDrag.h"

namespace {

// The control kind of a form provider's skin state.
constexpr int FormControlKind = 224;

// Whether Form owns a provider other than Provider.
bool FormHasOtherProvider(TCustomForm* Form, const TqSkinProvider* Provider)
{
    // Any provider owned by the form other than this one counts, whichever of them was made first.
    for (int i = 0; i < Form->ComponentCount(); ++i) {
        auto* other = dynamic_cast<TqSkinProvider*>(Form->Components(i));
        if (other != nullptr && other != Provider)
            return true;
    }
    return false;
}

}   // namespace

// The parts are built before the body runs, each holding the provider as its site, so FForm and
// the skin state are not yet set while they are constructed.
TqSkinProvider::TqSkinProvider(TComponent* AOwner)
    : TqProviderSite(AOwner), FGeometry(std::make_unique<TqFrameGeometry>(*this)),
      FFrame(std::make_unique<TqFrameCache>(*this)), FRegion(std::make_unique<TqFormRegion>(*this)),
      FButtons(std::make_unique<TqTitleButtonBar>(*this)), FMenus(std::make_unique<TqProviderMenus>(*this)),
      FMdi(std::make_unique<TqProviderMdi>(*this)), FMdiCommands(std::make_unique<TqMdiCommands>(*this)),
      FMessages(std::make_unique<TqProviderMessages>(*this))
{
    FForm = GetOwnerForm(this);
    FSkinData = std::make_unique<TqCommonData>(this, true);
    FSkinData->SetSkinSection("FORM");
    // A form given a section of its own keeps FORM's frame when that
    // section cannot draw one.
    FSkinData->FrameFallback = "FORM";
    FSkinData->ControlKind = FormControlKind;
    FTitleIcon = std::make_unique<TqTitleIcon>();
    FTitleButtons = std::make_unique<TqTitleButtons>(this);
    // With FForm cleared this provider stays inert: no hook is made, and InitSkin and
    // CreateAdapter return at once.
    if (FForm != nullptr && FormHasOtherProvider(FForm, this))
        FForm = nullptr;   // the form is skinned by its first provider only
    if (FForm != nullptr && !IsDesigning()) {
        // Makes the first InitSkin that sees a loaded skin attach an MDI form's client; later
        // calls skip it.
        FFirstInitPending = true;
        // Each message of the form goes through GuardSkinMessage with the manager and the window;
        // it runs either Dispatch on the message handlers or CallPrevious, and which one is its
        // choice.
        FHook = HookWindowProc(FForm, [this](TMessage& Message, const TCallPrevious&) {
            GuardSkinMessage(Manager(), FormWnd(), Message, [&] { FMessages->Dispatch(Message); },
                             [&] { CallPrevious(Message); });
        });
        AddHookedForm(FForm);
        TqStateFlag::Changed();   // the form answers for its background from now on
        FFormActive = true;
        TqProviderMenus::SetMenuBarLookup();
    }
    // Prepares for the skin at once when an active manager is already there; otherwise Loaded or a
    // skin command does it later.
    AfterConstruction();
}

TqSkinProvider::~TqSkinProvider()
{
    TqFrameDrag::Forget(this);
    if (FForm != nullptr && !IsDesigning()) {
        RemoveHookedForm(FForm);
        // A child's menu shows in its MDI form's menu line: that is painted
        // again without it.
        if (FMdi->IsChild() && FForm->Menu() != nullptr && MdiParentProvider != nullptr &&
            !MdiParentProvider->FormGoing() && MdiParentProvider->FormWnd() != nullptr)
            MdiParentProvider->RefreshFrame();
        // A form being destroyed is past its controls' part (the provider is
        // freed as one of its components): its link went with it.
        const bool formAlive = !FForm->IsDestroying();
        // The link is removed before the native frame is given back, so the repaint that causes
        // reaches the form's own procedure and not this provider.
        FHook.Remove();
        if (formAlive)
            GiveBackNativeFrame();
        FMdi->ForgetGlobals();
        FMdiCommands->HideIcons();
        FSystemMenu.reset();
        FFrame->ForgetTitleArea();
        // The controls of a form that stays get their own look back.
        if (FAdapter && formAlive)
            FAdapter->RestoreLook = true;
    }
    // The program-wide pointers are cleared so no other provider reaches this one once it is
    // freed; these run for an inert provider too.
    if (MaximizedChildProvider == this)
        MaximizedChildProvider = nullptr;
    if (MdiParentProvider == this)
        MdiParentProvider = nullptr;
    FMdi->Attach(false);
    // The skin state is reset last, after the adapter and scroll window, since the parts read it
    // through SkinData.
    FAdapter.reset();
    FreeScrollWnd();
    FTitleButtons.reset();
    FTitleIcon.reset();
    FSkinData.reset();
}

void TqSkinProvider::GiveBackNativeFrame()
{
    // The form stays: it gets the platform's caption buttons and frame back
    // and loses the skin's region, as when the skin is removed.
    if (!FForm->HandleAllocated())
        return;
    FButtons->RestoreSysMenuStyle();
    SetWindowRgn(FForm->Handle(), nullptr, TRUE);
    // RDW_FRAME with RDW_INVALIDATE makes the system send WM_NCPAINT, so the platform's frame is
    // drawn again over the skin's.
    RedrawWindow(FForm->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void TqSkinProvider::AfterConstruction()
{
    TqSkinManager* manager = Manager();
    if (manager != nullptr && manager->Active() && !IsDesigning())
        InitSkin();
}

void TqSkinProvider::Loaded()
{
    TComponent::Loaded();
    // Nothing is done without a manager, at design time or when not skinned.
    if (Manager() == nullptr || IsDesigning() || !Skinned())
        return;
    CreateAdapter();
    InitSkin();
    if (FSystemMenu)
        FSystemMenu->UpdateItems();
    if (TqMDIForm* mdi = FMdi->MDIForm())
        mdi->EnsureClientAttached();
    // Each button's mask: -1 when it does not use skin data, else TITLEBUTTON of GLOBALINFO first,
    // then of the form's section; for example GlobalMask -1 and FormMask 3 give 3, and both -1
    // leave -1.
    for (int i = 0; i < FTitleButtons->Count(); ++i) {
        TqTitleButton* button = FTitleButtons->Items(i);
        if (!button->UseSkinData) {
            button->Data.MaskIndex = -1;
            continue;
        }
        button->Data.MaskIndex = GlobalMask("TITLEBUTTON");
        if (button->Data.MaskIndex < 0)
            button->Data.MaskIndex = FormMask("TITLEBUTTON");
    }
}

void TqSkinProvider::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    // The destructor resets the skin state last; notifications arriving after that are ignored.
    if (FSkinData == nullptr)
        return;
    if (auto* manager = dynamic_cast<TqSkinManager*>(AComponent)) {
        // An inserted manager is taken only when the state has none of its own; a removed one is
        // forgotten only when it is that own manager.
        if (Operation == TOperation::opInsert && !FSkinData->HasOwnManager())
            FSkinData->SetSkinManager(manager);
        else if (Operation == TOperation::opRemove && FSkinData->HasOwnManager() &&
                 FSkinData->GetSkinManager() == manager)
            FSkinData->ForgetManager();
    }
    if (!FAdapter)
        return;
    // Any removed component goes to the adapter; an inserted one only when it is a windowed
    // control the adapter accepts.
    if (Operation == TOperation::opRemove) {
        FAdapter->ControlRemoved(AComponent);
    } else if (auto* control = dynamic_cast<TWinControl*>(AComponent);
               control != nullptr && FAdapter->IsControlAccepted(control)) {
        FAdapter->AddItemDefault(control);
    }
}

void TqSkinProvider::FrameStale()
{
    FrameChanged();
    FMenus->RowsStale();
}

void TqSkinProvider::TakeRealActivation()
{
    const HWND wnd = FormWnd();
    // Nothing is read without a window, for an unframed form or while the form is created.
    if (wnd == nullptr || !FGeometry->Framed() || FormCreating())
        return;
    WINDOWINFO info{};
    info.cbSize = sizeof(info);
    if (!GetWindowInfo(wnd, &info))
        return;
    // The system's own caption state decides; only a difference rebuilds the frame, e.g.
    // FFormActive true while the caption shows inactive sets it false and calls FrameStale.
    const bool active = (info.dwWindowStatus & WS_ACTIVECAPTION) != 0;
    if (active == FFormActive)
        return;
    FFormActive = active;
    FrameStale();
}

void TqSkinProvider::SetCaptionAlignment(TAlignment Value)
{
    if (Value == FCaptionAlignment)
        return;
    FCaptionAlignment = Value;
    if (FSkinData) {
        FrameChanged();
        if (FormVisible())
            SendNcPaint();
    }
}

void TqSkinProvider::SetShowAppIcon(bool Value)
{
    if (Value == FShowAppIcon)
        return;
    FShowAppIcon = Value;
    FrameChanged();
    if (FormVisible())
        SendNcPaint();
}

void TqSkinProvider::SetTitleSkin(const String& Value)
{
    if (Value == FTitleSkin)
        return;
    FTitleSkin = Value;
    FrameChanged();
    if (FormVisible())
        SendNcPaint();
}

void TqSkinProvider::SetUseGlobalColor(bool Value)
{
    // The value is kept even without a form; the global color is used only when skinned, on,
    // without a custom color and with a manager, and any other case, turning it off included, sets
    // clBtnFace.
    FUseGlobalColor = Value;
    if (FForm == nullptr)
        return;
    TqSkinManager* manager = Manager();
    if (Skinned() && Value && !FSkinData->CustomColor() && manager != nullptr)
        FForm->SetColor(manager->GetGlobalColor());
    else
        FForm->SetColor(clBtnFace);
}

void TqSkinProvider::ApplyGlobalColor()
{
    // Unlike SetUseGlobalColor it never sets clBtnFace, and it waits until neither the form nor
    // the provider is being created or loaded.
    if (FForm == nullptr || FormCreating() || FForm->IsLoading() || IsLoading())
        return;
    TqSkinManager* manager = Manager();
    if (manager == nullptr || !FUseGlobalColor || FSkinData->CustomColor())
        return;
    FForm->SetColor(manager->GetGlobalColor());
}

void TqSkinProvider::InitSkin()
{
    TqSkinManager* manager = Manager();
    if (manager == nullptr || FForm == nullptr)
        return;
    // The system menu is made only on the first call; the indexes are updated before the masks and
    // the style match read them.
    FSkinData->Loaded();
    if (!FSystemMenu) {
        FSystemMenu = std::make_unique<TqSystemMenu>(this, FForm);
        FSystemMenu->UpdateItems();
    }
    FSkinData->UpdateIndexes();
    if (manager->SkinData().Loaded)
        FButtons->MatchSysMenuStyle();
    // The MDI client is attached once, the first time a loaded skin is seen, and only for an MDI
    // parent outside design time.
    if (FFirstInitPending && manager->SkinData().Loaded) {
        FFirstInitPending = false;
        if (FMdi->IsParent() && !IsDesigning())
            FMdi->Attach(true);
    }
    FButtons->LoadMasks();
    ApplyGlobalColor();
}

void TqSkinProvider::StateManagerChanged()
{
    // A new manager for the provider's state: prepare for its skin.
    if (FForm != nullptr && !FormGoing())
        InitSkin();
}

void TqSkinProvider::RefreshFrame()
{
    // Unlike FrameStale alone, the menu line is marked changed and the frame is painted at once.
    FrameStale();
    FMenus->MarkChanged();
    SendNcPaint();
}

void TqSkinProvider::UpdateFormRegion()
{
    if (FormWnd() == nullptr)
        return;
    // Rebuilt only when marked changed, then applied to the window.
    FRegion->RebuildIfChanged();
    FRegion->Apply(false);
}

HRGN TqSkinProvider::CreateFormRegion()
{
    // The region is made at origin 0,0; an inert provider gives nullptr.
    return FForm != nullptr ? FRegion->Create(0, 0) : nullptr;
}

bool TqSkinProvider::FormScrolls() const
{
    const HWND wnd = FormWnd();
    if (wnd == nullptr)
        return false;
    // KeptBarStyle non-zero means the form scrolls even though WS_HSCROLL and WS_VSCROLL are off
    // its style.
    if (FScrollWnd && FScrollWnd->KeptBarStyle != 0)
        return true;   // the skinned bars keep the bits out of the style
    return (GetWindowLongPtrW(wnd, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL)) != 0;
}

int TqSkinProvider::SkinnedBarSize(bool Vertical) const
{
    if (!FScrollWnd)
        return 0;
    TzqScrollBar* bar = Vertical ? FScrollWnd->VertBar.get() : FScrollWnd->HorzBar.get();
    // 0 with no scroll window, no such bar, or a bar not shown.
    return bar != nullptr && bar->Shown ? ScrollBarPartSize(bar, 1, false) : 0;
}

void TqSkinProvider::UpdateScrollSubclass()
{
    // Only a form with a handle and scroll bars is touched.
    if (IsDestroying() || FForm == nullptr || !FForm->HandleAllocated() || !FormScrolls())
        return;
    if (Skinned()) {
        // Skinned: the flat scroll bars go and a skinned scroll window takes over, a detached one
        // being freed and made again; not skinned: the reverse.
        UninitializeFlatSB(FForm->Handle());
        if (FScrollWnd && FScrollWnd->Detached)
            FreeScrollWnd();
        if (!FScrollWnd)
            FScrollWnd.reset(TzqMainWnd::Create<TzqScrollWnd>(FForm->Handle(), true, String(), Manager(),
                                                              FSkinData.get()));
    } else {
        FreeScrollWnd();
        InitializeFlatSB(FForm->Handle());
    }
}

void TqSkinProvider::CreateAdapter()
{
    // The adapter is made once; every call adapts the whole form again.
    if (IsDesigning() || FForm == nullptr || FormGoing() || !Skinned())
        return;
    if (!FAdapter)
        FAdapter = std::make_unique<TzqCtrlAdapter>(this);
    FAdapter->AdaptAll(nullptr);
}

void TqSkinProvider::RemoveAdapter()
{
    if (IsDesigning() || !FAdapter)
        return;
    // The items are told of the skin's removal, with the manager as lParam as the skin command
    // carries it, while the adapter still holds them.
    TMessage message{SM_ZORVIKCMD, SkinCommandWParam(scmSkinRemoved), reinterpret_cast<LPARAM>(Manager()), 0};
    FAdapter->SendToItems(message);
    // Taken from the provider first: the controls' repainting while their
    // subclasses go may reach the provider again.
    std::unique_ptr<TzqCtrlAdapter> adapter = std::move(FAdapter);
    // With RestoreLook set, the controls get their own look back as the adapter is freed.
    adapter->RestoreLook = true;
    adapter.reset();
}

void TqSkinProvider::AnswerSkinCommand(TMessage& Message)
{
    // The any-state answers are tried first, then the unskinned or skinned stage by the form's
    // state.
    TqProviderSkinCommands(*this).Answer(Message);
}

TqSkinProvider* GetFormProvider(TComponent* Component)
{
    // nullptr when no site is found or the site is not a TqSkinProvider.
    return dynamic_cast<TqSkinProvider*>(GetFormSite(Component));
}
