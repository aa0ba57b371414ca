/*
 * Paints skinned size grips and panes over the parent's background. The grip draws wholly from its
 * cache on WM_PAINT, answers erase and frame painting itself, and makes every hit test the
 * bottom-right sizing corner. The pane paints its cache, children left out, during WM_ERASEBKGND.
 * Both defer to the base procedure while the skin is inactive.
 */
#include "skin/windows/zqSizerWnd.h"

#include "skin/behaviour/qCommonData.h"
#include "skin/behaviour/qControlPaint.h"
#include "skin/behaviour/qControlTree.h"
#include "skin/behaviour/qSkinManager.h"
#include "skin/windows/zqSimplePaint.h"

void TzqSizerWnd::SubclassWndProc(TMessage& Message)
{
    if (!SkinActive(*this)) {
        TzqMainWnd::SubclassWndProc(Message);
        return;
    }
    switch (Message.Msg) {
    case WM_PAINT:
        PaintWindowFromCache(*this, Message, true, [this] { SendSkinCommand(WndHandle, scmRebuildCache, 0); });
        return;
    case WM_ERASEBKGND:
    // Answered here without the base, so the system draws neither background nor frame over the
    // cached picture.
    case WM_NCPAINT: Message.Result = 1; return;
    default: break;
    }
    TzqMainWnd::SubclassWndProc(Message);
    // The base handles every other message first; for a hit test its result is then overwritten.
    if (Message.Msg == WM_NCHITTEST) {
        // The whole grip sizes the window from its bottom-right corner.
        Message.Result = HTBOTTOMRIGHT;
        // An enabled grip clears whatever control was hovered, so the control left for the grip
        // loses its hover look.
        if (IsWindowEnabled(WndHandle))
            if (TqSkinManager* manager = HoverManager(); manager != nullptr && manager->Hover().ActiveControl() != nullptr)
                manager->Hover().SetActiveControl(nullptr);
    }
}

void TzqTransPanelWnd::PaintBackground(TMessage& Message)
{
    // BeginPaint may erase once more: that nested erase is answered as done.
    if (FPainting) {
        Message.Result = 1;
        return;
    }
    FPainting = true;
    ReadWindowGeometry(WndHandle, this);
    PAINTSTRUCT ps{};
    // BeginPaint validates the update region, so the following WM_PAINT has nothing left to draw.
    BeginPaint(WndHandle, &ps);
    // The window DC whatever wParam holds: the pane's children are left out.
    HDC dc = GetWindowDC(WndHandle);
    SkinData->BGChanged = true;
    SendSkinCommand(WndHandle, scmRebuildCache, 0);
    const TRect all{0, 0, WindowSize.x, WindowSize.y};
    CopyCacheExceptChildWindows(WndHandle, ChildWindows(WndHandle), SkinData, all, 0, 0, false, dc, all);
    ReleaseDC(WndHandle, dc);
    EndPaint(WndHandle, &ps);
    // Cleared only after EndPaint, so any erase nested in BeginPaint meets the guard.
    FPainting = false;
    Message.Result = 1;
}

void TzqTransPanelWnd::SubclassWndProc(TMessage& Message)
{
    if (!SkinActive(*this)) {
        TzqMainWnd::SubclassWndProc(Message);
        return;
    }
    switch (Message.Msg) {
    case WM_ERASEBKGND: PaintBackground(Message); return;
    // Result 0 without the base: the frame is not drawn.
    case WM_NCPAINT: Message.Result = 0; return;
    default: TzqMainWnd::SubclassWndProc(Message); return;
    }
}
