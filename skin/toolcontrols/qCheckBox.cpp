/*
 * Runs the skinned check box. Setters change a field, then invalidate the skin data or mark its
 * background changed, and AdjustSize resizes from CanAutoSize. WndProc runs SkinWndProc guarded.
 * SkinWndProc answers skin commands, then the skinned mouse and focus input, and otherwise hands
 * the message to SkinnedMessage or UnskinnedMessage, which end in InheritedWndProc unless they
 * handle it. While skinned, a mouse press or the space key sets FPressed and the release calls
 * Toggle, whose FUserToggle flag makes a CM_CHANGED received during it start a fade instead of a
 * plain repaint.
 */
#include "skin/toolcontrols/qCheckBox.h"

#include <algorithm>


#include "framework/Application.h"
#include "framework/ControlMessages.h"
#include "framework/Exception.h"
#include "framework/SavedDC.h"
#include "skin/model/qConst.h"
#include "skin/behaviour/qControlPaint.h"
#include "skin/behaviour/qControlTree.h"
#include "skin/behaviour/qVisualStyles.h"
#include "skin/paint/zqPixelOps.h"
#include "skin/behaviour/qSkinManager.h"
#include "skin/behaviour/qSkinMessageGuard.h"

namespace {

// The control kind of a check box (default section "CHECKBOX").
constexpr int CheckBoxKind = 32;

// Maps the object's state to a BM_SETCHECK value; any state other than checked or grayed gives
// unchecked.
WPARAM ButtonCheck(TCheckBoxState State)
{
    return State == cbChecked ? BST_CHECKED : State == cbGrayed ? BST_INDETERMINATE : BST_UNCHECKED;
}

}   // namespace

// The two user glyphs start as empty 24-bit bitmaps; the skin data gets its kind, owner and
// section before its Loaded runs.
TqCheckBox::TqCheckBox(TComponent* AOwner)
    : TCustomCheckBox(AOwner),
      FSkinData(std::make_unique<TqCommonData>(this, false)),
      FGlyphUnChecked(std::make_unique<TBitmap>(0, 0, TPixelFormat::pf24bit)),
      FGlyphChecked(std::make_unique<TBitmap>(0, 0, TPixelFormat::pf24bit))
{
    FSkinData->ControlKind = CheckBoxKind;
    FSkinData->OwnerControl = this;
    FSkinData->SetSkinSection("CHECKBOX");
    FSkinData->Loaded();
}

// The fade stops first, and the image list drops its notification so it never calls a destroyed
// box. The skin data is freed here, before the other members and the base class; Notification and
// ChangedLook test it for null.
TqCheckBox::~TqCheckBox()
{
    FFade.Stop();
    if (FImages != nullptr)
        FImages->RemoveFreeNotification(this);
    FSkinData.reset();
}

// ---- properties --------------------------------------------------------------

void TqCheckBox::SetDisabledKind(TqDisabledKind Value)
{
    if (Value == FDisabledKind)
        return;
    FDisabledKind = Value;
    FSkinData->Invalidate();
}

void TqCheckBox::SetGlyphChecked(const TBitmap* Value)
{
    // Assign copies Value into the owned bitmap; there is no equality test, so every call
    // invalidates and resizes.
    FGlyphChecked->Assign(Value);
    FSkinData->Invalidate();
    AdjustSize();
}

void TqCheckBox::SetGlyphUnChecked(const TBitmap* Value)
{
    FGlyphUnChecked->Assign(Value);
    ChangedLook();
    AdjustSize();
}

void TqCheckBox::SetTextIndent(int Value)
{
    if (Value == FTextIndent)
        return;
    FTextIndent = Value;
    ChangedLook();
    AdjustSize();
}

void TqCheckBox::SetShowFocus(bool Value)
{
    if (Value == FShowFocus)
        return;
    FShowFocus = Value;
    ChangedLook();
}

void TqCheckBox::SetMargin(int Value)
{
    if (Value == FMargin)
        return;
    FMargin = Value;
    ChangedLook();
    AdjustSize();
}

