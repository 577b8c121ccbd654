// Where the keyboard focus goes: the Tab walk, the arrow keys within the
// option group, and where the focus returns when the window is activated
// again. One rule for both views, read off the layout's Tab order and the
// model's state.
#pragma once

#include <optional>

#include "common/form_types.h"
#include "main_window/window_model.h"

namespace pressomat {

// A control that can hold the focus, named as the model names it.
struct FocusTarget {
  ControlId control;
  Index index = 0;  // the element's index for the arrays, 0 otherwise
  friend bool operator==(const FocusTarget&, const FocusTarget&) = default;
};

enum class TabDirection { forward, backward };

// The control that has the focus when the window opens.
FocusTarget firstFocus();

// Whether `target` can take the focus now: a kind that ever can (labels
// never do), and enabled.
bool canTakeFocus(const WindowModel& model, FocusTarget target);

// The option group is one Tab stop, carried by its selected option: Tab
// enters the group there, and a view whose platform walks the Tab order
// itself gives the stop to this option alone.
FocusTarget optionGroupStop(const WindowModel& model);

// Tab (forward) or Shift+Tab (backward) from `from`: the next control in
// the Tab order that can take the focus, going round. The option group is
// one stop, entered at its selected option. From a control outside the Tab
// order, Tab starts at the first stop and Shift+Tab at the last.
FocusTarget nextTabStop(const WindowModel& model, FocusTarget from, TabDirection direction);

// The arrow keys on option `from`: Down and Right (+1) go to the next
// option, Up and Left (-1) to the one before, going round within the group,
// as on Windows. The view selects that option and gives it the focus. Any
// other control stays where it is.
FocusTarget optionArrowTarget(FocusTarget from, int direction);

// When the window is activated again: the control that had the focus when
// it was left, with two exceptions. On Windows an unselected option that
// takes the focus gets selected and reports a click, which would switch the
// mode behind the user's back (the mode may have changed while the window
// was away, by Scroll Lock's start), so an option gives way to the selected
// one. A control that is now disabled, or none remembered, gives way to the
// first control.
FocusTarget focusToRestore(const WindowModel& model, std::optional<FocusTarget> remembered);

}  // namespace pressomat
