// The Linux program with its evdev backend on a real kernel and a real
// Wayland compositor, judged at the Wayland client. The guest played each
// scenario (tests/e2e/vm/scenarios) once; these tests read its records.
//
// "The program's clicks" below are what its own devices sent, less the
// user's presses it passed on: the clicks its counters count.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "tests/e2e/vm/guest_records.h"

namespace pressomat::vm {
namespace {

namespace fs = std::filesystem;

constexpr int kLeft = 272, kRight = 273, kMiddle = 274;
constexpr long long kNever = LLONG_MAX;
// Room for the program to notice a key before it must act on it.
constexpr long long kNoticeUs = 500'000;

std::string readText(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const char* handsName(int code) {
  return code == kLeft ? "left" : code == kRight ? "right" : "middle";
}

struct Scenario {
  ClientRecord client;
  ProgramDevicesRecord program;
  HandsRecord hands;
  std::string notes;  // the program's standard error, shown with a failure

  long long mark(const std::string& name) const {
    const auto at = hands.markUs(name);
    if (!at) throw std::runtime_error("the hands never reached mark " + name);
    return *at;
  }
  int programPressesBetween(int code, long long fromUs, long long toUs) const {
    int count = 0;
    for (const ButtonEvent& e : program.buttons) {
      if (e.code == code && e.pressed && e.timeUs >= fromUs && e.timeUs < toUs) ++count;
    }
    return count;
  }
};

class WaylandScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* records = std::getenv("PRESSOMAT_VM_RECORDS");
    ASSERT_NE(records, nullptr) << "PRESSOMAT_VM_RECORDS is not set";
    records_ = records;
    if (fs::exists(records_ / "skipped")) {
      GTEST_SKIP() << "no guest here: " << readText(records_ / "skipped");
    }
  }

  Scenario load(const std::string& name) const {
    const fs::path dir = records_ / name;
    if (!fs::exists(dir / "user.log"))
      throw std::runtime_error("scenario " + name + " was not played");
    return {parseClientRecord(readText(dir / "wev.log")),
            parseProgramDevicesRecord(readText(dir / "program-devices.log")),
            parseHandsRecord(readText(dir / "user.log")), readText(dir / "program.err")};
  }

  // Every click the program counts reaches the client as one click, the
  // user's own presses reach it too, and nothing stays down. The user's
  // presses before `forwardedUntilUs` went through the program's copy of
  // the grabbed mouse (and so are among its devices' presses). Returns the
  // program's clicks of each button.
  static std::map<int, int> expectEveryClickArrives(const Scenario& s, long long forwardedUntilUs) {
    std::map<int, int> clicks;
    for (int code : {kLeft, kRight, kMiddle}) {
      SCOPED_TRACE(handsName(code));
      const int atClient = countPresses(s.client.buttons, code);
      const int userForwarded = s.hands.presses(handsName(code), forwardedUntilUs);
      const int userDirect = s.hands.presses(handsName(code), kNever) - userForwarded;
      const int sent = countPresses(s.program.buttons, code);
      clicks[code] = sent - userForwarded;
      EXPECT_EQ(atClient, countPresses(s.client.buttons, code, false))
          << "presses and releases at the client differ: a button stays down";
      EXPECT_EQ(atClient, sent + userDirect)
          << "the program clicked " << clicks[code] << " times and the user pressed "
          << userForwarded + userDirect << " times, but the client received " << atClient
          << " presses\n"
          << s.notes;
    }
    return clicks;
  }

