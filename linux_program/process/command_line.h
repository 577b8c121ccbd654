// The Linux program's command line, read as GNU tools read theirs:
// --input=x11|evdev (or --input x11), --toggle, -h/--help and -V/--version.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "linux_program/process/backend_choice.h"

namespace pressomat {

struct CommandLine {
  std::optional<InputBackend> input;  // forced by --input
  bool help = false;
  bool version = false;  // --version: print the version and end
  bool toggle = false;   // --toggle: start or pause the running instance and end
  std::string error;     // the one line saying what was not understood; empty when all was
};

// `arguments` without the program's name. Reading stops at the first
// argument not understood.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);
// What --version prints: name and version, copyright, licence.
std::string versionText();
// What --help prints: usage, a line saying what the program does, the
// options, and where to report bugs, last.
std::string helpText();
// What a usage error prints on standard error, every line with the
// program's prefix: the error, then where to read more.
std::string usageErrorText(const std::string& error);

}  // namespace pressomat
