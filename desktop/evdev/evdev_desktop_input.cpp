#include "desktop/evdev/evdev_desktop_input.h"

#include <libevdev/libevdev.h>
#include <linux/input-event-codes.h>
#include <poll.h>

#include <algorithm>

#include "desktop/mouse_buttons.h"
#include "desktop/posix/open_address.h"

namespace pressomat::evdev {
namespace {

// How often a copy not yet taken in is asked whether it is.
constexpr std::chrono::milliseconds kTakeInCheck{10};

// By ButtonIndex.
constexpr int kButtonCodes[kButtonCount] = {BTN_LEFT, BTN_MIDDLE, BTN_RIGHT};

std::set<int> keysHeld(const libevdev* device) {
  std::set<int> held;
  for (unsigned int code = 0; code < KEY_CNT; ++code) {
    if (libevdev_get_event_value(device, EV_KEY, code) == 1) held.insert(static_cast<int>(code));
  }
  return held;
}

// When the kernel stamped an event: by the wall clock, unless asked otherwise.
std::chrono::system_clock::time_point stampOf(const input_event& event) {
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::seconds(event.input_event_sec) +
          std::chrono::microseconds(event.input_event_usec)));
}

}  // namespace

EvdevDesktopInput::EvdevDesktopInput(std::unique_ptr<VirtualDeviceMaker> maker,
                                     const std::string& folder, std::ostream& report,
                                     NodeOpener opener, const Debouncing& debouncing)
    : maker_(std::move(maker)),
      pace_(debouncing.paceCopies),
      debounceCopies_(debouncing.debounceCopies),
      report_(report),
      devices_(folder, *this, std::move(opener)) {
  pace_.setPaced(HoldGrabPlan::kVirtualMouse, debouncing.paceVirtualMouse);
  // Made once for the program's life: the desktop needs a moment to take a
  // new device in, which a click must not wait for each time.
  VirtualDeviceMaker::Made made = maker_->makeMouse();
  access_.uinputError = made.error;
  if (made.error != 0) access_.installedRule = findInstalledRule(udevRuleFolders());
  mouse_ = std::move(made.device);
  // Before the devices are opened, so that it is never one of them.
  if (mouse_) devices_.skip(mouse_->node());
  const InputDevices::Opened opened = devices_.openAll();
  access_.devicesDenied = opened.denied;
  access_.inputFolderMissing = opened.folderMissing;
  devices_.alsoWatch(wake_.descriptor());
}

EvdevDesktopInput::~EvdevDesktopInput() { letGoOfEverything(); }

void EvdevDesktopInput::deviceOpened(const InputDevice& device) {
  refusals_.resolved(device.node);
  const std::set<int> held = keysHeld(device.device);
  state_.deviceOpened(device.id, std::vector<int>(held.begin(), held.end()));
  if (device.roles.mouseButtons) plan_.mouseOpened(device.id, held);
  inputChanged_ = true;
  tookInput();
}

void EvdevDesktopInput::deviceEvent(const InputDevice& device, const input_event& event) {
  if (event.type == EV_KEY && state_.keyEvent(device.id, event.code, event.value)) {
    inputChanged_ = true;
    tookInput();
  }
  if (event.type != EV_KEY || !device.roles.mouseButtons) {
    if (plan_.grabbed(device.id)) passOn(device.id, event.type, event.code, event.value);
    return;
  }
  if (debounces(device, event)) {
    debounceAndPassOn(device.id, event);
  } else {
    passOnKey(device.id, event.code, event.value, false);
  }
}

void EvdevDesktopInput::debounceAndPassOn(int device, const input_event& event) {
  ButtonDebounce& debounce = debounced_[device];
  const auto now = ButtonDebounce::Clock::now();
  const auto at = ButtonDebounce::stampedAt(stampOf(event), std::chrono::system_clock::now(), now);
  for (const ButtonDebounce::Key& key : debounce.event(event.code, event.value != 0, at)) {
    passOnKey(device, key.code, key.press ? 1 : 0, false);
  }
  if (const auto due = debounce.nextDue()) {
    wake_.wakeWithin(std::chrono::ceil<std::chrono::milliseconds>(*due - now));
  }
}

