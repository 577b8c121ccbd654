#include "tests/support/x_test_client.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>
#include <stdexcept>
#include <thread>

#include "tests/support/screen_capture.h"

namespace pressomat::e2e {

XTestClient::XTestClient(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
  if (!display_) throw std::runtime_error("cannot open display " + display);
  // Another client's window may vanish between listing it and reading it
  // (a program that starts and ends at once): that is no error of the
  // test's. Any other error still ends the test as Xlib would.
  static const XErrorHandler standard = XSetErrorHandler(nullptr);
  XSetErrorHandler(
      [](Display* d, XErrorEvent* e) { return e->error_code == BadWindow ? 0 : standard(d, e); });
  wmChangeState_ = XInternAtom(display_, "WM_CHANGE_STATE", False);
  // Minimise requests go to the root window as client messages.
  XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
}

XTestClient::~XTestClient() { XCloseDisplay(display_); }

std::vector<Window> XTestClient::topLevelWindows() {
  std::vector<Window> windows;
  Window root, parent, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
    return windows;
  }
  windows.assign(children, children + count);
  if (children) XFree(children);
  return windows;
}

std::vector<Window> XTestClient::windowsOfClass(const std::string& resClass) {
  std::vector<Window> found;
  for (const Window window : topLevelWindows()) {
    XClassHint hint{};
    if (XGetClassHint(display_, window, &hint)) {
      if (hint.res_name && resClass == hint.res_name) found.push_back(window);
      if (hint.res_name) XFree(hint.res_name);
      if (hint.res_class) XFree(hint.res_class);
    }
  }
  return found;
}

std::vector<Window> XTestClient::viewableWindowsNamed(const std::string& name) {
  std::vector<Window> found;
  for (const Window window : topLevelWindows()) {
    if (isViewable(window) && windowName(window) == name) found.push_back(window);
  }
  return found;
}

bool XTestClient::isViewable(Window window) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(display_, window, &attributes) && attributes.map_state == IsViewable;
}

std::optional<Window> XTestClient::waitForWindowOfClass(const std::string& resClass,
                                                        std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    for (Window w : windowsOfClass(resClass)) {
      if (isViewable(w)) return w;
    }
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

std::string XTestClient::windowName(Window window) {
  char* name = nullptr;
  std::string result;
  if (XFetchName(display_, window, &name) && name) {
    result = name;
    XFree(name);
  }
  return result;
}

std::string XTestClient::waitForWindowName(Window window, const std::string& expected,
                                           std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::string name = windowName(window);
  while (name != expected && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    name = windowName(window);
  }
  return name;
}

bool XTestClient::askedToBeMinimised(Window window) {
  pump();
  if (std::find(minimiseRequests_.begin(), minimiseRequests_.end(), window) !=
      minimiseRequests_.end()) {
    return true;
  }
  XWMHints* hints = XGetWMHints(display_, window);
  if (!hints) return false;
  const bool iconic = (hints->flags & StateHint) && hints->initial_state == IconicState;
  XFree(hints);
  return iconic;
}

XTestClient::Geometry XTestClient::geometry(Window window) {
  XWindowAttributes attributes;
  XGetWindowAttributes(display_, window, &attributes);
  int x = 0, y = 0;
  Window child;
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
  return {x, y, attributes.width, attributes.height};
}

void XTestClient::closeWindow(Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, window, False, NoEventMask, &event);
  XFlush(display_);
}

void XTestClient::setResources(const std::string& resources) {
  XChangeProperty(display_, RootWindow(display_, 0), XA_RESOURCE_MANAGER, XA_STRING, 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(resources.data()),
                  static_cast<int>(resources.size()));
  XSync(display_, False);
}

void XTestClient::focusWindow(Window window) {
  XSetInputFocus(display_, window, RevertToNone, CurrentTime);
  XSync(display_, False);
}

void XTestClient::killClientOf(Window window) {
  XKillClient(display_, window);
  XSync(display_, False);
}

RgbImage XTestClient::capture(Window window) { return captureWindow(display_, window); }

unsigned int XTestClient::pointerButtons() {
  Window root, child;
  int rx, ry, wx, wy;
  unsigned int mask = 0;
  XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &rx, &ry, &wx, &wy, &mask);
  return mask & (Button1Mask | Button2Mask | Button3Mask);
}

void XTestClient::minimiseAsAWindowManager(Window window) {
  XUnmapWindow(display_, window);
  XSync(display_, False);
}

Window XTestClient::openCover(int x, int y, int width, int height) {
  const int screen = DefaultScreen(display_);
  const Window cover = XCreateSimpleWindow(
      display_, RootWindow(display_, screen), x, y, static_cast<unsigned>(width),
      static_cast<unsigned>(height), 0, BlackPixel(display_, screen), WhitePixel(display_, screen));
  XMapRaised(display_, cover);
  XSync(display_, False);
  return cover;
}

bool XTestClient::isAbove(Window upper, Window lower) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
    return false;
  }
  // Bottom first: the later of the two is above.
  int upperAt = -1, lowerAt = -1;
  for (unsigned int i = 0; i < count; ++i) {
    if (children[i] == upper) upperAt = static_cast<int>(i);
    if (children[i] == lower) lowerAt = static_cast<int>(i);
  }
  if (children) XFree(children);
  return upperAt >= 0 && lowerAt >= 0 && upperAt > lowerAt;
}

void XTestClient::openRecorder(int x, int y, int width, int height) {
  const int screen = DefaultScreen(display_);
  recorder_ = XCreateSimpleWindow(display_, RootWindow(display_, screen), x, y,
                                  static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                                  BlackPixel(display_, screen), WhitePixel(display_, screen));
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  XChangeWindowAttributes(display_, recorder_, CWOverrideRedirect, &attributes);
  XSelectInput(display_, recorder_,
               ButtonPressMask | ButtonReleaseMask | KeyPressMask | KeyReleaseMask);
  XMapRaised(display_, recorder_);
  XSync(display_, False);
  XSetInputFocus(display_, recorder_, RevertToPointerRoot, CurrentTime);
  XSync(display_, False);
}

void XTestClient::pump() {
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    if (event.type == ButtonPress || event.type == ButtonRelease) {
      const std::chrono::duration<double, std::milli> received =
          std::chrono::steady_clock::now().time_since_epoch();
      recorded_.push_back(
          {event.type == ButtonPress, event.xbutton.button, received.count(), event.xbutton.time});
    } else if (event.type == ClientMessage && event.xclient.message_type == wmChangeState_ &&
               event.xclient.data.l[0] == IconicState) {
      minimiseRequests_.push_back(event.xclient.window);
    }
  }
}

void XTestClient::clearRecorded() {
  XSync(display_, False);
  pump();
  recorded_.clear();
}

void XTestClient::record(std::chrono::milliseconds duration) {
  const auto deadline = std::chrono::steady_clock::now() + duration;
  for (;;) {
    pump();  // leaves Xlib's queue empty, so poll() sees whatever comes next
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    pollfd connection{ConnectionNumber(display_), POLLIN, 0};
    poll(&connection, 1, static_cast<int>(left.count()));
  }
}

}  // namespace pressomat::e2e
