// How often the tick fires at a delay. Every tick counts ClickEngine::kTickMs
// whenever it runs and fires once the count reaches the delay, then counts
// from 0 again: a firing takes ceil(delay / kTickMs) ticks, and at least one,
// since a tick counts before it compares.
#pragma once

#include <algorithm>
#include <cstdint>

#include "click_engine/click_engine.h"

namespace pressomat {

// Counting ticks that take the accumulator from `elapsedMs` to the delay,
// the firing one included.
constexpr std::int64_t ticksUntilFiring(std::int64_t elapsedMs, std::int64_t delay) {
  constexpr std::int64_t tick = ClickEngine::kTickMs;
  const std::int64_t gap = delay - elapsedMs;
  return std::max<std::int64_t>(1, gap <= 0 ? 0 : (gap + tick - 1) / tick);
}

// Ticks from one firing to the next at `delay` milliseconds.
constexpr std::int32_t ticksPerFiring(std::int32_t delay) {
  return static_cast<std::int32_t>(ticksUntilFiring(0, delay));
}

// The period between firings on the tick's own count: what the engine
// promises, whatever the wall clock does.
constexpr std::int32_t firingPeriodMs(std::int32_t delay) {
  return ticksPerFiring(delay) * ClickEngine::kTickMs;
}

}  // namespace pressomat
