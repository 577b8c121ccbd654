#include "desktop/x11/x11_desktop_input.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <cmath>

#include "desktop/posix/open_address.h"
#include "desktop/posix/sleep.h"

namespace pressomat {
namespace {

UserButtonTracker::Millis nowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

constexpr unsigned int kButtonMasks[UserButtonTracker::kButtons] = {Button1Mask, Button2Mask,
                                                                    Button3Mask};

struct ButtonEvent {
  std::int32_t flag;
  int logicalButton;
  bool press;
};
constexpr ButtonEvent kButtonEvents[] = {
    {mouse_flag::kLeftDown, 1, true},    {mouse_flag::kLeftUp, 1, false},
    {mouse_flag::kMiddleDown, 2, true},  {mouse_flag::kMiddleUp, 2, false},
    {mouse_flag::kRightDown, 3, true},   {mouse_flag::kRightUp, 3, false},
};

}  // namespace

std::unique_ptr<X11DesktopInput> X11DesktopInput::open() {
  Display* display = XOpenDisplay(nullptr);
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
    : display_(display), xiOpcode_(xiOpcode) {
  loadKeycodes();
  loadPointerMapping();

  // Master devices only: selecting all devices would deliver every event
  // twice, once from the slave and once from its master.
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

  // Buttons already down at start are the user's.
  if (queryServer()) {
    for (int b = 0; b < UserButtonTracker::kButtons; ++b) {
      buttons_.serverState(b, (pointerMask_ & kButtonMasks[b]) != 0, nowMs());
    }
  }
  XSync(display_, False);
}

X11DesktopInput::~X11DesktopInput() {
  letGoOfEverything();
  XCloseDisplay(display_);
}

bool X11DesktopInput::hasQueuedEvents() const { return XEventsQueued(display_, QueuedAlready) > 0; }

void X11DesktopInput::loadKeycodes() {
  for (auto& codes : keycodes_) codes.clear();
  int minCode = 0, maxCode = 0;
  XDisplayKeycodes(display_, &minCode, &maxCode);
  int perCode = 0;
  KeySym* syms = XGetKeyboardMapping(display_, static_cast<KeyCode>(minCode),
                                     maxCode - minCode + 1, &perCode);
  if (!syms) return;
  for (int code = minCode; code <= maxCode; ++code) {
    // The key's own symbol, without modifiers.
    const KeySym sym = syms[(code - minCode) * perCode];
    if (sym == XK_Scroll_Lock) keycodes_[scrollLock].push_back(code);
    if (sym == XK_Control_L || sym == XK_Control_R) keycodes_[control].push_back(code);
    if (sym == XK_Shift_L || sym == XK_Shift_R) keycodes_[shift].push_back(code);
  }
  XFree(syms);
}

void X11DesktopInput::loadPointerMapping() {
  unsigned char map[256];
  const int count = XGetPointerMapping(display_, map, static_cast<int>(sizeof map));
  pointerMap_.assign(map, map + (count > 0 ? count : 0));
}

int X11DesktopInput::logicalButton(int physicalButton) const {
  if (physicalButton < 1 || physicalButton > static_cast<int>(pointerMap_.size())) return 0;
  return pointerMap_[static_cast<std::size_t>(physicalButton - 1)];
}

int X11DesktopInput::physicalButton(int logicalButton) const {
  for (std::size_t i = 0; i < pointerMap_.size(); ++i) {
    if (pointerMap_[i] == logicalButton) return static_cast<int>(i) + 1;
  }
  return logicalButton;
}

bool X11DesktopInput::queryServer() {
  char keys[32];
  XQueryKeymap(display_, keys);
  for (std::size_t code = 0; code < keyDown_.size(); ++code) {
    keyDown_[code] = (keys[code / 8] >> (code % 8)) & 1;
  }
  Window root, child;
  int rootX, rootY, winX, winY;
  return XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &rootX, &rootY,
                       &winX, &winY, &pointerMask_) != 0;
}

void X11DesktopInput::drainEvents() {
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    if (event.type == MappingNotify) {
      XRefreshKeyboardMapping(&event.xmapping);
      if (event.xmapping.request == MappingPointer) {
        loadPointerMapping();
      } else {
        loadKeycodes();
      }
      continue;
    }
    XGenericEventCookie* cookie = &event.xcookie;
    if (cookie->type != GenericEvent || cookie->extension != xiOpcode_ ||
        !XGetEventData(display_, cookie)) {
      continue;
    }
    switch (cookie->evtype) {
      case XI_ButtonPress:
      case XI_ButtonRelease:
      case XI_Motion: onGrabbedDeviceEvent(cookie->evtype, cookie->data); break;
      case XI_HierarchyChanged: onHierarchyChanged(cookie->data); break;
      default: {
        const auto* raw = static_cast<const XIRawEvent*>(cookie->data);
        onRawEvent(cookie->evtype, raw->detail, raw->sourceid);
      }
    }
    XFreeEventData(display_, cookie);
  }
  relayMotion();
}

