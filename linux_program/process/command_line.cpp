#include "linux_program/process/command_line.h"

#include <string_view>

#include "linux_program/process/diagnostics.h"
#include "main_window/version.h"

namespace pressomat {
namespace {

constexpr std::string_view kInput = "--input";

// Sets the backend from --input's value; false with the error set when the
// value names none.
bool takeInput(const std::string& value, CommandLine& line) {
  if (value == "x11") {
    line.input = InputBackend::x11;
  } else if (value == "evdev") {
    line.input = InputBackend::evdev;
  } else {
    line.error = "invalid argument '" + value + "' for '--input' (x11 or evdev)";
    return false;
  }
  return true;
}

// One or more short options after a single dash: -h, -V, -hV.
bool takeShortOptions(std::string_view letters, CommandLine& line) {
  for (const char letter : letters) {
    if (letter == 'h') {
      line.help = true;
    } else if (letter == 'V') {
      line.version = true;
    } else {
      line.error = std::string("invalid option -- '") + letter + "'";
      return false;
    }
  }
  return true;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    bool understood = true;
    if (argument == "--help") {
      line.help = true;
    } else if (argument == "--version") {
      line.version = true;
    } else if (argument == "--toggle") {
      line.toggle = true;
    } else if (argument == kInput) {
      if (i + 1 == arguments.size()) {
        line.error = "option '--input' requires an argument";
        return line;
      }
      understood = takeInput(arguments[++i], line);
    } else if (argument.starts_with(std::string(kInput) + "=")) {
      understood = takeInput(argument.substr(kInput.size() + 1), line);
    } else if (argument.starts_with("--")) {
      line.error = "unrecognized option '" + argument + "'";
      understood = false;
    } else if (argument.size() > 1 && argument[0] == '-') {
      understood = takeShortOptions(std::string_view(argument).substr(1), line);
    } else {
      line.error = "extra operand '" + argument + "'";
      understood = false;
    }
    if (!understood) return line;
  }
  return line;
}

std::string versionText() {
  return std::string("Pressomat! ") + PRESSOMAT_VERSION_TEXT +
         "\n"
         "Copyright (c) " PRESSOMAT_COPYRIGHT
         "\n"
         "License MIT: <https://opensource.org/licenses/MIT>.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

std::string helpText() {
  return "Usage: pressomat [OPTION]...\n"
         "Click the mouse for you while a button is held, or on and off with a press.\n"
         "\n"
         "  -h, --help           show this help and exit\n"
         "      --input=BACKEND  where keys and buttons are read and clicks are sent:\n"
         "                         x11    the X server (the default in an X11 session)\n"
         "                         evdev  the input devices in /dev/input and a uinput\n"
         "                                virtual mouse (the default in a Wayland\n"
         "                                session: WAYLAND_DISPLAY set or\n"
         "                                XDG_SESSION_TYPE=wayland)\n"
         "      --toggle         start or pause the running Pressomat! as Scroll Lock\n"
         "                         does, then exit (for a key bound in the desktop)\n"
         "  -V, --version        show the version and exit\n"
         "\n"
         "Scroll Lock starts and pauses the clicking from anywhere.\n"
         "\n"
         "Exit status: 0 when the window is closed, 1 on trouble (no display, no\n"
         "desktop input, no running Pressomat! to toggle), 2 for a command line not\n"
         "understood.\n"
         "\n"
         "Pressomat! home page: <" PRESSOMAT_HOMEPAGE
         ">\n"
         "Report bugs to: <" PRESSOMAT_BUG_ADDRESS ">\n";
}

std::string usageErrorText(const std::string& error) {
  return diagnosticLines(error + "\nTry 'pressomat --help' for more information.");
}

}  // namespace pressomat
