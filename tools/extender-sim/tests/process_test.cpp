// The simulator as a real process, driven over its pseudo-terminal, its TCP
// port and its control socket.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "sim_peer.hpp"
#include "simulator.hpp"

namespace {

using extsim::LinkSettings;
using simtest::Bytes;
using simtest::chk;
using simtest::hex;
using simtest::Peer;
using simtest::record;
using simtest::SimProcess;
using Ms = std::chrono::milliseconds;
using SteadyClock = std::chrono::steady_clock;

// The acknowledge frame that commands without a data answer send back; it is 4 bytes long, which
// is why the pacing test reads 4 bytes for each request, and it appears twice in a row when a
// reply is duplicated.
const std::string kAck = "CA90FFA6";
// The get request that most cases send; after a bad request or a used-up fault, getting kGetReply
// back shows the device answers normally again.
const std::string kGet = "CA20FE280130BE";
// The parameter block the simulator holds after reset, in hex, 17 bytes; byte 6 (hex characters 12
// and 13) is the host-port byte that get_reply replaces, and the reset check at the end of
// SetParametersSwitchesTheHostPortAfterItsAnswer expects params to equal this text.
const std::string kBlock = "303030303030" "50" "050505050505" "01" "000000";
// The expected answer to kGet on a freshly reset simulator, built from kBlock so that any change
// to the block shows up in every exchange that uses it.
const std::string kGetReply = chk("CAB0FF11" + kBlock);
// The answer to a get with the host-port byte (block byte 6) given in hexadecimal.
std::string get_reply(const std::string& host) {
  // substr(0, 12) keeps block bytes 0 to 5, host fills byte 6 and substr(14) keeps the rest; so
  // get_reply("22") is the answer to a get when the device link is set to 4800 E.
  return chk("CAB0FF11" + kBlock.substr(0, 12) + host + kBlock.substr(14));
}
// Already a complete frame including its last byte, so it is not passed through chk; after it is
// sent, the switches control command is expected to reply OK 00FFFF.
const std::string kSetSwitches = "CA20012904" "0200FFFF" "E7";

// The two ways a client reaches the simulator; the transport tests loop over both so each request
// is checked on each.
enum class Via { Pty, Tcp };
// Used only in trace and error text, so that a failure says which transport it came from.
const char* name(Via v) { return v == Via::Pty ? "pty" : "tcp"; }

// Elapsed time as a fraction of a millisecond, because the bounds it is compared with (wire_ms,
// request_ms) are not whole numbers.
double ms_since(SteadyClock::time_point t) {
  return std::chrono::duration<double, std::milli>(SteadyClock::now() - t).count();
}

bool file_exists(const std::string& p) {
  // lstat rather than stat: the pty path is tested as a link in its own right, so it still counts
  // as present even when the link target is already gone.
  struct stat st {};
  return lstat(p.c_str(), &st) == 0;
}

// Polls until the condition holds or ms have passed; returns the condition.
bool wait_until(const std::function<bool()>& done, int ms) {
  // The deadline is fixed once; done is checked before the deadline, so even with ms at 0 the
  // condition is tried once, and a condition that becomes true just before the deadline still
  // counts as success.
  auto deadline = SteadyClock::now() + Ms(ms);
  while (!done()) {
    if (SteadyClock::now() >= deadline) return false;
    std::this_thread::sleep_for(Ms(20));
  }
  return true;
}

// A non-blocking socket connected to the control socket at path (tried for
// at most 2 s), or -1.
int connect_control(const std::string& path) {
  sockaddr_un sa{};
  sa.sun_family = AF_UNIX;
  // sa starts zeroed and at most size minus 1 bytes are copied, so sun_path always ends with a
  // zero; a longer path is cut short and the connect then fails.
  std::strncpy(sa.sun_path, path.c_str(), sizeof sa.sun_path - 1);
  // The socket is non-blocking, so connect fails with EAGAIN instead of blocking when the
  // listener's queue is full; the loop retries that every 10 ms until the 20000 ms deadline.
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  auto deadline = SteadyClock::now() + Ms(20000);
  while (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
    // Any other errno, such as a socket file that does not exist yet, gives -1 at once, so this
    // waits only for a busy listener and not for the socket to appear; when socket() itself fails,
    // the loop is skipped and fd, which is -1, is returned.
    if ((errno != EAGAIN && errno != EINTR) || SteadyClock::now() >= deadline) {
      close(fd);
      return -1;
    }
    std::this_thread::sleep_for(Ms(10));
  }
  return fd;
}

// A non-blocking TCP connection to the simulator with a small receive buffer,
// so that output it does not read soon fills the buffers; or -1.
int connect_tcp_small(int port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // The small receive buffer is set before connect, so it also limits the window the connection
  // advertises; the simulator's answers then back up into its own send buffer after a few KiB that
  // are not read.
  int small = 4096;
  setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(static_cast<std::uint16_t>(port));
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // When socket() has failed, fd is -1, this branch is skipped, and -1 falls through to the
  // return.
  if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
    close(fd);
    return -1;
  }
  // O_NONBLOCK is set only after connect, so the connect itself blocks; later sends return EAGAIN
  // when the buffers are full, and the dropped-client loop in
  // ClientsThatDoNotReadAreDroppedAndMemoryStaysBounded depends on that.
  if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  return fd;
}

// Resident memory of a process in KiB (0 when unknown).
long resident_kib(pid_t pid) {
  // The VmRSS line reads like "VmRSS:   1234 kB"; stol skips the leading spaces and stops at "
  // kB"; when the process or the line is gone, nothing matches and 0 is returned.
  std::ifstream f("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

// Each test gets its own simulator process: SetUp starts it and the SimProcess member ends it
// along with the fixture, so settings, faults and logs never carry over from one test to the next.
class SimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string err;
    // A fatal failure in SetUp keeps the test body from running, so no test touches sim.pty or
    // sim.tcp_port when the start has failed.
    ASSERT_TRUE(sim.start({}, &err)) << err;
  }

  // Only the pty path uses the line settings s; a TCP connection takes none. On failure it returns
  // null and records a non-fatal failure with the reason, so callers still ASSERT on the pointer.
  std::unique_ptr<Peer> open(Via via, LinkSettings s = {}) {
    std::string err;
    auto p = via == Via::Pty ? Peer::open_serial(sim.pty, s, &err) : Peer::connect_tcp(sim.tcp_port, &err);
    EXPECT_TRUE(p) << name(via) << ": " << err;
    return p;
  }

  // Sends a request and checks that exactly the expected bytes come back.
  void exchange(Peer& p, const std::string& request, const std::string& expect) {
    // ASSERT inside a helper returns only from exchange and not from the test, so a failed send
    // marks the test failed and the caller goes on with its next step.
    ASSERT_TRUE(p.send(hex(request)));
    Bytes want = hex(expect);
    // Reads exactly as many bytes as the expected reply has, waiting at most 20000 ms; a short or
    // wrong reply shows up here as a hex difference.
    EXPECT_EQ(hex(p.read_exact(want.size(), 20000)), expect) << "request " << request;
    // The 30 ms of silence after the reply catches extra bytes, such as a duplicated acknowledge
    // or a trailer, that an exact-length read alone would leave unread.
    EXPECT_EQ(hex(p.read_for(30)), "") << "extra bytes after the reply to " << request;
  }

  // which names the control command whose reply lines are joined, such as log, txlog or faults.
  // Each line ends with a newline, so a check text can end in "\n" to match the end of a line, as
  // the txlog checks do.
  std::string log_text(const char* which = "log") {
    auto r = sim.control(which);
    std::string s;
    for (const auto& l : r.lines) s += l + "\n";
    return s;
  }

  SimProcess sim;
};

