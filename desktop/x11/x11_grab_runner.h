// Carries out the PointerGrabPlan on the server: takes and ends the grab
// of the user's mouse, relays its buttons and motion through XTest while it
// is grabbed, and lets go of what our XTest device holds. What changes
// which devices drive the core pointer is told to the InputState, which
// then asks the server afresh.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "desktop/x11/input_state.h"
#include "desktop/x11/pointer_grab_plan.h"
#include "desktop/x11/xtest_injector.h"

namespace pressomat::x11 {

class X11GrabRunner {
 public:
  X11GrabRunner(Display* display, XTestInjector& injector, InputState& state)
      : display_(display), injector_(injector), state_(state) {}

  // A raw event of one of our buttons, from `sourceDevice`.
  void rawButton(int sourceDevice, int logicalButton, bool press);
  // A button or motion event of a grabbed device.
  void grabbedDeviceEvent(int evtype, const XIDeviceEvent& event);
  // Whether a mouse is grabbed, its motion and buttons passed on by us.
  bool passingMouseOn() const { return plan_.grabbedDevice().has_value(); }
  void hierarchyChanged(const XIHierarchyEvent& event);
  // A press or release of ours (a re-click).
  void sentThroughXTest(int physicalButton, bool press) {
    plan_.sentThroughXTest(physicalButton, press);
  }

  void setArmed(const std::vector<int>& logicalButtons);
  // Does what the events read so far call for.
  void settle() { carryOut(plan_.settle()); }
  // No grab and nothing of ours pressed afterwards.
  void end() { carryOut(plan_.end()); }
  // Gives the core pointer the grabbed mouse's latest position.
  void relayMotion();

 private:
  bool isXTestDevice(int device);
  void carryOut(const PointerGrabPlan::Steps& steps);
  void takeGrab(int device);
  void ungrab(int device);
  void letGo(int physicalButton);

  Display* display_;
  XTestInjector& injector_;
  InputState& state_;
  PointerGrabPlan plan_;
  // Whether a device is one of the server's XTest devices, by id.
  std::map<int, bool> xtestDevices_;
  // The grabbed mouse's latest position, not yet given to the core pointer.
  std::optional<std::pair<int, int>> pendingMotion_;
};

}  // namespace pressomat::x11
