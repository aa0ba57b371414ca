#pragma once
// What the tests of the device link and of Vantrel's window write and read
// alike: the two transports, code records made from a seed, requests as
// each transport frames them, and the simulated extender's log of what it
// sent.

#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#include "framework/Types.h"
#include "tests/support/SimDevice.h"

namespace channelrecords {

enum class Transport { Serial, Tcp };
inline const char* NameOf(Transport T) { return T == Transport::Serial ? "serial" : "tcp"; }

// A code record of Length bytes: its own 16-bit length, then a pattern
// that depends on Seed.
inline String Record(std::size_t Length, int Seed)
{
    String r(Length, '\0');
    for (std::size_t i = 2; i < Length; ++i)
        r[i] = static_cast<char>((i * 7 + static_cast<std::size_t>(Seed) * 31) & 0xFF);
    if (Length >= 1)
        r[0] = static_cast<char>(Length & 0xFF);
    if (Length >= 2)
        r[1] = static_cast<char>((Length >> 8) & 0xFF);
    return r;
}

// Spaceless upper-case hexadecimal, as the simulator writes it.
inline std::string HexOf(const String& Bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned char c : Bytes) {
        text.push_back(digits[c >> 4]);
        text.push_back(digits[c & 15]);
    }
    return text;
}

// The request as the transport sends it: the end byte AC on the serial
// port, the check byte over TCP.
inline std::string RequestHex(Transport T, const std::string& HeadHex)
{
    if (T == Transport::Serial)
        return HeadHex + "AC";
    unsigned sum = 0;
    for (std::size_t i = 0; i + 1 < HeadHex.size(); i += 2)
        sum += static_cast<unsigned>(std::stoul(HeadHex.substr(i, 2), nullptr, 16));
    return HeadHex + HexOf(String(1, static_cast<char>(~sum & 0xFF)));
}

// What the device sent, oldest first: its log lines "- T LINK TEXT" as
// "LINK TEXT".
inline std::vector<std::string> TxLog(SimDevice& Sim)
{
    std::vector<std::string> lines;
    std::istringstream in(Sim.Ctl("txlog"));
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("- ", 0) == 0) {
            const auto at = line.find(' ', 2);
            lines.push_back(at == std::string::npos ? line : line.substr(at + 1));
        }
    return lines;
}

}   // namespace channelrecords
