// The user's hand on the evdev desktop, for its contract tests: a mouse and
// a keyboard that umockdev fakes, holding nothing at first. The recording
// stand-in for uinput takes our clicks; what our virtual mouse writes is
// handed to its node, as the kernel hands it to every reader, so that the
// desktop reading its own clicks would show.
//
// The hand runs the program's event loop: after each press or release it
// lets the desktop take what comes until it has taken the hand's event. The
// devices' nodes are ptys, which pass writes on a moment later.
//
// The pointer is the one the compositor makes of the devices it reads (see
// SeatView): the user's mouse, unless it is grabbed, and ours.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "desktop/evdev/evdev_desktop_input.h"
#include "tests/desktop/desktop_input_contract.h"
#include "tests/evdev/recording_virtual_devices.h"
#include "tests/evdev/seat_view.h"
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
  // The press waits on the desktop's descriptor, not taken.
  void pressUntaken(HandKey key);
  // Hands what our virtual mouse wrote since to its node.
  void settle();
  bool pointerShowsDown(int logicalButton);
  // The motion waits on the desktop's descriptor, not taken.
  void moveMouseBy(int dx, int dy);
  ScreenPoint pointerMovedBy();
  // The compositor's pointer keeps its clicks from the start: this forgets
  // those so far.
  void watchClicks();
  std::string clicksSeen(int logicalButton);
  // What our devices wrote of the button, as the kernel passes it on.
  std::string buttonEventsSent(int logicalButton);
  // As the grab note tells: the faked node shows no grab.
  bool mouseGrabbed();

 private:
  void act(HandKey key, bool press);
  // The device sends `events`, which the compositor reads too unless the
  // device is grabbed.
  void send(const char* device, const std::vector<input_event>& events);
  // The compositor reads what our devices wrote since.
  void catchUpSeat();
  // Waits until the desktop's descriptor is readable, or for `patience`.
  bool waitForInput(std::chrono::milliseconds patience);
  // Lets the desktop take what waits once something has come, or after
  // `patience` with nothing come.
  void takeWhatComes(std::chrono::milliseconds patience);

  evdev::testing::UmockdevTestbed testbed_;
  std::shared_ptr<evdev::testing::VirtualDeviceLog> log_;
  std::unique_ptr<evdev::EvdevDesktopInput> desktop_;
  evdev::testing::SeatView seat_;
  // By logical button, what our devices wrote that buttonEventsSent has
  // not told.
  std::array<std::string, 3> sent_;
  // How much of log_->written the compositor has read.
  std::size_t seatRead_ = 0;
  // How much of log_->written has been handed to the virtual mouse's node.
  std::size_t handedOn_ = 0;
};

}  // namespace pressomat::contract
