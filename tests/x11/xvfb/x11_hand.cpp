#include "tests/x11/xvfb/x11_hand.h"

#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstring>
#include <stdexcept>
#include <utility>

namespace pressomat::contract {
namespace {

KeySym keysymOf(HandKey key) {
  switch (key) {
    case HandKey::scrollLock: return XK_Scroll_Lock;
    case HandKey::leftControl: return XK_Control_L;
    case HandKey::rightControl: return XK_Control_R;
    case HandKey::leftShift: return XK_Shift_L;
    case HandKey::rightShift: return XK_Shift_R;
    default: return NoSymbol;
  }
}

unsigned int buttonOf(HandKey key) {
  switch (key) {
    case HandKey::leftButton: return Button1;
    case HandKey::middleButton: return Button2;
    case HandKey::rightButton: return Button3;
    default: return 0;
  }
}

}  // namespace

X11Hand::X11Hand(int screens)
    : xvfb_(std::make_unique<e2e::XvfbServer>(e2e::XvfbServer::Lifetime::endsWithLastClient,
                                              screens)) {
  hand_ = XOpenDisplay(xvfb_->display().c_str());
  if (!hand_) throw std::runtime_error("cannot open " + xvfb_->display());
  mouse_ = std::make_unique<e2e::StandInMouse>(xvfb_->display());
  desktop_ = x11::X11DesktopInput::open(xvfb_->display());
  if (!desktop_) throw std::runtime_error("no X11 desktop on " + xvfb_->display());
  const auto at = mouse_->corePointer();
  pointerWas_ = {at.x, at.y};
}

X11Hand::~X11Hand() {
  desktop_.reset();
  mouse_.reset();
  if (hand_) XCloseDisplay(hand_);
}

void X11Hand::press(HandKey key) { act(key, true); }
void X11Hand::release(HandKey key) { act(key, false); }

void X11Hand::pressUntaken(HandKey key) {
  press(key);
  settle();
}

void X11Hand::act(HandKey key, bool press) {
  if (const unsigned int button = buttonOf(key)) {
    press ? mouse_->press(button) : mouse_->release(button);
    return;
  }
  const KeyCode code = XKeysymToKeycode(hand_, keysymOf(key));
  if (code == 0) throw std::runtime_error("the server's keyboard lacks a key of the hand");
  XTestFakeKeyEvent(hand_, code, press ? True : False, CurrentTime);
  XSync(hand_, False);
}

void X11Hand::settle() {
  XSync(hand_, False);
  XSync(desktop_->display(), False);
}

bool X11Hand::pointerShowsDown(int logicalButton) {
  Window root, child;
  int rootX, rootY, winX, winY;
  unsigned int mask = 0;
  // The mask comes whatever screen the pointer is on.
  XQueryPointer(hand_, DefaultRootWindow(hand_), &root, &child, &rootX, &rootY, &winX, &winY,
                &mask);
  return (mask & (Button1Mask << (logicalButton - 1))) != 0;
}

void X11Hand::watchClicks() {
  const int screen = DefaultScreen(hand_);
  clickWindow_ = XCreateSimpleWindow(hand_, RootWindow(hand_, screen), 0, 0,
                                     static_cast<unsigned>(DisplayWidth(hand_, screen)),
                                     static_cast<unsigned>(DisplayHeight(hand_, screen)), 0, 0, 0);
  XSelectInput(hand_, clickWindow_, ButtonPressMask | ButtonReleaseMask | StructureNotifyMask);
  XMapRaised(hand_, clickWindow_);
  // Mapped before anything is clicked on it.
  XEvent event;
  do {
    XWindowEvent(hand_, clickWindow_, StructureNotifyMask, &event);
  } while (event.type != MapNotify);

  // Raw events come whatever grabs there are, once the client speaks
  // XInput 2.1 or later.
  int major = 2, minor = 2;
  if (XIQueryVersion(hand_, &major, &minor) != Success) {
    throw std::runtime_error("the server lacks XInput 2.2");
  }
  int count = 0;
  XIDeviceInfo* devices = XIQueryDevice(hand_, XIAllDevices, &count);
  for (int i = 0; i < count; ++i) {
    if (std::strcmp(devices[i].name, "Virtual core XTEST pointer") == 0) {
      xtestPointer_ = devices[i].deviceid;
    }
  }
  XIFreeDeviceInfo(devices);
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  XISetMask(bits, XI_RawButtonPress);
  XISetMask(bits, XI_RawButtonRelease);
  XIEventMask mask{XIAllDevices, static_cast<int>(sizeof bits), bits};
  XISelectEvents(hand_, DefaultRootWindow(hand_), &mask, 1);
  XSync(hand_, False);
}

void X11Hand::readWatchedEvents() {
  settle();
  XSync(hand_, False);
  while (XPending(hand_) > 0) {
    XEvent event;
    XNextEvent(hand_, &event);
    if ((event.type == ButtonPress || event.type == ButtonRelease) &&
        event.xbutton.window == clickWindow_ && event.xbutton.button >= Button1 &&
        event.xbutton.button <= Button3) {
      clicks_[event.xbutton.button - Button1] += event.type == ButtonPress ? "D" : "U";
    }
    XGenericEventCookie* cookie = &event.xcookie;
    if (cookie->type != GenericEvent || !XGetEventData(hand_, cookie)) continue;
    const auto* raw = static_cast<const XIRawEvent*>(cookie->data);
    // From the device itself: the master pointer tells each event again.
    if ((cookie->evtype == XI_RawButtonPress || cookie->evtype == XI_RawButtonRelease) &&
        raw->deviceid == xtestPointer_ && raw->detail >= 1 && raw->detail <= 3) {
      sent_[static_cast<std::size_t>(raw->detail - 1)] +=
          cookie->evtype == XI_RawButtonPress ? "D" : "U";
    }
    XFreeEventData(hand_, cookie);
  }
}

std::string X11Hand::clicksSeen(int logicalButton) {
  readWatchedEvents();
  return std::exchange(clicks_[static_cast<std::size_t>(logicalButton - 1)], {});
}

std::string X11Hand::buttonEventsSent(int logicalButton) {
  readWatchedEvents();
  return std::exchange(sent_[static_cast<std::size_t>(logicalButton - 1)], {});
}

void X11Hand::moveMouseBy(int dx, int dy) {
  mouse_->moveBy(dx, dy);
  settle();
}

ScreenPoint X11Hand::pointerMovedBy() {
  settle();
  const auto at = mouse_->corePointer();
  const ScreenPoint moved{at.x - pointerWas_.x, at.y - pointerWas_.y};
  pointerWas_ = {at.x, at.y};
  return moved;
}

void X11Hand::holdServer(bool hold) {
  hold ? XGrabServer(hand_) : XUngrabServer(hand_);
  XSync(hand_, False);
}

void X11Hand::movePointer(ScreenPoint to, int screen) {
  XWarpPointer(hand_, None, RootWindow(hand_, screen), 0, 0, 0, 0, to.x, to.y);
  XSync(hand_, False);
}

}  // namespace pressomat::contract
