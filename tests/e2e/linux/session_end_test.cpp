// How most runs of the Linux program end: it sits minimised and the session
// ends around it, by a termination signal or by the X server going away.
// Either way the choices the user made in the window are saved, as closing
// the window saves them, and the program still ends as that end asks: by
// the signal, or with one line and the status 1.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>

#include "tests/e2e/linux/program_fixture.h"

namespace pressomat::e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Right Click and "Auto-Click On/Off" chosen in the window, the rest as at
// the first start: what each end must leave in the file.
const SixValues kChosen{"0", "0", "1", "0", "1", "2"};

class SessionEnd : public LinuxProgramFixture {
 protected:
  fs::path stderrFile() const { return home_ / "stderr.txt"; }
  ChildProcess& program() { return *programs_.back(); }

  // A first start, then the user's clicks in the window: Right Click, the
  // mode, and Start. Start's caption shows once the program has handled
  // them all, since its events come in order.
  void chooseInTheWindow() {
    fs::remove(settingsFile());
    const Window window = startAndWaitForWindow(stderrFile().string());
    clickControl(window, "chkButton(2)");
    clickControl(window, "optSetting(2)");
    clickControl(window, "chkStart");
    ASSERT_EQ(client_->waitForWindowName(window, kStarted, 5s), kStarted);
    ASSERT_FALSE(fs::exists(settingsFile())) << "nothing is saved before the run ends";
  }

  void expectSavedChoices() {
    ASSERT_TRUE(fs::exists(settingsFile())) << "nothing was saved";
    const auto saved = sixValuesIn(readFile(settingsFile()));
    for (std::size_t i = 0; i < kChosen.size(); ++i) {
      SCOPED_TRACE(kSixKeys[i]);
      EXPECT_EQ(saved[i], kChosen[i]);
    }
  }
};

TEST_F(SessionEnd, ATerminationSignalSavesTheChoicesAndStillEndsTheProgramByIt) {
  const struct {
    const char* name;
    int number;
  } signals[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};
  for (const auto& s : signals) {
    SCOPED_TRACE(s.name);
    chooseInTheWindow();
    if (HasFatalFailure()) return;
    kill(program().pid(), s.number);
    EXPECT_EQ(program().waitFor(5s), 128 + s.number) << "ended by the signal";
    expectSavedChoices();
    programs_.clear();
  }
}

TEST_F(SessionEnd, TheXServerGoingAwaySavesTheChoicesThenEndsWithOneLine) {
  chooseInTheWindow();
  if (HasFatalFailure()) return;
  // Our own connection goes first: Xlib ends any process whose display dies.
  client_.reset();
  xvfb_->kill();
  EXPECT_EQ(program().waitFor(5s), 1);
  expectSavedChoices();
  EXPECT_EQ(readFile(stderrFile()), "pressomat: lost the connection to the X display; ending.\n");
}

TEST_F(SessionEnd, AnXServerLostWhileTheWindowIsBuiltLeavesTheStoredChoicesAlone) {
  // Nothing was loaded yet: saving then would put the design values over
  // the user's choices.
  const std::string stored = settingsText({"1", "0", "1", "1", "500", "2"});
  writeFile(settingsFile(), stored);
  startProgram({"env", std::string("LD_PRELOAD=") + PRESSOMAT_X_CONNECTION_BREAKER},
               stderrFile().string());
  EXPECT_EQ(program().waitFor(15s), 1);
  EXPECT_EQ(readFile(stderrFile()), "pressomat: lost the connection to the X display; ending.\n")
      << "the program's own handler saw the loss";
  EXPECT_EQ(readFile(settingsFile()), stored);
  EXPECT_EQ(client_->windowsOfClass(kProgramClass).size(), 0u) << "no window was shown";
}

}  // namespace
}  // namespace pressomat::e2e
