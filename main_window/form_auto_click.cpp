#include "main_window/form_auto_click.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "main_window/click_counters.h"
#include "main_window/running_instance.h"
#include "main_window/unsaved_choices.h"
#include "settings/conversions.h"
#include "settings/settings_keys.h"

namespace pressomat {

namespace {

constexpr std::string_view kStartedCaption = "Pressomat! [Started]";
constexpr std::string_view kPausedCaption = "Pressomat! [Paused]";

std::optional<std::string> readSetting(SettingsStore& store, std::string_view key,
                                       int defaultValue) {
  return store.readSetting(std::string(settings_keys::kApp), std::string(settings_keys::kSection),
                           std::string(key), defaultValue);
}

std::optional<std::int16_t> readInt16(SettingsStore& store, std::string_view key,
                                      int defaultValue) {
  const auto text = readSetting(store, key, defaultValue);
  if (!text) return std::nullopt;
  return toInt16(*text);
}

bool writeSetting(SettingsStore& store, std::string_view key, int value) {
  return store.writeSetting(std::string(settings_keys::kApp), std::string(settings_keys::kSection),
                            std::string(key), std::to_string(value));
}

// Rounds to the nearest integer, halves to even; nullopt outside 32 bits.
std::optional<std::int32_t> roundToInt32(double value) {
  const double rounded = std::nearbyint(value);
  if (!(rounded >= std::numeric_limits<std::int32_t>::min() &&
        rounded <= std::numeric_limits<std::int32_t>::max())) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(rounded);
}

// What the tick reads from the window: a button is chosen, and re-clicks
// are doubled, only while the box holds exactly 1.
TickChoices tickChoices(const WindowModel& model) {
  TickChoices choices;
  choices.started = model.chkStart().value() != 0;
  choices.mode = static_cast<ClickMode>(model.selectedOption());
  choices.delay = model.hsDelay().value();
  for (Index i = 0; i < kButtonCount; ++i) {
    const CheckBox* box = model.chkButton(i);
    choices.chosen[static_cast<std::size_t>(i)] = box != nullptr && box->value() == 1;
  }
  choices.doubleClick = model.chkDblClick().value() == 1;
  return choices;
}

}  // namespace

formAutoClick::formAutoClick(DesktopInput& desktop, PlatformServices& platform,
                             SettingsStore& store)
    : desktop_(desktop), platform_(platform), store_(store) {
  model_.setHandlers(this);
}

void formAutoClick::chkButton_Click(Index /*index*/) {
  bool anyChosen = false;
  for (Index i = 0; i < kButtonCount; ++i) {
    if (model_.chkButton(i)->value() != 0) anyChosen = true;
  }
  model_.chkStart().setEnabled(toFlag(anyChosen));
}

void formAutoClick::chkStart_Click() {
  engine_.restartDelay();
  if (model_.chkStart().value() == 1) {
    model_.window().setState(WindowFrame::kMinimised);
    for (Index i = 0; i < kButtonCount; ++i) model_.lblStat(i)->setCaption("0");
    if (model_.optSetting(modeDisable)->isSelected() != kFalse) {
      model_.optSetting(modeWhileDown)->select();
    }
    model_.window().setCaption(std::string(kStartedCaption));
  } else {
    model_.window().setCaption(std::string(kPausedCaption));
  }
  platform_.beep();
}

void formAutoClick::optSetting_Click(Index index) {
  model_.chkDblClick().setEnabled(kFalse);
  if (index == modeDisable) model_.chkStart().setValue(0);
  if (index == modeWhileDown) model_.chkDblClick().setEnabled(kTrue);
}

void formAutoClick::hsDelay_Change() {
  const auto number = platform_.formatNumber(model_.hsDelay().value());
  if (!number) return;
  model_.lblDelay().setCaption("Delay: " + *number + "ms");
}

void formAutoClick::lblDelay_DblClick() { model_.hsDelay().setValue(1000); }

void formAutoClick::Label2_Click() {
  // Nothing shows whether the desktop could open the address.
  desktop_.ShellExecuteA(model_.Label2().toolTipText(), kShowNormal);
}

TickAnswer formAutoClick::Timer1_Timer() {
  if (engine_.startToggles(desktop_)) {
    // Runs chkStart_Click at once, inside the tick: the choices read below
    // are the ones it left.
    CheckBox& start = model_.chkStart();
    start.setValue(static_cast<CheckState>(std::abs(start.value() - 1)));
  }
  const TickOutcome outcome = engine_.run(tickChoices(model_), desktop_);
  addToCounters(model_, outcome.clicks);
  return outcome.answer;
}

void formAutoClick::Form_Load() {
  if (yieldToRunningInstance(platform_)) return;
  restoreSettings();
  restored_ = true;
  centre();
}

void formAutoClick::restoreSettings() {
  namespace keys = settings_keys;
  const std::string_view buttonKeys[kButtonCount] = {keys::kLeftButton, keys::kMiddleButton,
                                                     keys::kRightButton};
  for (Index i = 0; i < kButtonCount; ++i) {
    if (const auto value = readInt16(store_, buttonKeys[i], 0))
      model_.chkButton(i)->setValue(*value);
  }
  if (const auto value = readInt16(store_, keys::kDblClick, 0))
    model_.chkDblClick().setValue(*value);
  if (const auto value = readInt16(store_, keys::kDelay, 1)) model_.hsDelay().setValue(*value);
  if (const auto mode = readInt16(store_, keys::kOption, 0)) {
    if (OptionButton* option = model_.optSetting(*mode)) option->select();
  }
  // The same text read again, as a number this time: any active mode starts.
  if (const auto text = readSetting(store_, keys::kOption, 0)) {
    if (const auto number = toDouble(*text)) model_.chkStart().setValue(*number > 0 ? 1 : 0);
  }
}

void formAutoClick::centre() {
  const auto screen = platform_.screenSize();
  if (!screen) return;
  WindowFrame& window = model_.window();
  const auto dx = roundToInt32(screen->widthTwips - window.outerWidth());
  const auto dy = roundToInt32(screen->heightTwips - window.outerHeight());
  if (!dx || !dy) return;
  // Integer division truncates toward zero: a difference of -3 gives -1.
  window.move(*dx / 2, *dy / 2);
}

void formAutoClick::Form_Unload(Flag& /*Cancel*/) {
  if (!restored_) return;
  namespace keys = settings_keys;
  const std::string_view buttonKeys[kButtonCount] = {keys::kLeftButton, keys::kMiddleButton,
                                                     keys::kRightButton};
  bool saved = true;
  for (Index i = 0; i < kButtonCount; ++i) {
    saved = writeSetting(store_, buttonKeys[i], model_.chkButton(i)->value()) && saved;
  }
  saved = writeSetting(store_, keys::kDblClick, model_.chkDblClick().value()) && saved;
  saved = writeSetting(store_, keys::kDelay, model_.hsDelay().value()) && saved;
  int mode = modeDisable;
  if (model_.optSetting(modeWhileDown)->isSelected() != kFalse) {
    mode = modeWhileDown;
  } else if (model_.optSetting(modeAutoOnOff)->isSelected() != kFalse) {
    mode = modeAutoOnOff;
  }
  saved = writeSetting(store_, keys::kOption, mode) && saved;
  saved = store_.finishWrites() && saved;
  if (!saved)
    unsavedChoicesMessage_ = unsavedChoicesText(store_.lastProblem(), store_.nextStartChoices());
}

std::optional<std::string> formAutoClick::takeUnsavedChoicesMessage() {
  return std::exchange(unsavedChoicesMessage_, std::nullopt);
}

}  // namespace pressomat
