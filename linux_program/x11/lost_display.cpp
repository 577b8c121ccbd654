#include "linux_program/x11/lost_display.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace pressomat::x11_window {
namespace {

// Xlib's error handler reaches the program only through these.
DesktopBackend* desktopInput = nullptr;
Display* desktopConnection = nullptr;
std::function<void()> saveChoices;

// Xlib calls this once a connection is broken and ends the program if it
// returns; nothing may touch that connection again, and the default one
// prints several lines. So: save, which needs only the model and the file,
// one line, let go through the other connection if it is still there, end.
int onLostDisplay(Display* broken) {
  static volatile std::sig_atomic_t ending = 0;
  if (!ending) {
    ending = 1;
    if (saveChoices) saveChoices();
    std::fputs("pressomat: lost the connection to the X display; ending.\n", stderr);
    if (desktopInput && broken != desktopConnection) {
      // A server that no longer answers must not keep us here.
      alarm(2);
      desktopInput->letGoOfEverything();
    }
  }
  // Running destructors would only meet the broken connection again.
  std::_Exit(1);
}

}  // namespace

LostDisplayWatch::LostDisplayWatch(DesktopBackend& desktop, Display* desktopDisplay,
                                   std::function<void()> save) {
  desktopInput = &desktop;
  desktopConnection = desktopDisplay;
  saveChoices = std::move(save);
  // A write to a vanished server must fail, not kill us before we report.
  std::signal(SIGPIPE, SIG_IGN);
  XSetIOErrorHandler(onLostDisplay);
}

LostDisplayWatch::~LostDisplayWatch() {
  // Closing the window got here and saved; the desktop lets go as it is
  // destroyed.
  saveChoices = nullptr;
  desktopInput = nullptr;
  desktopConnection = nullptr;
}

}  // namespace pressomat::x11_window
