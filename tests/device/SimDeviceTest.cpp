// The simulated extender's start for the tests: a started device's COM name
// leads to its pseudo-terminal; a start that fails is tried again, says why in
// the simulator's own words and maps no COM name.
#include <gtest/gtest.h>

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
    EXPECT_EQ(LinkOf("COM254"), "");
}

} // namespace