void TqCheckBox::SetImages(TImageList* Value)
{
    if (Value == FImages)
        return;
    // Moving the free notification to the new list lets Notification clear FImages when that list
    // is destroyed.
    if (FImages != nullptr)
        FImages->RemoveFreeNotification(this);
    FImages = Value;
    if (FImages != nullptr)
        FImages->FreeNotification(this);
    FSkinData->Invalidate();
    AdjustSize();
}

void TqCheckBox::SetImgChecked(int Value) { SetImageIndex(FImgChecked, Value, cbChecked); }

void TqCheckBox::SetImgUnchecked(int Value) { SetImageIndex(FImgUnchecked, Value, cbUnchecked); }

// Only a change to the index of the state now shown repaints; AdjustSize runs either way.
void TqCheckBox::SetImageIndex(int& Index, int Value, TCheckBoxState ShownIn)
{
    if (Value == Index)
        return;
    Index = Value;
    if (State() == ShownIn)
        FSkinData->Invalidate();
    AdjustSize();
}

void TqCheckBox::SetAutoSize(bool Value)
{
    if (Value == FAutoSize)
        return;
    FAutoSize = Value;
    AdjustSize();
}

void TqCheckBox::SetWordWrap(bool Value)
{
    if (Value == FWordWrap)
        return;
    FWordWrap = Value;
    ChangedLook();
}

void TqCheckBox::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomCheckBox::Notification(AComponent, Operation);
    // FImages is cleared when the list goes away; FSkinData is tested because the destructor frees
    // it early.
    if (Operation == TOperation::opRemove && AComponent == FImages) {
        FImages = nullptr;
        if (FSkinData)
            FSkinData->Invalidate();
    }
}

// Marks the cached background stale and queues a window repaint only once a handle exists; a
// missing skin data or handle skips the matching step.
void TqCheckBox::ChangedLook()
{
    if (FSkinData)
        FSkinData->BGChanged = true;
    if (HandleAllocated())
        Invalidate();
}

void TqCheckBox::Loaded()
{
    // The skin data loads after the inherited Loaded; the size is computed last.
    TCustomCheckBox::Loaded();
    FSkinData->Loaded();
    AdjustSize();
}

// ---- size --------------------------------------------------------------------------

bool TqCheckBox::CanAutoSize(int& NewWidth, int& NewHeight) const
{
    if (!FSkinData || !FSkinData->IsSkinned() || IsLoading() || !FAutoSize)
        return false;
    const TSize text = GetFontTextExtent(Font()->Handle(), Caption());
    const TRect glyph = FGlyph.GlyphRect();
    const bool hasCaption = !Caption().empty();
    // Glyph 13 x 13, margin 2, caption 40 x 15, indent 0: width 13+4+40+0+8 = 65, height 2+max(13,
    // 15+4) = 21; with no caption, 17 x 15, the margin still counting in the height.
    NewWidth = RectWidth(glyph) + 2 * FMargin + (hasCaption ? text.cx + FTextIndent + 8 : 0);
    NewHeight = 2 + std::max<int>(RectHeight(glyph), (hasCaption ? text.cy : 0) + 2 * FMargin);
    return true;
}

void TqCheckBox::AdjustSize()
{
    if (!FAutoSize)
        return;
    // Auto-sizing forces WordWrap off, set on the field so no repaint follows; SetBounds runs only
    // when the size differs.
    FWordWrap = false;
    int w = 0;
    int h = 0;
    if (CanAutoSize(w, h) && (w != Width() || h != Height()))
        SetBounds(Left(), Top(), w, h);
}

// ---- look ----------------------------------------------------------------------------

bool TqCheckBox::ShowsHot() const
{
    return FSkinData->IsActive() == 1 && !ReadOnly();
}

void TqCheckBox::RepaintSkin()
{
    FSkinData->BGChanged = true;
    if (HandleAllocated())
        Repaint();
}

// ---- messages --------------------------------------------------------------------

