#include "skin/toolcontrols/qCheckBox.h"

#include <algorithm>


#include "framework/Application.h"
#include "framework/ControlMessages.h"
#include "framework/Exception.h"
#include "framework/SavedDC.h"
#include "skin/engine/qConst.h"
#include "skin/engine/paint/qControlPaint.h"
#include "skin/engine/paint/qControlTree.h"
#include "skin/engine/paint/zqPixelOps.h"
#include "skin/engine/qSkinManager.h"
#include "skin/engine/qSkinMessageGuard.h"

namespace {

// The control kind of a check box (default section "CHECKBOX").
constexpr int CheckBoxKind = 32;
constexpr int MissingGlyphSize = 16;

WPARAM ButtonCheck(TCheckBoxState State)
{
    return State == cbChecked ? BST_CHECKED : State == cbGrayed ? BST_INDETERMINATE : BST_UNCHECKED;
}

// A mask's frame: its own bitmap's width div 3 by height div 2, or a
// rectangle of the master bitmap cut by its image count and mask rows.
TSize MaskFrameSize(const TqMaskData& Mask)
{
    if (Mask.Bmp)
        return TSize{Mask.Bmp->Width() / 3, Mask.Bmp->Height() / 2};
    const int count = Mask.ImageCount > 0 ? Mask.ImageCount : 1;
    return TSize{RectWidth(Mask.R) / count, RectHeight(Mask.R) / (std::max<int>(Mask.MaskType, 0) + 1)};
}

std::unique_ptr<TBitmap> Copy24(const TBitmap* Source)
{
    auto copy = std::make_unique<TBitmap>(0, 0, TPixelFormat::pf24bit);
    copy->Assign(Source);
    copy->SetPixelFormat(TPixelFormat::pf24bit);
    return copy;
}

}   // namespace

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

TqCheckBox::~TqCheckBox()
{
    StopOwnFade();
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
    if (Operation == TOperation::opRemove && AComponent == FImages) {
        FImages = nullptr;
        if (FSkinData)
            FSkinData->Invalidate();
    }
}

void TqCheckBox::ChangedLook()
{
    if (FSkinData)
        FSkinData->BGChanged = true;
    if (HandleAllocated())
        Invalidate();
}

void TqCheckBox::Loaded()
{
    TCustomCheckBox::Loaded();
    FSkinData->Loaded();
    AdjustSize();
}

// ---- size and glyph ------------------------------------------------------------

const TqMaskData* TqCheckBox::GlobalMask(const char* Name) const
{
    TqSkinManager* manager = FSkinData ? FSkinData->SkinManager() : nullptr;
    if (manager == nullptr)
        return nullptr;
    const int index = manager->FindMaskIndexExact("GLOBALINFO", Name);
    return manager->IsValidMaskIndex(index) ? &manager->Skin().Masks[static_cast<std::size_t>(index)] : nullptr;
}

bool TqCheckBox::UsesImageList() const
{
    return FImages != nullptr && FImgChecked >= 0 && FImgUnchecked >= 0;
}

TRect TqCheckBox::GlyphRect() const
{
    TSize size{MissingGlyphSize, MissingGlyphSize};
    if (UsesImageList()) {
        size = TSize{FImages->Width() / 3, FImages->Height() / 2};
    } else if (!FGlyphChecked->Empty()) {
        size = TSize{FGlyphChecked->Width() / 3, FGlyphChecked->Height() / 2};
    } else if (const TqMaskData* checked = GlobalMask("BOXCHECKED")) {
        size = MaskFrameSize(*checked);
    }
    const int left = Alignment == taLeftJustify ? Width() - size.cx - FMargin : FMargin;
    const int top = (Height() - size.cy) / 2;
    return TRect{left, top, left + size.cx, top + size.cy};
}

