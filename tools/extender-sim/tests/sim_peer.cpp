/*
 * Test helpers that run the extender simulator as a child process and talk to it the way a device
 * or client would. SimProcess::start forks the simulator binary into a fresh temp directory and
 * polls a ready file for the pty path, control socket path and TCP port; tests must call start
 * before using pty, ctl_path or tcp_port. Peer wraps a non-blocking pty or loopback TCP descriptor
 * whose reads and writes are bounded by poll deadlines. run_program runs any other command with a
 * time limit and captures its output. The hex, chk and record helpers build test frames.
 */
#include "sim_peer.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "serial_settings.hpp"

namespace simtest {

namespace {

using Ms = std::chrono::milliseconds;

// The result is clamped at 0 so that a passed deadline makes poll return at once; a negative
// timeout would make poll wait forever.
int ms_left(std::chrono::steady_clock::time_point deadline) {
  auto d = std::chrono::duration_cast<Ms>(deadline - std::chrono::steady_clock::now()).count();
  return d > 0 ? static_cast<int>(d) : 0;
}

// Waits for a child with a bound; kills it when the bound passes.
int wait_child(pid_t pid, int timeout_ms) {
  auto deadline = std::chrono::steady_clock::now() + Ms(timeout_ms);
  for (;;) {
    int st = 0;
    pid_t r = waitpid(pid, &st, WNOHANG);
    // Mirrors shell conventions: the exit code for a normal exit, or 128 plus the signal number.
    // -2 means waitpid failed and -1 means the bound passed.
    if (r == pid) return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    if (r < 0) return -2;
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid, SIGKILL);
      // The blocking wait reaps the killed child so no zombie is left.
      waitpid(pid, &st, 0);
      return -1;
    }
    std::this_thread::sleep_for(Ms(5));
  }
}

}  // namespace

Bytes hex(const std::string& text) {
  auto b = extsim::from_hex(text);
  // Adds a non-fatal gtest failure and returns empty bytes so the test keeps running.
  if (!b) {
    ADD_FAILURE() << "bad hexadecimal text in the test: " << text;
    return {};
  }
  return *b;
}

std::string hex(const Bytes& b) { return extsim::to_hex(b); }

// Appends the one's-complement checksum of the byte sum, as two uppercase hex digits, to the text
// with its spaces removed. For example, "01 02" sums to 3, and ~3 & 0xFF is 0xFC, giving "0102FC".
std::string chk(const std::string& frame_hex) {
  unsigned sum = 0;
  for (auto b : hex(frame_hex)) sum += b;
  char t[4];
  std::snprintf(t, sizeof t, "%02X", ~sum & 0xFF);
  std::string out;
  for (char c : frame_hex)
    if (c != ' ') out += c;
  return out + t;
}

Bytes record(std::size_t len) {
  // The first two bytes hold len little-endian, so len 300 gives 2C 01. Any len below 2 still
  // yields these two bytes.
  Bytes r{static_cast<std::uint8_t>(len), static_cast<std::uint8_t>(len >> 8)};
  // Filler byte i is i*7 truncated to 8 bits, so index 2 is 0x0E.
  for (std::size_t i = 2; i < len; ++i) r.push_back(static_cast<std::uint8_t>(i * 7));
  return r;
}

Peer::~Peer() {
  if (fd_ >= 0) close(fd_);
}

std::unique_ptr<Peer> Peer::open_serial(const std::string& path, const extsim::LinkSettings& s, std::string* error) {
  // O_NONBLOCK is needed because every wait goes through poll. O_NOCTTY keeps the pty from
  // becoming this process's controlling terminal.
  int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0 || !extsim::set_line_settings(fd, s)) {
    if (error) *error = "open " + path + ": " + std::strerror(errno);
    if (fd >= 0) close(fd);
    return nullptr;
  }
  // Discards anything already queued, so tests only see bytes sent after opening.
  tcflush(fd, TCIOFLUSH);
  return std::make_unique<Peer>(fd);
}

std::unique_ptr<Peer> Peer::connect_tcp(int port, std::string* error) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(static_cast<std::uint16_t>(port));
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
    if (error) *error = "connect: " + std::string(std::strerror(errno));
    if (fd >= 0) close(fd);
    return nullptr;
  }
  // The connect itself blocks; the descriptor is switched to non-blocking only afterwards, for the
  // poll-based I/O.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  return std::make_unique<Peer>(fd);
}

