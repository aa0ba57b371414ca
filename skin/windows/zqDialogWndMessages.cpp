// The skinned dialog frame's window procedure: skin commands, activation,
// painting, hit tests and the clicks of its own title buttons.
#include <windowsx.h>

#include <algorithm>

#include "skin/behaviour/qCommonData.h"
#include "skin/behaviour/qHoverTracking.h"
#include "skin/behaviour/qControlTree.h"
#include "framework/Menus.h"
#include "skin/behaviour/qSkinManager.h"
#include "skin/windows/qFrameDrag.h"
#include "skin/windows/zqDialogWnd.h"

namespace {

constexpr WPARAM MoveByCaption = 0xF012;
constexpr UINT ReskinMessage = 0x52E;
constexpr UINT FullRedraw = RDW_INVALIDATE | RDW_INTERNALPAINT | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME;
constexpr UINT ActivationRedraw = RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME;

bool IsTitleButton(WPARAM Code)
{
    return Code == HTMINBUTTON || Code == HTMAXBUTTON || Code == HTCLOSE || Code == HTHELP;
}

}   // namespace

// ---- the skin command ----

class TzqDialogWnd::TDialogCommands final : public TqSkinCommandTarget {
public:
    explicit TDialogCommands(TzqDialogWnd& ADialog) : D(ADialog) {}

    // Left to the scroll layer below.
    bool AnswerIsSkinned(TqSkinCommand&) override { return false; }
    bool AnswerGetApplication(TqSkinCommand&) override { return false; }

    bool AnswerSkinLoaded(TqSkinCommand& C) override
    {
        if (C.From(D.Manager)) {
            D.SkinData->UpdateIndexes();
            D.LoadTitleButtonIndexes();
            D.SkinData->BGChanged = true;
        }
        return true;
    }

    bool AnswerGetCache(TqSkinCommand&) override
    {
        ExchangeCache = MakeCacheInfo(D.SkinData->CacheBmp.get(), 0, 0);
        ExchangeCache.Ready = D.SkinData->CacheBmp != nullptr;
        return true;
    }

    bool AnswerSetUpdating(TqSkinCommand& C) override
    {
        D.SkinData->Updating = C.Flagged();
        if (D.SkinData->IsUpdating())
            D.SkinData->BGChanged = true;
        return false;
    }

    bool AnswerIsBgChanging(TqSkinCommand& C) override
    {
        C.AnswerYesNo(D.SkinData->BGChanged || D.SkinData->IsUpdating());
        return true;
    }

    bool AnswerIsBgTextured(TqSkinCommand& C) override
    {
        TqSkinManager* m = D.LiveManager();
        const int section = D.SkinData->SkinIndex;
        const bool textured = m && m->IsValidSkinIndex(section) &&
                              m->Skin().Sections[static_cast<std::size_t>(section)].GradientPercent +
                                      m->Skin().Sections[static_cast<std::size_t>(section)].ImagePercent >
                                  0;
        C.AnswerYesNo(textured);
        return true;
    }

    bool AnswerGetBgColor(TqSkinCommand&) override
    {
        // The section's COLOR: the client shows the section's normal state.
        if (D.SkinData->IsSkinned()) {
            TqSkinManager* m = D.LiveManager();
            if (m && m->IsValidSkinIndex(D.SkinData->SkinIndex))
                ExchangeColor = m->Skin().Sections[static_cast<std::size_t>(D.SkinData->SkinIndex)].Color;
        }
        return true;
    }

    bool AnswerReskinDialog(TqSkinCommand&) override
    {
        if (D.Provider)
            D.Provider->WrapChildren(D.WndHandle);
        return false;
    }

    bool AnswerMouseLeave(TqSkinCommand& C) override
    {
        // The hover tracking saw the pointer leave the dialog, however it
        // left: a hot title button turns normal.
        if (!DialogButtonPressed)
            D.SetHotButton(0, true);
        C.Message.Result = HoverLookAnswer;
        return true;
    }

private:
    TzqDialogWnd& D;
};

void TzqDialogWnd::Inherited(TMessage& Message)
{
    TzqScrollWnd::SubclassWndProc(Message);
}

