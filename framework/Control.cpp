/*
 * Gives window-less and windowed controls their shared behaviour: a place in the parent,
 * visibility, enabling, font, colour, hint and reading order, and the turning of raw mouse
 * messages into Click, DblClick and mouse events. Property setters store a value and then Perform
 * a CM_ message through WindowProc, which calls WndProc by default, so a subclass or a replaced
 * WindowProc sees each change as a message. Controls that follow their parent's font, colour, hint
 * setting or reading order take them through CM_PARENT messages sent when the parent is set or
 * changes. Helpers read the shift state, find the top form and match accelerator characters in
 * captions.
 */
#include "framework/Control.h"

#include <windowsx.h>

#include "framework/Codepage.h"
#include "framework/Form.h"
#include "framework/Menus.h"
#include "framework/ParentChain.h"
#include "framework/HintTools.h"
#include "framework/WinControl.h"

// Reads the keyboard and mouse-button state at the time of the message being handled; a negative
// GetKeyState means the key is down.
TShiftState KeyboardShiftState()
{
    TShiftState s = 0;
    if (GetKeyState(VK_SHIFT) < 0)
        s |= ssShift;
    if (GetKeyState(VK_CONTROL) < 0)
        s |= ssCtrl;
    if (GetKeyState(VK_MENU) < 0)
        s |= ssAlt;
    if (GetKeyState(VK_LBUTTON) < 0)
        s |= ssLeft;
    if (GetKeyState(VK_RBUTTON) < 0)
        s |= ssRight;
    if (GetKeyState(VK_MBUTTON) < 0)
        s |= ssMiddle;
    return s;
}

// Mouse messages carry Shift, Ctrl and the buttons in WParam as MK_ flags, but not Alt, which is
// read from the key state instead.
TShiftState MouseShiftState(WPARAM WParam)
{
    TShiftState s = 0;
    if (WParam & MK_SHIFT)
        s |= ssShift;
    if (WParam & MK_CONTROL)
        s |= ssCtrl;
    if (WParam & MK_LBUTTON)
        s |= ssLeft;
    if (WParam & MK_RBUTTON)
        s |= ssRight;
    if (WParam & MK_MBUTTON)
        s |= ssMiddle;
    if (GetKeyState(VK_MENU) < 0)
        s |= ssAlt;
    return s;
}

TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner), FFont(std::make_unique<TFont>())
{
    // Perform goes through WindowProc, so replacing it intercepts every message the control sends
    // itself.
    WindowProc = [this](TMessage& Message) { WndProc(Message); };
    FFont->OnChange = [this](TObject* Sender) { FontChange(Sender); };
}

TControl::~TControl()
{
    Destroying();
    HintToolRemoved(this);
    if (FParent != nullptr)
        FParent->RemoveControl(this);
}

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    // Result starts at 0 and is whatever the handlers leave in it.
    TMessage message{Msg, WParam, LParam, 0};
    WindowProc(message);
    return message.Result;
}

void TControl::SetParent(TWinControl* AParent)
{
    if (AParent == FParent)
        return;
    if (AParent == this)
        throw EInvalidOperation("A control cannot be its own parent");
    // Bumps the counter ParentChainChanges reports, also when the new parent is null.
    ParentChainChanged();
    if (FParent != nullptr)
        FParent->RemoveControl(this);
    if (AParent != nullptr) {
        AParent->InsertControl(this);
        // The new parent hands its font, colour, hint setting and reading order to a control that
        // follows it; each handler returns at once for a control that keeps its own value.
        Perform(CM_PARENTFONTCHANGED);
        Perform(CM_PARENTCOLORCHANGED);
        Perform(CM_PARENTSHOWHINTCHANGED);
        Perform(CM_PARENTBIDIMODECHANGED);
    }
    HintToolChanged(this);
}

// Negative sizes are clamped to 0 and unchanged bounds do nothing; Resize fires only when width or
// height changes, so a move from (0,0,10,10) to (5,5,10,10) calls BoundsChanged but not Resize.
void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    if (AWidth < 0)
        AWidth = 0;
    if (AHeight < 0)
        AHeight = 0;
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight)
        return;
    const bool resized = AWidth != FWidth || AHeight != FHeight;
    // Invalidating before the fields change repaints the area being left; BoundsChanged then
    // invalidates the new one.
    if (FParent != nullptr && FVisible)
        Invalidate();   // the old place of a window-less control
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    BoundsChanged();
    if (resized)
        Resize();
}

void TControl::BoundsChanged()
{
    Invalidate();
    HintToolChanged(this);
    RequestAlign();
}

void TControl::RequestAlign()
{
    if (FParent != nullptr && FAlign != alNone)
        FParent->Realign();
}

