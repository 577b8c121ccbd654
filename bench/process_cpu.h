// What processes cost: their CPU time over a span, as a share of one core,
// and their peak memory, read from /proc.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <vector>

namespace pressomat::bench {

// CPU time (ns) each live thread of a process has used so far, by thread
// id; nullopt once the process has ended.
std::optional<std::map<pid_t, double>> threadCpuNanoseconds(pid_t pid);
// Its peak resident set (KiB).
double peakRssKiB(pid_t pid);

// The CPU time of a few processes from its start on, against the time
// that passed. Counted per thread, so that a thread ending within the span
// does not take its earlier time off the sum: what it spent within the span
// is lost, what the others spent is not.
class CpuSpan {
 public:
  explicit CpuSpan(std::vector<pid_t> pids);

  // Each process's CPU time since the start, in percent of one core, in
  // the order given; NaN for one that has ended since.
  std::vector<double> percents() const;

 private:
  std::vector<pid_t> pids_;
  std::vector<std::map<pid_t, double>> start_;
  std::chrono::steady_clock::time_point startTime_;
};

}  // namespace pressomat::bench