TEST_F(SimTest, AnswersEveryCommandOverBothTransports) {
  // The record stored in slot 0 5 by the directory and memory-read cases; first250 is the data
  // expected back from the memory read, the first 250 bytes of that record.
  const Bytes rec = record(600);
  const std::string first250 = hex(Bytes(rec.begin(), rec.begin() + 250));
  // A control line to run and text its reply must contain; the line txlog is special-cased to read
  // the whole transmit log instead.
  struct Check {
    std::string line, contains;
  };
  struct Case {
    const char* name;
    std::vector<std::string> setup;
    std::vector<std::pair<std::string, std::string>> exchanges;
    std::vector<Check> checks;
  } cases[] = {
      {"directory", {"slot set 0 5 " + hex(rec), "slot set 0 7 0600AABBCCDD"},
       {{chk("CA20FE2605FFFFFFFF00"), chk("CAB0FF020507")}, {chk("CA20FE2605FFFFFFFF01"), "CAB0FF0086"}}, {}},
      {"memory read", {"slot set 0 5 " + hex(rec)},
       {{chk("CA20FE260500680000FA"), chk("CAB0FFFA" + first250)},
        {"CA20FE260500680000FAAC", chk("CAB0FFFA" + first250)}},
       {}},
      {"memory write", {}, {{chk("CA20FE250800400000" "03AABBCC"), kAck}}, {{"mem read 0x4000 4", "OK AABBCCFF"}}},
      {"slot clear", {"slot set 0 5 0400AABB"}, {{chk("CA20FE2506FFFFFFFF0500"), kAck}}, {{"slot get 0 5", "OK empty"}}},
      {"raw code", {},
       {{chk("CA20FE2703" "01AABB"), kAck}, {chk("CA20FE2702" "04CC"), kAck}, {chk("CA20FE2701" "03"), kAck}},
       {{"txlog", " raw tag=03 AABBCC\n"}}},
      {"send number", {"slot set 0 5 0400AABB"}, {{"CA20FE31020105DE", kAck}},
       {{"txlog", " number channel=0 slot=5 record=0400AABB\n"}}},
      {"learn", {}, {{chk("CA20FE32020109"), kAck}}, {}},
      {"get all", {}, {{kGet, kGetReply}, {"CA2001280130BB", kGetReply}}, {}},
      {"set parameters",
       {},
       {{"CA20FE290F0130303030303030010101010101" "0187", kAck}},
       {{"params", "OK 30303030303030010101010101" "01000000"}}},
      {"set switches", {}, {{kSetSwitches, kAck}}, {{"switches", "OK 00FFFF"}}},
      {"data forwarding", {}, {{"CA20FE18030C1122AC", kAck}}, {{"txlog", " forward port=0C data=1122\n"}}},
      {"read version", {}, {{"CA00FEBBAC", chk("CAB0FF0D" + hex(Bytes{'E', 'X', 'T', '-', 'S', 'I', 'M', ' ', 'V', '1', '.', '0', '0'}))}}, {}},
      {"infrared send", {}, {{"CA20013103030F02AC", kAck}}, {{"txlog", " ir port=3 code=15 repeat=2 record=empty\n"}}},
      {"set ID", {}, {{"CA20FE330105AC", kAck}, {chk("CA20052801" "30"), kGetReply}}, {{"id", "OK 05"}}},
  };
  // One peer per transport is reused by every case; reset and txlog clear at the start of each
  // case keep the state a case leaves from reaching the next.
  for (Via via : {Via::Pty, Via::Tcp}) {
    auto peer = open(via);
    ASSERT_TRUE(peer);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(name(via)) + ": " + c.name);
      sim.ctl("reset");
      sim.ctl("txlog clear");
      for (const auto& s : c.setup) sim.ctl(s);
      for (const auto& [req, expect] : c.exchanges) exchange(*peer, req, expect);
      for (const auto& ch : c.checks) {
        // sim.ctl gives the reply without its OK prefix, as the direct comparisons elsewhere show,
        // so "OK " is put back to let check texts like "OK empty" match.
        std::string got = ch.line == "txlog" ? log_text("txlog") : sim.ctl(ch.line).insert(0, "OK ");
        EXPECT_NE(got.find(ch.contains), std::string::npos) << ch.line << " gave:\n" << got;
      }
    }
  }
}

// Each bad request must get no answer at all, must leave a log line that says why, and must not
// disturb parsing: a normal get afterwards is answered correctly.
TEST_F(SimTest, IgnoresBadRequestsAndLogsWhy) {
  struct Case {
    const char* name;
    std::string request;
    std::string logged;
  } cases[] = {
      {"wrong check byte", "CA20FE280130BD", "bad CA20FE280130BD wrong check byte BD (expected BE or AC)"},
      {"unknown command", chk("CA20FE4400"), "ignored " + chk("CA20FE4400") + " unknown command 44"},
      {"wrong length", chk("CA20FE260400400000"), "wrong data length 4 for command 26"},
      {"other address", chk("CA20052801" "30"), "addressed to 05, module ID is 01"},
      {"truncated", "CA20FE2801", "bad CA20FE2801 truncated frame"},
      {"unknown frame type", "CA55", "bad CA55 unknown frame type 55"},
      {"noise", "0102", "bad 0102 2 byte(s) outside a frame"},
  };
  auto peer = open(Via::Tcp);
  ASSERT_TRUE(peer);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sim.ctl("log clear");
    ASSERT_TRUE(peer->send(hex(c.request)));
    // Waiting longer than the frame timeout lets an incomplete frame, such as the truncated case,
    // be given up and logged before the log is read.
    EXPECT_EQ(hex(peer->read_for(extsim::kFrameTimeoutMs + 200)), "");
    std::string log = log_text();
    EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    exchange(*peer, kGet, kGetReply);  // the device is not confused afterwards
  }
}

