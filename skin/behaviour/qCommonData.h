#pragma once
// The skin state every skinned control carries (TqCommonData): the section
// it paints with, the manager that supplies the skin, the section's looked-up
// indexes, the control's cached skin image and the flags that drive its
// repainting; and the two common handlers through which a skinned control
// hands on the skin command message and the ordinary messages that matter to
// skinning.

#include <memory>

#include "framework/Bitmap.h"
#include "framework/Control.h"
#include "framework/Messages.h"
#include "skin/behaviour/qSkinCommand.h"
#include "skin/model/qConst.h"
#include "skin/model/qStateFlag.h"

class TqSkinManager;
class TqCommonData;
class TCustomForm;
class TWinControl;

// What a form provider (an owner of a state that is not a control) offers
// the engine. Sub-command 4 sent to a skinned form answers with this
// interface of its provider.
class TqStateHolder {
public:
    virtual ~TqStateHolder() = default;
    // The form it skins.
    virtual TCustomForm* HolderForm() const = 0;
    // Its skin state.
    virtual TqCommonData* HolderData() const = 0;
    // Its state's manager changed.
    virtual void StateManagerChanged() = 0;
    // Builds the form's window region again and redraws.
    virtual void UpdateFormRegion() = 0;
    // A new region of the form's skinned outline in window coordinates
    // (the caller owns it), or nullptr for a rectangular form.
    virtual HRGN CreateFormRegion() = 0;
};

// The section name whose controls sub-command 13 repaints (empty: none).
extern String SharedSectionName;

// Kinds whose hovering never makes them hot (panels, bars, pages, gauges).
bool IsHoverExcludedKind(int Kind);
// The section a kind paints with by default; empty for kinds outside the
// table (the owner's class name is then used).
String DefaultSectionOfKind(int Kind);

class TqCommonData : public TPersistent {
public:
    // Owner: the control or other object that the state serves. With
    // CreateCache an empty 24-bit cache bitmap is made at once.
    TqCommonData(TObject* AOwner, bool CreateCache);
    ~TqCommonData() override;

    TqStateFlag Updating = false;
    // The section painted with: the one set, or FrameFallback in its place.
    const String& SkinSection() const { return FFallbackUsed ? FrameFallback : FSkinSection; }
    void SetSkinSection(const String& Value);
    // For a window that draws its frame from its section (a skinned
    // dialog): the section taken in its place when the skin lacks it or its
    // chain gives no frame picture that can be drawn, so that the window
    // keeps the frame the manager's frame rule checked (FORM's). Empty for
    // none; the indexes follow at the next UpdateIndexes.
    String FrameFallback;
    bool CustomFont() const { return FCustomFont; }
    void SetCustomFont(bool Value);
    bool CustomColor() const { return FCustomColor; }
    void SetCustomColor(bool Value);
    // The manager; DefaultManager while none is set (or the one set is gone).
    TqSkinManager* SkinManager() const { return GetSkinManager(); }
    TqSkinManager* GetSkinManager() const;
    void SetSkinManager(TqSkinManager* Value);
    // Whether a manager of its own is set (the property is stored then).
    bool HasOwnManager() const;
    void SetUpdating(bool Value) { Updating = Value; }
    // Drops the manager without telling anyone (it is going away).
    void ForgetManager()
    {
        FSkinManager = nullptr;
        FManagerLife.reset();
        TqStateFlag::Changed();
    }

    int BorderIndex = -1;
    int SkinIndex = -1;
    int Texture = -1;
    int HotTexture = -1;
    TControl* PaintingChild = nullptr;
    bool ParentBgForced = false;
    TqStateFlag BGChanged = true;
    bool HalfVisible = true;
    TControl* OwnerControl = nullptr;
    TObject* OwnerObject = nullptr;
    std::unique_ptr<TBitmap> CacheBmp;
    // The state whose border corners were painted over the cache since it
    // was last prepared (-1: none). The corners' half-transparent pixels
    // blend with what is under them, so painting them twice over the same
    // cache would darken them with every paint.
    int CornersOnCache = -1;
    int ControlKind = 0;
    bool FocusedFlag = false;
    bool MouseAbove = false;

    // Asks the owner control's parent for its cache (sub-command 5).
    void GetParentCache(TCacheInfo& Info) const;
    // The same for a window, asking GetParent(Wnd).
    void GetParentCacheByHandle(HWND Wnd, TCacheInfo& Info) const;
    void SetDefaultSection();
    // 0 normal, 1 hot.
    int IsActive() const;
    bool IsTransparent() const;
    void BeginUpdate();
    void EndUpdate();
    bool IsUpdating() const;
    // Makes the cache the owner's size in Format; what it held is to be
    // painted anew.
    void PrepareCacheBitmap(TPixelFormat Format = TPixelFormat::pf24bit);
    void Invalidate();
    // Called by the owner after its properties are read.
    void Loaded();
    bool NeedsParentBg() const;
    bool ParentIsTextured() const;
    bool IsSkinned(bool CheckLoaded = true) const;
    void UpdateIndexes();