void X11DesktopInput::onGrabbedDeviceEvent(int evtype, const void* data) {
  const auto* event = static_cast<const XIDeviceEvent*>(data);
  if (!grabPlan_.grabbedDevice() || event->deviceid != *grabPlan_.grabbedDevice()) return;
  // The mouse, cut off from the core pointer, keeps a position of its own
  // that started where the pointer was: the pointer goes there too.
  pendingMotion_ = {static_cast<int>(std::lround(event->root_x)),
                    static_cast<int>(std::lround(event->root_y))};
  if (evtype == XI_Motion) return;
  // A press or release happens where the pointer has moved so far.
  relayMotion();
  carryOut(grabPlan_.grabbedButton(event->detail, logicalButton(event->detail),
                                   evtype == XI_ButtonPress));
}

void X11DesktopInput::relayMotion() {
  if (!pendingMotion_) return;
  XTestFakeMotionEvent(display_, -1, pendingMotion_->first, pendingMotion_->second, CurrentTime);
  pendingMotion_.reset();
  XFlush(display_);
}

void X11DesktopInput::onHierarchyChanged(const void* data) {
  const auto* event = static_cast<const XIHierarchyEvent*>(data);
  // Device ids are reused: what we learnt of them no longer holds.
  xtestDevices_.clear();
  for (int i = 0; i < event->num_info; ++i) {
    if (event->info[i].flags & XISlaveRemoved) {
      carryOut(grabPlan_.deviceRemoved(event->info[i].deviceid));
    }
  }
}

void X11DesktopInput::onRawEvent(int evtype, int detail, int sourceDevice) {
  if (evtype == XI_RawKeyPress || evtype == XI_RawKeyRelease) {
    if (detail < 0 || detail >= static_cast<int>(keyDown_.size())) return;
    const bool press = evtype == XI_RawKeyPress;
    keyDown_[static_cast<std::size_t>(detail)] = press;
    if (!press) return;
    for (int key = 0; key < kHotKeyCount; ++key) {
      for (int code : keycodes_[static_cast<std::size_t>(key)]) {
        if (code == detail) keyPressed_[static_cast<std::size_t>(key)] = true;
      }
    }
    return;
  }
  if (evtype == XI_RawButtonPress || evtype == XI_RawButtonRelease) {
    // Raw button numbers are physical; the rest of the program speaks of
    // logical buttons. Buttons 4 to 7 are the wheel.
    if (detail < 1 || detail > static_cast<int>(pointerMap_.size())) return;
    const int logical = pointerMap_[static_cast<std::size_t>(detail - 1)];
    if (logical < 1 || logical > UserButtonTracker::kButtons) return;
    const bool press = evtype == XI_RawButtonPress;
    buttons_.rawEvent(logical - 1, press, nowMs());
    // Only a device of the user's own can be grabbed: ours, and anything
    // else injected, comes through an XTest device.
    if (isXTestDevice(sourceDevice)) return;
    if (press) {
      grabPlan_.userPress(sourceDevice, logical);
    } else {
      grabPlan_.userRelease(logical);
    }
  }
}

