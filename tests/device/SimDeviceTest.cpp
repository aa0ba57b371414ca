// The simulated extender's start for the tests: a started device's COM name
// leads to its pseudo-terminal; a start that fails is tried again, says why in
// the simulator's own words and maps no COM name.
#include <gtest/gtest.h>
#include <windows.h>

#include "tests/support/SimDevice.h"
#include "tests/support/UnixCommand.h"

namespace {

// Where the prefix's link for a COM name leads; empty when there is none.
std::string LinkOf(const std::string& ComName)
{
    std::string lower = ComName;
    for (char& c : lower)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    std::string output;
    if (RunUnix("readlink \"${WINEPREFIX:-$HOME/.wine}/dosdevices/" + lower + "\"", 120000, &output) != 0)
        return "";
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
        output.pop_back();
    return output;
}

// Whether the prefix has a link for the COM name: "yes" or "no", anything
// else when the shell itself failed.
std::string HasLink(const std::string& ComName)
{
    std::string lower = ComName;
    for (char& c : lower)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    std::string output;
    RunUnix("if [ -L \"${WINEPREFIX:-$HOME/.wine}/dosdevices/" + lower + "\" ]; then echo yes; else echo no; fi", 120000,
            &output);
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
        output.pop_back();
    return output;
}

// Points the prefix's link for a COM name at Target (another program's claim).
bool PlantLink(const std::string& ComName, const std::string& Target)
{
    std::string lower = ComName;
    for (char& c : lower)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return RunUnix("ln -sfn " + ShellQuote(Target) + " \"${WINEPREFIX:-$HOME/.wine}/dosdevices/" + lower + "\"",
                   120000) == 0;
}

void RemoveLink(const std::string& ComName)
{
    std::string lower = ComName;
    for (char& c : lower)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    RunUnix("rm -f \"${WINEPREFIX:-$HOME/.wine}/dosdevices/" + lower + "\"", 120000);
}

// COM names above those the devices take by themselves (COM20 to COM249),
// which other test programs in the same prefix may use meanwhile.
TEST(SimDeviceStart, TheComNameLeadsToThePseudoTerminal)
{
    SimDevice sim("", "COM253");
    ASSERT_TRUE(sim.Started()) << sim.StartError();
    EXPECT_FALSE(sim.PtyPath().empty());
    EXPECT_EQ(LinkOf("COM253"), sim.PtyPath());
    EXPECT_GT(sim.TcpPort(), 0);
    EXPECT_TRUE(sim.CtlOk("ping")) << sim.Ctl("ping");
}

TEST(SimDeviceStart, AFailedStartIsTriedAgainSaysWhyAndMapsNothing)
{
    // An option the simulator refuses: every try fails the same way.
    SimDevice sim("--parity Q", "COM254");
    EXPECT_FALSE(sim.Started());
    const std::string& why = sim.StartError();
    for (const char* part : {"start 1 of 3", "start 3 of 3", "parity is N, O or E"})
        EXPECT_NE(why.find(part), std::string::npos) << part << " is not in: " << why;
    EXPECT_EQ(HasLink("COM254"), "no");
}

TEST(SimDeviceStart, ANameAnotherProgramHoldsIsNeitherTakenNorRemoved)
{
    // Another program's device: a link that leads to something that exists.
    ASSERT_TRUE(PlantLink("COM252", "/dev/null"));
    {
        SimDevice sim("", "COM252");
        EXPECT_FALSE(sim.Started());
        EXPECT_NE(sim.StartError().find("COM252 is taken"), std::string::npos) << sim.StartError();
    }
    EXPECT_EQ(LinkOf("COM252"), "/dev/null");
    // A device's own link that another program has claimed since it was made
    // stays when the device ends.
    RemoveLink("COM252");
    {
        SimDevice mine("", "COM252");
        ASSERT_TRUE(mine.Started()) << mine.StartError();
        EXPECT_EQ(LinkOf("COM252"), mine.PtyPath());
        ASSERT_TRUE(PlantLink("COM252", "/dev/null"));
    }
    EXPECT_EQ(LinkOf("COM252"), "/dev/null");
    RemoveLink("COM252");
}

TEST(SimDeviceStart, DevicesWithoutAGivenNameEachGetTheirOwn)
{
    SimDevice first;
    SimDevice second;
    ASSERT_TRUE(first.Started()) << first.StartError();
    ASSERT_TRUE(second.Started()) << second.StartError();
    EXPECT_NE(first.ComName(), second.ComName());
    EXPECT_EQ(LinkOf(first.ComName()), first.PtyPath());
    EXPECT_EQ(LinkOf(second.ComName()), second.PtyPath());
}

TEST(SimDeviceStart, ASimulatorThatReportsNoPseudoTerminalMapsNothing)
{
    // A simulator of the test's own: it reports itself ready with an empty
    // pseudo-terminal name and stays running until it is stopped.
    const std::string fake = "/tmp/simdevice-fake-" + std::to_string(GetCurrentProcessId()) + "-" +
                             std::to_string(GetTickCount64()) + "-extender-sim";
    const std::string script = "#!/bin/sh\n"
                               "while [ $# -gt 0 ]; do [ \"$1\" = --ready-file ] && ready=$2; shift; done\n"
                               "trap 'kill $s 2>/dev/null; exit 0' TERM\n"
                               "echo \"pty= tcp=4321 ctl=/tmp/none.sock pid=$$\" >\"$ready\"\n"
                               "sleep 600 & s=$!\n"
                               "wait $s\n";
    ASSERT_EQ(RunUnix("printf '%s' " + ShellQuote(script) + " >" + ShellQuote(fake) + " && chmod +x " + ShellQuote(fake),
                      120000),
              0);
    RemoveLink("COM254");
    ASSERT_TRUE(SetEnvironmentVariableA("SIM_DEVICE_SIMULATOR", fake.c_str()));
    {
        SimDevice sim("", "COM254");
        SetEnvironmentVariableA("SIM_DEVICE_SIMULATOR", nullptr);
        EXPECT_FALSE(sim.Started());
        EXPECT_NE(sim.StartError().find("reported no pseudo-terminal"), std::string::npos) << sim.StartError();
        EXPECT_EQ(HasLink("COM254"), "no");
    }
    // Every try's fake simulator has been ended.
    std::string left;
    // (The bracket keeps the pattern from matching the shell that runs pgrep.)
    RunUnix("pgrep -f " + ShellQuote("[/]" + fake.substr(1)) + " || true", 120000, &left);
    EXPECT_EQ(left, "") << "fake simulators still running";
    RunUnix("rm -f " + ShellQuote(fake), 120000);
}

} // namespace
