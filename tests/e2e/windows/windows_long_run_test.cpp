// A minute of the Windows program clicking as fast as it goes under Wine,
// all three buttons latched: its memory levels off after the first seconds,
// and every click our recording window received is counted exactly once in
// the window's counters.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "tests/e2e/windows/wine_session.h"
#include "tests/support/process_memory.h"

namespace pressomat::e2e {
namespace {

// The recorder lies apart from where the program's window opens, and the
// pointer rests on it: Wine hands keys only to a window of its own.
constexpr int kTargetLeft = 0, kTargetTop = 0, kTargetWidth = 300, kTargetHeight = 200;

using test_support::statusKb;

// How many presses of each button were seen.
std::map<unsigned int, long> pressesByButton(const std::vector<ButtonEvent>& events) {
  std::map<unsigned int, long> presses;
  for (const ButtonEvent& e : events) {
    if (e.press) ++presses[e.button];
  }
  return presses;
}

// A counter's text ("3,960" or "3.960" with the user's separator) as a
// number; -1 when it holds anything else.
long counterValue(const std::string& text) {
  std::string digits;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      digits += c;
    } else if (c != ',' && c != '.' && c != ' ' && c != '\'') {
      return -1;
    }
  }
  return digits.empty() ? -1 : std::stol(digits);
}

// lblStat(0..2), left to right: the window's only all-number labels.
std::vector<long> counters(const ProbedWindow& window) {
  std::vector<const ProbedControl*> found;
  for (const ProbedControl& control : window.controls) {
    if (counterValue(control.text) >= 0) found.push_back(&control);
  }
  std::sort(found.begin(), found.end(),
            [](const ProbedControl* a, const ProbedControl* b) { return a->left < b->left; });
  std::vector<long> values;
  for (const ProbedControl* control : found) values.push_back(counterValue(control->text));
  return values;
}

void pressButton(WineSession& session, int button) {
  session.xdotool({"mousedown", std::to_string(button)});
  std::this_thread::sleep_for(100ms);
  session.xdotool({"mouseup", std::to_string(button)});
}

TEST(WindowsLongRun, AMinuteOfAllThreeButtonsAtDelay0CountsEveryClickOnceAndKeepsMemoryFlat) {
  WineSession session;
  session.writeSettings({{"LeftButton", "1"},
                         {"MiddleButton", "1"},
                         {"RightButton", "1"},
                         {"Delay", "0"},
                         {"Option", "2"}});
  session.startRecorder(kTargetLeft, kTargetTop, kTargetWidth, kTargetHeight);
  const pid_t pid = session.startProgram().pid();
  const auto started = [](const ProbedWindow& w) {
    return w.caption == "Pressomat! [Started]" && w.iconic;
  };
  ASSERT_TRUE(started(session.waitForWindow(started))) << "it did not start";
  session.xdotool({"mousemove", std::to_string(kTargetLeft + kTargetWidth / 2),
                   std::to_string(kTargetTop + kTargetHeight / 2)});
  std::this_thread::sleep_for(300ms);
  for (int button = 1; button <= 3; ++button) pressButton(session, button);  // latches all three

  constexpr int kSeconds = 60, kSettled = 10;
  long settledPeak = -1, lastPeak = -1;
  for (int second = 1; second <= kSeconds; ++second) {
    std::this_thread::sleep_for(1s);
    lastPeak = statusKb(pid, "VmHWM");
    ASSERT_GT(lastPeak, 0) << "the program ended after " << second << " s";
    if (second == kSettled) settledPeak = lastPeak;
  }

  // Paused, the counters and the recorder can be compared at rest.
  session.xdotool({"keydown", "Scroll_Lock"});
  std::this_thread::sleep_for(100ms);
  session.xdotool({"keyup", "Scroll_Lock"});
  const auto paused = [](const ProbedWindow& w) { return w.caption == "Pressomat! [Paused]"; };
  ASSERT_TRUE(paused(session.waitForWindow(paused, 10s))) << "Scroll Lock did not pause it";
  const auto received = pressesByButton(session.settledRecorderEvents());
  const std::vector<long> counted = counters(session.probeWindow());

  ASSERT_EQ(counted.size(), 3u) << "three counters";
  for (unsigned int button = 1; button <= 3; ++button) {
    SCOPED_TRACE("button " + std::to_string(button));
    const std::size_t i = button - 1;
    const long presses = received.count(button) ? received.at(button) : 0;
    // Our own press that latched it is received but is not the program's.
    EXPECT_EQ(counted[i], presses - 1);
    EXPECT_GT(counted[i], 20 * (kSeconds - kSettled)) << "it clicked on all the minute";
  }
  std::cout << "counted " << counted[0] << ", " << counted[1] << ", " << counted[2]
            << " clicks; peak RSS after " << kSettled << " s: " << settledPeak << " kB, after "
            << kSeconds << " s: " << lastPeak << " kB\n";
  // A leak of 16 bytes a click adds 160 kB over the 10000 clicks of these
  // 50 s; the slack is for allocator noise.
  EXPECT_LE(lastPeak - settledPeak, 128) << "kB of peak RSS grown after the first seconds";
}

}  // namespace
}  // namespace pressomat::e2e
