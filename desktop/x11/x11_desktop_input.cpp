#include "desktop/x11/x11_desktop_input.h"

#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <poll.h>

#include <algorithm>
#include <chrono>

#include "desktop/mouse_buttons.h"
#include "desktop/posix/open_address.h"
#include "desktop/posix/sleep.h"
#include "desktop/x11/x11_server_queries.h"

namespace pressomat::x11 {
std::unique_ptr<X11DesktopInput> X11DesktopInput::open(const std::string& displayName) {
  Display* display = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
  if (!display) return nullptr;
  int opcode = 0, event = 0, error = 0;
  int major = 2, minor = 2;
  int xtestEvent = 0, xtestError = 0, xtestMajor = 0, xtestMinor = 0;
  if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error) ||
      XIQueryVersion(display, &major, &minor) != Success ||
      !XTestQueryExtension(display, &xtestEvent, &xtestError, &xtestMajor, &xtestMinor)) {
    XCloseDisplay(display);
    return nullptr;
  }
  return std::unique_ptr<X11DesktopInput>(new X11DesktopInput(display, opcode));
}

X11DesktopInput::X11DesktopInput(Display* display, int xiOpcode)
    : display_(display),
      xiOpcode_(xiOpcode),
      injector_(display),
      grabs_(display, injector_, state_),
      pointer_(display) {
  loadKeyboardMapping();
  state_.setPointerMapping(askPointerMapping(display_));
  selectEvents();
  // Keys and buttons already down at the start: from here on, events.
  askServerIfNeeded();
  XSync(display_, False);
}

X11DesktopInput::~X11DesktopInput() {
  letGoOfEverything();
  XCloseDisplay(display_);
}

void X11DesktopInput::selectEvents() {
  // Master devices only: selecting all devices would deliver every event
  // twice, once from the slave and once from its master. The server sends
  // raw events to the root window of every screen, wherever the pointer is.
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  XISetMask(bits, XI_RawKeyPress);
  XISetMask(bits, XI_RawKeyRelease);
  XISetMask(bits, XI_RawButtonPress);
  XISetMask(bits, XI_RawButtonRelease);
  // Hierarchy changes come only with a selection for all devices: they tell
  // when a grabbed mouse is unplugged.
  unsigned char hierarchyBits[XIMaskLen(XI_LASTEVENT)] = {};
  XISetMask(hierarchyBits, XI_HierarchyChanged);
  XIEventMask masks[] = {
      {XIAllMasterDevices, static_cast<int>(sizeof bits), bits},
      {XIAllDevices, static_cast<int>(sizeof hierarchyBits), hierarchyBits},
  };
  XISelectEvents(display_, DefaultRootWindow(display_), masks, 2);
}

void X11DesktopInput::loadKeyboardMapping() {
  const auto mapping = askKeyboardMapping(display_);
  state_.setKeyboardMapping(mapping.minKeycode, mapping.keysyms);
}

void X11DesktopInput::askServerIfNeeded() {
  if (!state_.needsServerState()) return;
  state_.serverAnswered(askInputState(display_), steadyNowMs());
  // The answer stands for every event events could not tell.
  if (!state_.needsServerState()) tookInput();
}

bool X11DesktopInput::hasQueuedEvents() const { return XEventsQueued(display_, QueuedAlready) > 0; }

void X11DesktopInput::drainEvents() {
  // Only what has arrived: reading it asks the server nothing. A tick's
  // queries come within microseconds of each other, so its first query
  // reads the connection and the others take only what that read brought:
  // each further read would be a system call that finds nothing.
  const int whatArrived = readThisTick_ ? QueuedAlready : QueuedAfterFlush;
  readThisTick_ = true;
  while (XEventsQueued(display_, whatArrived) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    onEvent(event);
  }
  grabs_.relayMotion();
}

void X11DesktopInput::onEvent(XEvent& event) {
  // Only the root's raw input, the grabbed mouse and mapping changes come
  // on this connection: each may change an answer.
  tookInput();
  if (event.type == MappingNotify) {
    onMappingChanged(event.xmapping);
    return;
  }
  XGenericEventCookie* cookie = &event.xcookie;
  if (cookie->type != GenericEvent || cookie->extension != xiOpcode_ ||
      !XGetEventData(display_, cookie)) {
    return;
  }
  onXInputEvent(cookie->evtype, cookie->data);
  XFreeEventData(display_, cookie);
}

void X11DesktopInput::onMappingChanged(XMappingEvent& event) {
  XRefreshKeyboardMapping(&event);
  if (event.request == MappingPointer) {
    state_.setPointerMapping(askPointerMapping(display_));
    // The buttons held were counted under the old mapping.
    state_.eventsCannotTell();
  } else {
    loadKeyboardMapping();
  }
}

void X11DesktopInput::onXInputEvent(int evtype, const void* data) {
  switch (evtype) {
    case XI_RawKeyPress:
    case XI_RawKeyRelease: {
      const auto* raw = static_cast<const XIRawEvent*>(data);
      state_.rawKey(raw->detail, evtype == XI_RawKeyPress);
      break;
    }
    case XI_RawButtonPress:
    case XI_RawButtonRelease:
      onRawButton(*static_cast<const XIRawEvent*>(data), evtype == XI_RawButtonPress);
      break;
    case XI_ButtonPress:
    case XI_ButtonRelease:
    case XI_Motion:
      grabs_.grabbedDeviceEvent(evtype, *static_cast<const XIDeviceEvent*>(data));
      break;
    case XI_HierarchyChanged:
      onHierarchyChanged(*static_cast<const XIHierarchyEvent*>(data));
      break;
    default: break;
  }
}

