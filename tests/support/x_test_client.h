// The test's own X client: finds the program's window, reads its name,
// hints and pixels, closes it as a window manager would, and keeps a
// click-recording window of its own.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/button_event.h"
#include "tests/support/rgb_image.h"

namespace pressomat::e2e {

class XTestClient {
 public:
  explicit XTestClient(const std::string& display);
  ~XTestClient();
  XTestClient(const XTestClient&) = delete;
  XTestClient& operator=(const XTestClient&) = delete;

  // Top-level windows whose WM_CLASS instance name is `resClass`.
  std::vector<Window> windowsOfClass(const std::string& resClass);
  // Top-level windows on the screen whose name is `name`.
  std::vector<Window> viewableWindowsNamed(const std::string& name);
  // Mapped, with all its parents: on the screen.
  bool isViewable(Window window);
  std::optional<Window> waitForWindowOfClass(const std::string& resClass,
                                             std::chrono::milliseconds timeout);
  std::string windowName(Window window);
  // Waits until the name is `expected`; returns the last name read.
  std::string waitForWindowName(Window window, const std::string& expected,
                                std::chrono::milliseconds timeout);
  // Whether the window asked to be shown minimised (its WM_HINTS), or was
  // asked since to be minimised (a WM_CHANGE_STATE message to the root).
  bool askedToBeMinimised(Window window);
  // The window's client area on the screen.
  struct Geometry {
    int x, y, width, height;
  };
  Geometry geometry(Window window);
  void closeWindow(Window window);
  // Replaces the server's resource database (the RESOURCE_MANAGER property
  // of the first screen's root), as `xrdb -load` does; clients read it when
  // they connect.
  void setResources(const std::string& resources);
  // Gives the keyboard focus to `window` as a window manager does when the
  // user activates it; None takes it from every window.
  void focusWindow(Window window);
  // Takes the window off the screen as a window manager does when it
  // minimises it.
  void minimiseAsAWindowManager(Window window);
  // A plain window of the test's own at the given place, on top of the
  // others.
  Window openCover(int x, int y, int width, int height);
  // Whether `upper` lies above `lower` in the root's stacking order; both
  // must be top-level windows.
  bool isAbove(Window upper, Window lower);
  // Drops the connection of the client that made `window`, as xkill does.
  void killClientOf(Window window);
  RgbImage capture(Window window);
  unsigned int pointerButtons();

  // The click-recording window: placed at (x, y), it takes key events the
  // way a focused desktop window does.
  void openRecorder(int x, int y, int width, int height);
  // Collects the recorder's button events for `duration`.
  void record(std::chrono::milliseconds duration);
  std::vector<ButtonEvent>& recorded() { return recorded_; }
  // Forgets every event the server has sent so far, read or not.
  void clearRecorded();

 private:
  // The root window's children, bottom to top.
  std::vector<Window> topLevelWindows();
  void pump();

  Display* display_;
  Window recorder_ = 0;
  Atom wmChangeState_;
  std::vector<Window> minimiseRequests_;
  std::vector<ButtonEvent> recorded_;
};

}  // namespace pressomat::e2e
