/*
 * Wraps a platform thread whose body is the virtual Execute. The constructor always creates the
 * thread suspended by the system, and AfterConstruction resumes it unless CreateSuspended was
 * true. Suspension works in two ways: another thread suspends it with SuspendThread, tracked by
 * FSuspendedBySystem, and the thread suspends itself by waiting on an auto-reset event. The
 * destructor and StopAndFree call Terminate and Resume, then wait for the thread to end.
 */
#include "framework/Thread.h"

#include "framework/Application.h"
#include "framework/Exception.h"

namespace {

int ToWin32Priority(TThreadPriority p)
{
    switch (p) {
    case TThreadPriority::tpIdle: return THREAD_PRIORITY_IDLE;
    case TThreadPriority::tpLowest: return THREAD_PRIORITY_LOWEST;
    case TThreadPriority::tpLower: return THREAD_PRIORITY_BELOW_NORMAL;
    case TThreadPriority::tpNormal: return THREAD_PRIORITY_NORMAL;
    case TThreadPriority::tpHigher: return THREAD_PRIORITY_ABOVE_NORMAL;
    case TThreadPriority::tpHighest: return THREAD_PRIORITY_HIGHEST;
    case TThreadPriority::tpTimeCritical: return THREAD_PRIORITY_TIME_CRITICAL;
    }
    return THREAD_PRIORITY_NORMAL;
}

} // namespace

TThread::TThread(bool CreateSuspended) : FCreateSuspended(CreateSuspended)
{
    // An auto-reset event that starts unset: one SetEvent releases one wait, and a SetEvent made
    // before the wait is kept until the wait uses it.
    FResumeEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (FResumeEvent == nullptr)
        throw EThread("Thread creation error: cannot create its resume event");
    FHandle = CreateThread(nullptr, 0, ThreadProc, this, CREATE_SUSPENDED, &FThreadId);
    if (FHandle == nullptr) {
        const DWORD error = GetLastError();
        // Closed here because the destructor does not run when the constructor throws.
        CloseHandle(FResumeEvent);
        throw EThread("Thread creation error (" + std::to_string(error) + ")");
    }
    // Matches CREATE_SUSPENDED, so the first Resume calls ResumeThread.
    FSuspendedBySystem = true;
}

void TThread::AfterConstruction()
{
    if (!FCreateSuspended)
        Resume();
}

TThread::~TThread()
{
    // Resume clears either kind of suspension so the thread can reach its end. The wait has no
    // timeout, so a body that never ends blocks the destructor.
    if (!FFinished) {
        Terminate();
        Resume();
        WaitForSingleObject(FHandle, INFINITE);
    }
    CloseHandle(FHandle);
    CloseHandle(FResumeEvent);
}

DWORD WINAPI TThread::ThreadProc(LPVOID Param)
{
    auto* self = static_cast<TThread*>(Param);
    // A thread asked to end before it ever ran does not run its body.
    if (!self->FTerminated) {
        try {
            self->Execute();
        } catch (const std::exception& e) {
            self->FFatalMessage = e.what();
            // The exception is stored and reported here, and the thread then finishes like any
            // other.
            Application->HandleException(self);
        } catch (...) {
            self->FFatalMessage = "Unknown exception";
            Application->HandleException(self);
        }
    }
    // Set after Execute, also after an exception.
    self->FFinished = true;
    return 0;
}

void TThread::Resume()
{
    // The exchange lets only one caller undo a system suspension; every other call gives a permit
    // to the event.
    if (FSuspendedBySystem.exchange(false)) {
        ResumeThread(FHandle);
        return;
    }
    // Self-suspension, now or still to come: one permit.
    SetEvent(FResumeEvent);
}

void TThread::Suspend()
{
    // On the thread itself, Suspend waits on the event instead of calling SuspendThread, so a
    // Resume made earlier lets it pass at once.
    if (GetCurrentThreadId() == FThreadId) {
        FWaitingForResume = true;
        WaitForSingleObject(FResumeEvent, INFINITE);
        FWaitingForResume = false;
        return;
    }
    // The exchange makes one SuspendThread for each system suspension, matching the single
    // ResumeThread in Resume. A finished thread is not suspended.
    if (!FFinished && !FSuspendedBySystem.exchange(true)) {
        SuspendThread(FHandle);
        // SuspendThread only asks: the thread may run on for a moment. Asking
        // for its context waits until it has really stopped, so that what
        // the caller reads next no longer changes.
        CONTEXT context{};
        context.ContextFlags = CONTEXT_CONTROL;
        GetThreadContext(FHandle, &context);
    }
}

bool TThread::WaitFor(DWORD TimeoutMs)
{
    // True only when the thread ended within the timeout.
    return WaitForSingleObject(FHandle, TimeoutMs) == WAIT_OBJECT_0;
}

TThreadPriority TThread::Priority() const
{
    const int p = GetThreadPriority(FHandle);
    for (auto candidate : {TThreadPriority::tpIdle, TThreadPriority::tpLowest, TThreadPriority::tpLower,
                           TThreadPriority::tpNormal, TThreadPriority::tpHigher, TThreadPriority::tpHighest,
                           TThreadPriority::tpTimeCritical})
        if (ToWin32Priority(candidate) == p)
            return candidate;
    // A platform priority outside the seven mapped values reads as tpNormal.
    return TThreadPriority::tpNormal;
}

void TThread::SetPriority(TThreadPriority Value)
{
    SetThreadPriority(FHandle, ToWin32Priority(Value));
}

bool TThread::StopAndFree(std::unique_ptr<TThread>& Thread, DWORD TimeoutMs)
{
    // An empty pointer counts as already stopped.
    if (!Thread)
        return true;
    Thread->Terminate();
    Thread->Resume();
    if (!Thread->WaitFor(TimeoutMs)) {
        // Still running: the thread keeps its object.
        static_cast<void>(Thread.release());
        return false;
    }
    // The thread has ended, so its destructor finds FFinished set and skips the wait.
    Thread.reset();
    return true;
}
