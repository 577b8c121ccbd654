// formAutoClick: the window's handlers, its start-up and shutdown, over the
// window model, the click engine, the desktop, the platform and the store;
// and what Timer1 drives: the window's tick, and the engine's catch-up
// after a rest.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "click_engine/click_engine.h"
#include "click_engine/timer_core.h"
#include "desktop/desktop_input.h"
#include "main_window/form_handlers.h"
#include "main_window/platform_services.h"
#include "main_window/window_model.h"
#include "settings/settings_store.h"

namespace pressomat {

class formAutoClick final : public FormHandlers, public TimerTarget {
 public:
  formAutoClick(DesktopInput& desktop, PlatformServices& platform, SettingsStore& store);
  formAutoClick(const formAutoClick&) = delete;
  formAutoClick& operator=(const formAutoClick&) = delete;

  WindowModel& model() { return model_; }
  const WindowModel& model() const { return model_; }
  ClickEngine& engine() { return engine_; }
  const ClickEngine& engine() const { return engine_; }

  void chkButton_Click(Index index) override;
  void chkStart_Click() override;
  void optSetting_Click(Index index) override;
  void hsDelay_Change() override;
  void lblDelay_DblClick() override;
  void Label2_Click() override;
  TickAnswer Timer1_Timer() override;
  void Form_Load() override;
  void Form_Unload(Flag& Cancel) override;

  // Timer1's tick runs as the window runs it: never while a handler runs.
  std::optional<TickAnswer> tick() override { return model_.tick(); }
  void restEnded(std::int64_t dueTimes) override { engine_.accountRestedTicks(dueTimes); }

  // What the user must be told when the unload step could not keep the
  // choices; given once, then cleared.
  std::optional<std::string> takeUnsavedChoicesMessage();

 private:
  void restoreSettings();
  void centre();

  DesktopInput& desktop_;
  PlatformServices& platform_;
  SettingsStore& store_;
  WindowModel model_;
  ClickEngine engine_;
  // Set once Form_Load has restored the stored choices. Until then the
  // model holds only the design values, and saving them would overwrite the
  // user's choices: an end that comes earlier (a lost display while the
  // window is built, a second instance on its way out) saves nothing.
  bool restored_ = false;
  std::optional<std::string> unsavedChoicesMessage_;
};

}  // namespace pressomat
