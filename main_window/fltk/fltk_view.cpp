#include "main_window/fltk/fltk_view.h"

#include <FL/Fl.H>

#include <vector>

#include "main_window/fltk/fonts.h"
#include "main_window/fltk/pictures.h"
#include "main_window/layout.h"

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

int px(int twips) { return layout::toPixels(twips); }

// Design frame of the window, for placing it before the window manager has
// told us its real frame.
constexpr int kFrameLeftPx = layout::kFrameLeft / layout::kTwipsPerPixel;
constexpr int kFrameTopPx = layout::kFrameTop / layout::kTwipsPerPixel;

// FLTK draws children in creation order and moves the focus in the same
// order. The controls that take the focus overlap nothing but the bands, so
// creating the rest in the design's drawing order first and then the
// focusable ones in the Tab order gives both orders.
std::vector<const Control*> creationOrder() {
  std::vector<const Control*> order;
  for (const Control& c : layout::kControls) {
    if (!layout::takesFocus(c.kind)) order.push_back(&c);
  }
  for (const std::size_t i : layout::kTabOrder) order.push_back(&layout::kControls[i]);
  return order;
}

}  // namespace

FltkView::FltkView(WindowModel& model) : model_(model) {
  build();
  model_.addObserver(this);
}

FltkView::~FltkView() { model_.removeObserver(this); }

void FltkView::build() {
  window_ = std::make_unique<MainWindow>(px(layout::kClientWidth), px(layout::kClientHeight));
  window_->size_range(window_->w(), window_->h(), window_->w(), window_->h());
  window_->xclass("pressomat");
  window_->copy_label(model_.window().caption().c_str());
  window_->color(FL_BACKGROUND_COLOR);
  setProgramIcons(*window_);
  window_->onClose = [this] { close(); };

  const FontBook fonts;
  for (const Control* c : creationOrder()) {
    const int x = px(c->left), y = px(c->top), w = px(c->width), h = px(c->height);
    const ChosenFont font = fonts.fontFor(*c);
    Fl_Widget* widget = nullptr;
    switch (c->kind) {
      case Kind::shape:
        widget = new ShapeBox(x, y, w, h);
        break;
      case Kind::picture: {
        auto* box = new Fl_Box(x, y, w, h);
        box->image(c->picture == layout::Picture::mouse ? mouseOnWhite() : infoSign());
        widget = box;
        break;
      }
      case Kind::label: {
        auto* label = new TextLabel(x, y, w, h,
                                    {c->transparent, c->sunkenBorder, c->font.underline,
                                     c->align == layout::Align::right, c->wordWrap});
        label->copy_label(std::string(c->caption).c_str());
        widget = label;
        if (c->model == ControlId::lblStat) lblStat_[static_cast<std::size_t>(c->index)] = label;
        Label* shown = c->model ? model_.label(*c->model, c->index) : nullptr;
        if (c->model == ControlId::lblDelay) {
          lblDelay_ = label;
          label->onDoubleClick = [shown] { shown->userDoubleClick(); };
        }
        if (c->model == ControlId::Label2) {
          label2_ = label;
          label->onClick = [shown] { shown->userClick(); };
        }
        break;
      }
      case Kind::pushCheckBox: {
        auto* button = new PushCheckBox(x, y, w, h);
        button->copy_label(std::string(c->caption).c_str());
        widget = button;
        if (c->model == ControlId::chkStart) {
          chkStart_ = button;
          button->selection_color(toFlColor(c->back));
        } else {
          chkButton_[static_cast<std::size_t>(c->index)] = button;
        }
        bindCheckBox(*button, *model_.checkBox(*c->model, c->index));
        break;
      }
      case Kind::checkBox:
        chkDblClick_ = new Fl_Check_Button(x, y, w, h);
        chkDblClick_->copy_label(std::string(c->caption).c_str());
        widget = chkDblClick_;
        bindCheckBox(*chkDblClick_, *model_.checkBox(*c->model, c->index));
        break;
      case Kind::optionButton: {
        const Index i = c->index;
        auto* option = new Fl_Round_Button(x, y, w, h);
        option->type(FL_RADIO_BUTTON);
        option->copy_label(std::string(c->caption).c_str());
        optSetting_[static_cast<std::size_t>(i)] = option;
        widget = option;
        bind(option, [this, i] {
          model_.optSetting(i)->userClick();
          syncOptions();
        });
        break;
      }
      case Kind::hScrollBar:
        hsDelay_ = new DelayScrollBar(x, y, w, h);
        hsDelay_->bounds(ScrollBar::kMin, ScrollBar::kMax);
        hsDelay_->linesize(ScrollBar::kSmallChange);
        hsDelay_->slider_size(0.0);  // the smallest thumb FLTK draws
        widget = hsDelay_;
        bind(hsDelay_, [this] { forwardScrollBar(); });
        hsDelay_->onThumbReleased = [this](int position) {
          model_.hsDelay().userThumbRelease(position);
          syncDelay();
        };
        break;
    }
    widget->labelfont(font.face);
    widget->labelsize(font.size);
    widget->labelcolor(toFlColor(c->fore));
    widget->color(toFlColor(c->back));
  }
  window_->end();

  for (Index i = 0; i < 3; ++i) {
    syncCheckBox(*chkButton_[static_cast<std::size_t>(i)], *model_.chkButton(i));
    lblStat_[static_cast<std::size_t>(i)]->copy_label(model_.lblStat(i)->caption().c_str());
  }
  syncCheckBox(*chkStart_, model_.chkStart());
  syncCheckBox(*chkDblClick_, model_.chkDblClick());
  syncOptions();
  syncDelay();
  lblDelay_->copy_label(model_.lblDelay().caption().c_str());
  label2_->copy_tooltip(model_.Label2().toolTipText().c_str());
  placeWindow();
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

void FltkView::forwardScrollBar() {
  ScrollBar& bar = model_.hsDelay();
  using Part = DelayScrollBar::Part;
  switch (hsDelay_->part()) {
    case Part::leftArrow: bar.userArrow(-1); break;
    case Part::rightArrow: bar.userArrow(+1); break;
    case Part::leftTrack: bar.userTrackClick(-1); break;
    case Part::rightTrack: bar.userTrackClick(+1); break;
    case Part::keyboard: {
      // Arrow keys step like the arrows; larger steps like the track.
      const int delta = int(hsDelay_->value()) - bar.value();
      const int direction = delta < 0 ? -1 : +1;
      if (delta == 1 || delta == -1) {
        bar.userArrow(direction);
      } else {
        bar.userTrackClick(direction);
      }
      break;
    }
    case Part::thumb:
      return;  // the change runs once, when the thumb is let go
    case Part::none:
      break;
  }
  syncDelay();
}

void FltkView::placeWindow() {
  // The model keeps the outer corner in twips; FLTK places the client area.
  const WindowFrame& frame = model_.window();
  window_->position(px(frame.left()) + kFrameLeftPx, px(frame.top()) + kFrameTopPx);
}

void FltkView::show() {
  shown_ = true;
  if (model_.window().state() == WindowFrame::kMinimised) {
    window_->iconize();  // shows it minimised
  } else {
    window_->show();
  }
  chkButton_[0]->take_focus();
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
    case ControlId::lblDelay:
      lblDelay_->copy_label(model_.lblDelay().caption().c_str());
      lblDelay_->redraw();
      break;
    case ControlId::lblStat:
      lblStat_[i]->copy_label(model_.lblStat(index)->caption().c_str());
      lblStat_[i]->redraw();
      break;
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