bool X11DesktopInput::isXTestDevice(int device) {
  if (const auto known = xtestDevices_.find(device); known != xtestDevices_.end()) {
    return known->second;
  }
  // The server marks each of its XTest devices with this property.
  bool xtest = true;  // unknown counts as XTest: never grab what we cannot tell
  const Atom property = XInternAtom(display_, "XTEST Device", True);
  if (property != None) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* value = nullptr;
    if (XIGetProperty(display_, device, property, 0, 1, False, AnyPropertyType, &type, &format,
                      &count, &after, &value) == Success) {
      xtest = type != None;
      if (value) XFree(value);
    }
  }
  xtestDevices_[device] = xtest;
  return xtest;
}

void X11DesktopInput::carryOut(const PointerGrabPlan::Steps& steps) {
  using Step = PointerGrabPlan::Step;
  for (const Step& step : steps) {
    switch (step.kind) {
      case Step::grab: takeGrab(step.value); break;
      case Step::ungrab:
        XIUngrabDevice(display_, step.value, CurrentTime);
        XFlush(display_);
        break;
      case Step::relayPress:
      case Step::relayRelease:
        // The user's own events: their echo must read as the user's.
        xtestButton(step.value, step.kind == Step::relayPress);
        break;
      case Step::letGo: {
        // Ours: its echo must not read as the user letting go.
        const int logical = logicalButton(step.value);
        if (xtestButton(step.value, false) && logical >= 1 &&
            logical <= UserButtonTracker::kButtons) {
          buttons_.sent(logical - 1, false, nowMs());
        }
        break;
      }
    }
  }
}

void X11DesktopInput::takeGrab(int device) {
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  XISetMask(bits, XI_ButtonPress);
  XISetMask(bits, XI_ButtonRelease);
  XISetMask(bits, XI_Motion);
  XIEventMask mask{device, static_cast<int>(sizeof bits), bits};
  const Status status = XIGrabDevice(display_, device, DefaultRootWindow(display_), CurrentTime,
                                     None, XIGrabModeAsync, XIGrabModeAsync, False, &mask);
  if (status != Success) {
    grabPlan_.grabRefused(device);
    return;
  }
  // Read after the grab: a release that came before it is in this state,
  // one that came after is a grab event on its way.
  grabPlan_.grabTaken(device, buttonsDownOn(device));
}

PointerGrabPlan::Buttons X11DesktopInput::buttonsDownOn(int device) {
  PointerGrabPlan::Buttons down;
  int count = 0;
  XIDeviceInfo* info = XIQueryDevice(display_, device, &count);
  if (!info) return down;
  for (int c = 0; c < info->num_classes; ++c) {
    if (info->classes[c]->type != XIButtonClass) continue;
    const auto* buttons = reinterpret_cast<const XIButtonClassInfo*>(info->classes[c]);
    for (int b = 1; b <= buttons->num_buttons && b <= PointerGrabPlan::kMaxButton; ++b) {
      if (b / 8 < buttons->state.mask_len && XIMaskIsSet(buttons->state.mask, b)) {
        down[static_cast<std::size_t>(b)] = true;
      }
    }
  }
  XIFreeDeviceInfo(info);
  return down;
}

void X11DesktopInput::setClickWhileHeldButtons(const std::vector<int>& logicalButtons) {
  grabPlan_.setArmed(logicalButtons);
  carryOut(grabPlan_.settle());
}

int X11DesktopInput::eventDescriptor() const { return ConnectionNumber(display_); }

void X11DesktopInput::processEvents() {
  drainEvents();
  carryOut(grabPlan_.settle());
  if (onInput_) onInput_();
}

