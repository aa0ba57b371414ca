// The spin edit's button: two repeat buttons side by side or one above the
// other, with their default arrow glyphs.
#include "grid/interaction/PsgSpin.h"

#include <algorithm>

#include "visuals/ProXPVS.h"

#include <vssym32.h>

namespace {

// The default glyph: a black arrow of 7 x 4 pixels on white, white being
// transparent. Up points up, otherwise down.
std::unique_ptr<TBitmap> DefaultSpinGlyph(bool Up)
{
    auto glyph = std::make_unique<TBitmap>(7, 4);
    glyph->Canvas()->Brush()->SetColor(clWhite);
    glyph->Canvas()->FillRect(Rect(0, 0, 7, 4));
    // Row r fills columns 3-r to 3+r, so row 0 is one pixel at x 3 and row 3 spans all seven; for
    // Up row 0 lands on the top line and the tip points up, otherwise the rows run from the bottom
    // and the tip points down.
    for (int row = 0; row < 4; ++row) {
        const int y = Up ? row : 3 - row;
        for (int x = 3 - row; x <= 3 + row; ++x)
            glyph->Canvas()->SetPixels(x, y, clBlack);
    }
    // The white fill above is what makes every pixel not set to black exactly the transparent
    // colour, so only the arrow shows on the button face.
    glyph->SetTransparentColor(clWhite);
    glyph->SetTransparent(true);
    return glyph;
}

} // namespace

// ---------------------------------------------------------------------------
// TProTimerSpeedButton

TProTimerSpeedButton::TProTimerSpeedButton(TComponent* AOwner) : TSpeedButton(AOwner) {}

TProTimerSpeedButton::~TProTimerSpeedButton()
{
    Destroying();
}

void TProTimerSpeedButton::InvalidateParent()
{
    if (Parent() != nullptr)
        Parent()->Invalidate();
}

// The press itself does not click: the first repeat comes 400 ms later.
void TProTimerSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TSpeedButton::MouseDown(Button, Shift, X, Y);
    if (Button == mbLeft && (TimeBtnState & tbAllowTimer) != 0) {
        // The timer exists only after the first left press on a button with tbAllowTimer, is owned
        // here with no component owner, and lives as long as the button; it is disabled before
        // OnTimer is set so no tick can arrive half set up.
        if (!FRepeatTimer) {
            FRepeatTimer = std::make_unique<TTimer>(nullptr);
            FRepeatTimer->SetEnabled(false);
            FRepeatTimer->OnTimer = [this](TObject* Sender) { RepeatTick(Sender); };
        }
        // Every press starts again at 400 ms, because RepeatTick shortens the interval to 100 ms
        // after the first tick.
        FRepeatTimer->SetInterval(400);
        FRepeatTimer->SetEnabled(true);
    }
    // The button is window-less, so the parent control is repainted to show the pressed state.
    InvalidateParent();
}

// The release clicks (in the framework's button-up handling) before the
// timer stops.
void TProTimerSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TSpeedButton::MouseUp(Button, Shift, X, Y);
    // Without a timer-enabled press there is no timer to stop.
    if (FRepeatTimer)
        FRepeatTimer->SetEnabled(false);
    InvalidateParent();
}

void TProTimerSpeedButton::RepeatTick(TObject*)
{
    // After the first tick the interval is 100 ms: a press held 700 ms clicks at 400, 500, 600 and
    // 700 ms, then once more on release.
    FRepeatTimer->SetInterval(100);
    // The parent window holds the mouse for its window-less buttons.
    const bool captured = Parent() != nullptr && Parent()->HandleAllocated() && GetCapture() == Parent()->Handle();
    // A tick clicks only while the button is still down and the parent holds the mouse; otherwise
    // it does nothing and the timer keeps running until MouseUp.
    if (FState == bsDown && captured) {
        // If a click handler throws, the timer stops before the exception goes on, so the failure
        // is not repeated every 100 ms.
        try {
            Click();
        } catch (...) {
            FRepeatTimer->SetEnabled(false);
            throw;
        }
    }
}

bool TProTimerSpeedButton::PaintThemed()
{
    // Themed drawing uses the parent's window handle because the button has none; false makes
    // Paint fall back to classic drawing.
    if (!IsWinXP || !ThemesAvailable() || Parent() == nullptr)
        return false;
    HTHEME theme = ThemeApi().OpenThemeData(Parent()->Handle(), L"spin");
    if (theme == nullptr)
        return false;
    // Right maps to the horizontal up part and left to the horizontal down part, matching
    // SetDirection, where the up button points right.
    int part = SPNP_UP;
    if (Direction == tbdDown)
        part = SPNP_DOWN;
    else if (Direction == tbdRight)
        part = SPNP_UPHORZ;
    else if (Direction == tbdLeft)
        part = SPNP_DOWNHORZ;
    // These are the spin parts' pressed (3), hot (2) and normal (1) states.
    const int state = FState == bsDown ? 3 : MouseInside() ? 2 : 1;
    const TRect r = ClientRect();
    ThemeApi().DrawThemeBackground(theme, Canvas()->Handle(), part, state, &r, nullptr);
    ThemeApi().CloseThemeData(theme);
    return true;
}