TEST_F(SimTest, FaultsChangeTheAnswer) {
  // The get answer with a fixed last byte, which is what the badcheck fault produces for the get
  // and the "*" case.
  const std::string wrong_check = "CAB0FF11" + kBlock + "E7";
  struct Case {
    const char* name;
    std::string fault;
    std::string before;   // a request answered first
    std::string request;
    std::string expect;   // empty: silence
    // Measured from just before the request is sent to the end of the last read of the answer.
    double min_ms = 0;    // the answer's last byte comes no earlier
    std::size_t first_piece = 0;
    bool drop = false;
  } cases[] = {
      {"no reply", "28 noreply", "", kGet, ""},
      {"late reply", "28 delay 300", "", kGet, kGetReply, 290},
      {"split reply", "28 split 8 150", "", kGet, kGetReply, 290, 8},
      {"wrong check byte", "28 badcheck", "", kGet, wrong_check},
      {"end byte trailer", "28 trailer", "", kGet, "CAB0FF11" + kBlock + "AC"},
      {"short data", "28 badlen -1", "", kGet, chk("CAB0FF10" + kBlock.substr(0, 32))},
      {"long data", "28 badlen 1", "", kGet, chk("CAB0FF12" + kBlock + "EE")},
      {"wrong length byte", "28 lenbyte 1", "", kGet, chk("CAB0FF12" + kBlock)},
      {"wrong reply type", "29 type 80", "", kSetSwitches, "CA80FFB6"},
      {"duplicated reply", "29 dup", "", kSetSwitches, kAck + kAck},
      {"stale reply", "29 stale", kGet, kSetSwitches, kGetReply},
      {"unsolicited frame first", "29 unsolicited CAB0FF0086", "", kSetSwitches, "CAB0FF0086" + kAck},
      {"any command", "* badcheck", "", kGet, wrong_check},
      {"dropped connection", "29 drop", "", kSetSwitches, "", 0, 0, true},
      {"chosen data", "28 reply 05 69", "", kGet, chk("CAB0FF020569")},
      {"chosen bytes", "29 bytes CA90FF", "", kSetSwitches, "CA90FF"},
  };
  // A new peer for each case, unlike in the first test, because the dropped-connection case closes
  // the TCP connection.
  for (Via via : {Via::Pty, Via::Tcp}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(name(via)) + ": " + c.name);
      auto peer = open(via);
      ASSERT_TRUE(peer);
      sim.ctl("reset");
      // Only the stale case has a before-request: its earlier get answer is what the stale fault
      // repeats in place of the acknowledge to set switches.
      if (!c.before.empty()) exchange(*peer, c.before, kGetReply);
      sim.ctl("fault " + c.fault);
      auto t0 = SteadyClock::now();
      ASSERT_TRUE(peer->send(hex(c.request)));
      // TCP must see the connection closed; a serial line has nothing that can be closed, so
      // instead there must be silence and a log line saying so.
      if (c.drop) {
        if (via == Via::Tcp) {
          EXPECT_TRUE(peer->sees_eof(20000));
        } else {
          EXPECT_EQ(hex(peer->read_for(400)), "");
          EXPECT_NE(log_text().find("a serial line cannot be dropped"), std::string::npos);
        }
        continue;
      }
      if (c.expect.empty()) {
        EXPECT_EQ(hex(peer->read_for(400)), "");
        continue;
      }
      Bytes got;
      // For a split answer, the first read_some must return exactly the first piece, 8 bytes for
      // "split 8 150", before the pause; the rest is then read to the full expected length.
      if (c.first_piece) {
        got = peer->read_some(20000);
        EXPECT_EQ(got.size(), c.first_piece);
      }
      // hex(c.expect).size() converts the expected hex text into a byte count, and the bytes
      // already taken by the first piece are subtracted from it.
      Bytes rest = peer->read_exact(hex(c.expect).size() - got.size(), 20000);
      got.insert(got.end(), rest.begin(), rest.end());
      double ms = ms_since(t0);
      EXPECT_EQ(hex(got), c.expect);
      EXPECT_GE(ms, c.min_ms);
      EXPECT_EQ(hex(peer->read_for(50)), "");
      // A one-shot fault is used up: the next answer is right.
      if (c.fault[0] != '*') exchange(*peer, c.request, c.request == kGet ? kGetReply : kAck);
    }
  }
}

// times=2 spoils exactly two answers and the faults listing shows left=2 before they are used;
// always spoils every answer until fault clear removes it.
TEST_F(SimTest, CountedFaultsWearOff) {
  auto peer = open(Via::Tcp);
  ASSERT_TRUE(peer);
  sim.ctl("fault 28 badcheck times=2");
  EXPECT_NE(log_text("faults").find("- 28 badcheck left=2"), std::string::npos);
  const std::string bad = "CAB0FF11" + kBlock + "E7";
  // Four gets in a row: the first two use up the counted fault and the next two get the true
  // answer.
  for (const std::string& expect : {bad, bad, kGetReply, kGetReply}) exchange(*peer, kGet, expect);
  sim.ctl("fault 28 noreply always");
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(peer->send(hex(kGet)));
    EXPECT_EQ(hex(peer->read_for(150)), "") << "request " << i;
  }
  sim.ctl("fault clear");
  exchange(*peer, kGet, kGetReply);
}

TEST_F(SimTest, FaultsHitTheChosenRequests) {
  auto peer = open(Via::Tcp);
  ASSERT_TRUE(peer);
  // Builds the clear request for a slot; %02X writes the slot in hex, so slot 10 becomes "0A"
  // inside the frame.
  auto clear = [](int slot) {
    char f[32];
    std::snprintf(f, sizeof f, "CA20FE2506FFFFFFFF%02X00", slot);
    return chk(f);
  };
  // The data of this write begins 00400000 and not FFFFFFFF, so match=FFFFFFFF does not count it:
  // skip=10 passes over the clears of slots 0 to 9 only, and times=2 then hits the clear of slot
  // 10 twice.
  const std::string write = chk("CA20FE2506" "00400000" "01AA");
  // A download whose clear of slot 10 (the 11th clear) fails on both tries,
  // with writes of stored slots in between.
  sim.ctl("fault 25 noreply match=FFFFFFFF skip=10 times=2");
  for (int slot = 0; slot < 10; ++slot) {
    SCOPED_TRACE("slot " + std::to_string(slot));
    exchange(*peer, clear(slot), kAck);
    exchange(*peer, write, kAck);
  }
  // Both tries at clearing slot 10 go unanswered; the write that follows is acknowledged because
  // it does not match, and the third clear is acknowledged because both fault uses are gone.
  for (int attempt = 0; attempt < 2; ++attempt) {
    ASSERT_TRUE(peer->send(hex(clear(10))));
    EXPECT_EQ(hex(peer->read_for(150)), "") << "attempt " << attempt;
  }
  exchange(*peer, write, kAck);
  exchange(*peer, clear(10), kAck);
  // A directory that lists slot 5 twice, for channel 0 only.
  sim.ctl("fault 26 reply 05 69 match=FFFFFFFF00");
  exchange(*peer, chk("CA20FE2605FFFFFFFF01"), "CAB0FF0086");
  exchange(*peer, chk("CA20FE2605FFFFFFFF00"), chk("CAB0FF020569"));
  // The fault was given no count, yet only one answer is changed: the second channel-0 request
  // gets the true directory, and faults then reports 0.
  exchange(*peer, chk("CA20FE2605FFFFFFFF00"), chk("CAB0FF0100"));  // the true one: slot 0 was written
  EXPECT_EQ(sim.ctl("faults"), "0");
}

// A 250-byte read and a data forward produce no warning; a 251-byte read and a 2-byte write at
// 0x47FF are each answered and also logged as a warning.
TEST_F(SimTest, RequestsBeyondTheProgramsLimitsAreAnsweredWithAWarning) {
  auto peer = open(Via::Tcp);
  ASSERT_TRUE(peer);
  const std::string ff250 = hex(Bytes(250, 0xFF));
  exchange(*peer, chk("CA20FE260500400000FA"), chk("CAB0FFFA" + ff250));
  exchange(*peer, chk("CA20FE18030C1122"), kAck);
  EXPECT_EQ(sim.ctl("warnings"), "0");
  // The answer holds 251 bytes of FF: memory that has not been written reads as FF, as the
  // memory-write case's expected AABBCCFF shows too.
  exchange(*peer, chk("CA20FE260500400000FB"), chk("CAB0FFFB" + ff250 + "FF"));
  exchange(*peer, chk("CA20FE2507FF470000" "02AABB"), kAck);
  auto r = sim.control("warnings");
  ASSERT_TRUE(r.ok());
  // Two warning lines followed by the closing "OK 2" count.
  ASSERT_EQ(r.lines.size(), 3u);
  EXPECT_NE(r.lines[0].find(" tcp warn " + chk("CA20FE260500400000FB") + " read 251 byte(s) at 004000 [warn: a read of more than 250 bytes]"),
            std::string::npos) << r.lines[0];
  EXPECT_NE(r.lines[1].find(" warn " + chk("CA20FE2507FF470000" "02AABB") + " write 2 byte(s) at 0047FF [warn: a write across"),
            std::string::npos) << r.lines[1];
  EXPECT_EQ(r.lines[2], "OK 2");
  // The write that was warned about has still been carried out.
  EXPECT_EQ(sim.ctl("mem read 0x47FF 2"), "AABB");
  sim.ctl("log clear");
  // log clear also clears the warnings.
  EXPECT_EQ(sim.ctl("warnings"), "0");
}

