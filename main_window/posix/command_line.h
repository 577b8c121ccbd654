// What the Linux program is asked to do by its arguments. It takes one
// option, --version; anything else is refused before a window opens.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pressomat {

struct CommandLine {
  enum class Action { run, showVersion, refuse };
  Action action = Action::run;
  // With refuse: the argument that was not understood.
  std::string unknownArgument;
};

// The arguments after the program's name.
CommandLine parseCommandLine(const std::vector<std::string_view>& arguments);

// The line --version prints: the product's name and its version.
std::string versionLine();
// The lines a refused command line prints on standard error.
std::string refusalText(const CommandLine& refused);

}  // namespace pressomat
