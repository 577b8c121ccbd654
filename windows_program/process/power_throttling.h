// Windows 11 may run a minimised or hidden process on its slow cores
// (EcoQoS) and ignore its timer-resolution requests, and this program sits
// minimised by design while it clicks. While the clicker is started it opts
// out of both; paused, it leaves the choice to the system again.
#pragma once

#include <windows.h>

#include "main_window/window_model.h"

namespace pressomat::win32 {

// SetProcessInformation, which Windows 7 does not have: looked up at run
// time so that the program still starts there.
using SetProcessInformationCall = BOOL(WINAPI*)(HANDLE process, PROCESS_INFORMATION_CLASS kind,
                                                LPVOID information, DWORD size);
SetProcessInformationCall lookUpSetProcessInformation();

// What the process asks for while started and while paused.
PROCESS_POWER_THROTTLING_STATE unthrottledRequest();
PROCESS_POWER_THROTTLING_STATE systemChoiceRequest();

class PowerThrottlingWhileStarted final : public ModelObserver {
 public:
  // Follows Start from now on; `setInformation` null means the system has
  // no such call, and nothing is asked.
  PowerThrottlingWhileStarted(const WindowModel& model, SetProcessInformationCall setInformation);
  ~PowerThrottlingWhileStarted() override;
  PowerThrottlingWhileStarted(const PowerThrottlingWhileStarted&) = delete;
  PowerThrottlingWhileStarted& operator=(const PowerThrottlingWhileStarted&) = delete;

  void controlChanged(ControlId control, Index index) override;

 private:
  void follow();

  const WindowModel& model_;
  SetProcessInformationCall setInformation_;
  bool optedOut_ = false;
};

}  // namespace pressomat::win32
