// The machine's own noise: how late a plain thread wakes from a sleep to an
// exact due time. Every click period the benchmark sees passes through three
// such wakes (the program's tick, the X server, the recorder), for ours and
// for the peer alike, so this is the floor under both.
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "bench/stats.h"

namespace pressomat::bench {

struct WakeNoise {
  Summary lateMs;             // lateness of each wake
  double shareOver1Ms = 0;    // of the wakes, those more than 1 ms late
};

WakeNoise measureWakeNoise(int wakes, std::chrono::milliseconds every);

// A thread that wakes every few milliseconds for as long as it lives and
// notes each span in which the machine kept it from waking on time. Such a
// stall (the virtual machine's host taking its cores, tens of milliseconds
// now and then here) holds up every process alike: a clicking program
// cannot tick through it, so a period that spans one says nothing of the
// program.
class StallWatch {
 public:
  StallWatch();
  ~StallWatch();
  StallWatch(const StallWatch&) = delete;
  StallWatch& operator=(const StallWatch&) = delete;

  // Whether a stall overlapped [from, to], in milliseconds of the steady clock.
  bool stalledWithin(double from, double to) const;
  std::size_t stalls() const;

 private:
  struct Span {
    double from, to;
  };
  void run();

  mutable std::mutex mutex_;
  std::vector<Span> stalls_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace pressomat::bench
