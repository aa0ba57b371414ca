/*
 * Paints an MDI form's client window from the form's cached skin image while the form is skinned,
 * and leaves every message to the base window otherwise. SubclassWndProc first records where the
 * client lies in that cache. It then sends painting messages to PaintBackground and
 * PaintNonClient, which copy from the cache at that place. While the active child is maximized,
 * the form's graphic controls are drawn instead and the paint goes to ScrollLayer. Scroll answers
 * run the previous procedure first and keep redraw off from the start of a scroll to its end.
 */
#include "skin/windows/zqMDIWnd.h"

#include "framework/Form.h"
#include "skin/behaviour/qControlTree.h"
#include "skin/paint/qSkinPaint.h"

namespace {

// The form's cache offset of the client window's top-left.
TPoint ClientPlace(HWND Client, HWND Form)
{
    // Both rectangles are in screen coordinates, so their difference is the client's place in the
    // form's window-sized cache: a client at (110,140) in a form at (100,100) gives (10,40).
    RECT client{}, form{};
    GetWindowRect(Client, &client);
    GetWindowRect(Form, &form);
    return TPoint{client.left - form.left, client.top - form.top};
}

}   // namespace

TzqMDIWnd::~TzqMDIWnd()
{
    // These pointers are set from outside and are dropped here, not deleted.
    FormSkinData = nullptr;
    Provider = nullptr;
}

bool TzqMDIWnd::FormSkinned() const
{
    // An empty cache is treated as unskinned, because copying from it would give no background.
    return Form != nullptr && FormSkinData != nullptr && FormSkinData->IsSkinned() && FormSkinData->CacheBmp &&
           !FormSkinData->CacheBmp->Empty();
}

bool TzqMDIWnd::MaximizedChild()
{
    BOOL maximized = FALSE;
    // The active child's maximized state comes back through lParam; with no active child the
    // answer is false whatever the flag says.
    const HWND active = reinterpret_cast<HWND>(SendMessageW(WndHandle, WM_MDIGETACTIVE, 0,
                                                            reinterpret_cast<LPARAM>(&maximized)));
    return active != nullptr && maximized;
}

void TzqMDIWnd::PaintBackground(HDC DC, bool Inset)
{
    // Nothing while the form's own frame is being rebuilt.
    if (!FormSkinned() || FormSkinData->Updating)
        return;
    RECT client{};
    GetClientRect(WndHandle, &client);
    TPoint place = ClientPlace(WndHandle, Form->Handle());
    // The client's drawing origin lies 2 pixels inside its edge, so with place (10,40) the copy
    // starts at (12,42).
    if (Inset) {
        place.x += 2;
        place.y += 2;
    }
    TBitmap* cache = FormSkinData->CacheBmp.get();
    BitBlt(DC, 0, 0, client.right, client.bottom, cache->Canvas()->Handle(), place.x, place.y, SRCCOPY);
    // The negative offset puts the form's graphic controls at client coordinates.
    PaintGraphicControls(DC, Form, TPoint{-place.x, -place.y});
}

void TzqMDIWnd::Paint(TMessage& Message)
{
    if (MaximizedChild()) {
        if (Form != nullptr && Form->HandleAllocated()) {
            HDC dc = GetDC(Form->Handle());
            PaintGraphicControls(dc, Form, TPoint{0, 0});
            ReleaseDC(Form->Handle(), dc);
        }
        ScrollLayer(Message);
        return;
    }
    PAINTSTRUCT ps{};
    BeginPaint(WndHandle, &ps);
    // Draws into a DC passed in WParam when there is one, else into a fetched DC, which is the
    // only one released.
    HDC dc = Message.WParam != 0 ? reinterpret_cast<HDC>(Message.WParam) : GetDC(WndHandle);
    PaintBackground(dc, true);
    if (Message.WParam == 0)
        ReleaseDC(WndHandle, dc);
    EndPaint(WndHandle, &ps);
    Message.Result = 0;
}

