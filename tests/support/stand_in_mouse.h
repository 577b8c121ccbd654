// Stands in for a physical mouse: the X server's own pointer device ("Xvfb
// mouse", a slave of the core pointer beside the XTest one), driven through
// XTest's device requests. A button held on it keeps the core pointer's
// button down against another client's XTest release, as a real mouse does.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XInput.h>

#include <string>

namespace pressomat::e2e {

class StandInMouse {
 public:
  // Throws when the display has no such device.
  explicit StandInMouse(const std::string& display);
  ~StandInMouse();
  StandInMouse(const StandInMouse&) = delete;
  StandInMouse& operator=(const StandInMouse&) = delete;

  void press(unsigned int button);
  void release(unsigned int button);
  void moveBy(int dx, int dy);

  // Whether it is cut off from the core pointer (as a grab does).
  bool floating();
  // Buttons the server's XTest pointer holds, as a mask of bits 1 << n.
  unsigned int xtestPointerButtons();
  struct Point {
    int x, y;
  };
  Point corePointer();

 private:
  Display* display_;
  int id_ = -1;
  int xtestId_ = -1;
  XDevice* device_ = nullptr;
};

}  // namespace pressomat::e2e