bool Peer::send(const Bytes& b) {
  std::size_t done = 0;
  // One 20 s deadline covers the whole buffer, not each wait for POLLOUT.
  auto deadline = std::chrono::steady_clock::now() + Ms(20000);
  while (done < b.size()) {
    ssize_t n = write(fd_, b.data() + done, b.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    // Only EAGAIN and EINTR, or a zero-byte write, lead to waiting for writability. Any other
    // error, or a poll timeout, returns false.
    if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
    pollfd p{fd_, POLLOUT, 0};
    if (poll(&p, 1, ms_left(deadline)) <= 0) return false;
  }
  return true;
}

// Can return fewer than n bytes on timeout, EOF or error, so callers must check the size.
Bytes Peer::read_exact(std::size_t n, int timeout_ms) {
  Bytes out;
  auto deadline = std::chrono::steady_clock::now() + Ms(timeout_ms);
  while (out.size() < n) {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, ms_left(deadline)) <= 0) break;
    std::uint8_t buf[4096];
    // Each read is capped at the bytes still missing, so nothing beyond n is consumed from the
    // stream.
    ssize_t r = read(fd_, buf, std::min(sizeof buf, n - out.size()));
    if (r == 0) break;
    if (r < 0) {
      if (errno == EAGAIN || errno == EINTR) continue;
      break;
    }
    out.insert(out.end(), buf, buf + r);
  }
  return out;
}

// Keeps collecting until the full time has passed; arriving data does not end the wait early.
Bytes Peer::read_for(int ms) {
  Bytes out;
  auto deadline = std::chrono::steady_clock::now() + Ms(ms);
  for (;;) {
    pollfd p{fd_, POLLIN, 0};
    int left = ms_left(deadline);
    if (poll(&p, 1, left) <= 0) break;
    std::uint8_t buf[4096];
    ssize_t r = read(fd_, buf, sizeof buf);
    if (r == 0) break;
    if (r < 0) {
      if (errno == EAGAIN || errno == EINTR) {
        // After the deadline a spurious readiness would otherwise loop forever on EAGAIN.
        if (left == 0) break;
        continue;
      }
      break;
    }
    out.insert(out.end(), buf, buf + r);
  }
  return out;
}

// A single read of whatever is available. A timeout, EOF and an error all give an empty result.
Bytes Peer::read_some(int timeout_ms) {
  pollfd p{fd_, POLLIN, 0};
  if (poll(&p, 1, timeout_ms) <= 0) return {};
  std::uint8_t buf[4096];
  ssize_t r = read(fd_, buf, sizeof buf);
  return r > 0 ? Bytes(buf, buf + r) : Bytes{};
}

// Any data that arrives first is read and discarded. Returns true on an orderly close or a reset,
// and false on timeout or any other error.
bool Peer::sees_eof(int timeout_ms) {
  auto deadline = std::chrono::steady_clock::now() + Ms(timeout_ms);
  for (;;) {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, ms_left(deadline)) <= 0) return false;
    std::uint8_t buf[256];
    ssize_t r = read(fd_, buf, sizeof buf);
    if (r == 0 || (r < 0 && errno == ECONNRESET)) return true;
    if (r < 0 && errno != EAGAIN && errno != EINTR) return false;
  }
}

std::string make_temp_dir() {
  char tmpl[] = "/tmp/extsim-test-XXXXXX";
  // mkdtemp fills in the XXXXXX suffix in place; an empty string signals failure.
  const char* d = mkdtemp(tmpl);
  return d ? d : "";
}

void remove_tree(const std::string& path) {
  std::error_code ec;
  // Errors are ignored through the error_code overload, and an empty path is skipped.
  if (!path.empty()) std::filesystem::remove_all(path, ec);
}

SimProcess::SimProcess() = default;

SimProcess::~SimProcess() {
  // Stopping before removal means the child no longer writes its log into the directory being
  // deleted.
  stop();
  remove_tree(dir);
}

