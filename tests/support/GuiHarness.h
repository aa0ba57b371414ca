#pragma once
// Drives real forms in GUI tests: pumps messages with a time bound, clicks
// and types through window messages, reads pixels back, answers message
// boxes, file dialogs, pop-up menus and modal forms from the test instead of
// blocking, and writes screenshots.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "framework/Application.h"
#include "framework/Bitmap.h"
#include "framework/Codepage.h"
#include "framework/FileDialogs.h"
#include "framework/Form.h"
#include "framework/Menus.h"

namespace gui {

// A form of the application at Bounds (screen coordinates); the test frees
// it, or the application at its end.
TForm* NewForm(const TRect& Bounds);
// A control of class T at Bounds on Parent, which owns it.
template <class T>
T* PlaceOn(TWinControl* Parent, const TRect& Bounds)
{
    auto* control = new T(Parent);
    control->SetParent(Parent);
    control->SetBounds(Bounds.left, Bounds.top, Bounds.right - Bounds.left, Bounds.bottom - Bounds.top);
    return control;
}

// Handles messages until Done() holds or BoundMs milliseconds passed;
// returns Done().
bool PumpUntil(const std::function<bool()>& Done, Cardinal BoundMs = 10000);
// Handles messages one at a time until Done() holds after one of them or
// BoundMs milliseconds passed; returns Done(). For a state that the next
// message may change again (a step of an animation): PumpUntil checks only
// after all the messages waiting, and on a loaded machine several timer
// ticks are waiting at once, so that it may see only the last step.
bool PumpEachUntil(const std::function<bool()>& Done, Cardinal BoundMs = 10000);
// Handles messages for Ms milliseconds.
void PumpFor(Cardinal Ms);
// Handles the messages that are waiting now, and the painting they cause.
void Settle();

// A left click in the middle of a control: BM_CLICK for a button, else a
// press and release at its centre sent to the window under it.
void Click(TControl* Control);
// A press and release of a mouse button at a point of the control's client area.
void ClickAt(TControl* Control, int X, int Y, TMouseButton Button = mbLeft);
// A key pressed and released, posted to the window with the focus and run
// through the message loop (so that dialog keys work as for the user).
void PressKey(Word Key);
// A key pressed and released with Alt held, through the system's input
// queue (as from the keyboard) to the foreground window, then the messages
// it causes handled.
void PressAltKey(Word Key);
// Characters typed into the window with the focus (936 text, as the
// literals of the tests are).
void TypeText(const String& Text);

// The client area of a window as it is on the screen.
std::unique_ptr<TBitmap> Capture(HWND Wnd);
// The whole window, frame included, as it is on the screen. Like Capture,
// read from the window's DC (which holds what Wine painted into the surface
// of its top-level window) once the painting waiting is done, not from the
// screen's DC: Wine passes the surface on to the X server only when the
// thread next waits for messages, so that the screen itself may still show
// an older picture for as long as the test goes on without waiting.
std::unique_ptr<TBitmap> CaptureFrame(HWND Wnd);
// The pixels of a control as its form shows them.
std::unique_ptr<TBitmap> CaptureControl(TControl* Control);
COLORREF PixelAt(TBitmap* Bitmap, int X, int Y);
// Pixels of the bitmap (within R) whose colour differs from Background.
int CountPixelsNot(TBitmap* Bitmap, COLORREF Background);
int CountPixelsNot(TBitmap* Bitmap, const TRect& R, COLORREF Background);
// Pixels of the bitmap within R (the part inside the bitmap) of exactly Colour.
int CountPixelsOf(TBitmap* Bitmap, const TRect& R, COLORREF Colour);
// The client area of a control as its paint handling draws it into a memory
// bitmap of the client's size (WM_PAINT with the bitmap's DC), not the screen.
std::unique_ptr<TBitmap> PaintClient(TWinControl* Control);

// The visible windows of the dialog class ("#32770": dialog boxes, message
// boxes, the common dialogs) of this thread, in the order the system lists
// them; the first of them, or none.
std::vector<HWND> VisibleDialogsOfThread();
HWND VisibleDialogOfThread();

// The rectangle of the window's menu-bar item at Position in window
// coordinates (the frame's top left corner at 0, 0); empty when the bar has
// no such item.
RECT MenuBarItemRect(HWND Wnd, UINT Position);

// The pixels of a rectangle of the screen, read from the screen's DC: what
// the X server shows, a window manager's decorations included, for windows
// of any process.
std::unique_ptr<TBitmap> CaptureScreen(const RECT& Area, TPixelFormat Format = TPixelFormat::pf32bit);
// The whole window, frame included, as the screen shows it (the screen's
// DC: what the display holds, not what the window has drawn and not yet
// passed on), in 24 bits.
std::unique_ptr<TBitmap> WindowOnScreen(HWND Wnd);
// The part R of a bitmap as a 24-bit bitmap of its own.
std::unique_ptr<TBitmap> Piece(TBitmap& From, const TRect& R);

// The close button of a window (any process's) as the screen shows it
// around At, a point where the window's hit test answers HTCLOSE: Rect, the
// screen rectangle that answers so; Pixels, how many of its pixels are
// clearly unlike the bare title bar on their row (the middle colour of the
// row from a third of the window's width to the button, where the title
// bar shows mostly itself). A frame without a visible close button shows
// the bare title bar there: few or none such pixels; a drawn close button
// shows its glyph. Visible: enough such pixels for a glyph a user sees.
struct CloseButtonLook {
    RECT Rect{};
    int Pixels = 0;
    bool Visible() const;
    std::string Describe() const;
};
CloseButtonLook LookAtCloseButton(HWND Wnd, POINT At);
// For a close button that does not show: the whole screen saved as
// close-button-not-shown-<Name>.png in the screenshot folder, and a text
// naming that file and the visible top-level windows above Wnd (class,
// process, rectangle, whether enabled), topmost first.
std::string CloseButtonNotShown(HWND Wnd, const std::string& Name);

// Writes a PNG of the window as it is on the screen (frame included),
// taken with BitBlt from the screen DC. The PNG is written by the test
// itself (stored deflate blocks), so no image tool is needed in the Wine
// process; Path is a Windows path (Z:\... reaches the Unix file system).
void SaveScreenshot(HWND Wnd, const std::string& Path);
void SaveScreenshot(TCustomForm* Form, const std::string& Path);
// The same of a rectangle of the screen (a window with its open menus).
void SaveScreenshot(const RECT& Area, const std::string& Path);
// A bitmap as a PNG file.
void SavePng(TBitmap* Bitmap, const std::string& Path);
// The build tree's screenshots folder as a Windows path ending in a
// backslash (build/win/tests/ -> build/screenshots/), made when missing.
String ScreenshotFolder();
// A file of that name in the test program's own folder (Wine's path), where
// the tests without a screenshots folder leave their pictures.
std::string BesideProgram(const std::string& Name);

// 936 text as UTF-8, for the messages of failing checks.
std::string Utf8(const String& Text);

// While alive, message boxes are answered with Answer (IDOK by default)
// and recorded.
class MessageBoxAnswers {
public:
    explicit MessageBoxAnswers(int Answer = IDOK);
    ~MessageBoxAnswers();
    MessageBoxAnswers(const MessageBoxAnswers&) = delete;
    MessageBoxAnswers& operator=(const MessageBoxAnswers&) = delete;

