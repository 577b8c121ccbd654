#include "main_window/posix/command_line.h"

#include "main_window/version.h"

namespace pressomat {

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  for (const std::string& argument : arguments) {
    if (argument == "--version") {
      line.version = true;
    } else {
      line.error = "unknown argument \"" + argument + "\"";
      return line;
    }
  }
  return line;
}

std::string versionLine() { return std::string("Pressomat! ") + PRESSOMAT_VERSION_TEXT + "\n"; }

std::string usage() {
  return "Usage: pressomat [--version]\n"
         "\n"
         "  --version      show the version and end\n";
}

}  // namespace pressomat
