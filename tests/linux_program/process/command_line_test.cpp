// The Linux program's command line, and the backend it picks from it and
// from the session.
#include "linux_program/process/command_line.h"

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
      {"value apart", {"--input", "evdev"}, InputBackend::evdev, false, false, ""},
      {"value apart, then more", {"--input", "x11", "-V"}, InputBackend::x11, false, true, ""},
      {"the last one counts",
       {"--input=evdev", "--input", "x11"},
       InputBackend::x11,
       false,
       false,
       ""},
      {"help", {"--help", "--input=evdev"}, InputBackend::evdev, true, false, ""},
      {"short help", {"-h"}, std::nullopt, true, false, ""},
      {"version", {"--version"}, std::nullopt, false, true, ""},
      {"short version", {"-V"}, std::nullopt, false, true, ""},
      {"short ones together", {"-Vh"}, std::nullopt, true, true, ""},
      {"version twice", {"--version", "-V"}, std::nullopt, false, true, ""},
      {"another backend",
       {"--input=wayland"},
       std::nullopt,
       false,
       false,
       "invalid argument 'wayland' for '--input' (x11 or evdev)"},
      {"another backend apart",
       {"--input", "wayland"},
       std::nullopt,
       false,
       false,
       "invalid argument 'wayland' for '--input' (x11 or evdev)"},
      {"an empty backend",
       {"--input="},
       std::nullopt,
       false,
       false,
       "invalid argument '' for '--input' (x11 or evdev)"},
      {"no value",
       {"--input"},
       std::nullopt,
       false,
       false,
       "option '--input' requires an argument"},
      {"a value that looks like an option",
       {"--input", "--help"},
       std::nullopt,
       false,
       false,
       "invalid argument '--help' for '--input' (x11 or evdev)"},
      {"a stray word",
       {"--input=x11", "x11"},
       InputBackend::x11,
       false,
       false,
       "extra operand 'x11'"},
      {"one dash, long word", {"-version"}, std::nullopt, false, false, "invalid option -- 'v'"},
      {"an unknown short one after a known",
       {"-hx"},
       std::nullopt,
       true,
       false,
       "invalid option -- 'x'"},
      {"lower-case v", {"-v"}, std::nullopt, false, false, "invalid option -- 'v'"},
      {"a longer word",
       {"--versions"},
       std::nullopt,
       false,
       false,
       "unrecognized option '--versions'"},
      {"a word after", {"--version", "extra"}, std::nullopt, false, true, "extra operand 'extra'"},
      {"a lone dash", {"-"}, std::nullopt, false, false, "extra operand '-'"},
      {"an empty word", {""}, std::nullopt, false, false, "extra operand ''"},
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

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

TEST(CommandLine, ToggleIsAnOptionOfItsOwnWithNoValue) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    bool toggle;
    std::string error;
  } cases[] = {
      {"alone", {"--toggle"}, true, ""},
      {"with a backend", {"--input=x11", "--toggle"}, true, ""},
      {"not given", {"--input=x11"}, false, ""},
      {"with a value", {"--toggle=yes"}, false, "unrecognized option '--toggle=yes'"},
      {"spelt short", {"-t"}, false, "invalid option -- 't'"},
      {"as a word", {"toggle"}, false, "extra operand 'toggle'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CommandLine line = parseCommandLine(c.arguments);
    EXPECT_EQ(line.toggle, c.toggle);
    EXPECT_EQ(line.error, c.error);
  }
}

TEST(CommandLine, VersionGivesNameCopyrightAndLicence) {
  const std::vector<std::string> lines = linesOf(versionText());
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Pressomat! 1.03");
  EXPECT_EQ(lines[1], "Copyright (c) 2026 Pressomat! developers") << "the line in LICENSE";
  EXPECT_NE(versionText().find("License MIT"), std::string::npos);
  EXPECT_NE(versionText().find("NO WARRANTY"), std::string::npos);
}

TEST(CommandLine, HelpOpensWithUsageAndWhatItDoesAndEndsWithWhereToReportBugs) {
  const std::string text = helpText();
  const std::vector<std::string> lines = linesOf(text);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "Usage: pressomat [OPTION]...");
  EXPECT_TRUE(lines[1].starts_with("Click the mouse")) << lines[1];
  EXPECT_EQ(lines[2], "") << "the description is one line";
  EXPECT_EQ(lines.back(), "Report bugs to: <developers@pressomat.app>");
  EXPECT_EQ(text.back(), '\n');
  for (const char* option : {"-h, --help", "--input=BACKEND", "x11", "evdev", "-V, --version",
                             "--toggle", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE=wayland"}) {
    EXPECT_NE(text.find(option), std::string::npos) << option;
  }
  for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;
}

TEST(CommandLine, AUsageErrorIsOneLineAndWhereToReadMoreEachWithThePrefix) {
  EXPECT_EQ(usageErrorText("extra operand 'x'"),
            "pressomat: extra operand 'x'\n"
            "pressomat: Try 'pressomat --help' for more information.\n");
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
