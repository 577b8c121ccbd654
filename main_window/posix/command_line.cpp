#include "main_window/posix/command_line.h"

#include <string_view>

#include "main_window/version.h"

namespace pressomat {
namespace {

constexpr std::string_view kInputOption = "--input=";

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  for (const std::string& argument : arguments) {
    if (argument == "--help") {
      line.help = true;
    } else if (argument == "--version") {
      line.version = true;
    } else if (argument.rfind(kInputOption, 0) == 0) {
      const std::string value = argument.substr(kInputOption.size());
      if (value == "x11") {
        line.input = InputBackend::x11;
      } else if (value == "evdev") {
        line.input = InputBackend::evdev;
      } else {
        line.error = "--input takes x11 or evdev, not \"" + value + "\"";
        return line;
      }
    } else {
      line.error = "unknown argument \"" + argument + "\"";
      return line;
    }
  }
  return line;
}

std::string versionLine() { return std::string("Pressomat! ") + PRESSOMAT_VERSION_TEXT + "\n"; }

std::string usage() {
  return "Usage: pressomat [--input=x11|evdev] [--version] [--help]\n"
         "\n"
         "  --input=x11    read keys and buttons and click through the X server\n"
         "                 (the default in an X11 session)\n"
         "  --input=evdev  read keys and buttons from the input devices in /dev/input\n"
         "                 and click through a uinput virtual mouse (the default in a\n"
         "                 Wayland session: WAYLAND_DISPLAY set or\n"
         "                 XDG_SESSION_TYPE=wayland)\n"
         "  --version      show the version and end\n"
         "  --help         show this and end\n";
}

}  // namespace pressomat
