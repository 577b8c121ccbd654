// What processes cost: their CPU time over a span, as a share of one core,
// and their peak memory, read from /proc.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <vector>

namespace pressomat::bench {

// CPU time (ns) a process and all its live threads have used so far.
double cpuNanoseconds(pid_t pid);
// Its peak resident set (KiB).
double peakRssKiB(pid_t pid);

// The CPU time of a few processes from its start on, against the time
// that passed.
class CpuSpan {
 public:
  explicit CpuSpan(std::vector<pid_t> pids);

  // Each process's CPU time since the start, in percent of one core, in
  // the order given.
  std::vector<double> percents() const;

 private:
  std::vector<pid_t> pids_;
  std::vector<double> startNs_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace pressomat::bench