TRect TControl::ClientRect() const
{
    return Rect(0, 0, FWidth, FHeight);
}

// Adds the frame (bounds minus client rectangle) to the requested client size: a 100x50 control
// with a 96x46 client becomes 204x104 for SetClientSize(200, 100).
void TControl::SetClientSize(int AWidth, int AHeight)
{
    const TRect r = ClientRect();
    SetBounds(FLeft, FTop, FWidth - RectWidth(r) + AWidth, FHeight - RectHeight(r) + AHeight);
}

// Sums the offsets up the parent chain; a control without a parent takes its own Left and Top as
// screen coordinates.
TPoint TControl::ClientOrigin() const
{
    if (FParent == nullptr)
        return Point(FLeft, FTop);
    const TPoint p = FParent->ClientOrigin();
    return Point(p.x + FLeft, p.y + FTop);
}

TPoint TControl::ClientToScreen(TPoint P) const
{
    const TPoint o = ClientOrigin();
    return Point(P.x + o.x, P.y + o.y);
}

TPoint TControl::ScreenToClient(TPoint P) const
{
    const TPoint o = ClientOrigin();
    return Point(P.x - o.x, P.y - o.y);
}

void TControl::SetVisible(bool Value)
{
    if (Value == FVisible)
        return;
    // The field changes before the message, so handlers of CM_VISIBLECHANGED already see the new
    // value.
    FVisible = Value;
    try {
        Perform(CM_VISIBLECHANGED, Value ? 1 : 0);
    } catch (...) {
        // A change that fails (a window that cannot be created, a handler
        // that raises) leaves the control as it was, to be tried again.
        FVisible = !Value;
        throw;
    }
    RequestAlign();
}

bool TControl::Showing() const
{
    // True only if the control and every ancestor are visible.
    return FVisible && (FParent == nullptr || FParent->Showing());
}

void TControl::SetEnabled(bool Value)
{
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    Perform(CM_ENABLEDCHANGED);
}

bool TControl::EffectivelyEnabled() const
{
    return FEnabled && (FParent == nullptr || FParent->EffectivelyEnabled());
}

void TControl::SetText(const String& Value)
{
    // Unchanged text sends no CM_TEXTCHANGED; the comparison uses GetText, not a stored field.
    if (Value == GetText())
        return;
    SetTextBuf(Value);
    Perform(CM_TEXTCHANGED);
}

void TControl::SetParentFont(bool Value)
{
    FParentFont = Value;
    // Turning ParentFont off keeps the current font; turning it on copies the parent's at once.
    if (Value)
        Perform(CM_PARENTFONTCHANGED);
}

void TControl::FontChange(TObject*)
{
    // A font set by the program ends the following of the parent's font.
    if (!FFollowingParentFont)
        FParentFont = false;
    Perform(CM_FONTCHANGED);
}

void TControl::SetColor(TColor Value)
{
    // Setting any colour, even the same one, stops following the parent; CMParentColorChanged sets
    // FParentColor back after calling this.
    FParentColor = false;
    if (Value == FColor)
        return;
    FColor = Value;
    Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool Value)
{
    FParentColor = Value;
    if (Value)
        Perform(CM_PARENTCOLORCHANGED);
}

void TControl::SetHint(const String& Value)
{
    if (Value == FHint)
        return;
    FHint = Value;
    HintToolChanged(this);
}

void TControl::SetShowHint(bool Value)
{
    FParentShowHint = false;
    if (Value == FShowHint)
        return;
    FShowHint = Value;
    HintToolChanged(this);
    // A windowed control passes the change to its children, so those that follow it take the new
    // value.
    if (auto* w = dynamic_cast<TWinControl*>(this))
        w->Broadcast(CM_PARENTSHOWHINTCHANGED);
}

void TControl::SetParentShowHint(bool Value)
{
    FParentShowHint = Value;
    if (Value)
        Perform(CM_PARENTSHOWHINTCHANGED);
}

void TControl::SetBiDiMode(TBiDiMode Value)
{
    FParentBiDiMode = false;
    if (Value == FBiDiMode)
        return;
    FBiDiMode = Value;
    Perform(CM_BIDIMODECHANGED);
    if (auto* w = dynamic_cast<TWinControl*>(this))
        w->Broadcast(CM_PARENTBIDIMODECHANGED);
}

void TControl::SetParentBiDiMode(bool Value)
{
    FParentBiDiMode = Value;
    if (Value)
        Perform(CM_PARENTBIDIMODECHANGED);
}

