// The form skin provider's window procedure: the skin command message in
// three stages (every state; not skinned; skinned) and the window messages
// of a skinned form. Messages it does not handle go to the form's previous
// procedure (what lies below the provider's link).
#include <windowsx.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "framework/Application.h"
#include "skin/engine/zqAnimEffects.h"
#include "skin/engine/paint/qControlTree.h"
#include "skin/engine/qSkinManager.h"
#include "skin/engine/paint/qSkinPaint.h"
#include "skin/windows/zqCtrlAdapter.h"
#include "skin/windows/qMDIForm.h"
#include "skin/windows/qSkinProvider.h"
#include "skin/windows/qSkinProviderDrag.h"
#include "skin/windows/qSkinableMenus.h"

bool TitleButtonPressed = false;

// The handlers of ProviderWndProc, one per message or sub-command.
class TqProviderMessages {
public:
    explicit TqProviderMessages(TqSkinProvider& P) : P(P) {}

    bool Stage1(TMessage& M);
    bool Stage2(TMessage& M);
    void Stage3(TMessage& M);
    void Window(TMessage& M);
    // The MDI form's provider while it and its form live, else nullptr.
    static TqSkinProvider* Parent();

private:
    void SkinRemoved(TMessage& M);
    void SkinLoadedUnskinned(TMessage& M);
    void SkinLoadedSkinned(TMessage& M);
    void Refresh(TMessage& M);
    void Create(TMessage& M);
    void Size(TMessage& M);
    void Activate(TMessage& M);
    void SetText(TMessage& M);
    void Paint(TMessage& M);
    void PosChanged(TMessage& M);
    // Paints what a new size changed: the frame, and of the client what the
    // new frame picture changed or the form gained, and the child windows
    // that are not in the Places they had before (everything when Places
    // is nullptr).
    void RepaintAfterSize(const std::vector<std::pair<HWND, RECT>>* Places);
    void NcHitTest(TMessage& M);
    void NcPaint(TMessage& M);
    void Print(TMessage& M);
    void NcActivate(TMessage& M);
    void NcLButtonDown(TMessage& M);
    void NcLButtonUp(TMessage& M);
    void NcLButtonDblClk(TMessage& M);
    void NcRButtonDown(TMessage& M);
    void NcRButtonUp(TMessage& M);
    void SysCommand(TMessage& M);
    void MdiChildSysCommand(TMessage& M);
    void MdiActivate(TMessage& M);
    void MenuLoop(TMessage& M);
    // An MDI child's parent stops or starts drawing.
    static void FreezeParent(TqSkinProvider* Parent, bool Freeze);
    void MouseLeave(TMessage& M);
    void ShowingChanged(TMessage& M);
    // The rest of an activation: the frame's state, the menus, the adapter
    // and a repaint.
    void Activated(bool Active);
    // The activation and the paints dropped while the form was being made,
    // once it is made and shows.
    void MadeUpAfterCreation();
    // Whether M's lParam is the provider's manager.
    bool OwnManager(const TMessage& M) const
    {
        return P.Manager() != nullptr && FromOwnManager(M, P.Manager());
    }
    void ToChildren(TMessage& M) { BroadcastToChildControls(P.FForm, M); }
    TPoint WindowOrigin() const;
    // The preconditions of painting the frame (WM_NCPAINT, WM_PRINT); it
    // also takes SkinData's updating state.
    bool FramePaintable();
    void MenuOwnerDrawOnce();
    TqSystemMenu* Menu() const { return P.FSystemMenu.get(); }

    TqSkinProvider& P;
};

