/*
 * Paints a combo box's flat look itself. TPSGCustomCombo builds a TFlatComboFace snapshot of its
 * state through Face() and passes it to free drawing functions that take only that face, so any
 * combo that fills one can share them. WM_PAINT goes through PaintFlatCombo, which fills the
 * client area, draws the button, lets the system paint the text and then draws the frame.
 * WM_NCPAINT, mouse enter and leave, and focus changes repaint only the frame through PaintFlat.
 * The drop-down width lives in the window, so it is applied again whenever a window is created.
 */
#include "grid/interaction/PsgCombo.h"

#include "framework/Form.h"
#include "visuals/ProXPVS.h"

#include <vssym32.h>
#include "grid/interaction/ProDateTimePicker.h"

int ComCtlMajorVersion()
{
    // Worked out once. The major version sits in bits 16 to 23 of the file version, so a value of
    // 0x00060000 gives 6, and -1 passes through as unknown.
    static const int major = [] {
        const int v = GetFileVersion("COMCTL32.DLL");
        return v == -1 ? -1 : (v >> 16) & 0xFF;
    }();
    return major;
}

void SetComboDropWidth(TWinControl& Combo, int Width)
{
    // Without a window the width is only kept; CreateWnd applies it later.
    if (Width > 0 && Combo.HandleAllocated())
        SendMessageW(Combo.Handle(), CB_SETDROPPEDWIDTH, static_cast<WPARAM>(Width), 0);
}

void SwapFlatComboColor(TControl& Combo, TColor& OldColor, bool& OldParentColor)
{
    // Disabling saves the current colour and ParentColor and takes the parent's; enabling restores
    // the saved pair. An enable with no disable before it restores whatever was saved last, or the
    // values from construction.
    if (!Combo.Enabled()) {
        OldParentColor = Combo.ParentColor();
        OldColor = Combo.Color();
        Combo.SetParentColor(true);
    } else {
        Combo.SetColor(OldColor);
        Combo.SetParentColor(OldParentColor);
    }
}

// ---------------------------------------------------------------------------
// The flat face

void DrawFlatComboButton(HDC DC, const TFlatComboFace& Face)
{
    RECT r;
    GetWindowRect(Face.Window, &r);
    // The window rectangle moved to the origin; its left edge is then set where the button starts,
    // at the client width minus the button width.
    OffsetRect(&r, -r.left, -r.top);
    r.left = Face.ClientWidth - Face.ButtonWidth;
    // The button is drawn as pressed when either mouse button is down at paint time.
    const bool pressed = GetAsyncKeyState(VK_LBUTTON) < 0 || GetAsyncKeyState(VK_RBUTTON) < 0;
    HTHEME theme = Face.Themed && ThemesAvailable() ? ThemeApi().OpenThemeData(Face.Window, L"combobox") : nullptr;
    if (theme != nullptr || Face.Unicode) {
        InflateRect(&r, -1, -1);
    } else {
        InflateRect(&r, 0, -1);
        OffsetRect(&r, -2, 1);
    }
    if (theme != nullptr) {
        ThemeApi().DrawThemeBackground(theme, DC, CP_DROPDOWNBUTTON, pressed ? 3 : 1, &r, nullptr);
        ThemeApi().CloseThemeData(theme);
    } else {
        DrawFrameControl(DC, &r, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | DFCS_FLAT);
    }
    // The button plus 4 pixels to its left is clipped out, so the default painting done later on
    // this DC does not draw over it.
    ExcludeClipRect(DC, Face.ClientWidth - Face.ButtonWidth - 4, 0, Face.ClientWidth + 2, Face.ClientHeight);
}

