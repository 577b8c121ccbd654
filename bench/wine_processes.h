// The processes of one Wine prefix, found by the WINEPREFIX in their
// environment: under Wine a program runs beside the prefix's wineserver and
// the services Wine starts for it, and what it costs is spread over them.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace pressomat::bench {

enum class WineRole {
  program,   // the program measured: pressomat.exe, or the idle peer
  server,    // the prefix's wineserver
  recorder,  // the benchmark's own click recorder, left out of every figure
  other,     // what Wine started besides (services, explorer, devices)
};

struct WineProcess {
  pid_t pid;
  WineRole role;
  std::string name;  // as the kernel knows it (at most 15 characters)
};

// `program` is the image name (as "pressomat.exe") of the one that plays
// WineRole::program.
std::vector<WineProcess> processesOfPrefix(const std::string& prefix, const std::string& program);

}  // namespace pressomat::bench
