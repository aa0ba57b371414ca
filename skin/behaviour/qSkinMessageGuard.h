#pragma once
// The skin's own handling of a window message (above all its painting of
// frames, backgrounds and controls) never lets an error out into the
// framework, whose window procedure would show a box for each failing
// message: a paint that fails again at every WM_PAINT would stack boxes
// and leave the window unusable. Instead the error is reported once per
// loaded skin (the manager hooks' SkinErrorOnce, from the message loop), and
// the message goes on to the window's own handling when the skin had not
// handed it on yet, so that the window still paints and closes.
//
// An error raised below the skin (the control's own handling, a program's
// event handler) is not the skin's: it goes on as before. The skin's hooks
// hand messages below through PassBelow, which tells the two apart.
//
// GUI thread only.

#include <exception>
#include <utility>

#include <windows.h>

#include "framework/Exception.h"
#include "framework/Messages.h"
#include "skin/behaviour/qManagerHooks.h"
#include "skin/behaviour/qManagerLink.h"

class TqSkinManager;

namespace skinguard {

// The guarded handling under way on the thread (innermost).
struct TFrame {
    bool Passed = false;      // the message was handed below
    bool FromBelow = false;   // an error came up from below
    TFrame* Outer = nullptr;
};
extern TFrame* Current;

// The text of the error being handled.
inline String CurrentErrorText()
{
    try {
        throw;
    } catch (const Exception& e) {
        return e.Message;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown exception";
    }
}

}   // namespace skinguard

// Runs Below, the handling under the skin's hook; an error it raises goes
// on, marked as not the skin's.
template <class F>
void PassBelow(F&& Below)
{
    skinguard::TFrame* frame = skinguard::Current;
    if (frame != nullptr)
        frame->Passed = true;
    try {
        Below();
    } catch (...) {
        if (frame != nullptr)
            frame->FromBelow = true;
        throw;
    }
}

// Runs Call, skin code, in a guarded frame: an error of the skin's own is
// reported to Manager (the default manager when null) once per loaded skin
// and goes no further (false); an error from below goes on. Passed tells
// whether Call handed its message below.
template <class F>
bool RunSkinGuarded(TqSkinManager* Manager, F&& Call, bool& Passed)
{
    skinguard::TFrame frame;
    frame.Outer = skinguard::Current;
    skinguard::Current = &frame;
    struct TRestore {
        skinguard::TFrame& Frame;
        ~TRestore() { skinguard::Current = Frame.Outer; }
    } restore{frame};
    try {
        Call();
        Passed = frame.Passed;
        return true;
    } catch (...) {
        skinguard::Current = frame.Outer;
        Passed = frame.Passed;
        if (frame.FromBelow)
            throw;
        if (TqManagerLink* m = LinkOf(Manager != nullptr ? Manager : DefaultSkinManager()))
            m->Hooks().SkinErrorOnce(skinguard::CurrentErrorText());
        return false;
    }
}

// Runs Call, skin code that a window's own handling calls back (a custom
// draw handler of a control): false after an error of its own, reported
// once per loaded skin.
template <class F>
bool GuardSkinCallback(TqSkinManager* Manager, F&& Call)
{
    bool passed = false;
    return RunSkinGuarded(Manager, std::forward<F>(Call), passed);
}

// Runs Handle, the skin's handling of Message to Wnd. An error of the
// skin's own is reported to Manager (the default manager when null) once
// per loaded skin and leaves no further: the message then goes to Below
// (the window's own handling) unless it was handed below already, and a
// failed WM_PAINT leaves the window validated. An error from below goes on.
template <class FHandle, class FBelow>
void GuardSkinMessage(TqSkinManager* Manager, HWND Wnd, TMessage& Message, FHandle&& Handle, FBelow&& Below)
{
    bool passed = false;
    if (RunSkinGuarded(Manager, std::forward<FHandle>(Handle), passed))
        return;
    Message.Result = 0;
    if (!passed)
        Below();
    if (Message.Msg == WM_PAINT)
        ValidateRect(Wnd, nullptr);
}
