// Calls a function on every change of the model, whatever changed. A front
// end's resting Timer1 listens so that the user's action in the window ends
// the rest before the action's handler runs.
#pragma once

#include <functional>

#include "main_window/window_model.h"

namespace pressomat {

class ModelChangeListener final : public ModelObserver {
 public:
  ModelChangeListener(const WindowModel& model, std::function<void()> onChange);
  ~ModelChangeListener() override;
  ModelChangeListener(const ModelChangeListener&) = delete;
  ModelChangeListener& operator=(const ModelChangeListener&) = delete;

  void controlChanged(ControlId control, Index index) override;

 private:
  const WindowModel& model_;
  std::function<void()> onChange_;
};

}  // namespace pressomat
