#include "tests/evdev/evdev_hand.h"

#include <linux/input-event-codes.h>
#include <poll.h>

#include <string>
#include <utility>

#include "tests/evdev/grab_note.h"

namespace pressomat::contract {
namespace {

using evdev::testing::UmockdevTestbed;
using evdev::testing::Written;
using namespace std::chrono_literals;

constexpr const char* kVirtualMouse = "virtual mouse";
// The name the mouse's ioctl file gives it.
constexpr const char* kUsersMouse = "Pressomat Test Mouse";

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

// The logical button (1 to 3) of an evdev code, or 0.
int logicalButtonOf(int code) {
  for (int b = 1; b <= 3; ++b) {
    if (kButtonCodes[b - 1] == code) return b;
  }
  return 0;
}

input_event eventOf(int type, int code, int value) {
  input_event event{};
  event.type = static_cast<std::uint16_t>(type);
  event.code = static_cast<std::uint16_t>(code);
  event.value = value;
  return event;
}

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
  const std::uint64_t before = desktop_->inputTaken();
  send(target.device, evdev::testing::keyFrame(target.code, press ? 1 : 0));
  // Readable is not enough: the desktop's wake timer may ring before the
  // node passes the event on.
  const auto giveUp = std::chrono::steady_clock::now() + 2s;
  while (desktop_->inputTaken() == before && std::chrono::steady_clock::now() < giveUp) {
    takeWhatComes(20ms);
  }
}

void EvdevHand::pressUntaken(HandKey key) {
  const DeviceKey target = deviceKeyOf(key);
  send(target.device, evdev::testing::keyFrame(target.code, 1));
  waitForInput(2s);
}

void EvdevHand::moveMouseBy(int dx, int dy) {
  send("mouse",
       {eventOf(EV_REL, REL_X, dx), eventOf(EV_REL, REL_Y, dy), eventOf(EV_SYN, SYN_REPORT, 0)});
  waitForInput(2s);
}

void EvdevHand::send(const char* device, const std::vector<input_event>& events) {
  // What our devices wrote before came first.
  catchUpSeat();
  if (std::string(device) == "mouse" && !evdev::testing::grabbedNow(kUsersMouse)) {
    for (const input_event& e : events) seat_.event(kUsersMouse, e.type, e.code, e.value);
  }
  testbed_.send(device, events);
}

void EvdevHand::catchUpSeat() {
  for (; seatRead_ < log_->written.size(); ++seatRead_) {
    const Written& w = log_->written[seatRead_];
    if (w.type == Written::kDestroyed) {
      seat_.gone(w.device);
      continue;
    }
    const bool passedOn = seat_.event(w.device, w.type, w.code, w.value);
    const int button = w.type == EV_KEY ? logicalButtonOf(w.code) : 0;
    if (passedOn && button != 0 && w.value != 2) {
      sent_[static_cast<std::size_t>(button - 1)] += w.value != 0 ? "D" : "U";
    }
  }
}

void EvdevHand::settle() {
  std::vector<input_event> events;
  for (; handedOn_ < log_->written.size(); ++handedOn_) {
    const Written& w = log_->written[handedOn_];
    if (w.device != kVirtualMouse || w.type == Written::kDestroyed) continue;
    events.push_back(eventOf(w.type, w.code, w.value));
  }
  if (events.empty()) return;
  testbed_.send("virtual-mouse", events);
  // Nothing should come of it; a desktop that reads its own node shows it
  // in the queries that follow.
  takeWhatComes(50ms);
}

bool EvdevHand::waitForInput(std::chrono::milliseconds patience) {
  pollfd ready{desktop_->eventDescriptor(), POLLIN, 0};
  return poll(&ready, 1, static_cast<int>(patience.count())) > 0;
}

void EvdevHand::takeWhatComes(std::chrono::milliseconds patience) {
  if (!waitForInput(patience)) return;
  do {
    desktop_->processEvents();
  } while (desktop_->hasQueuedEvents());
}

bool EvdevHand::pointerShowsDown(int logicalButton) {
  catchUpSeat();
  return seat_.down(kButtonCodes[logicalButton - 1]);
}

ScreenPoint EvdevHand::pointerMovedBy() {
  catchUpSeat();
  return seat_.takeMotion();
}

void EvdevHand::watchClicks() {
  catchUpSeat();
  for (const int code : kButtonCodes) seat_.takeClicks(code);
  sent_ = {};
}

std::string EvdevHand::clicksSeen(int logicalButton) {
  catchUpSeat();
  return seat_.takeClicks(kButtonCodes[logicalButton - 1]);
}

std::string EvdevHand::buttonEventsSent(int logicalButton) {
  catchUpSeat();
  return std::exchange(sent_[static_cast<std::size_t>(logicalButton - 1)], {});
}

bool EvdevHand::mouseGrabbed() { return evdev::testing::grabbedNow(kUsersMouse); }

}  // namespace pressomat::contract
