// A skinned form's MDI support: the program-wide MDI state, the skinned
// client window of an MDI form, a maximised child's icon and buttons drawn
// in the MDI form's menu line (hit-tested and clicked like title buttons),
// the MDI area of the frame cache, the small form that keeps the child's
// buttons visible while the system tracks the menu bar, and a child's
// window commands. See qProviderMdi.h.
#include "skin/windows/qProviderMdi.h"

#include <algorithm>
#include <functional>

#include "framework/Application.h"
#include "skin/behaviour/qSkinBroadcasts.h"
#include "skin/behaviour/qSkinManager.h"
#include "skin/paint/qSkinPaint.h"
#include "skin/windows/qMDIForm.h"
#include "skin/windows/qSkinProvider.h"

TqSkinProvider* MdiParentProvider = nullptr;
TqSkinProvider* MaximizedChildProvider = nullptr;
bool PendingMaximize = false;

namespace {

constexpr int DefaultMdiButtonSide = 16;
constexpr int MdiIconsWidth = 60;

enum : int { MdiClose, MdiRestore, MdiMin };

// The active child of an MDI form's client window; Maximized tells whether
// it is maximised.
HWND ActiveChildOf(const TCustomForm* Form, bool* Maximized = nullptr)
{
    BOOL maximized = FALSE;
    const HWND client = Form != nullptr ? Form->ClientHandle() : nullptr;
    const HWND active =
        client != nullptr
            ? reinterpret_cast<HWND>(SendMessageW(client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximized)))
            : nullptr;
    if (Maximized != nullptr)
        *Maximized = active != nullptr && maximized;
    return active;
}

bool ParentAlive()
{
    return MdiParentProvider != nullptr && !MdiParentProvider->IsDestroying() &&
           MdiParentProvider->Form() != nullptr && !MdiParentProvider->Form()->IsDestroying();
}

}   // namespace

bool MaximizedChildHasIcon()
{
    // The framework's forms carry the program's icon: every maximised
    // child has one.
    return ParentAlive() && MdiParentProvider->Mdi().IsParent() && MdiParentProvider->Mdi().ActiveChildMaximized();
}

