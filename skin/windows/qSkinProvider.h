#pragma once
// The form skin provider: skins one form. It hooks the form's WindowProc and
// from then on draws the form's whole non-client area from the current skin
// (title bar with icon, caption and buttons, frame, size grip) out of one
// frame cache, cuts the form's window region along the transparent corners
// of the skin's border masks, tracks its title buttons, replaces the
// platform's window menu with a skinned one (with the list of skins to
// choose from) and paints the client background from the form's section.
//
// The provider keeps the form's skin state, its published settings, the
// control adapter and the skinned scroll bars; its parts each own what they
// do: the frame's geometry (TqFrameGeometry), the frame picture
// (TqFrameCache), the window region (TqFormRegion), the title buttons
// (TqTitleButtonBar), the menus (TqProviderMenus), the MDI support
// (TqProviderMdi, TqMdiCommands) and the window procedure
// (TqProviderMessages); frame dragging and snapping are TqFrameDrag's. The
// parts see the provider through TqProviderSite (qProviderSite.h, with
// their order).
//
// One provider per form: a second one made for a form that already has one
// stays inert. The provider is owned by its form; its link on the form's
// WindowProc comes off when it is freed (or goes with the form), in any
// order with the other links of the form.

#include <functional>
#include <memory>

#include "framework/Form.h"
#include "framework/Menus.h"
#include "framework/WindowHooks.h"
#include "skin/behaviour/qCommonData.h"
#include "skin/behaviour/qSkinMessageGuard.h"
#include "skin/model/qConst.h"
#include "skin/windows/qFormRegion.h"
#include "skin/windows/qFrameCache.h"
#include "skin/windows/qFrameGeometry.h"
#include "skin/windows/qMdiCommands.h"
#include "skin/windows/qProviderMdi.h"
#include "skin/windows/qProviderMenus.h"
#include "skin/windows/qProviderMessages.h"
#include "skin/windows/qProviderSite.h"
#include "skin/windows/qSystemMenu.h"
#include "skin/windows/qTitleButtonBar.h"
#include "skin/windows/zqScrollWnd.h"

class TqSkinProvider;
class TqSkinManager;
class TzqCtrlAdapter;

class TqSkinProvider : public TqProviderSite {
public:
    explicit TqSkinProvider(TComponent* AOwner);
    ~TqSkinProvider() override;

    // Published properties (GripMode, MakeSkinMenu, ResizeMode, ScreenSnap,
    // SnapBuffer and OnSkinItem are the site's).
    TAlignment CaptionAlignment() const override { return FCaptionAlignment; }
    void SetCaptionAlignment(TAlignment Value);
    TqCommonData* SkinData() const override { return FSkinData.get(); }
    const String& MenuLineSkin() const override { return FMenuLineSkin; }
    void SetMenuLineSkin(const String& Value) { FMenuLineSkin = Value; }
    bool ShowAppIcon() const override { return FShowAppIcon; }
    void SetShowAppIcon(bool Value);
    TqTitleButtons* TitleButtons() const override { return FTitleButtons.get(); }
    void SetTitleButtons(const TqTitleButtons* Value) { FTitleButtons->Assign(Value); }
    TqTitleIcon* TitleIcon() const override { return FTitleIcon.get(); }
    const String& TitleSkin() const override { return FTitleSkin; }
    void SetTitleSkin(const String& Value);
    bool UseGlobalColor() const { return FUseGlobalColor; }
    void SetUseGlobalColor(bool Value);

    // The form being skinned; nullptr for an inert provider.
    TCustomForm* Form() const override { return FForm; }
    TqSystemMenu* SystemMenu() const override { return FSystemMenu.get(); }
    // The frame shows the form active.
    bool FormActive() const override { return FFormActive; }
    void SetFormActive(bool Value) override { FFormActive = Value; }

    // The parts.
    const TqFrameGeometry& Geometry() const override { return *FGeometry; }
    TqFrameCache& Frame() const override { return *FFrame; }
    TqFormRegion& Region() const override { return *FRegion; }
    TqTitleButtonBar& Buttons() const override { return *FButtons; }
    TqProviderMenus& Menus() const override { return *FMenus; }
    TqProviderMdi& Mdi() const override { return *FMdi; }
    TqMdiCommands& MdiCommands() const override { return *FMdiCommands; }
    const TqProviderMessages& Messages() const { return *FMessages; }

