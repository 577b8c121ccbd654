// The user's hand on the evdev desktop, for its contract tests: a mouse and
// a keyboard that umockdev fakes, holding nothing at first. The recording
// stand-in for uinput takes our clicks; what our virtual mouse writes is
// handed to its node, as the kernel hands it to every reader, so that the
// desktop reading its own clicks would show.
//
// The hand runs the program's event loop: after each press or release it
// waits until the desktop's descriptor is readable and lets the desktop
// take what came. The devices' nodes are ptys, which pass writes on a
// moment later.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <set>

#include "desktop/evdev/evdev_desktop_input.h"
#include "tests/desktop/desktop_input_contract.h"
#include "tests/evdev/recording_virtual_devices.h"
#include "tests/evdev/umockdev_testbed.h"

namespace pressomat::contract {

class EvdevHand {
 public:
  // A Wayland session tells no client where the pointer is.
  static constexpr bool kPointerHasAPosition = false;

  // Throws when the devices cannot be faked (outside umockdev-wrapper).
  EvdevHand();

  evdev::EvdevDesktopInput& desktop() { return *desktop_; }
  void press(HandKey key);
  void release(HandKey key);
  // Hands what our virtual mouse wrote since to its node.
  void settle();
  // The compositor's pointer holds a button while any mouse it reads does:
  // the user's mouse or one of ours. None is grabbed, since only hold mode
  // grabs, which no DesktopInput call arms.
  bool pointerShowsDown(int logicalButton);

 private:
  void act(HandKey key, bool press);
  // Lets the desktop take what waits once something has come, or after
  // `patience` with nothing come.
  void takeWhatComes(std::chrono::milliseconds patience);

  evdev::testing::UmockdevTestbed testbed_;
  std::shared_ptr<evdev::testing::VirtualDeviceLog> log_;
  std::unique_ptr<evdev::EvdevDesktopInput> desktop_;
  // The button codes the hand holds on the mouse.
  std::set<int> mouseHolds_;
  // How much of log_->written has been handed to the virtual mouse's node.
  std::size_t handedOn_ = 0;
};

}  // namespace pressomat::contract