void TProTimerSpeedButton::Paint()
{
    if (PaintThemed())
        return;
    // Horizontal buttons are drawn as scroll-bar arrows, so they show no glyph and no focus
    // rectangle.
    if (Direction == tbdLeft || Direction == tbdRight) {
        TRect r = ClientRect();
        UINT state = Direction == tbdLeft ? DFCS_SCROLLLEFT : DFCS_SCROLLRIGHT;
        if (FState == bsDown)
            state |= DFCS_PUSHED;
        if (Flat())
            state |= DFCS_FLAT;
        if (!EffectivelyEnabled())
            state |= DFCS_INACTIVE;
        DrawFrameControl(Canvas()->Handle(), &r, DFC_SCROLL, state);
        return;
    }
    TSpeedButton::Paint();
    // Only vertical buttons draw the focus rectangle, inset 3 pixels from their edges.
    if ((TimeBtnState & tbFocusRect) != 0) {
        TRect r = ClientRect();
        InflateRect(&r, -3, -3);
        Canvas()->DrawFocusRect(r);
    }
}

// ---------------------------------------------------------------------------
// TPsgSpinButton

TPsgSpinButton::TPsgSpinButton(TComponent* AOwner)
    : TWinControl(AOwner), FUpButton(new TProTimerSpeedButton(this)), FDownButton(new TProTimerSpeedButton(this)),
      FFocusedButton(FUpButton)
{
    // Removing csAcceptsControls keeps other controls from being placed inside; csOpaque holds
    // because the two buttons cover the whole area.
    ControlStyle = (ControlStyle & ~(csAcceptsControls | csSetCaption)) | csOpaque;
    SetColor(clBtnFace);
    // Both buttons repeat while held, and their clicks and presses go to this control's handlers.
    for (TProTimerSpeedButton* b : {FUpButton, FDownButton}) {
        b->TimeBtnState |= tbAllowTimer;
        b->SetParent(this);
        b->OnClick = [this](TObject* Sender) { ButtonClick(Sender); };
        b->OnMouseDown = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
            ButtonMouseDown(Sender, Button, Shift, X, Y);
        };
    }
    FUpButton->Direction = tbdUp;
    FDownButton->Direction = tbdDown;
    // Passing nullptr installs the default arrows.
    SetUpGlyph(nullptr);
    SetDownGlyph(nullptr);
    // 15 pixels is the vertical minimum width that LayoutButtons enforces.
    SetBounds(0, 0, 15, 25);
}

TPsgSpinButton::~TPsgSpinButton()
{
    Destroying();
    DestroyHandle();
}

TBitmap* TPsgSpinButton::UpGlyph() const { return FUpButton->Glyph(); }
TBitmap* TPsgSpinButton::DownGlyph() const { return FDownButton->Glyph(); }
TNumGlyphs TPsgSpinButton::UpNumGlyphs() const { return FUpButton->NumGlyphs(); }
TNumGlyphs TPsgSpinButton::DownNumGlyphs() const { return FDownButton->NumGlyphs(); }
void TPsgSpinButton::SetUpNumGlyphs(TNumGlyphs Value) { FUpButton->SetNumGlyphs(Value); }
void TPsgSpinButton::SetDownNumGlyphs(TNumGlyphs Value) { FDownButton->SetNumGlyphs(Value); }

// No glyph given: the default arrow, one image.
void TPsgSpinButton::SetUpGlyph(const TBitmap* Value)
{
    if (Value != nullptr && !Value->Empty()) {
        FUpButton->SetGlyph(Value);
        return;
    }
    // The default arrow is a single image, so NumGlyphs is set to 1; a custom glyph keeps the
    // current NumGlyphs.
    FUpButton->SetGlyph(DefaultSpinGlyph(true).get());
    FUpButton->SetNumGlyphs(1);
}

void TPsgSpinButton::SetDownGlyph(const TBitmap* Value)
{
    if (Value != nullptr && !Value->Empty()) {
        FDownButton->SetGlyph(Value);
        return;
    }
    FDownButton->SetGlyph(DefaultSpinGlyph(false).get());
    FDownButton->SetNumGlyphs(1);
}

void TPsgSpinButton::SetIsWinXP(bool Value)
{
    FIsWinXP = Value;
    FUpButton->IsWinXP = Value;
    FDownButton->IsWinXP = Value;
    Invalidate();
}