    void AfterConstruction();
    void Loaded() override;

    void InitSkin() override;
    // The frame built and painted again, the menu line with it.
    void RefreshFrame() override;
    void UpdateScrollSubclass() override;
    // Creates the control adapter when missing and adapts every control of
    // the form (at run time, when skinned).
    void CreateAdapter() override;
    // Tells every adapted control that the skin is removed, then frees the
    // adapter: each control has its own look back.
    void RemoveAdapter();
    // The control adapter, nullptr while none is made.
    TzqCtrlAdapter* Adapter() const override { return FAdapter.get(); }

    // TqStateHolder.
    TCustomForm* HolderForm() const override { return FForm; }
    TqCommonData* HolderData() const override { return FSkinData.get(); }
    void StateManagerChanged() override;
    // The region of the current skin and size, its holes found again when
    // they may have changed, set without a redraw (the caller repaints).
    void UpdateFormRegion() override;
    HRGN CreateFormRegion() override;

    // The form's own skinned scroll bars, nullptr when it has none.
    TzqScrollWnd* ScrollWnd() const override { return FScrollWnd.get(); }
    void FreeScrollWnd() override { FScrollWnd.reset(); }
    int SkinnedBarSize(bool Vertical) const override;

    // What the parts ask of the provider (TqProviderSite).
    void CallPrevious(TMessage& Message) override
    {
        PassBelow([&] { FHook.CallPrevious(Message); });
    }
    void FrameChanged() override { FFrame->Changed(); }
    void FrameStale() override;
    void AnswerSkinCommand(TMessage& Message) override;
    bool FramePaintedOnce() const override { return FFrame->PaintedOnce(); }
    bool ShowAnimation() const override { return FMessages->ShowAnimation(); }
    // Takes the active state the window's frame really has (the last
    // WM_NCACTIVATE it was given, also one that came while the form was not
    // skinned and its handlers did not see it); a change marks the frame.
    void TakeRealActivation();
    void ApplyGlobalColor();

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void GiveBackNativeFrame();
    // The form scrolls: the framework's forms have no AutoScroll property;
    // a form whose window has scroll bars is one that scrolls.
    bool FormScrolls() const;

    std::unique_ptr<TqCommonData> FSkinData;
    TCustomForm* FForm = nullptr;
    TWindowHook FHook;
    TAlignment FCaptionAlignment = taLeftJustify;
    String FMenuLineSkin;
    String FTitleSkin;
    bool FShowAppIcon = true;
    bool FUseGlobalColor = true;
    std::unique_ptr<TqTitleButtons> FTitleButtons;
    std::unique_ptr<TqTitleIcon> FTitleIcon;
    std::unique_ptr<TqSystemMenu> FSystemMenu;
    std::unique_ptr<TzqCtrlAdapter> FAdapter;
    TzqMainWndPtr<TzqScrollWnd> FScrollWnd;
    bool FFormActive = true;
    bool FFirstInitPending = false;

    std::unique_ptr<TqFrameGeometry> FGeometry;
    std::unique_ptr<TqFrameCache> FFrame;
    std::unique_ptr<TqFormRegion> FRegion;
    std::unique_ptr<TqTitleButtonBar> FButtons;
    std::unique_ptr<TqProviderMenus> FMenus;
    std::unique_ptr<TqProviderMdi> FMdi;
    std::unique_ptr<TqMdiCommands> FMdiCommands;
    std::unique_ptr<TqProviderMessages> FMessages;
};

// The skin command message (SM_ZORVIKCMD) of a form provider, in three
// stages, each a target of the skin command: every state (the answers that
// hold skinned or not), then either not skinned or going (what that stage
// leaves goes to the form's previous procedure) or skinned (every
// sub-command ends there: a skinned form's own handlers never see it).
// In qProviderSkinCommands.cpp.
class TqProviderSkinCommands {
public:
    explicit TqProviderSkinCommands(TqSkinProvider& AProvider) : P(AProvider) {}

    // The skin command in M, through the stages.
    void Answer(TMessage& M);

private:
    TqSkinProvider& P;
};

// The provider of the form along Component's owner chain (asked with
// sub-command 4), nullptr when there is none.
TqSkinProvider* GetFormProvider(TComponent* Component);
