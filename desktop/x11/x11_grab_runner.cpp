#include "desktop/x11/x11_grab_runner.h"

#include <cmath>

#include "desktop/x11/x11_server_queries.h"

namespace pressomat::x11 {

void X11GrabRunner::rawButton(int sourceDevice, int logicalButton, bool press) {
  // Only a device of the user's own can be grabbed: ours, and anything
  // else injected, comes through an XTest device.
  if (isXTestDevice(sourceDevice)) return;
  if (press) {
    plan_.userPress(sourceDevice, logicalButton);
  } else {
    plan_.userRelease(logicalButton);
  }
}

bool X11GrabRunner::isXTestDevice(int device) {
  const auto known = xtestDevices_.find(device);
  if (known != xtestDevices_.end()) return known->second;
  // Unknown counts as XTest: never grab what we cannot tell.
  const bool xtest = askIsXTestDevice(display_, device);
  xtestDevices_[device] = xtest;
  return xtest;
}

void X11GrabRunner::grabbedDeviceEvent(int evtype, const XIDeviceEvent& event) {
  if (!plan_.grabbedDevice() || event.deviceid != *plan_.grabbedDevice()) return;
  // The mouse, cut off from the core pointer, keeps a position of its own
  // that started where the pointer was: the pointer goes there too.
  pendingMotion_ = {static_cast<int>(std::lround(event.root_x)),
                    static_cast<int>(std::lround(event.root_y))};
  if (evtype == XI_Motion) return;
  // A press or release happens where the pointer has moved so far.
  relayMotion();
  const int logical = state_.pointerMapping().logical(event.detail);
  carryOut(plan_.grabbedButton(event.detail, logical, evtype == XI_ButtonPress));
}

void X11GrabRunner::relayMotion() {
  if (!pendingMotion_) return;
  injector_.moveTo(pendingMotion_->first, pendingMotion_->second);
  pendingMotion_.reset();
}

void X11GrabRunner::hierarchyChanged(const XIHierarchyEvent& event) {
  // Device ids are reused: what we learnt of them no longer holds.
  xtestDevices_.clear();
  for (int i = 0; i < event.num_info; ++i) {
    if (event.info[i].flags & XISlaveRemoved) {
      carryOut(plan_.deviceRemoved(event.info[i].deviceid));
    }
  }
}

void X11GrabRunner::setArmed(const std::vector<int>& logicalButtons) {
  plan_.setArmed(logicalButtons);
  settle();
}

void X11GrabRunner::carryOut(const PointerGrabPlan::Steps& steps) {
  using Step = PointerGrabPlan::Step;
  for (const Step& step : steps) {
    switch (step.kind) {
      case Step::grab: takeGrab(step.value); break;
      case Step::ungrab: ungrab(step.value); break;
      case Step::relayPress:
      case Step::relayRelease:
        // The user's own events: their echo must read as the user's.
        injector_.button(step.value, step.kind == Step::relayPress);
        break;
      case Step::letGo: letGo(step.value); break;
    }
  }
}

void X11GrabRunner::takeGrab(int device) {
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  XISetMask(bits, XI_ButtonPress);
  XISetMask(bits, XI_ButtonRelease);
  XISetMask(bits, XI_Motion);
  XIEventMask mask{device, static_cast<int>(sizeof bits), bits};
  const Status status = XIGrabDevice(display_, device, DefaultRootWindow(display_), CurrentTime,
                                     None, XIGrabModeAsync, XIGrabModeAsync, False, &mask);
  if (status != Success) {
    plan_.grabRefused(device);
    return;
  }
  // The grabbed mouse no longer drives the core pointer's buttons.
  state_.eventsCannotTell();
  // Read after the grab: a release that came before it is in this state,
  // one that came after is a grab event on its way.
  plan_.grabTaken(device, askButtonsDownOn(display_, device));
}

void X11GrabRunner::ungrab(int device) {
  XIUngrabDevice(display_, device, CurrentTime);
  XFlush(display_);
  // Back on the core pointer, what it holds counts there again.
  state_.eventsCannotTell();
}

void X11GrabRunner::letGo(int physicalButton) {
  // Ours: its echo must not read as the user letting go.
  if (injector_.button(physicalButton, false)) {
    state_.sent(state_.pointerMapping().logical(physicalButton), false, steadyNowMs());
  }
}

}  // namespace pressomat::x11
