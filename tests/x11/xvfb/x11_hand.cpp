#include "tests/x11/xvfb/x11_hand.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <stdexcept>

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
}

X11Hand::~X11Hand() {
  desktop_.reset();
  mouse_.reset();
  if (hand_) XCloseDisplay(hand_);
}

void X11Hand::press(HandKey key) { act(key, true); }
void X11Hand::release(HandKey key) { act(key, false); }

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

void X11Hand::watchLeftClicks() {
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
}

std::string X11Hand::leftClicksSeen() {
  XSync(hand_, False);
  std::string seen;
  XEvent event;
  while (XCheckWindowEvent(hand_, clickWindow_, ButtonPressMask | ButtonReleaseMask, &event)) {
    if (event.xbutton.button == Button1) seen += event.type == ButtonPress ? "D" : "U";
  }
  return seen;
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