    struct Box {
        String Text;
        String Caption;
        UINT Flags;
    };
    std::vector<Box> Boxes;
    int Answer;

private:
    TMessageBoxHook FSaved;
};

// While alive, each modal form runs Script once it is shown; a form still
// modal BoundMs after that is ended with mrAbort and counted in TimedOut,
// so that a failing test never hangs. The watchdog is a timer on the modal
// form that stops when the run ends, and at the latest with this object.
class ModalScript {
public:
    explicit ModalScript(std::function<void(TCustomForm* Form)> Script, Cardinal BoundMs = 5000);
    ~ModalScript();
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    int Shown = 0;
    int TimedOut = 0;

private:
    static void CALLBACK Watchdog(HWND Wnd, UINT Msg, UINT_PTR Id, DWORD Time);

    std::function<void(TCustomForm*)> FScript;
    Cardinal FBoundMs;
    std::map<HWND, Cardinal> FStarted;   // watched modal windows and the start of their run
};

// While alive, a modal loop of this thread that the system runs (a popup
// menu, a dialog box, a message box) and that is still running BoundMs after
// this was made is ended, so that a test whose own way of closing it failed
// fails instead of hanging: from a thread timer, each tick after the bound
// ends the open menu (EndMenu) and cancels the thread's visible dialog boxes,
// until this object goes (after the modal call returned). Fired() tells that
// it had to.
class ModalBound {
public:
    explicit ModalBound(Cardinal BoundMs);
    ~ModalBound();
    ModalBound(const ModalBound&) = delete;
    ModalBound& operator=(const ModalBound&) = delete;

