#include "bench/process_cpu.h"

#include <dirent.h>

#include <fstream>
#include <string>

namespace pressomat::bench {

double cpuNanoseconds(pid_t pid) {
  // schedstat counts nanoseconds on the CPU per thread; stat only has
  // 10 ms clock ticks, too coarse for an idle program: 0.1% of a core over
  // 30 s is three of them.
  double total = 0;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  if (DIR* dir = opendir(tasks.c_str())) {
    while (dirent* entry = readdir(dir)) {
      if (entry->d_name[0] == '.') continue;
      std::ifstream in(tasks + "/" + entry->d_name + "/schedstat");
      double ns = 0;
      if (in >> ns) total += ns;
    }
    closedir(dir);
  }
  return total;
}

double peakRssKiB(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6));
  }
  return 0;
}

CpuSpan::CpuSpan(std::vector<pid_t> pids) : pids_(std::move(pids)) {
  for (pid_t pid : pids_) startNs_.push_back(cpuNanoseconds(pid));
  start_ = std::chrono::steady_clock::now();
}

std::vector<double> CpuSpan::percents() const {
  const double wallNs =
      std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start_).count();
  std::vector<double> shares;
  for (std::size_t i = 0; i < pids_.size(); ++i) {
    shares.push_back(100.0 * (cpuNanoseconds(pids_[i]) - startNs_[i]) / wallNs);
  }
  return shares;
}

}  // namespace pressomat::bench
