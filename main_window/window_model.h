// The model of the one window: its controls, their values, and the rules by
// which a change of value runs a handler. Whatever draws the window mirrors
// this model and feeds the user's actions into it, so the program's logic
// runs the same with a drawn window or with none.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/form_types.h"
#include "main_window/form_handlers.h"

namespace pressomat {

class WindowModel;

// What changed, so a view redraws just that control.
enum class ControlId {
  chkButton,
  chkStart,
  chkDblClick,
  optSetting,
  hsDelay,
  lblDelay,
  lblStat,
  Label2,
  windowCaption,
  windowState,
  windowPosition,
};

class ModelObserver {
 public:
  virtual ~ModelObserver() = default;
  // `index` is the element's index for the three arrays, 0 otherwise.
  virtual void controlChanged(ControlId control, Index index) = 0;
};

class CheckBox {
 public:
  CheckBox(const CheckBox&) = delete;
  CheckBox& operator=(const CheckBox&) = delete;

  CheckState value() const { return value_; }
  // Takes 0, 1 and 2 only. A changed value runs the click handler before
  // returning, enabled or not; an equal value runs nothing.
  bool setValue(CheckState value);
  Flag enabled() const { return enabled_; }
  void setEnabled(Flag enabled);

  // The user's click or space bar. A disabled box ignores it. Returns
  // whether the box took it.
  bool userClick();

 private:
  friend class WindowModel;
  CheckBox(WindowModel& owner, ControlId id, Index index, Flag enabled)
      : owner_(owner), id_(id), index_(index), enabled_(enabled) {}

  WindowModel& owner_;
  ControlId id_;
  Index index_;
  CheckState value_ = 0;
  Flag enabled_;
};

class OptionButton {
 public:
  OptionButton(const OptionButton&) = delete;
  OptionButton& operator=(const OptionButton&) = delete;

  Flag isSelected() const;
  // Selects this option and unselects the one selected before; runs
  // optSetting_Click with this index when the selection moved. Selecting
  // the selected option again runs nothing.
  bool select();
  bool userClick() { return select(); }

 private:
  friend class WindowModel;
  OptionButton(WindowModel& owner, Index index) : owner_(owner), index_(index) {}

  WindowModel& owner_;
  Index index_;
};

// The keys a focused scroll bar answers.
enum class ScrollKey { left, right, up, down, pageUp, pageDown, home, end };

class ScrollBar {
 public:
  static constexpr std::int16_t kMin = 0;
  static constexpr std::int16_t kMax = 32000;
  static constexpr std::int16_t kSmallChange = 1;
  static constexpr std::int16_t kLargeChange = 100;

  ScrollBar(const ScrollBar&) = delete;
  ScrollBar& operator=(const ScrollBar&) = delete;

  std::int16_t value() const { return value_; }
  // Takes kMin..kMax only; a changed value runs hsDelay_Change.
  bool setValue(std::int16_t value);

  // The user's actions. `direction` is -1 (left) or +1 (right). Steps stop
  // at the ends; an action that leaves the value as it was runs nothing.
  void userArrow(int direction);
  void userTrackClick(int direction);
  // The thumb was let go at `position` (clamped to the range).
  void userThumbRelease(int position);
  // A key on the focused bar: Left and Up step like the left arrow, Right
  // and Down like the right one, Page Up and Page Down like the track, Home
  // and End go to the ends.
  void userKey(ScrollKey key);

 private:
  friend class WindowModel;
  explicit ScrollBar(WindowModel& owner) : owner_(owner) {}
  void userMoveTo(int target);

  WindowModel& owner_;
  std::int16_t value_ = 1;
};

class Label {
 public:
  Label(const Label&) = delete;
  Label& operator=(const Label&) = delete;

  const std::string& caption() const { return caption_; }
  void setCaption(std::string caption);
  const std::string& toolTipText() const { return toolTip_; }

  // Only Label2 has a click handler and only lblDelay a double-click one;
  // on other labels these do nothing.
  void userClick();
  void userDoubleClick();

 private:
  friend class WindowModel;
  Label(WindowModel& owner, ControlId id, Index index, std::string caption,
        std::string toolTip = {})
      : owner_(owner), id_(id), index_(index), caption_(std::move(caption)),
        toolTip_(std::move(toolTip)) {}

  WindowModel& owner_;
  ControlId id_;
  Index index_;
  std::string caption_;
  std::string toolTip_;
};

// The window's own state: caption, normal/minimised, outer size and place.
class WindowFrame {
 public:
  static constexpr std::int16_t kNormal = 0;
  static constexpr std::int16_t kMinimised = 1;
  static constexpr std::int16_t kMaximised = 2;

  WindowFrame(const WindowFrame&) = delete;
  WindowFrame& operator=(const WindowFrame&) = delete;