    bool Fired() const { return FFired; }

private:
    static void CALLBACK Tick(HWND Wnd, UINT Msg, UINT_PTR Id, DWORD Time);

    Cardinal FStarted;
    Cardinal FBoundMs;
    bool FFired = false;
    UINT_PTR FTimer;
};

// While alive, file dialogs are answered by Answer, which may set FileName.
class FileDialogAnswers {
public:
    explicit FileDialogAnswers(TFileDialogHook Answer);
    ~FileDialogAnswers();
    FileDialogAnswers(const FileDialogAnswers&) = delete;
    FileDialogAnswers& operator=(const FileDialogAnswers&) = delete;
};

// While alive, pop-up menus are answered by Answer (which sees the built
// Win32 menu and returns the command to click, or 0).
class PopupMenuAnswers {
public:
    explicit PopupMenuAnswers(TPopupMenuHook Answer);
    ~PopupMenuAnswers();
    PopupMenuAnswers(const PopupMenuAnswers&) = delete;
    PopupMenuAnswers& operator=(const PopupMenuAnswers&) = delete;
};

// Menu entries of a built Win32 menu, for checks: caption (UTF-8) and state.
struct MenuEntry {
    std::string Caption;
    UINT Command;
    bool Grayed;
    bool Checked;
};
std::vector<MenuEntry> MenuEntries(HMENU Menu);

} // namespace gui

// A message box that no test answers would wait for a click until the test
// program's time-out. While no MessageBoxAnswers (or a test's own hook) is
// in place, every message box is answered with IDOK and fails the running
// test with its text. Every test program that includes this header
// registers it; it is defined here, not in GuiHarness.cpp, because the
// support library is built without the test framework's headers.
#if __has_include(<gtest/gtest.h>)
#include <gtest/gtest.h>

namespace gui {

// Parks the real cursor in the screen's far corner, away from every window a
// test makes (they open at the screen's top left).
inline void ParkCursor()
{
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
}

class UnexpectedMessageBoxes : public ::testing::Environment {
public:
    void SetUp() override
    {
        // The display is shared by the test programs one after another:
        // where an earlier program left the cursor must never land over this
        // program's windows.
        ParkCursor();
        Application->MessageBoxHook = [](const String& Text, const String& Caption, UINT) {
            ADD_FAILURE() << "unexpected message box \"" << StrToUtf8(Caption) << "\": " << StrToUtf8(Text);
            return IDOK;
        };
    }
    void TearDown() override { Application->MessageBoxHook = nullptr; }
};

inline ::testing::Environment* const UnexpectedMessageBoxesEnvironment =
    ::testing::AddGlobalTestEnvironment(new UnexpectedMessageBoxes);

// Each case starts with the cursor parked as well: a case that clicked or
// moved the mouse leaves it where the next case's window may show a button,
// which would then be drawn hot, so that a case's pictures depended on which
// cases ran before it.
class ParkCursorEachCase : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { ParkCursor(); }
};

inline const bool ParkCursorEachCaseRegistered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ParkCursorEachCase);
    return true;
}();

} // namespace gui
#endif
