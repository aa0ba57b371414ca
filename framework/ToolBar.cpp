/*
 * Mirrors TToolButton child controls into the common controls' toolbar window. Each button takes a
 * command number from a process-wide counter when it is built, and the bar finds buttons by that
 * number in commands, notifications and lookups. Most button and bar setters call UpdateButtons,
 * which deletes every window button, adds them again from the child controls in order, and then
 * moves each child control onto its button's rectangle. Commands and notifications come back as
 * CN_COMMAND and CN_NOTIFY and are sent on to Click, the custom-draw handlers or the drop-down
 * menu.
 */
#include "framework/ToolBar.h"

#include <commctrl.h>

#include "framework/Codepage.h"
#include "framework/CommonControls.h"
#include "framework/ControlMessages.h"
#include "framework/ImageList.h"
#include "framework/Menus.h"

namespace {

UINT NewButtonCommand()
{
    // One counter for all bars, so the first button made gets 0x101, and numbers are never reused
    // when buttons are destroyed.
    static UINT next = 0x100;
    return ++next;
}

BYTE ButtonStyle(TToolButtonStyle Style)
{
    switch (Style) {
    case tbsCheck: return BTNS_CHECK;
    case tbsDropDown: return BTNS_DROPDOWN;
    // Separators and dividers both become BTNS_SEP; any other style is a plain button.
    case tbsSeparator:
    case tbsDivider: return BTNS_SEP;
    default: return BTNS_BUTTON;
    }
}

} // namespace

TToolButton::TToolButton(TComponent* AOwner) : TGraphicControl(AOwner), FCommand(NewButtonCommand())
{
    // The default size; PlaceButtons replaces it once the button sits on a bar that has a window.
    SetBounds(0, 0, 23, 22);
}

TToolBar* TToolButton::Bar() const
{
    return dynamic_cast<TToolBar*>(Parent());
}

void TToolButton::SetParent(TWinControl* AParent)
{
    // The old bar is read before reparenting, so it drops the button and the new bar adds it.
    TToolBar* old = Bar();
    TGraphicControl::SetParent(AParent);
    if (old != nullptr)
        old->UpdateButtons();
    if (TToolBar* bar = Bar())
        bar->UpdateButtons();
}

void TToolButton::SetImageIndex(int Value)
{
    FImageIndex = Value;
    if (TToolBar* bar = Bar())
        bar->UpdateButtons();
}

void TToolButton::SetStyle(TToolButtonStyle Value)
{
    FStyle = Value;
    if (TToolBar* bar = Bar())
        bar->UpdateButtons();
}

void TToolButton::SetDown(bool Value)
{
    FDown = Value;
    // Without a window only FDown changes; the next UpdateButtons turns it into TBSTATE_CHECKED.
    if (TToolBar* bar = Bar(); bar != nullptr && bar->HandleAllocated())
        SendMessageW(bar->Handle(), TB_CHECKBUTTON, FCommand, MAKELPARAM(Value ? TRUE : FALSE, 0));
}

void TToolButton::SetDropdownMenu(TPopupMenu* Value)
{
    // The free notification moves from the old menu to the new one, so Notification clears the
    // pointer when that menu is destroyed.
    if (FDropdownMenu != nullptr)
        FDropdownMenu->RemoveFreeNotification(this);
    FDropdownMenu = Value;
    if (Value != nullptr)
        Value->FreeNotification(this);
}

void TToolButton::Notification(TComponent* AComponent, TOperation Operation)
{
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation == TOperation::opRemove && AComponent == FDropdownMenu)
        FDropdownMenu = nullptr;
}

int TToolButton::Index() const
{
    TToolBar* bar = Bar();
    if (bar == nullptr || !bar->HandleAllocated())
        return -1;
    // The button's position in the window, which counts separators and hidden buttons; -1 when
    // there is no bar window.
    return static_cast<int>(SendMessageW(bar->Handle(), TB_COMMANDTOINDEX, FCommand, 0));
}

void TToolButton::Click()
{
    TToolBar* bar = Bar();
    if (FStyle == tbsCheck && bar != nullptr && bar->HandleAllocated())
        FDown = SendMessageW(bar->Handle(), TB_ISBUTTONCHECKED, FCommand, 0) != 0;
    TGraphicControl::Click();
}

void TToolButton::VisibleChanged()
{
    if (TToolBar* bar = Bar())
        bar->UpdateButtons();
}

void TToolButton::EnabledChanged()
{
    if (TToolBar* bar = Bar(); bar != nullptr && bar->HandleAllocated())
        SendMessageW(bar->Handle(), TB_ENABLEBUTTON, FCommand, MAKELPARAM(EffectivelyEnabled() ? TRUE : FALSE, 0));
}

