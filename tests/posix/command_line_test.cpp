// The Linux program's command line, and the backend it picks from it and
// from the session.
#include "main_window/posix/command_line.h"

#include <gtest/gtest.h>

namespace pressomat {
namespace {

TEST(CommandLine, UnderstandsItsOptionsAndNamesWhatItDoesNot) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::optional<InputBackend> input;
    bool help;
    bool version;
    std::string error;
  } cases[] = {
      {"nothing", {}, std::nullopt, false, false, ""},
      {"x11", {"--input=x11"}, InputBackend::x11, false, false, ""},
      {"evdev", {"--input=evdev"}, InputBackend::evdev, false, false, ""},
      {"the last one counts", {"--input=evdev", "--input=x11"}, InputBackend::x11, false, false,
       ""},
      {"help", {"--help", "--input=evdev"}, InputBackend::evdev, true, false, ""},
      {"version", {"--version"}, std::nullopt, false, true, ""},
      {"version twice", {"--version", "--version"}, std::nullopt, false, true, ""},
      {"another backend", {"--input=wayland"}, std::nullopt, false, false,
       "--input takes x11 or evdev, not \"wayland\""},
      {"no value", {"--input"}, std::nullopt, false, false, "unknown argument \"--input\""},
      {"a stray word", {"--input=x11", "x11"}, InputBackend::x11, false, false,
       "unknown argument \"x11\""},
      {"one dash", {"-version"}, std::nullopt, false, false, "unknown argument \"-version\""},
      {"a longer word", {"--versions"}, std::nullopt, false, false,
       "unknown argument \"--versions\""},
      {"a word after", {"--version", "extra"}, std::nullopt, false, true,
       "unknown argument \"extra\""},
      {"an empty word", {""}, std::nullopt, false, false, "unknown argument \"\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CommandLine line = parseCommandLine(c.arguments);
    EXPECT_EQ(line.input, c.input);
    EXPECT_EQ(line.help, c.help);
    EXPECT_EQ(line.version, c.version);
    EXPECT_EQ(line.error, c.error);
  }
}

TEST(CommandLine, VersionLineNamesTheProductAndItsVersion) {
  EXPECT_EQ(versionLine(), "Pressomat! 1.03\n");
}

TEST(CommandLine, UsageNamesEveryOption) {
  const std::string text = usage();
  for (const char* option :
       {"--input=x11", "--input=evdev", "--help", "--version", "WAYLAND_DISPLAY"}) {
    EXPECT_NE(text.find(option), std::string::npos) << option;
  }
}

TEST(BackendChoice, FollowsTheSessionUnlessForced) {
  struct Case {
    const char* name;
    std::optional<InputBackend> forced;
    const char* waylandDisplay;
    const char* sessionType;
    InputBackend expected;
  } cases[] = {
      {"X11 session", std::nullopt, nullptr, "x11", InputBackend::x11},
      {"nothing known", std::nullopt, nullptr, nullptr, InputBackend::x11},
      {"Wayland display", std::nullopt, "wayland-0", nullptr, InputBackend::evdev},
      {"Wayland session type", std::nullopt, nullptr, "wayland", InputBackend::evdev},
      {"empty Wayland display", std::nullopt, "", "x11", InputBackend::x11},
      {"tty session", std::nullopt, nullptr, "tty", InputBackend::x11},
      {"forced X11 under Wayland", InputBackend::x11, "wayland-0", "wayland", InputBackend::x11},
      {"forced evdev under X11", InputBackend::evdev, nullptr, "x11", InputBackend::evdev},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(chooseInputBackend(c.forced, c.waylandDisplay, c.sessionType), c.expected);
  }
}

}  // namespace
}  // namespace pressomat
