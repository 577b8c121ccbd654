// Follows the user's own mouse buttons through a low-level mouse hook that
// skips injected events. The system's key state cannot tell our synthetic
// release/press from the user's hand, so a button we re-press would read as
// still held after the user let it go; this watch reads only the hand.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "desktop/desktop_input.h"

namespace pressomat::win32 {

class UserButtonWatch {
 public:
  // Installs the hook on a thread of its own, so the hook is answered at
  // once even while the window's thread sleeps between doubled clicks.
  UserButtonWatch();
  ~UserButtonWatch();
  UserButtonWatch(const UserButtonWatch&) = delete;
  UserButtonWatch& operator=(const UserButtonWatch&) = delete;

  // False when the hook could not be installed.
  bool active() const { return active_; }
  static bool watches(std::int32_t virtualKey);
  // The user's button in the form of GetAsyncKeyState: held bit, and the
  // pressed-since-last-query bit, which this query clears.
  KeyState query(std::int32_t virtualKey);
  // Whether the user holds the button now; clears nothing.
  bool held(std::int32_t virtualKey) const;

 private:
  void run();

  std::thread thread_;
  std::atomic<unsigned long> threadId_{0};
  bool active_ = false;
};

}  // namespace pressomat::win32