void TzqDialogWnd::SubclassWndProc(TMessage& Message)
{
    const UINT msg = Message.Msg;
    // The dialog's own drag (begun by a press on its frame) sees every
    // message first: the release ends it, and so do a lost capture and the
    // dialog's destruction.
    if (TqFrameDrag::WindowDragMessage(WndHandle, Message))
        return;
    if (msg == WM_NCDESTROY) {
        TzqDialogSite* provider = Provider;
        Inherited(Message);
        // The dialog is gone: its provider goes too, once this message is over.
        if (provider)
            provider->DialogGone();
        return;
    }
    TqSkinManager* manager = LiveManager();
    if (!SkinData || !manager || !manager->Active() || Detached) {
        Inherited(Message);
        return;
    }
    if (msg == SM_ZORVIKCMD) {
        TDialogCommands commands(*this);
        if (!DispatchSkinCommand(Message, commands))
            Inherited(Message);
        return;
    }
    const bool visible = IsWindowVisible(WndHandle) != 0;
    switch (msg) {
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
        // The frame picture and the region follow the window's size: a
        // move, a new place in the z-order or the region being set leave
        // both as they are.
        if (SizeChanged(Message)) {
            SkinData->BGChanged = true;
            RegionDirty = true;
        }
        Inherited(Message);
        return;
    case WM_SHOWWINDOW:
        // The region goes in before the dialog first shows: cut then, its
        // corners never covered anything, and no window below has to paint
        // there (cut once it shows, every window under a corner, child
        // windows included, painted again for a few pixels).
        if (Message.WParam != 0 && !visible)
            ApplyRegionBeforeShow();
        Inherited(Message);
        return;
    case WM_STYLECHANGED:
        Inherited(Message);
        if (Message.WParam == static_cast<WPARAM>(GWL_STYLE))
            FrameStyleChanged(reinterpret_cast<const STYLESTRUCT*>(Message.LParam)->styleNew);
        return;
    case WM_ACTIVATE:
    case WM_NCACTIVATE:
        if (visible)
            ActivationMessage(Message, msg == WM_ACTIVATE);
        else
            Inherited(Message);
        return;
    case WM_ENABLE:
    case WM_SETTEXT:
    case WM_SETICON:
        if (visible)
            FrameMessage(Message);
        else
            Inherited(Message);
        return;
    case WM_PAINT:
        if (visible)
            Paint(Message);
        else
            Inherited(Message);
        return;
    case WM_NCPAINT:
        if (visible) {
            RefreshGeometry();
            PaintFrame();
            if ((HorzBar && HorzBar->Shown) || (VertBar && VertBar->Shown))
                PaintScrollBars(WndHandle, nullptr, nullptr, -1);
            Message.Result = 0;
        } else {
            Inherited(Message);
        }
        return;
    case WM_ERASEBKGND:
        EraseBackground(Message);
        return;
    case WM_DRAWITEM:
        if (reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam)->CtlType == ODT_STATIC)
            SetBkMode(reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam)->hDC, TRANSPARENT);
        else if (MenuDrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam))) {
            Message.Result = 1;
            return;
        }
        Inherited(Message);
        return;
    case WM_MEASUREITEM:
        // The skinned system menu is owner-drawn and owned by the dialog.
        if (MenuMeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam))) {
            Message.Result = 1;
            return;
        }
        Inherited(Message);
        return;
    case WM_NCHITTEST: {
        const LRESULT answer =
            HitTest(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam), static_cast<LRESULT>(Message.Result));
        if (answer == 0 || answer == HTCAPTION) {
            SetHotButton(0, true);
            Inherited(Message);
            return;
        }
        Message.Result = answer;
        return;
    }
    case WM_GETDLGCODE:
        return;
    case WM_NCLBUTTONDOWN:
        NcLButtonDown(Message);
        return;
    case WM_SYSCOMMAND:
        // A press on the frame sent it, and the button is up already: the
        // move or size would follow the pointer with no button held.
        if (TakeEndedPressCommand(WndHandle, Message.WParam)) {
            Message.Result = 0;
            return;
        }
        break;
    case WM_NCLBUTTONUP:
        ButtonUp(Message);
        return;
    case WM_LBUTTONUP:
        // Its wParam holds key flags, not a hit code (MK_CONTROL is the
        // minimise code), and it comes from the client area: a title button
        // pressed before is released outside itself and returns to normal;
        // the message goes on to the dialog.
        if (DialogButtonPressed && HotButton != 0)
            SetHotButton(0, true);
        DialogButtonPressed = false;
        Saved(Message);
        return;
    case WM_NCLBUTTONDBLCLK:
        NcLButtonDblClk(Message);
        return;
    case WM_NCRBUTTONDOWN:
        if (Message.WParam != HTCAPTION && Message.WParam != HTSYSMENU)
            Inherited(Message);
        return;
    case WM_NCRBUTTONUP:
        NcRButtonUp(Message);
        return;
    case WM_CTLCOLORDLG:
        // The dialog manager deletes nothing it is given: the wrapper keeps
        // one brush for the colour and frees it with itself.
        Message.Result = reinterpret_cast<LRESULT>(DialogBrush(manager->GetGlobalColor()));
        return;
    case WM_MOUSEMOVE:
        if (IsWindowEnabled(WndHandle))
            manager->Hover().SetActiveControl(nullptr);
        Inherited(Message);
        return;
    case WM_MOUSELEAVE:
    case WM_NCMOUSELEAVE:
        SetHotButton(0, true);
        Inherited(Message);
        return;
    case ReskinMessage:
        SendMessageW(WndHandle, WM_SETREDRAW, 0, 0);
        Inherited(Message);
        if (Provider)
            Provider->WrapChildren(WndHandle);
        SendMessageW(WndHandle, WM_SETREDRAW, 1, 0);
        RedrawWindow(WndHandle, nullptr, nullptr, FullRedraw);
        return;
    default:
        break;
    }
    Inherited(Message);
    if (msg == WM_SYSCOMMAND && !Detached && IsWindow(WndHandle))
        AfterDefault(Message);
}