  const std::string& caption() const { return caption_; }
  void setCaption(std::string caption);
  std::int16_t state() const { return state_; }
  bool setState(std::int16_t state);

  // Outer size in twips, frame and title bar included. The view reports it.
  double outerWidth() const { return outerWidth_; }
  double outerHeight() const { return outerHeight_; }
  void setOuterSize(double width, double height);

  // Outer top-left corner in twips from the screen's top-left corner.
  std::int32_t left() const { return left_; }
  std::int32_t top() const { return top_; }
  // The size does not change. Any place is taken, off the screen too.
  void move(std::int32_t left, std::int32_t top);

 private:
  friend class WindowModel;
  explicit WindowFrame(WindowModel& owner);

  WindowModel& owner_;
  std::string caption_;
  std::int16_t state_ = kNormal;
  double outerWidth_;
  double outerHeight_;
  std::int32_t left_ = 0;
  std::int32_t top_ = 0;
};

class WindowModel {
 public:
  WindowModel();
  WindowModel(const WindowModel&) = delete;
  WindowModel& operator=(const WindowModel&) = delete;

  void setHandlers(FormHandlers* handlers) { handlers_ = handlers; }
  // Views, and any platform code that follows the model, hear of changes,
  // each just after the value changed and before a handler runs for it.
  // Listening changes nothing, so a reader of a const model may listen.
  void addObserver(ModelObserver* observer) const;
  void removeObserver(ModelObserver* observer) const;

  // Element lookups of the three arrays: nullptr for an index other than 0..2.
  CheckBox* chkButton(Index index);
  const CheckBox* chkButton(Index index) const;
  OptionButton* optSetting(Index index);
  const OptionButton* optSetting(Index index) const;
  Label* lblStat(Index index);
  const Label* lblStat(Index index) const;

  CheckBox& chkStart() { return chkStart_; }
  const CheckBox& chkStart() const { return chkStart_; }
  CheckBox& chkDblClick() { return chkDblClick_; }
  const CheckBox& chkDblClick() const { return chkDblClick_; }
  ScrollBar& hsDelay() { return hsDelay_; }
  const ScrollBar& hsDelay() const { return hsDelay_; }
  Label& lblDelay() { return lblDelay_; }
  const Label& lblDelay() const { return lblDelay_; }
  Label& Label2() { return label2_; }
  const Label& Label2() const { return label2_; }
  WindowFrame& window() { return window_; }
  const WindowFrame& window() const { return window_; }

  // The control a layout entry or a change names, by its id and element
  // index (0 outside the arrays): nullptr when it is not of that kind or
  // the index names no element.
  CheckBox* checkBox(ControlId id, Index index);
  const CheckBox* checkBox(ControlId id, Index index) const;
  OptionButton* option(ControlId id, Index index);
  const OptionButton* option(ControlId id, Index index) const;
  ScrollBar* scrollBar(ControlId id, Index index);
  const ScrollBar* scrollBar(ControlId id, Index index) const;
  Label* label(ControlId id, Index index);
  const Label* label(ControlId id, Index index) const;

  // The index of the selected option: exactly one is selected at any time.
  Index selectedOption() const { return selectedOption_; }

  // Events raised by the toolkit rather than by a control.
  void load();
  // Runs Form_Unload the first time only: the window unloads once, whichever
  // end of the run asks first (its close, a signal, the end of the
  // session), and a later ask saves nothing again. Returns the Cancel flag,
  // which the program ignores.
  Flag unload();
  // A tick of Timer1. It never starts while any handler runs, its own
  // included; it returns the tick's answer, or nothing when it did not run.
  std::optional<TickAnswer> tick();
  bool handlerRunning() const { return handlerDepth_ > 0; }

 private:
  friend class CheckBox;
  friend class OptionButton;
  friend class ScrollBar;
  friend class Label;
  friend class WindowFrame;

  // One body for the const and the non-const lookups.
  template <typename Model>
  static auto* checkBoxIn(Model& model, ControlId id, Index index);
  template <typename Model>
  static auto* labelIn(Model& model, ControlId id, Index index);

  template <typename Call>
  void runHandler(Call call);
  void raiseClick(ControlId id, Index index);
  void notify(ControlId id, Index index) const;
  bool selectOption(Index index);

  FormHandlers* handlers_ = nullptr;
  mutable std::vector<ModelObserver*> observers_;
  int handlerDepth_ = 0;
  bool unloaded_ = false;

  std::array<CheckBox, 3> chkButton_;
  CheckBox chkStart_;
  CheckBox chkDblClick_;
  std::array<OptionButton, 3> optSetting_;
  Index selectedOption_ = modeDisable;
  ScrollBar hsDelay_;
  Label lblDelay_;
  std::array<Label, 3> lblStat_;
  Label label2_;
  WindowFrame window_;
};

}  // namespace pressomat
