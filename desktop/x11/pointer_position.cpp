#include "desktop/x11/pointer_position.h"

#include <X11/Xlib-xcb.h>
#include <xcb/xcbext.h>

#include <cstdlib>

#include "desktop/x11/x11_server_queries.h"

namespace pressomat::x11 {

PointerPosition::PointerPosition(Display* display)
    : display_(display), connection_(XGetXCBConnection(display)) {}

PointerPosition::~PointerPosition() {
  if (asked_) xcb_discard_reply(connection_, *asked_);
}

std::optional<ScreenPoint> PointerPosition::read() {
  takeAnswer();
  // Nothing to give yet: this once, wait.
  if (!answered_ && !asked_) answered_ = askPointerPosition(display_);
  if (!asked_) {
    const auto root = static_cast<xcb_window_t>(DefaultRootWindow(display_));
    asked_ = xcb_query_pointer(connection_, root).sequence;
  }
  return answered_;
}

void PointerPosition::takeAnswer() {
  if (!asked_) return;
  void* reply = nullptr;
  xcb_generic_error_t* error = nullptr;
  // Only what has been read off the connection: never waits.
  if (!xcb_poll_for_reply(connection_, *asked_, &reply, &error)) return;
  asked_.reset();
  std::free(error);
  if (reply == nullptr) return;  // an error: the last answer stands
  const auto* pointer = static_cast<const xcb_query_pointer_reply_t*>(reply);
  // On another screen too the answer holds the position on that screen.
  answered_ = ScreenPoint{pointer->root_x, pointer->root_y};
  std::free(reply);
}

}  // namespace pressomat::x11
