#pragma once
// The skinned combo box: the framework's combo box whose face and border
// come from its skin section ("COMBOBOX"), its drop-down button from the
// section "COMBOBTN" with the section's arrow glyph, its text from the
// section's font colours, all composed in a cache bitmap; a drop-down list
// longer than DropDownCount gets skinned scroll bars. It adds a read-only
// mode (skinned or not), a disabled look, a text alignment, a bound caption
// label, and finding an item by its exact text. With no skin it is the
// framework's combo box. GUI thread only.

#include <memory>

#include "framework/ComboBox.h"
#include "skin/behaviour/qCommonData.h"
#include "skin/windows/qBoundLabel.h"
#include "skin/windows/zqEditWnd.h"
#include "skin/windows/zqMainWnd.h"


class TqCustomComboBox : public TCustomComboBox, private TqControlSkinCommands {
public:
    explicit TqCustomComboBox(TComponent* AOwner);
    ~TqCustomComboBox() override;

    // The index of the first item whose text equals Text exactly (the case
    // of letters counts), -1 when none does.
    int IndexOf(const String& Text) const;

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    // The user cannot change the item: clicks only focus the box, keys
    // that would choose or type are dropped, the list never opens.
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    TqDisabledKind DisabledKind() const { return FDisabledKind; }
    void SetDisabledKind(TqDisabledKind Value);
    TqCommonData* SkinData() const { return FSkinData.get(); }
    TqBoundLabel* BoundLabel() const { return FBoundLabel.get(); }

    // The drop-down list window once a long list was seen, and its skin
    // subclass (both empty until then).
    HWND ListWnd() const { return FListWnd; }
    TzqComboListWnd* ListSubclass() const { return FListSubclass.get(); }
    // Between the list's drop-down and close-up notifications.
    bool Dropped() const { return FDropped; }

    bool Focused() const override;
    void Invalidate() override;

    // The closed box drawn from the cache (rebuilt when stale) onto DC, or
    // onto the window's client DC when DC is none.
    void PaintSkinned(HDC DC);
    // The control's text with the alignment into the cache (not used by
    // the cache preparation, which draws the text itself).
    virtual void PaintText();

    // The drop-down button's rectangle in the box (empty for csSimple).
    TRect ButtonRect() const;

protected:
    void Loaded() override;
    void DestroyWnd() override;
    void WndProc(TMessage& Message) override;
    // The skin's handling (WndProc runs it guarded) and the class's own
    // handling below it.
    void SkinWndProc(TMessage& Message);
    void InheritedWndProc(TMessage& Message);
    void ComboWndProc(TMessage& Message, HWND ChildWnd, HWND ComboWnd, const TCallPrevious& Previous) override;
    void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) override;

private:
    // The face's frame: the edit area and the button stand this far inside.
    static constexpr int FaceFrame = 3;

    bool Skinned() const;
    // What a skin change and the end of an update do to the box; the
    // common answers of the skin command are the skin state's.
    void SkinLoaded(TMessage& Message) override;
    void SkinRemoved(TMessage& Message) override;
    void SkinRefreshed(TMessage& Message) override;
    void FinishUpdate() override;
    bool AnswerMouseLeave(TqSkinCommand& C) override;
    bool AnswerMenuBorderDone(TqSkinCommand& C) override;
    // Whether a read-only box drops Message.
    bool ReadOnlyDrops(const TMessage& Message) const;
    // Whether a read-only box's mouse handling answered Message.
    bool ReadOnlyMouse(TMessage& Message);
    void SkinnedMessage(TMessage& Message);
    // Turns the box to its hover look or its rest look.
    void ShowHover(bool Hovered);
    // The common handler, the framework's handling, then the repaints that
    // follow some messages.
    void CommonPath(TMessage& Message);
    // The bound label follows the box's place, visibility and state.
    void LabelFollows(UINT Msg);
    void PrepareCache();
    void PaintButton();
    void PaintEditText();
    // The section's colours as the box's, unless its own are kept.
    void TakeSectionColors();
    void ForgetList();
    // The box copied onto DC as its style and state want.
    void CopyToDC(HDC DC);
    bool ItemsOwnerDrawn() const { return Style() == csOwnerDrawFixed || Style() == csOwnerDrawVariable; }
    bool ShowsFocus() const { return Focused() || FSkinData->FocusedFlag; }
    TRect EditArea() const;
    void DrawEditPart(int Index, const TRect& Rect, TOwnerDrawState State);
    void DrawListItem(int Index, const TRect& Rect, TOwnerDrawState State);
    void CNDrawItemSkinned(TMessage& Message);

    TAlignment FAlignment = taLeftJustify;
    bool FReadOnly = false;
    TqDisabledKind FDisabledKind = 1u << dkBlended;
    std::unique_ptr<TqCommonData> FSkinData;
    std::unique_ptr<TqBoundLabel> FBoundLabel;
    HWND FListWnd = nullptr;
    TzqMainWndPtr<TzqComboListWnd> FListSubclass;
    bool FDropped = false;
};

class TqComboBox : public TqCustomComboBox {
public:
    using TqCustomComboBox::TqCustomComboBox;
};
