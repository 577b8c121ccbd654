// The machine's own noise: how late a plain thread wakes from a sleep to an
// exact due time. Every click period the benchmark sees passes through three
// such wakes (the program's tick, the X server, the recorder), for ours and
// for the peer alike, so this is the floor under both.
#pragma once

#include <chrono>

#include "bench/stats.h"

namespace pressomat::bench {

struct WakeNoise {
  Summary lateMs;             // lateness of each wake
  double shareOver1Ms = 0;    // of the wakes, those more than 1 ms late
};

WakeNoise measureWakeNoise(int wakes, std::chrono::milliseconds every);

}  // namespace pressomat::bench
