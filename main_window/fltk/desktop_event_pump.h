// The desktop backend's input on FLTK's event loop: whenever the backend's
// descriptor is readable, it takes what waits and tells its listener, so
// events are taken as they come rather than at the next tick.
#pragma once

#include "desktop/posix/desktop_backend.h"

namespace pressomat::fltk_view {

class DesktopEventPump {
 public:
  explicit DesktopEventPump(DesktopBackend& desktop);
  ~DesktopEventPump();
  DesktopEventPump(const DesktopEventPump&) = delete;
  DesktopEventPump& operator=(const DesktopEventPump&) = delete;

 private:
  DesktopBackend& desktop_;
};

}  // namespace pressomat::fltk_view