bool TqCheckBox::AnswerStopFade(TqSkinCommand& C)
{
    // A timer's own hand-back, or anyone's stop (the skin manager's
    // carries the manager).
    if (C.Flag == FadeHandBackFlag)
        FFade.HandedBack(reinterpret_cast<TqFadeTimer*>(C.Argument()));
    else
        FFade.Stop();
    return true;
}

bool TqCheckBox::AnswerRebuildCache(TqSkinCommand&)
{
    if (FSkinData->IsSkinned())
        FFace.PrepareCache();
    return false;
}

void TqCheckBox::SkinLoaded(TMessage& Message)
{
    (void)Message;
    FFade.Stop();
}

void TqCheckBox::SkinRemoved(TMessage& Message)
{
    (void)Message;
    FFade.Stop();
    if (!HandleAllocated())
        return;
    // The native box shows the object's state again.
    TMessage check{BM_SETCHECK, ButtonCheck(State()), 0, 0};
    DefaultHandler(check);
    if (SetWindowThemeEntry != nullptr)
        SetWindowThemeEntry(Handle(), nullptr, nullptr);
    Invalidate();
}

void TqCheckBox::SkinRefreshed(TMessage& Message)
{
    (void)Message;
    // The size is computed again before the repaint, as the glyph rectangle it uses can come from
    // the skin's masks.
    FFade.Stop();
    AdjustSize();
    RepaintSkin();
}

// A box half outside its parent's visible area repaints at the end of any
// update, its own pending or not.
bool TqCheckBox::UpdatePending(const TqCommonData& Data)
{
    return ControlIsReady(this) && Data.IsSkinned() && (Data.IsUpdating() || Data.HalfVisible);
}

void TqCheckBox::FinishUpdate() { RepaintSkin(); }

bool TqCheckBox::SkinnedInput(TMessage& Message)
{
    TqCommonData* data = FSkinData.get();
    switch (Message.Msg) {
    case CM_MOUSEENTER:
        // MouseAbove keeps a second enter from restarting the fade.
        if (EffectivelyEnabled() && !IsDesigning() && !data->MouseAbove) {
            data->MouseAbove = true;
            FFade.Start(aeMouseEnter, false);
        }
        return false;
    case CM_MOUSELEAVE:
        if (EffectivelyEnabled() && !IsDesigning()) {
            // Leaving clears FPressed, so a button released afterwards does not toggle.
            data->MouseAbove = false;
            FPressed = false;
            FFade.Start(aeMouseLeave, false);
        }
        return false;
    // Focus messages return true, so nothing else handles them: FocusGained and FocusLost call the
    // inherited handler themselves, and a disabled box swallows the focus gain outright.
    case WM_SETFOCUS:
    case CM_ENTER:
        if (IsDesigning())
            return false;
        if (EffectivelyEnabled())
            FocusGained(Message);
        return true;
    case WM_KILLFOCUS:
    case CM_EXIT:
        if (IsDesigning() || !EffectivelyEnabled())
            return false;
        FocusLost(Message);
        return true;
    default: return false;
    }
}

void TqCheckBox::FocusGained(TMessage& Message)
{
    InheritedWndProc(Message);
    FSkinData->BGChanged = true;
    // A fade that is over (its timer waits to be handed back) shows no more
    // frames.
    if (!FFade.Timer() || FFade.Timer()->FadeDirection() == 0) {
        RepaintSkin();
        return;
    }
    // A fade in progress (a click that takes the focus) goes on toward the
    // focused look, so that its last frame is what the box then shows.
    FFace.PrepareCache();
    try {
        // One step is driven here at once; an error from it stops the fade and is reported instead
        // of leaving this handler.
        FFade.Timer()->FadeStep();
    } catch (const Exception& e) {
        FFade.Stop();
        FFade.ReportError(e.Message);
    }
}

void TqCheckBox::FocusLost(TMessage& Message)
{
    // The fade stops before the inherited handling; the focus and hover flags both clear before
    // the invalidate.
    FFade.Stop();
    InheritedWndProc(Message);
    FSkinData->FocusedFlag = false;
    FSkinData->MouseAbove = false;
    FSkinData->Invalidate();
}