bool TqCheckBox::CanAutoSize(int& NewWidth, int& NewHeight) const
{
    if (!FSkinData || !FSkinData->IsSkinned() || IsLoading() || !FAutoSize)
        return false;
    const TSize text = GetFontTextExtent(Font()->Handle(), Caption());
    const TRect glyph = GlyphRect();
    const bool hasCaption = !Caption().empty();
    NewWidth = RectWidth(glyph) + 2 * FMargin + (hasCaption ? text.cx + FTextIndent + 8 : 0);
    NewHeight = 2 + std::max<int>(RectHeight(glyph), (hasCaption ? text.cy : 0) + 2 * FMargin);
    return true;
}

void TqCheckBox::AdjustSize()
{
    if (!FAutoSize)
        return;
    FWordWrap = false;
    int w = 0;
    int h = 0;
    if (CanAutoSize(w, h) && (w != Width() || h != Height()))
        SetBounds(Left(), Top(), w, h);
}

// ---- frames and painting ---------------------------------------------------------

bool TqCheckBox::ShowsHot() const
{
    return FSkinData->IsActive() == 1 && !ReadOnly();
}

int TqCheckBox::GlyphFrame() const
{
    if (FPressed && !ReadOnly())
        return 2;
    return ShowsHot() ? 1 : 0;
}

std::unique_ptr<TBitmap> TqCheckBox::GlyphStrip() const
{
    if (UsesImageList()) {
        // The whole image (frames and mask half), framed afterwards.
        const int index = State() == cbChecked ? FImgChecked : FImgUnchecked;
        if (index >= FImages->Count())
            return nullptr;
        auto image = std::make_unique<TBitmap>(FImages->Width(), FImages->Height(), TPixelFormat::pf24bit);
        FImages->GetBitmap(index, image.get());
        image->SetPixelFormat(TPixelFormat::pf24bit);
        return image;
    }
    if (FGlyphChecked->Empty())
        return nullptr;
    if (State() == cbChecked)
        return Copy24(FGlyphChecked.get());
    if (State() == cbUnchecked && !FGlyphUnChecked->Empty())
        return Copy24(FGlyphUnChecked.get());
    return nullptr;
}

