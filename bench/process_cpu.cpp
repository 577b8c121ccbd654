#include "bench/process_cpu.h"

#include <dirent.h>

#include <cmath>
#include <fstream>
#include <string>

namespace pressomat::bench {

std::optional<std::map<pid_t, double>> threadCpuNanoseconds(pid_t pid) {
  // schedstat counts nanoseconds on the CPU per thread; stat only has
  // 10 ms clock ticks, too coarse for an idle program: 0.1% of a core over
  // 30 s is three of them.
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* dir = opendir(tasks.c_str());
  if (!dir) return std::nullopt;
  std::map<pid_t, double> threads;
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream in(tasks + "/" + entry->d_name + "/schedstat");
    double ns = 0;
    if (in >> ns) threads[static_cast<pid_t>(std::stol(entry->d_name))] = ns;
  }
  closedir(dir);
  return threads;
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
  for (pid_t pid : pids_) {
    start_.push_back(threadCpuNanoseconds(pid).value_or(std::map<pid_t, double>{}));
  }
  startTime_ = std::chrono::steady_clock::now();
}

std::vector<double> CpuSpan::percents() const {
  const double wallNs =
      std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - startTime_)
          .count();
  std::vector<double> shares;
  for (std::size_t i = 0; i < pids_.size(); ++i) {
    const auto now = threadCpuNanoseconds(pids_[i]);
    if (!now) {
      shares.push_back(std::nan(""));
      continue;
    }
    double spent = 0;
    for (const auto& [tid, ns] : *now) {
      const auto before = start_[i].find(tid);
      spent += ns - (before == start_[i].end() ? 0 : before->second);
    }
    shares.push_back(100.0 * spent / wallNs);
  }
  return shares;
}

}  // namespace pressomat::bench
