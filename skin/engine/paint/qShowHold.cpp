// Holding a top-level window off the screen while it shows and paints (see
// qShowHold.h).
#include "skin/engine/paint/qShowHold.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "framework/WindowHooks.h"
#include "skin/engine/paint/qShowCover.h"

namespace {

// The timer on a held window that tells its paints are done: timers come
// only when the thread has no paint waiting. It serves the message loops
// that say nothing when they are idle.
constexpr UINT_PTR HoldPaintedTimer = 0x484C;

struct THold {
    HWND Wnd = nullptr;
    DWORD Since = 0;         // tick count when it was held
    TWindowHook Link;        // on the window while it is held
    TWindowHook OwnerLink;   // on its owner, for the dialog loop's WM_ENTERIDLE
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

bool NothingToPaint()
{
    return (HIWORD(GetQueueStatus(QS_PAINT)) & QS_PAINT) == 0;
}

// How a hold ends: the window shows; it was hidden (it shows as every
// window does when it is shown again); it is being destroyed.
enum class THoldEnd { Shown, Hidden, Destroyed };

// Lets Wnd go on the screen. Its opaque attributes put it on the display,
// where it shows the pixels it has painted; the layered style then goes,
// as the window had none before it was held.
void Release(HWND Wnd, THoldEnd End)
{
    auto& holds = Holds();
    const auto it = std::find_if(holds.begin(), holds.end(), [Wnd](const auto& H) { return H->Wnd == Wnd; });
    if (it == holds.end())
        return;
    // Taken out first: the links may be the caller, and what follows may
    // send messages that come back here.
    const std::unique_ptr<THold> hold = std::move(*it);
    holds.erase(it);
    hold->Link.Remove();
    hold->OwnerLink.Remove();
    if (End == THoldEnd::Destroyed || !IsWindow(Wnd))
        return;
    KillTimer(Wnd, HoldPaintedTimer);
    if (End == THoldEnd::Shown) {
        // Its attributes make it a window the system paints: painted whole
        // already, it is told so, and paints nothing twice.
        const bool painted = NothingToPaint();
        SetLayeredWindowAttributes(Wnd, 0, 255, LWA_ALPHA);
        if (painted)
            RedrawWindow(Wnd, nullptr, nullptr, RDW_VALIDATE | RDW_NOFRAME | RDW_NOERASE | RDW_ALLCHILDREN);
    }
    SetWindowLongPtrW(Wnd, GWL_EXSTYLE, GetWindowLongPtrW(Wnd, GWL_EXSTYLE) & ~WS_EX_LAYERED);
    if (End == THoldEnd::Shown && IsWindowVisible(Wnd) && WindowLookShown)
        WindowLookShown(Wnd);
}

// What the held window's own messages mean for its hold.
void HeldWindowMessage(HWND Wnd, TMessage& Message, const TCallPrevious& Previous)
{
    if (Message.Msg == WM_TIMER && Message.WParam == HoldPaintedTimer) {
        Release(Wnd, THoldEnd::Shown);
        return;
    }
    const bool destroyed = Message.Msg == WM_NCDESTROY;
    Previous(Message);
    // Hidden or destroyed before it showed: the hold goes without showing.
    if (destroyed)
        Release(Wnd, THoldEnd::Destroyed);
    else if (Message.Msg == WM_WINDOWPOSCHANGED &&
             (reinterpret_cast<const WINDOWPOS*>(Message.LParam)->flags & SWP_HIDEWINDOW) != 0)
        Release(Wnd, THoldEnd::Hidden);
    else if (Message.Msg == WM_WINDOWPOSCHANGED &&
             (reinterpret_cast<const WINDOWPOS*>(Message.LParam)->flags & SWP_SHOWWINDOW) != 0)
        // A layered window without its attributes is not told to paint as
        // it shows: it is told here, so that it paints while it is held.
        RedrawWindow(Wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    // A window that keeps painting (its timer never comes) shows as it is
    // once held for long enough: it still gets messages, its paints.
    else if (const THold* hold = HoldOf(Wnd); hold != nullptr && IsWindowVisible(Wnd) &&
             GetTickCount() - hold->Since >= ShowHoldBound)
        Release(Wnd, THoldEnd::Shown);
}

}   // namespace

void HoldWhileShowing(HWND Wnd)
{
    // A window under its cover is kept from the screen by the cover, which
    // shows it once painted.
    if (Wnd == nullptr || !IsWindow(Wnd) || IsWindowVisible(Wnd) || HoldOf(Wnd) != nullptr ||
        WindowAwaitingPaint() == Wnd || (GetWindowLongPtrW(Wnd, GWL_EXSTYLE) & WS_EX_LAYERED) != 0)
        return;
    SetWindowLongPtrW(Wnd, GWL_EXSTYLE, GetWindowLongPtrW(Wnd, GWL_EXSTYLE) | WS_EX_LAYERED);
    if ((GetWindowLongPtrW(Wnd, GWL_EXSTYLE) & WS_EX_LAYERED) == 0)
        return;
    auto hold = std::make_unique<THold>();
    hold->Wnd = Wnd;
    hold->Since = GetTickCount();
    hold->Link = HookWndProc(Wnd, [Wnd](TMessage& Message, const TCallPrevious& Previous) {
        HeldWindowMessage(Wnd, Message, Previous);
    });
    // The system's modal loop of a dialog tells the dialog's owner each
    // time it finds no message waiting; the first time, right after showing
    // the dialog, its paints are still to come.
    if (HWND owner = GetWindow(Wnd, GW_OWNER); owner != nullptr)
        hold->OwnerLink = HookWndProc(owner, [](TMessage& Message, const TCallPrevious& Previous) {
            Previous(Message);
            if (Message.Msg == WM_ENTERIDLE && NothingToPaint())
                HeldWindowsPainted();
        });
    SetTimer(Wnd, HoldPaintedTimer, USER_TIMER_MINIMUM, nullptr);
    Holds().push_back(std::move(hold));
}

void HeldWindowsPainted()
{
    while (!Holds().empty())
        Release(Holds().back()->Wnd, THoldEnd::Shown);
}

bool WindowHeld(HWND Wnd)
{
    return Wnd != nullptr && HoldOf(Wnd) != nullptr;
}
