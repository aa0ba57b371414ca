// A skinned form's window procedure: the window messages of a skinned form,
// one handler each, and the entry of every message of the provider's form
// (the skin command message goes to the provider's TqProviderSkinCommands).
// Messages it does not handle go to the form's previous procedure (what
// lies below the provider's link).
#include "skin/windows/qProviderMessages.h"

#include <windowsx.h>

#include <algorithm>

#include "framework/Application.h"
#include "skin/behaviour/zqAnimEffects.h"
#include "skin/behaviour/qControlTree.h"
#include "skin/behaviour/qSkinManager.h"
#include "skin/behaviour/qShowCover.h"
#include "skin/paint/qSkinPaint.h"
#include "skin/behaviour/qSystemQueries.h"
#include "skin/windows/qFormRegion.h"
#include "skin/windows/qFrameCache.h"
#include "skin/windows/qFrameDrag.h"
#include "skin/windows/qFrameGeometry.h"
#include "skin/windows/qMDIForm.h"
#include "skin/windows/qMdiCommands.h"
#include "skin/windows/qProviderMdi.h"
#include "skin/windows/qProviderMenus.h"
#include "skin/windows/qProviderSite.h"
#include "skin/windows/qSkinableMenus.h"
#include "skin/windows/qSystemMenu.h"
#include "skin/windows/qTitleButtonBar.h"
#include "skin/windows/zqCtrlAdapter.h"
#include "skin/windows/zqScrollWnd.h"

void TqProviderMessages::Dispatch(TMessage& M)
{
    // The caption metrics kept for the frame may have changed: asked again
    // before anything here measures the frame, skinned or not.
    if (M.Msg == WM_SETTINGCHANGE)
        ForgetNonClientMetrics();
    if (P.Form() == nullptr) {
        P.CallPrevious(M);
        return;
    }
    TqFrameDrag::Watch(P, M);
    if (M.Msg == WM_NCDESTROY) {
        NcDestroy(M);
        return;
    }
    if (M.Msg == SM_ZORVIKCMD) {
        P.AnswerSkinCommand(M);
        return;
    }
    if (P.FormGoing() || !P.Skinned()) {
        P.CallPrevious(M);
        return;
    }
    Window(M);
}

void TqProviderMessages::NcDestroy(TMessage& M)
{
    // The program-wide MDI state forgets the form with its window.
    const bool child = P.Mdi().IsChild();
    UncoverWindow(P.FormWnd());
    P.CallPrevious(M);
    P.Mdi().ForgetGlobals();
    P.MdiCommands().HideIcons();
    TqProviderSite* parent = TqProviderMdi::Parent();
    if (child && parent != nullptr && parent->Mdi().MDIForm() && parent->Skinned()) {
        parent->RefreshFrame();
        if (parent->Form()->ActiveMDIChild() == nullptr && parent->Form()->ClientHandle() != nullptr)
            RedrawWindow(parent->Form()->ClientHandle(), nullptr, nullptr,
                         RDW_INVALIDATE | RDW_INTERNALPAINT | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
    }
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
    case WM_SYSCOLORCHANGE: SysColorChange(M); break;
    case WM_CHILDACTIVATE: ChildActivate(M); break;
    case WM_MDIACTIVATE: P.MdiCommands().Activate(M); break;
    case WM_ENTERMENULOOP:
    case WM_EXITMENULOOP: P.MdiCommands().MenuLoop(M); break;
    case WM_SHOWWINDOW: ShowWindow(M); break;
    case WM_MEASUREITEM: MeasureItem(M); break;
    case WM_SETTINGCHANGE: SettingChange(M); break;
    case WM_WINDOWPOSCHANGING: PosChanging(M); break;
    case WM_GETMINMAXINFO: TqFrameDrag::MinMaxInfo(P, M); break;
    case WM_WINDOWPOSCHANGED:
    case WM_EXITSIZEMOVE: PosChanged(M); break;
    case WM_NCHITTEST: NcHitTest(M); break;
    case WM_NCPAINT: NcPaint(M); break;
    case WM_PRINT: Print(M); break;
    case WM_NCACTIVATE: NcActivate(M); break;
    case WM_NCLBUTTONDOWN: NcLButtonDown(M); break;
    case WM_NCLBUTTONUP: NcLButtonUp(M); break;
    case WM_LBUTTONUP: LButtonUp(M); break;
    case WM_NCLBUTTONDBLCLK: NcLButtonDblClk(M); break;
    case WM_NCRBUTTONDOWN: NcRButtonDown(M); break;
    case WM_NCRBUTTONUP: NcRButtonUp(M); break;
    case WM_SYSCOMMAND: SysCommand(M); break;
    case WM_MOUSEMOVE: MouseMove(M); break;
    case WM_INITMENUPOPUP: InitMenuPopup(M); break;
    case WM_ENTERIDLE: M.Result = 0; break;
    case WM_SIZING: Sizing(M); break;
    case WM_NCMOUSEMOVE: NcMouseMove(M); break;
    case WM_MOUSELEAVE:
    case WM_NCMOUSELEAVE:
    case CM_MOUSELEAVE: MouseLeave(M); break;
    case WM_PRINTCLIENT: break;
    case CM_ENABLEDCHANGED: EnabledChanged(M); break;
    case CM_COLORCHANGED: ColorChanged(M); break;
    case CM_MENUCHANGED: MenuChanged(M); break;
    case CM_SHOWINGCHANGED: ShowingChanged(M); break;
    case CM_CONTROLLISTCHANGE: ControlListChange(M); break;
    case CM_FLOAT: Float(M); break;
    case WM_PARENTNOTIFY: ParentNotify(M); break;
    default: P.CallPrevious(M); break;
    }
}

