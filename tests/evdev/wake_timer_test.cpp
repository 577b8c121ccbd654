// A wake asked for never puts off one asked for sooner.
#include "desktop/evdev/wake_timer.h"

#include <gtest/gtest.h>
#include <sys/timerfd.h>

#include <chrono>

namespace pressomat::evdev {
namespace {

using std::chrono::milliseconds;

// How long until the timer goes off; zero when it is not set.
milliseconds left(const WakeTimer& timer) {
  itimerspec set{};
  EXPECT_EQ(timerfd_gettime(timer.descriptor(), &set), 0);
  return milliseconds(set.it_value.tv_sec * 1000 + (set.it_value.tv_nsec + 999999) / 1000000);
}

TEST(WakeTimer, TheSoonestWakeAskedForStands) {
  struct Case {
    const char* name;
    int firstMs, thenMs;
    int atMostMs;  // what is left afterwards is in (0, atMost]
    int moreThanMs;
  } cases[] = {
      {"a later wake keeps the sooner one", 20000, 600000, 20000, 0},
      {"a sooner wake comes first", 600000, 20000, 20000, 0},
      {"nothing set: the wake asked for", 0, 300000, 300000, 200000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WakeTimer timer;
    if (c.firstMs > 0) timer.wakeWithin(milliseconds(c.firstMs));
    timer.wakeWithin(milliseconds(c.thenMs));
    EXPECT_GT(left(timer), milliseconds(c.moreThanMs));
    EXPECT_LE(left(timer), milliseconds(c.atMostMs));
  }
}

}  // namespace
}  // namespace pressomat::evdev
