// How long a new virtual device is given before we write through it.
#include "desktop/evdev/take_in_wait.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace pressomat::evdev {
namespace {

using std::chrono::milliseconds;

TEST(TakeInWait, EndsShortlyAfterTheFirstOpenOrAfterASecond) {
  struct Case {
    const char* name;
    std::vector<int> opensAtMs;
    int nowMs;
    int remainingMs;
  } cases[] = {
      {"just made", {}, 0, 1000},
      {"never opened", {}, 400, 600},
      {"never opened, a second on", {}, 1000, 0},
      {"opened, libinput still setting it up", {100}, 120, 30},
      {"opened and set up", {100}, 150, 0},
      {"opened late: the second still bounds it", {990}, 1000, 0},
      {"only the first open counts", {100, 500}, 160, 0},
  };
  const TakeInWait::Clock::time_point made{};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TakeInWait wait(made);
    for (int at : c.opensAtMs) wait.opened(made + milliseconds(at));
    const auto now = made + milliseconds(c.nowMs);
    EXPECT_EQ(wait.remaining(now), milliseconds(c.remainingMs));
    EXPECT_EQ(wait.takenIn(now), c.remainingMs == 0);
  }
}

}  // namespace
}  // namespace pressomat::evdev
