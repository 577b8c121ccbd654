#include "tests/e2e/windows/xvfb_display.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

#include "tests/e2e/windows/process.h"

extern char** environ;

namespace pressomat::e2e {

XvfbDisplay::XvfbDisplay() {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) throw std::runtime_error("pipe failed");
  fcntl(pipeEnds[0], F_SETFD, FD_CLOEXEC);
  const std::string screen = std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24";
  pid_ = spawnProgram({"Xvfb", "-displayfd", std::to_string(pipeEnds[1]), "-screen", "0", screen,
                       "-nolisten", "tcp", "-noreset"},
                      environmentWith({}));
  close(pipeEnds[1]);
  // Xvfb writes the number and the newline separately: read up to the newline.
  std::string number;
  for (;;) {
    pollfd readable{pipeEnds[0], POLLIN, 0};
    char c = 0;
    if (poll(&readable, 1, 15000) <= 0 || read(pipeEnds[0], &c, 1) != 1) break;
    if (c == '\n') break;
    number += c;
  }
  close(pipeEnds[0]);
  if (number.empty()) {
    killAndReap(pid_);
    throw std::runtime_error("Xvfb did not start");
  }
  name_ = ":" + number;
}

XvfbDisplay::~XvfbDisplay() { killAndReap(pid_); }

}  // namespace pressomat::e2e
