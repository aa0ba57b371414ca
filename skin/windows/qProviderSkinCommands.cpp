// A skinned form's answers to the skin command message, in three stages:
// every state, not skinned, skinned, each a target of the skin command.
// See qSkinProvider.h.
#include "skin/behaviour/qSkinManager.h"
#include "skin/behaviour/qControlTree.h"
#include "skin/windows/qMDIForm.h"
#include "skin/windows/qSkinProvider.h"
#include "skin/windows/qSkinableMenus.h"
#include "skin/windows/zqCtrlAdapter.h"

namespace {

// What the three stages share: the provider, its own-manager check, the
// hand-on to the form's children, the provider as an answer.
class TqProviderStage : public TqSkinCommandTarget {
public:
    explicit TqProviderStage(TqSkinProvider& AProvider) : P(AProvider) {}

protected:
    ~TqProviderStage() = default;

    // Whether the command's lParam is the provider's manager.
    bool OwnManager(const TqSkinCommand& C) const { return P.Manager() != nullptr && C.From(P.Manager()); }
    void ToChildren(TMessage& M) { BroadcastToChildControls(P.Form(), M); }
    bool AnswerWithProvider(TqSkinCommand& C)
    {
        C.Message.Result = reinterpret_cast<LRESULT>(static_cast<TqStateHolder*>(&P));
        return true;
    }

    TqSkinProvider& P;
};

// Every state: the answers every skinned window gives (the defaults), the
// skin's removal, the start of a loaded skin's set-up.
class TqProviderAnyState final : public TqProviderStage {
public:
    using TqProviderStage::TqProviderStage;

    bool AnswerSkinRemoved(TqSkinCommand& C) override;
    bool AnswerSkinLoaded(TqSkinCommand& C) override;
};

// The form is not skinned (or going): a loaded skin is set up, the provider
// is told; the rest goes to the previous procedure.
class TqProviderUnskinned final : public TqProviderStage {
public:
    using TqProviderStage::TqProviderStage;

    bool AnswerSkinLoaded(TqSkinCommand& C) override;
    bool AnswerGetProvider(TqSkinCommand& C) override { return AnswerWithProvider(C); }
};

// The form is skinned: every sub-command ends here.
class TqProviderSkinned final : public TqProviderStage {
public:
    using TqProviderStage::TqProviderStage;

