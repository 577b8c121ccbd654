// The desktop backend's input on FLTK's event loop: whenever the backend's
// descriptor is readable, it takes what waits and tells its listener, so
// events are taken as they come rather than at the next tick. It can stop
// watching while ticks take the events anyway: each watched event would
// cost a wake of its own.
#pragma once

#include "desktop/posix/desktop_backend.h"

namespace pressomat::fltk_view {

class DesktopEventPump {
 public:
  explicit DesktopEventPump(DesktopBackend& desktop);
  ~DesktopEventPump();
  DesktopEventPump(const DesktopEventPump&) = delete;
  DesktopEventPump& operator=(const DesktopEventPump&) = delete;

  void watch(bool on);

 private:
  DesktopBackend& desktop_;
  bool watching_ = false;
};

}  // namespace pressomat::fltk_view