bool TzqDialogWnd::SizeChanged(const TMessage& Message) const
{
    if (Message.Msg == WM_WINDOWPOSCHANGED) {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(Message.LParam);
        // The region being set (the system recomputes the frame for it)
        // changes neither the frame nor the region to be set.
        if ((pos->flags & SWP_FRAMECHANGED) != 0 && !DialogRegionBusy)
            return true;
        if ((pos->flags & SWP_NOSIZE) != 0)
            return false;
    }
    const TBitmap* cache = SkinData->CacheBmp.get();
    if (cache == nullptr || DrawnState < 0)
        return true;
    RECT r{};
    GetWindowRect(WndHandle, &r);
    return cache->Width() != std::max<int>(r.right - r.left, 1) ||
           cache->Height() != std::max<int>(r.bottom - r.top, 1);
}

void TzqDialogWnd::ActivationMessage(TMessage& Message, bool Activate)
{
    SendMessageW(WndHandle, WM_SETREDRAW, 0, 0);
    Saved(Message);
    Active = LOWORD(Message.WParam) != 0;
    if (!Active)
        if (TqSkinManager* hover = TqSkinManager::DefaultManager())
            hover->Hover().EndHoverWithin(WndHandle);
    SendMessageW(WndHandle, WM_SETREDRAW, 1, 0);
    // A dialog is activated as it is shown, its frame picture just built
    // for that state: the picture and the dialog with its children are
    // drawn again only when the state they show is another.
    const bool shown = !SkinData->BGChanged && DrawnState == (Active ? 1 : 0);
    if (!shown)
        SkinData->BGChanged = true;
    if (Activate) {
        if (!shown)
            RedrawWindow(WndHandle, nullptr, nullptr, ActivationRedraw);
        if (SystemMenu)
            SystemMenu->UpdateItems();
    } else {
        SendMessageW(WndHandle, WM_NCPAINT, 1, 0);
    }
}

void TzqDialogWnd::FrameMessage(TMessage& Message)
{
    // The system repaints its own frame for these without a WM_NCPAINT:
    // they run with drawing off, and the skinned frame is painted after.
    SendMessageW(WndHandle, WM_SETREDRAW, 0, 0);
    Saved(Message);
    SendMessageW(WndHandle, WM_SETREDRAW, 1, 0);
    if (Message.Msg == WM_SETICON)
        MakeIconBitmap();
    SkinData->BGChanged = true;
    SendMessageW(WndHandle, WM_NCPAINT, 1, 0);
}

void TzqDialogWnd::Paint(TMessage& Message)
{
    RefreshGeometry();
    const int kind = Provider ? Provider->DialogKind : 0;
    if (kind == 1 || kind == 3) {
        // The system paints its part on the DC given, else on the window's.
        const HDC given = reinterpret_cast<HDC>(Message.WParam);
        const HDC dc = given ? given : GetWindowDC(WndHandle);
        const int saved = SaveDC(dc);
        if (kind == 1)
            IntersectClipRect(dc, DialogKind1Rect.left, DialogKind1Rect.top, DialogKind1Rect.right,
                              DialogKind1Rect.bottom);
        TMessage onDC{WM_PAINT, reinterpret_cast<WPARAM>(dc), 0, 0};
        Saved(onDC);
        RestoreDC(dc, saved);
        if (!given)
            ReleaseDC(WndHandle, dc);
    }
    PaintClient();
    if (!ChildrenRewrapped) {
        ChildrenRewrapped = true;
        if (Provider)
            Provider->WrapChildren(WndHandle);
    }
    Message.Result = 0;
}

