#include "tests/support/SimDevice.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <random>
#include <sstream>

#include "tests/support/UnixCommand.h"

#ifndef SIM_BIN_DIR
#error "SIM_BIN_DIR names the host build's simulator folder"
#endif
#ifndef SIM_FIXTURE
#error "SIM_FIXTURE names the simulator's fixture script"
#endif

namespace {

// How long a shell command that starts, drives or stops the simulator may
// take before it counts as hung: each ends in milliseconds on an idle
// machine, and it returns as soon as it has ended, but on a machine loaded
// many times over a shell started from Wine can take tens of seconds.
constexpr unsigned UnixBoundMs = 120000;
constexpr int StartAttempts = 3;
// No try starts after this much time: each try may take a bound to start and
// one to stop, and the test program's own time limit is 900 s.
constexpr ULONGLONG StartBudgetMs = 300000;

std::string EnvValue(const std::string& env, const std::string& key)
{
    std::istringstream in(env);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key + "=", 0) == 0) {
            std::string v = line.substr(key.size() + 1);
            if (v.size() >= 2 && (v.front() == '\'' || v.front() == '"'))
                v = v.substr(1, v.size() - 2);
            return v;
        }
    return "";
}

} // namespace

std::string SimBinDir() { return SIM_BIN_DIR; }

SimDevice::SimDevice(const std::string& Options, const std::string& ComName)
{
    static std::atomic<int> counter{0};
    const int n = counter++;
    const DWORD pid = GetCurrentProcessId();
    FExplicitName = !ComName.empty();
    // The first COM name tried when none is given (COM20 to COM249); the
    // claim moves on to the next free one (see TryStart).
    FFirstNumber = 20 + static_cast<int>((pid * 7 + static_cast<DWORD>(n)) % 230);
    FComName = FExplicitName ? ComName : "COM" + std::to_string(FFirstNumber);
    // A start that failed (the simulator did not report itself within the
    // fixture's bound, a shell that could not be started) is tried again in a
    // folder of its own; each failed try is printed at once, and the reasons
    // of every try make the error. A try whose shell command ran into its
    // bound is not repeated, and no try starts once the budget is spent: the
    // device's start must leave the test program time to run.
    std::random_device entropy;
    const ULONGLONG began = GetTickCount64();
    for (int attempt = 1; attempt <= StartAttempts; ++attempt) {
        // Windows process ids repeat across Wine prefixes, and test runs of
        // other build folders share /tmp: a random part keeps the folders apart.
        const unsigned long long salt = (static_cast<unsigned long long>(entropy()) << 32) | entropy();
        FDir = "/tmp/extsim-" + std::to_string(pid) + "-" + std::to_string(n) + "-" + std::to_string(salt);
        bool timedOut = false;
        const std::string why = TryStart(Options, timedOut);
        if (why.empty())
            return;
        const std::string line = "start " + std::to_string(attempt) + " of " + std::to_string(StartAttempts) +
                                 ": " + why + "\n";
        FError += line;
        std::fprintf(stderr, "SimDevice: %s", line.c_str());
        std::fflush(stderr);
        // A simulator whose fixture ran into its bound may still be starting
        // (or running) in its own session: it is ended by the pid of its
        // ready line, if it is still the simulator.
        RunUnix(ShellQuote(SIM_FIXTURE) + " stop " + ShellQuote(FDir) + " 2>/dev/null; p=$(sed -n " +
                    ShellQuote("s/.*pid=\\([0-9][0-9]*\\).*/\\1/p") + " " + ShellQuote(FDir + "/ready") +
                    " 2>/dev/null | head -n 1); [ -n \"$p\" ] && tr '\\0' ' ' </proc/$p/cmdline 2>/dev/null | grep -qF -- " +
                    ShellQuote(SimulatorPath()) + " && kill -KILL $p; rm -rf " + ShellQuote(FDir),
                UnixBoundMs);
        if (timedOut) {
            FError += "no further try: a shell command ran into its bound\n";
            break;
        }
        if (GetTickCount64() - began > StartBudgetMs) {
            FError += "no further try: the starts took " + std::to_string((GetTickCount64() - began) / 1000) + " s\n";
            break;
        }
    }
    FDir.clear();
}

std::string SimDevice::SimulatorPath()
{
    // A test may put a simulator of its own in place of the real one (a
    // script that reports what the real one never should).
    char value[1024];
    const DWORD got = GetEnvironmentVariableA("SIM_DEVICE_SIMULATOR", value, sizeof value);
    if (got > 0 && got < sizeof value)
        return value;
    return SimBinDir() + "/extender-sim";
}