    // The section's background for the control into Bmp (painting core).
    void PaintBackground(const TCacheInfo& ParentCache, int State, TBitmap* Bmp, TPoint Offset, TRect R);

private:
    // The owner's window procedure (a control) or the holder's form.
    void TellOwner(int SubCommand, LPARAM LParam);
    // Tells the owner of a new section or manager: 3 when valid, else 2.
    void NotifySectionState();
    bool OwnerDestroying() const;
    TqStateHolder* Holder() const;
    // Whether Parent's background is changing: asked up the parent chain
    // only when a state flag it rests on or the parent chain changed since
    // it was last asked, else the answer kept from then (a paint asks it
    // many times).
    bool ParentBgChanging(TWinControl* Parent) const;

    String FSkinSection;
    bool FFallbackUsed = false;   // FrameFallback is painted with
    bool FCustomFont = false;
    bool FCustomColor = false;
    TqSkinManager* FSkinManager = nullptr;
    std::weak_ptr<const bool> FManagerLife;
    // The kept answer of ParentBgChanging and what it was given for.
    struct TParentAnswer {
        TqStateFlag::TReads Reads;
        unsigned long long ChainChanges = 0;
        const TWinControl* Parent = nullptr;
        bool Changing = false;
    };
    mutable TParentAnswer FParentAnswer;
};

// Whether Control counts as an edit (its section colours become its colours).
bool IsEditControl(const TControl* Control);

// The skin state's answers to the skin command, whatever the window that
// holds the state: its skin changes from its own manager (1, 2, 3 are left
// to go on), its cache, its flags, its background questions. The answers
// every skinned window gives (7, 60) are the target's defaults.
class TqSkinStateCommands final : public TqSkinCommandTarget {
public:
    explicit TqSkinStateCommands(TqCommonData& AData) : Data(AData) {}

    bool AnswerSkinLoaded(TqSkinCommand& C) override;
    bool AnswerSkinRemoved(TqSkinCommand& C) override;
    bool AnswerRefresh(TqSkinCommand& C) override;
    bool AnswerGetCache(TqSkinCommand& C) override;
    bool AnswerSetUpdating(TqSkinCommand& C) override;
    bool AnswerSetParentBgFlag(TqSkinCommand& C) override;
    bool AnswerIsBgChanging(TqSkinCommand& C) override;
    bool AnswerIsHalfVisible(TqSkinCommand& C) override;
    bool AnswerTranspChanged(TqSkinCommand& C) override;
    bool AnswerSectionRepaint(TqSkinCommand& C) override;
    bool AnswerSetPaintingChild(TqSkinCommand& C) override;
    bool AnswerSetBgChanged(TqSkinCommand& C) override;
    bool AnswerSetHalfVisible(TqSkinCommand& C) override;
    bool AnswerIsBgTextured(TqSkinCommand& C) override;
    bool AnswerParentBgChanged(TqSkinCommand& C) override;
    bool AnswerGetBgColor(TqSkinCommand& C) override;

private:
    TqCommonData& Data;
};

// The skin command in Message to the skin state Data: true when the state
// answered it. False for any other message and for a nil Data.
bool SkinStateCommand(TMessage& Message, TqCommonData* Data);

// What a skinned control answers to the skin command before its skin state
// is asked: the answers every skinned window gives (7, 60); a skin change
// (1, 2, 3) checked for the control's own manager, taken by the state and
// then by the control's hook; the end of a pending update (6). Each of
// these is answered (it goes no further). A control adds its own
// sub-commands by overriding their handlers.
class TqControlSkinCommands : public TqSkinCommandTarget {
public:
    // The skin command in Message to the control with skin state Data:
    // true when answered. False for any other message and for a nil Data.
    bool ControlSkinCommand(TMessage& Message, TqCommonData* Data);

protected:
    ~TqControlSkinCommands() = default;

    // Sub-commands 1, 2 and 3 from the control's own manager, called after
    // the skin state has taken them.
    virtual void SkinLoaded(TMessage& Message) { (void)Message; }
    virtual void SkinRemoved(TMessage& Message) { (void)Message; }
    virtual void SkinRefreshed(TMessage& Message) { (void)Message; }
    // 1, 2 or 3 from another manager: the control stays as it is, but a
    // container hands it on to its children, whose manager may be that one.
    virtual void OtherManagersChange(TMessage& Message) { (void)Message; }
    // Sub-command 6: whether an update is pending (the state's updating
    // answer by default) and, when it is, the repaint that ends it, called
    // with Updating already cleared.
    virtual bool UpdatePending(const TqCommonData& Data) { return Data.IsUpdating(); }
    virtual void FinishUpdate() {}

    bool AnswerSkinLoaded(TqSkinCommand& C) override;
    bool AnswerSkinRemoved(TqSkinCommand& C) override;
    bool AnswerRefresh(TqSkinCommand& C) override;
    bool AnswerFinishUpdate(TqSkinCommand& C) override;

    // The skin state of the command being answered.
    TqCommonData& CommandData() const { return *FData; }

private:
    // A skin change: the own-manager check, the state, the hook.
    bool SkinChange(TqSkinCommand& C, void (TqControlSkinCommands::*Hook)(TMessage&));

    TqCommonData* FData = nullptr;
};

// The common handler of the ordinary messages; the answer for Message.Result.
LRESULT CommonControlMessage(TMessage& Message, TqCommonData* Data);