bool EvdevDesktopInput::debounces(const InputDevice& device, const input_event& event) const {
  // libinput debounces a mouse's buttons, not a touchpad's.
  return debounceCopies_ && plan_.grabbed(device.id) && event.code >= BTN_MOUSE &&
         event.code <= BTN_TASK && event.value != 2 &&
         !libevdev_has_event_code(device.device, EV_KEY, BTN_TOUCH);
}

void EvdevDesktopInput::passOnKey(int device, int code, int value, bool ownFrame) {
  if (!plan_.keyEvent(device, code, value)) return;
  passOn(device, EV_KEY, static_cast<std::uint16_t>(code), value);
  if (ownFrame) passOn(device, EV_SYN, SYN_REPORT, 0);
}

void EvdevDesktopInput::passOn(int device, std::uint16_t type, std::uint16_t code,
                               std::int32_t value) {
  VirtualDevice* copy = output(device);
  if (!copy || !copy->write(type, code, value)) return;
  touches_.passedOn(device, {type, code, value});
  if (type == EV_KEY && value != 2) {
    pace_.sent(device, code, value != 0, ButtonPace::Clock::now());
  }
}

void EvdevDesktopInput::allRead() { passOnDebounced(false); }

void EvdevDesktopInput::passOnDebounced(bool all) {
  const auto now = ButtonDebounce::Clock::now();
  std::optional<ButtonDebounce::Clock::time_point> next;
  for (auto& [device, debounce] : debounced_) {
    for (const ButtonDebounce::Key& key : all ? debounce.flush() : debounce.due(now)) {
      passOnKey(device, key.code, key.press ? 1 : 0, true);
    }
    if (const auto due = debounce.nextDue()) next = std::min(next.value_or(*due), *due);
  }
  if (next) wake_.wakeWithin(std::chrono::ceil<std::chrono::milliseconds>(*next - now));
}

void EvdevDesktopInput::deviceClosing(const InputDevice& device) {
  // What its copy holds is released as it goes.
  debounced_.erase(device.id);
  state_.deviceClosed(device.id);
  if (device.roles.mouseButtons) carryOut(plan_.mouseClosing(device.id));
  inputChanged_ = true;
  tookInput();
}

void EvdevDesktopInput::nodeRefused(const std::string& node) {
  refusals_.refused(node, RefusalWatch::Clock::now());
}

void EvdevDesktopInput::nodeGone(const std::string& node) { refusals_.resolved(node); }

void EvdevDesktopInput::catchUp() {
  devices_.readAll();
  settle();
}

void EvdevDesktopInput::settle() {
  sendHeldBack();
  for (int device : plan_.copiesWaiting()) {
    if (const auto it = copies_.find(device); it != copies_.end() && it->second->takenIn()) {
      plan_.copyTakenIn(device);
    }
  }
  carryOut(plan_.settle());
  reportAndWake();
}

void EvdevDesktopInput::reportAndWake() {
  const auto now = RefusalWatch::Clock::now();
  for (const std::string& node : refusals_.dueReports(now))
    report_ << refusedLater(node) << std::flush;
  std::optional<std::chrono::milliseconds> next;
  if (const auto refusal = refusals_.nextCheck(now)) {
    next = std::chrono::ceil<std::chrono::milliseconds>(*refusal);
  }
  // A copy may be used soon: the grab must not wait for the user's next
  // move, or a press made meanwhile goes past it.
  if (!plan_.copiesWaiting().empty()) next = std::min(next.value_or(kTakeInCheck), kTakeInCheck);
  if (next) wake_.wakeWithin(*next);
}

void EvdevDesktopInput::carryOut(const HoldGrabPlan::Steps& steps) {
  using Step = HoldGrabPlan::Step;
  for (const Step& step : steps) {
    switch (step.kind) {
      case Step::makeCopy: makeCopy(step.device); break;
      case Step::grab: grab(step.device); break;
      case Step::endTouches: endTouches(step.device); break;
      case Step::release: sendKey(step.device, step.code, false); break;
      case Step::ungrab: devices_.grab(step.device, false); break;
      case Step::dropCopy: dropCopy(step.device); break;
    }
  }
}

