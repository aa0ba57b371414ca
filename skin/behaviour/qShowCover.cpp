// The cover of a top-level window while it shows and paints for the first
// time since it was hidden (see qShowCover.h).
#include "skin/behaviour/qShowCover.h"

#include <memory>
#include <unordered_map>

#include "framework/Application.h"
#include "framework/Bitmap.h"
#include "framework/CustomControl.h"
#include "framework/Exception.h"
#include "framework/WindowHooks.h"
#include "skin/behaviour/qFormFade.h"

namespace {

constexpr UINT_PTR PaintedTimer = 1;
// Posted to the cover by the bound's timer, from a thread of the pool.
constexpr UINT OverdueMessage = WM_USER + 1;

class TShowCover;
TShowCover* Cover = nullptr;   // made once, owned by the application
HWND Covered = nullptr;        // the window under the cover
DWORD CoveredSince = 0;        // tick count when it was covered
HANDLE Overdue = nullptr;      // the bound's timer while a window is covered
TWindowHook ShownWatch;        // on the covered window while it is covered
// On each window of the covered one that was given the focus while it is
// covered, until the cover goes.
std::unordered_map<HWND, TWindowHook> FocusWatches;

void Uncover(bool ShowWindowLook);

// A window over the place where a window shows, showing the picture of the
// screen taken there before. It never takes activation nor clicks: a click
// goes through to the window under it.
class TShowCover : public TCustomControl {
public:
    explicit TShowCover(TComponent* AOwner) : TCustomControl(AOwner) { SetVisible(false); }
    ~TShowCover() override
    {
        if (Cover == this)
            Cover = nullptr;
    }

    // What the screen showed where the cover shows.
    std::unique_ptr<TBitmap> Picture;

protected:
    void CreateParams(TCreateParams& Params) override
    {
        TCustomControl::CreateParams(Params);
        Params.Style = WS_POPUP;
        // Topmost: the window it covers is raised above every other one as
        // it is activated, and must stay under the cover.
        Params.ExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
        Params.Menu = nullptr;
        Params.WndParent = Application->Handle();
    }

