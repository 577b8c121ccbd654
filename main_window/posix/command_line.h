// The Linux program's command line: --input=x11|evdev and --help.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "main_window/posix/backend_choice.h"

namespace pressomat {

struct CommandLine {
  std::optional<InputBackend> input;  // forced by --input
  bool help = false;
  std::string error;  // what was not understood; empty when all was
};

// `arguments` without the program's name.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);
// What --help prints.
std::string usage();

}  // namespace pressomat
