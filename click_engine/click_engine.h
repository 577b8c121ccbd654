// The tick of Timer1: samples the hot keys and the mouse buttons, keeps the
// delay and the per-button latches, and sends and counts the clicks.
#pragma once

#include <array>
#include <cstdint>

#include "desktop/desktop_input.h"
#include "main_window/form_types.h"
#include "main_window/window_model.h"

namespace pressomat {

class ClickEngine {
 public:
  static constexpr std::int32_t kTickMs = 15;
  static constexpr std::int32_t kDoubleClickPauseMs = 200;

  // The latch of "Auto-Click On/Off" per button: -1 on, 0 off.
  std::array<Flag, kButtonCount> autoToggle{};
  // Milliseconds counted at 15 per tick since the tick last fired, or the
  // delay itself once armed.
  std::int32_t elapsedMs = 0;

  void Timer1_Timer(WindowModel& form, DesktopInput& desktop);
};

}  // namespace pressomat
