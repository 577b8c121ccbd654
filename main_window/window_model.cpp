#include "main_window/window_model.h"

#include <algorithm>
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

bool WindowFrame::move(std::int32_t left, std::int32_t top) {
  left_ = left;
  top_ = top;
  owner_.notify(ControlId::windowPosition, 0);
  return true;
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

CheckBox* WindowModel::chkButton(Index index) {
  return index >= 0 && index < 3 ? &chkButton_[static_cast<std::size_t>(index)] : nullptr;
}

OptionButton* WindowModel::optSetting(Index index) {
  return index >= 0 && index < 3 ? &optSetting_[static_cast<std::size_t>(index)] : nullptr;
}

Label* WindowModel::lblStat(Index index) {
  return index >= 0 && index < 3 ? &lblStat_[static_cast<std::size_t>(index)] : nullptr;
}

void WindowModel::load() {
  runHandler([](FormHandlers& h) { h.Form_Load(); });
}

Flag WindowModel::unload() {
  Flag cancel = kFalse;
  runHandler([&cancel](FormHandlers& h) { h.Form_Unload(cancel); });
  return cancel;
}

bool WindowModel::tick() {
  if (handlerRunning()) return false;
  runHandler([](FormHandlers& h) { h.Timer1_Timer(); });
  return true;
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

void WindowModel::addObserver(ModelObserver* observer) { observers_.push_back(observer); }

void WindowModel::removeObserver(ModelObserver* observer) {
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
