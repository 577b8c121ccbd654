// The Linux program's command line: --version.
#pragma once

#include <string>
#include <vector>

namespace pressomat {

struct CommandLine {
  bool version = false;  // --version: print the version and end
  std::string error;     // what was not understood; empty when all was
};

// `arguments` without the program's name.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);
// What --version prints: the product's name and its version.
std::string versionLine();
// What the program prints after an argument it did not understand.
std::string usage();

}  // namespace pressomat