void DrawFlatComboBorder(HDC DC, const TFlatComboFace& Face)
{
    RECT r;
    GetWindowRect(Face.Window, &r);
    OffsetRect(&r, -r.left, -r.top);
    // Normally the outer rings take the parent's colour and blend into it; while highlighted the
    // border is sunken and framed in the button face colour. Both brushes are deleted at the end.
    HBRUSH outer = CreateSolidBrush(ColorToRGB(Face.Highlighted ? clBtnFace : Face.ParentColor));
    HBRUSH inner = CreateSolidBrush(ColorToRGB(Face.Color));
    if (Face.Highlighted) {
        DrawEdge(DC, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
        FrameRect(DC, &r, outer);
    } else {
        FrameRect(DC, &r, outer);
        // The 8-bit face leaves the second ring to the themed common controls.
        if (Face.Unicode || !(Face.Themed && ComCtlMajorVersion() > 5)) {
            InflateRect(&r, -1, -1);
            FrameRect(DC, &r, outer);
        }
    }
    // The ring in the control's colour: on the 8-bit face only while highlighted.
    if (Face.Highlighted || Face.Unicode) {
        InflateRect(&r, -1, -1);
        FrameRect(DC, &r, inner);
    }
    DeleteObject(outer);
    DeleteObject(inner);
}

void DrawFlatComboButtonEdge(HDC DC, const TFlatComboFace& Face)
{
    if (Face.Themed && !Face.Unicode)
        return;
    const int cw = Face.ClientWidth;
    const int ch = Face.ClientHeight;
    // The button's inner area is kept out of everything drawn below, so only a ring around it is
    // painted or filled.
    ExcludeClipRect(DC, cw - Face.ButtonWidth + 4, 4, cw - 4, ch - 4);
    RECT r;
    GetWindowRect(Face.Window, &r);
    OffsetRect(&r, -r.left, -r.top);
    // For example, with client width 100 and button width 20, the 8-bit face starts at 76 and,
    // after the inflate by -2, at 78.
    r.left = cw - Face.ButtonWidth - (Face.Unicode ? 2 : 4);
    InflateRect(&r, -2, -2);
    if (!Face.Unicode) {
        r.right += 1;
        r.bottom += 2;
        DrawEdge(DC, &r, Face.Etched ? EDGE_ETCHED : EDGE_RAISED, BF_RECT);
    } else if (Face.Active) {
        // Raised (or etched) while the control is active, flat while the list is open.
        DrawEdge(DC, &r, Face.Etched ? EDGE_ETCHED : EDGE_RAISED, BF_RECT | (Face.DroppedDown ? BF_FLAT : 0));
    } else {
        // Inactive: a plain face.
        InflateRect(&r, 0, -1);
        r.right -= 1;
        FillRect(DC, &r, GetSysColorBrush(COLOR_BTNFACE));
    }
    // Clipping out the finished edge protects it from later drawing on this DC.
    ExcludeClipRect(DC, r.left, r.top, r.right, r.bottom);
}

void PaintFlatComboFrame(const TFlatComboFace& Face)
{
    // A window DC is used because the border lies outside the client area.
    HDC dc = GetWindowDC(Face.Window);
    DrawFlatComboBorder(dc, Face);
    if (!Face.RightToLeft)
        DrawFlatComboButtonEdge(dc, Face);
    ReleaseDC(Face.Window, dc);
}

void PaintFlatCombo(const TFlatComboFace& Face, const TMessage& Message, const std::function<void(TMessage&)>& Default)
{
    PAINTSTRUCT ps{};
    // A WM_PAINT that comes with a DC is drawn on that DC; BeginPaint and EndPaint are used only
    // when none is given.
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    const bool began = dc == nullptr;
    if (began)
        dc = BeginPaint(Face.Window, &ps);
    // Restoring the DC undoes the clip exclusions made while drawing the button.
    const int saved = SaveDC(dc);
    RECT client{0, 0, Face.ClientWidth, Face.ClientHeight};
    HBRUSH brush = CreateSolidBrush(ColorToRGB(Face.Color));
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    if (!Face.RightToLeft)
        DrawFlatComboButton(dc, Face);
    // The system's painting gets the same DC, with the button already clipped out.
    TMessage inner{WM_PAINT, reinterpret_cast<WPARAM>(dc), 0, 0};
    Default(inner);
    RestoreDC(dc, saved);
    if (began)
        EndPaint(Face.Window, &ps);
    // The frame is drawn after EndPaint, on the window DC.
    PaintFlatComboFrame(Face);
}

void InvalidateFlatComboButton(const TFlatComboFace& Face)
{
    if (Face.Window == nullptr)
        return;
    // Only the button strip is invalidated, without erasing, when the list opens or closes.
    RECT r{Face.ClientWidth - Face.ButtonWidth, 0, Face.ClientWidth, Face.ClientHeight};
    InvalidateRect(Face.Window, &r, FALSE);
}

// ---------------------------------------------------------------------------
// TPSGCustomCombo

TPSGCustomCombo::TPSGCustomCombo(TComponent* AOwner)
    : TCustomComboBox(AOwner), FButtonWidth(GetSystemMetrics(SM_CXVSCROLL) + 4), FOldColor(Color())
{
    // The starting colour and ParentColor are saved, so an enable before any disable restores
    // them.
    FOldParentColor = ParentColor();
}

TPSGCustomCombo::~TPSGCustomCombo()
{
    Destroying();
    DestroyHandle();
}

void TPSGCustomCombo::SetFlat(bool Value)
{
    FFlat = Value;
    // Ctl3D is always the opposite of Flat.
    Ctl3D = !Value;
    Invalidate();
}

void TPSGCustomCombo::SetEtched(bool Value)
{
    FEtched = Value;
    Invalidate();
}

void TPSGCustomCombo::SetButtonWidth(int Value)
{
    // Values outside 14 to 32 are dropped silently, keeping the old width.
    if (Value < 14 || Value > 32)
        return;
    FButtonWidth = Value;
    Invalidate();
}

void TPSGCustomCombo::SetDropWidth(int Value)
{
    FDropWidth = Value;
    SetComboDropWidth(*this, Value);
}

void TPSGCustomCombo::CreateWnd()
{
    TCustomComboBox::CreateWnd();
    SetComboDropWidth(*this, FDropWidth);
}

int TPSGCustomCombo::GetVersionNr() const
{
    return static_cast<int>((1u << 24) | (2u << 16) | (0u << 8) | 1u);
}

String TPSGCustomCombo::Version() const
{
    const auto nr = static_cast<unsigned>(GetVersionNr());
    return std::to_string(nr >> 24) + "." + std::to_string((nr >> 16) & 0xFF) + "." +
           std::to_string((nr >> 8) & 0xFF) + "." + std::to_string(nr & 0xFF);
}

bool TPSGCustomCombo::IsHighlighted() const
{
    // There is never a highlight at design time or when FocusBorder is off.
    if (IsDesigning() || !FocusBorder)
        return false;
    return FMouseInside || Focused();
}

TFlatComboFace TPSGCustomCombo::Face() const
{
    TFlatComboFace F = FlatComboFaceOf(*this);
    // Without a window RightToLeft stays false.
    F.RightToLeft = F.Window != nullptr && (GetWindowLongPtrW(F.Window, GWL_EXSTYLE) & WS_EX_RTLREADING) != 0;
    return F;
}

void TPSGCustomCombo::PaintFlat()
{
    if (FFlat && HandleAllocated())
        PaintFlatComboFrame(Face());
}

void TPSGCustomCombo::WMPaint(TMessage& Message)
{
    if (!FFlat) {
        TCustomComboBox::WndProc(Message);
        return;
    }
    // The system's own text painting is reached through DefaultHandler.
    PaintFlatCombo(Face(), Message, [this](TMessage& Inner) { DefaultHandler(Inner); });
    Message.Result = 0;
}

void TPSGCustomCombo::CMMouseEnter(TMessage& Message)
{
    TCustomComboBox::WndProc(Message);
    // The frame is repainted only when the hover state actually changes.
    if (!FMouseInside && EffectivelyEnabled()) {
        FMouseInside = true;
        PaintFlat();
    }
    // With AutoFocus on, hovering takes the focus.
    if (AutoFocus && CanFocus() && !Focused())
        SetFocus();
}

void TPSGCustomCombo::CMMouseLeave(TMessage& Message)
{
    TCustomComboBox::WndProc(Message);
    if (FMouseInside) {
        FMouseInside = false;
        PaintFlat();
    }
}

void TPSGCustomCombo::CNCommand(TMessage& Message)
{
    // The notification code is read before the base class handles the message.
    const auto code = HIWORD(Message.WParam);
    TCustomComboBox::WndProc(Message);
    if (code == CBN_DROPDOWN || code == CBN_CLOSEUP)
        InvalidateFlatComboButton(Face());
}

void TPSGCustomCombo::DoEnter()
{
    TCustomComboBox::DoEnter();
    if (!IsDesigning())
        PaintFlat();
}

void TPSGCustomCombo::DoExit()
{
    TCustomComboBox::DoExit();
    if (!IsDesigning())
        PaintFlat();
}

// Disabled, a flat combo shows its parent's colour.
void TPSGCustomCombo::EnabledChanged()
{
    // The colours are swapped before the base class reacts to the change.
    if (FFlat)
        SwapFlatComboColor(*this, FOldColor, FOldParentColor);
    TCustomComboBox::EnabledChanged();
}

void TPSGCustomCombo::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_PAINT: WMPaint(Message); break;
    // The system paints the non-client area first, and the flat frame is drawn over it.
    case WM_NCPAINT: TCustomComboBox::WndProc(Message); PaintFlat(); break;
    case CM_MOUSEENTER: CMMouseEnter(Message); break;
    case CM_MOUSELEAVE: CMMouseLeave(Message); break;
    case CN_COMMAND: CNCommand(Message); break;
    default: TCustomComboBox::WndProc(Message); break;
    }
}
