// The Unicode combo box and its flat form.
#include "grid/interaction/PsgUniControls.h"

#include <algorithm>

#include "framework/Application.h"
#include "framework/Codepage.h"
#include "grid/interaction/PsgCombo.h"
#include "visuals/ProXPVS.h"

// ---------------------------------------------------------------------------
// TCustomUNIComboBox

TCustomUNIComboBox::TCustomUNIComboBox(TComponent* AOwner)
    : TCustomComboBox(AOwner), FItems(std::make_unique<TComboBoxStrings>(this))
{
    // As the Unicode edit's: the OEM character set, for a Unicode window.
    Font()->SetCharset(OEM_CHARSET);
}

TCustomUNIComboBox::~TCustomUNIComboBox()
{
    Destroying();
    DestroyHandle();
}

WideString TCustomUNIComboBox::Text()
{
    return GetWideText(this);
}

void TCustomUNIComboBox::SetText(const WideString& Value)
{
    SetWideText(this, Value);
}

void TCustomUNIComboBox::SetTextBuf(const String& Value)
{
    // Without a window the text is kept in FText and the caption holder, and CreateWnd brings it
    // back when no item is selected.
    if (HandleAllocated()) {
        SetWindowTextW(Handle(), StrToWide(Value).c_str());
        return;
    }
    FText = Value;
    FindCaptionHolder(this, WideString())->Caption = StrToWide(Value);
}

int TCustomUNIComboBox::ItemIndex() const
{
    // Without a window the cached index is returned; with one, CB_GETCURSEL gives -1 when nothing
    // is selected.
    if (!HandleAllocated())
        return FItemIndex;
    return static_cast<int>(SendMessageW(const_cast<TCustomUNIComboBox*>(this)->Handle(), CB_GETCURSEL, 0, 0));
}

void TCustomUNIComboBox::SetItemIndex(int Value)
{
    // An out-of-range index becomes -1: with 3 items, 5 clears the selection. Without a window,
    // the caption holder gets the item's text, or empty text for -1.
    if (Value < -1 || Value >= FItems->GetCount())
        Value = -1;
    FItemIndex = Value;
    if (HandleAllocated())
        SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(Value), 0);
    else
        FindCaptionHolder(this, WideString())->Caption = Value >= 0 ? FItems->Get(Value) : WideString();
}

int TCustomUNIComboBox::WindowHeight() const
{
    // The closed height, plus one item height for each visible row, plus 4. The rows are the item
    // count capped by DropDownCount, and never fewer than 1. With Height 21, item height 15,
    // DropDownCount 8 and 3 items the result is 21 + 45 + 4 = 70; with no items it is one row.
    return Height() + ListItemHeight() * std::max(1, std::min(DropDownCount(), std::max(1, FItems->GetCount()))) + 4;
}

