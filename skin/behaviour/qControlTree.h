#pragma once
// Routines over trees of controls and windows: sending the skin command
// message to a control or a window, asking whether one is skinned,
// repainting and telling the children after a change, painting a whole
// control tree into a bitmap, painting a form's window-less controls over
// its cache, a few layout queries, and the fade-in of a form when it is
// shown (a temporary window over the form blends from the screen behind it
// to the form's image).

#include <functional>
#include <vector>

#include "framework/Bitmap.h"
#include "framework/CustomControl.h"
#include "framework/Messages.h"

class TCustomForm;

// SetWindowTheme of the visual-styles library, bound when the engine starts;
// nullptr when the library or the entry is missing.
using TSetWindowThemeEntry = HRESULT(WINAPI*)(HWND, LPCWSTR, LPCWSTR);
extern TSetWindowThemeEntry SetWindowThemeEntry;
// Whether visual styles are in use for this program now.
bool VisualStylesInUse();
// Whether Wnd holds theme data of the visual styles now (GetWindowTheme):
// a window that opened none draws nothing themed yet.
bool WindowHasVisualStyle(HWND Wnd);

// SendMessage(Wnd, SM_ZORVIKCMD, MAKELONG(Flag, SubCommand), LParam); 0 for no window.
LRESULT SendSkinCommand(HWND Wnd, int SubCommand, LPARAM LParam, int Flag = 0);
// To a windowed control by its handle (0 without a handle or while it is
// destroyed), to a window-less one through its window procedure.
LRESULT SendControlCommand(TControl* Control, int SubCommand, LPARAM LParam, int Flag = 0);
// Whether Control answers SubCommand with 1: through its window procedure
// (the lParam field), else by SendMessage (the result).
bool ControlHandlesCommand(TWinControl* Control, int SubCommand);
bool WindowHandlesCommand(HWND Wnd, int SubCommand);
// Sub-command 25 with the control to its parent form.
void AnnounceToForm(TControl* Control);

// Sub-command 6 to every child control, or to every child window.
void RepaintChildControls(TWinControl* Control);
void RepaintChildWindows(const std::vector<HWND>& Children);
// The child windows of Wnd, top of the z-order first when walked. Each step
// of a walk asks Wine's server, so a paint asks once and hands the list on;
// the list of the last call for Wnd is checked with two questions and given
// again while Wnd has the same children (their order among themselves may
// have changed since).
std::vector<HWND> ChildWindows(HWND Wnd);
// Hands a skin-change message down to the skinned parts of a tree.
void BroadcastToChildControls(TWinControl* Control, TMessage& Message);
// The background colour of Control, into ExchangeColor (RGB).
void QueryControlColor(TWinControl* Control);

// Paints Control and its windowed children into Bmp (a picture of a form).
void PaintControlTree(TBitmap* Bmp, TControl* Control);
// Paints the window-less controls of Form (a form or any skinned control
// that holds some) over its cache onto DC at Offset.
void PaintGraphicControls(HDC DC, TWinControl* Form, TPoint Offset);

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
// takes Form's region first, once the display has it the new pixels (a
// form's old look under a new outline).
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

bool ControlIsReady(TControl* Control);
TCustomForm* GetOwnerForm(TComponent* Component);
UINT TextAlignFlags(TControl* Control, TAlignment Alignment);
void GetClientRectInWindow(HWND Wnd, TRect& R);
int AlignedControlsSize(TWinControl* Control, TAlign Alignment, bool IncludeWindowless);
void GetWorkArea(TRect& R);
