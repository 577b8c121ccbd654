// FormHandlers that only record which handler ran, with what, and what the
// control held at that moment, for tests of the window model's own rules.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "main_window/form_handlers.h"
#include "main_window/window_model.h"

namespace pressomat::testing {

class RecordingHandlers final : public FormHandlers {
 public:
  explicit RecordingHandlers(WindowModel& model) : model_(model) { model.setHandlers(this); }

  // One line per handler run, e.g. "chkButton_Click(2) value=1".
  std::vector<std::string> calls;

  void chkButton_Click(Index index) override {
    calls.push_back("chkButton_Click(" + std::to_string(index) +
                    ") value=" + std::to_string(model_.chkButton(index)->value()));
  }
  void chkStart_Click() override {
    calls.push_back("chkStart_Click value=" + std::to_string(model_.chkStart().value()));
  }
  void optSetting_Click(Index index) override {
    calls.push_back("optSetting_Click(" + std::to_string(index) + ")");
  }
  void hsDelay_Change() override {
    calls.push_back("hsDelay_Change value=" + std::to_string(model_.hsDelay().value()));
  }
  void lblDelay_DblClick() override { calls.push_back("lblDelay_DblClick"); }
  void Label2_Click() override { calls.push_back("Label2_Click"); }
  TickAnswer Timer1_Timer() override {
    calls.push_back("Timer1_Timer");
    if (onTick) onTick();
    return tickAnswer;
  }
  void Form_Load() override {
    calls.push_back("Form_Load");
    if (onLoad) onLoad();
  }
  void Form_Unload(Flag& /*Cancel*/) override { calls.push_back("Form_Unload"); }

  std::function<void()> onTick;
  TickAnswer tickAnswer;
  std::function<void()> onLoad;

 private:
  WindowModel& model_;
};

}  // namespace pressomat::testing