    void WndProc(TMessage& Message) override
    {
        switch (Message.Msg) {
        case WM_ERASEBKGND: Message.Result = 1; return;
        case WM_PAINT: PaintPicture(); return;
        case WM_NCHITTEST: Message.Result = HTTRANSPARENT; return;
        case WM_MOUSEACTIVATE: Message.Result = MA_NOACTIVATE; return;
        case WM_TIMER:
            // Timers come only when the thread has no paint waiting: every
            // window of the thread, the covered one and its children among
            // them, has painted.
            if (Message.WParam == PaintedTimer) {
                Painted();
                return;
            }
            break;
        case OverdueMessage:
            if (Covered != nullptr && GetTickCount() - CoveredSince >= ShowCoverBound)
                Uncover(true);
            return;
        default: break;
        }
        TCustomControl::WndProc(Message);
    }

public:
    // The covered window has painted: its look goes onto the cover, and
    // the cover goes.
    void Painted()
    {
        KillTimer(Handle(), PaintedTimer);
        Uncover(true);
    }

private:
    void PaintPicture()
    {
        PAINTSTRUCT ps;
        if (HDC dc = BeginPaint(Handle(), &ps)) {
            if (Picture)
                BitBlt(dc, 0, 0, Picture->Width(), Picture->Height(), Picture->Canvas()->Handle(), 0, 0, SRCCOPY);
            EndPaint(Handle(), &ps);
        }
    }
};

VOID CALLBACK PostOverdue(PVOID Param, BOOLEAN)
{
    PostMessageW(static_cast<HWND>(Param), OverdueMessage, 0, 0);
}

// Takes the cover away: with the covered window's own pixels put onto it
// first when ShowWindowLook and the window still shows, so that the screen
// goes from the picture straight to the window; else at once.
void Uncover(bool ShowWindowLook)
{
    ShownWatch.Remove();
    FocusWatches.clear();
    const HWND wnd = Covered;
    Covered = nullptr;
    if (Overdue != nullptr) {
        // Not waited for: a post that comes late is ignored (nothing covered).
        DeleteTimerQueueTimer(nullptr, Overdue, nullptr);
        Overdue = nullptr;
    }
    if (Cover == nullptr || !Cover->HandleAllocated())
        return;
    const HWND cover = Cover->Handle();
    KillTimer(cover, PaintedTimer);
    const bool shows = ShowWindowLook && wnd != nullptr && IsWindow(wnd) && IsWindowVisible(wnd);
    if (shows)
        PutNewLookOnCover(wnd, cover);
    SetWindowPos(cover, nullptr, 0, 0, 0, 0,
                 SWP_NOCOPYBITS | SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOMOVE | SWP_NOSIZE |
                     SWP_NOZORDER);
    if (shows)
        ShowWholeWindow(wnd);
    if (shows && WindowLookShown)
        WindowLookShown(wnd);
}

// The screen's pixels in Place, into the cover's picture (kept from the
// showing before when of the same size).
bool TakeScreen(const RECT& Place)
{
    const int w = Place.right - Place.left;
    const int h = Place.bottom - Place.top;
    std::unique_ptr<TBitmap>& picture = Cover->Picture;
    if (!picture || picture->Width() != w || picture->Height() != h)
        picture = std::make_unique<TBitmap>(w, h, TPixelFormat::pf32bit);
    HDC screen = GetDC(nullptr);
    if (screen == nullptr)
        return false;
    const bool taken = BitBlt(picture->Canvas()->Handle(), 0, 0, w, h, screen, Place.left, Place.top, SRCCOPY) != FALSE;
    ReleaseDC(nullptr, screen);
    return taken;
}

// Where Wnd will be once Pos is carried out.
RECT PlaceAfter(HWND Wnd, const WINDOWPOS& Pos)
{
    RECT r{};
    GetWindowRect(Wnd, &r);
    if ((Pos.flags & SWP_NOMOVE) == 0)
        OffsetRect(&r, Pos.x - r.left, Pos.y - r.top);
    if ((Pos.flags & SWP_NOSIZE) == 0) {
        r.right = r.left + Pos.cx;
        r.bottom = r.top + Pos.cy;
    }
    return r;
}

// Wnd is being moved or sized by Pos while covered: the cover shows it as
// it is drawn now and goes, so that it never hides the window elsewhere.
void CoveredWindowMoving(HWND Wnd, const WINDOWPOS& Pos)
{
    if (Wnd == nullptr || Wnd != Covered || Cover == nullptr)
        return;
    RECT now{}, after = PlaceAfter(Wnd, Pos);
    GetWindowRect(Cover->Handle(), &now);
    if (!EqualRect(&now, &after))
        Uncover(true);
}

// Puts the cover back above every window: taken out of the topmost band
// and put back, since a move within it changes nothing on the display.
// Wine's X11 driver waits for the display's answer to such a restack, so
// every notice the display sent before it has been read once it returns.
void PutCoverOnTop(HWND Cover)
{
    constexpr UINT restack = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOCOPYBITS;
    SetWindowPos(Cover, HWND_BOTTOM, 0, 0, 0, 0, restack);
    SetWindowPos(Cover, HWND_TOPMOST, 0, 0, 0, 0, restack);
}

}   // namespace

