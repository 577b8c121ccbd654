// Hears the X server's bell: every XBell of any client, as the XKB
// extension reports it to a client that asks, on a connection of its own.
#pragma once

#include <chrono>
#include <string>

// Xlib's own name for a display connection; its header stays out of the
// tests that include this one, whose code its macros (Bool, None) would
// break.
struct _XDisplay;

namespace pressomat::e2e {

class BellWatch {
 public:
  // Hears the bells rung from now on. Throws std::runtime_error when the
  // display cannot be opened or has no XKB.
  explicit BellWatch(const std::string& display);
  ~BellWatch();
  BellWatch(const BellWatch&) = delete;
  BellWatch& operator=(const BellWatch&) = delete;

  // How many bells were heard so far, after waiting until there are at
  // least `wanted` or `timeout` passes.
  int waitForCount(int wanted, std::chrono::milliseconds timeout);

 private:
  void takeWaiting();

  _XDisplay* display_;
  int xkbEventBase_ = 0;
  int bells_ = 0;
};

}  // namespace pressomat::e2e
