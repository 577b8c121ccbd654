// Follows the user's own mouse buttons through a low-level mouse hook that
// skips injected events. The system's key state cannot tell our synthetic
// release/press from the user's hand, so a button we re-press would read as
// still held after the user let it go; this watch reads only the hand. Its
// hook also holds back a re-click of ours that the user's release overtook
// (RePressGuard).
//
// A low-level mouse hook makes every mouse event of the desktop, moves
// included, wait for this process, so it is installed only while the
// clicker can use it and taken out otherwise.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <thread>

#include "desktop/desktop_input.h"

namespace pressomat::win32 {

class UserButtonWatch {
 public:
  // Installs the hook on the calling thread and returns it (an HHOOK), or
  // null with the system's error code in `error`. Only a test that needs
  // the system to refuse gives another than the real one.
  using HookInstaller = void* (*)(unsigned long& error);
  static void* installMouseHook(unsigned long& error);

  explicit UserButtonWatch(HookInstaller install = installMouseHook) : install_(install) {}
  ~UserButtonWatch() { stop(); }
  UserButtonWatch(const UserButtonWatch&) = delete;
  UserButtonWatch& operator=(const UserButtonWatch&) = delete;

  // Installs the hook on a thread of its own, so the hook is answered at
  // once even while the window's thread sleeps between doubled clicks. The
  // buttons start as the system holds them then (HandHold). Returns the
  // system's error code when the hook was refused; the watch is then not
  // active, and a later start tries again.
  std::optional<unsigned long> start();
  // Takes the hook out.
  void stop();
  // Hears each of the user's button events, on the hook's thread, after
  // the watch took it in. Set it while the watch is stopped.
  void onUserButton(std::function<void()> listener) { listener_ = std::move(listener); }

  // False while the hook is not installed.
  bool active() const { return active_; }
  static bool watches(std::int32_t virtualKey);
  // The user's button in the form of GetAsyncKeyState: held bit, and the
  // pressed-since-last-query bit, which this query clears.
  KeyState query(std::int32_t virtualKey);
  // Whether the user holds the button now; clears nothing.
  bool held(std::int32_t virtualKey) const;

 private:
  void run();

  HookInstaller install_;
  std::thread thread_;
  std::atomic<unsigned long> threadId_{0};
  bool active_ = false;
  std::function<void()> listener_;
};

}  // namespace pressomat::win32
