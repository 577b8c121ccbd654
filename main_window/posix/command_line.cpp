#include "main_window/posix/command_line.h"

#include "main_window/version.h"

namespace pressomat {

CommandLine parseCommandLine(const std::vector<std::string_view>& arguments) {
  CommandLine command;
  for (const std::string_view argument : arguments) {
    if (argument == "--version") {
      command.action = CommandLine::Action::showVersion;
    } else {
      // One argument not understood outweighs everything else asked for.
      return {CommandLine::Action::refuse, std::string(argument)};
    }
  }
  return command;
}

std::string versionLine() { return std::string("Pressomat! ") + PRESSOMAT_VERSION_TEXT + "\n"; }

std::string refusalText(const CommandLine& refused) {
  return "pressomat: unknown argument '" + refused.unknownArgument +
         "'\nUsage: pressomat [--version]\n";
}

}  // namespace pressomat