void TToolButton::TextChanged()
{
    // Captions change the window only while they are shown.
    if (TToolBar* bar = Bar(); bar != nullptr && bar->ShowCaptions())
        bar->UpdateButtons();
}

TToolBar::TToolBar(TComponent* AOwner) : TWinControl(AOwner), FCanvas(std::make_unique<TCanvas>())
{
    // Lets tool buttons be parented to the bar.
    ControlStyle = csAcceptsControls;
    FOwnsChildPainting = true;
    SetParentColor(true);
    SetBounds(0, 0, 150, 29);
    SetAlign(alTop);
}

TToolBar::~TToolBar()
{
    // Destroying comes first, so the UpdateButtons calls made by the image setters and the
    // handle's destruction return at once.
    Destroying();
    SetImages(nullptr);
    SetHotImages(nullptr);
    DestroyHandle();
}

void TToolBar::CreateParams(TCreateParams& Params)
{
    InitCommonControlClasses(ICC_BAR_CLASSES);
    TWinControl::CreateParams(Params);
    Params.SysClassName = TOOLBARCLASSNAMEW;
    Params.Style |= CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER | WS_CLIPCHILDREN;
    // Flat and list styles are fixed when the window is made, which is why their setters recreate
    // it.
    if (FFlat)
        Params.Style |= TBSTYLE_FLAT;
    if (FList)
        Params.Style |= TBSTYLE_LIST;
}