void X11DesktopInput::onRawButton(const XIRawEvent& event, bool press) {
  // Raw button numbers are physical; the state speaks of logical buttons
  // and leaves out the wheel.
  const int logical = state_.rawButton(event.sourceid, event.detail, press, steadyNowMs());
  if (logical != 0) grabs_.rawButton(event.sourceid, logical, press);
}

void X11DesktopInput::onHierarchyChanged(const XIHierarchyEvent& event) {
  // Devices came, went, or moved between masters: what each holds is the
  // server's to tell.
  state_.eventsCannotTell();
  for (int i = 0; i < event.num_info; ++i) {
    if (event.info[i].flags & XISlaveRemoved) state_.deviceRemoved(event.info[i].deviceid);
  }
  grabs_.hierarchyChanged(event);
}

void X11DesktopInput::settle() {
  sendHeldBack();
  grabs_.settle();
  for (const int button : state_.buttonsLeftDownByUs(steadyNowMs())) sendButton(button, false);
}

void X11DesktopInput::setClickWhileHeldButtons(const std::vector<int>& logicalButtons) {
  grabs_.setArmed(logicalButtons);
  injector_.flush();
}

void X11DesktopInput::sendQueued() {
  endTick();
  injector_.flush();
}

void X11DesktopInput::endTick() { readThisTick_ = false; }

int X11DesktopInput::eventDescriptor() const { return ConnectionNumber(display_); }

void X11DesktopInput::processEvents() {
  endTick();
  drainEvents();
  // Here too, not only in a key query: while Timer1 rests no query comes,
  // and a press of ours the user no longer backs must still be let go.
  settle();
  // A click that waited for the user's release goes with it, not at the
  // next tick.
  injector_.flush();
  if (onInput_) onInput_();
}

void X11DesktopInput::letGoOfEverything() {
  // Nothing of ours is down for what waits: it is dropped.
  heldBack_.dropAll();
  grabs_.end();
  XSync(display_, False);
}

std::optional<KeyState> X11DesktopInput::GetAsyncKeyState(std::int32_t virtualKey) {
  // The server's word first where events cannot tell, then the events
  // already on their way on top of it: a key never shows down without the
  // press that put it there.
  askServerIfNeeded();
  drainEvents();
  settle();
  return state_.query(virtualKey);
}

std::optional<ScreenPoint> X11DesktopInput::GetCursorPos() { return pointer_.read(); }

bool X11DesktopInput::sendButton(int logicalButton, bool press) {
  // XTest speaks physical button numbers, as the raw events do.
  const int physical = state_.pointerMapping().physical(logicalButton);
  if (!injector_.button(physical, press)) return false;
  state_.sent(logicalButton, press, steadyNowMs());
  grabs_.sentThroughXTest(physical, press);
  return true;
}

bool X11DesktopInput::mouse_event(std::int32_t flags, std::int32_t /*dx*/, std::int32_t /*dy*/,
                                  std::int32_t /*data*/, std::uintptr_t /*extraInfo*/) {
  // The event acts where the pointer is; dx and dy never move it.
  const std::optional<ButtonEvent> event = buttonEventOf(flags);
  if (!event) return false;
  switch (heldBack_.ours(event->button, event->press, handOn(event->button))) {
    case HeldBackClicks::Verdict::send:
      return sendButton(logicalButtonOf(event->button), event->press);
    // Taken either way: what came of it reaches the engine in the tally.
    case HeldBackClicks::Verdict::wait:
    case HeldBackClicks::Verdict::drop: return true;
  }
  return false;
}

HeldBackClicks::Hand X11DesktopInput::handOn(ButtonIndex button) const {
  const bool holds = state_.userHolds(logicalButtonOf(button));
  // A grabbed mouse is passed on through XTest, as our clicks are: the
  // server sees one device hold the button, and ours pass.
  return {holds, holds && !grabs_.passingMouseOn()};
}

void X11DesktopInput::sendHeldBack() {
  HeldBackClicks::Hands hands;
  for (std::size_t i = 0; i < hands.size(); ++i) hands[i] = handOn(static_cast<ButtonIndex>(i));
  for (const ButtonIndex button : heldBack_.due(hands)) {
    const int logical = logicalButtonOf(button);
    if (sendButton(logical, true) && sendButton(logical, false)) {
      heldBack_.sentLater(button);
    } else {
      heldBack_.drop(button);
    }
  }
}

void X11DesktopInput::dropHeldBackClick(std::size_t buttonIndex) {
  heldBack_.drop(static_cast<ButtonIndex>(buttonIndex));
}

bool X11DesktopInput::Sleep(std::int32_t milliseconds) {
  if (milliseconds < 0) return false;
  // What was sent before the pause goes before it.
  sendQueued();
  if (!grabs_.passingMouseOn()) return posix::sleepMilliseconds(milliseconds);
  // A grabbed mouse goes on moving during the pause: its events are
  // relayed as they come. The rest is read by the next query.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    drainEvents();
    sendQueued();
    const auto left = until - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) return true;
    pollfd ready{ConnectionNumber(display_), POLLIN, 0};
    poll(&ready, 1, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count()));
  }
}

bool X11DesktopInput::ShellExecuteA(const std::string& file, std::int32_t /*showCommand*/) {
  return posix::openAddress(file);
}

}  // namespace pressomat::x11
