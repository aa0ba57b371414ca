/*
 * A single static application object runs the main thread's message loop: ProcessMessage takes one
 * message and offers it to OnMessage, then ControlMessageFilter, dispatching it only when neither
 * handled it. HandleMessage runs the idle hooks and sleeps only when the queue was empty, and Run
 * repeats it until a WM_QUIT or Terminate sets the terminated flag. Exceptions caught at callback
 * boundaries are wrapped as Exception and go to OnException or a message box. The title and paths
 * come from the executable's module file name.
 */
#include "framework/Application.h"

#include <exception>

#include "framework/Codepage.h"
#include "framework/SystemMessageBox.h"

namespace {

TApplication instance;

} // namespace

TApplication* const Application = &instance;

TApplication::TApplication() : TComponent(nullptr)
{
}

TApplication::~TApplication()
{
    // The forms go first: while they are freed they may still unhook
    // themselves from the application window.
    Destroying();
    // The owned components are freed while the application window still exists, so they can still
    // unhook themselves from it.
    DestroyComponents();
    if (FHandle != nullptr)
        DestroyWindow(FHandle);
}

bool TApplication::ProcessMessage(MSG& Msg)
{
    if (!PeekMessageW(&Msg, nullptr, 0, 0, PM_REMOVE))
        return false;
    // A quit message is consumed here and is never dispatched.
    if (Msg.message == WM_QUIT) {
        FTerminated = true;
        return true;
    }
    bool handled = false;
    if (OnMessage)
        handled = GuardCallback([&] { return OnMessage(Msg); }, false);
    if (!handled && ControlMessageFilter)
        handled = GuardCallback([&] { return ControlMessageFilter(Msg); }, false);
    if (!handled) {
        TranslateMessage(&Msg);
        DispatchMessageW(&Msg);
    }
    return true;
}

void TApplication::ProcessMessages()
{
    MSG msg;
    while (ProcessMessage(msg)) {
    }
}

void TApplication::HandleMessage()
{
    MSG msg;
    if (!ProcessMessage(msg)) {
        if (IdleHook)
            GuardCallback([&] { IdleHook(); });
        if (OnIdle)
            GuardCallback([&] { OnIdle(this); });
        // The loop sleeps for new input only when nothing has asked it to end.
        if (!FTerminated)
            WaitMessage();
    }
}

void TApplication::Run()
{
    while (!FTerminated)
        HandleMessage();
}

void TApplication::Terminate()
{
    FTerminated = true;
    PostQuitMessage(0);
}

void TApplication::ResetTerminated()
{
    FTerminated = false;
    MSG msg;
    // Quit messages already posted are removed, so that the next Run does not end at once.
    while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

void TApplication::HandleException(TObject* Sender)
{
    if (!std::current_exception())
        return;
    // Nothing may leave this function: it runs at callback boundaries.
    try {
        try {
            // The current exception is rethrown so that the handlers below can sort it by type.
            throw;
        } catch (const Exception& e) {
            if (OnException)
                OnException(Sender, e);
            else
                ShowException(e);
        } catch (const std::exception& e) {
            const Exception wrapped(e.what());
            if (OnException)
                OnException(Sender, wrapped);
            else
                ShowException(wrapped);
        } catch (...) {
            const Exception wrapped("Unknown exception");
            if (OnException)
                OnException(Sender, wrapped);
            else
                ShowException(wrapped);
        }
    } catch (...) {
    }
}

void TApplication::ShowException(const Exception& E)
{
    MessageBox(E.Message, TitleText(), MB_OK | MB_ICONSTOP);
}

int TApplication::MessageBox(const String& Text, const String& Caption, UINT Flags)
{
    if (MessageBoxHook)
        return MessageBoxHook(Text, Caption, Flags);
    return SystemMessageBox(GetActiveWindow(), StrToWide(Text), StrToWide(Caption), Flags);
}

String TApplication::ExeName() const
{
    WideString buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        // A result equal to the buffer size means the path was cut off, so the buffer is doubled
        // and the call is retried: a 300-character path fails at 260, then fits in 520.
        if (n < buffer.size()) {
            buffer.resize(n);
            return WideToStr(buffer);
        }
        buffer.resize(buffer.size() * 2);
    }
}

String TApplication::TitleText() const
{
    if (!Title.empty())
        return Title;
    String name = ExeName();
    const auto slash = name.find_last_of("\\/");
    if (slash != String::npos)
        name.erase(0, slash + 1);
    const auto dot = name.find_last_of('.');
    // A name such as "C:\Tools\app.exe" becomes "app", while a name that starts with its only dot
    // is kept whole.
    if (dot != String::npos && dot > 0)
        name.erase(dot);
    return name;
}

String TApplication::ExePath() const
{
    const String name = ExeName();
    const auto slash = name.find_last_of("\\/");
    // The folder keeps its trailing separator and is empty when the name has none.
    return slash == String::npos ? String() : name.substr(0, slash + 1);
}