void RefreshMdiParent()
{
    if (!ParentAlive())
        return;
    TqSkinProvider* parent = MdiParentProvider;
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

TqProviderMdi::TqProviderMdi(TqSkinProvider& AProvider) : P(AProvider) {}

TqProviderMdi::~TqProviderMdi() = default;

bool TqProviderMdi::IsChild() const
{
    return P.Form() != nullptr && P.Form()->FormStyle() == fsMDIChild;
}

bool TqProviderMdi::IsParent() const
{
    return P.Form() != nullptr && P.Form()->FormStyle() == fsMDIForm;
}

bool TqProviderMdi::ActiveChildMaximized() const
{
    bool maximized = false;
    return IsParent() && ActiveChildOf(P.Form(), &maximized) != nullptr && maximized;
}

bool TqProviderMdi::ButtonsShown() const
{
    return MaximizedChildProvider != nullptr && IsParent() && P.Form()->Menu() != nullptr && ActiveChildMaximized();
}

void TqProviderMdi::Attach(bool Value)
{
    if (!Value) {
        FMDIForm.reset();
        return;
    }
    if (FMDIForm)
        return;
    MdiParentProvider = &P;
    FMDIForm = std::make_unique<TqMDIForm>(&P);
}

void TqProviderMdi::ForgetGlobals()
{
    if (MaximizedChildProvider == &P)
        MaximizedChildProvider = nullptr;
    if (MdiParentProvider == &P) {
        FMDIForm.reset();
        MdiParentProvider = nullptr;
        // A child made for this form waits for a maximise no more.
        PendingMaximize = false;
    }
    FIconsForm.reset();
}

void TqProviderMdi::RepaintFrameNow()
{
    TqSkinProvider* target = IsChild() && P.Maximized() ? (ParentAlive() ? MdiParentProvider : nullptr) : &P;
    if (target == nullptr || target->FormGoing() || target->FormWnd() == nullptr)
        return;
    target->SkinData()->BGChanged = true;
    const HWND wnd = target->FormWnd();
    if (HDC dc = GetWindowDC(wnd)) {
        target->Frame().PaintFrameToDC(dc);
        ReleaseDC(wnd, dc);
    }
}

TqButtonRecord* TqProviderMdi::ButtonRecord(int Code)
{
    switch (Code) {
    case tbcMdiClose: return &FButtons[MdiClose];
    case tbcMdiRestore: return &FButtons[MdiRestore];
    case tbcMdiMinimize: return &FButtons[MdiMin];
    default: return nullptr;
    }
}

void TqProviderMdi::LoadButtonMasks(int Min, int Max, int Close)
{
    FButtons[MdiMin].MaskIndex = Min;
    FButtons[MdiRestore].MaskIndex = Max;
    FButtons[MdiClose].MaskIndex = Close;
}

namespace {

// The size of one picture of a button mask; Side when the mask is invalid.
SIZE MaskPictureSize(TqSkinManager* Manager, int MaskIndex, int Side)
{
    if (Manager == nullptr || !Manager->IsValidMaskIndex(MaskIndex))
        return SIZE{Side, Side};
    const TqMaskData& mask = Manager->Skin().Masks[static_cast<std::size_t>(MaskIndex)];
    if (mask.Bmp)
        return SIZE{mask.Bmp->Width() / 3, mask.Bmp->Height() / 2};
    return SIZE{RectWidth(mask.R) / std::max<int>(mask.ImageCount, 1), RectHeight(mask.R) / (mask.MaskType + 1)};
}

}   // namespace

void TqProviderMdi::PaintButtons()
{
    const TqFrameGeometry& g = P.Geometry();
    TqSkinManager* manager = P.Manager();
    if (manager == nullptr || !ButtonsShown())
        return;
    const SIZE size = MaskPictureSize(manager, FButtons[MdiClose].MaskIndex, DefaultMdiButtonSide);
    const int top = g.TitleAreaHeight() - (P.Menus().ItemHeight() - size.cy) / 2 - size.cy - 1;
    const int lefts[3] = {g.FormWidth() - g.FW() - size.cx - 1, g.FormWidth() - g.FW() - 2 * size.cx - 2,
                          g.FormWidth() - g.FW() - 3 * size.cx - 3};
    // Minimise and close have a place only with a picture; restore always
    // has one (its picture may come from the global masks).
    for (int i = 0; i < 3; ++i) {
        TqButtonRecord& rec = FButtons[static_cast<std::size_t>(i)];
        rec.Rect = i == MdiRestore || manager->IsValidMaskIndex(rec.MaskIndex)
                       ? TRect{lefts[i], top, lefts[i] + size.cx, top + size.cy}
                       : TRect{};
    }
    for (int code : {tbcMdiMinimize, tbcMdiRestore, tbcMdiClose})
        PaintButton(code);
}

void TqProviderMdi::PaintButton(int Code)
{
    TqSkinManager* manager = P.Manager();
    TqButtonRecord* rec = ButtonRecord(Code);
    if (manager == nullptr || rec == nullptr || MaximizedChildProvider == nullptr)
        return;
    TqSystemMenu* child = MaximizedChildProvider->SystemMenu();
    int glyph = rec->MaskIndex;
    bool enabled = P.FormActive();
    if (Code == tbcMdiMinimize) {
        enabled = enabled && (child == nullptr || child->MinEnabled());
    } else if (Code == tbcMdiRestore) {
        if (ActiveChildMaximized()) {
            glyph = P.GlobalMask("SICONNORM");
            if (glyph < 0)
                glyph = P.GlobalMask("BICONNORM");
        }
        enabled = enabled && (child == nullptr || child->RestoreEnabled());
    }
    if (!manager->IsValidMaskIndex(glyph))
        return;
    DrawMaskGlyph(P.SkinData()->CacheBmp.get(), TPoint{rec->Rect.left, rec->Rect.top}, rec->State,
                  manager->Skin().Masks[static_cast<std::size_t>(glyph)], enabled ? 1 : 2);
}

void TqProviderMdi::PaintChildIcon()
{
    const TqFrameGeometry& g = P.Geometry();
    if (!MaximizedChildHasIcon() || MdiParentProvider != &P || P.Menus().ItemHeight() <= 2)
        return;
    const int side = P.Menus().ItemHeight() - 2;
    HICON icon = ProgramSmallIcon();
    if (icon == nullptr)
        icon = LoadIconW(nullptr, IDI_APPLICATION);
    DrawIconEx(P.SkinData()->CacheBmp->Canvas()->Handle(), g.FW() + 1, g.CH() + g.FH() + 1, icon, side, side, 0,
               nullptr, DI_NORMAL);
}

void TqProviderMdi::PaintArea(const TCacheInfo& CI)
{
    (void)CI;
    TqSkinManager* manager = P.Manager();
    if (!FMDIForm || manager == nullptr || P.Form()->ClientHandle() == nullptr)
        return;
    const int section = manager->FindSectionIndex("MDIAREA");
    if (section < 0)
        return;
    // The client window's place in the cache: beside the aligned controls.
    RECT client{}, window{};
    GetWindowRect(P.Form()->ClientHandle(), &client);
    GetWindowRect(P.FormWnd(), &window);
    const TRect r{client.left - window.left, client.top - window.top, client.right - window.left,
                  client.bottom - window.top};
    // The section's border mask frames the area.
    PaintSectionToDC(section, "MDIAREA", EmptyCacheInfo, manager, P.SkinData()->CacheBmp->Canvas()->Handle(),
                     TPoint{r.left, r.top}, r, 0, true);
}

int TqProviderMdi::ButtonHitTest(int X, int Y)
{
    if (!ButtonsShown())
        return 0;
    for (int code : {tbcMdiClose, tbcMdiRestore, tbcMdiMinimize}) {
        const TRect& r = ButtonRecord(code)->Rect;
        if (X >= r.left && X < r.right && Y >= r.top && Y < r.bottom)
            return code;
    }
    return 0;
}

void TqProviderMdi::ButtonClick(int Code)
{
    const HWND child = ActiveChildOf(P.Form());
    if (child == nullptr)
        return;
    const WPARAM command = Code == tbcMdiClose ? SC_CLOSE : Code == tbcMdiRestore ? SC_RESTORE : SC_MINIMIZE;
    SendMessageW(child, WM_SYSCOMMAND, command, 0);
}

void TqProviderMdi::ShowIcons()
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

void TqProviderMdi::IconsPaint(TObject* Sender)
{
    const TqFrameGeometry& g = P.Geometry();
    auto* form = dynamic_cast<TCustomForm*>(Sender);
    if (form == nullptr || form->Canvas() == nullptr || !form->Canvas()->HandleAllocated())
        return;
    BitBlt(form->Canvas()->Handle(), 0, 0, MdiIconsWidth, GetSystemMetrics(SM_CYMENU) + 3,
           P.SkinData()->CacheBmp->Canvas()->Handle(), g.FormWidth() - MdiIconsWidth, g.CH(), SRCCOPY);
}

TqSkinProvider* TqProviderMdi::Parent()
{
    TqSkinProvider* parent = MdiParentProvider;
    return parent != nullptr && !parent->FormGoing() && parent->FormWnd() != nullptr ? parent : nullptr;
}

void TqProviderMdi::Freeze(bool Value)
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

void TqProviderMdi::ChildSysCommand(TMessage& M)
{
    const WPARAM command = M.WParam & 0xFFF0;
    TqSkinProvider* parent = Parent();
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
        if (leaving && (parent = Parent()) != nullptr)
            parent->SkinData()->EndUpdate();
        return;
    }
    // The MDI form's frame follows: rebuilt, and no longer held still.
    if (leaving || command == SC_MINIMIZE || command == SC_MAXIMIZE)
        RefreshMdiParent();
}

