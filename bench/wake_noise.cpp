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

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kWatchEvery = std::chrono::milliseconds(5);
// Beyond the usual wake-up noise (well under a millisecond here).
constexpr auto kStall = std::chrono::milliseconds(2);

double steadyMs(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(t.time_since_epoch()).count();
}

}  // namespace

StallWatch::StallWatch() : thread_([this] { run(); }) {}

StallWatch::~StallWatch() {
  stop_ = true;
  thread_.join();
}

void StallWatch::run() {
  auto woke = Clock::now();
  auto due = woke;
  while (!stop_) {
    due += kWatchEvery;
    std::this_thread::sleep_until(due);
    const auto now = Clock::now();
    if (now - due > kStall) {
      // It began at some moment after the last wake: count all of that.
      const std::lock_guard lock(mutex_);
      stalls_.push_back({steadyMs(woke), steadyMs(now)});
      due = now;
    }
    woke = now;
  }
}

bool StallWatch::stalledWithin(double from, double to) const {
  const std::lock_guard lock(mutex_);
  return std::any_of(stalls_.begin(), stalls_.end(),
                     [&](const Span& s) { return s.from <= to && from <= s.to; });
}

std::size_t StallWatch::stalls() const {
  const std::lock_guard lock(mutex_);
  return stalls_.size();
}

}  // namespace pressomat::bench