// Mirrors horizontal alignment for right-to-left: DT_RIGHT is dropped (left is the default), left
// alignment gains DT_RIGHT and DT_CENTER stays, so DT_LEFT | DT_SINGLELINE gains DT_RIGHT;
// DT_RTLREADING is added when the reading order is right-to-left.
UINT TControl::DrawTextBiDiModeFlags(UINT Flags) const
{
    if (UseRightToLeftAlignment()) {
        if ((Flags & DT_RIGHT) != 0)
            Flags &= ~static_cast<UINT>(DT_RIGHT);
        else if ((Flags & DT_CENTER) == 0)
            Flags |= DT_RIGHT;
    }
    return Flags | DrawTextBiDiModeFlagsReadingOnly();
}

UINT TControl::DrawTextBiDiModeFlagsReadingOnly() const
{
    return UseRightToLeftReading() ? DT_RTLREADING : 0;
}

void TControl::SetCursor(TCursor Value)
{
    if (Value == FCursor)
        return;
    FCursor = Value;
    Perform(CM_CURSORCHANGED);
}

void TControl::SetAlign(TAlign Value)
{
    if (Value == FAlign)
        return;
    FAlign = Value;
    if (FParent != nullptr)
        FParent->Realign();
}

void TControl::SetPopupMenu(TPopupMenu* Value)
{
    // Moves the free-notification link to the new menu, so destroying that menu clears FPopupMenu
    // through Notification.
    if (FPopupMenu != nullptr)
        FPopupMenu->RemoveFreeNotification(this);
    FPopupMenu = Value;
    if (Value != nullptr)
        Value->FreeNotification(this);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == TOperation::opRemove && AComponent == FPopupMenu)
        FPopupMenu = nullptr;
}

void TControl::Invalidate()
{
    // A hidden control paints nothing here; VisibleChanged uses InvalidateArea to clear its old
    // place.
    if (FVisible)
        InvalidateArea();
}

// The control's area in its parent, whether the control shows or not: a
// window-less control that is hidden leaves its area to the parent to repaint.
void TControl::InvalidateArea()
{
    // A parent that does not show keeps no invalid area (see
    // TWinControl::Invalidate).
    if (FParent != nullptr && FParent->HandleAllocated() && IsWindowVisible(FParent->Handle())) {
        const TRect r = BoundsRect();
        // The background is erased unless the control is opaque and visible: a hidden control's
        // area must be erased for the parent to show through.
        InvalidateRect(FParent->Handle(), &r, (ControlStyle & csOpaque) == 0 || !FVisible);
    }
}

void TControl::Update()
{
    // A window-less control is painted by its parent, so updating the parent paints this control's
    // area.
    if (FParent != nullptr)
        FParent->Update();
}

void TControl::BringToFront()
{
    if (FParent != nullptr)
        FParent->MoveControlToFront(this);
}

void TControl::Click()
{
    if (OnClick)
        OnClick(this);
}

void TControl::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnMouseUp)
        OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y)
{
    if (OnMouseMove)
        OnMouseMove(this, Shift, X, Y);
}

void TControl::Resize()
{
    if (OnResize)
        OnResize(this);
}

void TControl::FontChanged() { Invalidate(); }
void TControl::ColorChanged() { Invalidate(); }
// A visibility change repaints the area whether the control is now shown or hidden, where
// Invalidate would skip a hidden control.
void TControl::VisibleChanged() { InvalidateArea(); }
void TControl::EnabledChanged() { Invalidate(); }
void TControl::TextChanged() { Invalidate(); }
void TControl::BiDiModeChanged() { Invalidate(); }

void TControl::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_LBUTTONDOWN: WMButtonDown(Message, mbLeft, false); break;
    case WM_RBUTTONDOWN: WMButtonDown(Message, mbRight, false); break;
    case WM_MBUTTONDOWN: WMButtonDown(Message, mbMiddle, false); break;
    case WM_LBUTTONDBLCLK: WMButtonDown(Message, mbLeft, true); break;
    case WM_RBUTTONDBLCLK: WMButtonDown(Message, mbRight, true); break;
    case WM_MBUTTONDBLCLK: WMButtonDown(Message, mbMiddle, true); break;
    case WM_LBUTTONUP: WMButtonUp(Message, mbLeft); break;
    case WM_RBUTTONUP: WMButtonUp(Message, mbRight); break;
    case WM_MBUTTONUP: WMButtonUp(Message, mbMiddle); break;
    case WM_MOUSEMOVE: WMMouseMove(Message); break;
    case CM_FONTCHANGED: FontChanged(); break;
    case CM_COLORCHANGED: ColorChanged(); break;
    case CM_VISIBLECHANGED: VisibleChanged(); break;
    case CM_ENABLEDCHANGED: EnabledChanged(); break;
    case CM_TEXTCHANGED: TextChanged(); break;
    case CM_PARENTFONTCHANGED: CMParentFontChanged(Message); break;
    case CM_PARENTCOLORCHANGED: CMParentColorChanged(Message); break;
    case CM_PARENTSHOWHINTCHANGED: CMParentShowHintChanged(Message); break;
    case CM_PARENTBIDIMODECHANGED: CMParentBiDiModeChanged(Message); break;
    case CM_BIDIMODECHANGED: BiDiModeChanged(); break;
    case CM_MOUSEENTER: if (OnMouseEnter) OnMouseEnter(this); break;
    case CM_MOUSELEAVE: if (OnMouseLeave) OnMouseLeave(this); break;
    // Messages with no case end in DefaultHandler, which for TControl leaves Result at 0.
    default: DefaultHandler(Message); break;
    }
}