// Each case sets the device's link, then opens the pty with the client line settings; when the two
// match, the get is answered with that link's host-port byte, and when they differ there is
// silence and a "garbled" log line naming the client's settings.
TEST_F(SimTest, PtyAnswersOnlyWhenTheLineSettingsMatch) {
  struct Case {
    const char* device;
    LinkSettings line;
    const char* host;  // the host-port byte of the answer; empty: no answer
  } cases[] = {
      {"38400 N", {38400, 'N'}, "50"}, {"38400 N", {9600, 'N'}, ""},   {"38400 N", {38400, 'E'}, ""},
      {"38400 N", {38400, 'O'}, ""},   {"9600 E", {9600, 'E'}, "32"},  {"9600 E", {9600, 'O'}, ""},
      {"9600 E", {9600, 'N'}, ""},     {"9600 E", {19200, 'E'}, ""},   {"43000 N", {43000, 'N'}, "60"},
      {"115200 O", {115200, 'O'}, "91"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("device ") + c.device + ", line " + extsim::describe(c.line));
    sim.ctl(std::string("link ") + c.device);
    sim.ctl("log clear");
    auto peer = open(Via::Pty, c.line);
    ASSERT_TRUE(peer);
    if (*c.host) {
      exchange(*peer, kGet, get_reply(c.host));
    } else {
      ASSERT_TRUE(peer->send(hex(kGet)));
      EXPECT_EQ(hex(peer->read_for(300)), "");
      EXPECT_NE(log_text().find("garbled: the line is set to " + extsim::describe(c.line)), std::string::npos);
    }
  }
}

// Tries all 12 combinations of rate and parity against a device set to 4800 E; read_exact returns
// whatever arrived within 150 ms, so only a combination that gets the whole correct answer is
// added to the list.
TEST_F(SimTest, BaudRateProbeFindsTheDevice) {
  sim.ctl("link 4800 E");
  std::string answered;
  for (unsigned baud : {1200u, 2400u, 4800u, 9600u}) {
    for (char parity : {'N', 'O', 'E'}) {
      auto peer = open(Via::Pty, {baud, parity});
      ASSERT_TRUE(peer);
      ASSERT_TRUE(peer->send(hex(kGet)));
      if (hex(peer->read_exact(hex(kGetReply).size(), 150)) == get_reply("22"))
        answered += extsim::describe({baud, parity}) + ";";
    }
  }
  // describe writes settings in the form rate, data bits, parity and stop bits, so exactly one
  // combination is expected to answer.
  EXPECT_EQ(answered, "4800 8E1;");
}

// Opening and closing the pty repeatedly, with an answer left unread or a frame left half sent,
// must leave later clients working and log the half frame as truncated.
TEST_F(SimTest, PtyKeepsWorkingWhileTheClientOpensAndCloses) {
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE("open " + std::to_string(i));
    auto peer = open(Via::Pty);
    ASSERT_TRUE(peer);
    exchange(*peer, kGet, kGetReply);
  }
  {
    // Closed with the answer unread, then closed in the middle of a frame.
    auto peer = open(Via::Pty);
    ASSERT_TRUE(peer->send(hex(kGet)));
  }
  std::this_thread::sleep_for(Ms(100));
  {
    auto peer = open(Via::Pty);
    ASSERT_TRUE(peer->send(hex("CA20FE28")));
  }
  // Waiting past the frame timeout lets the half-sent frame be given up and logged before the next
  // client opens.
  std::this_thread::sleep_for(Ms(extsim::kFrameTimeoutMs + 100));
  auto peer = open(Via::Pty);
  ASSERT_TRUE(peer);
  exchange(*peer, kGet, kGetReply);
  EXPECT_NE(log_text().find("bad CA20FE28 truncated frame"), std::string::npos);
}

TEST_F(SimTest, TcpServesOneClientAtATime) {
  auto first = open(Via::Tcp);
  ASSERT_TRUE(first);
  exchange(*first, kGet, kGetReply);
  auto second = open(Via::Tcp);
  ASSERT_TRUE(second);
  // A new TCP client makes the simulator close the older one; only one is served at a time.
  EXPECT_TRUE(first->sees_eof(20000)) << "the older connection is closed when a new one arrives";
  exchange(*second, kGet, kGetReply);
  // A client that leaves in the middle of a frame does not disturb the next.
  ASSERT_TRUE(second->send(hex("CA20FE2801")));
  second.reset();
  auto third = open(Via::Tcp);
  ASSERT_TRUE(third);
  exchange(*third, kGet, kGetReply);
  // tcp_accepts counts every connection accepted, closed ones included: first, second and third
  // make 3.
  EXPECT_NE(sim.ctl("info").find("tcp_client=yes tcp_accepts=3"), std::string::npos);
  third.reset();
  // After the third client closes, the simulator may take a moment to notice; info is polled until
  // it reports no client, for at most 20000 ms.
  auto deadline = SteadyClock::now() + Ms(20000);
  while (sim.ctl("info").find("tcp_client=no") == std::string::npos && SteadyClock::now() < deadline)
    std::this_thread::sleep_for(Ms(10));
  EXPECT_NE(sim.ctl("info").find("tcp_client=no"), std::string::npos);
}

// Accepted addresses start a full simulator, which must then stop with status 0; refused ones run
// the binary directly with --tcp 0 and must exit with status 2 and one of the two messages. Only
// the loopback forms shown are accepted; "::1" and names other than localhost are refused.
TEST(SimBind, RefusesAddressesOutsideLoopback) {
  struct Case {
    const char* address;
    bool accepted;
  } cases[] = {
      {"192.168.1.100", false}, {"10.0.0.1", false}, {"0.0.0.0", false}, {"8.8.8.8", false},
      {"::1", false},           {"sim.example", false}, {"localhost", true}, {"127.0.0.1", true},
      {"127.0.0.2", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    if (c.accepted) {
      SimProcess sim;
      std::string err;
      EXPECT_TRUE(sim.start({"--bind", c.address}, &err)) << err;
      EXPECT_EQ(sim.stop(), 0);
    } else {
      auto r = simtest::run_program({EXTENDER_SIM_BIN, "--tcp", "0", "--bind", c.address}, 20000);
      EXPECT_EQ(r.status, 2) << r.output;
      EXPECT_TRUE(r.output.find("refusing") != std::string::npos ||
                  r.output.find("not a dotted IPv4 address") != std::string::npos)
          << r.output;
    }
  }
}

// expect_ms follows from bits per byte: 960 bytes times 10 bits at 9600 baud is 1000 ms, with
// parity 11 bits gives 1100 ms, and 11520 times 10 at 115200 baud is 1000 ms.
TEST_F(SimTest, StreamIsPacedAtTheLinkSpeed) {
  struct Case {
    const char* link;
    std::size_t bytes;
    double expect_ms;
  } cases[] = {
      {"9600 N", 960, 1000},     // 10 bits a byte
      {"9600 E", 960, 1100},     // 11 bits a byte with parity
      {"115200 N", 11520, 1000},
  };
  auto peer = open(Via::Tcp);
  ASSERT_TRUE(peer);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    sim.ctl(std::string("link ") + c.link);
    sim.ctl("stream " + std::to_string(c.bytes) + " tcp");
    auto t0 = SteadyClock::now();
    // The timeout is the expected time plus 20000 ms, so a slow machine fails the timing checks
    // below and not the read.
    Bytes got = peer->read_exact(c.bytes, static_cast<int>(c.expect_ms) + 20000);
    double ms = ms_since(t0);
    ASSERT_EQ(got.size(), c.bytes);
    for (std::size_t i = 0; i < got.size(); ++i)
      if (got[i] != static_cast<std::uint8_t>(i)) FAIL() << "stream byte " << i << " is " << int(got[i]);
    // 0.97 allows a little timer slack; an answer faster than that means the stream was not paced.
    EXPECT_GE(ms, c.expect_ms * 0.97);
    // Generous above: a loaded machine delays the reader, never the sender.
    EXPECT_LE(ms, c.expect_ms + 3000);
  }
}