void TqProviderMessages::SysColorChange(TMessage& M)
{
    P.CallPrevious(M);
    P.Menus().UpdateOwnerDraw();
}

void TqProviderMessages::ChildActivate(TMessage& M)
{
    P.CallPrevious(M);
    P.Menus().UpdateOwnerDraw();
    if (TqProviderSite* parent = TqProviderMdi::Parent(); parent != nullptr && parent->Mdi().ActiveChildMaximized())
        parent->MdiCommands().RepaintFrameNow();
}

void TqProviderMessages::ShowWindow(TMessage& M)
{
    P.CallPrevious(M);
    if (TqProviderSite* parent = TqProviderMdi::Parent(); parent != nullptr && P.Mdi().IsChild() && P.Maximized())
        parent->RefreshFrame();
}

void TqProviderMessages::MeasureItem(TMessage& M)
{
    P.Menus().HookMeasuredItem(reinterpret_cast<const MEASUREITEMSTRUCT*>(M.LParam));
    P.CallPrevious(M);
}

void TqProviderMessages::SettingChange(TMessage& M)
{
    P.FrameChanged();
    P.Frame().ForgetTitleArea();
    P.CallPrevious(M);
}

void TqProviderMessages::PosChanging(TMessage& M)
{
    if (P.Region().Applying())
        return;
    TqFrameDrag::Snap(P, M);
    P.CallPrevious(M);
    const auto* pos = reinterpret_cast<const WINDOWPOS*>(M.LParam);
    FSizeChanging = (pos->flags & SWP_NOSIZE) == 0;
    CoverPosChanging(P.FormWnd(), *pos);
}

void TqProviderMessages::LButtonUp(TMessage& M)
{
    if (TqFrameDrag::ButtonUp(P, M))
        return;
    // Its wParam holds key flags, not a hit code, and it comes from the
    // client area: a title button pressed before is released outside
    // itself and returns to normal; the message goes on to the form.
    if (TitleButtonPressed && P.Buttons().HotCode() != 0)
        P.Buttons().SetHot(0, true);
    P.CallPrevious(M);
}

void TqProviderMessages::MouseMove(TMessage& M)
{
    P.CallPrevious(M);
    TqFrameDrag::MouseMove(P, M);
}

void TqProviderMessages::InitMenuPopup(TMessage& M)
{
    if (M.LParam != 0)
        MenuMeasuring = true;
    P.CallPrevious(M);
}

void TqProviderMessages::Sizing(TMessage& M)
{
    P.CallPrevious(M);
    const TBitmap* cache = P.SkinData()->CacheBmp.get();
    if (cache->Width() != P.Form()->Width() || cache->Height() != P.Form()->Height())
        P.FrameStale();
}

void TqProviderMessages::NcMouseMove(TMessage& M)
{
    P.CallPrevious(M);
    if (P.Buttons().HotCode() != 0) {
        // The mouse may leave the window from a hot button: the window
        // is told (WM_NCMOUSELEAVE) when the pointer goes into the client
        // area, and the hover tracking tells it (scmMouseLeave) when the
        // pointer leaves the window, so that the button turns normal.
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE | TME_NONCLIENT, P.FormWnd(), 0};
        TrackMouseEvent(&track);
        if (TqSkinManager* manager = TqSkinManager::DefaultManager(); manager != nullptr)
            manager->Hover().SetActiveControl(P.FormWnd());
    }
}

void TqProviderMessages::EnabledChanged(TMessage& M)
{
    P.CallPrevious(M);
    P.Frame().StateChanged();
    P.SendNcPaint();
}