  fs::path records_;
};

TEST_F(WaylandScenario, AutoClickReachesTheClientClickForClickAtEveryDelay) {
  for (const char* name : {"auto_delay_0", "auto_delay_15", "auto_delay_100", "auto_delay_1000"}) {
    SCOPED_TRACE(name);
    const Scenario s = load(name);
    // In Auto-Click On/Off no mouse is grabbed: the user's presses go
    // straight to the compositor.
    const auto clicks = expectEveryClickArrives(s, 0);
    EXPECT_GT(clicks.at(kLeft), 0) << "the latching press started no clicking";
    EXPECT_EQ(clicks.at(kRight) + clicks.at(kMiddle), 0);
    EXPECT_EQ(s.programPressesBetween(kLeft, s.mark("unlatch") + kNoticeUs, kNever), 0)
        << "it clicked on after the unlatching press";
  }
}

TEST_F(WaylandScenario, HoldReClicksWhileTheMouseMovesAndEveryReClickArrives) {
  const Scenario s = load("hold_moving");
  const auto clicks = expectEveryClickArrives(s, kNever);
  // 2 s held at delay 100: about 19 re-clicks are due; a loaded machine may
  // make fewer, but never none.
  EXPECT_GE(clicks.at(kLeft), 3);
  EXPECT_EQ(s.programPressesBetween(kLeft, s.mark("let-go") + kNoticeUs, kNever), 0)
      << "it re-clicked after the button was let go";
}

TEST_F(WaylandScenario, TheMouseKeepsMovingDuringTheDoubleClickPause) {
  const Scenario s = load("hold_double_moving");
  const auto clicks = expectEveryClickArrives(s, kNever);
  const std::vector<ReClick> re = reClicks(s.program.buttons);
  ASSERT_GE(re.size(), 2u) << "no double re-click to look into";
  EXPECT_EQ(clicks.at(kLeft) % 2, 0) << "Double Click makes each re-click two";
  // The mouse moved every 10 ms throughout the hold; between the two
  // halves of each double re-click the program pauses, and the moves it
  // passes on must keep coming meanwhile.
  for (std::size_t i = 0; i + 1 < re.size(); i += 2) {
    const long long from = re[i].pressUs, to = re[i + 1].releaseUs;
    const auto inside = std::count_if(s.client.motionUs.begin(), s.client.motionUs.end(),
                                      [&](long long t) { return t > from && t < to; });
    EXPECT_GT(inside, 0) << "no motion reached the client during the pause from " << from / 1000
                         << " ms to " << to / 1000 << " ms";
  }
}

TEST_F(WaylandScenario, TwoButtonsHeldAtOnceAreBothReClicked) {
  const Scenario s = load("hold_two_buttons");
  const auto clicks = expectEveryClickArrives(s, kNever);
  EXPECT_GE(clicks.at(kLeft), 2);
  EXPECT_GE(clicks.at(kRight), 2);
}

TEST_F(WaylandScenario, AfterAResumeTheReClicksGoWhereThePressWent) {
  const Scenario s = load("hold_after_resume");
  const auto clicks = expectEveryClickArrives(s, kNever);
  EXPECT_GE(clicks.at(kLeft), 2);
  for (const ButtonEvent& e : s.program.buttons) {
    for (const std::string& mouse : s.program.virtualMice) {
      EXPECT_NE(e.device, mouse) << "a re-click of the held button went out through the virtual "
                                    "mouse, not the copy that carried the press, at "
                                 << e.timeUs / 1000 << " ms";
    }
  }
}

TEST_F(WaylandScenario, ScrollLockPausesAndResumesAndCtrlSuspends) {
  const Scenario s = load("auto_pause_and_suspend");
  expectEveryClickArrives(s, 0);
  EXPECT_GT(s.programPressesBetween(kLeft, s.mark("latch"), s.mark("paused")), 0);
  EXPECT_EQ(s.programPressesBetween(kLeft, s.mark("paused") + kNoticeUs, s.mark("resuming")), 0)
      << "it clicked while paused";
  EXPECT_GT(s.programPressesBetween(kLeft, s.mark("resuming") + kNoticeUs, s.mark("ctrl-down")), 0)
      << "Scroll Lock did not resume it";
  EXPECT_EQ(s.programPressesBetween(kLeft, s.mark("ctrl-down") + kNoticeUs, s.mark("ctrl-up")), 0)
      << "it clicked while Ctrl was held";
}

TEST_F(WaylandScenario, AMousePluggedInDuringHoldModeIsReClicked) {
  const Scenario s = load("hold_plugged_in");
  const auto clicks = expectEveryClickArrives(s, kNever);
  EXPECT_GE(clicks.at(kLeft), 2);
}

TEST_F(WaylandScenario, KilledDuringAHoldItLeavesNothingDown) {
  const Scenario s = load("hold_killed");
  // Before the kill the held mouse was grabbed; after it, the user's
  // presses reach the compositor directly.
  expectEveryClickArrives(s, s.mark("holding"));
  const long long after = s.mark("after");
  const auto late =
      std::count_if(s.client.buttons.begin(), s.client.buttons.end(),
                    [&](const ButtonEvent& e) { return e.timeUs >= after / 1000 * 1000; });
  EXPECT_EQ(late, 2) << "the user's click after the kill did not reach the client as one click";
}

}  // namespace
}  // namespace pressomat::vm
