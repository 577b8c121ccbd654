// Follows which buttons are clicked for as long as the user holds them: the
// chosen buttons while the clicker runs in "Click while button is down",
// none while it pauses or runs another mode. Platform code that must act on
// the user's hold itself (taking and letting go of a mouse) listens to it.
#pragma once

#include <functional>
#include <vector>

#include "main_window/window_model.h"

namespace pressomat {

// Logical buttons: 1 left, 2 middle, 3 right, in that order.
std::vector<int> clickWhileHeldButtons(const WindowModel& model);

class ClickWhileHeldWatcher final : public ModelObserver {
 public:
  using Listener = std::function<void(const std::vector<int>& logicalButtons)>;

  // Tells `listener` the current buttons at once, then on every change.
  ClickWhileHeldWatcher(const WindowModel& model, Listener listener);
  ~ClickWhileHeldWatcher() override;
  ClickWhileHeldWatcher(const ClickWhileHeldWatcher&) = delete;
  ClickWhileHeldWatcher& operator=(const ClickWhileHeldWatcher&) = delete;

  void controlChanged(ControlId control, Index index) override;

 private:
  const WindowModel& model_;
  Listener listener_;
  std::vector<int> told_;
};

}  // namespace pressomat