void TCustomUNIComboBox::SizeList()
{
    // Only the size changes; the position and z-order are kept.
    SetWindowPos(Handle(), nullptr, 0, 0, Width(), WindowHeight(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TCustomUNIComboBox::CreateWnd()
{
    TCustomComboBox::CreateWnd();
    // The items go into the new window first, because the stored selection restored below indexes
    // into them.
    FItems->FillWindow(Handle());
    SizeList();
    SubclassChildren();
    if (FItemIndex >= 0)
        SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(FItemIndex), 0);
    else
        RestoreWideCaption(this);
}

// The wide list holds the items (the 8-bit list stays empty).
void TCustomUNIComboBox::SortItems()
{
    FItems->Sort();
}

void TCustomUNIComboBox::DestroyWnd()
{
    // The selection and the caption are saved before the window goes, for CreateWnd to restore.
    // The hook is removed and the edit handle dropped because that child dies with the window.
    FItemIndex = static_cast<int>(SendMessageW(Handle(), CB_GETCURSEL, 0, 0));
    SaveWideCaption(this);
    FEditHook.Remove();
    FEditWnd = nullptr;
    TCustomComboBox::DestroyWnd();
}

// The edit window's characters come to the combo box first, so that the
// key press sees them as the other Unicode controls do. An exception in the
// handling goes, as for every hooked window, to the application.
void TCustomUNIComboBox::SubclassChildren()
{
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    // With no separate edit child, as in a drop-down list, nothing is hooked.
    if (!GetComboBoxInfo(Handle(), &info) || info.hwndItem == nullptr || info.hwndItem == Handle())
        return;
    FEditWnd = info.hwndItem;
    FEditHook = HookWndProc(FEditWnd, [this, Edit = FEditWnd](TMessage& Message, const TCallPrevious& Previous) {
        // WM_NCDESTROY only clears the handle and still reaches the previous procedure; messages
        // ChildMessage handles return without reaching it.
        if (Message.Msg == WM_NCDESTROY)
            FEditWnd = nullptr;
        else if (ChildMessage(Edit, Message))
            return;
        Previous(Message);
    });
}

bool TCustomUNIComboBox::ChildMessage(HWND Child, TMessage& Message)
{
    switch (Message.Msg) {
    case WM_CHAR: {
        // DoKeyPress sees the low byte; if it returns true the character is swallowed. Otherwise
        // the key byte it may have changed replaces the low word before RestoreWideChar.
        StashWideChar(Message);
        char key = static_cast<char>(Message.WParam & 0xFF);
        if (DoKeyPress(key)) {
            Message.Result = 0;
            return true;
        }
        Message.WParam = (Message.WParam & ~static_cast<WPARAM>(0xFFFF)) | static_cast<unsigned char>(key);
        RestoreWideChar(Message);
        // Return or Escape while the list is open closes it and is kept from the edit.
        if ((Message.WParam == VK_RETURN || Message.WParam == VK_ESCAPE) && DroppedDown()) {
            SetDroppedDown(false);
            Message.Result = 0;
            return true;
        }
        return false;
    }
    case WM_IME_COMPOSITION:
        if (HandleImeComposition(Child, Message)) {
            Message.Result = 0;
            return true;
        }
        return false;
    default: return false;
    }
}

// Backspace fires only OnKeyPress.
void TCustomUNIComboBox::KeyPress(char& Key)
{
    // The base KeyPress is skipped for Backspace.
    if (Key == VK_BACK) {
        if (OnKeyPress)
            OnKeyPress(this, Key);
        return;
    }
    TCustomComboBox::KeyPress(Key);
}

// A chosen item's wide text goes into the edit field before the click and
// change events.
void TCustomUNIComboBox::CNCommand(TMessage& Message)
{
    // Notifications other than a selection change get the base handling.
    if (HIWORD(Message.WParam) != CBN_SELCHANGE) {
        TCustomComboBox::WndProc(Message);
        return;
    }
    const auto index = static_cast<int>(SendMessageW(Handle(), CB_GETCURSEL, 0, 0));
    if (index >= 0) {
        // The length counts characters without the terminator, hence the extra place; the buffer
        // is then cut to the count copied, or emptied if it is not positive.
        const LRESULT length = SendMessageW(Handle(), CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
        WideString text;
        if (length > 0) {
            text.resize(static_cast<std::size_t>(length) + 1);
            const LRESULT got = SendMessageW(Handle(), CB_GETLBTEXT, static_cast<WPARAM>(index),
                                             reinterpret_cast<LPARAM>(text.data()));
            text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        }
        // Only the csDropDown style has an edit field to receive the text.
        if (Style() == csDropDown)
            SetWindowTextW(Handle(), text.c_str());
    }
    // Click and Change fire even when no item is selected.
    Click();
    Change();
    Message.Result = 0;
}

void TCustomUNIComboBox::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case CN_COMMAND: CNCommand(Message); break;
    default: TCustomComboBox::WndProc(Message); break;
    }
}

// ---------------------------------------------------------------------------
// TPSGUniCustomCombo

TPSGUniCustomCombo::TPSGUniCustomCombo(TComponent* AOwner)
    : TCustomUNIComboBox(AOwner), FButtonWidth(GetSystemMetrics(SM_CXVSCROLL) + 4), FOldColor(Color())
{
    FOldParentColor = ParentColor();
}

TPSGUniCustomCombo::~TPSGUniCustomCombo()
{
    Destroying();
    DestroyHandle();
}

void TPSGUniCustomCombo::SetFlat(bool Value)
{
    FFlat = Value;
    // The flat form turns Ctl3D off.
    Ctl3D = !Value;
    Invalidate();
}

void TPSGUniCustomCombo::SetEtched(bool Value)
{
    FEtched = Value;
    Invalidate();
}

void TPSGUniCustomCombo::SetButtonWidth(int Value)
{
    // Widths outside 14 to 32 are ignored: 40 keeps the old width.
    if (Value < 14 || Value > 32)
        return;
    FButtonWidth = Value;
    Invalidate();
}

void TPSGUniCustomCombo::SetDropWidth(int Value)
{
    FDropWidth = Value;
    SetComboDropWidth(*this, Value);
}

void TPSGUniCustomCombo::CreateWnd()
{
    TCustomUNIComboBox::CreateWnd();
    // A new window gets the stored drop width again.
    SetComboDropWidth(*this, FDropWidth);
}

bool TPSGUniCustomCombo::IsHighlighted() const
{
    // At design time, or without FocusBorder, nothing is highlighted.
    if (IsDesigning() || !FocusBorder)
        return false;
    return FMouseInside || Focused();
}

TFlatComboFace TPSGUniCustomCombo::Face() const
{
    TFlatComboFace F = FlatComboFaceOf(*this);
    F.Unicode = true;
    // At design time, active means enabled.
    F.Active = IsDesigning() ? Enabled() : FMouseInside || Focused();
    // The drop-down state is asked only when there is a window.
    F.DroppedDown = F.Window != nullptr && DroppedDown();
    return F;
}

void TPSGUniCustomCombo::PaintFlat()
{
    if (FFlat && HandleAllocated())
        PaintFlatComboFrame(Face());
}

void TPSGUniCustomCombo::WMPaint(TMessage& Message)
{
    if (!FFlat) {
        TCustomUNIComboBox::WndProc(Message);
        return;
    }
    // The helper draws the flat face and calls the default handler for the painting it needs
    // underneath.
    PaintFlatCombo(Face(), Message, [this](TMessage& Inner) { DefaultHandler(Inner); });
    Message.Result = 0;
}

void TPSGUniCustomCombo::CMMouseEnter(TMessage& Message)
{
    TCustomUNIComboBox::WndProc(Message);
    // Only the first enter repaints; with AutoFocus set, hovering also takes the focus.
    if (!FMouseInside && EffectivelyEnabled()) {
        FMouseInside = true;
        PaintFlat();
    }
    if (AutoFocus && CanFocus() && !Focused())
        SetFocus();
}

void TPSGUniCustomCombo::CMMouseLeave(TMessage& Message)
{
    TCustomUNIComboBox::WndProc(Message);
    if (FMouseInside) {
        FMouseInside = false;
        PaintFlat();
    }
}

void TPSGUniCustomCombo::CNCommand(TMessage& Message)
{
    // The code is read before the base handling, which sets the message's result.
    const auto code = HIWORD(Message.WParam);
    TCustomUNIComboBox::CNCommand(Message);
    // Opening or closing the list redraws the button area.
    if (code == CBN_DROPDOWN || code == CBN_CLOSEUP)
        InvalidateFlatComboButton(Face());
}

void TPSGUniCustomCombo::DoEnter()
{
    TCustomUNIComboBox::DoEnter();
    if (!IsDesigning())
        PaintFlat();
}

void TPSGUniCustomCombo::DoExit()
{
    TCustomUNIComboBox::DoExit();
    if (!IsDesigning())
        PaintFlat();
}

void TPSGUniCustomCombo::EnabledChanged()
{
    // In flat mode the colours are swapped before the base handling of the change.
    if (FFlat)
        SwapFlatComboColor(*this, FOldColor, FOldParentColor);
    TCustomUNIComboBox::EnabledChanged();
}

void TPSGUniCustomCombo::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_PAINT: WMPaint(Message); break;
    // The base draws the non-client area first, then the flat frame is drawn over it.
    case WM_NCPAINT: TCustomUNIComboBox::WndProc(Message); PaintFlat(); break;
    case CM_MOUSEENTER: CMMouseEnter(Message); break;
    case CM_MOUSELEAVE: CMMouseLeave(Message); break;
    default: TCustomUNIComboBox::WndProc(Message); break;
    }
}