// The skin's handling of every message runs guarded: an error of its own
// (its painting above all) is reported once per loaded skin, not in a box
// per message, and the message goes on to the class's own handling.
void TqCheckBox::WndProc(TMessage& Message)
{
    GuardSkinMessage(FSkinData ? FSkinData->SkinManager() : nullptr, HandleAllocated() ? Handle() : nullptr, Message,
                     [&] { SkinWndProc(Message); }, [&] { TCustomCheckBox::WndProc(Message); });
}

void TqCheckBox::InheritedWndProc(TMessage& Message)
{
    PassBelow([&] { TCustomCheckBox::WndProc(Message); });
}

void TqCheckBox::SkinWndProc(TMessage& Message)
{
    if (!FSkinData) {
        InheritedWndProc(Message);
        return;
    }
    if (ControlSkinCommand(Message, FSkinData.get()))
        return;
    // The fade stops on destroy or hide, but the message still goes on below.
    if (Message.Msg == WM_DESTROY || (Message.Msg == CM_VISIBLECHANGED && !Visible()))
        FFade.Stop();
    // Skinned input comes before the readiness test, so hover and focus are handled even while the
    // control is not ready.
    if (FSkinData->IsSkinned() && SkinnedInput(Message))
        return;
    if (!ControlIsReady(this)) {
        InheritedWndProc(Message);
        return;
    }
    CommonControlMessage(Message, FSkinData.get());
    if (FSkinData->IsSkinned())
        SkinnedMessage(Message);
    else
        UnskinnedMessage(Message);
}

void TqCheckBox::SkinnedMessage(TMessage& Message)
{
    TqCommonData* data = FSkinData.get();
    const bool input = EffectivelyEnabled() && !IsDesigning();
    switch (Message.Msg) {
    // SM_ZORVIKCMD, WM_NCPAINT and WM_ENABLE end here and never reach the inherited handler.
    case SM_ZORVIKCMD: return;
    case WM_UPDATEUISTATE:
        if (VisualStylesInUse() && SetWindowThemeEntry != nullptr)
            SetWindowThemeEntry(Handle(), L" ", L" ");
        return;
    case WM_NCPAINT:
    case WM_ENABLE: return;
    case WM_PAINT: FFace.PaintMessage(Message); return;
    case WM_ERASEBKGND: Message.Result = 1; return;
    case BM_SETCHECK:
        // A fade still short of its last step stops; the message itself is swallowed, so the
        // window's own check state stays untouched.
        if (FFade.Timer() && FFade.Timer()->CurrentStep < FFade.Timer()->StepCount)
            FFade.Stop();
        return;
    case WM_KEYDOWN:
        // Only the space key is handled here; other keys go on to the inherited handler.
        if (input && Message.WParam == VK_SPACE) {
            KeyDown(Message);
            return;
        }
        break;
    case WM_KEYUP:
        // Any key's release is taken, but KeyUp toggles only when a press set FPressed.
        if (input) {
            KeyUp(Message);
            return;
        }
        break;
    case WM_LBUTTONDOWN:
    // A double click counts as a second press, so two quick clicks toggle twice.
    case WM_LBUTTONDBLCLK:
        if (input) {
            ButtonDown(Message);
            return;
        }
        break;
    case WM_LBUTTONUP:
        if (input) {
            ButtonUp(Message);
            return;
        }
        break;
    case WM_PRINT:
        // The skinned picture only: the native button would print itself
        // over it.
        data->Updating = false;
        FFace.PaintMessage(Message);
        return;
    case CM_ENABLEDCHANGED:
        InheritedWndProc(Message);
        RepaintSkin();
        return;
    case CM_TEXTCHANGED: TextChanged(Message); return;
    // A change during Toggle fades from the mouse-up event; any other change repaints at once;
    // both go on to the inherited handler.
    case CM_CHANGED:
        if (FUserToggle)
            FFade.Start(aeMouseUp, true);
        else
            RepaintSkin();
        break;
    default: break;
    }
    InheritedWndProc(Message);
}

