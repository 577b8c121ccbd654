// The thread's own sleep, for the desktop backends of POSIX systems.
#pragma once

#include <cstdint>

namespace pressomat::posix {

// Sleeps `milliseconds`, resuming after signals; false for a negative time
// or when the system refuses.
bool sleepMilliseconds(std::int32_t milliseconds);

}  // namespace pressomat::posix
