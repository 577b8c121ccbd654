// What every end-to-end test of the Linux program starts from: a private
// Xvfb, a temporary home with its own config and runtime folders, the test's
// X client, and helpers to start the program and play the user with xdotool.
#pragma once

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"
#include "tests/support/x_test_client.h"
#include "tests/support/xvfb_server.h"

namespace pressomat::e2e {

// The program's window class, and its caption while it clicks.
inline constexpr const char* kProgramClass = "pressomat";
inline constexpr const char* kStarted = "Pressomat! [Started]";
// Where the recording window sits: well apart from the centred program.
inline constexpr int kRecorderX = 20, kRecorderY = 20, kRecorderSize = 300;
inline constexpr int kTargetX = 150, kTargetY = 150;

using test_support::readFile;
using test_support::writeFile;

// The six keys the program saves, in the order it writes them.
inline constexpr const char* kSixKeys[] = {"LeftButton", "MiddleButton", "RightButton",
                                           "DblClick",   "Delay",        "Option"};
using SixValues = std::vector<std::string>;
// The six values a settings text holds, nullopt for any that is missing.
std::vector<std::optional<std::string>> sixValuesIn(const std::string& text);
// A settings text holding exactly `values`.
std::string settingsText(const SixValues& values);

// The X server's stamps of the presses of `button`.
std::vector<Time> pressTimes(const std::vector<ButtonEvent>& events, unsigned int button);
// When each press of `button` reached the recorder (ButtonEvent::receivedMs).
std::vector<double> pressesReceived(const std::vector<ButtonEvent>& events, unsigned int button);
// The steady clock now, in the milliseconds of ButtonEvent::receivedMs.
double nowMs();
// `times` after `fromMs`, as a failure shows them: "+80.2 +185.1 ...".
std::string timesAfter(const std::vector<double>& times, double fromMs);
// Polls `condition` until it holds or `timeout` passes; returns the last answer.
bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

class LinuxProgramFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  Environment environment() const;
  std::filesystem::path settingsFile() const;

  // Starts the program, through `launcher` (a command that runs the rest of
  // its arguments) when one is given, its standard error into `stderrFile`
  // when one is given, with `programArguments` after its name.
  ChildProcess& startProgram(const std::vector<std::string>& launcher = {},
                             const std::string& stderrFile = {},
                             const std::vector<std::string>& programArguments = {});
  Window startAndWaitForWindow(const std::string& stderrFile = {});
  // Where every test of the clicking begins: saves `settings` (a saved
  // active mode starts clicking at once), starts the program, waits until
  // its caption says it clicks, and puts the pointer on the recording
  // window. Throws when the program does not start clicking.
  Window startClicking(const std::string& settings, const std::string& stderrFile = {});

  void xdotool(const std::vector<std::string>& args);
  // A person's key press or click: held long enough for a tick to see it.
  void tapKey(const std::string& key);
  void clickButton(int button);
  // A press the program reads by its ticks, held until it shows it took the
  // press in, so a busy machine that holds the program up cannot make the
  // press one that ended before a tick saw it. Each lets go either way and
  // tells whether the program showed it.
  // Auto-Click On/Off: the program holds its first click back until the
  // user lets go (the server would swallow it while the user holds the
  // button), so nothing shows while the press lasts. It is held for half a
  // second, far longer than a tick, then the click after the release is
  // waited for.
  bool latchButton(int button, std::chrono::milliseconds limit = std::chrono::seconds(10));
  // Held until `seen` holds.
  bool pressKeyUntil(const std::string& key, const std::function<bool()>& seen,
                     std::chrono::milliseconds limit = std::chrono::seconds(10));
  // Records until `count` presses of the left button came, at most `limit`.
  std::vector<Time> waitForPresses(std::size_t count,
                                   std::chrono::milliseconds limit = std::chrono::seconds(10));
  // Records on, keeping what came, until `count` presses of the left button
  // are among it, at most `limit`; returns when each reached the recorder.
  std::vector<double> recordUntilPresses(std::size_t count,
                                         std::chrono::milliseconds limit = std::chrono::seconds(10));
  // Opens the recording window, once, and moves the pointer onto it.
  void pointAtRecorder();
  // Clicks the middle of the control the layout names `control`, placed as
  // at `dpi`.
  void clickControl(Window window, std::string_view control, int clicks = 1, unsigned dpi = 96);
  std::vector<Time> recordPresses(std::chrono::milliseconds duration);

  // How many screens the test's Xvfb has; a test's constructor may ask for more.
  int screens_ = 1;
  // Set before starting the program: what its environment has besides the
  // display and the temporary folders.
  Environment environmentChanges_;
  std::unique_ptr<test_support::TempFolder> homeFolder_;
  std::filesystem::path home_;  // homeFolder_'s path
  std::unique_ptr<XvfbServer> xvfb_;
  std::unique_ptr<XTestClient> client_;
  std::vector<std::unique_ptr<ChildProcess>> programs_;

 private:
  bool recorderOpen_ = false;
};

}  // namespace pressomat::e2e