void TToolBar::CreateWnd()
{
    TWinControl::CreateWnd();
    // The structure size is sent before any button is added.
    SendMessageW(Handle(), TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // Drop-down buttons show an arrow part of their own.
    SendMessageW(Handle(), TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
    // Buttons added before the handle existed go into the window now.
    UpdateButtons();
}

void TToolBar::SetFlat(bool Value)
{
    if (FFlat == Value)
        return;
    FFlat = Value;
    if (HandleAllocated())
        RecreateWnd();
}

void TToolBar::SetList(bool Value)
{
    if (FList == Value)
        return;
    FList = Value;
    if (HandleAllocated())
        RecreateWnd();
}

void TToolBar::SetShowCaptions(bool Value)
{
    if (FShowCaptions == Value)
        return;
    FShowCaptions = Value;
    UpdateButtons();
}

void TToolBar::SetImages(TImageList* Value)
{
    if (FImages != nullptr)
        FImages->RemoveFreeNotification(this);
    FImages = Value;
    if (Value != nullptr)
        Value->FreeNotification(this);
    UpdateButtons();
}

void TToolBar::SetHotImages(TImageList* Value)
{
    if (FHotImages != nullptr)
        FHotImages->RemoveFreeNotification(this);
    FHotImages = Value;
    if (Value != nullptr)
        Value->FreeNotification(this);
    UpdateButtons();
}

void TToolBar::Notification(TComponent* AComponent, TOperation Operation)
{
    TWinControl::Notification(AComponent, Operation);
    if (Operation != TOperation::opRemove)
        return;
    // Both lists are checked, because one image list can serve as both.
    if (AComponent == FImages) {
        FImages = nullptr;
        UpdateButtons();
    }
    if (AComponent == FHotImages) {
        FHotImages = nullptr;
        UpdateButtons();
    }
}

void TToolBar::SetButtonWidth(int Value)
{
    FButtonWidth = Value;
    UpdateButtons();
}

void TToolBar::SetButtonHeight(int Value)
{
    FButtonHeight = Value;
    UpdateButtons();
}

int TToolBar::ButtonCount() const
{
    int n = 0;
    // Only tool buttons count, so a button's index can differ from its control index.
    for (int i = 0; i < ControlCount(); ++i)
        n += dynamic_cast<TToolButton*>(Controls(i)) != nullptr ? 1 : 0;
    return n;
}

TToolButton* TToolBar::Buttons(int Index) const
{
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* b = dynamic_cast<TToolButton*>(Controls(i)); b != nullptr && Index-- == 0)
            return b;
    return nullptr;
}

TToolButton* TToolBar::ButtonByCommand(UINT Command) const
{
    // Each Buttons call scans the controls from the start; an unknown command gives nullptr.
    for (int i = 0; i < ButtonCount(); ++i)
        if (Buttons(i)->FCommand == Command)
            return Buttons(i);
    return nullptr;
}

// Rebuilds the window's buttons from the tool buttons, in order.
void TToolBar::UpdateButtons()
{
    // FUpdating stops nested rebuilds while one is running.
    if (!HandleAllocated() || FUpdating || IsDestroying())
        return;
    FUpdating = true;
    HWND wnd = Handle();
    // Deletes button 0 until none is left.
    while (SendMessageW(wnd, TB_BUTTONCOUNT, 0, 0) > 0)
        SendMessageW(wnd, TB_DELETEBUTTON, 0, 0);
    HIMAGELIST images = FImages != nullptr ? FImages->Handle() : nullptr;
    SendMessageW(wnd, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
    if (FImages != nullptr)
        SendMessageW(wnd, TB_SETBITMAPSIZE, 0, MAKELPARAM(FImages->Width(), FImages->Height()));
    SendMessageW(wnd, TB_SETHOTIMAGELIST, 0,
                 reinterpret_cast<LPARAM>(FHotImages != nullptr ? FHotImages->Handle() : nullptr));
    SendMessageW(wnd, TB_SETBUTTONSIZE, 0, MAKELPARAM(FButtonWidth, FButtonHeight));
    for (int i = 0; i < ButtonCount(); ++i) {
        TToolButton* b = Buttons(i);
        TBBUTTON button{};
        button.iBitmap = b->FStyle == tbsSeparator || b->FStyle == tbsDivider ? 6 : b->FImageIndex;
        button.idCommand = static_cast<int>(b->FCommand);
        button.fsStyle = ButtonStyle(b->FStyle);
        // Disabled, invisible and down controls become buttons without TBSTATE_ENABLED, with
        // TBSTATE_HIDDEN, and with TBSTATE_CHECKED.
        button.fsState = static_cast<BYTE>((b->EffectivelyEnabled() ? TBSTATE_ENABLED : 0) |
                                           (b->Visible() ? 0 : TBSTATE_HIDDEN) | (b->FDown ? TBSTATE_CHECKED : 0));
        // The caption lives only through the call: the window keeps a copy.
        WideString caption = StrToWide(b->Caption());
        // An iString of -1 gives the button no text.
        button.iString = FShowCaptions ? reinterpret_cast<INT_PTR>(caption.c_str()) : -1;
        SendMessageW(wnd, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
    }
    SendMessageW(wnd, TB_SETBUTTONSIZE, 0, MAKELPARAM(FButtonWidth, FButtonHeight));
    FUpdating = false;
    PlaceButtons();
}

// The tool buttons take the rectangles of their buttons in the window.
void TToolBar::PlaceButtons()
{
    HWND wnd = Handle();
    for (int i = 0; i < ButtonCount(); ++i) {
        TToolButton* b = Buttons(i);
        RECT r{};
        const auto index = SendMessageW(wnd, TB_COMMANDTOINDEX, b->FCommand, 0);
        // Hidden buttons keep their old bounds, as do buttons whose rectangle the window does not
        // give.
        if (b->Visible() && SendMessageW(wnd, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)))
            b->SetBoundsRect(r);
    }
}

void TToolBar::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case CN_COMMAND: CNCommand(Message); break;
    case CN_NOTIFY: CNNotify(Message); break;
    default: TWinControl::WndProc(Message); break;
    }
}

void TToolBar::CNCommand(TMessage& Message)
{
    const UINT command = LOWORD(Message.WParam);
    // The command number is in the low word. Every button with that number is clicked.
    for (int i = 0; i < ButtonCount(); ++i)
        if (Buttons(i)->FCommand == command)
            Buttons(i)->Click();
    Message.Result = 0;
}

void TToolBar::CNNotify(TMessage& Message)
{
    switch (reinterpret_cast<const NMHDR*>(Message.LParam)->code) {
    case NM_CUSTOMDRAW: CustomDraw(Message); break;
    case TBN_DROPDOWN: DropDown(Message); break;
    // Other notifications go to the base WndProc.
    default: TWinControl::WndProc(Message); break;
    }
}

