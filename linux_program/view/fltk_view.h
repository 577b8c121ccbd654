// The window drawn with FLTK at the desktop's DPI. It mirrors the model
// (ModelObserver) and forwards the user's actions to the model's user*
// operations; every rule lives in the model and the core's focus rules.
#pragma once

#include <FL/Fl_Image.H>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "linux_program/view/keyboard.h"
#include "linux_program/view/widgets.h"
#include "main_window/layout.h"
#include "main_window/window_model.h"

namespace pressomat::fltk_view {

struct ChosenFont;

class FltkView final : public ModelObserver {
 public:
  // Builds the window from the layout table, scaled from the design's 96
  // DPI to `dpi`, with the model's values. The display must be open.
  FltkView(WindowModel& model, unsigned dpi);
  ~FltkView() override;
  FltkView(const FltkView&) = delete;
  FltkView& operator=(const FltkView&) = delete;

  // Shows the window, minimised when the model says so, the focus on the
  // first control. Called once, after the load step.
  void show();
  // Brings the window back from minimised and puts it above the others, as
  // a later start of the program asks.
  void restoreAndRaise();

  void controlChanged(ControlId control, Index index) override;

 private:
  void makeWindow();
  // One per kind of control: makes the widget at its place and binds it.
  Fl_Widget* makeControl(const layout::Control& c);
  Fl_Widget* makeShape(const layout::Control& c);
  Fl_Widget* makePicture(const layout::Control& c);
  Fl_Widget* makeLabel(const layout::Control& c);
  Fl_Widget* makePushCheckBox(const layout::Control& c);
  Fl_Widget* makeCheckBox(const layout::Control& c);
  Fl_Widget* makeOption(const layout::Control& c);
  Fl_Widget* makeScrollBar(const layout::Control& c);
  void style(Fl_Widget& widget, const layout::Control& c, const ChosenFont& font);
  // The widget takes part in the keyboard's focus as `c`.
  template <typename Widget>
  void joinFocus(Widget& widget, const layout::Control& c);
  // Shows every control's value as any later change is shown.
  void showModel();

  // Runs `action` when the widget reports the user's action.
  void bind(Fl_Widget* widget, std::function<void()> action);
  // Forwards the widget's clicks to the box and shows what the box took.
  void bindCheckBox(Fl_Button& widget, CheckBox& box);
  void syncCheckBox(Fl_Button& widget, const CheckBox& box);
  void syncOptions();
  void syncDelay();
  void syncLabel(TextLabel& widget, const Label& label);
  void forwardScrollBar();
  void placeWindow();
  void close();

  WindowModel& model_;
  unsigned dpi_;
  KeyboardFocus keyboard_;
  // Before the window: its widgets draw these.
  std::vector<std::unique_ptr<Fl_Image>> pictures_;
  std::unique_ptr<MainWindow> window_;
  std::array<Fl_Toggle_Button*, 3> chkButton_{};
  Fl_Toggle_Button* chkStart_ = nullptr;
  Fl_Check_Button* chkDblClick_ = nullptr;
  std::array<Fl_Round_Button*, 3> optSetting_{};
  DelayScrollBar* hsDelay_ = nullptr;
  TextLabel* lblDelay_ = nullptr;
  std::array<TextLabel*, 3> lblStat_{};
  TextLabel* label2_ = nullptr;
  std::vector<std::unique_ptr<std::function<void()>>> callbacks_;
  bool shown_ = false;
};

}  // namespace pressomat::fltk_view
