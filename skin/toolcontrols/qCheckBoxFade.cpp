// The check box's fade between its old and new look: started on mouse
// enter, leave, press and a change of state, stopped by anyone, and handed
// back by its timer when over.

#include "skin/toolcontrols/qCheckBoxFade.h"

#include "skin/behaviour/qSkinManager.h"
#include "skin/toolcontrols/qCheckBoxLook.h"

void TqCheckBoxFade::Start(TzqAnimatEvent Event, bool Halve)
{
    FadeOrRepaint(FTimer, FBox.SkinData(), Halve, AnimEventAllowed(Event, FBox.FadingEvents()), 1);
}

void TqCheckBoxFade::Stop()
{
    StopFade(FTimer, FBox.SkinData());
}

// A failed fade step is the skin's error: reported once for the loaded
// skin, naming it, from the message loop (every later hover or focus
// change fails the same way).
void TqCheckBoxFade::ReportError(const String& Text)
{
    TqSkinManager* manager = FBox.SkinData() ? FBox.SkinData()->SkinManager() : nullptr;
    if (manager == nullptr)
        manager = TqSkinManager::DefaultManager();
    if (manager != nullptr)
        manager->Hooks().SkinErrorOnce(Text);
}

void TqCheckBoxFade::HandedBack(TqFadeTimer* Timer)
{
    // Only the timer that asked, and only while it is still idle: a fade
    // started after the request reuses the same timer and keeps it.
    if (!FTimer || FTimer.get() != Timer || FTimer->Enabled())
        return;
    const String failure = FTimer->FailedStepMessage();
    Stop();
    // The last frame is the new look one step darker; show it exactly.
    FBox.RepaintSkin();
    if (!failure.empty())
        ReportError(failure);
}
