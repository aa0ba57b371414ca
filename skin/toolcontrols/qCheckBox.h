#pragma once
// The skinned check box of the configuration tool: an off-screen image holds
// the section background, the caption in the section's colours and the box
// glyph (from an image list, from two user glyph strips or from the skin's
// BOXUNCHECKED/BOXCHECKED/BOXGRAYED masks) in its normal, hot or pressed
// frame. While skinned the control handles the mouse and the space key
// itself, sizes itself to its content and fades between its old and new
// look. The check state lives in the object (State), never in the window:
// what the window is told (BM_SETCHECK) is swallowed while skinned and given
// to the native box again when the skin is removed. GUI thread only.
//
// Its parts, reached through it: the glyph (Glyph), the face painted into
// the cache (Face) and the fade (Fade). They see the box as a TqCheckBoxLook.

#include <memory>

#include "framework/CheckBox.h"
#include "framework/ImageList.h"
#include "skin/behaviour/qCommonData.h"
#include "skin/model/qMaskData.h"
#include "skin/toolcontrols/qCheckBoxFace.h"
#include "skin/toolcontrols/qCheckBoxFade.h"
#include "skin/toolcontrols/qCheckBoxGlyph.h"
#include "skin/toolcontrols/qCheckBoxLook.h"
#include "skin/toolcontrols/qFadeTimer.h"

class TqCheckBox : public TCustomCheckBox, private TqControlSkinCommands, private TqCheckBoxLook {
public:
    explicit TqCheckBox(TComponent* AOwner);
    ~TqCheckBox() override;

    TqCommonData* SkinData() const override { return FSkinData.get(); }

    TqDisabledKind DisabledKind() const override { return FDisabledKind; }
    void SetDisabledKind(TqDisabledKind Value);
    // Strips of three frames (normal, hot, pressed) over a per-channel mask.
    TBitmap* GlyphChecked() const override { return FGlyphChecked.get(); }
    void SetGlyphChecked(const TBitmap* Value);
    TBitmap* GlyphUnChecked() const override { return FGlyphUnChecked.get(); }
    void SetGlyphUnChecked(const TBitmap* Value);
    int TextIndent() const override { return FTextIndent; }
    void SetTextIndent(int Value);
    bool ShowFocus() const override { return FShowFocus; }
    void SetShowFocus(bool Value);
    int Margin() const override { return FMargin; }
    void SetMargin(int Value);
    // Each image: three frames side by side over their mask, as a strip.
    TImageList* Images() const override { return FImages; }
    void SetImages(TImageList* Value);
    int ImgChecked() const override { return FImgChecked; }
    void SetImgChecked(int Value);
    int ImgUnchecked() const override { return FImgUnchecked; }
    void SetImgUnchecked(int Value);
    TzqAnimatEvents AnimatEvents = AnimatEvent(aeGlobalDef);
    bool ReadOnly() const override { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    bool WordWrap() const override { return FWordWrap; }
    void SetWordWrap(bool Value);

    // The size AutoSize gives the control; false when it keeps its size.
    bool CanAutoSize(int& NewWidth, int& NewHeight) const;
    void AdjustSize();

    // The mouse button or the space key is down over the box.
    bool Pressed() const override { return FPressed; }
    // The hot look: the skin state is active and the box not read-only.
    bool ShowsHot() const override;
    // The skinned look drawn again now.
    void RepaintSkin() override;

    // The parts (see above).
    TqCheckBoxGlyph& Glyph() { return FGlyph; }
    TqCheckBoxFace& Face() { return FFace; }
    TqCheckBoxFade& Fade() { return FFade; }

protected:
    void Loaded() override;
    void WndProc(TMessage& Message) override;
    // The skin's handling (WndProc runs it guarded) and the class's own
    // handling below it.
    void SkinWndProc(TMessage& Message);
    void InheritedWndProc(TMessage& Message);
    void Toggle() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    // The box as its parts see it (the rest of TqCheckBoxLook is public above).
    TCustomCheckBox& Control() override { return *this; }
    const TCustomCheckBox& Control() const override { return *this; }
    TzqAnimatEvents FadingEvents() const override { return AnimatEvents; }

    // The check box's own sub-commands: a fade stopped or handed back
    // (answered), its face's picture made again (left to go on).
    bool AnswerStopFade(TqSkinCommand& C) override;
    bool AnswerRebuildCache(TqSkinCommand& C) override;
    // What a skin change and the end of an update do to the check box.
    void SkinLoaded(TMessage& Message) override;
    void SkinRemoved(TMessage& Message) override;
    void SkinRefreshed(TMessage& Message) override;
    bool UpdatePending(const TqCommonData& Data) override;
    void FinishUpdate() override;
    // The skinned control's mouse, focus and key messages; true when handled.
    bool SkinnedInput(TMessage& Message);
    void SkinnedMessage(TMessage& Message);
    void UnskinnedMessage(TMessage& Message);
    void KeyDown(TMessage& Message);
    void KeyUp(TMessage& Message);
    void ButtonDown(TMessage& Message);
    void ButtonUp(TMessage& Message);
    void FocusGained(TMessage& Message);
    void FocusLost(TMessage& Message);
    void TextChanged(TMessage& Message);
    void TakeFocus();
    void ChangedLook();
    // An image index; the look changes when the image is the one shown.
    void SetImageIndex(int& Index, int Value, TCheckBoxState ShownIn);

    std::unique_ptr<TqCommonData> FSkinData;
    TqDisabledKind FDisabledKind = 1u << dkBlended;
    std::unique_ptr<TBitmap> FGlyphUnChecked;
    std::unique_ptr<TBitmap> FGlyphChecked;
    int FTextIndent = 0;
    bool FShowFocus = true;
    int FMargin = 2;
    TImageList* FImages = nullptr;
    int FImgChecked = 0;
    int FImgUnchecked = 0;
    bool FPressed = false;
    TqCheckBoxGlyph FGlyph{*this};
    TqCheckBoxFace FFace{*this, FGlyph, FFade};
    TqCheckBoxFade FFade{*this};
    bool FReadOnly = false;
    bool FAutoSize = true;
    bool FWordWrap = false;
    bool FUserToggle = false;
};
