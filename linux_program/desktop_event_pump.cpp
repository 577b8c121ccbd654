#include "linux_program/desktop_event_pump.h"

#include <FL/Fl.H>

namespace pressomat::fltk_view {
namespace {

void onReadable(FL_SOCKET, void* desktop) {
  static_cast<DesktopBackend*>(desktop)->processEvents();
}

}  // namespace

DesktopEventPump::DesktopEventPump(DesktopBackend& desktop) : desktop_(desktop) { watch(true); }

DesktopEventPump::~DesktopEventPump() { watch(false); }

void DesktopEventPump::watch(bool on) {
  if (on == watching_) return;
  watching_ = on;
  if (on) {
    Fl::add_fd(desktop_.eventDescriptor(), FL_READ, onReadable, &desktop_);
  } else {
    Fl::remove_fd(desktop_.eventDescriptor());
  }
}

}  // namespace pressomat::fltk_view