void TqCheckBox::TextChanged(TMessage& Message)
{
    // The inherited handler stores the caption first; the size taken before AdjustSize tells
    // whether it changed.
    InheritedWndProc(Message);
    const int w = Width();
    const int h = Height();
    AdjustSize();
    // A fade in progress goes on toward the new caption when the size
    // stayed; otherwise it ends and the new look shows at once.
    if (FFade.Timer() && FFade.Timer()->Enabled() && w == Width() && h == Height()) {
        // Only the cache is prepared again; the fade keeps running.
        FFace.PrepareCache();
        return;
    }
    FFade.Stop();
    RepaintSkin();
}

void TqCheckBox::UnskinnedMessage(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN: FPressed = true; break;
    case WM_KEYUP:
    case WM_LBUTTONUP: FPressed = false; break;
    case BM_SETSTATE:
        // A read-only box never shows the pushed look.
        if (ReadOnly() && !(ControlState() & csCreating))
            return;
        break;
    case WM_LBUTTONDBLCLK:
        if (ReadOnly())
            return;
        break;
    default: break;
    }
    InheritedWndProc(Message);
}

void TqCheckBox::TakeFocus()
{
    if (!Focused() && CanFocus())
        SetFocus();
}

void TqCheckBox::KeyDown(TMessage& Message)
{
    if (ReadOnly())
        return;
    FPressed = true;
    TakeFocus();
    RepaintSkin();
    // OnKeyDown gets a copy of the key; a change it makes to it has no effect.
    Word key = static_cast<Word>(Message.WParam);
    if (OnKeyDown)
        PassBelow([&] { OnKeyDown(this, key, KeyboardShiftState()); });
    Message.Result = 0;
}

void TqCheckBox::KeyUp(TMessage& Message)
{
    if (ReadOnly())
        return;
    const bool wasPressed = FPressed;
    FPressed = false;
    if (wasPressed)
        Toggle();
    Word key = static_cast<Word>(Message.WParam);
    if (OnKeyUp)
        PassBelow([&] { OnKeyUp(this, key, KeyboardShiftState()); });
    Message.Result = 0;
}

void TqCheckBox::ButtonDown(TMessage& Message)
{
    if (ReadOnly())
        return;
    FPressed = true;
    FFade.Start(aeMouseDown, true);
    TakeFocus();
    // Signed 16-bit coordinates, so a point left of or above the box is negative.
    const int x = static_cast<short>(LOWORD(Message.LParam));
    const int y = static_cast<short>(HIWORD(Message.LParam));
    if (Message.Msg == WM_LBUTTONDBLCLK) {
        if (OnDblClick)
            PassBelow([&] { OnDblClick(this); });
    } else if (OnMouseDown) {
        PassBelow([&] { OnMouseDown(this, mbLeft, MouseShiftState(Message.WParam), x, y); });
    }
    Message.Result = 0;
}

void TqCheckBox::ButtonUp(TMessage& Message)
{
    if (ReadOnly())
        return;
    const bool wasPressed = FPressed;
    FPressed = false;
    // Only a release after a press over the box toggles, and before OnMouseUp runs.
    if (wasPressed)
        Toggle();
    if (OnMouseUp)
        PassBelow([&] {
            OnMouseUp(this, mbLeft, MouseShiftState(Message.WParam), static_cast<short>(LOWORD(Message.LParam)),
                      static_cast<short>(HIWORD(Message.LParam)));
        });
    Message.Result = 0;
}

void TqCheckBox::Toggle()
{
    // A read-only box keeps its state whoever clicks it, skinned or not.
    if (ReadOnly())
        return;
    // FUserToggle is true exactly while the inherited toggle runs and is cleared on both the
    // normal and the throwing path.
    FUserToggle = true;
    try {
        // The change runs the program's OnClick: its error is not the skin's.
        PassBelow([this] { TCustomCheckBox::Toggle(); });
    } catch (...) {
        FUserToggle = false;
        throw;
    }
    FUserToggle = false;
}
