// A skinned form's answers to the skin command message, in three stages:
// every state, not skinned, skinned. See qProviderMessages.h.
#include "skin/engine/qSkinManager.h"
#include "skin/engine/paint/qControlTree.h"
#include "skin/windows/qMDIForm.h"
#include "skin/windows/qProviderMessages.h"
#include "skin/windows/qSkinProvider.h"
#include "skin/windows/qSkinableMenus.h"
#include "skin/windows/zqCtrlAdapter.h"

bool TqProviderSkinCommands::OwnManager(const TMessage& M) const
{
    return P.Manager() != nullptr && FromOwnManager(M, P.Manager());
}

void TqProviderSkinCommands::ToChildren(TMessage& M)
{
    BroadcastToChildControls(P.Form(), M);
}

bool TqProviderSkinCommands::AnyState(TMessage& M)
{
    if (AnswerAsSkinned(M))
        return true;
    switch (SkinSubCommand(M.WParam)) {
    case scmSkinRemoved: SkinRemoved(M); return true;
    case scmSkinLoaded:
        if (!P.FormGoing() && OwnManager(M) && !P.SystemMenu())
            P.InitSkin();
        return false;
    default: return false;
    }
}

void TqProviderSkinCommands::SkinRemoved(TMessage& M)
{
    if (!OwnManager(M)) {
        ToChildren(M);
        return;
    }
    P.FreeScrollWnd();
    P.RemoveAdapter();
    CommonSkinMessage(M, P.SkinData());
    P.Menus().RowsStale();
    ToChildren(M);
    if (P.UseGlobalColor() && !P.SkinData()->CustomColor())
        P.Form()->SetColor(clBtnFace);
    if (P.Manager() == nullptr)
        return;
    FreeMenuBackground();
    P.Menus().HookFormMenus(false);
    P.Buttons().RestoreSysMenuStyle();
    P.Mdi().Attach(false);
    if (P.Geometry().Framed() && !P.Region().Skipped() && P.FormWnd() != nullptr)
        SetWindowRgn(P.FormWnd(), nullptr, TRUE);
    // Wine repaints its own frame only when asked.
    if (const HWND wnd = P.FormWnd())
        RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

bool TqProviderSkinCommands::Unskinned(TMessage& M)
{
    switch (SkinSubCommand(M.WParam)) {
    case scmSkinLoaded:
        if (OwnManager(M) && !P.FormGoing())
            SkinLoadedUnskinned(M);
        ToChildren(M);
        return true;
    case scmGetProvider: GetProvider(M); return true;
    default: return false;
    }
}

void TqProviderSkinCommands::SkinLoadedUnskinned(TMessage& M)
{
    (void)M;
    FreeMenuBackground();
    P.SkinData()->UpdateIndexes();
    if (P.Manager() == nullptr)
        return;
    P.Buttons().LoadMasks();
    try {
        if (P.Form()->BorderIcons() != 0)
            P.Buttons().MatchSysMenuStyle();
    } catch (const Exception&) {
        // The style is the platform's business; the skin goes on without it.
    }
    P.Menus().HookFormMenus(true);
    P.FrameStale();
    if (P.Mdi().IsParent()) {
        P.Mdi().Attach(true);
        P.Mdi().MDIForm()->EnsureClientAttached();
    }
    P.ApplyGlobalColor();
    P.CreateAdapter();
}

void TqProviderSkinCommands::Skinned(TMessage& M)
{
    switch (SkinSubCommand(M.WParam)) {
    case scmSkinLoaded: SkinLoadedSkinned(M); break;
    case scmRefresh: Refresh(M); break;
    case scmGetProvider: GetProvider(M); break;
    case scmGetCache: GetCache(M); break;
    case scmSetUpdating: SetUpdating(M); break;
    case scmSetParentBgFlag: SetParentBgFlag(M); break;
    case scmIsBgChanging: IsBgChanging(M); break;
    case scmSetPaintingChild: P.SkinData()->PaintingChild = reinterpret_cast<TControl*>(M.LParam); break;
    case scmIsBgTextured: IsBgTextured(M); break;
    case scmGetBgColor: GetBgColor(M); break;
    case scmAdaptControl: AdaptControl(M); break;
    case scmBeginScroll: BeginScroll(M); break;
    case scmEndScroll: EndScroll(M); break;
    case scmMouseLeave:
        // The hover tracking saw the pointer leave the form, however it
        // left: a hot title button turns normal.
        P.Buttons().SetHot(0, true);
        M.Result = HoverLookAnswer;
        break;
    default: break;   // swallowed: a skinned form's own handlers never see it
    }
}

void TqProviderSkinCommands::SkinLoadedSkinned(TMessage& M)
{
    if (!OwnManager(M))
        return;
    // The menu painter's picture of the last popup is of the old skin.
    FreeMenuBackground();
    P.SkinData()->UpdateIndexes();
    TqSkinManager* manager = P.Manager();
    if (manager == nullptr)
        return;
    P.Buttons().LoadMasks();
    if (P.Form()->BorderIcons() != 0)
        P.Buttons().MatchSysMenuStyle();
    if (TqSkinableMenus* painter = P.Menus().Painter())
        painter->UpdateActive();
    // While the skin loaded the form was not skinned: an activation then
    // (a warning box of the load closed over it) passed its handlers by.
    P.TakeRealActivation();
    P.FrameStale();
    P.SendNcPaint();
    if (P.Mdi().IsParent()) {
        P.Mdi().Attach(true);
        P.Mdi().MDIForm()->EnsureClientAttached();
    }
}

void TqProviderSkinCommands::Refresh(TMessage& M)
{
    if (!OwnManager(M))
        return;
    P.CreateAdapter();
    P.UpdateScrollSubclass();
    P.TakeRealActivation();
    P.FrameStale();
    P.SkinData()->Updating = false;
    P.Frame().ForgetTitleArea();
    P.Menus().HookFormMenus(P.Skinned(false));
    if (P.Geometry().Framed())
        P.Region().MarkChanged();
    if (P.FormVisible()) {
        P.SendNcPaint();
        // The client area is painted from the rebuilt cache.
        RedrawWindow(P.FormWnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    P.ApplyGlobalColor();
    if (TqMDIForm* mdi = P.Mdi().MDIForm())
        mdi->EnsureClientAttached();
    if (TzqCtrlAdapter* adapter = P.Adapter())
        adapter->SendToItems(M);
}

void TqProviderSkinCommands::GetProvider(TMessage& M)
{
    M.Result = reinterpret_cast<LRESULT>(static_cast<TqStateHolder*>(&P));
}

void TqProviderSkinCommands::GetCache(TMessage& M)
{
    (void)M;
    if (!P.IsLoading())
        ExchangeCache = MakeCacheInfo(P.SkinData()->CacheBmp.get(), P.Geometry().ClientOffsetX(),
                                      P.Geometry().ClientOffsetY());
}

void TqProviderSkinCommands::SetUpdating(TMessage& M)
{
    TqCommonData* data = P.SkinData();
    data->Updating = LOWORD(M.WParam) == 1;
    if (data->IsUpdating())
        P.FrameChanged();
}

void TqProviderSkinCommands::SetParentBgFlag(TMessage& M)
{
    TqCommonData* data = P.SkinData();
    CommonControlMessage(M, data);
    data->ParentBgForced = LOWORD(M.WParam) == 1;
    if (data->ParentBgForced)
        P.Frame().PaintFormFrame();
}

void TqProviderSkinCommands::IsBgChanging(TMessage& M)
{
    const TqCommonData* data = P.SkinData();
    M.LParam = data->BGChanged || data->IsUpdating() ? 1 : 0;
    M.Result = M.LParam;
}

void TqProviderSkinCommands::IsBgTextured(TMessage& M)
{
    const TqGeneralData& s = P.Manager()->Skin().Sections[static_cast<std::size_t>(P.SkinData()->SkinIndex)];
    M.LParam = M.Result = s.GradientPercent + s.ImagePercent > 0 ? 1 : 0;
}

void TqProviderSkinCommands::GetBgColor(TMessage& M)
{
    (void)M;
    const TqCommonData* data = P.SkinData();
    if (!data->CustomColor())
        ExchangeColor = P.Manager()->Skin().Sections[static_cast<std::size_t>(data->SkinIndex)].HotColor;
    else
        ExchangeColor = ColorToRGB(P.Form()->Color());
}

void TqProviderSkinCommands::AdaptControl(TMessage& M)
{
    // A control skinned by its own class announces itself: the plain
    // controls it holds are adapted.
    if (!P.Form()->IsLoading() && M.LParam != 0 && P.Adapter() != nullptr) {
        if (auto* control = dynamic_cast<TWinControl*>(reinterpret_cast<TControl*>(M.LParam)))
            P.Adapter()->AdaptAll(control);
    }
}

void TqProviderSkinCommands::BeginScroll(TMessage& M)
{
    (void)M;
    if (P.SkinData()->NeedsParentBg())
        SendMessageW(P.FormWnd(), WM_SETREDRAW, 0, 0);
}

void TqProviderSkinCommands::EndScroll(TMessage& M)
{
    (void)M;
    if (!P.SkinData()->NeedsParentBg())
        return;
    SendMessageW(P.FormWnd(), WM_SETREDRAW, 1, 0);
    constexpr UINT flags = RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME;
    RedrawWindow(P.FormWnd(), nullptr, nullptr, flags);
    if (&P == MdiParentProvider && P.Form()->ClientHandle() != nullptr) {
        SendMessageW(P.Form()->ClientHandle(), WM_SETREDRAW, 1, 0);
        RedrawWindow(P.Form()->ClientHandle(), nullptr, nullptr, flags);
    }
}