void TzqDialogWnd::EraseBackground(TMessage& Message)
{
    if (Provider && Provider->DialogKind == 3) {
        const HDC dc = reinterpret_cast<HDC>(Message.WParam);
        HRGN region = DialogKind3Region();
        SelectClipRgn(dc, region);
        Saved(Message);
        SelectClipRgn(dc, nullptr);
        return;
    }
    Message.Result = 1;
}

void TzqDialogWnd::NcLButtonDown(TMessage& Message)
{
    const WPARAM code = Message.WParam;
    if (code == HTSYSMENU) {
        SetHotButton(0, true);
        DropSystemMenu(WindowRect.left + BorderWidth(),
                       WindowRect.top + BorderHeight() + GetSystemMetrics(SM_CYSMICON));
        return;
    }
    if (IsTitleButton(code)) {
        PressButton(static_cast<int>(code));
        return;
    }
    if (Iconic()) {
        SendMessageW(WndHandle, WM_SYSCOMMAND, MoveByCaption, Message.LParam);
        return;
    }
    SetHotButton(0, true);
    if (Zoomed()) {
        RefreshGeometry();
        const int y = GET_Y_LPARAM(Message.LParam) - WindowRect.top;
        if (y <= BorderHeight() + CaptionHeight()) {
            // A zoomed dialog is not dragged by its caption.
            if (!Active)
                SetFocus(WndHandle);
            return;
        }
    }
    // The caption and the sizing edges drag the dialog as a form's drag
    // them, by the skin and only while the button is down: the platform's
    // move loop (a window manager's move, under one) does not run.
    if (TqFrameDrag::StartWindowDrag(WndHandle, Message)) {
        Message.Result = 0;
        return;
    }
    Saved(Message);
}

void TzqDialogWnd::ButtonUp(TMessage& Message)
{
    RefreshGeometry();
    const POINT inWindow{GET_X_LPARAM(Message.LParam) - WindowRect.left, GET_Y_LPARAM(Message.LParam) - WindowRect.top};
    const bool pressed = DialogButtonPressed;
    switch (Message.WParam) {
    case HTMINBUTTON:
        if (pressed && PtInRect(&Minimize.Rect, inWindow)) {
            SetHotButton(0, true);
            SysCommand(Iconic() ? SC_RESTORE : SC_MINIMIZE);
        } else if (pressed) {
            Saved(Message);
        } else {
            SetHotButton(0, true);
        }
        break;
    case HTMAXBUTTON:
        if (!Iconic() || MaxEnabled()) {
            SetHotButton(0, true);
            if (pressed) {
                SysCommand(Zoomed() ? SC_RESTORE : SC_MAXIMIZE);
                if (SystemMenu)
                    SystemMenu->UpdateItems();
            }
        }
        break;
    case HTCLOSE:
        if (pressed) {
            Close.State = 0;
            DialogButtonPressed = false;
            SysCommand(SC_CLOSE);
        }
        break;
    case HTHELP:
        // The button stays pressed through the help mode, which the system
        // command runs until the user picks a window.
        if (pressed)
            SysCommand(SC_CONTEXTHELP);
        SetHotButton(0, true);
        if (pressed) {
            if (SystemMenu)
                SystemMenu->UpdateItems();
            SendMessageW(WndHandle, WM_NCPAINT, 1, 0);
        }
        break;
    default:
        Saved(Message);
        break;
    }
    Message.WParam = 0;
}

void TzqDialogWnd::NcLButtonDblClk(TMessage& Message)
{
    if (Message.WParam == HTCAPTION) {
        if (MaxEnabled() || RestoreEnabled()) {
            SysCommand(Zoomed() || Iconic() ? SC_RESTORE : SC_MAXIMIZE);
            if (SystemMenu)
                SystemMenu->UpdateItems();
        }
        Message.WParam = 0;
    } else if (Message.WParam == HTSYSMENU) {
        SysCommand(SC_CLOSE);
    }
}

void TzqDialogWnd::NcRButtonUp(TMessage& Message)
{
    if (Message.WParam == HTCAPTION || Message.WParam == HTSYSMENU) {
        SetHotButton(0, true);
        DropSystemMenu(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
    }
}

void TzqDialogWnd::AfterDefault(const TMessage& Message)
{
    const WPARAM command = Message.WParam & 0xFFF0;
    if ((Message.WParam & 0xFFFF) == MoveByCaption) {
        RedrawWindow(WndHandle, nullptr, nullptr, FullRedraw);
    } else if (command == SC_MAXIMIZE || command == SC_RESTORE) {
        if (Has(WS_MAXIMIZEBOX))
            SetHotButton(HTMAXBUTTON, true);
        SetHotButton(0, true);
    }
}
