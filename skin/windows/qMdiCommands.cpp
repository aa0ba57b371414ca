// A skinned form's MDI window commands: a child's minimise, maximise, close
// and restore with what each changes in its MDI form's frame, a child's
// activation, the MDI form's menu loop and the small form that keeps the
// maximised child's buttons visible meanwhile. See qMdiCommands.h.
#include "skin/windows/qMdiCommands.h"

#include <functional>

#include "framework/Application.h"
#include "skin/windows/qFormRegion.h"
#include "skin/windows/qFrameCache.h"
#include "skin/windows/qFrameGeometry.h"
#include "skin/windows/qMDIForm.h"
#include "skin/windows/qProviderMdi.h"
#include "skin/windows/qProviderMenus.h"
#include "skin/windows/qProviderSite.h"
#include "skin/windows/qSystemMenu.h"
#include "skin/windows/qTitleButtonBar.h"

namespace {

constexpr int MdiIconsWidth = 60;
constexpr UINT ChildRedraw = RDW_INVALIDATE | RDW_INTERNALPAINT | RDW_UPDATENOW | RDW_FRAME;

}   // namespace

void RefreshMdiParent()
{
    if (!MdiParentAlive())
        return;
    TqProviderSite* parent = MdiParentProvider;
    TqCommonData* data = parent->SkinData();
    data->BeginUpdate();
    data->BGChanged = true;
    parent->Menus().RowsStale();
    if (parent->Mdi().MDIForm())
        parent->Mdi().MDIForm()->RefreshFrame();
    data->EndUpdate();
    if (const HWND wnd = parent->FormWnd())
        RedrawWindow(wnd, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_INTERNALPAINT | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
}

TqMdiCommands::TqMdiCommands(TqProviderSite& AProvider) : P(AProvider) {}

TqMdiCommands::~TqMdiCommands() = default;

void TqMdiCommands::RepaintFrameNow()
{
    TqProviderSite* target =
        P.Mdi().IsChild() && P.Maximized() ? (MdiParentAlive() ? MdiParentProvider : nullptr) : &P;
    if (target == nullptr || target->FormGoing() || target->FormWnd() == nullptr)
        return;
    target->SkinData()->BGChanged = true;
    const HWND wnd = target->FormWnd();
    if (HDC dc = GetWindowDC(wnd)) {
        target->Frame().PaintFrameToDC(dc);
        ReleaseDC(wnd, dc);
    }
}

void TqMdiCommands::ShowIcons()
{
    const TqFrameGeometry& g = P.Geometry();
    if (!FIconsForm) {
        auto form = std::make_unique<TForm>(Application);
        form->SetName("zqMDIIcons");
        form->Tag = reinterpret_cast<Int64>(&P);
        form->SetBorderStyle(bsNone);
        form->OnPaint = [this](TObject* Sender) { IconsPaint(Sender); };
        FIconsForm = std::move(form);
    }
    const TRect bounds = P.Form()->BoundsRect();
    SetWindowPos(FIconsForm->Handle(), nullptr, bounds.right - MdiIconsWidth, P.Form()->Top() + g.CH(), MdiIconsWidth,
                 GetSystemMetrics(SM_CYMENU) + 3, SWP_NOZORDER | SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOREDRAW);
    // Shown without a redraw the new window would show nothing of its own
    // (black under Wine) until something else paints it: it paints the
    // buttons at once.
    RedrawWindow(FIconsForm->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void TqMdiCommands::IconsPaint(TObject* Sender)
{
    const TqFrameGeometry& g = P.Geometry();
    auto* form = dynamic_cast<TCustomForm*>(Sender);
    if (form == nullptr || form->Canvas() == nullptr || !form->Canvas()->HandleAllocated())
        return;
    BitBlt(form->Canvas()->Handle(), 0, 0, MdiIconsWidth, GetSystemMetrics(SM_CYMENU) + 3,
           P.SkinData()->CacheBmp->Canvas()->Handle(), g.FormWidth() - MdiIconsWidth, g.CH(), SRCCOPY);
}

void TqMdiCommands::Freeze(bool Value)
{
    TqCommonData* data = P.SkinData();
    if (Value) {
        data->BeginUpdate();
        FRedrawHeld = IsWindowVisible(P.FormWnd()) != 0;
        if (FRedrawHeld)
            SendMessageW(P.FormWnd(), WM_SETREDRAW, 0, 0);
    } else {
        data->EndUpdate();
        if (FRedrawHeld)
            SendMessageW(P.FormWnd(), WM_SETREDRAW, 1, 0);
        FRedrawHeld = false;
    }
}

void TqMdiCommands::ChildSysCommand(TMessage& M)
{
    const WPARAM command = M.WParam & 0xFFF0;
    TqProviderSite* parent = TqProviderMdi::Parent();
    const bool leaving = (P.Maximized() && command != SC_MAXIMIZE) || (command == SC_RESTORE && P.Iconic());
    // The MDI form's frame is held still while the child leaves its
    // maximised state, and always let go at the end.
    if (leaving && parent != nullptr)
        parent->SkinData()->BeginUpdate();
    switch (command) {
    case SC_MINIMIZE: ChildMinimize(M, leaving); break;
    case SC_MAXIMIZE: ChildMaximize(M, parent); break;
    case SC_CLOSE: ChildClose(M, parent, leaving); break;
    case SC_RESTORE:
        if (!ChildRestore(M, parent, leaving))
            return;
        break;
    case SC_KEYMENU:
        // The keyboard's way into the MDI form's menu bar: passed on, with
        // the MDI form's frame let go first so that it paints while the
        // menu is tracked.
        if (leaving && parent != nullptr)
            parent->SkinData()->EndUpdate();
        P.CallPrevious(M);
        return;
    default:
        P.CallPrevious(M);
        if (leaving && (parent = TqProviderMdi::Parent()) != nullptr)
            parent->SkinData()->EndUpdate();
        return;
    }
    // The MDI form's frame follows: rebuilt, and no longer held still.
    if (leaving || command == SC_MINIMIZE || command == SC_MAXIMIZE)
        RefreshMdiParent();
}

void TqMdiCommands::PassHeld(TMessage& M, TqProviderSite* MdiParent, const std::function<void()>& Then)
{
    const HWND wnd = P.FormWnd();
    // Only a child that shows has its redraw switched off and on again.
    const bool hold = IsWindowVisible(wnd) != 0;
    P.SkinData()->BeginUpdate();
    if (hold)
        SendMessageW(wnd, WM_SETREDRAW, 0, 0);
    if (MdiParent != nullptr)
        MdiParent->MdiCommands().Freeze(true);
    P.CallPrevious(M);
    if (Then)
        Then();
    P.SkinData()->EndUpdate();
    if (hold)
        SendMessageW(wnd, WM_SETREDRAW, 1, 0);
    if (MdiParent != nullptr)
        MdiParent->MdiCommands().Freeze(false);
}

void TqMdiCommands::ChildMinimize(TMessage& M, bool Leaving)
{
    MaximizedChildProvider = nullptr;
    P.CallPrevious(M);
    if (Leaving)
        RefreshMdiParent();
    if (P.SystemMenu() != nullptr)
        P.SystemMenu()->UpdateItems();
    P.Frame().ForgetTitleArea();
    P.FrameChanged();
}

void TqMdiCommands::ChildMaximize(TMessage& M, TqProviderSite* MdiParent)
{
    MaximizedChildProvider = &P;
    PassHeld(M, MdiParent, nullptr);
    P.FrameChanged();
    RedrawWindow(P.FormWnd(), nullptr, nullptr, ChildRedraw);
    if (MdiParent != nullptr)
        MdiParent->Menus().RowsStale();
    if (P.SystemMenu() != nullptr)
        P.SystemMenu()->UpdateItems();
}

void TqMdiCommands::ChildClose(TMessage& M, TqProviderSite* MdiParent, bool Leaving)
{
    if (Leaving && MdiParent != nullptr && MdiParent->Mdi().MDIForm())
        RefreshMdiParent();
    // The MDI form keeps its region while the child goes.
    if (MdiParent != nullptr)
        MdiParent->Region().SetSkipped(true);
    P.CallPrevious(M);
    if (!P.FormGoing())
        P.Buttons().SetHot(0, false);
    if ((MdiParent = TqProviderMdi::Parent()) != nullptr)
        MdiParent->Region().SetSkipped(false);
}

bool TqMdiCommands::ChildRestore(TMessage& M, TqProviderSite* MdiParent, bool Leaving)
{
    MaximizedChildProvider = nullptr;
    if (PendingMaximize) {
        // A child about to be maximised at its first paint is not restored
        // in between; the MDI form's frame is let go.
        if (Leaving && MdiParent != nullptr)
            MdiParent->SkinData()->EndUpdate();
        M.Result = 0;
        return false;
    }
    PassHeld(M, MdiParent, [this] {
        // An icon that was maximised before comes back maximised: its
        // buttons show in the MDI form's menu line again.
        if (P.Maximized())
            MaximizedChildProvider = &P;
        P.FrameChanged();
        // A restored child shows no caption buttons of the system's.
        P.Buttons().MatchSysMenuStyle();
    });
    RedrawWindow(P.FormWnd(), nullptr, nullptr, ChildRedraw);
    if (MdiParent != nullptr)
        for (int i = 0; i < MdiParent->Form()->MDIChildCount(); ++i)
            if (TCustomForm* other = MdiParent->Form()->MDIChildren(i); other != P.Form()) {
                if (other->WindowState() == wsMaximized)
                    other->SetWindowState(wsNormal);
                RedrawWindow(other->Handle(), nullptr, nullptr, ChildRedraw);
            }
    if (P.SystemMenu() != nullptr)
        P.SystemMenu()->UpdateItems();
    return true;
}

void TqMdiCommands::Activate(TMessage& M)
{
    P.CallPrevious(M);
    TqProviderSite* parent = TqProviderMdi::Parent();
    if (!P.Mdi().IsChild() || parent == nullptr || P.FormGoing())
        return;
    // The MDI form's menu line shows the active child's merged menu.
    P.Menus().OwnerDrawStale();
    parent->Menus().MarkChanged();
    parent->FrameStale();
    // The child being deactivated hears first, the one being activated
    // last: the latter is the one left.
    MaximizedChildProvider = &P;
    parent->Menus().HookFormMenus(true);
    parent->Menus().UpdateOwnerDraw();
    parent->SendNcPaint();
}

void TqMdiCommands::MenuLoop(TMessage& M)
{
    if (M.Msg == WM_ENTERMENULOOP) {
        if (P.Mdi().IsParent() && !P.Region().Skipped() && P.Mdi().ActiveChildMaximized()) {
            P.Region().SetSkipped(true);
            ShowIcons();
        }
    } else if (FIconsForm) {
        P.Region().SetSkipped(false);
        HideIcons();
    }
    P.CallPrevious(M);
}
