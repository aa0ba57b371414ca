// Hover tracking: which window is under the mouse, told to the windows
// that the pointer enters and leaves.

#include "skin/behaviour/qHoverTracking.h"

#include <map>

#include "framework/Application.h"
#include "skin/model/qConst.h"
#include "skin/behaviour/qControlTree.h"
#include "skin/behaviour/qSkinCommand.h"

namespace {

// The trackers whose check timer runs, by timer: a thread timer's procedure
// gets only the timer's identifier.
std::map<UINT_PTR, TqHoverTracking*>& Checking()
{
    static std::map<UINT_PTR, TqHoverTracking*> trackers;
    return trackers;
}

void CALLBACK CheckTimer(HWND, UINT, UINT_PTR Id, DWORD)
{
    const auto found = Checking().find(Id);
    if (found != Checking().end())
        GuardCallback([tracker = found->second] { tracker->CheckPointer(); });
}

}   // namespace

bool AnswerWithHoverLook(TqSkinCommand& C, const std::function<void()>& LookDone)
{
    LookDone();
    C.Message.Result = HoverLookAnswer;
    return true;
}

bool PointerOver(HWND Wnd, POINT Screen)
{
    const HWND under = WindowFromPoint(Screen);
    return under != nullptr && (under == Wnd || IsChild(Wnd, under));
}

TqHoverTracking::~TqHoverTracking()
{
    StopChecking();
}

void TqHoverTracking::SetActiveControl(HWND Wnd)
{
    if (Wnd == FHoveredWindow)
        return;
    const HWND previous = FHoveredWindow;
    FHoveredWindow = Wnd;
    if (Wnd != nullptr)
        StartChecking();
    else
        StopChecking();
    if (previous != nullptr && IsWindow(previous))
        SendSkinCommand(previous, scmMouseLeave, reinterpret_cast<LPARAM>(&FManager));
    SendSkinCommand(Wnd, scmMouseEnter, reinterpret_cast<LPARAM>(&FManager));
}

void TqHoverTracking::EndHoverWithin(HWND Top)
{
    const HWND hovered = FHoveredWindow;
    if (hovered == nullptr || Top == nullptr || (hovered != Top && !IsChild(Top, hovered)))
        return;
    FHoveredWindow = nullptr;
    StopChecking();
    // A window whose look follows the hover paints again: the activation's
    // repaint may have held back its own repaint for the leave. Any other (a
    // table that fills half the form, say) looks the same either way and is
    // not painted again.
    if (SendSkinCommand(hovered, scmMouseLeave, reinterpret_cast<LPARAM>(&FManager)) == HoverLookAnswer)
        RedrawWindow(hovered, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
}

void TqHoverTracking::CheckPointer()
{
    const HWND hovered = FHoveredWindow;
    if (hovered == nullptr) {
        StopChecking();
        return;
    }
    if (!IsWindow(hovered)) {
        FHoveredWindow = nullptr;
        StopChecking();
        return;
    }
    POINT cursor{};
    if (!GetCursorPos(&cursor) || PointerOver(hovered, cursor))
        return;
    // Finding the window under the pointer asks it for its hit code, and a
    // control may take the hover there: that hover stays.
    if (FHoveredWindow == hovered)
        SetActiveControl(nullptr);
}

void TqHoverTracking::StartChecking()
{
    if (FTimer != 0)
        return;
    FTimer = SetTimer(nullptr, 0, CheckInterval, CheckTimer);
    if (FTimer != 0)
        Checking()[FTimer] = this;
}

void TqHoverTracking::StopChecking()
{
    if (FTimer == 0)
        return;
    KillTimer(nullptr, FTimer);
    Checking().erase(FTimer);
    FTimer = 0;
}