void X11DesktopInput::letGoOfEverything() {
  carryOut(grabPlan_.end());
  XSync(display_, False);
}

void X11DesktopInput::releaseButtonsLeftDownByUs() {
  for (int b = 0; b < UserButtonTracker::kButtons; ++b) {
    if (buttons_.leftDownByUs(b, (pointerMask_ & kButtonMasks[b]) != 0, nowMs())) {
      sendButton(b + 1, false);
    }
  }
}

std::optional<KeyState> X11DesktopInput::GetAsyncKeyState(std::int32_t virtualKey) {
  // The snapshot first, then the events already on their way: the events
  // replay on top of the snapshot, so a key never shows down without the
  // press that put it there. A tick asks for six keys at once; one snapshot
  // serves them all, as each costs two round trips to the server, and
  // waiting on those under load delays the tick's clicks.
  const auto now = std::chrono::steady_clock::now();
  if (now - snapshotAt_ > kSnapshotLife) {
    if (!queryServer()) return std::nullopt;
    snapshotAt_ = now;
    for (int b = 0; b < UserButtonTracker::kButtons; ++b) {
      buttons_.serverState(b, (pointerMask_ & kButtonMasks[b]) != 0, nowMs());
    }
  }
  drainEvents();
  carryOut(grabPlan_.settle());
  releaseButtonsLeftDownByUs();

  auto hotKey = [&](HotKey key) {
    bool down = false;
    for (int code : keycodes_[key]) down = down || keyDown_[static_cast<std::size_t>(code)];
    const bool pressed = keyPressed_[key];
    keyPressed_[key] = false;
    return key_state::make(down, pressed);
  };
  auto button = [&](int b) {
    return key_state::make(buttons_.userHeld(b), buttons_.takeUserPressed(b));
  };
  switch (virtualKey) {
    case vk::kScroll: return hotKey(scrollLock);
    case vk::kControl: return hotKey(control);
    case vk::kShift: return hotKey(shift);
    case vk::kLButton: return button(0);
    case vk::kMButton: return button(1);
    case vk::kRButton: return button(2);
    default: return std::nullopt;
  }
}

std::optional<ScreenPoint> X11DesktopInput::GetCursorPos() {
  Window root, child;
  int rootX, rootY, winX, winY;
  unsigned int mask;
  if (!XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &rootX, &rootY, &winX,
                     &winY, &mask)) {
    return std::nullopt;
  }
  return ScreenPoint{rootX, rootY};
}

bool X11DesktopInput::sendButton(int logicalButton, bool press) {
  // XTest speaks physical button numbers, as the raw events do.
  const int physical = physicalButton(logicalButton);
  if (!xtestButton(physical, press)) return false;
  buttons_.sent(logicalButton - 1, press, nowMs());
  grabPlan_.sentThroughXTest(physical, press);
  return true;
}

bool X11DesktopInput::xtestButton(int physicalButton, bool press) {
  if (!XTestFakeButtonEvent(display_, static_cast<unsigned int>(physicalButton),
                            press ? True : False, CurrentTime)) {
    return false;
  }
  XFlush(display_);
  return true;
}

bool X11DesktopInput::mouse_event(std::int32_t flags, std::int32_t /*dx*/, std::int32_t /*dy*/,
                                  std::int32_t /*data*/, std::uintptr_t /*extraInfo*/) {
  // The event acts where the pointer is; dx and dy never move it.
  for (const ButtonEvent& e : kButtonEvents) {
    if (e.flag == flags) return sendButton(e.logicalButton, e.press);
  }
  return false;
}

bool X11DesktopInput::Sleep(std::int32_t milliseconds) {
  return posix::sleepMilliseconds(milliseconds);
}

bool X11DesktopInput::ShellExecuteA(const std::string& file, std::int32_t /*showCommand*/) {
  return posix::openAddress(file);
}

}  // namespace pressomat
