#include "main_window/window_model.h"

#include <algorithm>
#include <type_traits>
#include <utility>

#include "main_window/layout.h"
#include "main_window/maker.h"

namespace pressomat {

namespace {
bool isValidCheckState(CheckState value) { return value >= 0 && value <= 2; }
}  // namespace

// ---- CheckBox --------------------------------------------------------------

bool CheckBox::setValue(CheckState value) {
  if (!isValidCheckState(value)) return false;
  if (value == value_) return true;
  value_ = value;
  owner_.notify(id_, index_);
  owner_.raiseClick(id_, index_);
  return true;
}

void CheckBox::setEnabled(Flag enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  owner_.notify(id_, index_);
}

bool CheckBox::userClick() {
  if (enabled_ == kFalse) return false;
  // Only a checked box unchecks; unchecked and grayed both become checked.
  return setValue(value_ == 1 ? 0 : 1);
}

// ---- OptionButton ----------------------------------------------------------

Flag OptionButton::isSelected() const { return toFlag(owner_.selectedOption() == index_); }

bool OptionButton::select() { return owner_.selectOption(index_); }

// ---- ScrollBar -------------------------------------------------------------

bool ScrollBar::setValue(std::int16_t value) {
  if (value < kMin || value > kMax) return false;
  if (value == value_) return true;
  value_ = value;
  owner_.notify(ControlId::hsDelay, 0);
  owner_.runHandler([](FormHandlers& h) { h.hsDelay_Change(); });
  return true;
}

void ScrollBar::userArrow(int direction) { userMoveTo(value_ + direction * kSmallChange); }

void ScrollBar::userTrackClick(int direction) { userMoveTo(value_ + direction * kLargeChange); }

void ScrollBar::userThumbRelease(int position) { userMoveTo(position); }

void ScrollBar::userKey(ScrollKey key) {
  switch (key) {
    case ScrollKey::left:
    case ScrollKey::up: userArrow(-1); break;
    case ScrollKey::right:
    case ScrollKey::down: userArrow(+1); break;
    case ScrollKey::pageUp: userTrackClick(-1); break;
    case ScrollKey::pageDown: userTrackClick(+1); break;
    case ScrollKey::home: userMoveTo(kMin); break;
    case ScrollKey::end: userMoveTo(kMax); break;
  }
}

void ScrollBar::userMoveTo(int target) {
  setValue(static_cast<std::int16_t>(std::clamp<int>(target, kMin, kMax)));
}

// ---- Label -----------------------------------------------------------------

void Label::setCaption(std::string caption) {
  caption_ = std::move(caption);
  owner_.notify(id_, index_);
}

void Label::userClick() {
  if (id_ == ControlId::Label2) owner_.runHandler([](FormHandlers& h) { h.Label2_Click(); });
}

void Label::userDoubleClick() {
  if (id_ == ControlId::lblDelay) owner_.runHandler([](FormHandlers& h) { h.lblDelay_DblClick(); });
}

// ---- WindowFrame -----------------------------------------------------------

WindowFrame::WindowFrame(WindowModel& owner)
    : owner_(owner),
      caption_(layout::kDesignCaption),
      outerWidth_(layout::kDesignOuterWidth),
      outerHeight_(layout::kDesignOuterHeight) {}

void WindowFrame::setCaption(std::string caption) {
  caption_ = std::move(caption);
  owner_.notify(ControlId::windowCaption, 0);
}

bool WindowFrame::setState(std::int16_t state) {
  if (state < kNormal || state > kMaximised) return false;
  state_ = state;
  owner_.notify(ControlId::windowState, 0);
  return true;
}

void WindowFrame::setOuterSize(double width, double height) {
  outerWidth_ = width;
  outerHeight_ = height;
}

void WindowFrame::move(std::int32_t left, std::int32_t top) {
  left_ = left;
  top_ = top;
  owner_.notify(ControlId::windowPosition, 0);
}

// ---- WindowModel -----------------------------------------------------------

WindowModel::WindowModel()
    : chkButton_{{CheckBox(*this, ControlId::chkButton, 0, kTrue),
                  CheckBox(*this, ControlId::chkButton, 1, kTrue),
                  CheckBox(*this, ControlId::chkButton, 2, kTrue)}},
      chkStart_(*this, ControlId::chkStart, 0, kFalse),
      chkDblClick_(*this, ControlId::chkDblClick, 0, kFalse),
      optSetting_{{OptionButton(*this, 0), OptionButton(*this, 1), OptionButton(*this, 2)}},
      hsDelay_(*this),
      lblDelay_(*this, ControlId::lblDelay, 0, "Delay: 1ms"),
      lblStat_{{Label(*this, ControlId::lblStat, 0, "0"), Label(*this, ControlId::lblStat, 1, "0"),
                Label(*this, ControlId::lblStat, 2, "0")}},
      label2_(*this, ControlId::Label2, 0, std::string(kCreditLine),
              std::string(kMakerWebAddress)),
      window_(*this) {}

namespace {
// The element of a three-element array, or nullptr.
template <typename Array>
auto* elementOf(Array& elements, Index index) {
  return index >= 0 && index < 3 ? &elements[static_cast<std::size_t>(index)] : nullptr;
}
}  // namespace

CheckBox* WindowModel::chkButton(Index index) { return elementOf(chkButton_, index); }
const CheckBox* WindowModel::chkButton(Index index) const { return elementOf(chkButton_, index); }
OptionButton* WindowModel::optSetting(Index index) { return elementOf(optSetting_, index); }
const OptionButton* WindowModel::optSetting(Index index) const {
  return elementOf(optSetting_, index);
}
Label* WindowModel::lblStat(Index index) { return elementOf(lblStat_, index); }
const Label* WindowModel::lblStat(Index index) const { return elementOf(lblStat_, index); }

template <typename Model>
auto* WindowModel::checkBoxIn(Model& model, ControlId id, Index index) {
  using Box = std::remove_pointer_t<decltype(model.chkButton(index))>;
  switch (id) {
    case ControlId::chkButton: return model.chkButton(index);
    case ControlId::chkStart: return index == 0 ? &model.chkStart() : static_cast<Box*>(nullptr);
    case ControlId::chkDblClick:
      return index == 0 ? &model.chkDblClick() : static_cast<Box*>(nullptr);
    default: return static_cast<Box*>(nullptr);
  }
}

template <typename Model>
auto* WindowModel::labelIn(Model& model, ControlId id, Index index) {
  using Text = std::remove_pointer_t<decltype(model.lblStat(index))>;
  switch (id) {
    case ControlId::lblStat: return model.lblStat(index);
    case ControlId::lblDelay: return index == 0 ? &model.lblDelay() : static_cast<Text*>(nullptr);
    case ControlId::Label2: return index == 0 ? &model.Label2() : static_cast<Text*>(nullptr);
    default: return static_cast<Text*>(nullptr);
  }
}

CheckBox* WindowModel::checkBox(ControlId id, Index index) { return checkBoxIn(*this, id, index); }
const CheckBox* WindowModel::checkBox(ControlId id, Index index) const {
  return checkBoxIn(*this, id, index);
}
OptionButton* WindowModel::option(ControlId id, Index index) {
  return id == ControlId::optSetting ? optSetting(index) : nullptr;
}
const OptionButton* WindowModel::option(ControlId id, Index index) const {
  return id == ControlId::optSetting ? optSetting(index) : nullptr;
}
ScrollBar* WindowModel::scrollBar(ControlId id, Index index) {
  return id == ControlId::hsDelay && index == 0 ? &hsDelay_ : nullptr;
}
const ScrollBar* WindowModel::scrollBar(ControlId id, Index index) const {
  return id == ControlId::hsDelay && index == 0 ? &hsDelay_ : nullptr;
}
Label* WindowModel::label(ControlId id, Index index) { return labelIn(*this, id, index); }
const Label* WindowModel::label(ControlId id, Index index) const {
  return labelIn(*this, id, index);
}

void WindowModel::load() {
  runHandler([](FormHandlers& h) { h.Form_Load(); });
}

Flag WindowModel::unload() {
  Flag cancel = kFalse;
  if (std::exchange(unloaded_, true)) return cancel;
  runHandler([&cancel](FormHandlers& h) { h.Form_Unload(cancel); });
  return cancel;
}

std::optional<TickAnswer> WindowModel::tick() {
  if (handlerRunning()) return std::nullopt;
  // With no handlers the tick runs and does nothing.
  TickAnswer answer;
  runHandler([&answer](FormHandlers& h) { answer = h.Timer1_Timer(); });
  return answer;
}

template <typename Call>
void WindowModel::runHandler(Call call) {
  if (handlers_ == nullptr) return;
  // Kept exact even when a handler throws, so later ticks are not locked out.
  struct Depth {
    int& depth;
    explicit Depth(int& d) : depth(d) { ++depth; }
    ~Depth() { --depth; }
    Depth(const Depth&) = delete;
    Depth& operator=(const Depth&) = delete;
  } depth(handlerDepth_);
  call(*handlers_);
}

void WindowModel::raiseClick(ControlId id, Index index) {
  switch (id) {
    case ControlId::chkButton:
      runHandler([index](FormHandlers& h) { h.chkButton_Click(index); });
      break;
    case ControlId::chkStart:
      runHandler([](FormHandlers& h) { h.chkStart_Click(); });
      break;
    default:
      break;  // chkDblClick has no click handler
  }
}

void WindowModel::addObserver(ModelObserver* observer) const { observers_.push_back(observer); }

void WindowModel::removeObserver(ModelObserver* observer) const {
  std::erase(observers_, observer);
}

void WindowModel::notify(ControlId id, Index index) const {
  for (ModelObserver* observer : observers_) observer->controlChanged(id, index);
}

bool WindowModel::selectOption(Index index) {
  if (index < 0 || index > 2) return false;
  if (index == selectedOption_) return true;
  const Index previous = selectedOption_;
  selectedOption_ = index;
  notify(ControlId::optSetting, previous);
  notify(ControlId::optSetting, index);
  runHandler([index](FormHandlers& h) { h.optSetting_Click(index); });
  return true;
}

}  // namespace pressomat
