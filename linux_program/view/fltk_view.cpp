#include "linux_program/view/fltk_view.h"

#include <FL/Fl.H>

#include <string>
#include <vector>

#include "linux_program/view/fonts.h"
#include "linux_program/view/pictures.h"
#include "main_window/screen_units.h"

namespace pressomat::fltk_view {
namespace {

using layout::Control;
using layout::Kind;

Fl_Color toFlColor(layout::Colour colour) {
  switch (colour.system) {
    case layout::SystemColour::buttonFace: return FL_BACKGROUND_COLOR;
    case layout::SystemColour::buttonText: return FL_FOREGROUND_COLOR;
    case layout::SystemColour::windowBackground: return FL_BACKGROUND2_COLOR;
    case layout::SystemColour::windowText: return FL_FOREGROUND_COLOR;
    case layout::SystemColour::none: break;
  }
  return fl_rgb_color(layout::red(colour.bgr), layout::green(colour.bgr),
                      layout::blue(colour.bgr));
}

// FLTK draws children in creation order. The controls that take the focus
// overlap nothing but the bands, so creating the rest in the design's
// drawing order first and then the focusable ones in the Tab order gives
// the drawing order.
std::vector<const Control*> creationOrder() {
  std::vector<const Control*> order;
  for (const Control& c : layout::kControls) {
    if (!layout::takesFocus(c.kind)) order.push_back(&c);
  }
  for (const std::size_t i : layout::kTabOrder) order.push_back(&layout::kControls[i]);
  return order;
}

std::size_t element(const Control& c) { return static_cast<std::size_t>(c.index); }

}  // namespace

FltkView::FltkView(WindowModel& model, unsigned dpi) : model_(model), dpi_(dpi), keyboard_(model) {
  makeWindow();
  const FontBook fonts(dpi_);
  for (const Control* c : creationOrder()) style(*makeControl(*c), *c, fonts.fontFor(*c));
  window_->end();
  showModel();
  model_.addObserver(this);
}

FltkView::~FltkView() { model_.removeObserver(this); }

void FltkView::makeWindow() {
  const PixelRect client =
      pixelRect(0, 0, layout::kClientWidth, layout::kClientHeight, dpi_);
  window_ = std::make_unique<MainWindow>(client.width, client.height);
  window_->size_range(client.width, client.height, client.width, client.height);
  window_->xclass("pressomat");
  window_->color(FL_BACKGROUND_COLOR);
  setProgramIcons(*window_);
  window_->onClose = [this] { close(); };
  window_->onKey = [this](int key, int state) { return keyboard_.keyPressed(key, state); };
  window_->onActivated = [this] { keyboard_.windowActivated(); };
}

Fl_Widget* FltkView::makeControl(const Control& c) {
  switch (c.kind) {
    case Kind::shape: return makeShape(c);
    case Kind::picture: return makePicture(c);
    case Kind::label: return makeLabel(c);
    case Kind::pushCheckBox: return makePushCheckBox(c);
    case Kind::checkBox: return makeCheckBox(c);
    case Kind::optionButton: return makeOption(c);
    case Kind::hScrollBar: return makeScrollBar(c);
  }
  return nullptr;
}

Fl_Widget* FltkView::makeShape(const Control& c) {
  const PixelRect p = pixelRect(c.left, c.top, c.width, c.height, dpi_);
  return new ShapeBox(p.left, p.top, p.width, p.height, dpi_);
}

Fl_Widget* FltkView::makePicture(const Control& c) {
  const PixelRect p = pixelRect(c.left, c.top, c.width, c.height, dpi_);
  auto* box = new Fl_Box(p.left, p.top, p.width, p.height);
  pictures_.push_back(picture(c.picture, p.width, p.height));
  box->image(pictures_.back().get());
  return box;
}

Fl_Widget* FltkView::makeLabel(const Control& c) {
  const PixelRect p = pixelRect(c.left, c.top, c.width, c.height, dpi_);
  const LabelLook look{c.transparent, c.sunkenBorder, c.font.underline,
                       c.align == layout::Align::right, c.wordWrap, dpi_};
  auto* label = new TextLabel(p.left, p.top, p.width, p.height, look);
  if (!c.model) return label;
  Label& shown = *model_.label(*c.model, c.index);
  switch (*c.model) {
    case ControlId::lblStat: lblStat_[element(c)] = label; break;
    case ControlId::lblDelay:
      lblDelay_ = label;
      label->onDoubleClick = [&shown] { shown.userDoubleClick(); };
      break;
    case ControlId::Label2:
      label2_ = label;
      label->onClick = [&shown] { shown.userClick(); };
      break;
    default: break;
  }
  return label;
}

Fl_Widget* FltkView::makePushCheckBox(const Control& c) {
  const PixelRect p = pixelRect(c.left, c.top, c.width, c.height, dpi_);
  auto* button = new PushCheckBox(p.left, p.top, p.width, p.height, dpi_);
  if (c.model == ControlId::chkStart) {
    chkStart_ = button;
  } else {
    chkButton_[element(c)] = button;
  }
  bindCheckBox(*button, *model_.checkBox(*c.model, c.index));
  joinFocus(*button, c);
  return button;
}

Fl_Widget* FltkView::makeCheckBox(const Control& c) {
  const PixelRect p = pixelRect(c.left, c.top, c.width, c.height, dpi_);
  auto* box = new TickBox(p.left, p.top, p.width, p.height);
  chkDblClick_ = box;
  bindCheckBox(*box, *model_.checkBox(*c.model, c.index));
  joinFocus(*box, c);
  return box;
}

Fl_Widget* FltkView::makeOption(const Control& c) {
  const PixelRect p = pixelRect(c.left, c.top, c.width, c.height, dpi_);
  auto* option = new OptionCircle(p.left, p.top, p.width, p.height);
  option->type(FL_RADIO_BUTTON);
  optSetting_[element(c)] = option;
  OptionButton& shown = *model_.option(*c.model, c.index);
  bind(option, [this, &shown] {
    shown.userClick();
    syncOptions();
  });
  joinFocus(*option, c);
  return option;
}

Fl_Widget* FltkView::makeScrollBar(const Control& c) {
  const PixelRect p = pixelRect(c.left, c.top, c.width, c.height, dpi_);
  hsDelay_ = new DelayScrollBar(p.left, p.top, p.width, p.height);
  hsDelay_->bounds(ScrollBar::kMin, ScrollBar::kMax);
  hsDelay_->linesize(ScrollBar::kSmallChange);
  hsDelay_->slider_size(0.0);  // the smallest thumb FLTK draws
  bind(hsDelay_, [this] { forwardScrollBar(); });
  hsDelay_->onThumbReleased = [this](int position) {
    model_.hsDelay().userThumbRelease(position);
    syncDelay();
  };
  joinFocus(*hsDelay_, c);
  return hsDelay_;
}

template <typename Widget>
void FltkView::joinFocus(Widget& widget, const Control& c) {
  keyboard_.add({*c.model, c.index}, widget);
  widget.onFocus = [this, &widget] { keyboard_.focused(widget); };
}

void FltkView::style(Fl_Widget& widget, const Control& c, const ChosenFont& font) {
  if (!c.caption.empty()) widget.copy_label(std::string(c.caption).c_str());
  widget.labelfont(font.face);
  widget.labelsize(font.size);
  widget.labelcolor(toFlColor(c.fore));
  widget.color(toFlColor(c.back));
}

void FltkView::showModel() {
  for (const Control& c : layout::kControls) {
    if (c.model) controlChanged(*c.model, c.index);
  }
  controlChanged(ControlId::windowCaption, 0);
  controlChanged(ControlId::windowPosition, 0);
  // The window's state is shown by show().
}

void FltkView::bind(Fl_Widget* widget, std::function<void()> action) {
  callbacks_.push_back(std::make_unique<std::function<void()>>(std::move(action)));
  widget->callback([](Fl_Widget*, void* data) { (*static_cast<std::function<void()>*>(data))(); },
                   callbacks_.back().get());
}

void FltkView::bindCheckBox(Fl_Button& widget, CheckBox& box) {
  bind(&widget, [this, &widget, &box] {
    box.userClick();
    syncCheckBox(widget, box);
  });
}

void FltkView::syncCheckBox(Fl_Button& widget, const CheckBox& box) {
  // The grayed state 2 shows as checked: FLTK has no third look.
  widget.value(box.value() != 0 ? 1 : 0);
  if (box.enabled() != kFalse) {
    widget.activate();
  } else {
    widget.deactivate();
  }
}

void FltkView::syncOptions() {
  for (Index i = 0; i < 3; ++i) {
    optSetting_[static_cast<std::size_t>(i)]->value(model_.optSetting(i)->isSelected() != kFalse);
  }
}

void FltkView::syncDelay() { hsDelay_->value(model_.hsDelay().value()); }

void FltkView::syncLabel(TextLabel& widget, const Label& label) {
  widget.copy_label(label.caption().c_str());
  widget.redraw();
}

void FltkView::forwardScrollBar() {
  ScrollBar& bar = model_.hsDelay();
  using Part = DelayScrollBar::Part;
  switch (hsDelay_->part()) {
    case Part::leftArrow: bar.userArrow(-1); break;
    case Part::rightArrow: bar.userArrow(+1); break;
    case Part::leftTrack: bar.userTrackClick(-1); break;
    case Part::rightTrack: bar.userTrackClick(+1); break;
    case Part::thumb: return;  // the change runs once, when the thumb is let go
    case Part::none: break;
  }
  syncDelay();
}

void FltkView::placeWindow() {
  // The model keeps the outer corner in twips; FLTK places the client area,
  // which lies inside the design's frame.
  const WindowFrame& frame = model_.window();
  window_->position(twipsToPixels(frame.left() + layout::kFrameLeft, dpi_),
                    twipsToPixels(frame.top() + layout::kFrameTop, dpi_));
}

void FltkView::show() {
  shown_ = true;
  if (model_.window().state() == WindowFrame::kMinimised) {
    window_->iconize();  // shows it minimised
  } else {
    window_->show();
  }
  keyboard_.focusFirst();
}

void FltkView::restoreAndRaise() {
  // On a shown window FLTK maps it again and raises it, which a window
  // manager takes as the end of the minimised state.
  if (shown_) window_->show();
}

void FltkView::close() {
  model_.unload();
  window_->hide();
}

void FltkView::controlChanged(ControlId control, Index index) {
  const auto i = static_cast<std::size_t>(index);
  switch (control) {
    case ControlId::chkButton: syncCheckBox(*chkButton_[i], *model_.chkButton(index)); break;
    case ControlId::chkStart: syncCheckBox(*chkStart_, model_.chkStart()); break;
    case ControlId::chkDblClick: syncCheckBox(*chkDblClick_, model_.chkDblClick()); break;
    case ControlId::optSetting: syncOptions(); break;
    case ControlId::hsDelay: syncDelay(); break;
    case ControlId::lblDelay: syncLabel(*lblDelay_, model_.lblDelay()); break;
    case ControlId::lblStat: syncLabel(*lblStat_[i], *model_.lblStat(index)); break;
    case ControlId::Label2: label2_->copy_tooltip(model_.Label2().toolTipText().c_str()); break;
    case ControlId::windowCaption: window_->copy_label(model_.window().caption().c_str()); break;
    case ControlId::windowState:
      // Before the window is shown, show() reads the state.
      if (shown_ && model_.window().state() == WindowFrame::kMinimised) window_->iconize();
      break;
    case ControlId::windowPosition: placeWindow(); break;
  }
}

}  // namespace pressomat::fltk_view
