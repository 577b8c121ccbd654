#include "bench/wake_noise.h"

#include <time.h>

#include <algorithm>
#include <vector>

namespace pressomat::bench {
namespace {

double milliseconds(const timespec& t) {
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace

WakeNoise measureWakeNoise(int wakes, std::chrono::milliseconds every) {
  std::vector<double> late;
  timespec due{};
  clock_gettime(CLOCK_MONOTONIC, &due);
  const long step = static_cast<long>(std::chrono::nanoseconds(every).count());
  for (int i = 0; i < wakes; ++i) {
    due.tv_nsec += step;
    due.tv_sec += due.tv_nsec / 1000000000L;
    due.tv_nsec %= 1000000000L;
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    late.push_back(milliseconds(now) - milliseconds(due));
  }
  const auto over = std::count_if(late.begin(), late.end(), [](double ms) { return ms > 1.0; });
  WakeNoise noise;
  noise.shareOver1Ms = late.empty() ? 0 : static_cast<double>(over) / static_cast<double>(late.size());
  noise.lateMs = summarize(std::move(late));
  return noise;
}

}  // namespace pressomat::bench