bool SimProcess::start(const std::vector<std::string>& extra, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  dir = make_temp_dir();
  if (dir.empty()) return fail("mkdtemp failed");
  std::string ready = dir + "/ready";
  // The actual TCP port is taken from the ready line rather than from these arguments.
  std::vector<std::string> args{EXTENDER_SIM_BIN, "--pty", dir + "/ttyEXT", "--tcp", "0",
                                "--ctl", dir + "/ctl.sock", "--ready-file", ready};
  args.insert(args.end(), extra.begin(), extra.end());
  std::string out = dir + "/sim.out";
  pid = fork();
  if (pid < 0) return fail("fork failed");
  if (pid == 0) {
    // The child's stdout and stderr go to sim.out, whose text is quoted if startup fails. Exit
    // code 127 marks a failed execv.
    int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    dup2(fd, 2);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  auto deadline = std::chrono::steady_clock::now() + Ms(30000);
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream f(ready);
    std::string line;
    // The file is accepted only once its first line starts with "READY ", so a partly written file
    // is retried. Unknown keys are ignored.
    if (std::getline(f, line) && line.rfind("READY ", 0) == 0) {
      std::istringstream in(line.substr(6));
      std::string kv;
      while (in >> kv) {
        auto eq = kv.find('=');
        std::string k = kv.substr(0, eq), v = kv.substr(eq + 1);
        if (k == "pty") pty = v;
        else if (k == "ctl") ctl_path = v;
        else if (k == "tcp") tcp_port = std::stoi(v);
      }
      return true;
    }
    int st;
    // A child that exits before reporting ready is reaped here, and its log becomes the error
    // text.
    if (waitpid(pid, &st, WNOHANG) == pid) {
      pid = -1;
      std::ifstream o(out);
      std::stringstream s;
      s << o.rdbuf();
      return fail("the simulator ended before it was ready: " + s.str());
    }
    std::this_thread::sleep_for(Ms(10));
  }
  stop(100);
  return fail("the simulator was not ready within 30 s");
}

int SimProcess::stop(int timeout_ms) {
  // Returns -3 when no child is running. Resetting pid afterwards makes a second stop, including
  // the one in the destructor, a no-op.
  if (pid <= 0) return -3;
  kill(pid, SIGTERM);
  int st = wait_child(pid, timeout_ms);
  pid = -1;
  return st;
}

extsim::ControlReply SimProcess::control(const std::string& line) {
  return extsim::control_request(ctl_path, line, 30000);
}

std::string SimProcess::ctl(const std::string& line) {
  auto r = control(line);
  if (!r.ok()) {
    // Reports the last reply line when the request was delivered, otherwise the transport error.
    ADD_FAILURE() << "control '" << line << "' failed: " << (r.delivered ? r.last() : r.error);
    return "";
  }
  const std::string& l = r.last();
  // Drops the first three characters of the last reply line; a line of three or fewer characters
  // yields "".
  return l.size() > 3 ? l.substr(3) : "";
}

RunResult run_program(const std::vector<std::string>& argv_in, int timeout_ms,
                      const std::map<std::string, std::string>& env) {
  RunResult res;
  int p[2];
  // If the pipe cannot be created, the default RunResult is returned.
  if (pipe2(p, O_CLOEXEC) != 0) return res;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(p[1], 1);
    dup2(p[1], 2);
    // The given variables override the inherited environment, and execvp searches PATH.
    for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
    std::vector<std::string> args = argv_in;
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  // Closing the parent's copy of the write end lets read return 0 once the child and its
  // descendants close theirs.
  close(p[1]);
  auto deadline = std::chrono::steady_clock::now() + Ms(timeout_ms);
  for (;;) {
    pollfd pf{p[0], POLLIN, 0};
    int left = ms_left(deadline);
    if (poll(&pf, 1, left) <= 0) break;
    char buf[4096];
    ssize_t n = read(p[0], buf, sizeof buf);
    if (n <= 0) break;
    res.output.append(buf, static_cast<std::size_t>(n));
  }
  close(p[0]);
  // The child still gets at least 100 ms to exit, even after the deadline, before wait_child kills
  // it.
  res.status = wait_child(pid, std::max(ms_left(deadline), 100));
  return res;
}

}  // namespace simtest
