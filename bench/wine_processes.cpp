#include "bench/wine_processes.h"

#include <dirent.h>

#include <cctype>
#include <fstream>

namespace pressomat::bench {
namespace {

// A /proc file whose entries are separated by NULs (environ, cmdline).
std::vector<std::string> entries(pid_t pid, const char* file) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + file, std::ios::binary);
  std::vector<std::string> found;
  std::string entry;
  while (std::getline(in, entry, '\0')) found.push_back(entry);
  return found;
}

bool inPrefix(pid_t pid, const std::string& prefix) {
  for (const std::string& variable : entries(pid, "environ")) {
    if (variable == "WINEPREFIX=" + prefix) return true;
  }
  return false;
}

std::string nameOf(pid_t pid) {
  std::string name;
  std::getline(std::ifstream("/proc/" + std::to_string(pid) + "/comm"), name);
  return name;
}

WineRole roleOf(pid_t pid, const std::string& name, const std::string& program) {
  if (name.rfind("wineserver", 0) == 0) return WineRole::server;
  for (const std::string& arg : entries(pid, "cmdline")) {
    if (arg.find(program) != std::string::npos) return WineRole::program;
    if (arg.find("click_recorder") != std::string::npos) return WineRole::recorder;
  }
  return WineRole::other;
}

}  // namespace

std::vector<WineProcess> processesOfPrefix(const std::string& prefix, const std::string& program) {
  std::vector<WineProcess> found;
  DIR* proc = opendir("/proc");
  if (!proc) return found;
  while (dirent* entry = readdir(proc)) {
    if (!std::isdigit(static_cast<unsigned char>(entry->d_name[0]))) continue;
    const pid_t pid = static_cast<pid_t>(std::stol(entry->d_name));
    if (!inPrefix(pid, prefix)) continue;
    const std::string name = nameOf(pid);
    found.push_back({pid, roleOf(pid, name, program), name});
  }
  closedir(proc);
  return found;
}

}  // namespace pressomat::bench
