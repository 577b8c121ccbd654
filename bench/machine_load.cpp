#include "bench/machine_load.h"

#include <fstream>

namespace pressomat::bench {

std::string loadAverages() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

MachineBusy::MachineBusy() : start_(read()) {}

MachineBusy::Ticks MachineBusy::read() {
  // "cpu  user nice system idle iowait irq softirq steal guest guest_nice";
  // guest time is counted in user already.
  std::ifstream in("/proc/stat");
  std::string label;
  double fields[8] = {};
  in >> label;
  for (double& f : fields) in >> f;
  Ticks t;
  for (double f : fields) t.total += f;
  t.idle = fields[3] + fields[4];
  t.steal = fields[7];
  return t;
}

MachineBusy::Shares MachineBusy::since() const {
  const Ticks now = read();
  const double total = now.total - start_.total;
  if (total <= 0) return {};
  const double idle = now.idle - start_.idle, steal = now.steal - start_.steal;
  return {100.0 * (total - idle - steal) / total, 100.0 * steal / total};
}

}  // namespace pressomat::bench
