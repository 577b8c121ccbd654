#include "main_window/click_while_held_watcher.h"

namespace pressomat {

std::vector<int> clickWhileHeldButtons(const WindowModel& model) {
  std::vector<int> buttons;
  if (model.chkStart().value() != 1 || model.selectedOption() != modeWhileDown) return buttons;
  for (Index i = 0; i < kButtonCount; ++i) {
    // Only a plain check counts: a grayed box is not chosen.
    if (model.chkButton(i)->value() == 1) buttons.push_back(i + 1);
  }
  return buttons;
}

ClickWhileHeldWatcher::ClickWhileHeldWatcher(const WindowModel& model, Listener listener)
    : model_(model), listener_(std::move(listener)), told_(clickWhileHeldButtons(model)) {
  model_.addObserver(this);
  listener_(told_);
}

ClickWhileHeldWatcher::~ClickWhileHeldWatcher() { model_.removeObserver(this); }

void ClickWhileHeldWatcher::controlChanged(ControlId control, Index /*index*/) {
  if (control != ControlId::chkStart && control != ControlId::chkButton &&
      control != ControlId::optSetting) {
    return;
  }
  auto now = clickWhileHeldButtons(model_);
  if (now == told_) return;
  told_ = std::move(now);
  listener_(told_);
}

}  // namespace pressomat