void TPsgSpinButton::SetDirection(TSpinDirection Value)
{
    // An unchanged direction returns early, which avoids recreating the window.
    if (Value == FDirection)
        return;
    FDirection = Value;
    if (HandleAllocated())
        RecreateWnd();
    // 20 and 15 are the widths LayoutButtons requires for each direction.
    if (Value == spHorizontal) {
        SetWidth(20);
        FUpButton->Direction = tbdRight;
        FDownButton->Direction = tbdLeft;
    } else {
        SetWidth(15);
        FUpButton->Direction = tbdUp;
        FDownButton->Direction = tbdDown;
    }
    LayoutButtons();
}

void TPsgSpinButton::Loaded()
{
    TWinControl::Loaded();
    LayoutButtons();
}

void TPsgSpinButton::Resize()
{
    TWinControl::Resize();
    LayoutButtons();
}

// Vertical: the up button the top half, the down button from one pixel
// above its bottom to the end; horizontal: the down button the left half,
// the up button from one pixel right of it to the end.
void TPsgSpinButton::LayoutButtons()
{
    // While loading, the layout waits for Loaded.
    if (IsLoading())
        return;
    if (FDirection == spVertical) {
        if (Width() < 15) {
            SetWidth(15);   // comes back here through Resize
            return;
        }
        // For example, a height of 25 gives the up button rows 0 to 11 and the down button rows 11
        // to 24, so the two share one line; a width of 20 horizontally gives the down button x 0
        // to 9 and the up button x 11 to 19.
        const int half = Height() / 2;
        FUpButton->SetBounds(0, 0, Width(), half);
        FDownButton->SetBounds(0, half - 1, Width(), Height() - half + 1);
    } else {
        if (Width() < 20) {
            SetWidth(20);
            return;
        }
        const int half = Width() / 2;
        FDownButton->SetBounds(0, 0, half, Height());
        FUpButton->SetBounds(half + 1, 0, Width() - half - 1, Height());
    }
}

void TPsgSpinButton::SetFocusRect(bool Shown)
{
    // Both flags are cleared first, so at most one button shows the focus rectangle.
    for (TProTimerSpeedButton* b : {FUpButton, FDownButton})
        b->TimeBtnState &= ~tbFocusRect;
    if (Shown)
        FFocusedButton->TimeBtnState |= tbFocusRect;
    FUpButton->Invalidate();
    FDownButton->Invalidate();
}

void TPsgSpinButton::FocusButton(TProTimerSpeedButton* Button)
{
    // The focused button changes only if this control can take focus; the rectangle is shown only
    // while it has focus.
    if (!TabStop() || !CanFocus() || Button == FFocusedButton)
        return;
    FFocusedButton = Button;
    SetFocusRect(Focused());
}

// A press makes the button the focused one, then the focus goes to the
// edit (or the spin button itself) unless it is there already.
void TPsgSpinButton::ButtonMouseDown(TObject* Sender, TMouseButton Button, TShiftState, int, int)
{
    if (Button != mbLeft)
        return;
    FocusButton(static_cast<TProTimerSpeedButton*>(Sender));
    // The edit named in FocusControl is preferred, so clicking the spin leaves the caret in the
    // edit.
    if (FocusControl != nullptr && FocusControl->TabStop() && FocusControl->CanFocus() && !FocusControl->Focused())
        FocusControl->SetFocus();
    else if (TabStop() && CanFocus() && !Focused())
        SetFocus();
}

void TPsgSpinButton::ButtonClick(TObject* Sender)
{
    // Any sender other than the up button counts as down.
    if (Sender == FUpButton) {
        if (OnUpClick)
            OnUpClick(this);
    } else if (OnDownClick) {
        OnDownClick(this);
    }
}

void TPsgSpinButton::KeyDown(Word& Key, TShiftState Shift)
{
    switch (Key) {
    // Space clicks the focused button; the arrow keys move the focus to their button and click it;
    // the base KeyDown still runs, so OnKeyDown fires.
    case VK_SPACE: FFocusedButton->Click(); break;
    case VK_UP: FocusButton(FUpButton); FUpButton->Click(); break;
    case VK_DOWN: FocusButton(FDownButton); FDownButton->Click(); break;
    default: break;
    }
    TWinControl::KeyDown(Key, Shift);
}

void TPsgSpinButton::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    // Asking for the arrow keys keeps the dialog from using them to move between controls, so they
    // reach KeyDown.
    case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS; break;
    // The base handling runs first, so the focus state is already updated when the rectangle is
    // drawn.
    case WM_SETFOCUS: TWinControl::WndProc(Message); SetFocusRect(true); break;
    case WM_KILLFOCUS: TWinControl::WndProc(Message); SetFocusRect(false); break;
    default: TWinControl::WndProc(Message); break;
    }
}
