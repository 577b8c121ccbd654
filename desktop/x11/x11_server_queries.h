// Every request of the X11 desktop that waits for the server's answer: a
// round trip each. None of them runs in an ordinary tick; see InputState
// for when the input state is asked for.
#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <vector>

#include "desktop/desktop_input.h"
#include "desktop/x11/input_state.h"
#include "desktop/x11/pointer_grab_plan.h"
#include "desktop/x11/pointer_mapping.h"

namespace pressomat::x11 {

// The keys down and the buttons of every pointer device. It does not
// depend on the screen the pointer is on. nullopt when the server did not
// answer.
std::optional<ServerInputState> askInputState(Display* display);

struct KeyboardMapping {
  int minKeycode = 0;
  // Each keycode's own keysym, without modifiers.
  std::vector<unsigned long> keysyms;
};
KeyboardMapping askKeyboardMapping(Display* display);
PointerMapping askPointerMapping(Display* display);

// The physical buttons a device holds.
PointerGrabPlan::Buttons askButtonsDownOn(Display* display, int device);
// Whether the server marks the device as one of its XTest devices; an
// answer that does not come counts as yes.
bool askIsXTestDevice(Display* display, int device);
// Where the pointer is, on whatever screen of the display.
std::optional<ScreenPoint> askPointerPosition(Display* display);

}  // namespace pressomat::x11
