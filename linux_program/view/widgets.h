// The few FLTK widgets the window needs beyond FLTK's own: filled shapes,
// labels drawn the way the design asks, controls that leave their keys to
// the window, and a scroll bar that says which part the user worked. They
// only draw and report; the view forwards.
#pragma once

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Round_Button.H>
#include <FL/Fl_Scrollbar.H>
#include <FL/Fl_Toggle_Button.H>

#include <functional>

namespace pressomat::fltk_view {

// A rectangle filled with color() and outlined in labelcolor(), the line as
// wide as one design pixel at `dpi`.
class ShapeBox final : public Fl_Box {
 public:
  ShapeBox(int x, int y, int w, int h, unsigned dpi) : Fl_Box(x, y, w, h), dpi_(dpi) {}
  void draw() override;

 private:
  unsigned dpi_;
};

// A control that takes the focus but passes every key on to the window,
// which maps them all by the core's focus rules. It tells when it takes the
// focus, by a click or from the window.
template <typename Base>
class WindowKeyed : public Base {
 public:
  WindowKeyed(int x, int y, int w, int h) : Base(x, y, w, h) {}
  int handle(int event) override {
    if (event == FL_KEYBOARD || event == FL_SHORTCUT) return 0;
    const int handled = Base::handle(event);
    if (event == FL_FOCUS && handled && onFocus) onFocus();
    return handled;
  }
  std::function<void()> onFocus;
};

using TickBox = WindowKeyed<Fl_Check_Button>;
using OptionCircle = WindowKeyed<Fl_Round_Button>;

// A check box in push-button look, its edge two design pixels wide at `dpi`.
// Checked, it is pressed in the way Windows shows a push-like check box: a
// sunken edge, a face dithered with white, the caption one design pixel
// lower right. Its face keeps its colour when disabled; only the caption
// dims.
class PushCheckBox final : public WindowKeyed<Fl_Toggle_Button> {
 public:
  PushCheckBox(int x, int y, int w, int h, unsigned dpi) : WindowKeyed(x, y, w, h), dpi_(dpi) {}
  void draw() override;

 private:
  void drawEdge(bool down, int line) const;
  void drawFace(bool down, int line) const;
  unsigned dpi_;
};

struct LabelLook {
  bool transparent = false;  // draws only its text over what lies below
  bool sunkenBorder = false;
  bool underline = false;
  bool alignRight = false;
  bool wordWrap = false;
  unsigned dpi = 96;         // scales the border's insets and the underline's gap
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
// thumb and the end of a thumb drag apart. It takes the focus from a click
// or from the window, and leaves its keys to the window.
class DelayScrollBar final : public Fl_Scrollbar {
 public:
  enum class Part { none, leftArrow, rightArrow, leftTrack, rightTrack, thumb };

  DelayScrollBar(int x, int y, int w, int h);
  int handle(int event) override;
  void draw() override;

  // Which part the current push works; the callback reads it.
  Part part() const { return part_; }
  std::function<void(int position)> onThumbReleased;
  std::function<void()> onFocus;

 private:
  Part partAt(int eventX) const;
  Part part_ = Part::none;
};

// The main window: the close box and Escape never close it on their own;
// onClose decides. Keys that no control took go to onKey, and onActivated
// places the focus when the window is activated.
class MainWindow final : public Fl_Double_Window {
 public:
  MainWindow(int w, int h);
  int handle(int event) override;

  std::function<void()> onClose;
  // Fl::event_key() and Fl::event_state(); returns whether the key was one
  // of the window's.
  std::function<bool(int key, int state)> onKey;
  std::function<void()> onActivated;

 private:
  static void closeRequested(Fl_Widget* window, void*);
};

}  // namespace pressomat::fltk_view
