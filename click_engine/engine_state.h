// The click engine's state, which belongs to the window: zero when it is
// created, never saved.
#pragma once

#include <array>
#include <cstdint>

#include "common/form_types.h"

namespace pressomat {

struct EngineState {
  // The latch of "Auto-Click On/Off" per button: -1 on, 0 off.
  std::array<Flag, kButtonCount> autoToggle{};
  // Milliseconds counted at 15 per tick since the tick last fired, or the
  // delay itself once armed.
  std::int32_t elapsedMs = 0;
};

}  // namespace pressomat
