#pragma once
// The fade-in of a form when it is shown (a temporary window over the form
// blends from the screen behind it to the form's image), the looks kept for
// the covers, the repaint of a form under a cover of its old look, and the
// showing of a whole window at once.

#include <functional>

#include "framework/CustomControl.h"

class TCustomForm;

// The window that covers a form while it fades in.
class TOutputWindow : public TCustomControl {
public:
    explicit TOutputWindow(TComponent* AOwner);
    ~TOutputWindow() override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void WndProc(TMessage& Message) override;
};

// The output window of the fade in progress, or nullptr.
TOutputWindow* OutputWindow();
// Freezes Form, captures the screen under it and covers it with the output window.
void PrepareOutputWindow(TCustomForm* Form);
// Whether a fade of Time ms shows any frame between the screen and the form
// (one frame each 8 ms). A fade that shows none only costs a screen
// capture, a covering window and a picture of the form: callers then thaw
// and repaint the form directly.
bool FadeShowsFrames(int Time);
// Fades Form in over Time ms, then shows it as it is; the output window is
// gone and the form thawed afterwards, on every path.
void AnimateFormShow(TCustomForm* Form, int Time);

// Keeps the look of Form as it is drawn now, read from its own window
// (which costs no trip to the display the way a read of the screen does),
// before it freezes for a change: the cover that RepaintUnderCover or a
// fade puts over the form then shows it instead of a capture of the
// screen. Each cover takes its form's kept look; DropKeptLooks lets go of
// those left.
void KeepFormLook(TCustomForm* Form);
void DropKeptLooks();

// Covers Form (frozen) with what the screen shows of it, its old look,
// while Repaint thaws and paints it, and takes the cover away once the new
// look is complete on the screen: the screen never shows the form half
// painted. Repaint runs uncovered when the screen cannot be captured. The
// cover of a top-level form is put away afterwards, for the form's next
// repaint, shown but cut to an empty outline (it shows nothing and takes no
// input, and keeps its pixels' memory), and is freed with the form.
void RepaintUnderCover(TCustomForm* Form, const std::function<void()>& Repaint);

// Puts the whole of the top-level window Wnd, children included, on the
// screen as it has drawn it, at once (what it drew while covered never
// reached the screen).
void ShowWholeWindow(HWND Wnd);
// Readies the top-level window Wnd, not yet on the display, to go on it
// whole: every piece of its drawing passed on earlier has reached the
// display (where it was dropped, the window not being shown), and all its
// pixels are marked changed, so that the first drawing it passes on once
// shown is the whole window, never the last piece it painted alone.
void ReadyWholeWindowForDisplay(HWND Wnd);
// Copies Form's pixels onto Cover, a window over it of its size, inside
// Form's window region, and passes them on to the screen: the cover can
// then go without the screen showing anything but Form's look there.
// Outside the region the cover keeps what it showed (a picture of what
// lay behind a form that shows for the first time) or, with TakeOutline,
// takes Form's region first and the new pixels after the display has
// taken it (a form's old look under a new outline).
void PutNewLookOnCover(HWND Form, HWND Cover, bool TakeOutline = false);

// What the fade-in does besides painting, replaceable by tests: the pause
// between two frames, and a report of each frame's level.
struct TFadeHooks {
    std::function<void(DWORD Milliseconds)> Sleep;
    std::function<void(int Level)> Frame;
    // The screen capture: false makes it fail (tests of that path).
    std::function<bool(HDC Screen, HDC Into, const RECT& Window)> Capture;
};
TFadeHooks& FadeHooks();
