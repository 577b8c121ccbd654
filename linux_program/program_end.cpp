#include "linux_program/program_end.h"

#include <FL/Fl.H>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <utility>

namespace pressomat::fltk_view {
namespace {

// The signal handler reaches the program only through these.
DesktopBackend* desktopInput = nullptr;
std::function<void()> saveChoices;
int signalPipe[2] = {-1, -1};
constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Only notes the signal: the save runs in the event loop, between two
// events, never in the middle of a handler or of a save under way.
void onEndSignal(int signal) {
  const unsigned char number = static_cast<unsigned char>(signal);
  [[maybe_unused]] const auto written = write(signalPipe[1], &number, 1);
}

// Back in the event loop: let go, save, then end by the signal as if it had
// not been caught.
void onEndSignalNoted(FL_SOCKET fd, void*) {
  unsigned char number = 0;
  if (read(fd, &number, 1) != 1) return;
  desktopInput->letGoOfEverything();
  if (saveChoices) saveChoices();
  std::signal(number, SIG_DFL);
  std::raise(number);
}

}  // namespace

ProgramEndWatch::ProgramEndWatch(DesktopBackend& desktop, Display* desktopDisplay,
                                 std::function<void()> save)
    : lostDisplay_(desktop, desktopDisplay, save) {
  desktopInput = &desktop;
  saveChoices = std::move(save);

  if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  Fl::add_fd(signalPipe[0], FL_READ, onEndSignalNoted);
  for (const int signal : kEndSignals) {
    struct sigaction action {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
}

ProgramEndWatch::~ProgramEndWatch() {
  // Closing the window got here and saved: a signal from now on just ends
  // the program, and the desktop lets go as it is destroyed.
  for (const int signal : kEndSignals) std::signal(signal, SIG_DFL);
  if (signalPipe[0] >= 0) Fl::remove_fd(signalPipe[0]);
  saveChoices = nullptr;
  desktopInput = nullptr;
}

}  // namespace pressomat::fltk_view
