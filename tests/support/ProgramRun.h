#pragma once
// Runs one of the programs as a user does: started in a folder of its own,
// its main window awaited, then ended as a user ends it, and how it ended
// read back: the time until the main window showed, the exit code, the time
// from the close to the end of the process, and whether Wine's crash dialog
// (winedbg) came up. Other windows of the program can be opened before the
// close, as a user opens them, by messages posted from outside.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "framework/Bitmap.h"
#include "framework/Types.h"

namespace programrun {

enum class CloseBy {
    CloseButton,    // WM_SYSCOMMAND SC_CLOSE, as a click on the close button sends
    CloseMessage,   // WM_CLOSE to the main window alone, also when a modal window disabled it
    TaskKill,       // taskkill /PID without /F, which sends WM_CLOSE
    ClickOnCloseButton,   // the mouse moved to the close button and clicked there
    AltF4,                // Alt+F4 typed into the main window, made the foreground one
};
const char* NameOf(CloseBy How);

struct ProgramEnd {
    std::string Round;           // which start and which way of closing
    bool WindowShown = false;
    DWORD ShowMs = 0;            // from the start of the process to its main window shown
    bool Ended = false;          // within the bound
    bool EndedUnshown = false;   // the process ended by itself before its main window showed
    DWORD StartError = 0;        // the system's error when the process could not be started
    DWORD ExitCode = STILL_ACTIVE;
    DWORD CloseMs = 0;           // from the close to the end of the process
    bool CrashDialog = false;    // a winedbg process came up meanwhile
    bool OthersShown = true;     // the other windows asked for were open at the close
    bool CloseFound = true;      // for a click: the main window has a close button to click
    // For taskkill: why it sent no close (it could not be started, or ended
    // without saying it sent one); empty when it sent it.
    std::string CloseFailure;
    // The texts of the message boxes the program showed (each answered with
    // OK), from its start to its end.
    std::vector<std::string> Boxes;
    // The other windows open, then ended within the bound, with exit code 0
    // and no crash dialog.
    bool Clean() const
    {
        return WindowShown && OthersShown && CloseFailure.empty() && Ended && ExitCode == 0 && !CrashDialog;
    }
    std::string Describe() const;
};

// Other windows of the program open at the close: once the main window
// shows, Open asks the program for them (by posting to its windows), then
// a visible top-level window of the process of each class in Classes must
// come up before the main window is closed.
struct OtherWindows {
    std::string Name;   // for the round's description
    std::function<void(HWND Main)> Open;
    std::vector<std::wstring> Classes;
};

// The first descendant window of Parent of the window class Class, or
// whose text is Text; none when there is none.
HWND FindChildOfClass(HWND Parent, const wchar_t* Class);
HWND FindChildWithText(HWND Parent, const WideString& Text);
// Posts the click of a push button, or of the button at Index of a tool
// bar, to the parent as the control itself reports it (WM_COMMAND); the
// tool button's command is found by its index, so no pointer crosses the
// process boundary.
void PostButtonClick(HWND Button);
void PostToolButtonClick(HWND ToolBar, int Index);

// What a test looks at on the program's main window Main (of process
// ProcessId) once it shows, before it is closed.
using Inspection = std::function<void(HWND Main, DWORD ProcessId)>;

// While alive, the programs started keep their windows from the window
// manager (Wine's X11 driver "Managed" = "N" in the prefix's registry, read
// by each process as it starts), as the tests' own prefix does; the value
// the prefix had comes back after. For a picture of a window without a
// window manager, to hold a managed start against on the same display.
class UnmanagedStarts {
public:
    UnmanagedStarts();
    ~UnmanagedStarts();
    UnmanagedStarts(const UnmanagedStarts&) = delete;
    UnmanagedStarts& operator=(const UnmanagedStarts&) = delete;

private:
    HKEY FKey = nullptr;
    bool FHad = false;
    std::wstring FValue;
};

// The main window moved to a fixed place of the screen and made the
// foreground window, read from the screen once it has stopped changing
// (within 10 s): the window's rectangle and client top, and the screen's
// rows from Above rows over the window to its bottom, the window's width.
struct TitleLook {
    static constexpr int Above = 40;
    RECT Window{};
    int ClientTop = 0;   // rows of the window above its client area
    std::shared_ptr<TBitmap> Screen;
};
TitleLook LookOfTitle(HWND Main);

// A right click on the main window's title (a point its hit test calls
// the caption): a pop-up menu of the process opens, and the first entry,
// chosen with the arrow keys, opens a second one (a skin's title menu: its
// first entry "Available skins" lists the skins; the system menu's first
// entry opens nothing); Escape closes both. False with what went wrong in
// Error. A picture of the open menus goes to ScreenshotPath when given.
bool TitleMenuOpensItsFirstSubmenu(HWND Main, DWORD ProcessId, std::string& Error,
                                   const std::string& ScreenshotPath = {});

// Copies the named files from the programs' folder (build/win/bin) into
// Folder (with a trailing backslash); false when one could not be copied.
bool CopyProgram(const String& Folder, const std::vector<const char*>& Files);

// The test program's own visible top-level windows.
std::vector<HWND> OwnVisibleWindows();

// The test program's own visible top-level windows, hidden while alive and
// shown again (without activation) after. The fixtures make the programs'
// windows in the test program too, at the same place and with the same
// caption as the program started: shown, one of them could lie over the
// program's window on the screen (the X server's stacking need not follow
// the system's order of windows of two processes), and the screen would
// show its frame where the program's is looked at.
class OwnWindowsHidden {
public:
    OwnWindowsHidden();
    ~OwnWindowsHidden();
    OwnWindowsHidden(const OwnWindowsHidden&) = delete;
    OwnWindowsHidden& operator=(const OwnWindowsHidden&) = delete;

private:
    std::vector<HWND> FHidden;
};

// Starts Folder + Exe in Folder, waits up to StartBoundMs for its top-level
// window captioned Caption, ends it by How and waits up to EndBoundMs for the
// process to end. A process still running then, or held by a crash dialog,
// is ended by force, the dialog's winedbg with it. With Others, those
// windows are opened first (within StartBoundMs); with Inspect, it looks
// at the main window just before the close. The test program's own windows
// are hidden meanwhile (OwnWindowsHidden).
ProgramEnd StartAndClose(const String& Folder, const String& Exe, const wchar_t* Caption, CloseBy How,
                         DWORD StartBoundMs, DWORD EndBoundMs, const OtherWindows* Others = nullptr,
                         const Inspection& Inspect = {});

// The rounds a user's closes make: Rounds starts closed by First (the
// close button unless said otherwise), then TaskKillRounds ended with
// taskkill, each printed with its time. The window may take a minute to
// show on a loaded machine, the end 20 s. With Others, every round closes
// the program with those windows open.
std::vector<ProgramEnd> CloseRounds(const String& Folder, const String& Exe, const wchar_t* Caption, int Rounds,
                                    int TaskKillRounds, const OtherWindows* Others = nullptr,
                                    CloseBy First = CloseBy::CloseButton);

} // namespace programrun
