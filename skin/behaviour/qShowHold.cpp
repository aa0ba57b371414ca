// Holding a top-level window off the screen while it shows and paints (see
// qShowHold.h).
#include "skin/behaviour/qShowHold.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "framework/WindowHooks.h"
#include "skin/behaviour/qFormFade.h"
#include "skin/behaviour/qShowCover.h"

namespace {

// The timer on a held window that tells its paints are done: timers come
// only when the thread has no paint waiting. It serves the message loops
// that say nothing when they are idle. Its id is the address of this tag,
// which no timer of the window's own can have.
const char HoldPaintedTag = 0;
const UINT_PTR HoldPaintedTimer = reinterpret_cast<UINT_PTR>(&HoldPaintedTag);

// The timer on a window let go that takes its layered style away once the
// thread is idle again (see Release).
const char StyleBackTag = 0;
const UINT_PTR StyleBackTimer = reinterpret_cast<UINT_PTR>(&StyleBackTag);

// Posted to a held window by the bound's timer, from a thread of the pool:
// a posted message comes before any paint, so the bound holds also while
// the thread keeps painting other windows.
UINT HoldOverdueMessage()
{
    static const UINT message = RegisterWindowMessageW(L"ShowHoldOverdue");
    return message;
}

struct THold {
    HWND Wnd = nullptr;
    bool Shown = false;        // it has shown (held) and paints
    bool Updating = false;     // its paints are being done now (see HeldWindowMessage)
    HANDLE Overdue = nullptr;  // the bound's timer, from its showing on
    TWindowHook Link;          // on the window while it is held
    TWindowHook OwnerLink;     // on its owner, for the dialog loop's WM_ENTERIDLE
};

std::vector<std::unique_ptr<THold>>& Holds()
{
    static std::vector<std::unique_ptr<THold>> holds;
    return holds;
}

THold* HoldOf(HWND Wnd)
{
    for (const auto& hold : Holds())
        if (hold->Wnd == Wnd)
            return hold.get();
    return nullptr;
}

VOID CALLBACK PostHoldOverdue(PVOID Param, BOOLEAN)
{
    PostMessageW(static_cast<HWND>(Param), HoldOverdueMessage(), 0, 0);
}

bool NothingToPaint()
{
    return (HIWORD(GetQueueStatus(QS_PAINT)) & QS_PAINT) == 0;
}

// Nothing waits for the thread that its loop takes before paints: no
// message sent, posted or typed (paints wait, other windows' too, and
// timers due, which come after them).
bool NothingBeforePaints()
{
    return (HIWORD(GetQueueStatus(QS_ALLINPUT)) & ~(QS_PAINT | QS_TIMER)) == 0;
}

// Wnd and every window in it have painted all they show: none of them has a
// part waiting to be painted.
bool PaintedWhole(HWND Wnd)
{
    if (GetUpdateRect(Wnd, nullptr, FALSE))
        return false;
    bool whole = true;
    EnumChildWindows(
        Wnd,
        [](HWND Child, LPARAM Whole) -> BOOL {
            if (!GetUpdateRect(Child, nullptr, FALSE))
                return TRUE;
            *reinterpret_cast<bool*>(Whole) = false;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&whole));
    return whole;
}

// Takes the layered style away from a window let go, unless its layering
// has been changed meanwhile (a window made see-through keeps it).
VOID CALLBACK TakeStyleBack(HWND Wnd, UINT, UINT_PTR, DWORD)
{
    KillTimer(Wnd, StyleBackTimer);
    BYTE alpha = 0;
    DWORD flags = 0;
    if (GetLayeredWindowAttributes(Wnd, nullptr, &alpha, &flags) && (alpha != 255 || flags != LWA_ALPHA))
        return;
    SetWindowLongPtrW(Wnd, GWL_EXSTYLE, GetWindowLongPtrW(Wnd, GWL_EXSTYLE) & ~WS_EX_LAYERED);
}

// How a hold ends: the window shows; it was hidden (it shows as every
// window does when it is shown again); it is being destroyed.
enum class THoldEnd { Shown, Hidden, Destroyed };

// Lets Wnd go on the screen. Its opaque attributes put it on the display,
// where it shows the pixels it has painted; the layered style then goes,
// as the window had none before it was held. For a window that shows, that
// waits for the thread's next idle moment: taking the style away costs
// about as much as putting the window on the display (Wine updates the
// window's state for each), and it changes nothing the user sees. Painted
// names a window known to be painted whole.
void Release(HWND Wnd, THoldEnd End, bool Painted = false)
{
    auto& holds = Holds();
    const auto it = std::find_if(holds.begin(), holds.end(), [Wnd](const auto& H) { return H->Wnd == Wnd; });
    if (it == holds.end())
        return;
    // A window whose showing is still to come (its OnShow runs a message
    // loop) stays held: its paints have not begun.
    if (End == THoldEnd::Shown && !(*it)->Shown)
        return;
    // Taken out first: the links may be the caller, and what follows may
    // send messages that come back here.
    const std::unique_ptr<THold> hold = std::move(*it);
    holds.erase(it);
    if (hold->Overdue != nullptr)
        DeleteTimerQueueTimer(nullptr, hold->Overdue, INVALID_HANDLE_VALUE);   // no post after this
    hold->Link.Remove();
    hold->OwnerLink.Remove();
    if (End == THoldEnd::Destroyed || !IsWindow(Wnd))
        return;
    KillTimer(Wnd, HoldPaintedTimer);
    if (End != THoldEnd::Shown) {
        SetWindowLongPtrW(Wnd, GWL_EXSTYLE, GetWindowLongPtrW(Wnd, GWL_EXSTYLE) & ~WS_EX_LAYERED);
        return;
    }
    const bool painted = Painted || PaintedWhole(Wnd);
    // Wine passes a window's pixels on to the display in pieces as they are
    // painted (after a long paint, when the thread looks at its queue), also
    // while the window is held: those pieces go to a window the display
    // does not show and are lost. The display takes them on a connection of
    // their own, the showing of the window on the thread's: on a loaded
    // machine the last piece (a box's text line) could reach the display
    // just after the showing and show alone over what lay behind, and a
    // piece still waiting to be passed on would go out first after it. So
    // the pieces sent are waited for and the whole window is marked
    // changed before it shows, and passed on at once after.
    ReadyWholeWindowForDisplay(Wnd);
    SetLayeredWindowAttributes(Wnd, 0, 255, LWA_ALPHA);
    ShowWholeWindow(Wnd);
    // Now on the display, it is told to paint whole; painted whole
    // already, it is told so, and paints nothing twice.
    if (painted)
        RedrawWindow(Wnd, nullptr, nullptr, RDW_VALIDATE | RDW_NOFRAME | RDW_NOERASE | RDW_ALLCHILDREN);
    if (SetTimer(Wnd, StyleBackTimer, USER_TIMER_MINIMUM, TakeStyleBack) == 0)
        TakeStyleBack(Wnd, WM_TIMER, StyleBackTimer, 0);
    if (IsWindowVisible(Wnd) && WindowLookShown)
        WindowLookShown(Wnd);
}

// The held window shows (still held): it is told to paint, as a layered
// window without its attributes is not, and from now on it shows once the
// thread is idle, or at the bound.
void HeldWindowShown(THold& Hold)
{
    Hold.Shown = true;
    RedrawWindow(Hold.Wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    SetTimer(Hold.Wnd, HoldPaintedTimer, USER_TIMER_MINIMUM, nullptr);
    if (!CreateTimerQueueTimer(&Hold.Overdue, nullptr, PostHoldOverdue, Hold.Wnd, ShowHoldBound, 0,
                               WT_EXECUTEONLYONCE))
        Hold.Overdue = nullptr;
}

// What the held window's own messages mean for its hold.
void HeldWindowMessage(HWND Wnd, TMessage& Message, const TCallPrevious& Previous)
{
    if (Message.Msg == WM_TIMER && Message.WParam == HoldPaintedTimer) {
        Release(Wnd, THoldEnd::Shown);
        return;
    }
    if (Message.Msg == HoldOverdueMessage()) {
        Release(Wnd, THoldEnd::Shown);
        return;
    }
    const bool destroyed = Message.Msg == WM_NCDESTROY;
    Previous(Message);
    // Hidden or destroyed before it showed: the hold goes without showing.
    if (destroyed) {
        Release(Wnd, THoldEnd::Destroyed);
    } else if (Message.Msg == WM_PAINT) {
        // With nothing waiting that the loop would take first, its
        // controls paint now, not one by one as the loop takes their paints;
        // painted whole then, it shows at once: what else waits is other
        // windows' paints and timers. The hold's timer would come only after
        // its period and once no window of the thread waits to paint, and a
        // message box's loop says nothing when it is idle. A paint of the
        // window's own within that update leaves it to the outer one.
        if (THold* hold = HoldOf(Wnd); hold != nullptr && hold->Shown && !hold->Updating && NothingBeforePaints()) {
            hold->Updating = true;
            RedrawWindow(Wnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            // The paints may have let the window go (a bound come due).
            hold = HoldOf(Wnd);
            if (hold == nullptr)
                return;
            hold->Updating = false;
            if (NothingBeforePaints() && PaintedWhole(Wnd))
                Release(Wnd, THoldEnd::Shown, true);
        }
    } else if (Message.Msg == WM_WINDOWPOSCHANGED) {
        const UINT flags = reinterpret_cast<const WINDOWPOS*>(Message.LParam)->flags;
        if ((flags & SWP_HIDEWINDOW) != 0)
            Release(Wnd, THoldEnd::Hidden);
        else if ((flags & SWP_SHOWWINDOW) != 0)
            if (THold* hold = HoldOf(Wnd); hold != nullptr && !hold->Shown)
                HeldWindowShown(*hold);
    }
}

}   // namespace

void HoldWhileShowing(HWND Wnd)
{
    // A window under its cover is kept from the screen by the cover, which
    // shows it once painted.
    // A window let go so lately that its layered style has yet to go loses
    // it now, and is held again.
    if (Wnd != nullptr && KillTimer(Wnd, StyleBackTimer))
        TakeStyleBack(Wnd, WM_TIMER, StyleBackTimer, 0);
    if (Wnd == nullptr || !IsWindow(Wnd) || IsWindowVisible(Wnd) || HoldOf(Wnd) != nullptr ||
        WindowAwaitingPaint() == Wnd || (GetWindowLongPtrW(Wnd, GWL_EXSTYLE) & WS_EX_LAYERED) != 0)
        return;
    auto hold = std::make_unique<THold>();
    hold->Wnd = Wnd;
    hold->Link = HookWndProc(Wnd, [Wnd](TMessage& Message, const TCallPrevious& Previous) {
        HeldWindowMessage(Wnd, Message, Previous);
    });
    // The system's modal loop of a dialog tells the dialog's owner each
    // time it finds no message waiting; the first time, right after showing
    // the dialog, its paints are still to come. An owner of another thread
    // tells this one nothing.
    const HWND owner = GetWindow(Wnd, GW_OWNER);
    if (owner != nullptr && GetWindowThreadProcessId(owner, nullptr) == GetCurrentThreadId())
        hold->OwnerLink = HookWndProc(owner, [](TMessage& Message, const TCallPrevious& Previous) {
            Previous(Message);
            if (Message.Msg == WM_ENTERIDLE && NothingToPaint())
                HeldWindowsPainted();
        });
    // The style last: nothing above can leave it on a window no hold ends.
    SetWindowLongPtrW(Wnd, GWL_EXSTYLE, GetWindowLongPtrW(Wnd, GWL_EXSTYLE) | WS_EX_LAYERED);
    if ((GetWindowLongPtrW(Wnd, GWL_EXSTYLE) & WS_EX_LAYERED) == 0)
        return;
    Holds().push_back(std::move(hold));
}

void HeldWindowsPainted()
{
    // Each window that has shown goes; one whose showing is still to come
    // stays held.
    std::vector<HWND> shown;
    for (const auto& hold : Holds())
        if (hold->Shown)
            shown.push_back(hold->Wnd);
    for (HWND wnd : shown)
        Release(wnd, THoldEnd::Shown);
}

void ReleaseHeldWindows()
{
    while (!Holds().empty()) {
        Holds().back()->Shown = true;
        Release(Holds().back()->Wnd, THoldEnd::Shown);
    }
}

bool WindowHeld(HWND Wnd)
{
    return Wnd != nullptr && HoldOf(Wnd) != nullptr;
}
