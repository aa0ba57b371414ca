#pragma once
// The form skin provider as its parts see it. TqSkinProvider implements it
// and owns the parts; each part holds this site and includes the headers
// of the parts below its own, never one above it nor the provider's. The
// parts, lowest first:
//
//   qTitleButtons    the published title buttons and title icon, the
//                    title button codes and the state of one button
//   qFrameGeometry   where the frame's parts lie
//   qSystemMenu      the skinned window menu and its rules
//   qMDIForm         an MDI form's skinned client window
//   zqCtrlAdapter    the control adapter
//   qFrameDrag       dragging and snapping the frame
//   qProviderMdi     the program-wide MDI state, a maximised child's
//                    buttons and icon in its MDI form's menu line, the MDI area
//   qProviderMenus   the menu line and the form's menus
//   qTitleButtonBar  the title buttons' layout, painting and hit test
//   qFormRegion      the window region
//   qFrameCache      the frame picture
//   qMdiCommands     a child's window commands, activations, the menu loop
//   qProviderMessages  the window procedure
//
// What a part needs of a part above it comes through the questions at the
// end (the provider asks the part that knows).

#include <functional>

#include "framework/Component.h"
#include "framework/Control.h"
#include "framework/Messages.h"
#include "skin/behaviour/qCommonData.h"

class TCustomForm;
class TqFormRegion;
class TqFrameCache;
class TqFrameGeometry;
class TqMdiCommands;
class TqProviderMdi;
class TqProviderMenus;
class TqSkinManager;
class TqSystemMenu;
class TqTitleButtonBar;
class TqTitleButtons;
class TqTitleIcon;
class TzqCtrlAdapter;
class TzqScrollWnd;

enum TqGripMode { gmNone, gmRightBottom };
enum TqResizeMode { rmStandard, rmBorder };

// Asked before the control adapter takes a control.
using TAddItemEvent = std::function<void(TComponent* Item, bool& CanBeAdded, String& SkinSection)>;

class TqProviderSite : public TComponent, public TqStateHolder {
public:
    explicit TqProviderSite(TComponent* AOwner) : TComponent(AOwner) {}

    // ---- the form and its skin state ----

    // The form being skinned; nullptr for an inert provider.
    virtual TCustomForm* Form() const = 0;
    virtual TqCommonData* SkinData() const = 0;
    TqSkinManager* Manager() const;
    bool Skinned(bool CheckLoaded = true) const { return SkinData() != nullptr && SkinData()->IsSkinned(CheckLoaded); }
    bool FormGoing() const;
    bool FormCreating() const;
    HWND FormWnd() const;
    bool FormVisible() const;
    bool Iconic() const;
    bool Maximized() const;
    // The frame shows the form active.
    virtual bool FormActive() const = 0;
    virtual void SetFormActive(bool Value) = 0;
    // A mask of the skin's GLOBALINFO section, of the form's section.
    int GlobalMask(const String& Name) const;
    int FormMask(const String& Name) const;
    // The section of the title bar (TitleSkin, else FORMTITLE) and its name.
    int TitleSectionIndex(String* Name = nullptr) const;

    // ---- the published settings ----

    virtual TAlignment CaptionAlignment() const = 0;
    virtual const String& MenuLineSkin() const = 0;
    virtual bool ShowAppIcon() const = 0;
    virtual TqTitleButtons* TitleButtons() const = 0;
    virtual TqTitleIcon* TitleIcon() const = 0;
    virtual const String& TitleSkin() const = 0;
    TqGripMode GripMode = gmNone;
    bool MakeSkinMenu = true;
    TqResizeMode ResizeMode = rmStandard;
    bool ScreenSnap = false;
    int SnapBuffer = 10;
    TAddItemEvent OnSkinItem;

    // ---- the parts ----

    virtual const TqFrameGeometry& Geometry() const = 0;
    virtual TqSystemMenu* SystemMenu() const = 0;
    // The control adapter, nullptr while none is made.
    virtual TzqCtrlAdapter* Adapter() const = 0;
    virtual TqProviderMdi& Mdi() const = 0;
    virtual TqProviderMenus& Menus() const = 0;
    virtual TqTitleButtonBar& Buttons() const = 0;
    virtual TqFormRegion& Region() const = 0;
    virtual TqFrameCache& Frame() const = 0;
    virtual TqMdiCommands& MdiCommands() const = 0;
    // The form's own skinned scroll bars, nullptr when it has none.
    virtual TzqScrollWnd* ScrollWnd() const = 0;
    // The room of the skinned bars: the vertical bar's width, the
    // horizontal bar's height (0 for a bar not shown).
    virtual int SkinnedBarSize(bool Vertical) const = 0;

    // ---- what the provider does for its parts ----

    // The message passed to what lies below the provider's link on the
    // form's WindowProc.
    virtual void CallPrevious(TMessage& Message) = 0;
    // The frame is to be built again (with the menu line's rows: Stale);
    // see TqFrameCache::Changed.
    virtual void FrameChanged() = 0;
    virtual void FrameStale() = 0;
    // The frame built and painted again, the menu line with it.
    virtual void RefreshFrame() = 0;
    void SendNcPaint();
    virtual void InitSkin() = 0;
    // Creates the control adapter when missing and adapts every control of
    // the form (at run time, when skinned).
    virtual void CreateAdapter() = 0;
    virtual void FreeScrollWnd() = 0;
    virtual void UpdateScrollSubclass() = 0;
    // The skin command message (SM_ZORVIKCMD) of the form.
    virtual void AnswerSkinCommand(TMessage& Message) = 0;

    // ---- what a part asks of a part above it ----

    // The frame picture has been built once since the provider was made.
    virtual bool FramePaintedOnce() const = 0;
    // The form's show animation runs: nothing is painted meanwhile.
    virtual bool ShowAnimation() const = 0;
};

// The provider of the form along Component's owner chain (asked with
// sub-command 4), nullptr when there is none.
TqProviderSite* GetFormSite(TComponent* Component);
