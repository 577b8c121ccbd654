#include "main_window/focus_order.h"

#include "main_window/layout.h"

namespace pressomat {
namespace {

using layout::kControls;
using layout::kTabOrder;

constexpr std::ptrdiff_t kStops = static_cast<std::ptrdiff_t>(kTabOrder.size());

FocusTarget targetAt(std::ptrdiff_t position) {
  const layout::Control& control = kControls[kTabOrder[static_cast<std::size_t>(position)]];
  return {*control.model, control.index};
}

std::optional<std::ptrdiff_t> positionOf(FocusTarget target) {
  for (std::ptrdiff_t p = 0; p < kStops; ++p) {
    if (targetAt(p) == target) return p;
  }
  return std::nullopt;
}

bool isOption(FocusTarget target) { return target.control == ControlId::optSetting; }

}  // namespace

FocusTarget firstFocus() { return targetAt(0); }

bool canTakeFocus(const WindowModel& model, FocusTarget target) {
  if (!positionOf(target)) return false;
  const CheckBox* box = model.checkBox(target.control, target.index);
  return box == nullptr || box->enabled() != kFalse;
}

FocusTarget optionGroupStop(const WindowModel& model) {
  return {ControlId::optSetting, model.selectedOption()};
}

FocusTarget nextTabStop(const WindowModel& model, FocusTarget from, TabDirection direction) {
  const std::ptrdiff_t step = direction == TabDirection::forward ? 1 : -1;
  const auto at = positionOf(from);
  const std::ptrdiff_t start = at ? *at : (step > 0 ? -1 : kStops);
  for (std::ptrdiff_t n = 1; n <= kStops; ++n) {
    const FocusTarget candidate = targetAt(((start + step * n) % kStops + kStops) % kStops);
    if (isOption(candidate)) {
      // The group is one stop: left as a whole, entered at its selection.
      if (isOption(from) || candidate != optionGroupStop(model)) continue;
      return candidate;
    }
    if (canTakeFocus(model, candidate)) return candidate;
  }
  return from;
}

FocusTarget optionArrowTarget(FocusTarget from, int direction) {
  if (!isOption(from) || !positionOf(from)) return from;
  // The options lie next to each other in the Tab order.
  std::ptrdiff_t first = 0;
  while (!isOption(targetAt(first))) ++first;
  std::ptrdiff_t count = 0;
  while (first + count < kStops && isOption(targetAt(first + count))) ++count;
  const std::ptrdiff_t within = *positionOf(from) - first + (direction < 0 ? -1 : 1);
  return targetAt(first + (within % count + count) % count);
}

FocusTarget focusToRestore(const WindowModel& model, std::optional<FocusTarget> remembered) {
  if (!remembered || !canTakeFocus(model, *remembered)) return firstFocus();
  if (isOption(*remembered)) return optionGroupStop(model);
  return *remembered;
}

}  // namespace pressomat
