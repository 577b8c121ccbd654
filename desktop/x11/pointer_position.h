// Where the pointer is, asked of the server without waiting for the
// answer: each read gives the newest answer that has come and asks again
// for the next read. Only the very first read waits.
//
// Our clicks act where the pointer is whatever point they carry, so the
// point read before each click is worth no round trip: waiting for the
// server there would hold the click up by as long as the server takes to
// wake, and cost a wake of our own.
#pragma once

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <optional>

#include "desktop/desktop_input.h"

namespace pressomat::x11 {

class PointerPosition {
 public:
  explicit PointerPosition(Display* display);
  ~PointerPosition();
  PointerPosition(const PointerPosition&) = delete;
  PointerPosition& operator=(const PointerPosition&) = delete;

  // The pointer as last answered: where it was at most one read ago, once
  // the answer to that read's question has been read off the connection.
  std::optional<ScreenPoint> read();

 private:
  void takeAnswer();

  Display* display_;
  xcb_connection_t* connection_;
  // The question on its way, by its sequence number.
  std::optional<unsigned int> asked_;
  std::optional<ScreenPoint> answered_;
};

}  // namespace pressomat::x11
