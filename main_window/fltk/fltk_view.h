// The window drawn with FLTK. It mirrors the model (ModelObserver) and
// forwards the user's actions to the model's user* operations; every rule
// lives in the model.
#pragma once

#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Round_Button.H>
#include <FL/Fl_Toggle_Button.H>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "main_window/fltk/widgets.h"
#include "main_window/window_model.h"

namespace pressomat::fltk_view {

class FltkView final : public ModelObserver {
 public:
  // Builds the window from the layout table with the model's values. The
  // display must be open.
  explicit FltkView(WindowModel& model);
  ~FltkView() override;
  FltkView(const FltkView&) = delete;
  FltkView& operator=(const FltkView&) = delete;

  // Shows the window, minimised when the model says so. Called once, after
  // the load step.
  void show();

  void controlChanged(ControlId control, Index index) override;

 private:
  void build();
  // Runs `action` when the widget reports the user's action.
  void bind(Fl_Widget* widget, std::function<void()> action);
  void placeWindow();
  // Forwards the widget's clicks to the box and shows what the box took.
  void bindCheckBox(Fl_Button& widget, CheckBox& box);
  void syncCheckBox(Fl_Button& widget, const CheckBox& box);
  void syncOptions();
  void syncDelay();
  void forwardScrollBar();
  void close();

  WindowModel& model_;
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
