// The real Linux program's command line as a user meets it in a terminal:
// the answers, the exit statuses and every line on standard error, with no
// display needed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

namespace pressomat::e2e {
namespace {

// A display nothing serves on this machine.
constexpr const char* kNoServer = ":65432";

TEST(LinuxCommandLine, AnswersAndErrorsAsCommandLineToolsDo) {
  ASSERT_FALSE(std::filesystem::exists("/tmp/.X11-unix/X65432")) << "a server serves " << kNoServer;
  const test_support::TempFolder home;
  const Environment quiet = environmentWith({{"HOME", home.path().string()},
                                             {"XDG_CONFIG_HOME", (home.path() / "config").string()},
                                             {"XDG_RUNTIME_DIR", home.path().string()},
                                             {"WAYLAND_DISPLAY", ""},
                                             {"XDG_SESSION_TYPE", ""}});
  const std::string program = PRESSOMAT_PROGRAM;
  struct Case {
    const char* name;
    std::string display;  // empty: DISPLAY not set
    std::string command;  // run by sh with the program as $0
    int exitCode;
    std::string output;  // standard output and error; a trailing "..." matches any rest
  } cases[] = {
      {"no display at all", "", "\"$0\"", 1,
       "pressomat: cannot open display: DISPLAY is not set\n"},
      {"a display nothing serves", kNoServer, "\"$0\"", 1,
       std::string("pressomat: cannot open display '") + kNoServer + "'\n"},
      {"a backend chosen, no display", kNoServer, "\"$0\" --input x11", 1,
       std::string("pressomat: cannot open display '") + kNoServer + "'\n"},
      {"help on a full disk", "", "\"$0\" --help >/dev/full", 1,
       "pressomat: write error: No space left on device\n"},
      {"version on a full disk", "", "\"$0\" -V >/dev/full", 1,
       "pressomat: write error: No space left on device\n"},
      {"an unknown option", "", "\"$0\" --bogus", 2,
       "pressomat: unrecognized option '--bogus'\n"
       "pressomat: Try 'pressomat --help' for more information.\n"},
      {"a backend nobody has", "", "\"$0\" --input wayland", 2,
       "pressomat: invalid argument 'wayland' for '--input' (x11 or evdev)\n"
       "pressomat: Try 'pressomat --help' for more information.\n"},
      {"short help", "", "\"$0\" -h", 0, "Usage: pressomat [OPTION]...\n..."},
      {"the backend apart and the version", "", "\"$0\" --input evdev -V", 0,
       "Pressomat! 1.03\nCopyright (c) ..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Environment env = quiet;
    if (c.display.empty()) {
      env.erase("DISPLAY");
    } else {
      env["DISPLAY"] = c.display;
    }
    const RunResult result = runToEnd({"sh", "-c", c.command, program}, env);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
    if (c.output.ends_with("...")) {
      const std::string start = c.output.substr(0, c.output.size() - 3);
      EXPECT_TRUE(result.output.starts_with(start)) << result.output;
    } else {
      EXPECT_EQ(result.output, c.output);
    }
    EXPECT_FALSE(std::filesystem::exists(home.path() / "config" / "pressomat"))
        << "no settings written";
  }
}

}  // namespace
}  // namespace pressomat::e2e
