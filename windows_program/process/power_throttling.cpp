#include "windows_program/process/power_throttling.h"

#include "windows_program/process/system_function.h"

namespace pressomat::win32 {

SetProcessInformationCall lookUpSetProcessInformation() {
  return systemFunction<SetProcessInformationCall>(L"kernel32.dll", "SetProcessInformation");
}

PROCESS_POWER_THROTTLING_STATE unthrottledRequest() {
  // Controlled and off: full speed, and the 1 ms timer resolution the
  // fallback tick asks for is kept.
  return {
      PROCESS_POWER_THROTTLING_CURRENT_VERSION,
      PROCESS_POWER_THROTTLING_EXECUTION_SPEED | PROCESS_POWER_THROTTLING_IGNORE_TIMER_RESOLUTION,
      0};
}

PROCESS_POWER_THROTTLING_STATE systemChoiceRequest() {
  // Nothing controlled: the system's own policy applies.
  return {PROCESS_POWER_THROTTLING_CURRENT_VERSION, 0, 0};
}

PowerThrottlingWhileStarted::PowerThrottlingWhileStarted(const WindowModel& model,
                                                         SetProcessInformationCall setInformation)
    : model_(model), setInformation_(setInformation) {
  model_.addObserver(this);
  follow();
}

PowerThrottlingWhileStarted::~PowerThrottlingWhileStarted() { model_.removeObserver(this); }

void PowerThrottlingWhileStarted::controlChanged(ControlId control, Index /*index*/) {
  if (control == ControlId::chkStart) follow();
}

void PowerThrottlingWhileStarted::follow() {
  const bool started = model_.chkStart().value() == 1;
  if (setInformation_ == nullptr || started == optedOut_) return;
  PROCESS_POWER_THROTTLING_STATE request = started ? unthrottledRequest() : systemChoiceRequest();
  // A refusal changes nothing in how the program runs; it is asked again at
  // the next start.
  if (setInformation_(GetCurrentProcess(), ProcessPowerThrottling, &request, sizeof request))
    optedOut_ = started;
}

}  // namespace pressomat::win32
