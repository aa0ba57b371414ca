#include "tests/support/ProgramRun.h"

#include <commctrl.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "framework/Application.h"
#include "framework/Codepage.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/RealInput.h"

namespace programrun {
namespace {

// The winedbg processes running now: Wine starts one for a program's
// unhandled exception, and it shows the crash dialog.
std::set<DWORD> WinedbgProcesses()
{
    std::set<DWORD> found;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return found;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        if (_wcsicmp(entry.szExeFile, L"winedbg.exe") == 0)
            found.insert(entry.th32ProcessID);
    CloseHandle(snapshot);
    return found;
}

std::set<DWORD> NewSince(const std::set<DWORD>& Before)
{
    std::set<DWORD> added;
    for (DWORD pid : WinedbgProcesses())
        if (Before.count(pid) == 0)
            added.insert(pid);
    return added;
}

void TerminateById(DWORD Pid)
{
    if (HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, Pid)) {
        TerminateProcess(process, 1);
        CloseHandle(process);
    }
}

WideString WindowText(HWND Wnd)
{
    wchar_t text[256] = {};
    GetWindowTextW(Wnd, text, 256);
    return text;
}

WideString WindowClass(HWND Wnd)
{
    wchar_t name[256] = {};
    GetClassNameW(Wnd, name, 256);
    return name;
}

using WindowMatch = std::function<bool(HWND Wnd)>;

// The visible top-level window of a process that Match accepts, or none.
HWND FindProcessWindow(DWORD ProcessId, const WindowMatch& Match)
{
    struct Search {
        DWORD Pid;
        const WindowMatch* Match;
        HWND Found;
    } search{ProcessId, &Match, nullptr};
    EnumWindows(
        [](HWND Wnd, LPARAM Param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(Param);
            DWORD pid = 0;
            GetWindowThreadProcessId(Wnd, &pid);
            if (pid != s->Pid || !IsWindowVisible(Wnd) || !(*s->Match)(Wnd))
                return TRUE;
            s->Found = Wnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

// The first descendant of Parent that Match accepts, or none.
HWND FindChild(HWND Parent, const WindowMatch& Match)
{
    struct Search {
        const WindowMatch* Match;
        HWND Found;
    } search{&Match, nullptr};
    EnumChildWindows(
        Parent,
        [](HWND Wnd, LPARAM Param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(Param);
            if (!(*s->Match)(Wnd))
                return TRUE;
            s->Found = Wnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

// Starts a process; Wine can fail to start one on a loaded machine (its
// server busy with the last one's end), so a few tries, each failure printed
// under Name. The system's error of the last try, or 0 when it started.
DWORD StartProcess(const wchar_t* Exe, WideString Line, const wchar_t* Folder, DWORD Flags, const String& Name,
                   PROCESS_INFORMATION& Pi)
{
    STARTUPINFOW si{};
    si.cb = sizeof si;
    for (int attempt = 1;; ++attempt) {
        if (CreateProcessW(Exe, Line.data(), nullptr, nullptr, FALSE, Flags, nullptr, Folder, &si, &Pi))
            return 0;
        const DWORD error = GetLastError();
        std::printf("%s could not be started (try %d of 3): error %lu\n", Name.c_str(), attempt, error);
        if (attempt == 3)
            return error;
        Sleep(1000);
    }
}

// Runs taskkill without /F on the process and waits for it within the
// bound; an empty text when it ran and said that it sent the close (exit
// code 0), else what went wrong. Without that nothing asked the program to
// close, and its still running after the bound says nothing of the program.
std::string TaskKill(DWORD ProcessId, DWORD BoundMs)
{
    PROCESS_INFORMATION pi{};
    if (const DWORD error = StartProcess(nullptr, L"taskkill.exe /PID " + std::to_wstring(ProcessId), nullptr,
                                         CREATE_NO_WINDOW, "taskkill.exe", pi))
        return "taskkill could not be started (error " + std::to_string(error) + ")";
    CloseHandle(pi.hThread);
    DWORD code = STILL_ACTIVE;
    const bool ended = WaitForSingleObject(pi.hProcess, BoundMs) == WAIT_OBJECT_0;
    if (ended)
        GetExitCodeProcess(pi.hProcess, &code);
    else
        TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hProcess);
    if (!ended)
        return "taskkill did not end within " + std::to_string(BoundMs) + " ms";
    // 128: it found no top-level window of the process to send the close to.
    return code == 0 ? std::string{} : "taskkill ended with exit code " + std::to_string(code) + " (no close sent)";
}

// Makes Main the foreground window and waits (up to BoundMs, asking again
// every half second, Between at each step) until its own thread has taken
// it as its active window: keys pressed before that reach no window of the
// program (the system drops input that finds neither a focus nor an active
// window in the foreground thread), which a loaded machine shows.
bool BringToFront(HWND Main, DWORD BoundMs, const std::function<void()>& Between)
{
    const DWORD thread = GetWindowThreadProcessId(Main, nullptr);
    const DWORD start = GetTickCount();
    DWORD asked = 0;
    for (bool first = true;; first = false) {
        if (first || GetTickCount() - asked >= 500) {
            SetForegroundWindow(Main);
            asked = GetTickCount();
        }
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        if (GetForegroundWindow() == Main && GetGUIThreadInfo(thread, &info) && info.hwndActive == Main)
            return true;
        if (GetTickCount() - start >= BoundMs)
            return false;
        if (Between)
            Between();
        Sleep(20);
    }
}

// Ends the program as a user does (How); false when a click found no close
// button to click. What kept taskkill from sending the close goes to
// Failure. While it waits for the close button to show, Between
// runs at each step (the program's message boxes are answered there).
bool Close(HWND Main, DWORD ProcessId, CloseBy How, DWORD BoundMs, const std::function<void()>& Between,
           std::string& Failure)
{
    switch (How) {
    case CloseBy::ClickOnCloseButton: {
        // Above every other window (the test's own among them), so that the
        // click lands on it.
        SetWindowPos(Main, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        BringToFront(Main, 10000, Between);
        Sleep(200);
        POINT at{};
        if (!gui::CloseButtonPoint(Main, at) || GetAncestor(WindowFromPoint(at), GA_ROOT) != Main)
            return false;
        // A close button the user sees there, not only one the hit test
        // knows: on a loaded machine the program repaints its frame after it
        // is brought to the top some time later, so the screen is read again
        // for a while before the button counts as not shown.
        gui::CloseButtonLook look = gui::LookAtCloseButton(Main, at);
        DWORD waited = 0;
        for (; !look.Visible() && waited < 10000; waited += 100) {
            Between();
            Sleep(100);
            look = gui::LookAtCloseButton(Main, at);
        }
        std::printf("%s, after %lu ms\n", look.Describe().c_str(), waited);
        if (!look.Visible()) {
            std::printf("%s\n", gui::CloseButtonNotShown(Main, std::to_string(ProcessId)).c_str());
            return false;
        }
        // The program sees the mouse arrive before the button goes down.
        gui::MoveMouseTo(at);
        Sleep(200);
        gui::LeftButton(true);
        Sleep(50);
        gui::LeftButton(false);
        break;
    }
    case CloseBy::AltF4:
        // Keys go to the active window: typed into another window they
        // would close nothing, and the program would be taken for one that
        // ignores them. A loaded machine can take a while to activate it.
        if (!BringToFront(Main, 30000, Between)) {
            Failure = "the window did not become the active one within 30 s";
            return true;
        }
        Sleep(200);
        gui::KeyInput(VK_MENU, true);
        gui::KeyInput(VK_F4, true);
        gui::KeyInput(VK_F4, false);
        gui::KeyInput(VK_MENU, false);
        break;
    case CloseBy::CloseButton: PostMessageW(Main, WM_SYSCOMMAND, SC_CLOSE, 0); break;
    case CloseBy::CloseMessage: PostMessageW(Main, WM_CLOSE, 0, 0); break;
    case CloseBy::TaskKill: Failure = TaskKill(ProcessId, BoundMs); break;
    }
    return true;
}

// Answers with OK each message box (dialog class "#32770") that the process
// shows, keeping its text.
void AnswerBoxes(DWORD ProcessId, std::set<HWND>& Answered, std::vector<std::string>& Texts)
{
    const HWND box = FindProcessWindow(ProcessId, [](HWND Wnd) { return WindowClass(Wnd) == L"#32770"; });
    if (box == nullptr || !Answered.insert(box).second)
        return;
    WideString text;
    FindChild(box, [&](HWND Wnd) {
        if (WindowClass(Wnd) == L"Static")
            text += WindowText(Wnd);
        return false;
    });
    Texts.push_back(WideToStr(text));
    PostMessageW(box, WM_COMMAND, IDOK, 0);
}

// The visible pop-up menu windows ("#32768") of a process.
int OpenMenus(DWORD ProcessId)
{
    struct Count {
        DWORD Pid;
        int N;
    } count{ProcessId, 0};
    EnumWindows(
        [](HWND Wnd, LPARAM Param) -> BOOL {
            auto* c = reinterpret_cast<Count*>(Param);
            DWORD pid = 0;
            GetWindowThreadProcessId(Wnd, &pid);
            if (pid == c->Pid && IsWindowVisible(Wnd) && WindowClass(Wnd) == L"#32768")
                ++c->N;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count.N;
}

// Waits (by the clock, up to BoundMs) until Done holds; returns whether it did.
bool WaitUntil(const std::function<bool()>& Done, DWORD BoundMs)
{
    const DWORD start = GetTickCount();
    while (!Done()) {
        if (GetTickCount() - start >= BoundMs)
            return false;
        Sleep(50);
    }
    return true;
}

bool SamePixels(TBitmap* A, TBitmap* B)
{
    if (A->Width() != B->Width() || A->Height() != B->Height())
        return false;
    for (int y = 0; y < A->Height(); ++y)
        for (int x = 0; x < A->Width(); ++x)
            if (gui::PixelAt(A, x, y) != gui::PixelAt(B, x, y))
                return false;
    return true;
}

void RightButton(bool Down)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = Down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP;
    SendInput(1, &input, sizeof(input));
}

void PressKey(WORD Key)
{
    gui::KeyInput(Key, true);
    gui::KeyInput(Key, false);
}

const wchar_t X11DriverKey[] = L"Software\\Wine\\X11 Driver";

} // namespace

UnmanagedStarts::UnmanagedStarts()
{
    if (RegCreateKeyExW(HKEY_CURRENT_USER, X11DriverKey, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &FKey,
                        nullptr) != ERROR_SUCCESS) {
        FKey = nullptr;
        return;
    }
    wchar_t value[64] = {};
    DWORD size = sizeof value - sizeof(wchar_t);
    DWORD type = 0;
    FHad = RegQueryValueExW(FKey, L"Managed", nullptr, &type, reinterpret_cast<BYTE*>(value), &size) == ERROR_SUCCESS &&
           type == REG_SZ;
    FValue = value;
    RegSetValueExW(FKey, L"Managed", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"N"), 2 * sizeof(wchar_t));
}

UnmanagedStarts::~UnmanagedStarts()
{
    if (FKey == nullptr)
        return;
    if (FHad)
        RegSetValueExW(FKey, L"Managed", 0, REG_SZ, reinterpret_cast<const BYTE*>(FValue.c_str()),
                       static_cast<DWORD>((FValue.size() + 1) * sizeof(wchar_t)));
    else
        RegDeleteValueW(FKey, L"Managed");
    RegCloseKey(FKey);
}

TitleLook LookOfTitle(HWND Main)
{
    TitleLook look;
    // The mouse away from where the window goes (first, so that the window
    // does not come under it), so that no title button shows its hover look
    // in one picture and not in another.
    gui::MoveMouseTo(POINT{GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1});
    Sleep(100);
    // Below the screen's top by more than the rows looked at above it.
    SetWindowPos(Main, nullptr, 120, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    BringToFront(Main, 10000, nullptr);
    const auto read = [&] {
        GetWindowRect(Main, &look.Window);
        POINT client{0, 0};
        ClientToScreen(Main, &client);
        look.ClientTop = client.y - look.Window.top;
        RECT area = look.Window;
        area.top -= TitleLook::Above;
        return std::shared_ptr<TBitmap>(gui::CaptureScreen(area));
    };
    // Steady: two readings 300 ms apart alike.
    std::shared_ptr<TBitmap> last = read();
    WaitUntil(
        [&] {
            Sleep(300);
            std::shared_ptr<TBitmap> now = read();
            const bool steady = SamePixels(now.get(), last.get());
            last = now;
            return steady;
        },
        10000);
    look.Screen = last;
    return look;
}

bool TitleMenuOpensItsFirstSubmenu(HWND Main, DWORD ProcessId, std::string& Error, const std::string& ScreenshotPath)
{
    RECT w{};
    GetWindowRect(Main, &w);
    POINT at{};
    bool found = false;
    for (int y = w.top + 2; y < w.top + 48 && y < w.bottom && !found; y += 2) {
        DWORD_PTR hit = 0;
        const int x = w.left + (w.right - w.left) / 3;
        if (SendMessageTimeoutW(Main, WM_NCHITTEST, 0, MAKELPARAM(x, y), SMTO_ABORTIFHUNG, 2000, &hit) &&
            hit == HTCAPTION) {
            at = POINT{x, y};
            found = true;
        }
    }
    if (!found) {
        Error = "no point of the title answers as the caption";
        return false;
    }
    BringToFront(Main, 10000, nullptr);
    Sleep(200);
    gui::MoveMouseTo(at);
    Sleep(200);
    RightButton(true);
    Sleep(50);
    RightButton(false);
    if (!WaitUntil([&] { return OpenMenus(ProcessId) >= 1; }, 10000)) {
        Error = "a right click on the title opened no menu of the program";
        return false;
    }
    PressKey(VK_DOWN);
    PressKey(VK_RIGHT);
    const bool second = WaitUntil([&] { return OpenMenus(ProcessId) >= 2; }, 10000);
    if (!ScreenshotPath.empty()) {
        RECT area = w;
        area.right = std::min<LONG>(GetSystemMetrics(SM_CXSCREEN), area.right + 300);
        gui::SaveScreenshot(area, ScreenshotPath);
    }
    PressKey(VK_ESCAPE);
    PressKey(VK_ESCAPE);
    const bool closed = WaitUntil([&] { return OpenMenus(ProcessId) == 0; }, 10000);
    if (!second)
        Error = "the title menu's first entry opened no second menu";
    else if (!closed)
        Error = "Escape left the title menu open";
    return second && closed;
}

HWND FindChildOfClass(HWND Parent, const wchar_t* Class)
{
    return FindChild(Parent, [&](HWND Wnd) { return _wcsicmp(WindowClass(Wnd).c_str(), Class) == 0; });
}

HWND FindChildWithText(HWND Parent, const WideString& Text)
{
    return FindChild(Parent, [&](HWND Wnd) { return WindowText(Wnd) == Text; });
}

void PostButtonClick(HWND Button)
{
    if (Button == nullptr)
        return;
    PostMessageW(GetParent(Button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(Button), BN_CLICKED),
                 reinterpret_cast<LPARAM>(Button));
}

void PostToolButtonClick(HWND ToolBar, int Index)
{
    if (ToolBar == nullptr || Index < 0)
        return;
    // Each question is answered within a second, or the search ends.
    auto indexOf = [&](UINT Command) {
        DWORD_PTR index = static_cast<DWORD_PTR>(-1);
        if (!SendMessageTimeoutW(ToolBar, TB_COMMANDTOINDEX, Command, 0, SMTO_ABORTIFHUNG, 1000, &index))
            return -2;
        return static_cast<int>(static_cast<LRESULT>(index));
    };
    for (UINT command = 0; command <= 0xFFFF; ++command) {
        const int index = indexOf(command);
        if (index == -2)
            return;
        if (index == Index) {
            PostMessageW(GetParent(ToolBar), WM_COMMAND, MAKEWPARAM(command, BN_CLICKED),
                         reinterpret_cast<LPARAM>(ToolBar));
            return;
        }
    }
}

const char* NameOf(CloseBy How)
{
    switch (How) {
    case CloseBy::CloseButton: return "the close button";
    case CloseBy::CloseMessage: return "WM_CLOSE";
    case CloseBy::TaskKill: return "taskkill";
    case CloseBy::ClickOnCloseButton: return "a click on the close button";
    case CloseBy::AltF4: return "Alt+F4";
    }
    return "an unknown way";
}

std::string ProgramEnd::Describe() const
{
    std::string boxes;
    for (const std::string& box : Boxes)
        boxes += (boxes.empty() ? ", message boxes: \"" : "; \"") + box + "\"";
    if (!WindowShown)
        return Round +
               (StartError != 0 ? ": the process could not be started (error " + std::to_string(StartError) + ")"
                : CrashDialog    ? ": crash dialog before the main window showed"
                : EndedUnshown ? ": the process ended with exit code " + std::to_string(ExitCode) +
                                     " before its main window showed (after " + std::to_string(ShowMs) + " ms)"
                               : ": the main window did not show") +
               boxes;
    if (!CloseFailure.empty())
        return Round + ": no close sent, " + CloseFailure + boxes;
    std::string text = Round + ": " + (Ended ? "ended after " + std::to_string(CloseMs) + " ms with exit code " + std::to_string(ExitCode)
                             : "still running " + std::to_string(CloseMs) + " ms after the close");
    if (!OthersShown)
        text += ", its other windows never opened";
    if (!CloseFound)
        text += ", no close button to click (none answers the hit test, or none shows there)";
    if (CrashDialog)
        text += ", with Wine's crash dialog";
    return text + boxes;
}

bool CopyProgram(const String& Folder, const std::vector<const char*>& Files)
{
    const String bin = Application->ExePath() + "..\\bin\\";
    for (const char* file : Files)
        if (!CopyFileW(StrToWide(bin + file).c_str(), StrToWide(Folder + file).c_str(), FALSE))
            return false;
    return true;
}

std::vector<HWND> OwnVisibleWindows()
{
    std::vector<HWND> windows;
    EnumWindows(
        [](HWND Wnd, LPARAM Param) -> BOOL {
            DWORD pid = 0;
            GetWindowThreadProcessId(Wnd, &pid);
            if (pid == GetCurrentProcessId() && IsWindowVisible(Wnd))
                reinterpret_cast<std::vector<HWND>*>(Param)->push_back(Wnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    return windows;
}

OwnWindowsHidden::OwnWindowsHidden() : FHidden(OwnVisibleWindows())
{
    for (HWND wnd : FHidden)
        ShowWindow(wnd, SW_HIDE);
    gui::Settle();
}

OwnWindowsHidden::~OwnWindowsHidden()
{
    for (HWND wnd : FHidden)
        if (IsWindow(wnd))
            ShowWindow(wnd, SW_SHOWNA);
    gui::Settle();
}

ProgramEnd StartAndClose(const String& Folder, const String& Exe, const wchar_t* Caption, CloseBy How,
                         DWORD StartBoundMs, DWORD EndBoundMs, const OtherWindows* Others, const Inspection& Inspect)
{
    ProgramEnd end;
    const OwnWindowsHidden hidden;
    const std::set<DWORD> before = WinedbgProcesses();
    const WideString exe = StrToWide(Folder + Exe);
    WideString line = L"\"" + exe + L"\"";
    PROCESS_INFORMATION pi{};
    const DWORD started = GetTickCount();
    end.StartError = StartProcess(exe.c_str(), line, StrToWide(Folder).c_str(), 0, Exe, pi);
    if (end.StartError != 0)
        return end;
    CloseHandle(pi.hThread);

    std::set<HWND> answered;
    // Waits in steps, answering the program's message boxes, until Done
    // holds, the process ends, a crash dialog comes up or the bound passes;
    // returns whether Done held.
    auto waitFor = [&](auto Done, DWORD BoundMs) {
        const DWORD start = GetTickCount();
        for (;;) {
            // Read before Done, so that a process ending in between is not
            // taken for one that ended without Done holding.
            const bool processEnded = WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0;
            AnswerBoxes(pi.dwProcessId, answered, end.Boxes);
            if (Done())
                return true;
            if (!NewSince(before).empty()) {
                end.CrashDialog = true;
                return false;
            }
            if (processEnded || GetTickCount() - start >= BoundMs)
                return false;
            Sleep(20);
        }
    };
    HWND main = nullptr;
    end.WindowShown = waitFor(
        [&] {
            main = FindProcessWindow(pi.dwProcessId, [&](HWND Wnd) { return WindowText(Wnd) == Caption; });
            return main != nullptr;
        },
        StartBoundMs);
    end.ShowMs = GetTickCount() - started;
    end.EndedUnshown = !end.WindowShown && WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0;
    if (end.WindowShown && Others != nullptr) {
        Others->Open(main);
        end.OthersShown = waitFor(
            [&] {
                for (const std::wstring& name : Others->Classes)
                    if (!FindProcessWindow(pi.dwProcessId, [&](HWND Wnd) { return WindowClass(Wnd) == name; }))
                        return false;
                return true;
            },
            StartBoundMs);
    }
    if (end.WindowShown && end.OthersShown && Inspect)
        Inspect(main, pi.dwProcessId);
    if (end.WindowShown && end.OthersShown) {
        const DWORD start = GetTickCount();
        const std::size_t boxes = end.Boxes.size();
        end.CloseFound = Close(
            main, pi.dwProcessId, How, EndBoundMs, [&] { AnswerBoxes(pi.dwProcessId, answered, end.Boxes); },
            end.CloseFailure);
        if (end.Boxes.size() > boxes)
            std::printf("a message box answered while the close button was awaited\n");
        // A close that was never sent is not waited for.
        end.Ended = end.CloseFailure.empty() &&
                    waitFor([&] { return WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0; }, EndBoundMs);
        end.CloseMs = GetTickCount() - start;
        end.CrashDialog = end.CrashDialog || !NewSince(before).empty();
    }
    if (WaitForSingleObject(pi.hProcess, 0) != WAIT_OBJECT_0)
        TerminateProcess(pi.hProcess, 1);
    WaitForSingleObject(pi.hProcess, EndBoundMs);
    GetExitCodeProcess(pi.hProcess, &end.ExitCode);
    CloseHandle(pi.hProcess);
    for (DWORD pid : NewSince(before))
        TerminateById(pid);
    return end;
}

std::vector<ProgramEnd> CloseRounds(const String& Folder, const String& Exe, const wchar_t* Caption, int Rounds,
                                    int TaskKillRounds, const OtherWindows* Others, CloseBy First)
{
    std::vector<ProgramEnd> ends;
    for (int i = 0; i < Rounds + TaskKillRounds; ++i) {
        const CloseBy how = i < Rounds ? First : CloseBy::TaskKill;
        ProgramEnd end = StartAndClose(Folder, Exe, Caption, how, 60000, 20000, Others);
        end.Round = Exe + " start " + std::to_string(i + 1) + ", closed by " + NameOf(how);
        if (Others != nullptr)
            end.Round += " with " + Others->Name + " open";
        std::printf("%s\n", end.Describe().c_str());
        ends.push_back(end);
    }
    return ends;
}

} // namespace programrun
