// The check box's fade between its old and new look: started on mouse
// enter, leave, press and a change of state, stopped by anyone, and handed
// back by its timer when over.

#include "skin/toolcontrols/qCheckBox.h"

#include "skin/engine/qSkinManager.h"

void TqCheckBox::Fade(TzqAnimatEvent Event, bool Halve)
{
    FadeOrRepaint(FFadeTimer, FSkinData.get(), Halve, AnimEventAllowed(Event, AnimatEvents), 1);
}

void TqCheckBox::StopOwnFade()
{
    StopFade(FFadeTimer, FSkinData.get());
}

// A failed fade step is the skin's error: reported once for the loaded
// skin, naming it, from the message loop (every later hover or focus
// change fails the same way).
void TqCheckBox::ReportFadeError(const String& Text)
{
    TqSkinManager* manager = FSkinData ? FSkinData->SkinManager() : nullptr;
    if (manager == nullptr)
        manager = TqSkinManager::DefaultManager();
    if (manager != nullptr)
        manager->Hooks().SkinErrorOnce(Text);
}

void TqCheckBox::FadeHandedBack(TqFadeTimer* Timer)
{
    // Only the timer that asked, and only while it is still idle: a fade
    // started after the request reuses the same timer and keeps it.
    if (!FFadeTimer || FFadeTimer.get() != Timer || FFadeTimer->Enabled())
        return;
    const String failure = FFadeTimer->FailedStepMessage();
    StopOwnFade();
    // The last frame is the new look one step darker; show it exactly.
    RepaintSkin();
    if (!failure.empty())
        ReportFadeError(failure);
}
