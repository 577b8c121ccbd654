// How busy the machine was while the benchmark ran: other work on it slows
// every process alike, ours and the peers', so the report states it.
#pragma once

#include <string>

namespace pressomat::bench {

// The 1, 5 and 15 minute load averages, as "0.43 0.61 0.70".
std::string loadAverages();

// The machine's CPU time from its start on, from /proc/stat.
class MachineBusy {
 public:
  MachineBusy();

  struct Shares {
    double busy = 0;    // of all cores' time, the share this machine's processes used, %
    double stolen = 0;  // the share the virtual machine's host took, %
  };
  Shares since() const;

 private:
  struct Ticks {
    double total = 0, idle = 0, steal = 0;
  };
  static Ticks read();

  Ticks start_;
};

}  // namespace pressomat::bench