void TqProviderMessages::ColorChanged(TMessage& M)
{
    if (!P.SkinData()->CustomColor())
        return;
    if (!P.FormCreating())
        P.FrameChanged();
    P.CallPrevious(M);
}

void TqProviderMessages::MenuChanged(TMessage& M)
{
    if (P.FormVisible() && !P.FormCreating())
        P.Menus().MarkChanged();
    P.CallPrevious(M);
}

void TqProviderMessages::ShowingChanged(TMessage& M)
{
    Show(M);
    MadeUpAfterCreation();
}

void TqProviderMessages::ControlListChange(TMessage& M)
{
    P.CallPrevious(M);
    if (TzqCtrlAdapter* adapter = P.Adapter()) {
        if (auto* control = dynamic_cast<TWinControl*>(reinterpret_cast<TControl*>(M.WParam)))
            adapter->AddItemDefault(control);
    }
}

void TqProviderMessages::Float(TMessage& M)
{
    P.CallPrevious(M);
    P.FreeScrollWnd();
    SendSkinCommand(P.FormWnd(), scmRefresh, reinterpret_cast<LPARAM>(P.Manager()));
}

void TqProviderMessages::ParentNotify(TMessage& M)
{
    P.CallPrevious(M);
    if (P.IsLoading() || P.Form()->IsLoading() || (LOWORD(M.WParam) != WM_CREATE && LOWORD(M.WParam) != WM_DESTROY))
        return;
    if (LOWORD(M.WParam) == WM_CREATE)
        P.CreateAdapter();
    if (P.ScrollWnd() != nullptr)
        TzqScrollWnd::RefreshScrollBars(P.ScrollWnd(), true);
}

