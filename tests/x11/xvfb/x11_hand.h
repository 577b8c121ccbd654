// The user's hand on a private Xvfb, for the X11 desktop's tests: keys
// through the test's own XTest client, buttons on the server's own pointer
// device (a stand-in for a physical mouse), and a look at the pointer as
// any other client sees it.
#pragma once

// GoogleTest before Xlib, whose None macro would break its type lists; kept
// apart from the sorted includes below.
// clang-format off
#include "tests/desktop/desktop_input_contract.h"
// clang-format on

#include <X11/Xlib.h>

#include <array>
#include <memory>
#include <string>

#include "desktop/x11/x11_desktop_input.h"
#include "tests/support/stand_in_mouse.h"
#include "tests/support/xvfb_server.h"

namespace pressomat::contract {

class X11Hand {
 public:
  static constexpr bool kPointerHasAPosition = true;

  // Throws when the server or the desktop cannot be had.
  explicit X11Hand(int screens = 1);
  ~X11Hand();
  X11Hand(const X11Hand&) = delete;
  X11Hand& operator=(const X11Hand&) = delete;

  x11::X11DesktopInput& desktop() { return *desktop_; }
  void press(HandKey key);
  void release(HandKey key);
  // The press reaches the desktop's connection, where it waits.
  void pressUntaken(HandKey key);
  // Everything either side sent has been taken by the server, and what the
  // server made of it waits on the desktop's connection.
  void settle();
  bool pointerShowsDown(int logicalButton);
  void movePointer(ScreenPoint to, int screen = 0);
  // Moves the mouse itself, as a hand does, grabbed or not; what the server
  // made of it waits on the desktop's connection.
  void moveMouseBy(int dx, int dy);
  // How far the core pointer moved since the last call, as any client sees
  // it once the desktop's requests are served.
  ScreenPoint pointerMovedBy();
  // Whether the mouse is grabbed (cut off from the core pointer).
  bool mouseGrabbed() { return mouse_->floating(); }
  // Puts a window under the pointer that records the core button events,
  // as the window the user clicks on gets them, and starts recording what
  // the server's XTest pointer (the desktop's device) sends.
  void watchClicks();
  // What the window got of the button since the last call, once the
  // desktop's requests are served: "D" a press, "U" a release, in order.
  std::string clicksSeen(int logicalButton);
  // The same of what the XTest pointer sent, whether the window got it or
  // not.
  std::string buttonEventsSent(int logicalButton);
  // Grabs the server, so that it serves the hand alone, or lets it go.
  void holdServer(bool hold);

 private:
  void act(HandKey key, bool press);
  // Takes what came for watchClicks once the desktop's requests are served.
  void readWatchedEvents();

  std::unique_ptr<e2e::XvfbServer> xvfb_;
  Display* hand_ = nullptr;
  std::unique_ptr<e2e::StandInMouse> mouse_;
  std::unique_ptr<x11::X11DesktopInput> desktop_;
  Window clickWindow_ = 0;
  int xtestPointer_ = -1;
  // By logical button, what the window got and clicksSeen has not told, and
  // what the XTest pointer sent and buttonEventsSent has not told.
  std::array<std::string, 3> clicks_, sent_;
  ScreenPoint pointerWas_;
};

}  // namespace pressomat::contract
