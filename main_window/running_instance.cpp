#include "main_window/running_instance.h"

namespace pressomat {

bool yieldToRunningInstance(PlatformServices& platform) {
  const auto another = platform.anotherInstanceRunning();
  if (another.has_value() && !*another) return false;
  if (another.has_value()) platform.showOtherInstance();
  platform.endProgram();
  return true;
}

}  // namespace pressomat