void TqSkinProvider::ProviderWndProc(TMessage& Message)
{
    TqProviderMessages handlers(*this);
    if (FForm == nullptr) {
        CallPrevious(Message);
        return;
    }
    TqFrameDrag::Watch(*this, Message);
    if (Message.Msg == WM_NCDESTROY) {
        // The program-wide MDI state forgets the form with its window.
        const bool child = IsMdiChild();
        CallPrevious(Message);
        ForgetMdiGlobals();
        TqSkinProvider* parent = TqProviderMessages::Parent();
        if (child && parent != nullptr && parent->FMDIForm && parent->Skinned()) {
            parent->RefreshFrame();
            if (parent->FForm->ActiveMDIChild() == nullptr && parent->FForm->ClientHandle() != nullptr)
                RedrawWindow(parent->FForm->ClientHandle(), nullptr, nullptr,
                             RDW_INVALIDATE | RDW_INTERNALPAINT | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
        }
        return;
    }
    if (Message.Msg == SM_ZORVIKCMD) {
        if (handlers.Stage1(Message))
            return;
        if (FormGoing() || !Skinned()) {
            if (!handlers.Stage2(Message))
                CallPrevious(Message);
            return;
        }
        handlers.Stage3(Message);
        return;
    }
    if (FormGoing() || !Skinned()) {
        CallPrevious(Message);
        return;
    }
    handlers.Window(Message);
}

bool TqProviderMessages::Stage1(TMessage& M)
{
    if (AnswerAsSkinned(M))
        return true;
    switch (SkinSubCommand(M.WParam)) {
    case scmSkinRemoved: SkinRemoved(M); return true;
    case scmSkinLoaded:
        if (!P.FormGoing() && OwnManager(M) && !P.FSystemMenu)
            P.InitSkin();
        return false;
    default: return false;
    }
}

void TqProviderMessages::SkinRemoved(TMessage& M)
{
    if (!OwnManager(M)) {
        ToChildren(M);
        return;
    }
    P.FreeScrollWnd();
    P.RemoveAdapter();
    CommonSkinMessage(M, P.FSkinData.get());
    P.FMenuRows = -1;
    ToChildren(M);
    if (P.FUseGlobalColor && !P.FSkinData->CustomColor())
        P.FForm->SetColor(clBtnFace);
    if (P.Manager() == nullptr)
        return;
    FreeMenuBackground();
    P.HookFormMenus(false);
    P.RestoreSysMenuStyle();
    P.AttachMdiSupport(false);
    if (P.Framed() && !P.FSkipRegion && P.FormWnd() != nullptr)
        SetWindowRgn(P.FormWnd(), nullptr, TRUE);
    // Wine repaints its own frame only when asked.
    if (const HWND wnd = P.FormWnd())
        RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

bool TqProviderMessages::Stage2(TMessage& M)
{
    switch (SkinSubCommand(M.WParam)) {
    case scmSkinLoaded:
        if (OwnManager(M) && !P.FormGoing())
            SkinLoadedUnskinned(M);
        ToChildren(M);
        return true;
    case scmGetProvider: M.Result = reinterpret_cast<LRESULT>(static_cast<TqStateHolder*>(&P)); return true;
    default: return false;
    }
}

void TqProviderMessages::SkinLoadedUnskinned(TMessage& M)
{
    (void)M;
    FreeMenuBackground();
    P.FSkinData->UpdateIndexes();
    if (P.Manager() == nullptr)
        return;
    P.LoadTitleButtonMasks();
    try {
        if (P.FForm->BorderIcons() != 0)
            P.MatchSysMenuStyle();
    } catch (const Exception&) {
        // The style is the platform's business; the skin goes on without it.
    }
    P.HookFormMenus(true);
    P.FrameStale();
    if (P.IsMdiParent()) {
        P.AttachMdiSupport(true);
        P.FMDIForm->EnsureClientAttached();
    }
    P.ApplyGlobalColor();
    P.CreateAdapter();
}

void TqProviderMessages::Stage3(TMessage& M)
{
    TqCommonData* data = P.FSkinData.get();
    switch (SkinSubCommand(M.WParam)) {
    case scmSkinLoaded:
        if (OwnManager(M))
            SkinLoadedSkinned(M);
        break;
    case scmRefresh:
        if (OwnManager(M))
            Refresh(M);
        break;
    case scmGetProvider: M.Result = reinterpret_cast<LRESULT>(static_cast<TqStateHolder*>(&P)); break;
    case scmGetCache:
        if (!P.IsLoading())
            ExchangeCache = MakeCacheInfo(data->CacheBmp.get(), P.ClientOffsetX(), P.ClientOffsetY());
        break;
    case scmSetUpdating:
        data->Updating = LOWORD(M.WParam) == 1;
        if (data->IsUpdating())
            P.FrameChanged();
        break;
    case scmSetParentBgFlag:
        CommonControlMessage(M, data);
        data->ParentBgForced = LOWORD(M.WParam) == 1;
        if (data->ParentBgForced)
            P.PaintFormFrame();
        break;
    case scmIsBgChanging:
        M.LParam = data->BGChanged || data->IsUpdating() ? 1 : 0;
        M.Result = M.LParam;
        break;
    case scmSetPaintingChild: data->PaintingChild = reinterpret_cast<TControl*>(M.LParam); break;
    case scmIsBgTextured: {
        const TqGeneralData& s = P.Manager()->Skin().Sections[static_cast<std::size_t>(data->SkinIndex)];
        M.LParam = M.Result = s.GradientPercent + s.ImagePercent > 0 ? 1 : 0;
        break;
    }
    case scmGetBgColor:
        if (!data->CustomColor())
            ExchangeColor = P.Manager()->Skin().Sections[static_cast<std::size_t>(data->SkinIndex)].HotColor;
        else
            ExchangeColor = ColorToRGB(P.FForm->Color());
        break;
    case scmAdaptControl:
        // A control skinned by its own class announces itself: the plain
        // controls it holds are adapted.
        if (!P.FForm->IsLoading() && M.LParam != 0 && P.FAdapter) {
            if (auto* control = dynamic_cast<TWinControl*>(reinterpret_cast<TControl*>(M.LParam)))
                P.FAdapter->AdaptAll(control);
        }
        break;
    case scmBeginScroll:
        if (data->NeedsParentBg())
            SendMessageW(P.FormWnd(), WM_SETREDRAW, 0, 0);
        break;
    case scmEndScroll:
        if (data->NeedsParentBg()) {
            SendMessageW(P.FormWnd(), WM_SETREDRAW, 1, 0);
            constexpr UINT flags = RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME;
            RedrawWindow(P.FormWnd(), nullptr, nullptr, flags);
            if (&P == MdiParentProvider && P.FForm->ClientHandle() != nullptr) {
                SendMessageW(P.FForm->ClientHandle(), WM_SETREDRAW, 1, 0);
                RedrawWindow(P.FForm->ClientHandle(), nullptr, nullptr, flags);
            }
        }
        break;
    default: break;   // swallowed: a skinned form's own handlers never see it
    }
}

void TqProviderMessages::SkinLoadedSkinned(TMessage& M)
{
    (void)M;
    // The menu painter's picture of the last popup is of the old skin.
    FreeMenuBackground();
    P.FSkinData->UpdateIndexes();
    TqSkinManager* manager = P.Manager();
    if (manager == nullptr)
        return;
    P.LoadTitleButtonMasks();
    if (P.FForm->BorderIcons() != 0)
        P.MatchSysMenuStyle();
    if (TqSkinableMenus* painter = P.MenuPainter())
        painter->UpdateActive();
    // While the skin loaded the form was not skinned: an activation then
    // (a warning box of the load closed over it) passed its handlers by.
    P.TakeRealActivation();
    P.FrameStale();
    P.SendNcPaint();
    if (P.IsMdiParent()) {
        P.AttachMdiSupport(true);
        P.FMDIForm->EnsureClientAttached();
    }
}

void TqProviderMessages::Refresh(TMessage& M)
{
    P.CreateAdapter();
    P.UpdateScrollSubclass();
    P.TakeRealActivation();
    P.FrameStale();
    P.FSkinData->Updating = false;
    P.FTitleAreaCopy.reset();
    P.HookFormMenus(P.Skinned(false));
    if (P.Framed())
        P.FRegionChanged = true;
    if (P.FormVisible()) {
        P.SendNcPaint();
        // The client area is painted from the rebuilt cache.
        RedrawWindow(P.FormWnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    P.ApplyGlobalColor();
    if (P.FMDIForm)
        P.FMDIForm->EnsureClientAttached();
    if (P.FAdapter)
        P.FAdapter->SendToItems(M);
}

void TqProviderMessages::Window(TMessage& M)
{
    switch (M.Msg) {
    case WM_CREATE: Create(M); break;
    case WM_SIZE: Size(M); break;
    case WM_ACTIVATE: Activate(M); break;
    case WM_SETTEXT:
    case WM_SETICON: SetText(M); break;
    case WM_PAINT: Paint(M); break;
    case WM_ERASEBKGND: M.Result = 0; break;
    case WM_SYSCOLORCHANGE:
        P.CallPrevious(M);
        P.UpdateMenuOwnerDraw();
        break;
    case WM_CHILDACTIVATE:
        P.CallPrevious(M);
        P.UpdateMenuOwnerDraw();
        if (TqSkinProvider* parent = Parent(); parent != nullptr && parent->ActiveChildMaximized())
            parent->RepaintFrameNow();
        break;
    case WM_MDIACTIVATE: MdiActivate(M); break;
    case WM_ENTERMENULOOP:
    case WM_EXITMENULOOP: MenuLoop(M); break;
    case WM_SHOWWINDOW:
        P.CallPrevious(M);
        if (TqSkinProvider* parent = Parent(); parent != nullptr && P.IsMdiChild() && P.Maximized())
            parent->RefreshFrame();
        break;
    case WM_MEASUREITEM:
        P.HookMeasuredItem(reinterpret_cast<const MEASUREITEMSTRUCT*>(M.LParam));
        P.CallPrevious(M);
        break;
    case WM_SETTINGCHANGE:
        P.FrameChanged();
        P.FTitleAreaCopy.reset();
        P.CallPrevious(M);
        break;
    case WM_WINDOWPOSCHANGING:
        if (!P.FRegionApplying) {
            TqFrameDrag::Snap(P, M);
            P.CallPrevious(M);
        }
        break;
    case WM_GETMINMAXINFO: TqFrameDrag::MinMaxInfo(P, M); break;
    case WM_WINDOWPOSCHANGED:
    case WM_EXITSIZEMOVE: PosChanged(M); break;
    case WM_NCHITTEST: NcHitTest(M); break;
    case WM_NCPAINT: NcPaint(M); break;
    case WM_PRINT: Print(M); break;
    case WM_NCACTIVATE: NcActivate(M); break;
    case WM_NCLBUTTONDOWN: NcLButtonDown(M); break;
    case WM_NCLBUTTONUP: NcLButtonUp(M); break;
    case WM_LBUTTONUP:
        if (TqFrameDrag::ButtonUp(P, M))
            break;
        // Its wParam holds key flags, not a hit code, and it comes from the
        // client area: a title button pressed before is released outside
        // itself and returns to normal; the message goes on to the form.
        if (TitleButtonPressed && P.FHotCode != 0)
            P.SetHotButton(0, true);
        P.CallPrevious(M);
        break;
    case WM_NCLBUTTONDBLCLK: NcLButtonDblClk(M); break;
    case WM_NCRBUTTONDOWN: NcRButtonDown(M); break;
    case WM_NCRBUTTONUP: NcRButtonUp(M); break;
    case WM_SYSCOMMAND: SysCommand(M); break;
    case WM_MOUSEMOVE:
        P.CallPrevious(M);
        TqFrameDrag::MouseMove(P, M);
        break;
    case WM_INITMENUPOPUP:
        if (M.LParam != 0)
            MenuMeasuring = true;
        P.CallPrevious(M);
        break;
    case WM_ENTERIDLE: M.Result = 0; break;
    case WM_SIZING:
        P.CallPrevious(M);
        if (P.FSkinData->CacheBmp->Width() != P.FForm->Width() ||
            P.FSkinData->CacheBmp->Height() != P.FForm->Height())
            P.FrameStale();
        break;
    case WM_NCMOUSEMOVE:
        P.CallPrevious(M);
        if (P.FHotCode != 0) {
            // The mouse may leave the window from a hot button: the window
            // is told (WM_NCMOUSELEAVE) so that the button turns normal.
            TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE | TME_NONCLIENT, P.FormWnd(), 0};
            TrackMouseEvent(&track);
        }
        break;
    case WM_MOUSELEAVE:
    case WM_NCMOUSELEAVE:
    case CM_MOUSELEAVE: MouseLeave(M); break;
    case WM_PRINTCLIENT: break;
    case CM_ENABLEDCHANGED:
        P.CallPrevious(M);
        P.FrameStateChanged();
        P.SendNcPaint();
        break;
    case CM_COLORCHANGED:
        if (P.FSkinData->CustomColor()) {
            if (!P.FormCreating())
                P.FrameChanged();
            P.CallPrevious(M);
        }
        break;
    case CM_MENUCHANGED:
        if (P.FormVisible() && !P.FormCreating())
            P.FMenuChanged = true;
        P.CallPrevious(M);
        break;
    case CM_SHOWINGCHANGED:
        ShowingChanged(M);
        MadeUpAfterCreation();
        break;
    case CM_CONTROLLISTCHANGE:
        P.CallPrevious(M);
        if (P.FAdapter) {
            if (auto* control = dynamic_cast<TWinControl*>(reinterpret_cast<TControl*>(M.WParam)))
                P.FAdapter->AddItemDefault(control);
        }
        break;
    case CM_FLOAT:
        P.CallPrevious(M);
        P.FreeScrollWnd();
        SendSkinCommand(P.FormWnd(), scmRefresh, reinterpret_cast<LPARAM>(P.Manager()));
        break;
    case WM_PARENTNOTIFY:
        P.CallPrevious(M);
        if (!P.IsLoading() && !P.FForm->IsLoading() &&
            (LOWORD(M.WParam) == WM_CREATE || LOWORD(M.WParam) == WM_DESTROY)) {
            if (LOWORD(M.WParam) == WM_CREATE)
                P.CreateAdapter();
            if (P.FScrollWnd)
                TzqScrollWnd::RefreshScrollBars(P.FScrollWnd.get(), true);
        }
        break;
    default: P.CallPrevious(M); break;
    }
}

void TqProviderMessages::Create(TMessage& M)
{
    PendingMaximize = false;
    P.FTitleAreaCopy.reset();
    // A child made while the active child is maximised is maximised at its
    // first paint. The system has already restored that child to make this
    // window: the form tells how it was.
    TqSkinProvider* parent = Parent();
    if (P.IsMdiChild() && parent != nullptr &&
        (parent->ActiveChildMaximized() || P.FForm->CreatedOverMaximizedChild()))
        PendingMaximize = true;
    P.CallPrevious(M);
    P.InitSkin();
    if (P.IsMdiParent())
        P.AttachMdiSupport(true);
    if (P.FForm->Parent() != nullptr) {
        // A form placed in another control: its new window gets new
        // scroll bars and the whole skin again.
        P.FreeScrollWnd();
        SendSkinCommand(P.FormWnd(), scmRefresh, reinterpret_cast<LPARAM>(P.Manager()));
    }
}

namespace {

// The places of Wnd's child windows in its client area.
std::vector<std::pair<HWND, RECT>> ChildPlaces(HWND Wnd)
{
    std::vector<std::pair<HWND, RECT>> places;
    for (HWND child = GetWindow(Wnd, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT r{};
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, Wnd, reinterpret_cast<POINT*>(&r), 2);
        places.emplace_back(child, r);
    }
    return places;
}

// Marks for a whole repaint, frame and children included, each child window
// of Wnd that is not where Before had it: a control that moved or changed
// size paints its own frame and the skin's background anew (the system
// would repaint only what its new place uncovered).
void InvalidateMovedChildren(HWND Wnd, const std::vector<std::pair<HWND, RECT>>& Before)
{
    for (const auto& [child, now] : ChildPlaces(Wnd)) {
        const auto was = std::find_if(Before.begin(), Before.end(), [&](const auto& B) { return B.first == child; });
        if (was == Before.end() || !EqualRect(&was->second, &now))
            RedrawWindow(child, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
}

}   // namespace

void TqProviderMessages::Size(TMessage& M)
{
    P.FrameChanged();
    P.FRegionChanged = true;
    P.CallPrevious(M);
    if (!P.FormVisible())
        return;
    // Inside a change of the window's place the form takes its new bounds
    // and lays out its controls only after this message: the repaint waits
    // for that (PosChanged).
    if (P.FSizeInPosChange) {
        P.FSizedInPosChange = true;
        return;
    }
    RepaintAfterSize(nullptr);
}

void TqProviderMessages::RepaintAfterSize(const std::vector<std::pair<HWND, RECT>>* Places)
{
    if (TqSkinProvider* parent = Parent(); parent != nullptr && P.IsMdiChild() && P.Maximized()) {
        parent->FrameChanged();
        parent->SendNcPaint();
    }
    const TqSkinManager* manager = P.Manager();
    const TqGeneralData& s = manager->Skin().Sections[static_cast<std::size_t>(P.FSkinData->SkinIndex)];
    bool whole = Places == nullptr || s.GradientPercent > 0 || P.IsMdiChild() || P.IsMdiParent() || P.Iconic() ||
                 P.FShowAnimation;
    if (s.GradientPercent > 0) {
        for (int i = 0; i < P.FForm->ControlCount(); ++i)
            if (TControl* child = P.FForm->Controls(i); !child->IsDestroying())
                SendControlCommand(child, scmParentBgChanged, 0, 1);
    }
    // The frame is rebuilt for the new size and painted at once; the client
    // and the controls are painted again only where the client part of the
    // picture changed (a frame's inner edge that moved, a grip) or was
    // gained, and the child windows that the new size moved or resized are
    // painted whole; the system itself repaints what they uncovered.
    HRGN changed = nullptr;
    if (!whole) {
        P.SendNcPaint();
        changed = P.ClientLookChange(whole);
    } else if (const HRGN unused = P.ClientLookChange(whole)) {
        DeleteObject(unused);
    }
    if (whole) {
        RedrawWindow(P.FormWnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    } else {
        InvalidateMovedChildren(P.FormWnd(), *Places);
        if (changed != nullptr)
            RedrawWindow(P.FormWnd(), nullptr, changed, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        RedrawWindow(P.FormWnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    if (changed != nullptr)
        DeleteObject(changed);
}

void TqProviderMessages::Activate(TMessage& M)
{
    P.CallPrevious(M);
    if (P.FormCreating())
        return;
    P.FFormActive = LOWORD(M.WParam) != 0;
    P.FrameStateChanged();
    P.FMenuRows = -1;
    TqSkinProvider* parent = Parent();
    if (P.IsMdiChild() && parent != nullptr) {
        // The other children show their frames inactive, the MDI form's
        // menu line the active child's menu.
        for (int i = 0; i < parent->FForm->MDIChildCount(); ++i)
            if (TCustomForm* other = parent->FForm->MDIChildren(i);
                other != P.FForm && other->HandleAllocated() && IsWindowVisible(other->Handle()))
                SendMessageW(other->Handle(), WM_NCPAINT, 1, 0);
        parent->FrameChanged();
    }
    P.SendNcPaint();
    P.HookFormMenus(true);
    if (P.IsMdiParent() && P.ActiveChildMaximized())
        if (TCustomForm* child = P.FForm->ActiveMDIChild(); child != nullptr && child->HandleAllocated())
            SendMessageW(child->Handle(), WM_PAINT, 0, 0);
    if (Menu() != nullptr)
        Menu()->UpdateItems();
    if (!P.FFormActive)
        if (TqSkinManager* hover = TqSkinManager::DefaultManager())
            hover->EndHoverWithin(P.FormWnd());
}

void TqProviderMessages::SetText(TMessage& M)
{
    // Wine repaints its own frame for a new text or icon without WM_NCPAINT:
    // the default handling runs with the window hidden from painting, then
    // the skinned frame is painted again.
    const HWND wnd = P.FormWnd();
    if (!P.FormVisible()) {
        P.CallPrevious(M);
        return;
    }
    const LONG_PTR style = GetWindowLongPtrW(wnd, GWL_STYLE);
    SetWindowLongPtrW(wnd, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_VISIBLE));
    P.CallPrevious(M);
    SetWindowLongPtrW(wnd, GWL_STYLE, GetWindowLongPtrW(wnd, GWL_STYLE) | WS_VISIBLE);
    if (!P.FSkinData->IsUpdating() && P.Framed()) {
        P.FrameChanged();
        P.SendNcPaint();
    }
}

void TqProviderMessages::Paint(TMessage& M)
{
    if (P.FormVisible() && !P.FormCreating()) {
        P.PaintClient();
        M.Result = 0;
        if (PendingMaximize && P.IsMdiChild()) {
            PendingMaximize = false;
            MaximizedChildProvider = &P;
            P.FForm->SetWindowState(wsMaximized);
        }
        return;
    }
    // Dropped without validating: a form hidden from painting (WM_SETREDRAW
    // 0 clears WS_VISIBLE) or still being created keeps its update region
    // for the paint that follows.
}

void TqProviderMessages::PosChanged(TMessage& M)
{
    // A new size: the frame cache as it was and the places of the child
    // windows are kept, to repaint only what the new size changed once the
    // form has its new bounds and its controls are laid out.
    const auto* pos = M.Msg == WM_WINDOWPOSCHANGED ? reinterpret_cast<const WINDOWPOS*>(M.LParam) : nullptr;
    const bool sizing = pos != nullptr && (pos->flags & SWP_NOSIZE) == 0 && !P.FSizeInPosChange &&
                        !P.FRegionApplying && !SkinChanging && P.FormVisible() && !P.FormCreating();
    std::vector<std::pair<HWND, RECT>> places;
    if (sizing) {
        P.KeepLookBeforeChange();
        places = ChildPlaces(P.FormWnd());
        P.FSizeInPosChange = true;
        P.FSizedInPosChange = false;
    }
    P.CallPrevious(M);
    if (sizing) {
        P.FSizeInPosChange = false;
        if (P.FSizedInPosChange && P.FormVisible()) {
            P.FSizedInPosChange = false;
            RepaintAfterSize(&places);
            return;
        }
        bool whole = false;
        if (const HRGN unused = P.ClientLookChange(whole))
            DeleteObject(unused);
    }
    if (P.FRegionApplying || SkinChanging)
        return;
    const TBitmap* cache = P.FSkinData->CacheBmp.get();
    if (P.FormVisible() && !P.FormCreating() &&
        (cache->Width() != P.FormWidth() || cache->Height() != P.FForm->Height())) {
        P.FRegionChanged = true;
        P.FrameStale();
        P.SendNcPaint();
    }
}

void TqProviderMessages::NcHitTest(TMessage& M)
{
    if (P.IsMdiParent()) {
        RECT r{};
        GetWindowRect(P.FormWnd(), &r);
        if (const int code = P.MdiButtonHitTest(GET_X_LPARAM(M.LParam) - r.left, GET_Y_LPARAM(M.LParam) - r.top)) {
            P.SetHotButton(code, true);
            M.Result = code;
            return;
        }
        if (P.FHotCode >= tbcMdiClose && P.FHotCode <= tbcMdiMinimize)
            P.SetHotButton(0, true);
    }
    if (P.CH() <= 0) {
        P.CallPrevious(M);
        return;
    }
    M.Result = P.HitTest(M);
    if (M.Result == 0 || M.Result == HTCAPTION) {
        P.CallPrevious(M);
        P.SetHotButton(0, true);
    }
    TqFrameDrag::RecordEdge(M);
}

void TqProviderMessages::NcPaint(TMessage& M)
{
    M.Result = 0;
    if (P.FormCreating() && P.FormVisible())
        P.FPaintLostInCreation = true;
    if (!FramePaintable())
        return;
    // A child hidden under a maximised other child has no frame to show.
    if (TqSkinProvider* parent = Parent(); parent != nullptr && P.IsMdiChild() && parent->ActiveChildMaximized() &&
                                           parent->FForm->ActiveMDIChild() != P.FForm)
        return;
    const HWND wnd = P.FormWnd();
    const bool thick = (GetWindowLongPtrW(wnd, GWL_STYLE) & WS_THICKFRAME) != 0;
    if (!P.FRegionApplying && P.FRegionChanged && (P.Framed() || thick)) {
        P.PrepareFormRegion();
        P.FRegionChanged = false;
        if (!P.FRegionApplying)
            P.UpdateFormRegion(true);
    }
    MenuOwnerDrawOnce();
    if (HDC dc = GetWindowDC(wnd)) {
        const int saved = SaveDC(dc);
        P.PaintNonClient(dc);
        RestoreDC(dc, saved);
        ReleaseDC(wnd, dc);
    }
    P.FRegionApplying = false;
    if (P.FMDIForm)
        P.FMDIForm->EnsureClientAttached();
}

void TqProviderMessages::Print(TMessage& M)
{
    M.Result = 0;
    if (!FramePaintable())
        return;
    MenuOwnerDrawOnce();
    const HDC dc = reinterpret_cast<HDC>(M.WParam);
    const int saved = SaveDC(dc);
    P.PaintNonClient(dc);
    SetWindowOrgEx(dc, -P.ClientOffsetX(), -P.ClientOffsetY(), nullptr);
    IntersectClipRect(dc, 0, 0, P.FForm->ClientWidth(), P.FForm->ClientHeight());
    P.PaintClientBackground(dc, true);
    if (P.FForm->OnPaint) {
        TCanvas* canvas = P.FForm->Canvas();
        const HDC own = canvas->HandleAllocated() ? canvas->Handle() : nullptr;
        canvas->SetHandle(dc);
        P.FForm->OnPaint(P.FForm);
        canvas->SetHandle(own);
    }
    RestoreDC(dc, saved);
}

void TqProviderMessages::NcActivate(TMessage& M)
{
    const bool active = M.WParam != 0;
    const HWND wnd = P.FormWnd();
    if (P.FormVisible()) {
        if (active != P.FFormActive) {
            P.KeepLookBeforeChange();
            P.FrameStateChanged();
        }
        // Redraw is switched off only on a window that shows: switched on
        // again, a hidden window (an MDI child is activated before it is
        // shown) would be marked visible without ever being painted.
        const bool hold = IsWindowVisible(wnd) != 0;
        if (hold)
            SendMessageW(wnd, WM_SETREDRAW, 0, 0);
        P.CallPrevious(M);
        if (hold && !P.FShowAnimation)
            SendMessageW(wnd, WM_SETREDRAW, 1, 0);
    } else {
        P.FSkinData->BGChanged = false;
        P.FStateOnlyChange = false;
        P.CallPrevious(M);
    }
    // A child activated while it is being shown: its MDI form's menu line
    // and client window are brought up to date.
    if (TqSkinProvider* parent = Parent();
        parent != nullptr && parent->FMDIForm && P.IsMdiChild() && P.FShowingNow && P.FormVisible()) {
        parent->FrameStale();
        parent->FMDIForm->RefreshFrame();
        parent->SendNcPaint();
        if (const HWND client = parent->FForm->ClientHandle())
            SendMessageW(client, WM_NCPAINT, 1, 0);
    }
    if (P.FormCreating()) {
        // Redraw switched off and on again has thrown away what was to be
        // painted; the rest waits for the form to be made.
        P.FPaintLostInCreation = P.FPaintLostInCreation || P.FormVisible();
        P.FActivatedInCreation = true;
        P.FActiveInCreation = active;
        return;
    }
    Activated(active);
}

void TqProviderMessages::Activated(bool Active)
{
    const HWND wnd = P.FormWnd();
    P.FActivatedInCreation = false;
    if (P.Framed()) {
        // The frame picture is of the other state: marked here too, since an
        // activation that came while the window's redraw was off (NcActivate
        // sees it hidden) left it unmarked, and every later paint showed the
        // old state's frame.
        if (Active != P.FFormActive) {
            P.FMenuRows = -1;
            P.FrameStateChanged();
        }
        P.FFormActive = Active;
    }
    P.SendNcPaint();
    if (P.IsMdiChild()) {
        P.FrameChanged();
        P.SendNcPaint();
    }
    P.HookFormMenus(P.Skinned(false));
    MenuOwnerDrawOnce();
    if (!P.FAdapter)
        P.CreateAdapter();
    // The client is painted again where the new state gave the client part
    // of the form's picture another look (often only the inner edge of the
    // frame, or nothing): a message box or a dialog opened over the form
    // would otherwise repaint all of it twice. The child windows over that
    // part are left as they are: each shows a picture of its own, built
    // again only when it is told that its parent's background changed,
    // which a new activation state does not do, so painting them again
    // (the tool bar's buttons drawn anew along the frame's edge) gave the
    // same pixels. A whole repaint still reaches every child, and so does
    // a form that does not clip its children (its paint covers theirs).
    bool whole = false;
    const HRGN changed = P.ClientLookChange(whole);
    if (P.IsMdiChild() || P.IsMdiParent())
        whole = true;
    const bool clipsChildren = (GetWindowLongPtrW(wnd, GWL_STYLE) & WS_CLIPCHILDREN) != 0;
    if (P.FormVisible() && !P.FShowAnimation && (whole || changed != nullptr))
        RedrawWindow(wnd, nullptr, whole ? nullptr : changed,
                     RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW |
                         (whole || !clipsChildren ? RDW_ALLCHILDREN : RDW_NOCHILDREN));
    if (changed != nullptr)
        DeleteObject(changed);
}

bool TqProviderMessages::FramePaintable()
{
    if (P.FShowAnimation || !P.FormVisible() || P.FForm->IsLoading() || P.FormCreating())
        return false;
    TqCommonData* data = P.FSkinData.get();
    data->Updating = data->IsUpdating();
    return !data->Updating;
}

void TqProviderMessages::MenuOwnerDrawOnce()
{
    if (!P.FMenuOwnerDrawDone) {
        P.FMenuOwnerDrawDone = true;
        P.UpdateMenuOwnerDraw();
    }
}

TPoint TqProviderMessages::WindowOrigin() const
{
    RECT r{};
    GetWindowRect(P.FormWnd(), &r);
    return TPoint{r.left, r.top};
}

void TqProviderMessages::NcLButtonDown(TMessage& M)
{
    const int code = static_cast<int>(M.WParam);
    switch (code) {
    case HTSYSMENU: {
        P.SetHotButton(0, true);
        const TPoint origin = WindowOrigin();
        P.DropSysMenu(origin.x + P.FW(), origin.y + P.FrameOffset() + RectHeight(P.TitleIconRect()));
        return;
    }
    case HTMINBUTTON:
    case HTMAXBUTTON:
    case HTCLOSE:
    case HTHELP:
    case tbcMdiClose:
    case tbcMdiRestore:
    case tbcMdiMinimize: P.PressButton(code); return;
    default: break;
    }
    if (code >= tbcUserFirst && code - tbcUserFirst < P.FTitleButtons->Count()) {
        P.PressButton(code);
        TqTitleButton* button = P.FTitleButtons->Items(code - tbcUserFirst);
        if (button->OnMouseDown)
            button->OnMouseDown(button, mbLeft, 0, GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam));
        return;
    }
    if (P.Iconic()) {
        P.FForm->Perform(WM_SYSCOMMAND, 0xF012, 0);
        return;
    }
    P.SetHotButton(0, true);
    if (P.Maximized() && code == HTCAPTION) {
        const POINT pt{GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam)};
        if (pt.y - WindowOrigin().y <= P.FH() + P.CH()) {
            if (!P.FForm->Active())
                SetForegroundWindow(P.FormWnd());
            return;
        }
    }
    if (!TqFrameDrag::ButtonDown(P, M))
        P.CallPrevious(M);
}

void TqProviderMessages::NcLButtonUp(TMessage& M)
{
    const int code = static_cast<int>(M.WParam);
    const TPoint pt{GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam)};
    const bool pressed = TitleButtonPressed && P.FHotCode == code;
    TqSystemMenu* menu = Menu();
    if (code == HTMINBUTTON) {
        if (!pressed) {
            P.SetHotButton(0, true);
        } else {
            const TPoint origin = WindowOrigin();
            const TRect r = P.FButtons[0].Rect;
            if (!PtInRect(&r, POINT{pt.x - origin.x, pt.y - origin.y})) {
                P.CallPrevious(M);
            } else {
                P.SetHotButton(0, true);
                const bool main = Application->MainForm == P.FForm;
                SendMessageW(P.FormWnd(), WM_SYSCOMMAND, main || !P.Iconic() ? SC_MINIMIZE : SC_RESTORE, 0);
            }
        }
    } else if (code == HTMAXBUTTON) {
        if (menu != nullptr && (menu->MaxEnabled() || (P.Maximized() && menu->RestoreEnabled()))) {
            if (!pressed) {
                P.SetHotButton(0, true);
            } else {
                P.SetHotButton(0, true);
                SendMessageW(P.FormWnd(), WM_SYSCOMMAND, P.Maximized() ? SC_RESTORE : SC_MAXIMIZE, 0);
                Application->ProcessMessages();
                if (Menu() != nullptr)
                    Menu()->UpdateItems();
            }
        }
    } else if (code == HTCLOSE) {
        if (pressed) {
            P.FButtons[2].State = 0;
            P.SetHotButton(0, false);
            SendMessageW(P.FormWnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
        } else {
            P.SetHotButton(0, true);
        }
    } else if (code == HTHELP) {
        if (pressed) {
            SendMessageW(P.FormWnd(), WM_SYSCOMMAND, SC_CONTEXTHELP, 0);
            P.SetHotButton(0, true);
            if (menu != nullptr)
                menu->UpdateItems();
            P.FForm->Perform(WM_NCPAINT, 1, 0);
        } else {
            P.SetHotButton(0, true);
        }
    } else if (code >= tbcMdiClose && code <= tbcMdiMinimize) {
        P.SetHotButton(0, true);
        if (pressed)
            P.MdiButtonClick(code);
    } else if (code >= tbcUserFirst && code - tbcUserFirst < P.FTitleButtons->Count()) {
        if (pressed) {
            TqTitleButton* button = P.FTitleButtons->Items(code - tbcUserFirst);
            if (button->OnMouseUp)
                button->OnMouseUp(button, mbLeft, 0, pt.x, pt.y);
        }
        P.SetHotButton(0, true);
    } else if (!TqFrameDrag::ButtonUp(P, M)) {
        P.CallPrevious(M);
    }
    M.WParam = 0;
}

void TqProviderMessages::NcLButtonDblClk(TMessage& M)
{
    // A second press on a maximised child's button soon after the first
    // comes as a double click: it presses the button again.
    if (M.WParam >= tbcMdiClose && M.WParam <= tbcMdiMinimize) {
        P.PressButton(static_cast<int>(M.WParam));
        return;
    }
    TqFrameDrag::DoubleClick(P);
    TqSystemMenu* menu = Menu();
    if (M.WParam == HTCAPTION && menu != nullptr) {
        if (menu->MaxEnabled() || menu->RestoreEnabled()) {
            SendMessageW(P.FormWnd(), WM_SYSCOMMAND, P.Maximized() || P.Iconic() ? SC_RESTORE : SC_MAXIMIZE, 0);
            if (Menu() != nullptr)
                Menu()->UpdateItems();
        }
        M.WParam = 0;
    } else if (M.WParam == HTSYSMENU) {
        P.FForm->Close();
    }
}

void TqProviderMessages::NcRButtonDown(TMessage& M)
{
    if (M.WParam != HTCAPTION && M.WParam != HTSYSMENU)
        P.CallPrevious(M);
}

void TqProviderMessages::NcRButtonUp(TMessage& M)
{
    if (M.WParam != HTCAPTION && M.WParam != HTSYSMENU)
        return;
    P.SetHotButton(0, true);
    P.DropSysMenu(GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam));
}

void TqProviderMessages::SysCommand(TMessage& M)
{
    const WPARAM command = M.WParam & 0xFFF0;
    if (command == 0xF010 && (M.WParam & 0xF) == 2)
        P.FForm->Repaint();
    if (TqFrameDrag::Announce(P, M))
        return;
    if (P.IsMdiChild()) {
        MdiChildSysCommand(M);
        return;
    }
    P.CallPrevious(M);
    if (P.IsMdiParent() && (command == SC_MINIMIZE || command == SC_MAXIMIZE || command == SC_RESTORE)) {
        if (TqSkinProvider* parent = Parent()) {
            parent->FrameStale();
            parent->SendNcPaint();
        }
        return;
    }
    TqSystemMenu* menu = Menu();
    if ((command == SC_MAXIMIZE || command == SC_RESTORE) && menu != nullptr && menu->MaxVisible()) {
        P.SetHotButton(tbcMaximize, false);
        P.SetHotButton(0, false);
    }
    if (command == SC_KEYMENU && LOWORD(M.LParam) == ' ' && (P.FForm->BorderIcons() & biSystemMenu) != 0) {
        const TPoint origin = WindowOrigin();
        P.DropSysMenu(origin.x + P.FW(), origin.y + P.FrameOffset() + P.TitleIconHeight());
    }
}

void TqProviderMessages::MouseLeave(TMessage& M)
{
    P.SetHotButton(0, true);
    P.CallPrevious(M);
}

void TqProviderMessages::MadeUpAfterCreation()
{
    if (P.FormCreating() || !P.FormVisible())
        return;
    if (P.FActivatedInCreation) {
        P.FActivatedInCreation = false;
        P.FPaintLostInCreation = false;
        P.FrameChanged();
        Activated(P.FActiveInCreation);
    }
    if (!P.FPaintLostInCreation)
        return;
    P.FPaintLostInCreation = false;
    P.FrameChanged();
    RedrawWindow(P.FormWnd(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void TqProviderMessages::ShowingChanged(TMessage& M)
{
    // A child activated while it is being shown refreshes its MDI form.
    struct TShowing {
        bool& Flag;
        bool Saved;
        explicit TShowing(bool& F) : Flag(F), Saved(F) { Flag = true; }
        ~TShowing() { Flag = Saved; }
    } showing(P.FShowingNow);
    // The show animation runs only on platforms before major version 6.
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof(version);
    const bool old = GetVersionExW(&version) && version.dwMajorVersion < 6;
    if (!P.FSkinData->BGChanged || !old) {
        P.CallPrevious(M);
        return;
    }
    const TzqAnimEffects* effects = P.Manager()->AnimEffects();
    const bool dialog = P.FForm->BorderStyle() == bsDialog;
    const bool animate = P.FForm->Parent() == nullptr &&
                         (dialog ? effects->DialogShow()->Active : effects->FormShow()->Active);
    const HWND wnd = P.FormWnd();
    if (animate) {
        SendMessageW(wnd, WM_SETREDRAW, 0, 0);
        P.FShowAnimation = true;
    }
    P.CallPrevious(M);
    P.UpdateScrollSubclass();
    if (!animate)
        return;
    P.FShowAnimation = false;
    const int time = dialog ? effects->DialogShow()->Time : effects->FormShow()->Time;
    if (FadeShowsFrames(time))
        AnimateFormShow(P.FForm, time);
    SendMessageW(wnd, WM_SETREDRAW, 1, 0);
    P.UpdateFormRegion(false);
    RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    P.FRegionApplying = false;
}

TqSkinProvider* TqProviderMessages::Parent()
{
    TqSkinProvider* parent = MdiParentProvider;
    return parent != nullptr && !parent->FormGoing() && parent->FormWnd() != nullptr ? parent : nullptr;
}

void TqProviderMessages::FreezeParent(TqSkinProvider* Parent, bool Freeze)
{
    if (Parent == nullptr)
        return;
    if (Freeze) {
        Parent->FSkinData->BeginUpdate();
        Parent->FRedrawHeld = IsWindowVisible(Parent->FormWnd()) != 0;
        if (Parent->FRedrawHeld)
            SendMessageW(Parent->FormWnd(), WM_SETREDRAW, 0, 0);
    } else {
        Parent->FSkinData->EndUpdate();
        if (Parent->FRedrawHeld)
            SendMessageW(Parent->FormWnd(), WM_SETREDRAW, 1, 0);
        Parent->FRedrawHeld = false;
    }
}

void TqProviderMessages::MdiChildSysCommand(TMessage& M)
{
    const WPARAM command = M.WParam & 0xFFF0;
    TqSkinProvider* parent = Parent();
    bool leaving = P.Maximized() && command != SC_MAXIMIZE;
    if (command == SC_RESTORE && P.Iconic())
        leaving = true;
    // The MDI form's frame is held still while the child leaves its
    // maximised state, and always let go at the end.
    if (leaving && parent != nullptr)
        parent->FSkinData->BeginUpdate();
    const HWND wnd = P.FormWnd();
    // Only a child that shows has its redraw switched off and on again.
    const bool hold = IsWindowVisible(wnd) != 0;
    constexpr UINT redraw = RDW_INVALIDATE | RDW_INTERNALPAINT | RDW_UPDATENOW | RDW_FRAME;
    switch (command) {
    case SC_MINIMIZE:
        MaximizedChildProvider = nullptr;
        P.CallPrevious(M);
        if (leaving)
            RefreshMdiParent();
        if (Menu() != nullptr)
            Menu()->UpdateItems();
        P.FTitleAreaCopy.reset();
        P.FrameChanged();
        break;
    case SC_MAXIMIZE:
        MaximizedChildProvider = &P;
        P.FSkinData->BeginUpdate();
        if (hold)
            SendMessageW(wnd, WM_SETREDRAW, 0, 0);
        FreezeParent(parent, true);
        P.CallPrevious(M);
        P.FSkinData->EndUpdate();
        if (hold)
            SendMessageW(wnd, WM_SETREDRAW, 1, 0);
        FreezeParent(parent, false);
        P.FrameChanged();
        RedrawWindow(wnd, nullptr, nullptr, redraw);
        if (parent != nullptr)
            parent->FMenuRows = -1;
        if (Menu() != nullptr)
            Menu()->UpdateItems();
        break;
    case SC_CLOSE:
        if (leaving && parent != nullptr && parent->FMDIForm)
            RefreshMdiParent();
        // The MDI form keeps its region while the child goes.
        if (parent != nullptr)
            parent->FSkipRegion = true;
        P.CallPrevious(M);
        if (!P.FormGoing())
            P.SetHotButton(0, false);
        if ((parent = Parent()) != nullptr)
            parent->FSkipRegion = false;
        break;
    case SC_RESTORE:
        MaximizedChildProvider = nullptr;
        if (PendingMaximize) {
            // A child about to be maximised at its first paint is not
            // restored in between; the MDI form's frame is let go.
            if (leaving && parent != nullptr)
                parent->FSkinData->EndUpdate();
            M.Result = 0;
            return;
        }
        P.FSkinData->BeginUpdate();
        if (hold)
            SendMessageW(wnd, WM_SETREDRAW, 0, 0);
        FreezeParent(parent, true);
        P.CallPrevious(M);
        // An icon that was maximised before comes back maximised: its
        // buttons show in the MDI form's menu line again.
        if (P.Maximized())
            MaximizedChildProvider = &P;
        P.FrameChanged();
        // A restored child shows no caption buttons of the system's.
        P.MatchSysMenuStyle();
        P.FSkinData->EndUpdate();
        if (hold)
            SendMessageW(wnd, WM_SETREDRAW, 1, 0);
        FreezeParent(parent, false);
        RedrawWindow(wnd, nullptr, nullptr, redraw);
        if (parent != nullptr)
            for (int i = 0; i < parent->FForm->MDIChildCount(); ++i)
                if (TCustomForm* other = parent->FForm->MDIChildren(i); other != P.FForm) {
                    if (other->WindowState() == wsMaximized)
                        other->SetWindowState(wsNormal);
                    RedrawWindow(other->Handle(), nullptr, nullptr, redraw);
                }
        if (Menu() != nullptr)
            Menu()->UpdateItems();
        break;
    case SC_KEYMENU:
        // The keyboard's way into the MDI form's menu bar: passed on, with
        // the MDI form's frame let go first so that it paints while the
        // menu is tracked.
        if (leaving && parent != nullptr)
            parent->FSkinData->EndUpdate();
        P.CallPrevious(M);
        return;
    default:
        P.CallPrevious(M);
        if (leaving && (parent = Parent()) != nullptr)
            parent->FSkinData->EndUpdate();
        return;
    }
    // The MDI form's frame follows: rebuilt, and no longer held still.
    if (leaving || command == SC_MINIMIZE || command == SC_MAXIMIZE)
        RefreshMdiParent();
}

void TqProviderMessages::MdiActivate(TMessage& M)
{
    P.CallPrevious(M);
    TqSkinProvider* parent = Parent();
    if (!P.IsMdiChild() || parent == nullptr || P.FormGoing())
        return;
    // The MDI form's menu line shows the active child's merged menu.
    P.FMenuOwnerDrawDone = false;
    parent->FMenuChanged = true;
    parent->FrameStale();
    // The child being deactivated hears first, the one being activated
    // last: the latter is the one left.
    MaximizedChildProvider = &P;
    parent->HookFormMenus(true);
    parent->UpdateMenuOwnerDraw();
    parent->SendNcPaint();
}

void TqProviderMessages::MenuLoop(TMessage& M)
{
    if (M.Msg == WM_ENTERMENULOOP) {
        if (P.IsMdiParent() && !P.FSkipRegion && P.ActiveChildMaximized()) {
            P.FSkipRegion = true;
            P.ShowMdiIcons();
        }
    } else if (P.FMdiIconsForm) {
        P.FSkipRegion = false;
        P.FMdiIconsForm.reset();
    }
    P.CallPrevious(M);
}
