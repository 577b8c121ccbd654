// A headless formAutoClick on a scripted desktop, fake platform and memory
// store: the whole core as the views drive it, without a window.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "desktop/fake_desktop_input.h"
#include "main_window/fake_platform_services.h"
#include "main_window/form_auto_click.h"
#include "settings/memory_settings_store.h"

namespace pressomat::testing {

using Call = FakeDesktopInput::Call;

struct FormRig {
  FakeDesktopInput desktop;
  FakePlatformServices platform;
  MemorySettingsStore store;
  formAutoClick form{desktop, platform, store};

  WindowModel& model() { return form.model(); }

  void choose(std::initializer_list<Index> buttons) {
    for (const Index b : buttons) model().chkButton(b)->setValue(1);
  }
  // Chooses the buttons and the mode, then presses Start as the user would.
  void startIn(ClickMode mode, std::initializer_list<Index> buttons, std::int16_t delay) {
    choose(buttons);
    model().optSetting(mode)->select();
    model().hsDelay().setValue(delay);
    model().chkStart().userClick();
    desktop.clearRecords();
  }
  // Started in "Auto-Click On/Off": latches the buttons as the user does,
  // pressing them together for one tick and letting go.
  void latch(std::initializer_list<Index> buttons) {
    for (const Index b : buttons) desktop.press(keyOf(b));
    ticks(1);
    for (const Index b : buttons) desktop.release(keyOf(b));
  }
  static std::int32_t keyOf(Index button) {
    constexpr std::int32_t keys[kButtonCount] = {vk::kLButton, vk::kMButton, vk::kRButton};
    return keys[button];
  }
  const EngineState& engineState() const { return form.engine().state(); }
  // The last tick's answer.
  std::optional<TickAnswer> ticks(int count) {
    std::optional<TickAnswer> answer;
    for (int i = 0; i < count; ++i) answer = model().tick();
    return answer;
  }
  // Ticks until the first button event is sent; the number of that tick, or
  // 0 when none came within `limit` ticks.
  int ticksUntilClick(int limit) {
    const std::size_t before = desktop.recordsOf(Call::mouse_event).size();
    for (int n = 1; n <= limit; ++n) {
      model().tick();
      if (desktop.recordsOf(Call::mouse_event).size() != before) return n;
    }
    return 0;
  }
  std::string counter(Index button) { return model().lblStat(button)->caption(); }
};

}  // namespace pressomat::testing
