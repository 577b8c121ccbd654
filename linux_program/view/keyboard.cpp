#include "linux_program/view/keyboard.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>

namespace pressomat::fltk_view {
namespace {

// Where no control of ours has the focus: the window's own caption, which
// is not in the Tab order, so Tab starts at the first stop and Shift+Tab at
// the last.
constexpr FocusTarget kNoControl{ControlId::windowCaption, 0};
// Shift+Tab, where Xlib names it apart from Tab.
constexpr int kIsoLeftTab = 0xfe20;

std::optional<ScrollKey> scrollKeyOf(WindowKey key) {
  switch (key) {
    case WindowKey::left: return ScrollKey::left;
    case WindowKey::right: return ScrollKey::right;
    case WindowKey::up: return ScrollKey::up;
    case WindowKey::down: return ScrollKey::down;
    case WindowKey::pageUp: return ScrollKey::pageUp;
    case WindowKey::pageDown: return ScrollKey::pageDown;
    case WindowKey::home: return ScrollKey::home;
    case WindowKey::end: return ScrollKey::end;
    default: return std::nullopt;
  }
}

// Down and Right go to the next option, Up and Left to the one before.
std::optional<int> optionDirectionOf(WindowKey key) {
  switch (key) {
    case WindowKey::left:
    case WindowKey::up: return -1;
    case WindowKey::right:
    case WindowKey::down: return +1;
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<WindowKey> windowKeyOf(int flKey, int flState) {
  // Ctrl and Alt make a key some other command's; Shift only turns Tab.
  if (flState & (FL_CTRL | FL_ALT | FL_META)) return std::nullopt;
  const bool shift = (flState & FL_SHIFT) != 0;
  switch (flKey) {
    case FL_Tab: return shift ? WindowKey::backTab : WindowKey::tab;
    case kIsoLeftTab: return WindowKey::backTab;
    case FL_Left: return WindowKey::left;
    case FL_Right: return WindowKey::right;
    case FL_Up: return WindowKey::up;
    case FL_Down: return WindowKey::down;
    case FL_Page_Up: return WindowKey::pageUp;
    case FL_Page_Down: return WindowKey::pageDown;
    case FL_Home: return WindowKey::home;
    case FL_End: return WindowKey::end;
    case ' ': return shift ? std::nullopt : std::optional(WindowKey::space);
    default: return std::nullopt;
  }
}

void KeyboardFocus::add(FocusTarget target, Fl_Widget& widget) {
  widgets_.emplace_back(target, &widget);
}

void KeyboardFocus::focused(const Fl_Widget& widget) {
  for (const auto& [target, w] : widgets_) {
    if (w == &widget) lastFocused_ = target;
  }
}

FocusTarget KeyboardFocus::focusedTarget() const {
  for (const auto& [target, widget] : widgets_) {
    if (widget == Fl::focus()) return target;
  }
  return kNoControl;
}

void KeyboardFocus::focusOn(FocusTarget target) {
  for (const auto& [t, widget] : widgets_) {
    if (t == target) widget->take_focus();
  }
}

bool KeyboardFocus::keyPressed(int flKey, int flState) {
  const auto pressed = windowKeyOf(flKey, flState);
  if (!pressed) return false;
  key(*pressed, focusedTarget());
  return true;
}

void KeyboardFocus::key(WindowKey key, FocusTarget from) {
  if (key == WindowKey::tab || key == WindowKey::backTab) {
    const auto direction = key == WindowKey::tab ? TabDirection::forward : TabDirection::backward;
    focusOn(nextTabStop(model_, from, direction));
    return;
  }
  if (key == WindowKey::space) {
    // The option under the focus is the selected one already.
    if (CheckBox* box = model_.checkBox(from.control, from.index)) box->userClick();
    return;
  }
  if (ScrollBar* bar = model_.scrollBar(from.control, from.index)) {
    if (const auto scrollKey = scrollKeyOf(key)) bar->userKey(*scrollKey);
    return;
  }
  if (!model_.option(from.control, from.index)) return;
  if (const auto direction = optionDirectionOf(key)) {
    const FocusTarget next = optionArrowTarget(from, *direction);
    if (OptionButton* option = model_.option(next.control, next.index)) option->userClick();
    focusOn(next);
  }
}

void KeyboardFocus::windowActivated() { focusOn(focusToRestore(model_, lastFocused_)); }

}  // namespace pressomat::fltk_view