void TqProviderMdi::PassHeld(TMessage& M, TqSkinProvider* MdiParent, const std::function<void()>& Then)
{
    const HWND wnd = P.FormWnd();
    // Only a child that shows has its redraw switched off and on again.
    const bool hold = IsWindowVisible(wnd) != 0;
    P.SkinData()->BeginUpdate();
    if (hold)
        SendMessageW(wnd, WM_SETREDRAW, 0, 0);
    if (MdiParent != nullptr)
        MdiParent->Mdi().Freeze(true);
    P.CallPrevious(M);
    if (Then)
        Then();
    P.SkinData()->EndUpdate();
    if (hold)
        SendMessageW(wnd, WM_SETREDRAW, 1, 0);
    if (MdiParent != nullptr)
        MdiParent->Mdi().Freeze(false);
}

namespace {

constexpr UINT ChildRedraw = RDW_INVALIDATE | RDW_INTERNALPAINT | RDW_UPDATENOW | RDW_FRAME;

}   // namespace

void TqProviderMdi::ChildMinimize(TMessage& M, bool Leaving)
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

void TqProviderMdi::ChildMaximize(TMessage& M, TqSkinProvider* MdiParent)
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

void TqProviderMdi::ChildClose(TMessage& M, TqSkinProvider* MdiParent, bool Leaving)
{
    if (Leaving && MdiParent != nullptr && MdiParent->Mdi().MDIForm())
        RefreshMdiParent();
    // The MDI form keeps its region while the child goes.
    if (MdiParent != nullptr)
        MdiParent->Region().SetSkipped(true);
    P.CallPrevious(M);
    if (!P.FormGoing())
        P.Buttons().SetHot(0, false);
    if ((MdiParent = Parent()) != nullptr)
        MdiParent->Region().SetSkipped(false);
}

bool TqProviderMdi::ChildRestore(TMessage& M, TqSkinProvider* MdiParent, bool Leaving)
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

void TqProviderMdi::Activate(TMessage& M)
{
    P.CallPrevious(M);
    TqSkinProvider* parent = Parent();
    if (!IsChild() || parent == nullptr || P.FormGoing())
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

void TqProviderMdi::MenuLoop(TMessage& M)
{
    if (M.Msg == WM_ENTERMENULOOP) {
        if (IsParent() && !P.Region().Skipped() && ActiveChildMaximized()) {
            P.Region().SetSkipped(true);
            ShowIcons();
        }
    } else if (FIconsForm) {
        P.Region().SetSkipped(false);
        HideIcons();
    }
    P.CallPrevious(M);
}