void TqCheckBox::PaintGlyph(TBitmap* Cache, const TRect& Glyph)
{
    if (Cache->Width() < 1)
        return;
    const int frame = GlyphFrame();
    if (UsesImageList() || !FGlyphChecked->Empty()) {
        std::unique_ptr<TBitmap> strip = GlyphStrip();
        if (!strip)
            return;
        const int fw = strip->Width() / 3;
        const int fh = strip->Height() / 2;
        CopyTransparentRect(Glyph, TRect{frame * fw, 0, frame * fw + fw, fh}, Cache, false, EmptyCacheInfo,
                            strip.get());
        return;
    }
    static const char* const names[] = {"BOXUNCHECKED", "BOXCHECKED", "BOXGRAYED"};
    const TqMaskData* mask = GlobalMask(names[State()]);
    if (mask == nullptr || Glyph.right <= Glyph.left || Glyph.bottom <= Glyph.top)
        return;
    // The glyph's size and place are BOXCHECKED's: a state's mask of
    // another size is drawn from the glyph's corner and cut to the glyph,
    // never over the caption or past the box.
    TBitmap glyph(RectWidth(Glyph), RectHeight(Glyph), Cache->PixelFormat());
    HDC cacheDC = Cache->Canvas()->Handle();
    BitBlt(glyph.Canvas()->Handle(), 0, 0, glyph.Width(), glyph.Height(), cacheDC, Glyph.left, Glyph.top, SRCCOPY);
    ExchangeParentColor = clSkinTransparent;
    DrawMaskGlyph(&glyph, Point(0, 0), frame, *mask, 1);
    BitBlt(cacheDC, Glyph.left, Glyph.top, glyph.Width(), glyph.Height(), glyph.Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TqCheckBox::PrepareCache()
{
    TqCommonData* data = FSkinData.get();
    data->PrepareCacheBitmap();
    TBitmap* cache = data->CacheBmp.get();
    cache->Canvas()->Font()->Assign(Font());
    TCacheInfo parentCache;
    data->GetParentCache(parentCache);
    const bool hot = ShowsHot();
    PaintControlSection(data, parentCache, true, true, cache, Point(Left(), Top()),
                        Rect(0, 0, cache->Width(), Height()), hot ? 1 : 0);
    const TRect glyph = GlyphRect();
    if (!Caption().empty()) {
        const int a = RectWidth(glyph) + FTextIndent + FMargin + 4;
        TRect r = Alignment == taLeftJustify ? TRect{FMargin, FMargin, Width() - a - 2, Height() - FMargin}
                                             : TRect{a, FMargin, Width() - FMargin - 2, Height() - FMargin};
        r.bottom -= 2;
        TCanvas* canvas = cache->Canvas();
        canvas->Brush()->SetStyle(TBrushStyle::bsClear);
        const UINT flags = FWordWrap ? DT_WORDBREAK | DT_CENTER : DT_SINGLELINE | DT_VCENTER;
        DrawControlText(canvas, Caption(), EffectivelyEnabled(), hot, data, flags, r);
        if (Focused() && FShowFocus) {
            TRect focus{r.left, r.top + 1, r.right, r.bottom};
            InflateRect(&focus, 1, 1);
            DrawDottedFocusRect(canvas, focus);
        }
    }
    PaintGlyph(cache, glyph);
    if (!EffectivelyEnabled())
        ApplyDisabledKind(cache, FDisabledKind, this, Point(Left(), Top()), parentCache);
    data->BGChanged = false;
}

void TqCheckBox::PaintToDC(HDC DC)
{
    TqCommonData* data = FSkinData.get();
    if (data->IsUpdating() || (FFadeTimer && FFadeTimer->Enabled()))
        return;
    PrepareCache();
    PaintAllCorners(data, data->IsActive());
    BitBlt(DC, 0, 0, Width(), Height(), data->CacheBmp->Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TqCheckBox::PaintMessage(TMessage& Message)
{
    TqCommonData* data = FSkinData.get();
    ExchangeParentColor = Parent() != nullptr ? Parent()->Color() : clSkinTransparent;
    // WM_PAINT validates the window also when it brings a DC; WM_PRINT
    // paints into its DC only.
    const bool print = Message.Msg == WM_PRINT;
    HDC given = reinterpret_cast<HDC>(Message.WParam);
    PAINTSTRUCT ps{};
    HDC begun = print ? nullptr : BeginPaint(Handle(), &ps);
    HDC dc = given != nullptr ? given : begun;
    if (dc != nullptr) {
        const TSavedDC saved(dc);
        if (data->IsUpdating())
            data->Updating = true;
        else
            PaintToDC(dc);
    }
    ExchangeParentColor = clSkinTransparent;
    if (!print)
        EndPaint(Handle(), &ps);
    Message.Result = 0;
}

void TqCheckBox::RepaintSkin()
{
    FSkinData->BGChanged = true;
    if (HandleAllocated())
        Repaint();
}

// ---- fades -----------------------------------------------------------------------

void TqCheckBox::Fade(TzqAnimatEvent Event, bool Halve)
{
    FadeOrRepaint(FFadeTimer, FSkinData.get(), Halve, AnimEventAllowed(Event, AnimatEvents), 1);
}

void TqCheckBox::StopOwnFade()
{
    StopFade(FFadeTimer, FSkinData.get());
}

// A failed fade step is the skin's error: reported once for the loaded
// skin, naming it, from the message loop (every later hover or focus
// change fails the same way).
void TqCheckBox::ReportFadeError(const String& Text)
{
    TqSkinManager* manager = FSkinData ? FSkinData->SkinManager() : nullptr;
    if (manager == nullptr)
        manager = TqSkinManager::DefaultManager();
    if (manager != nullptr)
        manager->Hooks().SkinErrorOnce(Text);
}

void TqCheckBox::FadeHandedBack(TqFadeTimer* Timer)
{
    // Only the timer that asked, and only while it is still idle: a fade
    // started after the request reuses the same timer and keeps it.
    if (!FFadeTimer || FFadeTimer.get() != Timer || FFadeTimer->Enabled())
        return;
    const String failure = FFadeTimer->FailedStepMessage();
    StopOwnFade();
    // The last frame is the new look one step darker; show it exactly.
    RepaintSkin();
    if (!failure.empty())
        ReportFadeError(failure);
}

// ---- messages --------------------------------------------------------------------

bool TqCheckBox::SkinCommand(TMessage& Message)
{
    switch (SkinSubCommand(Message.WParam)) {
    case scmStopFade:
        // A timer's own hand-back, or anyone's stop (the skin manager's
        // carries the manager).
        if (LOWORD(Message.WParam) == FadeHandBackFlag)
            FadeHandedBack(reinterpret_cast<TqFadeTimer*>(Message.LParam));
        else
            StopOwnFade();
        return true;
    case scmRebuildCache:
        if (FSkinData->IsSkinned())
            PrepareCache();
        return false;
    default: return false;
    }
}

void TqCheckBox::SkinLoaded(TMessage& Message)
{
    (void)Message;
    StopOwnFade();
}

void TqCheckBox::SkinRemoved(TMessage& Message)
{
    (void)Message;
    StopOwnFade();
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
    StopOwnFade();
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
        if (EffectivelyEnabled() && !IsDesigning() && !data->MouseAbove) {
            data->MouseAbove = true;
            Fade(aeMouseEnter, false);
        }
        return false;
    case CM_MOUSELEAVE:
        if (EffectivelyEnabled() && !IsDesigning()) {
            data->MouseAbove = false;
            FPressed = false;
            Fade(aeMouseLeave, false);
        }
        return false;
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
    if (!FFadeTimer || FFadeTimer->FadeDirection() == 0) {
        RepaintSkin();
        return;
    }
    // A fade in progress (a click that takes the focus) goes on toward the
    // focused look, so that its last frame is what the box then shows.
    PrepareCache();
    try {
        FFadeTimer->FadeStep();
    } catch (const Exception& e) {
        StopOwnFade();
        ReportFadeError(e.Message);
    }
}

void TqCheckBox::FocusLost(TMessage& Message)
{
    StopOwnFade();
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
    if (Message.Msg == SM_ZORVIKCMD && (CommonSkinMessage(Message, FSkinData.get(), *this) || SkinCommand(Message)))
        return;
    if (Message.Msg == WM_DESTROY || (Message.Msg == CM_VISIBLECHANGED && !Visible()))
        StopOwnFade();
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
    case SM_ZORVIKCMD: return;
    case WM_UPDATEUISTATE:
        if (VisualStylesInUse() && SetWindowThemeEntry != nullptr)
            SetWindowThemeEntry(Handle(), L" ", L" ");
        return;
    case WM_NCPAINT:
    case WM_ENABLE: return;
    case WM_PAINT: PaintMessage(Message); return;
    case WM_ERASEBKGND: Message.Result = 1; return;
    case BM_SETCHECK:
        if (FFadeTimer && FFadeTimer->CurrentStep < FFadeTimer->StepCount)
            StopOwnFade();
        return;
    case WM_KEYDOWN:
        if (input && Message.WParam == VK_SPACE) {
            KeyDown(Message);
            return;
        }
        break;
    case WM_KEYUP:
        if (input) {
            KeyUp(Message);
            return;
        }
        break;
    case WM_LBUTTONDOWN:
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
        PaintMessage(Message);
        return;
    case CM_ENABLEDCHANGED:
        InheritedWndProc(Message);
        RepaintSkin();
        return;
    case CM_TEXTCHANGED: TextChanged(Message); return;
    case CM_CHANGED:
        if (FUserToggle)
            Fade(aeMouseUp, true);
        else
            RepaintSkin();
        break;
    default: break;
    }
    InheritedWndProc(Message);
}

void TqCheckBox::TextChanged(TMessage& Message)
{
    InheritedWndProc(Message);
    const int w = Width();
    const int h = Height();
    AdjustSize();
    // A fade in progress goes on toward the new caption when the size
    // stayed; otherwise it ends and the new look shows at once.
    if (FFadeTimer && FFadeTimer->Enabled() && w == Width() && h == Height()) {
        PrepareCache();
        return;
    }
    StopOwnFade();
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
    Fade(aeMouseDown, true);
    TakeFocus();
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