std::string SimDevice::TryStart(const std::string& Options, bool& TimedOut)
{
    std::string output;
    const std::string start = "EXTENDER_SIM=" + ShellQuote(SimulatorPath()) + " " + ShellQuote(SIM_FIXTURE) +
                              " start " + ShellQuote(FDir) + " " + Options;
    const int code = RunUnix(start, UnixBoundMs, &output);
    if (code == -1)
        TimedOut = true;
    if (code != 0)
        return "the fixture failed: " + output;
    const std::string env = ReadLinuxFile(FDir + "/sim.env");
    const std::string pty = EnvValue(env, "SIM_PTY");
    const std::string port = EnvValue(env, "SIM_TCP_PORT");
    const std::string ctl = EnvValue(env, "SIM_CTL");
    // Never a link to nothing: a start that reported no pseudo-terminal or
    // port has failed, whatever its exit code said.
    if (pty.empty() || pty == "-" || port.empty() || port == "-" || ctl.empty())
        return "the simulator reported no pseudo-terminal, port or control socket (sim.env: \"" + env +
               "\"; fixture: " + output + "; simulator: " + ReadLinuxFile(FDir + "/sim.log") + ")";
    // The COM name is claimed with a link made only where none is (ln -s
    // fails on an existing name): programs in the same prefix never take
    // each other's. Without a given name the next number is tried; a given
    // name is taken over only from a link that leads nowhere (left by a
    // program that ended without cleaning up).
    const std::string dev = "d=\"${WINEPREFIX:-$HOME/.wine}/dosdevices\"; ";
    const std::string p = ShellQuote(pty);
    std::string claim;
    if (FExplicitName) {
        std::string lower = FComName;
        for (char& c : lower)
            c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
        claim = dev + "l=\"$d/" + lower + "\"; ln -s " + p + " \"$l\" 2>/dev/null && exit 0; " +
                "if [ -L \"$l\" ] && [ ! -e \"$l\" ]; then rm -f \"$l\" && ln -s " + p + " \"$l\" && exit 0; fi; " +
                "echo \"" + FComName + " is taken: it leads to $(readlink \"$l\")\"; exit 1";
    } else {
        claim = dev + "for i in $(seq 0 229); do n=$((20 + (" + std::to_string(FFirstNumber - 20) +
                " + i) % 230)); if ln -s " + p + " \"$d/com$n\" 2>/dev/null; then echo \"COM$n\"; exit 0; fi; " +
                "done; echo 'every COM name from COM20 to COM249 is taken'; exit 1";
    }
    const int claimed = RunUnix(claim, UnixBoundMs, &output);
    if (claimed != 0) {
        TimedOut = claimed == -1;
        return "cannot map a COM name to " + pty + ": " + output;
    }
    if (!FExplicitName) {
        while (!output.empty() && (output.back() == '\n' || output.back() == '\r' || output.back() == ' '))
            output.pop_back();
        FComName = output;
    }
    std::string lower = FComName;
    for (char& c : lower)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    // The prefix's dosdevices link is what Wine opens for a COM name.
    FComLink = "${WINEPREFIX:-$HOME/.wine}/dosdevices/" + lower;
    FPty = pty;
    FCtl = ctl;
    FTcpPort = port;
    return "";
}

SimDevice::~SimDevice()
{
    if (FDir.empty())
        return;
    // The link goes only while it is still this device's: a name another
    // program has claimed since stays.
    RunUnix(ShellQuote(SIM_FIXTURE) + " stop " + ShellQuote(FDir) + "; [ \"$(readlink \"" + FComLink + "\")\" = " +
                ShellQuote(FPty) + " ] && rm -f \"" + FComLink + "\"; rm -rf " + ShellQuote(FDir),
            UnixBoundMs);
}

std::string SimDevice::Ctl(const std::string& Command)
{
    std::string output;
    RunUnix(ShellQuote(SimBinDir() + "/extender-simctl") + " -s " + ShellQuote(FCtl) + " " + Command, UnixBoundMs,
            &output);
    return output;
}

bool SimDevice::CtlOk(const std::string& Command)
{
    const std::string reply = Ctl(Command);
    const auto last = reply.rfind("\nOK");
    return reply.rfind("OK", 0) == 0 || last != std::string::npos;
}
