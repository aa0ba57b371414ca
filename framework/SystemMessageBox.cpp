#include "framework/SystemMessageBox.h"

#include <algorithm>

#include "framework/WindowHooks.h"

namespace {

// The box being shown on this thread: its caption, the creation hook that
// waits for the box's window, and the link on that window that waits for its
// WM_INITDIALOG. A box shown while another is open saves and restores it.
struct TPendingBox {
    HHOOK Hook = nullptr;
    const WideString* Caption = nullptr;
    TWindowHook InitDone;
};
thread_local TPendingBox* Pending = nullptr;

bool IsDialogWindow(HWND Wnd)
{
    wchar_t name[16] = {};
    GetClassNameW(Wnd, name, 16);
    return lstrcmpW(name, L"#32770") == 0;
}

// Moves every child of Box by Dx, in the box's client coordinates.
void ShiftChildren(HWND Box, int Dx)
{
    for (HWND child = GetWindow(Box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT r;
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, Box, reinterpret_cast<POINT*>(&r), 2);
        SetWindowPos(child, nullptr, r.left + Dx, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// The box's client area holds every shown child with the margin the box left
// above and to the left of its contents also below and to the right. The
// platform lays the box out from the frame it has while WM_INITDIALOG runs; a
// frame that was not the box's own then (a box sized as if it had none came
// out one caption and two borders short, its buttons cut) is made up for
// here, from the box's client area as it is now.
void HoldContents(HWND Box)
{
    bool any = false;
    RECT contents{};
    for (HWND child = GetWindow(Box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        // Not shown yet: the style's bit, not IsWindowVisible.
        if ((GetWindowLongPtrW(child, GWL_STYLE) & WS_VISIBLE) == 0)
            continue;
        RECT r;
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, Box, reinterpret_cast<POINT*>(&r), 2);
        if (!any)
            contents = r;
        else
            UnionRect(&contents, &contents, &r);
        any = true;
    }
    if (!any)
        return;
    RECT client;
    GetClientRect(Box, &client);
    const int growX = contents.right + (contents.left > 0 ? contents.left : 0) - client.right;
    const int growY = contents.bottom + (contents.top > 0 ? contents.top : 0) - client.bottom;
    if (growX <= 0 && growY <= 0)
        return;
    RECT r;
    GetWindowRect(Box, &r);
    const int width = r.right - r.left + (growX > 0 ? growX : 0);
    const int height = r.bottom - r.top + (growY > 0 ? growY : 0);
    // Grown right and down, then moved back onto its monitor's work area
    // where that took it over the edge.
    int left = r.left, top = r.top;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromWindow(Box, MONITOR_DEFAULTTONEAREST), &monitor)) {
        left = std::max(std::min(left, static_cast<int>(monitor.rcWork.right) - width), static_cast<int>(monitor.rcWork.left));
        top = std::max(std::min(top, static_cast<int>(monitor.rcWork.bottom) - height), static_cast<int>(monitor.rcWork.top));
    }
    SetWindowPos(Box, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void FitToCaption(HWND Box, const WideString& Caption)
{
    HoldContents(Box);
    RECT r;
    GetWindowRect(Box, &r);
    const int width = r.right - r.left;
    const int needed = CaptionWidthNeeded(Box, Caption);
    if (needed <= width)
        return;
    const int grow = needed - width;
    // Widened around its centre, and kept on its monitor's work area.
    int left = r.left - grow / 2;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromWindow(Box, MONITOR_DEFAULTTONEAREST), &monitor)) {
        if (left + needed > monitor.rcWork.right)
            left = monitor.rcWork.right - needed;
        if (left < monitor.rcWork.left)
            left = monitor.rcWork.left;
    }
    SetWindowPos(Box, nullptr, left, r.top, needed, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    ShiftChildren(Box, grow / 2);
}

// Takes the creation hook out: from then on the box runs with no hook of
// this thread (under Wine a thread's message hook costs a round trip to the
// server for every message).
void RemoveCreationHook(TPendingBox& Box)
{
    if (Box.Hook != nullptr)
        UnhookWindowsHookEx(Box.Hook);
    Box.Hook = nullptr;
}

// The box has laid itself out once its WM_INITDIALOG is handled, and is not
// shown yet: fit it to its caption, then take the link out.
void WatchInitDialog(TPendingBox& Box, HWND Wnd)
{
    Box.InitDone = HookWndProc(Wnd, [&Box, Wnd](TMessage& Message, const TCallPrevious& Previous) {
        Previous(Message);
        if (Message.Msg != WM_INITDIALOG)
            return;
        FitToCaption(Wnd, *Box.Caption);
        Box.InitDone.Remove();
    });
}

// A creation hook that lives only until the box's own window is made (the
// first dialog window of this thread after MessageBoxW is called).
LRESULT CALLBACK BoxCreatedHook(int Code, WPARAM WParam, LPARAM LParam)
{
    TPendingBox* pending = Pending;
    const HHOOK hook = pending != nullptr ? pending->Hook : nullptr;
    const LRESULT result = CallNextHookEx(hook, Code, WParam, LParam);
    if (Code == HCBT_CREATEWND && pending != nullptr && pending->Hook != nullptr) {
        const HWND wnd = reinterpret_cast<HWND>(WParam);
        if (IsDialogWindow(wnd)) {
            RemoveCreationHook(*pending);
            try {
                WatchInitDialog(*pending, wnd);
            } catch (...) {
                // A box that cannot be watched keeps the platform's width.
            }
        }
    }
    return result;
}

} // namespace

int CaptionWidthNeeded(HWND Wnd, const WideString& Caption)
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return 0;
    SIZE text{};
    HDC dc = GetDC(Wnd);
    HFONT font = CreateFontIndirectW(&metrics.lfCaptionFont);
    HGDIOBJ old = SelectObject(dc, font);
    GetTextExtentPoint32W(dc, Caption.c_str(), static_cast<int>(Caption.size()), &text);
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(Wnd, dc);
    const int frame = GetSystemMetrics(SM_CXFIXEDFRAME);
    return 2 * frame + GetSystemMetrics(SM_CXSMICON) + text.cx + 3 * metrics.iCaptionWidth;
}

int SystemMessageBox(HWND Owner, const WideString& Text, const WideString& Caption, UINT Flags)
{
    TPendingBox pending;
    pending.Caption = &Caption;
    TPendingBox* outer = Pending;
    Pending = &pending;
    pending.Hook = SetWindowsHookExW(WH_CBT, BoxCreatedHook, nullptr, GetCurrentThreadId());
    const int result = MessageBoxW(Owner, Text.c_str(), Caption.c_str(), Flags);
    RemoveCreationHook(pending);
    pending.InitDone.Remove();
    Pending = outer;
    return result;
}
