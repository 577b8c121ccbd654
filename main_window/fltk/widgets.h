// The few FLTK widgets the window needs beyond FLTK's own: filled shapes,
// labels drawn the way the design asks, and a scroll bar that says which
// part the user worked. They only draw and report; the view forwards.
#pragma once

#include <FL/Fl_Box.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Scrollbar.H>
#include <FL/Fl_Toggle_Button.H>

#include <functional>

namespace pressomat::fltk_view {

// A rectangle filled with color() and outlined one pixel wide in
// labelcolor().
class ShapeBox final : public Fl_Box {
 public:
  ShapeBox(int x, int y, int w, int h) : Fl_Box(x, y, w, h) {}
  void draw() override;
};

// A check box in push-button look: pressed in while checked. Its face keeps
// its colour when disabled; only the caption dims.
class PushCheckBox final : public Fl_Toggle_Button {
 public:
  PushCheckBox(int x, int y, int w, int h) : Fl_Toggle_Button(x, y, w, h) {}
  void draw() override;
};

struct LabelLook {
  bool transparent = false;  // draws only its text over what lies below
  bool sunkenBorder = false;
  bool underline = false;
  bool alignRight = false;
  bool wordWrap = false;
};

// A label that may be clicked or double-clicked. Clicks alternate like a
// Windows label's: click, double click, click, ...
class TextLabel final : public Fl_Box {
 public:
  TextLabel(int x, int y, int w, int h, LabelLook look);
  void draw() override;
  int handle(int event) override;

  std::function<void()> onClick;
  std::function<void()> onDoubleClick;

 private:
  LabelLook look_;
};

// Fl_Scrollbar that tells an arrow step, a step in the track beside the
// thumb and the end of a thumb drag apart, and takes keys only while it has
// the focus.
class DelayScrollBar final : public Fl_Scrollbar {
 public:
  enum class Part { none, leftArrow, rightArrow, leftTrack, rightTrack, thumb, keyboard };

  DelayScrollBar(int x, int y, int w, int h);
  int handle(int event) override;

  // Which part the current push (or key) works; the callback reads it.
  Part part() const { return part_; }
  std::function<void(int position)> onThumbReleased;

 private:
  Part partAt(int eventX) const;
  Part part_ = Part::none;
};

// The main window: the close box and Escape never close it on their own;
// onClose decides.
class MainWindow final : public Fl_Double_Window {
 public:
  MainWindow(int w, int h);
  std::function<void()> onClose;

 private:
  static void closeRequested(Fl_Widget* window, void*);
};

}  // namespace pressomat::fltk_view
