#include "tests/support/UnixCommand.h"

#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

std::string WindowsPathOf(const std::string& LinuxPath)
{
    std::string w = "Z:" + LinuxPath;
    for (char& c : w)
        if (c == '/')
            c = '\\';
    return w;
}

std::string ShellQuote(const std::string& Word)
{
    std::string q = "'";
    for (char c : Word) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

std::string ReadLinuxFile(const std::string& LinuxPath)
{
    std::ifstream in(WindowsPathOf(LinuxPath), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

int RunUnix(const std::string& Command, unsigned TimeoutMs, std::string* Output)
{
    // The command's output and exit code go to files of their own. Test
    // programs in other Wine prefixes run at the same time with the same
    // Windows process ids (each prefix's server hands them out in the same
    // order) and the same tick count: a shared name would let one program
    // read another's exit code and take a command that is still running for
    // one that has ended. So the name has a random part, and it is taken by
    // creating its output file, which fails when the name is in use.
    static std::atomic<int> counter{0};
    static std::random_device entropy;
    std::string base;
    for (int attempt = 0;; ++attempt) {
        const unsigned long long salt = (static_cast<unsigned long long>(entropy()) << 32) | entropy();
        base = "/tmp/wine-test-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(counter++) + "-" +
               std::to_string(salt);
        const std::string w = WindowsPathOf(base + ".out");
        const HANDLE h = CreateFileW(std::wstring(w.begin(), w.end()).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            CloseHandle(h);
            break;
        }
        if (attempt == 20) {
            if (Output != nullptr)
                *Output = "cannot make a file for the output in /tmp (error " + std::to_string(GetLastError()) + ")";
            return -1;
        }
    }
    const std::string outFile = base + ".out";
    const std::string rcFile = base + ".rc";
    // The handle Wine returns for a native process cannot be waited on, so
    // the shell reports its end by writing its exit code into a file last.
    const std::string script =
        "(" + Command + ") >" + outFile + " 2>&1 </dev/null; echo $? >" + rcFile + ".tmp; mv " + rcFile + ".tmp " + rcFile;
    // The Windows command line is split by Wine into argv for the Linux
    // program: the shell command goes as one double-quoted argument. Callers
    // quote with single quotes (ShellQuote), so only double quotes need escaping.
    std::string line = "Z:\\bin\\sh -c \"";
    for (char c : script) {
        if (c == '"')
            line += '\\';
        line += c;
    }
    line += "\"";
    std::wstring wide(line.begin(), line.end());
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, wide.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        if (Output != nullptr)
            *Output = "cannot start the shell (error " + std::to_string(GetLastError()) + ")";
        return -1;
    }
    // For a Linux program Wine may fill the process information with stray
    // values: a handle is closed only when it really is the new process's
    // (or thread's), never one that happens to carry the number of another
    // handle of this process (closing the standard output that way silenced
    // every later line of the test program's report).
    if (pi.hThread != nullptr && pi.dwThreadId != 0 && GetThreadId(pi.hThread) == pi.dwThreadId)
        CloseHandle(pi.hThread);
    if (pi.hProcess != nullptr && pi.dwProcessId != 0 && GetProcessId(pi.hProcess) == pi.dwProcessId)
        CloseHandle(pi.hProcess);

    const std::string rcWindows = WindowsPathOf(rcFile);
    const std::wstring rcWide(rcWindows.begin(), rcWindows.end());
    const DWORD start = GetTickCount();
    while (GetFileAttributesW(rcWide.c_str()) == INVALID_FILE_ATTRIBUTES) {
        if (GetTickCount() - start > TimeoutMs) {
            if (Output != nullptr)
                *Output = ReadLinuxFile(outFile) + "\n(did not end within " + std::to_string(TimeoutMs) + " ms)";
            return -1;
        }
        Sleep(5);
    }
    const int code = std::atoi(ReadLinuxFile(rcFile).c_str());
    if (Output != nullptr)
        *Output = ReadLinuxFile(outFile);
    for (const std::string& f : {outFile, rcFile}) {
        const std::string w = WindowsPathOf(f);
        DeleteFileW(std::wstring(w.begin(), w.end()).c_str());
    }
    return code;
}