void TzqMDIWnd::PaintNonClient(TMessage& Message)
{
    Message.Result = 0;
    if (MaximizedChild() || !FormSkinned())
        return;
    RECT window{};
    GetWindowRect(WndHandle, &window);
    const TPoint place = ClientPlace(WndHandle, Form->Handle());
    HDC dc = GetWindowDC(WndHandle);
    // Only a 2-pixel border band is copied from the cache, from the same place as the background.
    CopyBorderStrips(dc, 0, 0, window.right - window.left, window.bottom - window.top,
                     FormSkinData->CacheBmp->Canvas()->Handle(), place.x, place.y, 2);
    PaintScrollBars(WndHandle, nullptr, dc, -1);
    ReleaseDC(WndHandle, dc);
}

bool TzqMDIWnd::AnswerGetCache(TqSkinCommand& C)
{
    if (!FormSkinned())
        return TzqBaseWnd::AnswerGetCache(C);
    // The client's background is the form's: the question goes there.
    SendControlCommand(Form, scmGetCache, 0);
    return true;
}

bool TzqMDIWnd::AnswerBeginScroll(TqSkinCommand& C)
{
    if (!FormSkinned())
        return TzqBaseWnd::AnswerBeginScroll(C);
    CallPrevWndProc(C.Message);
    SendMessageW(WndHandle, WM_SETREDRAW, 0, 0);
    return true;
}

bool TzqMDIWnd::AnswerEndScroll(TqSkinCommand& C)
{
    if (!FormSkinned())
        return TzqBaseWnd::AnswerEndScroll(C);
    CallPrevWndProc(C.Message);
    SendMessageW(WndHandle, WM_SETREDRAW, 1, 0);
    // A thumb drag skips the full redraw, and the repaint waits for the final scroll.
    if (LOWORD(C.Argument()) != SB_THUMBTRACK)
        RedrawWindow(WndHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    RefreshScrollBars(this, false);
    ReleaseCapture();
    return true;
}

void TzqMDIWnd::AfterInherited(const TMessage& Message)
{
    // After the base handling, the bars' shown flags are read again from the style plus
    // KeptBarStyle.
    if (Message.Msg == 0x3F || Message.Msg == WM_PARENTNOTIFY) {
        const DWORD style = WndStyle() | KeptBarStyle;
        VertBar->Shown = (style & WS_VSCROLL) != 0;
        HorzBar->Shown = (style & WS_HSCROLL) != 0;
        RefreshScrollBars(this, true);
    }
}

void TzqMDIWnd::SubclassWndProc(TMessage& Message)
{
    if (!HorzBar || !VertBar || !BarsSkinned() || !FormSkinned()) {
        TzqBaseWnd::SubclassWndProc(Message);
        return;
    }
    // The bars paint over the form's cache, where the client lies in it.
    CacheOffset = ClientPlace(WndHandle, Form->Handle());
    switch (Message.Msg) {
    case WM_PAINT: Paint(Message); return;
    case WM_ERASEBKGND:
        // While a child is maximized nothing is painted, but the erase is still reported as done.
        if (Message.WParam != 0) {
            if (!MaximizedChild())
                PaintBackground(reinterpret_cast<HDC>(Message.WParam), true);
            Message.Result = 0;
            return;
        }
        break;
    case WM_NCPAINT: PaintNonClient(Message); return;
    // WM_PRINT draws without the inset, since the target DC starts at the window's corner.
    case WM_PRINT:
        if (Message.WParam != 0) {
            PaintScrollBars(WndHandle, nullptr, reinterpret_cast<HDC>(Message.WParam), -1);
            PaintBackground(reinterpret_cast<HDC>(Message.WParam), false);
            Message.Result = 0;
            return;
        }
        break;
    default: break;
    }
    TzqBaseWnd::SubclassWndProc(Message);
    AfterInherited(Message);
}