void CoverWhileShowing(HWND Wnd, const RECT& Place)
{
    if (Covered != nullptr) {
        // Only one window is covered at a time: the one before shows as it
        // has painted so far.
        RedrawWindow(Covered, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        Uncover(true);
    }
    if (Place.right <= Place.left || Place.bottom <= Place.top)
        return;
    if (Cover == nullptr)
        Cover = new TShowCover(Application);
    const HWND cover = Cover->Handle();
    if (!TakeScreen(Place))
        return;
    SetWindowPos(cover, HWND_TOPMOST, Place.left, Place.top, Place.right - Place.left, Place.bottom - Place.top,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOCOPYBITS | SWP_NOREDRAW);
    // The picture reaches the display before the window under it is mapped.
    if (HDC dc = GetDCEx(cover, nullptr, DCX_WINDOW | DCX_CACHE)) {
        BitBlt(dc, 0, 0, Place.right - Place.left, Place.bottom - Place.top, Cover->Picture->Canvas()->Handle(), 0, 0,
               SRCCOPY);
        ReleaseDC(cover, dc);
    }
    ValidateRect(cover, nullptr);
    GdiFlush();
    MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, 0);
    // A window raised or activated may be raised above the cover on the
    // display: each time the window shows or moves in the stacking order,
    // the cover is put back on top. Shown, the window is also raised when
    // the display's notice that it is mapped is handled while the focus is
    // in one of its children (the X11 driver of an unmanaged prefix does
    // so), at whatever moment the thread next reads the display, often
    // while the window still paints: the restack has read that notice, so
    // it is handled here, and the cover is put on top once more.
    ShownWatch = HookWndProc(Wnd, [cover](TMessage& Message, const TCallPrevious& Previous) {
        Previous(Message);
        if (Message.Msg != WM_WINDOWPOSCHANGED)
            return;
        const UINT flags = reinterpret_cast<const WINDOWPOS*>(Message.LParam)->flags;
        if ((flags & SWP_SHOWWINDOW) == 0 && (flags & SWP_NOZORDER) != 0)
            return;
        PutCoverOnTop(cover);
        if ((flags & SWP_SHOWWINDOW) == 0)
            return;
        MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_POSTMESSAGE, 0);
        PutCoverOnTop(cover);
    });
    Covered = Wnd;
    CoveredSince = GetTickCount();
    SetTimer(cover, PaintedTimer, USER_TIMER_MINIMUM, nullptr);
    if (!CreateTimerQueueTimer(&Overdue, nullptr, PostOverdue, cover, ShowCoverBound, 0, WT_EXECUTEONLYONCE))
        Overdue = nullptr;
}


void CoverFocusChanging(HWND Wnd)
{
    if (Wnd == nullptr || Covered == nullptr || Cover == nullptr || (Wnd != Covered && !IsChild(Covered, Wnd)))
        return;
    if (FocusWatches.count(Wnd) != 0)
        return;
    const HWND cover = Cover->Handle();
    // The X11 driver of an unmanaged prefix raises the window that holds
    // the focus as the focus arrives, just before WM_SETFOCUS: the cover
    // goes back on top before WM_SETFOCUS is handled, since its handling
    // may paint (and a control that passes the focus on to a child of its
    // own meanwhile has that child watched too).
    try {
        FocusWatches.emplace(Wnd, HookWndProc(Wnd, [cover](TMessage& Message, const TCallPrevious& Previous) {
                                 if (Message.Msg == WM_SETFOCUS && Covered != nullptr)
                                     PutCoverOnTop(cover);
                                 Previous(Message);
                             }));
    } catch (const EOSError&) {
        // A window that cannot be hooked: the cover is put on top when the
        // covered window next moves in the stacking order.
    }
}

void UncoverWindow(HWND Wnd)
{
    if (Wnd != nullptr && Wnd == Covered)
        Uncover(false);
}

void CoverPosChanging(HWND Wnd, const WINDOWPOS& Pos)
{
    if ((Pos.flags & SWP_HIDEWINDOW) != 0) {
        UncoverWindow(Wnd);
        return;
    }
    CoveredWindowMoving(Wnd, Pos);
}

std::function<void(HWND Wnd)> WindowLookShown;

void CoveredWindowPainted()
{
    if (Covered != nullptr && Cover != nullptr)
        Cover->Painted();
}

HWND WindowAwaitingPaint()
{
    return Covered;
}

HWND ShowCoverHandle()
{
    return Cover != nullptr && Cover->HandleAllocated() ? Cover->Handle() : nullptr;
}
