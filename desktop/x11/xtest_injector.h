// What the X11 desktop puts into the server as if a device had done it:
// button events and pointer motion through XTest. They wait in the
// connection's buffer until flush(), or until any request that needs an
// answer sends them ahead of it; none waits for an answer.
#pragma once

#include <X11/Xlib.h>

namespace pressomat::x11 {

class XTestInjector {
 public:
  explicit XTestInjector(Display* display) : display_(display) {}

  // A press or release of a physical button where the pointer is.
  bool button(int physicalButton, bool press);
  // Moves the pointer to a point of the screen it is on.
  void moveTo(int x, int y);
  // Sends what waits.
  void flush();

 private:
  Display* display_;
};

}  // namespace pressomat::x11
