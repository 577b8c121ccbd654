#include "desktop/posix/sleep.h"

#include <time.h>

#include <cerrno>

namespace pressomat::posix {

bool sleepMilliseconds(std::int32_t milliseconds) {
  if (milliseconds < 0) return false;
  timespec left{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000000L};
  while (nanosleep(&left, &left) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

}  // namespace pressomat::posix