void TControl::DefaultHandler(TMessage& Message)
{
    Message.Result = 0;
}

void TControl::WMButtonDown(TMessage& Message, TMouseButton Button, bool Double)
{
    const int x = GET_X_LPARAM(Message.LParam);
    const int y = GET_Y_LPARAM(Message.LParam);
    TShiftState shift = MouseShiftState(Message.WParam);
    if (Double)
        shift |= ssDouble;
    // A click is armed only by a single left press on a control with csClickEvents; the
    // double-click message disarms it, so the release after it fires no second Click.
    if (Button == mbLeft)
        FClickPending = (ControlStyle & csClickEvents) != 0 && !Double;
    // DblClick comes before the MouseDown of the same press.
    if (Double && Button == mbLeft && (ControlStyle & csDoubleClicks) != 0)
        DblClick();
    MouseDown(Button, shift, x, y);
    DefaultHandler(Message);
}

void TControl::WMButtonUp(TMessage& Message, TMouseButton Button)
{
    const int x = GET_X_LPARAM(Message.LParam);
    const int y = GET_Y_LPARAM(Message.LParam);
    if (Button == mbLeft && FClickPending) {
        FClickPending = false;
        const TRect client = ClientRect();
        const TPoint p = Point(x, y);
        // Click fires only when the button is released inside the client area; releasing outside
        // cancels it.
        if (PtInRect(&client, p))
            Click();
    }
    MouseUp(Button, MouseShiftState(Message.WParam), x, y);
    DefaultHandler(Message);
}

void TControl::WMMouseMove(TMessage& Message)
{
    MouseMove(MouseShiftState(Message.WParam), GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
    DefaultHandler(Message);
}

void TControl::CMParentFontChanged(TMessage&)
{
    if (!FParentFont || FParent == nullptr)
        return;
    // FFollowingParentFont tells FontChange that this font came from the parent, so ParentFont
    // stays on.
    FFollowingParentFont = true;
    FFont->Assign(FParent->Font());
    FFollowingParentFont = false;
}

void TControl::CMParentColorChanged(TMessage&)
{
    if (!FParentColor || FParent == nullptr)
        return;
    // SetColor clears FParentColor, so it is set again afterwards; the same holds for ShowHint and
    // BiDiMode below.
    SetColor(FParent->Color());
    FParentColor = true;
}

void TControl::CMParentShowHintChanged(TMessage&)
{
    if (!FParentShowHint || FParent == nullptr)
        return;
    SetShowHint(FParent->ShowHint());
    FParentShowHint = true;
}

void TControl::CMParentBiDiModeChanged(TMessage&)
{
    if (!FParentBiDiMode || FParent == nullptr)
        return;
    SetBiDiMode(FParent->BiDiMode());
    FParentBiDiMode = true;
}

TCustomForm* GetParentForm(const TControl* Control)
{
    const TControl* c = Control;
    // Climbs to the root; the result is null when the root is not a form.
    while (c != nullptr && c->Parent() != nullptr)
        c = c->Parent();
    return const_cast<TCustomForm*>(dynamic_cast<const TCustomForm*>(c));
}

namespace {

// CharUpperW converts a single character passed in the pointer's low word.
wchar_t UpperChar(wchar_t C)
{
    return static_cast<wchar_t>(reinterpret_cast<UINT_PTR>(CharUpperW(reinterpret_cast<LPWSTR>(static_cast<UINT_PTR>(C)))));
}

} // namespace

bool IsAccel(Word Char, const String& Caption)
{
    const WideString text = StrToWide(Caption);
    // Scans for the first lone '&': a doubled "&&" is a literal ampersand and is skipped, and a
    // trailing '&' matches nothing, so "Save && &Exit" matches 'x' or 'X' only.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != L'&')
            continue;
        if (text[i + 1] == L'&') {
            ++i;
            continue;
        }
        // Only the first accelerator counts; both characters are uppercased, so the match ignores
        // case.
        return UpperChar(text[i + 1]) == UpperChar(static_cast<wchar_t>(Char));
    }
    return false;
}