TEST_F(SimTest, PacingDelaysAnswers) {
  sim.ctl("link 9600 N");
  const std::string read250 = chk("CA20FE260500400000FA");
  const std::size_t reply_len = 255;  // 250 data bytes and 5 of framing
  // 255 bytes times 10 bits at 9600 baud is about 265.6 ms; unpaced answers must be complete
  // before 90% of that, about 239 ms.
  const double wire_ms = reply_len * 10 * 1000.0 / 9600;
  enum class First { Any, Whole, Early };
  struct Case {
    Via via;
    const char* pace;
    double min_ms, max_ms;  // when the answer is complete
    First first;            // what the first read brings
  } cases[] = {
      // Unpaced: well before the wire time could have passed (the bound
      // leaves a loaded machine room, paced answers never come that early).
      {Via::Tcp, "off", 0, wire_ms * 0.9, First::Any},
      // A device server gathers the serial bytes: all of them, at once, after their wire time.
      {Via::Tcp, "on", wire_ms * 0.97, wire_ms + 2000, First::Whole},
      {Via::Pty, "off", 0, wire_ms * 0.9, First::Any},
      // A serial line: the first bytes arrive long before the last.
      {Via::Pty, "on", wire_ms * 0.97, wire_ms + 2000, First::Early},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(name(c.via)) + ", pace " + c.pace);
    auto peer = open(c.via, {9600, 'N'});
    ASSERT_TRUE(peer);
    sim.ctl(std::string("pace ") + c.pace);
    auto t0 = SteadyClock::now();
    ASSERT_TRUE(peer->send(hex(read250)));
    // The size and time of the first read show how the answer was delivered: all at once after its
    // wire time over TCP, or bit by bit on the pty.
    Bytes got = peer->read_some(20000);
    double first_ms = ms_since(t0);
    std::size_t first = got.size();
    // std::min keeps the count from wrapping around if the first read brought more than one reply.
    Bytes rest = peer->read_exact(reply_len - std::min(reply_len, got.size()), 20000);
    got.insert(got.end(), rest.begin(), rest.end());
    double ms = ms_since(t0);
    EXPECT_EQ(got.size(), reply_len);
    EXPECT_GE(ms, c.min_ms);
    EXPECT_LE(ms, c.max_ms);
    if (c.first == First::Whole) {
      EXPECT_EQ(first, reply_len) << "the answer is handed to TCP in one piece";
      EXPECT_GE(first_ms, c.min_ms);
    } else if (c.first == First::Early) {
      // Part of it, before the whole could have been on the wire (a reader
      // woken late on a loaded machine finds more of it, never all).
      EXPECT_LT(first, reply_len);
      EXPECT_LT(first_ms, wire_ms * 0.9);
    }
  }
}

TEST_F(SimTest, PacingHoldsEachRequestUntilItsBytesHaveArrived) {
  sim.ctl("link 9600 N");
  // A memory write of 245 bytes: a frame of 256 bytes, answered by a 4-byte acknowledge.
  const std::string write = chk("CA20FE25FA" "00400000" "F5" + std::string(245 * 2, '1'));
  const double byte_ms = 10 * 1000.0 / 9600;
  const double request_ms = 256 * byte_ms, ack_ms = 4 * byte_ms;
  struct Case {
    Via via;
    const char* pace;
    int requests;           // sent back to back in one write
    double min_ms, max_ms;  // when every acknowledge is complete
  } cases[] = {
      // Unpaced: before the request's own wire time could have passed.
      {Via::Pty, "off", 1, 0, request_ms * 0.9},
      {Via::Tcp, "off", 1, 0, request_ms * 0.9},
      {Via::Pty, "on", 1, (request_ms + ack_ms) * 0.97, request_ms + ack_ms + 2000},
      {Via::Tcp, "on", 1, (request_ms + ack_ms) * 0.97, request_ms + ack_ms + 2000},
      // The second request's bytes follow the first's on the wire (the
      // lower bound tells two requests from one).
      {Via::Pty, "on", 2, (2 * request_ms + ack_ms) * 0.97, 2 * request_ms + ack_ms + 2000},
      {Via::Tcp, "on", 2, (2 * request_ms + ack_ms) * 0.97, 2 * request_ms + ack_ms + 2000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(name(c.via)) + ", pace " + c.pace + ", " + std::to_string(c.requests) + " request(s)");
    auto peer = open(c.via, {9600, 'N'});
    ASSERT_TRUE(peer);
    sim.ctl(std::string("pace ") + c.pace);
    // The frames are concatenated and sent in one write, so with pacing on the second request's
    // bytes count as arriving only after the first's, which puts two requests at about 537.5 ms.
    Bytes frames;
    for (int i = 0; i < c.requests; ++i) {
      Bytes one = hex(write);
      frames.insert(frames.end(), one.begin(), one.end());
    }
    auto t0 = SteadyClock::now();
    ASSERT_TRUE(peer->send(frames));
    // 4 bytes of acknowledge for each request.
    Bytes got = peer->read_exact(4 * static_cast<std::size_t>(c.requests), 20000);
    double ms = ms_since(t0);
    EXPECT_EQ(hex(got), c.requests == 1 ? kAck : kAck + kAck);
    EXPECT_GE(ms, c.min_ms);
    EXPECT_LE(ms, c.max_ms);
  }
}

