// The edit with a button, its button control and speed button, and the
// unit edit with its unit menu.
#include "grid/interaction/PsgEdit.h"

#include <algorithm>

#include "framework/Codepage.h"
#include "framework/Menus.h"
#include "visuals/ProXPVS.h"

#include <vssym32.h>
#include "grid/interaction/PsgSpin.h"

// ---------------------------------------------------------------------------
// TProSpeedButton

TProSpeedButton::TProSpeedButton(TComponent* AOwner) : TSpeedButton(AOwner) {}

TProSpeedButton::~TProSpeedButton()
{
    Destroying();
}

bool TProSpeedButton::PaintThemed(const TRect& R)
{
    if (!IsWinXP || !ThemesAvailable() || Parent() == nullptr)
        return false;
    HTHEME theme = ThemeApi().OpenThemeData(Parent()->Handle(), L"button");
    if (theme == nullptr)
        return false;
    const int state = FState == bsDown || FState == bsExclusive ? PBS_PRESSED : MouseInside() ? PBS_HOT : PBS_NORMAL;
    ThemeApi().DrawThemeBackground(theme, Canvas()->Handle(), BP_PUSHBUTTON, state, &R, nullptr);
    ThemeApi().CloseThemeData(theme);
    return true;
}

// Unless PaintThemed draws the frame, a flat button gets the button-face fill and a soft one-pixel
// edge, sunken when down, and a normal button gets a push-button frame. The glyph and caption
// below are then placed in the full client rectangle in every case.
void TProSpeedButton::Paint()
{
    Canvas()->Font()->Assign(Font());
    TRect r = ClientRect();
    const bool down = FState == bsDown || FState == bsExclusive;
    if (!PaintThemed(r)) {
        if (Flat()) {
            Canvas()->Brush()->SetColor(clBtnFace);
            Canvas()->FillRect(r);
            DrawEdge(Canvas()->Handle(), &r, down ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT | BF_SOFT);
            InflateRect(&r, -1, -1);
        } else {
            DrawFrameControl(Canvas()->Handle(), &r, DFC_BUTTON,
                             DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | (down ? DFCS_PUSHED : 0));
        }
    }
    // While the button is down, the glyph and caption shift one pixel right and down. The same
    // offset is used for both, so they stay aligned.
    const int offset = down ? 1 : 0;
    DrawGlyph(Canvas(), ClientRect(), offset);
    const String caption = Caption();
    if (!caption.empty()) {
        TRect t = ClientRect();
        OffsetRect(&t, offset, offset);
        // A transparent background keeps the caption from painting over the face or theme drawn
        // above.
        SetBkMode(Canvas()->Handle(), TRANSPARENT);
        Canvas()->DrawTextRect(caption, t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}

// ---------------------------------------------------------------------------
// TPsgEditButton

TPsgEditButton::TPsgEditButton(TComponent* AOwner) : TWinControl(AOwner), FButton(new TProSpeedButton(this))
{
    // The control takes no child controls and no caption of its own, and it is marked opaque.
    ControlStyle = (ControlStyle & ~(csAcceptsControls | csSetCaption)) | csOpaque;
    SetColor(clBtnFace);
    FButton->SetParent(this);
    // The speed button's own mouse-up is routed to ButtonMouseUp, so the click is decided by where
    // the left button is released.
    FButton->OnMouseUp = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
        ButtonMouseUp(Sender, Button, Shift, X, Y);
    };
    // The default size is 20 by 25. Resize then stretches the speed button to match.
    SetBounds(0, 0, 20, 25);
}

TPsgEditButton::~TPsgEditButton()
{
    Destroying();
    DestroyHandle();
}

void TPsgEditButton::SetFlat(bool Value)
{
    FFlat = Value;
    FButton->SetFlat(Value);
}

void TPsgEditButton::Resize()
{
    TWinControl::Resize();
    // Outside loading, the speed button is stretched over the whole control, so its client
    // rectangle is the area ButtonMouseUp tests.
    if (!IsLoading())
        FButton->SetBounds(0, 0, Width(), Height());
}

// A left release over the speed button clicks the button control, then the
// focus goes to FocusControl (or this control) unless it is there already.
void TPsgEditButton::ButtonMouseUp(TObject*, TMouseButton Button, TShiftState, int X, int Y)
{
    const TRect client = FButton->ClientRect();
    // A release of another button, or one outside the speed button (the mouse was dragged off),
    // fires nothing and moves no focus.
    if (Button != mbLeft || !PtInRect(&client, Point(X, Y)))
        return;
    if (OnClick)
        OnClick(this);
    // FocusControl is preferred. The control itself takes the focus only when FocusControl is not
    // set or cannot take it.
    if (FocusControl != nullptr && FocusControl->TabStop() && FocusControl->CanFocus() && !FocusControl->Focused())
        FocusControl->SetFocus();
    else if (TabStop() && CanFocus() && !Focused())
        SetFocus();
}

// ---------------------------------------------------------------------------
// TPsgEditBtn

TPsgEditBtn::TPsgEditBtn(TComponent* AOwner) : TPsgEditBtnOf<TCustomEdit>(AOwner)
{
    // A new edit starts with the text "0".
    SetText("0");
}

TPsgEditBtn::~TPsgEditBtn() = default;

// ---------------------------------------------------------------------------
// TPsgUnitEditBtn

TPsgUnitEditBtn::TPsgUnitEditBtn(TComponent* AOwner) : TPsgEditBtn(AOwner), FUnits(std::make_unique<TStringList>())
{
    // The unit edit reserves 20 pixels for the unit text. The number is right-aligned so it ends
    // just before the unit.
    FUnitSpace = 20;
    SetRightAlign(true);
}

TPsgUnitEditBtn::~TPsgUnitEditBtn()
{
    Destroying();
    DestroyHandle();
}

void TPsgUnitEditBtn::SetUnits(const TStrings* Value)
{
    // A null list leaves the units unchanged. Otherwise the strings are copied into this edit's
    // own list.
    if (Value != nullptr)
        FUnits->Assign(Value);
}

void TPsgUnitEditBtn::SetUnitID(const String& Value)
{
    FUnitID = Value;
    // Invalidate leads to a WM_PAINT, and WMPaint draws the new unit through DrawUnit.
    Invalidate();
}

void TPsgUnitEditBtn::SetUnitSpace(int Value)
{
    FUnitSpace = Value;
    // FormattingRect subtracts FUnitSpace, so the text rectangle is sent again before repainting.
    SetEditRect();
    Invalidate();
}

void TPsgUnitEditBtn::ClickBtn(TObject*)
{
    ShowUnitMenu();
}

// One entry per unit with the commands 1 to n; the chosen entry comes back
// to the edit as a command message, as a menu's choice does.
void TPsgUnitEditBtn::ShowUnitMenu()
{
    // The items are created with the local menu as their owner.
    TPopupMenu menu(nullptr);
    for (int i = 0; i < FUnits->Count(); ++i) {
        auto* item = new TMenuItem(&menu);
        item->Caption = FUnits->Strings(i);
        // Commands start at 1, so command n stands for Units[n-1]. For example, the third unit is
        // sent as command 3.
        const int command = i + 1;
        item->OnClick = [this, command](TObject*) { Perform(WM_COMMAND, MAKEWPARAM(command, 0), 0); };
        menu.Items()->Add(item);
    }
    // The menu opens at the bottom edge, 15 pixels left of the right edge, so it appears under the
    // button.
    const TPoint p = ClientToScreen(Point(ClientWidth() - 15, ClientHeight()));
    menu.Popup(p.x, p.y);
}

void TPsgUnitEditBtn::WMCommand(TMessage& Message)
{
    // A command whose notification code (high word) is 0x300 goes to the base window procedure.
    // Every other WM_COMMAND is taken as a unit choice.
    if (HIWORD(Message.WParam) == 0x300) {
        TPsgEditBtn::WndProc(Message);
        return;
    }
    const int number = LOWORD(Message.WParam);
    // A number outside 1..Count is ignored but still answered with 0. For example, command 2 picks
    // Units[1].
    if (number >= 1 && number <= FUnits->Count())
        SetUnitID(FUnits->Strings(number - 1));
    Message.Result = 0;
}

void TPsgUnitEditBtn::DrawUnit()
{
    // Nothing is drawn before the window exists or while no unit is set.
    if (!HandleAllocated() || FUnitID.empty())
        return;
    HDC dc = GetDC(Handle());
    HGDIOBJ oldFont = SelectObject(dc, Font()->Handle());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ColorToRGB(Font()->Color()));
    // The unit strip ends 3 pixels left of the button and is FUnitSpace wide. For example, client
    // width 120, button 18 and space 20 give a strip from 79 to 99.
    const int right = ClientWidth() - Button()->Width() - 3;
    RECT r{right - FUnitSpace, 2, right, ClientHeight()};
    // The unit is drawn with the wide API, and the length passed is in UTF-16 units of the
    // converted string.
    const WideString text = StrToWide(FUnitID);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_EDITCONTROL | DT_LEFT | DT_SINGLELINE);
    // The old font is selected back before the device context is released.
    SelectObject(dc, oldFont);
    ReleaseDC(Handle(), dc);
}

void TPsgUnitEditBtn::WMPaint(TMessage& Message)
{
    // The edit paints itself first and the unit goes on top. In the other order, the edit's
    // painting would cover the unit.
    TPsgEditBtn::WndProc(Message);
    DrawUnit();
}

void TPsgUnitEditBtn::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_COMMAND: WMCommand(Message); break;
    case WM_PAINT: WMPaint(Message); break;
    default: TPsgEditBtn::WndProc(Message); break;
    }
}
