#include "tests/support/bell_watch.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <stdexcept>

namespace pressomat::e2e {

BellWatch::BellWatch(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
  if (!display_) throw std::runtime_error("cannot open display " + display);
  int opcode = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
  if (!XkbQueryExtension(display_, &opcode, &xkbEventBase_, &error, &major, &minor) ||
      !XkbSelectEvents(display_, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask)) {
    XCloseDisplay(display_);
    throw std::runtime_error("the display has no XKB bell notices");
  }
  // The selection is in force once the server has answered.
  XSync(display_, False);
}

BellWatch::~BellWatch() { XCloseDisplay(display_); }

void BellWatch::takeWaiting() {
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    if (event.type != xkbEventBase_) continue;
    const auto& xkb = reinterpret_cast<const XkbAnyEvent&>(event);
    if (xkb.xkb_type == XkbBellNotify) ++bells_;
  }
}

int BellWatch::waitForCount(int wanted, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  takeWaiting();
  while (bells_ < wanted) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd waiting{ConnectionNumber(display_), POLLIN, 0};
    ::poll(&waiting, 1, static_cast<int>(left.count()));
    takeWaiting();
  }
  return bells_;
}

}  // namespace pressomat::e2e