TEST_F(SimTest, SetParametersSwitchesTheHostPortAfterItsAnswer) {
  // Host port byte 32: 9600 baud, even parity.
  const std::string set = chk("CA20FE290F01" "303030303030" "32" "01010101010101");
  struct Case {
    const char* name;
    Via via;
    bool lock;
    LinkSettings after;
  } cases[] = {
      {"over the pty", Via::Pty, false, {9600, 'E'}},
      {"over TCP", Via::Tcp, false, {9600, 'E'}},
      {"with the link locked", Via::Pty, true, {38400, 'N'}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sim.ctl("reset");
    if (c.lock) {
      EXPECT_EQ(sim.ctl("link lock on"), "on");
    }
    // The fault on 29, the set command's code, delays the answer by 300 ms, so the link checked
    // after 100 ms is the one in effect while the answer is still pending.
    sim.ctl("fault 29 delay 300");
    auto peer = open(c.via);
    ASSERT_TRUE(peer);
    ASSERT_TRUE(peer->send(hex(set)));
    std::this_thread::sleep_for(Ms(100));
    EXPECT_EQ(sim.ctl("link"), "38400 N") << "not before the answer has gone out";
    EXPECT_EQ(hex(peer->read_exact(4, 20000)), kAck) << "answered at the old settings";
    // The switch happens after the answer has gone out, so the link is polled for up to 10000 ms
    // until it reads in the same form as "9600 E".
    EXPECT_TRUE(wait_until([&] { return sim.ctl("link") == std::to_string(c.after.baud) + " " + c.after.parity; }, 10000))
        << sim.ctl("link");
    // The block holds the byte written; a get at the new settings shows it.
    EXPECT_EQ(sim.ctl("params"), "303030303030" "32" "01010101010101" "000000");
    // A pty client at the new settings must be answered, and its get shows byte 32 in the block.
    auto serial = open(Via::Pty, c.after);
    ASSERT_TRUE(serial);
    exchange(*serial, kGet, chk("CAB0FF11" "303030303030" "32" "01010101010101" "000000"));
    // With the link unlocked, the old 38400 N settings no longer match the device, so a get sent
    // at them goes unanswered.
    if (!c.lock) {
      auto old = open(Via::Pty);
      ASSERT_TRUE(old->send(hex(kGet)));
      EXPECT_EQ(hex(old->read_for(300)), "") << "the old settings are garbled now";
    }
  }
  // reset turns the lock off and restores kBlock, so the last case leaves nothing behind.
  sim.ctl("reset");
  EXPECT_EQ(sim.ctl("link lock"), "off");
  EXPECT_EQ(sim.ctl("params"), kBlock);
}

// The acknowledge comes at once, while the record is stored only after the learn delay: right
// after the exchange slot 2 9 is still empty, and it is polled for up to 3000 ms.
TEST_F(SimTest, LearnStoresTheRecordAfterTheDelay) {
  sim.ctl("learn delay 300");
  sim.ctl("learn record 0600A1B2C3D4");
  auto peer = open(Via::Tcp);
  ASSERT_TRUE(peer);
  auto t0 = SteadyClock::now();
  exchange(*peer, chk("CA20FE32020309"), kAck);
  EXPECT_EQ(sim.ctl("slot get 2 9"), "empty");
  std::string got;
  while (ms_since(t0) < 3000 && (got = sim.ctl("slot get 2 9")) == "empty") std::this_thread::sleep_for(Ms(20));
  EXPECT_EQ(got, "0600A1B2C3D4");
  // 290 and not 300 leaves room for timer slack, since t0 is taken before the request is sent.
  EXPECT_GE(ms_since(t0), 290);
}

TEST_F(SimTest, SendsUnsolicitedBytes) {
  auto tcp = open(Via::Tcp);
  auto pty = open(Via::Pty);
  ASSERT_TRUE(tcp && pty);
  // send tcp goes to the TCP client only, and the pty must stay silent; send with no target goes
  // to both, and its bytes may be given with spaces between them.
  sim.ctl("send tcp CAB0FF0086");
  EXPECT_EQ(hex(tcp->read_exact(5, 20000)), "CAB0FF0086");
  EXPECT_EQ(hex(pty->read_for(100)), "");
  sim.ctl("send CA 90 FF A6");
  EXPECT_EQ(hex(tcp->read_exact(4, 20000)), kAck);
  EXPECT_EQ(hex(pty->read_exact(4, 20000)), kAck);
  tcp.reset();
  // After the TCP client closes, send tcp keeps succeeding until the simulator notices the close;
  // it is retried for up to 20000 ms, after which it must report no connection.
  auto deadline = SteadyClock::now() + Ms(20000);
  while (sim.control("send tcp 00").ok() && SteadyClock::now() < deadline) std::this_thread::sleep_for(Ms(10));
  EXPECT_EQ(sim.control("send tcp 00").last(), "ERR tcp is not connected");
}

// Each case is run in order on one simulator; only the last reply line is checked, and only that
// it begins with the expected text.
TEST_F(SimTest, ControlCommandsCheckTheirArguments) {
  // In order: later lines see the effects of earlier ones.
  struct Case {
    std::string line;
    std::string reply;  // the reply's last line starts with this
  } cases[] = {
      {"", "ERR empty command"},
      {"bogus", "ERR unknown command 'bogus'"},
      {"ping", "OK pong"},
      {"slot get 8 0", "ERR usage"},
      {"slot get 0 100", "ERR usage"},
      {"slot set 0 1 0300AA", "OK"},
      {"slot get 0 1", "OK 0300AA"},
      {"slot cmp 0 1 03 00 AA", "OK same"},
      {"slot cmp 0 1 0300AB", "ERR first difference at byte 2: AA, expected AB"},
      {"slot cmp 0 1 0300", "ERR length 3, expected 2"},
      {"slot set 0 1 " + std::string(4098, 'A'), "ERR the record is 1 to 2048 bytes"},
      {"slots 0", "OK 1"},
      {"mem read 0x4800 3", "OK 0300AA"},
      {"mem read 18432 3", "OK 0300AA"},
      {"mem cmp 0x4800 0300", "OK same"},
      {"mem write 0x193FFF AABB", "ERR the range is outside memory"},
      {"mem read 0x193FFF 2", "ERR the range is outside memory"},
      {"mem write 0x193FFF AA", "OK"},
      {"slot clear 0 1", "OK"},
      {"slots 0", "OK"},
      {"params 00", "ERR params takes 17 bytes"},
      {"params 3232323232323201010101010101 00 FFFF", "OK 3232323232323201010101010101" "00FFFF"},
      {"switches 01 00 00", "OK 010000"},
      {"params", "OK 3232323232323201010101010101" "010000"},
      {"link 9600 X", "ERR parity is N, O or E"},
      {"link 10", "ERR usage"},
      {"link 9600 E", "OK 9600 E"},
      {"link 19200", "OK 19200 E"},
      {"params", "OK 323232323232" "42" "01010101010101" "010000"},  // the host-port byte follows the link
      {"link 230400", "OK 230400 E"},
      {"params", "OK 323232323232" "F2" "01010101010101" "010000"},  // a rate outside the list
      {"link lock", "OK off"},
      {"link lock maybe", "ERR usage: link lock [on|off]"},
      {"link lock on", "OK on"},
      {"link", "OK 230400 E"},
      {"id 5", "OK 05"},
      {"id 1FF", "ERR usage"},
      {"pace maybe", "ERR usage"},
      {"pace on", "OK on"},
      {"fault 26 nope", "ERR unknown fault kind 'nope'"},
      {"fault 26 noreply times=3", "OK"},
      {"faults", "OK 1"},
      {"fault clear 28", "OK"},
      {"faults", "OK 1"},
      {"fault clear 26", "OK"},
      {"faults", "OK 0"},
      {"fault 25 reply 05 69 match=FFFFFFFF skip=10 times=2", "OK"},
      {"fault 25 noreply match=XYZ", "ERR match= needs the leading data bytes"},
      {"fault 25 noreply skip=1 once 05", "ERR unexpected '05' among the options"},
      {"faults", "OK 1"},
      {"fault clear", "OK"},
      {"warnings", "OK 0"},
      {"warnings all", "ERR usage: warnings"},
      {"learn delay x", "ERR delay is 0 to 600000 ms"},
      {"learn delay 50", "OK delay=50 record="},
      {"learn record 0400AABB", "OK delay=50 record=0400AABB"},
      {"send tcp CA", "ERR tcp is not connected"},
      {"send pty", "ERR usage"},
      {"stream 0", "ERR usage"},
      {"stream 10 serial", "ERR usage"},
      {"reset", "OK"},
      {"info", "OK pty=" + sim.pty + " tcp=" + std::to_string(sim.tcp_port) + " ctl=" + sim.ctl_path},
      {"id", "OK 01"},
      {"link", "OK 38400 N"},
      {"link lock", "OK off"},
      {"params", "OK " + kBlock},
      {"pace", "OK off"},
      {"learn", "OK delay=1000 record=1800"},
      {"help", "OK"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    auto r = sim.control(c.line);
    ASSERT_TRUE(r.delivered) << r.error;
    // rfind with position 0 returns 0 only when the reply starts with c.reply.
    EXPECT_EQ(r.last().rfind(c.reply, 0), 0u) << r.last();
  }
}

// Each case opens a new control connection, sends everything and closes its write side; every line
// that came before the end, including a last line with no newline, must be answered, and then the
// connection must be closed.
TEST_F(SimTest, ControlRunsTheLinesThatCameWithTheEnd) {
  std::string many, many_replies;
  for (int i = 0; i < 2000; ++i) {
    many += "id\n";
    many_replies += "OK 01\n";
  }
  struct Case {
    const char* name;
    std::string sent;
    std::string replies;
  } cases[] = {
      {"two lines", "ping\nid\n", "OK pong\nOK 01\n"},
      {"a last line without its newline", "ping\nid", "OK pong\nOK 01\n"},
      {"nothing", "", ""},
      {"many lines", many, many_replies},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int fd = connect_control(sim.ctl_path);
    ASSERT_GE(fd, 0);
    Peer peer(fd);
    ASSERT_TRUE(peer.send(Bytes(c.sent.begin(), c.sent.end())));
    // Shutting the write side is the end the simulator waits for before it closes the connection.
    shutdown(fd, SHUT_WR);
    std::string got;
    auto deadline = SteadyClock::now() + Ms(20000);
    bool eof = false;
    while (!eof && SteadyClock::now() < deadline) {
      // An empty read_some can mean either a timeout or a close; a peeking recv that returns 0
      // only when the other side has closed tells the two apart.
      Bytes b = peer.read_some(100);
      if (b.empty()) {
        char x;
        eof = recv(fd, &x, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
      }
      got.append(b.begin(), b.end());
    }
    EXPECT_TRUE(eof) << "the connection is closed after the replies";
    EXPECT_EQ(got, c.replies);
  }
}

// 400 lines of 512 KiB replies would be 200 MiB if every reply were built; resident memory must
// stay under 64 MiB while none of it is read.
TEST_F(SimTest, ClientsThatDoNotReadAreDroppedAndMemoryStaysBounded) {
  // A control client that sends commands with large replies and reads none.
  int ctl = connect_control(sim.ctl_path);
  ASSERT_GE(ctl, 0);
  Peer ctl_peer(ctl);
  std::string lines;
  for (int i = 0; i < 400; ++i) lines += "mem read 0 262144\n";  // 512 KiB of reply each
  // The stall times below are checked from moments taken before the
  // simulator can have seen the request: on a busy machine this process can
  // be held up after sending, while the simulator's clock already runs.
  auto ctl_sent = SteadyClock::now();
  ASSERT_TRUE(ctl_peer.send(Bytes(lines.begin(), lines.end())));
  // Once another client has been served, the lines that arrived have been
  // seen; only a bounded part of their replies may have been built.
  std::this_thread::sleep_for(Ms(100));
  EXPECT_EQ(sim.ctl("ping"), "pong");
  EXPECT_LT(resident_kib(sim.pid), 64 * 1024) << "KiB resident";

  // A TCP client that sends requests and reads no answer: its answers pile up.
  int tcp = connect_tcp_small(sim.tcp_port);
  ASSERT_GE(tcp, 0);
  Peer tcp_peer(tcp);
  Bytes requests;
  // 1000 read requests in one buffer, each answered with about 255 bytes, are sent again and
  // again; with the small receive buffer and nothing read, the answers waiting inside the
  // simulator grow past its limit and the connection is dropped.
  for (int i = 0; i < 1000; ++i) {
    Bytes r = hex(chk("CA20FE260500400000FA"));
    requests.insert(requests.end(), r.begin(), r.end());
  }
  bool closed = false;
  auto deadline = SteadyClock::now() + Ms(10000);
  while (!closed && SteadyClock::now() < deadline) {
    // MSG_NOSIGNAL turns a write to the dropped connection into an error instead of SIGPIPE, which
    // would end the test program; EAGAIN only means the buffers are full, so it does not count as
    // closed.
    ssize_t n = ::send(tcp, requests.data(), requests.size(), MSG_NOSIGNAL);
    closed = n < 0 && errno != EAGAIN;
    if (!closed) std::this_thread::sleep_for(Ms(5));
  }
  EXPECT_TRUE(closed) << "the TCP client is dropped";
  EXPECT_NE(log_text().find("connection closed: more than 1048576 bytes of answers waiting, the client does not read"),
            std::string::npos)
      << log_text();

  // A TCP client that reads nothing of a stream: its output stalls.
  int stalled = connect_tcp_small(sim.tcp_port);
  ASSERT_GE(stalled, 0);
  Peer stalled_peer(stalled);
  // A link of 4000000 lets the 16000000-byte stream outrun the small buffers right away, so the
  // stall starts almost at once.
  sim.ctl("link 4000000");
  auto stream_start = SteadyClock::now();
  sim.ctl("stream 16000000 tcp");
  EXPECT_TRUE(wait_until([&] { return sim.ctl("info").find("tcp_client=no") != std::string::npos; },
                         extsim::kTcpStallMs + 30000));
  // stream_start is taken before the stream command, so the stall must have lasted at least
  // kTcpStallMs from a moment earlier than the one the simulator's clock starts from.
  EXPECT_GE(ms_since(stream_start), extsim::kTcpStallMs);
  EXPECT_NE(log_text().find("no byte taken for 3000 ms, the client does not read"), std::string::npos) << log_text();

  EXPECT_TRUE(wait_until([&] { return log_text().find("control client dropped") != std::string::npos; },
                         extsim::kControlStallMs + 30000));
  // ctl_sent is taken before the control lines were sent, so this lower bound holds even if this
  // process was delayed after sending them.
  EXPECT_GE(ms_since(ctl_sent), extsim::kControlStallMs);
  EXPECT_EQ(sim.ctl("ping"), "pong") << "other control clients are served";
}

// For each way of stopping, clients stay connected with half-sent frames; the process must exit
// with status 0 within 15000 ms, remove its pty link and control socket, and close the TCP client.
TEST(SimStop, EndsCleanlyWithConnectedClients) {
  struct Case {
    const char* how;
  } cases[] = {{"SIGTERM"}, {"SIGINT"}, {"quit"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    SimProcess sim;
    std::string err;
    ASSERT_TRUE(sim.start({}, &err)) << err;
    std::string e1, e2;
    auto tcp = Peer::connect_tcp(sim.tcp_port, &e1);
    auto pty = Peer::open_serial(sim.pty, {}, &e2);
    ASSERT_TRUE(tcp && pty) << e1 << e2;
    ASSERT_TRUE(tcp->send(hex("CA20FE28")));  // a frame left unfinished
    ASSERT_TRUE(pty->send(hex("CA20")));
    std::string how = c.how;
    if (how == "quit") EXPECT_EQ(sim.ctl("quit"), "bye");
    else kill(sim.pid, how == "SIGTERM" ? SIGTERM : SIGINT);
    // stop() sends SIGTERM too; the process must already be on its way out.
    auto t0 = SteadyClock::now();
    EXPECT_EQ(sim.stop(20000), 0);
    EXPECT_LT(ms_since(t0), 15000);
    EXPECT_FALSE(file_exists(sim.pty)) << "the pty link is removed";
    EXPECT_FALSE(file_exists(sim.ctl_path)) << "the control socket is removed";
    EXPECT_TRUE(tcp->sees_eof(20000));
  }
}

// The control tool exits with 0 on an OK reply, 1 on an ERR reply and 2 when it cannot connect or
// is given no command; only the start of its output is compared.
TEST_F(SimTest, ControlToolPrintsTheReply) {
  struct Case {
    std::vector<std::string> args;
    bool env;  // give the socket through SIM_CTL
    int status;
    std::string output;
  } cases[] = {
      {{"-s", sim.ctl_path, "ping"}, false, 0, "OK pong\n"},
      {{"id"}, true, 0, "OK 01\n"},
      {{"-s", sim.ctl_path, "link", "9600", "E"}, false, 0, "OK 9600 E\n"},
      {{"-s", sim.ctl_path, "faults"}, false, 0, "OK 0\n"},
      {{"-s", sim.ctl_path, "bogus"}, false, 1, "ERR unknown command 'bogus' (try help)\n"},
      {{"-s", sim.dir + "/none.sock", "ping"}, false, 2, "extender-simctl: connect "},
      {{}, true, 2, "usage: extender-simctl"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> argv{EXTENDER_SIMCTL_BIN};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(argv.size() > 1 ? argv.back() : "(no command)");
    std::map<std::string, std::string> env;
    // With env set, the socket is given only through SIM_CTL and not with -s.
    if (c.env) env["SIM_CTL"] = sim.ctl_path;
    auto r = simtest::run_program(argv, 5000, env);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.output.rfind(c.output, 0), 0u) << r.output;
  }
}

// Reads NAME=VALUE lines.
std::map<std::string, std::string> read_env(const std::string& path) {
  std::map<std::string, std::string> m;
  std::ifstream f(path);
  std::string line;
  while (std::getline(f, line)) {
    auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string v = line.substr(eq + 1);
    if (v.size() >= 2 && v.front() == '\'' && v.back() == '\'') v = v.substr(1, v.size() - 2);
    m[line.substr(0, eq)] = v;
  }
  return m;
}

bool process_gone(pid_t pid) {
  // kill with signal 0 sends nothing and only checks that the process exists.
  if (kill(pid, 0) != 0) return true;
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string s;
  std::getline(f, s);
  // The state letter comes two characters after the last ")" of the stat line; rfind is used
  // because the process name inside the parentheses can contain ")". A zombie has ended but not
  // been reaped, so it counts as gone.
  auto p = s.rfind(')');
  return p != std::string::npos && p + 2 < s.size() && s[p + 2] == 'Z';
}

// The fixture script's start must write sim.env with all four variables, the pty must lie under
// dir, and both transports and the control socket must answer; its stop must end the process and
// remove sim.env.
TEST(SimFixture, StartsAndStopsTheSimulator) {
  std::string dir = simtest::make_temp_dir();
  ASSERT_FALSE(dir.empty());
  std::map<std::string, std::string> env{{"EXTENDER_SIM", EXTENDER_SIM_BIN}};
  auto r = simtest::run_program({"bash", EXTENDER_SIM_FIXTURE, "start", dir}, 90000, env);
  ASSERT_EQ(r.status, 0) << r.output;
  auto vars = read_env(dir + "/sim.env");
  for (const char* k : {"SIM_PTY", "SIM_TCP_PORT", "SIM_CTL", "SIM_PID"}) EXPECT_EQ(vars.count(k), 1u) << k;
  pid_t pid = static_cast<pid_t>(std::stol(vars["SIM_PID"]));
  EXPECT_FALSE(process_gone(pid));
  EXPECT_EQ(vars["SIM_PTY"].rfind(dir, 0), 0u);
  EXPECT_EQ(extsim::control_request(vars["SIM_CTL"], "ping", 20000).last(), "OK pong");
  std::string err;
  auto tcp = Peer::connect_tcp(std::stoi(vars["SIM_TCP_PORT"]), &err);
  ASSERT_TRUE(tcp) << err;
  auto pty = Peer::open_serial(vars["SIM_PTY"], {}, &err);
  ASSERT_TRUE(pty) << err;
  ASSERT_TRUE(tcp->send(hex(kGet)));
  EXPECT_EQ(hex(tcp->read_exact(hex(kGetReply).size(), 20000)), kGetReply);
  ASSERT_TRUE(pty->send(hex(kGet)));
  EXPECT_EQ(hex(pty->read_exact(hex(kGetReply).size(), 20000)), kGetReply);

  r = simtest::run_program({"bash", EXTENDER_SIM_FIXTURE, "stop", dir}, 15000);
  EXPECT_EQ(r.status, 0) << r.output;
  auto deadline = SteadyClock::now() + Ms(20000);
  while (!process_gone(pid) && SteadyClock::now() < deadline) std::this_thread::sleep_for(Ms(10));
  EXPECT_TRUE(process_gone(pid));
  EXPECT_FALSE(file_exists(dir + "/sim.env"));
  // If the stop failed, the process is killed here so it does not outlive the test.
  if (!process_gone(pid)) kill(pid, SIGKILL);
  simtest::remove_tree(dir);
}

// A simulator that never reports itself, or ends right after its start,
// fails the start within the fixture's bound: the failure quotes the
// simulator's own output, and no sim.env is left for a caller to map.
TEST(SimFixture, AFailedStartSaysWhyAndLeavesNoEnvironment) {
  // Each case replaces the simulator with a small shell script; READY_BOUND of 3 is given to the
  // fixture, and its whole run must end well inside 30000 ms.
  struct Case {
    const char* what;
    const char* script;  // stands in for the simulator
    const char* own;     // what it says, quoted in the failure
    const char* said;    // the fixture's reason
  } cases[] = {
      {"never ready", "echo warming up the link; exec sleep 60", "warming up the link",
       "did not report its pseudo-terminal and port within"},
      {"ends at once", "echo cannot open the pseudo-terminal; exit 3", "cannot open the pseudo-terminal",
       "the simulator ended with code 3 before it reported its pseudo-terminal and port"},
      // Its ready line names a process that has already ended.
      {"ready, then gone",
       "while [ \"$1\" != --ready-file ]; do shift; done; gone=$(sh -c 'echo $$'); "
       "echo \"READY pty=/x tcp=1 ctl=/y pid=$gone\" >\"$2\"; echo lost the port; exec sleep 60",
       "lost the port", "ended right after its start"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string dir = simtest::make_temp_dir();
    ASSERT_FALSE(dir.empty());
    // The fake lies beside dir and not inside it, so it is removed separately with unlink.
    const std::string fake = dir + "-fake-sim";
    {
      std::ofstream f(fake);
      f << "#!/bin/sh\n" << c.script << "\n";
    }
    // Made executable so the fixture can run it as EXTENDER_SIM.
    chmod(fake.c_str(), 0755);
    std::map<std::string, std::string> env{{"EXTENDER_SIM", fake}, {"READY_BOUND", "3"}};
    const auto started = SteadyClock::now();
    auto r = simtest::run_program({"bash", EXTENDER_SIM_FIXTURE, "start", dir}, 60000, env);
    EXPECT_NE(r.status, 0) << r.output;
    EXPECT_LT(SteadyClock::now() - started, Ms(30000)) << "the bound was not kept";
    EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(c.own), std::string::npos) << r.output;
    EXPECT_FALSE(file_exists(dir + "/sim.env"));
    unlink(fake.c_str());
    simtest::remove_tree(dir);
  }
}

TEST(SimDemo, TheReadmeSessionRuns) {
  // The demo needs python3; when python3 --version does not succeed, the test is skipped instead
  // of failed.
  if (simtest::run_program({"python3", "--version"}, 5000).status != 0) GTEST_SKIP() << "python3 is not available";
  auto r = simtest::run_program({"python3", EXTENDER_SIM_DEMO, "--sim", EXTENDER_SIM_BIN, "--ctl-tool", EXTENDER_SIMCTL_BIN},
                                60000);
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("all answers as expected"), std::string::npos) << r.output;
}

}  // namespace