void EvdevDesktopInput::makeCopy(int device) {
  const InputDevice* original = devices_.find(device);
  VirtualDeviceMaker::Made made;
  if (original) made = maker_->makeCopyOf(*original->device);
  if (made.device) {
    devices_.skip(made.device->node());
    copies_[device] = std::move(made.device);
  }
  plan_.copyMade(device, copies_.count(device) != 0);
}

void EvdevDesktopInput::grab(int device) {
  if (!devices_.grab(device, true)) {
    plan_.grabRefused(device);
    dropCopy(device);
    return;
  }
  // Asked of the kernel after the grab: a press it shows came before the
  // grab, and the compositor saw it.
  carryOut(plan_.grabTaken(device, devices_.heldNow(device)));
  if (plan_.grabbed(device)) followTouches(device);
}

void EvdevDesktopInput::followTouches(int device) {
  const InputDevice* pad = devices_.find(device);
  VirtualDevice* copy = output(device);
  if (!pad || !copy || !libevdev_has_event_code(pad->device, EV_ABS, ABS_MT_SLOT)) return;
  // The copy was made at the slot the pad was at then; events that name no
  // slot go to the one it is at now.
  const int slot = libevdev_get_current_slot(pad->device);
  touches_.grabbed(device, slot);
  copy->write(EV_ABS, ABS_MT_SLOT, slot);
}

void EvdevDesktopInput::endTouches(int device) {
  const auto ends = touches_.endAll(device);
  VirtualDevice* copy = output(device);
  if (!copy) return;
  for (const TouchSlots::Event& e : ends) copy->write(e.type, e.code, e.value);
}

void EvdevDesktopInput::dropCopy(int device) {
  if (const auto it = copies_.find(device); it != copies_.end()) {
    devices_.unskip(it->second->node());
    copies_.erase(it);
  }
  pace_.forget(device);
}

VirtualDevice* EvdevDesktopInput::output(int id) {
  if (id == HoldGrabPlan::kVirtualMouse) return mouse_.get();
  const auto it = copies_.find(id);
  return it == copies_.end() ? nullptr : it->second.get();
}

bool EvdevDesktopInput::sendKey(int target, int code, bool press) {
  VirtualDevice* out = output(target);
  if (!out) return false;
  // libinput wants a press and its release in frames of their own.
  const bool sent = out->write(EV_KEY, static_cast<std::uint16_t>(code), press ? 1 : 0) &&
                    out->write(EV_SYN, SYN_REPORT, 0);
  if (sent) pace_.sent(target, code, press, ButtonPace::Clock::now());
  return sent;
}

void EvdevDesktopInput::readUntil(ButtonPace::Clock::time_point until) {
  for (;;) {
    devices_.readAll();
    const auto left = until - ButtonPace::Clock::now();
    if (left <= ButtonPace::Clock::duration::zero()) return;
    pollfd ready{devices_.descriptor(), POLLIN, 0};
    poll(&ready, 1, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count()));
  }
}

int EvdevDesktopInput::outputFor(int code, bool press) const {
  // A re-click's press goes where its release went, while that mouse is
  // grabbed: the compositor sees the same device let go and press again.
  if (const auto it = reClickOutput_.find(code);
      press && it != reClickOutput_.end() && plan_.grabbed(it->second)) {
    return it->second;
  }
  return plan_.outputFor(code);
}

int EvdevDesktopInput::awaitPressTurn(int code) {
  // What is read while waiting may change the output (the mouse unplugged),
  // and with it the pace.
  for (;;) {
    const int target = outputFor(code, true);
    const auto due = pace_.pressDue(target, code);
    if (ButtonPace::Clock::now() >= due) return target;
    readUntil(due);
  }
}

void EvdevDesktopInput::processEvents() {
  catchUp();
  if (inputChanged_ && onInput_) onInput_();
  inputChanged_ = false;
}

void EvdevDesktopInput::setClickWhileHeldButtons(const std::vector<int>& logicalButtons) {
  // The grabs end: what the mice did goes on before their copies let go.
  if (logicalButtons.empty()) passOnDebounced(true);
  plan_.setArmed(!logicalButtons.empty());
  settle();
}

