#include "tests/support/xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

#include "tests/support/child_process.h"

namespace pressomat::e2e {
namespace {

// Reads the display number Xvfb writes to `fd`, up to its newline: the
// number and the newline may come in two writes.
std::string readDisplayNumber(int fd, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::string text;
  while (text.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) throw std::runtime_error("Xvfb did not report its display");
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[32];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) throw std::runtime_error("Xvfb ended before reporting its display");
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text.substr(0, text.find('\n'));
}

}  // namespace

XvfbServer::XvfbServer(Lifetime lifetime, int screens) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  // Only the write end goes to Xvfb.
  const int writeEnd = dup(fds[1]);
  close(fds[1]);
  const std::string size =
      std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24";
  const char* lifetimeOption =
      lifetime == Lifetime::endsWithLastClient ? "-terminate" : "-noreset";
  std::vector<std::string> argv{"Xvfb", "-displayfd", std::to_string(writeEnd)};
  for (int screen = 0; screen < screens; ++screen) {
    argv.insert(argv.end(), {"-screen", std::to_string(screen), size});
  }
  argv.insert(argv.end(), {"-nolisten", "tcp", lifetimeOption});
  try {
    process_ = std::make_unique<ChildProcess>(argv, environmentWith({}));
    close(writeEnd);
    display_ = ":" + readDisplayNumber(fds[0], std::chrono::seconds(20));
  } catch (...) {
    close(fds[0]);
    throw;
  }
  close(fds[0]);
}

XvfbServer::~XvfbServer() = default;  // ends it if still running

pid_t XvfbServer::pid() const { return process_->pid(); }

void XvfbServer::kill() { process_->kill(); }

}  // namespace pressomat::e2e
