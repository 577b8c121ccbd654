#include "linux_program/view/widgets.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>

#include "main_window/screen_units.h"

namespace pressomat::fltk_view {

void ShapeBox::draw() {
  fl_rectf(x(), y(), w(), h(), color());
  fl_color(labelcolor());
  const int line = scaleFromDesign(1, dpi_);
  for (int i = 0; i < line; ++i) fl_rect(x() + i, y() + i, w() - 2 * i, h() - 2 * i);
}

void PushCheckBox::draw() {
  const bool down = value() != 0;
  const int line = scaleFromDesign(1, dpi_);
  drawEdge(down, line);
  drawFace(down, line);
  // Pressed in, the caption moves with the face. draw_label, unlike
  // fl_draw, dims it when disabled.
  const int shift = down ? line : 0;
  draw_label(x() + shift, y() + shift, w(), h());
  if (Fl::focus() == this)
    draw_focus(FL_NO_BOX, x() + 3 * line, y() + 3 * line, w() - 6 * line, h() - 6 * line);
}

namespace {

// One ring of an edge, `line` pixels wide, `inset` pixels in from the
// rectangle's border: `topLeft` over the top and left sides, `bottomRight`
// over the bottom and right ones, as Windows lights a button from above left.
void drawRing(int X, int Y, int W, int H, int inset, int line, Fl_Color topLeft,
              Fl_Color bottomRight) {
  for (int d = inset; d < inset + line; ++d) {
    fl_color(topLeft);
    fl_xyline(X + d, Y + d, X + W - 2 - d);
    fl_yxline(X + d, Y + d, Y + H - 2 - d);
    fl_color(bottomRight);
    fl_xyline(X + d, Y + H - 1 - d, X + W - 1 - d);
    fl_yxline(X + W - 1 - d, Y + d, Y + H - 1 - d);
  }
}

}  // namespace

void PushCheckBox::drawEdge(bool down, int line) const {
  // Windows' classic 3-D colours around the face colour.
  const Fl_Color highlight = FL_WHITE, light = color(), shadow = fl_rgb_color(128, 128, 128);
  const Fl_Color darkShadow = FL_BLACK;
  if (down) {
    drawRing(x(), y(), w(), h(), 0, line, shadow, highlight);
    drawRing(x(), y(), w(), h(), line, line, darkShadow, light);
  } else {
    drawRing(x(), y(), w(), h(), 0, line, light, darkShadow);
    drawRing(x(), y(), w(), h(), line, line, highlight, shadow);
  }
}

void PushCheckBox::drawFace(bool down, int line) const {
  const int X = x() + 2 * line, Y = y() + 2 * line, W = w() - 4 * line, H = h() - 4 * line;
  fl_rectf(X, Y, W, H, color());
  if (!down) return;
  // A checkerboard of white cells, one design pixel each, so that the
  // choice shows even where the face is the colour of the window.
  fl_color(FL_WHITE);
  for (int row = 0; row * line < H; ++row) {
    for (int col = row % 2; col * line < W; col += 2) {
      fl_rectf(X + col * line, Y + row * line, std::min(line, W - col * line),
               std::min(line, H - row * line));
    }
  }
}

TextLabel::TextLabel(int x, int y, int w, int h, LabelLook look) : Fl_Box(x, y, w, h), look_(look) {
  box(FL_NO_BOX);
  Fl_Align align = FL_ALIGN_INSIDE | FL_ALIGN_TOP | FL_ALIGN_CLIP;
  align |= look.alignRight ? FL_ALIGN_RIGHT : FL_ALIGN_LEFT;
  if (look.wordWrap) align |= FL_ALIGN_WRAP;
  this->align(align);
}

void TextLabel::draw() {
  int X = x(), Y = y(), W = w(), H = h();
  if (look_.sunkenBorder) {
    draw_box(FL_THIN_DOWN_BOX, X, Y, W, H, color());
    const int insetX = scaleFromDesign(2, look_.dpi), insetY = scaleFromDesign(1, look_.dpi);
    X += insetX;
    Y += insetY;
    W -= 2 * insetX;
    H -= 2 * insetY;
  } else if (!look_.transparent) {
    fl_rectf(X, Y, W, H, color());
  }
  if (!label()) return;
  fl_font(labelfont(), labelsize());
  fl_color(active_r() ? labelcolor() : fl_inactive(labelcolor()));
  fl_push_clip(x(), y(), w(), h());
  fl_draw(label(), X, Y, W, H, align(), nullptr, 0);
  if (look_.underline) {
    int textW = 0, textH = 0;
    fl_measure(label(), textW, textH, 0);
    const int baseline = Y + fl_height() - fl_descent() + scaleFromDesign(1, look_.dpi);
    fl_line_style(FL_SOLID, scaleFromDesign(1, look_.dpi));
    fl_line(X, baseline, X + textW - 1, baseline);
    fl_line_style(0);
  }
  fl_pop_clip();
}

int TextLabel::handle(int event) {
  const bool interactive = onClick || onDoubleClick || tooltip();
  switch (event) {
    case FL_ENTER:
    case FL_LEAVE:
    case FL_MOVE:
      return interactive ? 1 : 0;
    case FL_PUSH: {
      if (!interactive) return 0;
      if (Fl::event_button() != FL_LEFT_MOUSE) return 1;
      const bool secondOfPair = Fl::event_clicks() % 2 == 1;
      if (secondOfPair && onDoubleClick) onDoubleClick();
      if (!secondOfPair && onClick) onClick();
      return 1;
    }
    case FL_RELEASE:
      return interactive ? 1 : 0;
    default:
      return Fl_Box::handle(event);
  }
}

DelayScrollBar::DelayScrollBar(int x, int y, int w, int h) : Fl_Scrollbar(x, y, w, h) {
  type(FL_HORIZONTAL);
  when(FL_WHEN_CHANGED);
}

DelayScrollBar::Part DelayScrollBar::partAt(int eventX) const {
  // The same geometry Fl_Scrollbar uses: square arrows at the ends when the
  // bar is long enough, the thumb at its value's place between them.
  int X = x(), W = w();
  const int H = h();
  if (W >= 3 * H) {
    X += H;
    W -= 2 * H;
  }
  const int rel = eventX - X;
  if (rel < 0) return Part::leftArrow;
  if (rel >= W) return Part::rightArrow;
  int S = int(double(slider_size()) * W + .5);
  if (const int T = H / 2 + 1; S < T) S = T;
  const double range = maximum() - minimum();
  const double val = range != 0 ? (value() - minimum()) / range : 0.5;
  const int thumbX = val >= 1.0 ? W - S : val <= 0.0 ? 0 : int(val * (W - S) + .5);
  if (rel < thumbX) return Part::leftTrack;
  if (rel >= thumbX + S) return Part::rightTrack;
  return Part::thumb;
}

int DelayScrollBar::handle(int event) {
  switch (event) {
    case FL_KEYBOARD:    // the window maps the keys
    case FL_SHORTCUT:
    case FL_MOUSEWHEEL:  // the wheel does nothing to it
      return 0;
    case FL_FOCUS:
      if (!Fl::visible_focus()) return 0;
      redraw();
      if (onFocus) onFocus();
      return 1;
    case FL_UNFOCUS:
      redraw();
      return 1;
    case FL_PUSH:
      if (Fl::event_button() != FL_LEFT_MOUSE) return 1;
      take_focus();
      part_ = partAt(Fl::event_x());
      break;
    default:
      break;
  }
  const int handled = Fl_Scrollbar::handle(event);
  if (event == FL_RELEASE) {
    const Part ended = part_;
    part_ = Part::none;
    if (ended == Part::thumb && onThumbReleased) onThumbReleased(int(value()));
  }
  return handled;
}

void DelayScrollBar::draw() {
  Fl_Scrollbar::draw();
  if (Fl::focus() == this) draw_focus();
}

MainWindow::MainWindow(int w, int h) : Fl_Double_Window(w, h) { callback(closeRequested); }

int MainWindow::handle(int event) {
  // FLTK hands a key to the window when the focused control passed it on.
  if (event == FL_KEYBOARD && onKey && onKey(Fl::event_key(), Fl::event_state())) return 1;
  // The window itself is asked to take the focus only when it is activated.
  if (event == FL_FOCUS && onActivated) {
    onActivated();
    return 1;
  }
  return Fl_Double_Window::handle(event);
}

void MainWindow::closeRequested(Fl_Widget* window, void*) {
  // FLTK closes a window on Escape; this one closes only from its close box.
  if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
  auto* self = static_cast<MainWindow*>(window);
  if (self->onClose) self->onClose();
}

}  // namespace pressomat::fltk_view
