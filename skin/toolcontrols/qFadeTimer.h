#pragma once
// Fading a skinned control from its old look to its new one. When an event
// changes the look, the control's cached image is kept as the start image,
// the control rebuilds its cache for the new state, and a 10 ms timer shows
// frames blended between the two. Around the timer: whether an event may
// fade, starting, stepping and stopping a fade, and the bitmap, text and
// error-box routines the skinned check box draws with. GUI thread only.
//
// The timer never frees itself and is never freed inside its own tick or
// one of its steps: when a fade ends there (or a step fails) the timer is
// disabled and posts the owner control one hand-back, sub-command 16
// (scmStopFade) with FadeHandBackFlag in the low word and the timer as its
// argument; the control frees the timer when that message arrives, and
// shows a failed step's error only then, once. Sub-command 16 without the
// flag (the skin manager's) stops the fade as any stop does.

#include <memory>

#include "framework/Bitmap.h"
#include "framework/Graphics.h"
#include "framework/Timer.h"
#include "skin/behaviour/qCommonData.h"

// The mouse events on which a control may fade, and aeGlobalDef: "follow
// the process-wide button event set" (the first four have the numbers of
// the button events).
enum TzqAnimatEvent : Byte { aeMouseEnter, aeMouseLeave, aeMouseDown, aeMouseUp, aeGlobalDef };
using TzqAnimatEvents = unsigned;   // bit 1 << TzqAnimatEvent
constexpr TzqAnimatEvents AnimatEvent(TzqAnimatEvent Event) { return 1u << Event; }

// The interval of the fade timer, milliseconds.
constexpr Cardinal FadeInterval = 10;
// The low word of sub-command 16 when a fade timer hands itself back.
constexpr int FadeHandBackFlag = 1;

class TqFadeTimer : public TTimer {
public:
    explicit TqFadeTimer(TComponent* AOwner);
    ~TqFadeTimer() override;

    Byte FadeDirection() const { return FFadeDirection; }
    // Stores Value; the timer runs exactly while it is not 0.
    void SetFadeDirection(Byte Value);

    TqCommonData* FadeOwner = nullptr;
    int StepCount = 0;
    int CurrentStep = 1;   // the next frame to show, 1-based
    std::unique_ptr<TBitmap> StartImage;

    // One frame of the fade onto the owner control.
    void FadeStep();
    // The message of a step that failed, for the control to show once the
    // timer is gone; empty when none failed.
    const String& FailedStepMessage() const { return FFailedStepMessage; }
    // Whether its tick or one of its steps is under way: it must not be
    // freed then.
    bool Busy() const { return FBusy > 0; }
    // Disables the timer and asks the owner control to free it: one
    // hand-back posted, however often the fade is stopped before it comes.
    void HandBack();

protected:
    void Timer() override;

private:
    // Whether the fade is over; ends this tick when it is.
    bool FadeFinished();
    TControl* OwnerControl() const;

    Byte FFadeDirection = 0;
    String FFailedStepMessage;
    int FBusy = 0;
    bool FHandBackPosted = false;
};

// Whether Event may fade a control whose set is Events.
bool AnimEventAllowed(TzqAnimatEvent Event, TzqAnimatEvents Events);

// Starts a fade of the control of Data when Allowed, no skin is being
// changed, its section fades, it has a cache and no change is pending;
// otherwise stops a running fade and repaints the control.
void FadeOrRepaint(std::unique_ptr<TqFadeTimer>& Timer, TqCommonData* Data, bool Halve, bool Allowed, Byte Direction);
// Keeps the control's present image, has it rebuild its cache for the new
// state (sub-command 23) and starts the frames; with Halve half the steps.
void StartFade(std::unique_ptr<TqFadeTimer>& Timer, TqCommonData* Data, bool Halve, Byte Direction);
// Binds Timer to Data's control: its cache becomes the start image, and a
// fade in progress restarts from where it is.
void AttachFadeTimer(TqFadeTimer* Timer, TqCommonData* Data);
// Stops and frees a fade timer; from inside the timer's own tick or step it
// only stops it and hands it back to its control to be freed.
void StopFade(std::unique_ptr<TqFadeTimer>& Timer, TqCommonData* Data);

// The frame of the fade at a step: 255 - Step * 256 div Steps, within 0..255.
int FadeLevel(int Step, int Steps);
// D := D * Level / 256 + S * (256 - Level) / 256 per channel, when both
// have one size (24 bits a pixel).
void BlendBitmapStep(TBitmap* D, TBitmap* S, int Level);
// The masked copy of a glyph strip: S's upper half is the picture, its
// lower half a per-channel mask for it.
void CopyTransparentRect(TRect DstRect, TRect SrcRect, TBitmap* D, bool UseParent, const TCacheInfo& CI, TBitmap* S);
// The size of Text in Font on the screen; 0 x 0 when it cannot be measured.
TSize GetFontTextExtent(HFONT Font, const String& Text);
