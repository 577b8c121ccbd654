// The Linux program's command line: --input=x11|evdev, --version and --help.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "main_window/posix/backend_choice.h"

namespace pressomat {

struct CommandLine {
  std::optional<InputBackend> input;  // forced by --input
  bool help = false;
  bool version = false;  // --version: print the version and end
  std::string error;     // what was not understood; empty when all was
};

// `arguments` without the program's name.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);
// What --version prints: the product's name and its version.
std::string versionLine();
// What --help prints, and what follows an argument that was not understood.
std::string usage();

}  // namespace pressomat