void EvdevDesktopInput::letGoOfEverything() {
  passOnDebounced(true);
  // Nothing of ours is down for what waits: it is dropped.
  heldBack_.dropAll();
  carryOut(plan_.end());
}

std::optional<KeyState> EvdevDesktopInput::GetAsyncKeyState(std::int32_t virtualKey) {
  // The events that wait first, so the tick sees the keys as they are now.
  catchUp();
  return state_.query(virtualKey);
}

std::optional<ScreenPoint> EvdevDesktopInput::GetCursorPos() {
  // A Wayland session has no global pointer position to give to a client.
  // None is needed: the engine only hands the point on to mouse_event, and
  // our button events act where the pointer is without moving it.
  return ScreenPoint{0, 0};
}

bool EvdevDesktopInput::mouse_event(std::int32_t flags, std::int32_t /*dx*/, std::int32_t /*dy*/,
                                    std::int32_t /*data*/, std::uintptr_t /*extraInfo*/) {
  const std::optional<ButtonEvent> event = buttonEventOf(flags);
  if (!event) return false;
  const int code = kButtonCodes[event->button];
  // A press the user made just now must be known before our click goes;
  // and a press of ours that waited for the pace is judged by the hand as
  // it is after the wait.
  devices_.readAll();
  if (event->press) awaitPressTurn(code);
  switch (heldBack_.ours(event->button, event->press, handOn(event->button))) {
    case HeldBackClicks::Verdict::send: return sendButton(code, event->press);
    // Taken either way: what came of it reaches the engine in the tally.
    case HeldBackClicks::Verdict::wait:
    case HeldBackClicks::Verdict::drop: return true;
  }
  return false;
}

HeldBackClicks::Hand EvdevDesktopInput::handOn(ButtonIndex button) const {
  const int code = kButtonCodes[button];
  const bool holds = plan_.userHolds(code);
  // Through the copy of a grabbed mouse that holds it, ours pass.
  return {holds, holds && plan_.outputFor(code) == HoldGrabPlan::kVirtualMouse};
}

HeldBackClicks::Hands EvdevDesktopInput::hands() const {
  HeldBackClicks::Hands hands;
  for (std::size_t i = 0; i < hands.size(); ++i) hands[i] = handOn(static_cast<ButtonIndex>(i));
  return hands;
}

bool EvdevDesktopInput::sendButton(int code, bool press) {
  const int target = outputFor(code, press);
  VirtualDevice* out = output(target);
  if (!out) return false;
  // Only the first click can come before the desktop has the mouse.
  if (target == HoldGrabPlan::kVirtualMouse) out->waitUntilTakenIn();
  if (!sendKey(target, code, press)) return false;
  plan_.sent(target, code, press);
  if (press || target == HoldGrabPlan::kVirtualMouse) {
    reClickOutput_.erase(code);
  } else {
    reClickOutput_[code] = target;
  }
  return true;
}

void EvdevDesktopInput::sendHeldBack() {
  for (const ButtonIndex button : heldBack_.due(hands())) {
    const int code = kButtonCodes[button];
    awaitPressTurn(code);
    // The wait read the devices: the user may have pressed it again.
    if (handOn(button).blocks) continue;
    if (sendButton(code, true) && sendButton(code, false)) {
      heldBack_.sentLater(button);
    } else {
      heldBack_.drop(button);
    }
  }
}

void EvdevDesktopInput::dropHeldBackClick(std::size_t buttonIndex) {
  heldBack_.drop(static_cast<ButtonIndex>(buttonIndex));
}

bool EvdevDesktopInput::Sleep(std::int32_t milliseconds) {
  if (milliseconds < 0) return false;
  // The engine sleeps inside a doubled re-click: a grabbed mouse must keep
  // moving meanwhile, and its events must not pile up until the kernel
  // drops them.
  readUntil(ButtonPace::Clock::now() + std::chrono::milliseconds(milliseconds));
  return true;
}

bool EvdevDesktopInput::ShellExecuteA(const std::string& file, std::int32_t /*showCommand*/) {
  return posix::openAddress(file);
}

}  // namespace pressomat::evdev
