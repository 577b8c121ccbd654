#include "main_window/model_change_listener.h"

#include <utility>

namespace pressomat {

ModelChangeListener::ModelChangeListener(const WindowModel& model, std::function<void()> onChange)
    : model_(model), onChange_(std::move(onChange)) {
  model_.addObserver(this);
}

ModelChangeListener::~ModelChangeListener() { model_.removeObserver(this); }

void ModelChangeListener::controlChanged(ControlId /*control*/, Index /*index*/) { onChange_(); }

}  // namespace pressomat