namespace {

LRESULT CustomDrawFlagsAnswer(TTBCustomDrawFlags Flags)
{
    static const std::pair<TTBCustomDrawFlags, LRESULT> map[] = {
        {tbNoEdges, TBCDRF_NOEDGES}, {tbHiliteHotTrack, TBCDRF_HILITEHOTTRACK}, {tbNoOffset, TBCDRF_NOOFFSET},
        {tbNoMark, TBCDRF_NOMARK},   {tbNoEtchedEffect, TBCDRF_NOETCHEDEFFECT}};
    LRESULT answer = 0;
    // Each set flag adds its answer bit: tbNoEdges with tbNoMark gives TBCDRF_NOEDGES |
    // TBCDRF_NOMARK.
    for (const auto& [flag, cdrf] : map)
        if ((Flags & flag) != 0)
            answer |= cdrf;
    return answer;
}

// The handler's canvas draws on the notification's DC while it runs.
class TCanvasOnDC {
public:
    // The destructor unbinds the canvas even when a handler throws.
    TCanvasOnDC(TCanvas* Canvas, HDC DC) : FCanvas(Canvas) { Canvas->SetHandle(DC); }
    ~TCanvasOnDC() { FCanvas->SetHandle(nullptr); }
    TCanvasOnDC(const TCanvasOnDC&) = delete;
    TCanvasOnDC& operator=(const TCanvasOnDC&) = delete;

private:
    TCanvas* FCanvas;
};

} // namespace

// NM_CUSTOMDRAW: the bar's stages go to OnAdvancedCustomDraw, each button's
// to OnAdvancedCustomDrawButton; unbound handlers leave the default drawing.
void TToolBar::CustomDraw(TMessage& Message)
{
    auto* draw = reinterpret_cast<NMTBCUSTOMDRAW*>(Message.LParam);
    NMCUSTOMDRAW& cd = draw->nmcd;
    Message.Result = CDRF_DODEFAULT;
    bool defaultDraw = true;
    switch (cd.dwDrawStage) {
    case CDDS_PREPAINT:
    case CDDS_POSTPAINT: {
        const TCustomDrawStage stage = cd.dwDrawStage == CDDS_PREPAINT ? cdPrePaint : cdPostPaint;
        if (OnAdvancedCustomDraw) {
            const TCanvasOnDC on(FCanvas.get(), cd.hdc);
            OnAdvancedCustomDraw(this, cd.rc, stage, defaultDraw);
        }
        // Only the prepaint answer asks for more. Item notifications are requested only when a
        // button handler is bound, and the bar's postpaint only when OnAdvancedCustomDraw is
        // bound.
        if (stage == cdPrePaint) {
            if (!defaultDraw)
                Message.Result = CDRF_SKIPDEFAULT;
            if (OnAdvancedCustomDrawButton)
                Message.Result |= CDRF_NOTIFYITEMDRAW;
            if (OnAdvancedCustomDraw)
                Message.Result |= CDRF_NOTIFYPOSTPAINT;
        }
        break;
    }
    case CDDS_ITEMPREPAINT:
    case CDDS_ITEMPOSTPAINT: {
        // For toolbars, dwItemSpec holds the button's command number.
        TToolButton* button = ButtonByCommand(static_cast<UINT>(cd.dwItemSpec));
        if (!OnAdvancedCustomDrawButton || button == nullptr)
            break;
        const TCustomDrawStage stage = cd.dwDrawStage == CDDS_ITEMPREPAINT ? cdPrePaint : cdPostPaint;
        TTBCustomDrawFlags flags = 0;
        {
            const TCanvasOnDC on(FCanvas.get(), cd.hdc);
            OnAdvancedCustomDrawButton(this, button, CustomDrawStateOf(cd.uItemState), stage, flags, defaultDraw);
        }
        // A handler that keeps default drawing is called again at the item's postpaint; one that
        // clears defaultDraw replaces the window's drawing of the button.
        if (stage == cdPrePaint)
            Message.Result = (defaultDraw ? CDRF_NOTIFYPOSTPAINT : CDRF_SKIPDEFAULT) | CustomDrawFlagsAnswer(flags);
        break;
    }
    default: break;
    }
}

// TBN_DROPDOWN: the button's menu under the button; when it has closed the
// bar is told by a posted CM_DROPDOWNCLOSED (the window redraws the button
// first).
void TToolBar::DropDown(TMessage& Message)
{
    const auto* header = reinterpret_cast<const NMTOOLBARW*>(Message.LParam);
    Message.Result = TBDDRET_DEFAULT;
    TToolButton* button = ButtonByCommand(static_cast<UINT>(header->iItem));
    if (button == nullptr || button->DropdownMenu() == nullptr)
        return;
    RECT r = header->rcButton;
    // The button rectangle is in client coordinates; mapping both corners to the screen puts the
    // menu at the button's lower-left corner.
    MapWindowPoints(Handle(), nullptr, reinterpret_cast<POINT*>(&r), 2);
    TPopupMenu* menu = button->DropdownMenu();
    menu->SetPopupComponent(button);
    menu->Popup(r.left, r.bottom);
    // The handle is checked again after the menu, before posting to it.
    if (HandleAllocated())
        PostMessageW(Handle(), CM_DROPDOWNCLOSED, 0, 0);
}
