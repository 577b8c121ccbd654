// What goes into a tick from the window and what comes back out: the
// engine sees the window only through these values, and Timer1 sees the
// tick only through its answer.
#pragma once

#include <array>
#include <cstdint>

#include "common/form_types.h"

namespace pressomat {

// The user's choices, read from the window once Start's toggle and its
// handler have run, so each is read when the tick gets to it.
struct TickChoices {
  // chkStart holds anything but 0.
  bool started = false;
  ClickMode mode = modeDisable;
  // hsDelay's value, in milliseconds.
  std::int32_t delay = 0;
  // chkButton(i) holds exactly 1.
  std::array<bool, kButtonCount> chosen{};
  // chkDblClick holds exactly 1: re-clicks are doubled.
  bool doubleClick = false;
};

// What a tick that ran tells Timer1.
struct TickAnswer {
  // It sent button events: a click that came late moves the beat.
  bool sent = false;
  // Nothing but the user (an input event, a change in the window, a
  // request to start or pause) can make a later tick do anything, so the
  // timer may rest until then.
  bool mayRest = false;

  friend bool operator==(const TickAnswer&, const TickAnswer&) = default;
};

struct TickOutcome {
  // What to add to each button's counter: 1 per click, 2 per doubled
  // re-click. The counters live in the window's captions.
  std::array<int, kButtonCount> clicks{};
  TickAnswer answer;
};

}  // namespace pressomat
