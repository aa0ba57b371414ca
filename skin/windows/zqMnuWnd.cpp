#include "skin/windows/zqMnuWnd.h"

#include <algorithm>

#include "framework/Application.h"
#include "skin/behaviour/qCommonData.h"
#include "skin/behaviour/qSkinManager.h"
#include "skin/behaviour/qControlTree.h"
#include "skin/behaviour/qSystemQueries.h"
#include "skin/windows/qSkinableMenus.h"

TzqMnuArray MenuWrappers;

void ClearMenuWrappers()
{
    // Menus still open keep their windows but lose the subclass: nothing of
    // the skin's subclassing outlives the hook. None of them lowers the
    // measuring flag when it closes now, so it is lowered here.
    TzqMnuArray open;
    open.swap(MenuWrappers);
    for (TzqMnuWnd* wrapper : open)
        wrapper->Release();
    if (!open.empty())
        MenuMeasuring = false;
}

void ForgetMenuWrapper(const TzqMnuWnd* Wrapper)
{
    MenuWrappers.erase(std::remove(MenuWrappers.begin(), MenuWrappers.end(), Wrapper), MenuWrappers.end());
}

void TzqMnuWnd::Setup(HWND Handle, bool ScrollFlag, const String& Section, TqSkinManager* AManager,
                      TqCommonData* ASkinData)
{
    TzqMainWnd::Setup(Handle, ScrollFlag, Section, AManager, ASkinData);
    BorderPainted = 0;
}

bool TzqMnuWnd::HasVisualStyleToTakeOff(HWND Handle) const
{
    return WindowHasVisualStyle(Handle);
}

TzqMnuWnd::~TzqMnuWnd()
{
    ForgetMenuWrapper(this);
}

void TzqMnuWnd::SubclassWndProc(TMessage& Message)
{
    // The object may be released inside its own message (the window being
    // destroyed, or the skin removed by an item's drawing): it is freed once
    // the outermost message of the window ends.
    struct TDepth {
        TzqMnuWnd* Wrapper;
        ~TDepth()
        {
            if (--Wrapper->FDepth == 0 && Wrapper->FFreeWhenDone)
                FreeSubclass(Wrapper);
        }
    } depth{this};
    ++FDepth;
    Dispatch(Message);
}

void TzqMnuWnd::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_DESTROY:
    case WM_NCDESTROY: Destroyed(Message); return;
    case SM_ZORVIKCMD: SkinCommandOfMenu(Message); return;
    case WM_PAINT: Paint(Message); return;
    case WM_WINDOWPOSCHANGING: PositionChanging(Message); return;
    default: break;
    }
    if (MenuMeasuring && Message.Msg == WM_ERASEBKGND) {
        EraseBackground(Message);
        return;
    }
    if (MenuMeasuring && Message.Msg == WM_NCPAINT && IsNTPlatform) {
        // The popup has no frame of its own to paint: its border is part of
        // the picture its paint lays down.
        Message.Result = 0;
        return;
    }
    TzqScrollWnd::SubclassWndProc(Message);
}

void TzqMnuWnd::Paint(TMessage& Message)
{
    // The items drawn in this paint share one window DC of the popup.
    struct TPaintBracket {
        explicit TPaintBracket(HWND Wnd) { BeginPopupPaint(Wnd); }
        ~TPaintBracket() { EndPopupPaint(); }
    } bracket(WndHandle);
    TzqScrollWnd::SubclassWndProc(Message);
}

void TzqMnuWnd::PositionChanging(TMessage& Message)
{
    TzqScrollWnd::SubclassWndProc(Message);
    // The system sizes and shows the popup in one move: its picture and
    // region are made while it is still hidden, at the size it shows with.
    const auto* pos = reinterpret_cast<const WINDOWPOS*>(Message.LParam);
    if (pos != nullptr && (pos->flags & SWP_SHOWWINDOW) != 0 && (pos->flags & SWP_NOSIZE) == 0 && pos->cx > 0 &&
        pos->cy > 0 && !IsWindowVisible(WndHandle))
        ShapePopupBeforeShow(WndHandle, pos->cx, pos->cy);
}

void TzqMnuWnd::Destroyed(TMessage& Message)
{
    BorderPainted = 0;
    CallPrevWndProc(Message);
    // The subclass stays until the window's last message: the window takes
    // its properties along, so the subclass's own is neither read nor
    // removed (each a request to Wine's server), and until then the
    // property names a live object.
    if (Message.Msg == WM_NCDESTROY && (PrevWndProc() || SavedControlProc()) && !Detached) {
        GiveBackProcedure(false);
        Detached = true;
        FreeWhenIdle();
    }
    ReleaseMenuBackground();
    MenuMeasuring = false;
}

void TzqMnuWnd::Release()
{
    if (!Detached) {
        // The window stays open: its bar styles come back with the procedure.
        TzqMainWnd* self = this;
        DetachSubclass(WndHandle, false, false, self);
    }
    FreeWhenIdle();
}

void TzqMnuWnd::FreeWhenIdle()
{
    if (FDepth > 0)
        FFreeWhenDone = true;
    else
        FreeSubclass(this);
}

class TzqMnuWnd::TMenuCommands final : public TqSkinCommandTarget {
public:
    explicit TMenuCommands(TzqMnuWnd& AMenu) : M(AMenu) {}

    bool AnswerSetUpdating(TqSkinCommand& C) override
    {
        // Asked by the menu painter: is the border painted already?
        C.Message.LParam = M.BorderPainted;
        C.Message.Result = M.BorderPainted;
        return true;
    }

    bool AnswerMenuBorderDone(TqSkinCommand&) override
    {
        if (IsWindowVisible(M.WndHandle))
            M.BorderPainted = 1;
        return true;
    }

private:
    TzqMnuWnd& M;
};

void TzqMnuWnd::SkinCommandOfMenu(TMessage& Message)
{
    Message.Result = 0;
    TMenuCommands commands(*this);
    DispatchSkinCommand(Message, commands);
}

void TzqMnuWnd::EraseBackground(TMessage& Message)
{
    // Nothing is painted here: the popup's own paint lays down its whole
    // background and border (the system's menu procedure paints them in
    // WM_PAINT over whatever an erase drew, and the menu painter then covers
    // every part of the window from the skin), so a picture painted here
    // would be painted for nothing. The border counts as unpainted again.
    BorderPainted = 0;
    Message.Result = 0;
}
