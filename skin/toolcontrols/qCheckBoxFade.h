#pragma once
// The fade of a skinned check box between its old and new look: started
// on mouse enter, leave, press and a change of state (each as the box's
// AnimatEvents allow, else the box repaints at once), stopped by anyone,
// and handed back by its timer when over. It owns the fade timer, none
// until the first fade. GUI thread only.

#include <memory>

#include "framework/Types.h"
#include "skin/toolcontrols/qFadeTimer.h"

class TqCheckBoxLook;

class TqCheckBoxFade {
public:
    explicit TqCheckBoxFade(TqCheckBoxLook& Box) : FBox(Box) {}
    TqCheckBoxFade(const TqCheckBoxFade&) = delete;
    TqCheckBoxFade& operator=(const TqCheckBoxFade&) = delete;

    // The fade in progress, or none (for the box, tests and the fade routines).
    TqFadeTimer* Timer() const { return FTimer.get(); }
    // A fade for Event (half the steps with Halve), or a repaint when the
    // event does not fade.
    void Start(TzqAnimatEvent Event, bool Halve);
    void Stop();
    // The posted end of a fade: frees the timer, shows a failed step's error.
    void HandedBack(TqFadeTimer* Timer);
    void ReportError(const String& Text);

private:
    TqCheckBoxLook& FBox;
    std::unique_ptr<TqFadeTimer> FTimer;
};
