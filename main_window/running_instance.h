// What a start does when another instance of the program runs for the user:
// the user who starts it again wants that one's window back, and this one
// ends. A test that fails counts as another instance running.
#pragma once

#include "main_window/platform_services.h"

namespace pressomat {

// True when this start ends (the platform's endProgram() returned, as a
// fake's does).
bool yieldToRunningInstance(PlatformServices& platform);

}  // namespace pressomat