    bool AnswerSkinLoaded(TqSkinCommand& C) override;
    bool AnswerRefresh(TqSkinCommand& C) override;
    bool AnswerGetProvider(TqSkinCommand& C) override { return AnswerWithProvider(C); }
    bool AnswerGetCache(TqSkinCommand& C) override;
    bool AnswerSetUpdating(TqSkinCommand& C) override;
    bool AnswerSetParentBgFlag(TqSkinCommand& C) override;
    bool AnswerIsBgChanging(TqSkinCommand& C) override;
    bool AnswerSetPaintingChild(TqSkinCommand& C) override;
    bool AnswerIsBgTextured(TqSkinCommand& C) override;
    bool AnswerGetBgColor(TqSkinCommand& C) override;
    bool AnswerAdaptControl(TqSkinCommand& C) override;
    bool AnswerBeginScroll(TqSkinCommand& C) override;
    bool AnswerEndScroll(TqSkinCommand& C) override;
    bool AnswerMouseLeave(TqSkinCommand& C) override;
};

// ---- every state ----

bool TqProviderAnyState::AnswerSkinRemoved(TqSkinCommand& C)
{
    TMessage& M = C.Message;
    if (!OwnManager(C)) {
        ToChildren(M);
        return true;
    }
    P.FreeScrollWnd();
    P.RemoveAdapter();
    SkinStateCommand(M, P.SkinData());
    P.Menus().RowsStale();
    ToChildren(M);
    if (P.UseGlobalColor() && !P.SkinData()->CustomColor())
        P.Form()->SetColor(clBtnFace);
    if (P.Manager() == nullptr)
        return true;
    FreeMenuBackground();
    P.Menus().HookFormMenus(false);
    P.Buttons().RestoreSysMenuStyle();
    P.Mdi().Attach(false);
    if (P.Geometry().Framed() && !P.Region().Skipped() && P.FormWnd() != nullptr)
        SetWindowRgn(P.FormWnd(), nullptr, TRUE);
    // Wine repaints its own frame only when asked.
    if (const HWND wnd = P.FormWnd())
        RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    return true;
}

bool TqProviderAnyState::AnswerSkinLoaded(TqSkinCommand& C)
{
    if (!P.FormGoing() && OwnManager(C) && !P.SystemMenu())
        P.InitSkin();
    return false;
}

// ---- not skinned ----

bool TqProviderUnskinned::AnswerSkinLoaded(TqSkinCommand& C)
{
    if (OwnManager(C) && !P.FormGoing()) {
        FreeMenuBackground();
        P.SkinData()->UpdateIndexes();
        if (P.Manager() != nullptr) {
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
    }
    ToChildren(C.Message);
    return true;
}

// ---- skinned ----

bool TqProviderSkinned::AnswerSkinLoaded(TqSkinCommand& C)
{
    if (!OwnManager(C))
        return true;
    // The menu painter's picture of the last popup is of the old skin.
    FreeMenuBackground();
    P.SkinData()->UpdateIndexes();
    TqSkinManager* manager = P.Manager();
    if (manager == nullptr)
        return true;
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
    return true;
}

bool TqProviderSkinned::AnswerRefresh(TqSkinCommand& C)
{
    if (!OwnManager(C))
        return true;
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
        adapter->SendToItems(C.Message);
    return true;
}

bool TqProviderSkinned::AnswerGetCache(TqSkinCommand&)
{
    if (!P.IsLoading())
        ExchangeCache = MakeCacheInfo(P.SkinData()->CacheBmp.get(), P.Geometry().ClientOffsetX(),
                                      P.Geometry().ClientOffsetY());
    return true;
}

bool TqProviderSkinned::AnswerSetUpdating(TqSkinCommand& C)
{
    TqCommonData* data = P.SkinData();
    data->Updating = C.Flagged();
    if (data->IsUpdating())
        P.FrameChanged();
    return true;
}

bool TqProviderSkinned::AnswerSetParentBgFlag(TqSkinCommand& C)
{
    TqCommonData* data = P.SkinData();
    CommonControlMessage(C.Message, data);
    data->ParentBgForced = C.Flagged();
    if (data->ParentBgForced)
        P.Frame().PaintFormFrame();
    return true;
}

bool TqProviderSkinned::AnswerIsBgChanging(TqSkinCommand& C)
{
    const TqCommonData* data = P.SkinData();
    C.AnswerYesNo(data->BGChanged || data->IsUpdating());
    return true;
}

bool TqProviderSkinned::AnswerSetPaintingChild(TqSkinCommand& C)
{
    P.SkinData()->PaintingChild = reinterpret_cast<TControl*>(C.Argument());
    return true;
}

bool TqProviderSkinned::AnswerIsBgTextured(TqSkinCommand& C)
{
    const TqGeneralData& s = P.Manager()->Skin().Sections[static_cast<std::size_t>(P.SkinData()->SkinIndex)];
    C.AnswerYesNo(s.GradientPercent + s.ImagePercent > 0);
    return true;
}

bool TqProviderSkinned::AnswerGetBgColor(TqSkinCommand&)
{
    const TqCommonData* data = P.SkinData();
    if (!data->CustomColor())
        ExchangeColor = P.Manager()->Skin().Sections[static_cast<std::size_t>(data->SkinIndex)].HotColor;
    else
        ExchangeColor = ColorToRGB(P.Form()->Color());
    return true;
}

bool TqProviderSkinned::AnswerAdaptControl(TqSkinCommand& C)
{
    // A control skinned by its own class announces itself: the plain
    // controls it holds are adapted.
    if (!P.Form()->IsLoading() && C.Argument() != 0 && P.Adapter() != nullptr) {
        if (auto* control = dynamic_cast<TWinControl*>(reinterpret_cast<TControl*>(C.Argument())))
            P.Adapter()->AdaptAll(control);
    }
    return true;
}

bool TqProviderSkinned::AnswerBeginScroll(TqSkinCommand&)
{
    if (P.SkinData()->NeedsParentBg())
        SendMessageW(P.FormWnd(), WM_SETREDRAW, 0, 0);
    return true;
}

bool TqProviderSkinned::AnswerEndScroll(TqSkinCommand&)
{
    if (!P.SkinData()->NeedsParentBg())
        return true;
    SendMessageW(P.FormWnd(), WM_SETREDRAW, 1, 0);
    constexpr UINT flags = RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME;
    RedrawWindow(P.FormWnd(), nullptr, nullptr, flags);
    if (&P == MdiParentProvider && P.Form()->ClientHandle() != nullptr) {
        SendMessageW(P.Form()->ClientHandle(), WM_SETREDRAW, 1, 0);
        RedrawWindow(P.Form()->ClientHandle(), nullptr, nullptr, flags);
    }
    return true;
}

bool TqProviderSkinned::AnswerMouseLeave(TqSkinCommand& C)
{
    // The hover tracking saw the pointer leave the form, however it left: a
    // hot title button turns normal.
    P.Buttons().SetHot(0, true);
    C.Message.Result = HoverLookAnswer;
    return true;
}

}   // namespace

void TqProviderSkinCommands::Answer(TMessage& M)
{
    TqProviderAnyState any(P);
    if (DispatchSkinCommand(M, any))
        return;
    if (P.FormGoing() || !P.Skinned()) {
        TqProviderUnskinned unskinned(P);
        if (!DispatchSkinCommand(M, unskinned))
            P.CallPrevious(M);
        return;
    }
    // Whatever the skinned stage does not answer is swallowed too.
    TqProviderSkinned skinned(P);
    DispatchSkinCommand(M, skinned);
}
