// The window's keyboard. FLTK would walk every focusable widget in turn and
// pass the scroll bar by; instead the window takes the keys and follows the
// core's focus rules: Tab and Shift+Tab walk the Tab order (the option
// group one stop, entered at its selection), the arrow keys select within
// the group, the focused scroll bar's keys and the space bar go to the
// model's user operations. This class only maps keys and moves FLTK's
// focus.
#pragma once

#include <FL/Fl_Widget.H>

#include <optional>
#include <utility>
#include <vector>

#include "main_window/focus_order.h"
#include "main_window/window_model.h"

namespace pressomat::fltk_view {

// The keys the window answers, whatever holds the focus.
enum class WindowKey { tab, backTab, left, right, up, down, pageUp, pageDown, home, end, space };

// The window key an FLTK key (Fl::event_key() with Fl::event_state()) is;
// nullopt for any other key.
std::optional<WindowKey> windowKeyOf(int flKey, int flState);

class KeyboardFocus {
 public:
  explicit KeyboardFocus(WindowModel& model) : model_(model) {}

  // `widget` stands for `target`; each focusable control is added once.
  void add(FocusTarget target, Fl_Widget& widget);
  // The control `widget` stands for took the focus.
  void focused(const Fl_Widget& widget);

  // A key pressed in the window, no control having taken it; whether it
  // was one of the window's keys.
  bool keyPressed(int flKey, int flState);
  // The window is activated again: the focus goes where the core says.
  void windowActivated();
  // The window opens: the focus is on the first control.
  void focusFirst() { focusOn(firstFocus()); }

 private:
  // The control with FLTK's focus; outside the Tab order when none of ours
  // has it.
  FocusTarget focusedTarget() const;
  void focusOn(FocusTarget target);
  void key(WindowKey key, FocusTarget from);

  WindowModel& model_;
  std::vector<std::pair<FocusTarget, Fl_Widget*>> widgets_;
  std::optional<FocusTarget> lastFocused_;
};

}  // namespace pressomat::fltk_view