void TqProviderMessages::Create(TMessage& M)
{
    PendingMaximize = false;
    P.Frame().ForgetTitleArea();
    // A child made while the active child is maximised is maximised at its
    // first paint. The system has already restored that child to make this
    // window: the form tells how it was.
    TqProviderSite* parent = TqProviderMdi::Parent();
    if (P.Mdi().IsChild() && parent != nullptr &&
        (parent->Mdi().ActiveChildMaximized() || P.Form()->CreatedOverMaximizedChild()))
        PendingMaximize = true;
    P.CallPrevious(M);
    P.InitSkin();
    if (P.Mdi().IsParent())
        P.Mdi().Attach(true);
    if (P.Form()->Parent() != nullptr) {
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
    // The list kept from the last walk: a resize step asks for it twice,
    // and each step of a walk is a request to Wine's server.
    for (const HWND child : ChildWindows(Wnd)) {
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

// Marks Changed (client coordinates: the pixels of the form's picture that a
// new size changed, and the client it gained) for a repaint of the form and
// of the child windows in it. A child window that draws a look of its own
// (one not drawn from the skin, without a transparent background) over a
// form that clips its children shows none of the form's pixels: it is left
// out, so that a control reaching the frame's inner edge (a pager or a grid
// as wide as the client) is not painted whole at every step of a resize for
// pixels it covers. Changed is left without those children's places.
void InvalidateLookChange(HWND Wnd, HRGN Changed)
{
    if ((GetWindowLongPtrW(Wnd, GWL_STYLE) & WS_CLIPCHILDREN) != 0) {
        for (const HWND child : ChildWindows(Wnd)) {
            if (!IsWindowVisible(child) || (GetWindowLongPtrW(child, GWL_EXSTYLE) & WS_EX_TRANSPARENT) != 0)
                continue;
            RECT r{};
            GetWindowRect(child, &r);
            MapWindowPoints(nullptr, Wnd, reinterpret_cast<POINT*>(&r), 2);
            if (!RectInRegion(Changed, &r) || SendSkinCommand(child, scmIsSkinned, 0) != 0)
                continue;
            const HRGN own = CreateRectRgnIndirect(&r);
            CombineRgn(Changed, Changed, own, RGN_DIFF);
            DeleteObject(own);
        }
    }
    RedrawWindow(Wnd, nullptr, Changed, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

}   // namespace

void TqProviderMessages::Size(TMessage& M)
{
    P.FrameChanged();
    P.Region().MarkChanged();
    P.CallPrevious(M);
    if (!P.FormVisible())
        return;
    // Inside a change of the window's place the form takes its new bounds
    // and lays out its controls only after this message: the repaint waits
    // for that (PosChanged).
    if (FSizeInPosChange) {
        FSizedInPosChange = true;
        return;
    }
    RepaintAfterSize(nullptr);
}

void TqProviderMessages::RepaintAfterSize(const std::vector<std::pair<HWND, RECT>>* Places)
{
    if (TqProviderSite* parent = TqProviderMdi::Parent(); parent != nullptr && P.Mdi().IsChild() && P.Maximized()) {
        parent->FrameChanged();
        parent->SendNcPaint();
    }
    const TqSkinManager* manager = P.Manager();
    const TqGeneralData& s = manager->Skin().Sections[static_cast<std::size_t>(P.SkinData()->SkinIndex)];
    bool whole = Places == nullptr || s.GradientPercent > 0 || P.Mdi().IsChild() || P.Mdi().IsParent() || P.Iconic() ||
                 FShowAnimation;
    if (s.GradientPercent > 0) {
        for (int i = 0; i < P.Form()->ControlCount(); ++i)
            if (TControl* child = P.Form()->Controls(i); !child->IsDestroying())
                SendControlCommand(child, scmParentBgChanged, 0, 1);
    }
    // The frame picture is rebuilt for the new size and the region of that
    // size set; the client and the controls are painted again only where
    // the client part of the picture changed (a frame's inner edge that
    // moved, a grip) or was gained, and the child windows that the new size
    // moved or resized are painted whole; the system itself repaints what
    // they uncovered.
    HRGN changed = nullptr;
    if (!whole) {
        PrepareFrameForSize();
        changed = P.Frame().ClientLookChange(whole);
    } else if (const HRGN unused = P.Frame().ClientLookChange(whole)) {
        DeleteObject(unused);
    }
    if (whole) {
        RedrawWindow(P.FormWnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    } else {
        InvalidateMovedChildren(P.FormWnd(), *Places);
        if (changed != nullptr && !P.Frame().PaintClientStrips(changed))
            InvalidateLookChange(P.FormWnd(), changed);
        // The frame is painted once: the system's paint of it for the new
        // size came before the form had its bounds and was held (NcPaint);
        // it is painted here unless the update brought a paint of it.
        const int framePaints = FFramePaints;
        RedrawWindow(P.FormWnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        if (FFramePaints == framePaints)
            P.SendNcPaint();
    }
    if (changed != nullptr)
        DeleteObject(changed);
}

void TqProviderMessages::PrepareFrameForSize()
{
    if (!FramePaintable())
        return;
    P.Frame().PaintFormFrame();
    // Set without the system's redraw: under Wine a region set with redraw
    // marks the whole frame again (a second frame paint), and the frame is
    // painted anyway. What the old, smaller region left out of the client
    // is what the form gained (ClientLookChange), painted with it.
    if (P.Region().RebuildIfChanged()) {
        P.Region().Apply(false);
        P.Region().Applied();
    }
}

void TqProviderMessages::Activate(TMessage& M)
{
    P.CallPrevious(M);
    if (P.FormCreating())
        return;
    const bool active = LOWORD(M.WParam) != WA_INACTIVE;
    // WM_NCACTIVATE, which comes first, has painted the frame of this state
    // already (its picture is up to date): it is not built and painted a
    // second time. MDI forms and their children show each other's state
    // and always take the whole way.
    const bool frameShown = active == P.FormActive() && P.FormVisible() && !P.SkinData()->BGChanged &&
                            P.Geometry().Framed() && !P.Mdi().IsChild() && !P.Mdi().IsParent();
    P.SetFormActive(active);
    if (!frameShown) {
        P.Frame().StateChanged();
        P.Menus().RowsStale();
    }
    TqProviderSite* parent = TqProviderMdi::Parent();
    if (P.Mdi().IsChild() && parent != nullptr) {
        // The other children show their frames inactive, the MDI form's
        // menu line the active child's menu.
        for (int i = 0; i < parent->Form()->MDIChildCount(); ++i)
            if (TCustomForm* other = parent->Form()->MDIChildren(i);
                other != P.Form() && other->HandleAllocated() && IsWindowVisible(other->Handle()))
                SendMessageW(other->Handle(), WM_NCPAINT, 1, 0);
        parent->FrameChanged();
    }
    if (!frameShown)
        P.SendNcPaint();
    P.Menus().HookFormMenus(true);
    if (P.Mdi().IsParent() && P.Mdi().ActiveChildMaximized())
        if (TCustomForm* child = P.Form()->ActiveMDIChild(); child != nullptr && child->HandleAllocated())
            SendMessageW(child->Handle(), WM_PAINT, 0, 0);
    if (P.SystemMenu() != nullptr)
        P.SystemMenu()->UpdateItems();
    if (!P.FormActive())
        if (TqSkinManager* hover = TqSkinManager::DefaultManager())
            hover->Hover().EndHoverWithin(P.FormWnd());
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
    if (!P.SkinData()->IsUpdating() && P.Geometry().Framed()) {
        P.FrameChanged();
        P.SendNcPaint();
    }
}

void TqProviderMessages::Paint(TMessage& M)
{
    if (P.FormVisible() && !P.FormCreating()) {
        P.Frame().PaintClient();
        M.Result = 0;
        if (PendingMaximize && P.Mdi().IsChild()) {
            PendingMaximize = false;
            MaximizedChildProvider = &P;
            P.Form()->SetWindowState(wsMaximized);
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
    FSizeChanging = false;
    const auto* pos = M.Msg == WM_WINDOWPOSCHANGED ? reinterpret_cast<const WINDOWPOS*>(M.LParam) : nullptr;
    const bool sizing = pos != nullptr && (pos->flags & SWP_NOSIZE) == 0 && !FSizeInPosChange &&
                        !P.Region().Applying() && !SkinChanging && P.FormVisible() && !P.FormCreating();
    std::vector<std::pair<HWND, RECT>> places;
    if (sizing) {
        P.Frame().KeepLookBeforeChange();
        places = ChildPlaces(P.FormWnd());
        FSizeInPosChange = true;
        FSizedInPosChange = false;
    }
    P.CallPrevious(M);
    if (sizing) {
        FSizeInPosChange = false;
        if (FSizedInPosChange && P.FormVisible()) {
            FSizedInPosChange = false;
            RepaintAfterSize(&places);
            return;
        }
        bool whole = false;
        if (const HRGN unused = P.Frame().ClientLookChange(whole))
            DeleteObject(unused);
    }
    if (P.Region().Applying() || SkinChanging)
        return;
    const TBitmap* cache = P.SkinData()->CacheBmp.get();
    if (P.FormVisible() && !P.FormCreating() &&
        (cache->Width() != P.Geometry().FormWidth() || cache->Height() != P.Form()->Height())) {
        P.Region().MarkChanged();
        P.FrameStale();
        P.SendNcPaint();
    } else if (FFramePaintHeld) {
        P.SendNcPaint();
    }
}

bool TqProviderMessages::SizeNotTakenYet() const
{
    if (!FSizeChanging || P.Iconic() || P.Form()->Parent() != nullptr)
        return false;
    RECT r{};
    return GetWindowRect(P.FormWnd(), &r) &&
           (r.right - r.left != P.Form()->Width() || r.bottom - r.top != P.Form()->Height());
}

void TqProviderMessages::NcHitTest(TMessage& M)
{
    if (P.Mdi().IsParent()) {
        RECT r{};
        GetWindowRect(P.FormWnd(), &r);
        if (const int code = P.Mdi().ButtonHitTest(GET_X_LPARAM(M.LParam) - r.left, GET_Y_LPARAM(M.LParam) - r.top)) {
            P.Buttons().SetHot(code, true);
            M.Result = code;
            return;
        }
        if (P.Buttons().HotCode() >= tbcMdiClose && P.Buttons().HotCode() <= tbcMdiMinimize)
            P.Buttons().SetHot(0, true);
    }
    if (P.Geometry().CH() <= 0) {
        P.CallPrevious(M);
        return;
    }
    M.Result = P.Buttons().HitTest(M);
    if (M.Result == 0 || M.Result == HTCAPTION) {
        P.CallPrevious(M);
        P.Buttons().SetHot(0, true);
    }
    TqFrameDrag::RecordEdge(M);
}

void TqProviderMessages::NcPaint(TMessage& M)
{
    M.Result = 0;
    if (P.FormCreating() && P.FormVisible())
        FPaintLostInCreation = true;
    if (!FramePaintable())
        return;
    // Under Wine a new size paints the frame before the form has taken its
    // new bounds (before WM_WINDOWPOSCHANGED): the picture would be of the
    // old size. The frame is painted once the form has them.
    if (SizeNotTakenYet()) {
        FFramePaintHeld = true;
        return;
    }
    // A child hidden under a maximised other child has no frame to show.
    if (TqProviderSite* parent = TqProviderMdi::Parent(); parent != nullptr && P.Mdi().IsChild() &&
                                                          parent->Mdi().ActiveChildMaximized() &&
                                                          parent->Form()->ActiveMDIChild() != P.Form())
        return;
    const HWND wnd = P.FormWnd();
    ++FFramePaints;
    FFramePaintHeld = false;
    if (P.Region().RebuildIfChanged())
        P.Region().Apply(true);
    P.Menus().OwnerDrawOnce();
    if (HDC dc = GetWindowDC(wnd)) {
        const int saved = SaveDC(dc);
        P.Frame().PaintNonClient(dc);
        RestoreDC(dc, saved);
        ReleaseDC(wnd, dc);
    }
    P.Region().Applied();
    if (P.Mdi().MDIForm())
        P.Mdi().MDIForm()->EnsureClientAttached();
}

void TqProviderMessages::Print(TMessage& M)
{
    M.Result = 0;
    if (!FramePaintable())
        return;
    P.Menus().OwnerDrawOnce();
    const HDC dc = reinterpret_cast<HDC>(M.WParam);
    const int saved = SaveDC(dc);
    P.Frame().PaintNonClient(dc);
    SetWindowOrgEx(dc, -P.Geometry().ClientOffsetX(), -P.Geometry().ClientOffsetY(), nullptr);
    IntersectClipRect(dc, 0, 0, P.Form()->ClientWidth(), P.Form()->ClientHeight());
    P.Frame().PaintClientBackground(dc, true);
    if (P.Form()->OnPaint) {
        TCanvas* canvas = P.Form()->Canvas();
        const HDC own = canvas->HandleAllocated() ? canvas->Handle() : nullptr;
        canvas->SetHandle(dc);
        P.Form()->OnPaint(P.Form());
        canvas->SetHandle(own);
    }
    RestoreDC(dc, saved);
}

void TqProviderMessages::NcActivate(TMessage& M)
{
    const bool active = M.WParam != 0;
    if (P.FormVisible()) {
        if (active != P.FormActive()) {
            P.Frame().KeepLookBeforeChange(true);
            P.Frame().StateChanged();
        }
        if (P.Frame().PaintedOnce()) {
            // The default handling only records the new state: an lParam of
            // -1 keeps it from drawing the system's own frame, which the
            // skinned frame painted below covers. (Redraw switched off and
            // on around it cost two style changes of the form at every
            // activation, each making the form and all its child windows
            // fetch their visible regions again, and threw away the paints
            // then waiting.)
            const LPARAM given = M.LParam;
            M.LParam = -1;
            P.CallPrevious(M);
            M.LParam = given;
        } else {
            // The activation as the form first shows: what the controls
            // would paint before the form's first skinned paint (their own
            // look over a black client) is dropped with redraw off, and the
            // activation's repaint paints the window whole. Redraw is
            // switched off only on a window that shows: switched on again, a
            // hidden window (an MDI child is activated before it is shown)
            // would be marked visible without ever being painted.
            const HWND wnd = P.FormWnd();
            const bool hold = IsWindowVisible(wnd) != 0;
            if (hold)
                SendMessageW(wnd, WM_SETREDRAW, 0, 0);
            P.CallPrevious(M);
            if (hold && !FShowAnimation)
                SendMessageW(wnd, WM_SETREDRAW, 1, 0);
        }
    } else {
        P.SkinData()->BGChanged = false;
        P.Frame().ForgetStateChange();
        P.CallPrevious(M);
    }
    // A child activated while it is being shown: its MDI form's menu line
    // and client window are brought up to date.
    if (TqProviderSite* parent = TqProviderMdi::Parent();
        parent != nullptr && parent->Mdi().MDIForm() && P.Mdi().IsChild() && FShowingNow && P.FormVisible()) {
        parent->FrameStale();
        parent->Mdi().MDIForm()->RefreshFrame();
        parent->SendNcPaint();
        if (const HWND client = parent->Form()->ClientHandle())
            SendMessageW(client, WM_NCPAINT, 1, 0);
    }
    if (P.FormCreating()) {
        // Redraw switched off and on again has thrown away what was to be
        // painted; the rest waits for the form to be made.
        FPaintLostInCreation = FPaintLostInCreation || P.FormVisible();
        FActivatedInCreation = true;
        FActiveInCreation = active;
        return;
    }
    Activated(active);
}

void TqProviderMessages::Activated(bool Active)
{
    const HWND wnd = P.FormWnd();
    FActivatedInCreation = false;
    if (P.Geometry().Framed()) {
        // The frame picture is of the other state: marked here too, since an
        // activation that came while the window's redraw was off (NcActivate
        // sees it hidden) left it unmarked, and every later paint showed the
        // old state's frame.
        if (Active != P.FormActive()) {
            P.Menus().RowsStale();
            P.Frame().StateChanged();
        }
        P.SetFormActive(Active);
    }
    P.SendNcPaint();
    if (P.Mdi().IsChild()) {
        P.FrameChanged();
        P.SendNcPaint();
    }
    P.Menus().HookFormMenus(P.Skinned(false));
    P.Menus().OwnerDrawOnce();
    if (!P.Adapter())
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
    const HRGN changed = P.Frame().ClientLookChange(whole);
    if (P.Mdi().IsChild() || P.Mdi().IsParent())
        whole = true;
    const bool clipsChildren = (GetWindowLongPtrW(wnd, GWL_STYLE) & WS_CLIPCHILDREN) != 0;
    // A part that leaves the children out is painted at once (a message
    // box's closing waits for it); the rest through an invalidation.
    if (P.FormVisible() && !FShowAnimation && !whole && changed != nullptr && clipsChildren)
        P.Frame().PaintClientPart(changed);
    else if (P.FormVisible() && !FShowAnimation && (whole || changed != nullptr))
        RedrawWindow(wnd, nullptr, whole ? nullptr : changed,
                     RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    if (changed != nullptr)
        DeleteObject(changed);
}

bool TqProviderMessages::FramePaintable()
{
    if (FShowAnimation || !P.FormVisible() || P.Form()->IsLoading() || P.FormCreating())
        return false;
    TqCommonData* data = P.SkinData();
    data->Updating = data->IsUpdating();
    return !data->Updating;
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
        P.Buttons().SetHot(0, true);
        const TPoint origin = WindowOrigin();
        const TqFrameGeometry& g = P.Geometry();
        P.Menus().DropSysMenu(origin.x + g.FW(), origin.y + g.FrameOffset() + RectHeight(g.TitleIconRect()));
        return;
    }
    case HTMINBUTTON:
    case HTMAXBUTTON:
    case HTCLOSE:
    case HTHELP:
    case tbcMdiClose:
    case tbcMdiRestore:
    case tbcMdiMinimize: P.Buttons().Press(code); return;
    default: break;
    }
    if (code >= tbcUserFirst && code - tbcUserFirst < P.TitleButtons()->Count()) {
        P.Buttons().Press(code);
        TqTitleButton* button = P.TitleButtons()->Items(code - tbcUserFirst);
        if (button->OnMouseDown)
            button->OnMouseDown(button, mbLeft, 0, GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam));
        return;
    }
    if (P.Iconic()) {
        P.Form()->Perform(WM_SYSCOMMAND, 0xF012, 0);
        return;
    }
    P.Buttons().SetHot(0, true);
    if (P.Maximized() && code == HTCAPTION) {
        const POINT pt{GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam)};
        if (pt.y - WindowOrigin().y <= P.Geometry().FH() + P.Geometry().CH()) {
            if (!P.Form()->Active())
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
    const bool pressed = TitleButtonPressed && P.Buttons().HotCode() == code;
    TqSystemMenu* menu = P.SystemMenu();
    if (code == HTMINBUTTON) {
        if (!pressed) {
            P.Buttons().SetHot(0, true);
        } else {
            const TPoint origin = WindowOrigin();
            const TRect r = P.Buttons().ButtonRecord(tbcMinimize)->Rect;
            if (!PtInRect(&r, POINT{pt.x - origin.x, pt.y - origin.y})) {
                P.CallPrevious(M);
            } else {
                P.Buttons().SetHot(0, true);
                const bool main = Application->MainForm == P.Form();
                SendMessageW(P.FormWnd(), WM_SYSCOMMAND, main || !P.Iconic() ? SC_MINIMIZE : SC_RESTORE, 0);
            }
        }
    } else if (code == HTMAXBUTTON) {
        if (menu != nullptr && (menu->MaxEnabled() || (P.Maximized() && menu->RestoreEnabled()))) {
            if (!pressed) {
                P.Buttons().SetHot(0, true);
            } else {
                P.Buttons().SetHot(0, true);
                SendMessageW(P.FormWnd(), WM_SYSCOMMAND, P.Maximized() ? SC_RESTORE : SC_MAXIMIZE, 0);
                Application->ProcessMessages();
                if (P.SystemMenu() != nullptr)
                    P.SystemMenu()->UpdateItems();
            }
        }
    } else if (code == HTCLOSE) {
        if (pressed) {
            P.Buttons().ButtonRecord(tbcClose)->State = 0;
            P.Buttons().SetHot(0, false);
            SendMessageW(P.FormWnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
        } else {
            P.Buttons().SetHot(0, true);
        }
    } else if (code == HTHELP) {
        if (pressed) {
            SendMessageW(P.FormWnd(), WM_SYSCOMMAND, SC_CONTEXTHELP, 0);
            P.Buttons().SetHot(0, true);
            if (menu != nullptr)
                menu->UpdateItems();
            P.Form()->Perform(WM_NCPAINT, 1, 0);
        } else {
            P.Buttons().SetHot(0, true);
        }
    } else if (code >= tbcMdiClose && code <= tbcMdiMinimize) {
        P.Buttons().SetHot(0, true);
        if (pressed)
            P.Mdi().ButtonClick(code);
    } else if (code >= tbcUserFirst && code - tbcUserFirst < P.TitleButtons()->Count()) {
        if (pressed) {
            TqTitleButton* button = P.TitleButtons()->Items(code - tbcUserFirst);
            if (button->OnMouseUp)
                button->OnMouseUp(button, mbLeft, 0, pt.x, pt.y);
        }
        P.Buttons().SetHot(0, true);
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
        P.Buttons().Press(static_cast<int>(M.WParam));
        return;
    }
    TqFrameDrag::DoubleClick(P);
    TqSystemMenu* menu = P.SystemMenu();
    if (M.WParam == HTCAPTION && menu != nullptr) {
        if (menu->MaxEnabled() || menu->RestoreEnabled()) {
            SendMessageW(P.FormWnd(), WM_SYSCOMMAND, P.Maximized() || P.Iconic() ? SC_RESTORE : SC_MAXIMIZE, 0);
            if (P.SystemMenu() != nullptr)
                P.SystemMenu()->UpdateItems();
        }
        M.WParam = 0;
    } else if (M.WParam == HTSYSMENU) {
        P.Form()->Close();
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
    P.Buttons().SetHot(0, true);
    P.Menus().DropSysMenu(GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam));
}

void TqProviderMessages::SysCommand(TMessage& M)
{
    const WPARAM command = M.WParam & 0xFFF0;
    // A press on the frame sent it, and the button is up already: the move
    // or size would follow the pointer with no button held.
    if (TakeEndedPressCommand(P.FormWnd(), M.WParam)) {
        M.Result = 0;
        return;
    }
    if (command == 0xF010 && (M.WParam & 0xF) == 2)
        P.Form()->Repaint();
    if (TqFrameDrag::Announce(P, M))
        return;
    if (P.Mdi().IsChild()) {
        P.MdiCommands().ChildSysCommand(M);
        return;
    }
    P.CallPrevious(M);
    if (P.Mdi().IsParent() && (command == SC_MINIMIZE || command == SC_MAXIMIZE || command == SC_RESTORE)) {
        if (TqProviderSite* parent = TqProviderMdi::Parent()) {
            parent->FrameStale();
            parent->SendNcPaint();
        }
        return;
    }
    TqSystemMenu* menu = P.SystemMenu();
    if ((command == SC_MAXIMIZE || command == SC_RESTORE) && menu != nullptr && menu->MaxVisible()) {
        P.Buttons().SetHot(tbcMaximize, false);
        P.Buttons().SetHot(0, false);
    }
    if (command == SC_KEYMENU && LOWORD(M.LParam) == ' ' && (P.Form()->BorderIcons() & biSystemMenu) != 0) {
        const TPoint origin = WindowOrigin();
        const TqFrameGeometry& g = P.Geometry();
        P.Menus().DropSysMenu(origin.x + g.FW(), origin.y + g.FrameOffset() + g.TitleIconHeight());
    }
}

void TqProviderMessages::MouseLeave(TMessage& M)
{
    P.Buttons().SetHot(0, true);
    P.CallPrevious(M);
}

void TqProviderMessages::MadeUpAfterCreation()
{
    if (P.FormCreating() || !P.FormVisible())
        return;
    if (FActivatedInCreation) {
        FActivatedInCreation = false;
        FPaintLostInCreation = false;
        P.FrameChanged();
        Activated(FActiveInCreation);
    }
    if (!FPaintLostInCreation)
        return;
    FPaintLostInCreation = false;
    P.FrameChanged();
    RedrawWindow(P.FormWnd(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void TqProviderMessages::Show(TMessage& M)
{
    // A child activated while it is being shown refreshes its MDI form.
    struct TShowing {
        bool& Flag;
        bool Saved;
        explicit TShowing(bool& F) : Flag(F), Saved(F) { Flag = true; }
        ~TShowing() { Flag = Saved; }
    } showing(FShowingNow);
    // The show animation runs only on platforms before major version 6.
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof(version);
    const bool old = GetVersionExW(&version) && version.dwMajorVersion < 6;
    if (!P.SkinData()->BGChanged || !old) {
        P.CallPrevious(M);
        return;
    }
    const TzqAnimEffects* effects = P.Manager()->AnimEffects();
    const bool dialog = P.Form()->BorderStyle() == bsDialog;
    const bool animate = P.Form()->Parent() == nullptr &&
                         (dialog ? effects->DialogShow()->Active : effects->FormShow()->Active);
    const HWND wnd = P.FormWnd();
    if (animate) {
        SendMessageW(wnd, WM_SETREDRAW, 0, 0);
        FShowAnimation = true;
    }
    P.CallPrevious(M);
    P.UpdateScrollSubclass();
    if (!animate)
        return;
    FShowAnimation = false;
    const int time = dialog ? effects->DialogShow()->Time : effects->FormShow()->Time;
    if (FadeShowsFrames(time))
        AnimateFormShow(P.Form(), time);
    SendMessageW(wnd, WM_SETREDRAW, 1, 0);
    P.Region().Apply(false);
    RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    P.Region().Applied();
}

