#include "tests/evdev/evdev_hand.h"

#include <linux/input-event-codes.h>
#include <poll.h>

#include <string>
#include <vector>

namespace pressomat::contract {
namespace {

using evdev::testing::UmockdevTestbed;
using evdev::testing::Written;
using namespace std::chrono_literals;

constexpr const char* kVirtualMouse = "virtual mouse";

struct DeviceKey {
  const char* device;  // in the testbed
  int code;
};

DeviceKey deviceKeyOf(HandKey key) {
  switch (key) {
    case HandKey::scrollLock: return {"keyboard", KEY_SCROLLLOCK};
    case HandKey::leftControl: return {"keyboard", KEY_LEFTCTRL};
    case HandKey::rightControl: return {"keyboard", KEY_RIGHTCTRL};
    case HandKey::leftShift: return {"keyboard", KEY_LEFTSHIFT};
    case HandKey::rightShift: return {"keyboard", KEY_RIGHTSHIFT};
    case HandKey::leftButton: return {"mouse", BTN_LEFT};
    case HandKey::middleButton: return {"mouse", BTN_MIDDLE};
    case HandKey::rightButton: return {"mouse", BTN_RIGHT};
  }
  return {"keyboard", KEY_RESERVED};
}

constexpr int kButtonCodes[] = {BTN_LEFT, BTN_MIDDLE, BTN_RIGHT};

}  // namespace

EvdevHand::EvdevHand() : log_(std::make_shared<evdev::testing::VirtualDeviceLog>()) {
  testbed_.add("mouse", "mouse-at-rest");
  testbed_.add("keyboard", "keyboard-at-rest");
  // The node our virtual mouse gets, there before the desktop looks.
  testbed_.add("virtual-mouse", "mouse-at-rest");
  log_->nodes = {UmockdevTestbed::nodeOf("virtual-mouse")};
  desktop_ = std::make_unique<evdev::EvdevDesktopInput>(
      std::make_unique<evdev::testing::RecordingDeviceMaker>(log_));
}

void EvdevHand::press(HandKey key) { act(key, true); }
void EvdevHand::release(HandKey key) { act(key, false); }

void EvdevHand::act(HandKey key, bool press) {
  const DeviceKey target = deviceKeyOf(key);
  testbed_.send(target.device, evdev::testing::keyFrame(target.code, press ? 1 : 0));
  if (std::string(target.device) == "mouse") {
    if (press) {
      mouseHolds_.insert(target.code);
    } else {
      mouseHolds_.erase(target.code);
    }
  }
  takeWhatComes(2s);
}

void EvdevHand::settle() {
  std::vector<input_event> events;
  for (; handedOn_ < log_->written.size(); ++handedOn_) {
    const Written& w = log_->written[handedOn_];
    if (w.device != kVirtualMouse || w.type == Written::kDestroyed) continue;
    input_event event{};
    event.type = static_cast<std::uint16_t>(w.type);
    event.code = static_cast<std::uint16_t>(w.code);
    event.value = w.value;
    events.push_back(event);
  }
  if (events.empty()) return;
  testbed_.send("virtual-mouse", events);
  // Nothing should come of it; a desktop that reads its own node shows it
  // in the queries that follow.
  takeWhatComes(50ms);
}

void EvdevHand::takeWhatComes(std::chrono::milliseconds patience) {
  pollfd ready{desktop_->eventDescriptor(), POLLIN, 0};
  if (poll(&ready, 1, static_cast<int>(patience.count())) <= 0) return;
  do {
    desktop_->processEvents();
  } while (desktop_->hasQueuedEvents());
}

bool EvdevHand::pointerShowsDown(int logicalButton) {
  const int code = kButtonCodes[logicalButton - 1];
  if (mouseHolds_.count(code) != 0) return true;
  // What each of our devices last wrote of the button.
  std::set<std::string> holding;
  for (const Written& w : log_->written) {
    if (w.type == Written::kDestroyed || (w.type == EV_KEY && w.code == code && w.value == 0)) {
      holding.erase(w.device);
    } else if (w.type == EV_KEY && w.code == code) {
      holding.insert(w.device);
    }
  }
  return !holding.empty();
}

}  // namespace pressomat::contract
