// The Linux program with its evdev backend on a real kernel and a real
// Wayland compositor, judged at the Wayland client. The guest played each
// scenario (tests/e2e/vm/scenarios) once; these tests read its records.
//
// "The program's clicks" below are what its own devices sent, less the
// user's presses it passed on: the clicks its counters count.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

#include "tests/e2e/vm/guest_records.h"

namespace pressomat::vm {
namespace {

namespace fs = std::filesystem;

constexpr int kLeft = 272, kRight = 273, kMiddle = 274;
// Room for the program to notice a key before it must act on it.
constexpr long long kNoticeUs = 500'000;
// How long after the user's press or release a press of ours may come and
// still have been on its way before the program could know of it: it reads
// the hands just before it writes.
constexpr long long kRaceUs = 3'000;
// The engine's tick, and the pause inside a doubled re-click.
constexpr long long kTickUs = 15'000;
// A gap between clicks this long is the emulated machine stopping the
// program, not its pace.
constexpr long long kStallUs = 100'000;
constexpr long long kDoubleClickPauseUs = 200'000;
// How late that pause may end on a loaded machine: the program asks the
// hand again only then.
constexpr long long kPauseSlackUs = 30'000;

std::string readText(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const char* handsName(int code) {
  return code == kLeft ? "left" : code == kRight ? "right" : "middle";
}

// A stretch of a scenario: from one mark of the hands until before another.
struct Span {
  long long fromUs = 0, untilUs = kNever;
};

// How the program's clicks reach the seat in a stretch.
enum class Clicks {
  // Through the virtual mouse, beside the user's mouse.
  beside,
  // The same, where libinput debounces the virtual mouse (our quirks were
  // not read): it holds a release back until 25 ms after its press.
  besideDebounced,
  // As re-clicks through the copies of grabbed mice, which carry the
  // user's own presses and releases too.
  grabbed,
};
constexpr long long kLibinputBounceUs = 25'000;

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
  Span span(const std::string& from, const std::string& until) const {
    return {mark(from), mark(until)};
  }
  int programPresses(int code, Span span) const {
    return countPresses(program.buttons, code, true, span.fromUs, span.untilUs);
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
    if (!fs::exists(dir / "user.log")) {
      throw std::runtime_error("scenario " + name + " was not played");
    }
    Scenario s{parseClientRecord(readText(dir / "wev.log")),
               parseProgramDevicesRecord(readText(dir / "program-devices.log")),
               parseHandsRecord(readText(dir / "user.log")), readText(dir / "program.err")};
    EXPECT_EQ(whyIncomplete(s.program), "") << "in " << name;
    return s;
  }

  // Within `span`: every click the program counts reaches the client as one
  // click, the user's own presses reach it too, and what was pressed is
  // released. Grabbed, the re-clicks are the program's clicks, and
  // re-clicking ends when the user lets go: no press of the program after
  // the hands' release (kRaceUs after it: one may have been on its way), or
  // after the program learned of it where `learned` tells that for a button
  // (holdsEndingAtProbes). Returns the program's clicks of each button.
  static std::map<int, int> expectEveryClickArrives(
      const Scenario& s, Span span, Clicks how,
      const std::map<int, std::vector<Hold>>& learned = {}) {
    std::map<int, int> clicks;
    const std::vector<ReClick> allReClicks = reClicks(s.program.buttons);
    for (int code : {kLeft, kRight, kMiddle}) {
      SCOPED_TRACE(handsName(code));
      const auto atClientOf = [&](bool pressed) {
        return countClientPresses(s.client, code, pressed, span.fromUs, span.untilUs);
      };
      const int atClient = atClientOf(true);
      const int user = s.hands.presses(handsName(code), span.fromUs, span.untilUs);
      const std::vector<Hold> hands =
          holdsWithin(s.hands.holds(handsName(code)), span.fromUs, span.untilUs);
      Overlaps merged;
      if (how == Clicks::grabbed) {
        const auto known = learned.find(code);
        const std::vector<Hold> held =
            known == learned.end() ? hands : holdsWithin(known->second, span.fromUs, span.untilUs);
        const long long race = known == learned.end() ? kRaceUs : 0;
        clicks[code] = static_cast<int>(reClicksInHolds(allReClicks, code, held, race).size());
        const std::vector<long long> late =
            pressesAfterLetGo(s.program.buttons, code, held, race, span.untilUs);
        EXPECT_TRUE(late.empty()) << late.size() << " presses of the program after the user let go"
                                  << (late.empty() ? "" : ", the first at ")
                                  << (late.empty() ? 0 : late[0] / 1000) << " ms";
      } else {
        clicks[code] = countPresses(s.program.buttons, code, true, span.fromUs, span.untilUs);
        // The user's mouse and the program's share the seat: a press while
        // the other holds the button is no press at the client.
        std::vector<Hold> ours =
            holdsWithin(holds(s.program.buttons, code), span.fromUs, span.untilUs);
        if (how == Clicks::besideDebounced) ours = lastingAtLeast(ours, kLibinputBounceUs);
        merged = pressesMerged(hands, ours, kRaceUs);
      }
      EXPECT_EQ(atClient, atClientOf(false))
          << "presses and releases at the client differ: a button stays down";
      // An unsure overlap may have made one press at the client or two.
      const int fewest = clicks[code] + user - merged.merged - merged.unsure;
      EXPECT_TRUE(atClient >= fewest && atClient <= fewest + merged.unsure)
          << "the program clicked " << clicks[code] << " times and the user pressed " << user
          << " times (" << merged.merged << " of those presses overlapping, " << merged.unsure
          << " perhaps), but the client received " << atClient << " presses\n"
          << s.notes;
    }
    return clicks;
  }

  fs::path records_;
};

TEST_F(WaylandScenario, AutoClickReachesTheClientClickForClickAtEveryDelay) {
  for (const char* name :
       {"auto_delay_0", "auto_delay_15", "auto_pause_and_suspend", "auto_delay_1000"}) {
    SCOPED_TRACE(name);
    const Scenario s = load(name);
    // In Auto-Click On/Off no mouse is grabbed: the user's presses go
    // straight to the compositor.
    const auto clicks = expectEveryClickArrives(s, {}, Clicks::beside);
    EXPECT_GT(clicks.at(kLeft), 0) << "the latching press started no clicking";
    EXPECT_EQ(clicks.at(kRight) + clicks.at(kMiddle), 0);
    EXPECT_EQ(s.programPresses(kLeft, {s.mark("unlatch") + kNoticeUs, kNever}), 0)
        << "it clicked on after the unlatching press";
  }
}

// With the quirks file read when weston started, libinput leaves the
// virtual mouse alone, and auto-click at delay 0 keeps the ticks' rate to
// the client, every press released. Judged by the median gap between
// clicks: the emulated machine stops the program now and then, for tens of
// milliseconds or a second, and those ticks are lost, whatever the program
// does; a pace kept where none is needed makes every gap 26 ms or more.
TEST_F(WaylandScenario, WithTheQuirkInEffectAutoClickKeepsTheTicksRate) {
  const Scenario s = load("auto_delay_0");
  const std::vector<Hold> latch = s.hands.holds("left");
  ASSERT_EQ(latch.size(), 2u);
  const Span latched{latch[0].untilUs, latch[1].fromUs};
  const auto rate = [&](long long longestGapUs) {
    return pressesPerSecond(s.client.buttons, kLeft, latched.fromUs, latched.untilUs, longestGapUs);
  };
  const std::optional<long long> gap =
      medianPressGapUs(s.client.buttons, kLeft, latched.fromUs, latched.untilUs);
  ASSERT_TRUE(gap) << "no clicking to measure";
  const double ticks = 1e6 / kTickUs, atTheBeat = 1e6 / static_cast<double>(*gap);
  std::cout << "auto-click at delay 0, the quirk in effect: " << atTheBeat
            << " clicks/s at the client by the median gap, " << rate(kNever) << " on average, "
            << rate(kStallUs) << " leaving out stalls\n";
  EXPECT_GE(atTheBeat, 0.9 * ticks) << "of the ticks' " << ticks << " clicks/s\n" << s.notes;
  EXPECT_EQ(countClientPresses(s.client, kLeft, true, 0, kNever),
            countClientPresses(s.client, kLeft, false, 0, kNever));
}

// Where weston started before the quirks file was there (installed, with no
// log-in since), libinput debounces the virtual mouse: the program, finding
// the file newer than weston, keeps the pace libinput lets through, and
// every click arrives.
TEST_F(WaylandScenario, WithoutTheQuirkInEffectThePaceBringsEveryClickThrough) {
  const Scenario s = load("late_quirks_auto_delay_0");
  const auto clicks = expectEveryClickArrives(s, {}, Clicks::besideDebounced);
  EXPECT_GT(clicks.at(kLeft), 0) << "the latching press started no clicking";
  EXPECT_EQ(s.programPresses(kLeft, {s.mark("unlatch") + kNoticeUs, kNever}), 0);
  const std::vector<Hold> latch = s.hands.holds("left");
  ASSERT_FALSE(latch.empty());
  std::cout << "auto-click at delay 0, the quirk not in effect: "
            << pressesPerSecond(s.client.buttons, kLeft, latch[0].untilUs, s.mark("unlatch"))
            << " clicks/s at the client, "
            << pressesPerSecond(s.client.buttons, kLeft, latch[0].untilUs, s.mark("unlatch"),
                                kStallUs)
            << " leaving out stalls\n";
}

// A latching press held 1 s at delay 0: the click that waited for its
// release goes then, alone; the ticks' pace follows, never a burst of what
// the second of holding stored up; and a pause ends it.
TEST_F(WaylandScenario, AHeldLatchingPressEndsInTheTicksPaceAndNothingAfterAPause) {
  const Scenario s = load("auto_held_latch");
  expectEveryClickArrives(s, {}, Clicks::beside);
  const std::vector<Hold> latch = s.hands.holds("left");
  ASSERT_EQ(latch.size(), 1u);
  const long long released = latch[0].untilUs, pause = s.mark("pause");
  const int afterRelease = countClientPresses(s.client, kLeft, true, released, pause);
  EXPECT_GE(afterRelease, 1) << "the click that waited for the release never came";
  EXPECT_LE(afterRelease, (pause - released) / kTickUs + 2)
      << "more clicks than ticks after the release";
  EXPECT_LE(mostPressesWithin(s.client.buttons, kLeft, kTickUs, released, kNever), 2)
      << "a burst after the release";
  EXPECT_EQ(countClientPresses(s.client, kLeft, true, pause + kNoticeUs, kNever), 0)
      << "clicks after the pause";
}

// The program's libinput quirks, put where the package puts them, switch
// debouncing off for its virtual mouse and for nothing else: not the user's
// mouse, nor the program's copy of it (which has its name).
TEST_F(WaylandScenario, LibinputExemptsOurVirtualMouseAloneFromDebouncing) {
  const std::string validation = readText(records_ / "quirks-validate");
  EXPECT_NE(validation.find("exit 0"), std::string::npos)
      << "libinput finds fault with its quirks files:\n"
      << validation;
  for (const char* name : {"auto_delay_0", "hold"}) {
    SCOPED_TRACE(name);
    const auto devices = parseQuirksRecord(readText(records_ / name / "quirks"));
    int ours = 0, hands = 0;
    for (const DeviceQuirks& device : devices) {
      SCOPED_TRACE(device.node + " " + device.name);
      const bool exempt =
          std::count(device.quirks.begin(), device.quirks.end(), "ModelBouncingKeys=1") > 0;
      if (device.name == "hand") {
        ++hands;
        EXPECT_FALSE(exempt) << "the user's mouse lost its debouncing";
      } else {
        ++ours;
        EXPECT_TRUE(exempt) << "our virtual mouse is still debounced";
      }
    }
    EXPECT_EQ(ours, 1) << "no virtual mouse of ours was looked at";
    EXPECT_GE(hands, 1) << "the user's mouse was not looked at";
  }
}

TEST_F(WaylandScenario, ScrollLockPausesAndResumesAndCtrlSuspends) {
  const Scenario s = load("auto_pause_and_suspend");
  EXPECT_GT(s.programPresses(kLeft, s.span("latch", "paused")), 0);
  EXPECT_EQ(s.programPresses(kLeft, {s.mark("paused") + kNoticeUs, s.mark("resuming")}), 0)
      << "it clicked while paused";
  EXPECT_GT(s.programPresses(kLeft, {s.mark("resuming") + kNoticeUs, s.mark("ctrl-down")}), 0)
      << "Scroll Lock did not resume it";
  EXPECT_EQ(s.programPresses(kLeft, {s.mark("ctrl-down") + kNoticeUs, s.mark("ctrl-up")}), 0)
      << "it clicked while Ctrl was held";
}

TEST_F(WaylandScenario, HoldReClicksWhileTheMouseMovesAndEveryReClickArrives) {
  const Scenario s = load("hold");
  const auto clicks = expectEveryClickArrives(s, s.span("moving", "resumed"), Clicks::grabbed);
  // 2 s held at delay 100: about 19 re-clicks are due; a loaded machine may
  // make fewer, but never so few.
  EXPECT_GE(clicks.at(kLeft), 3);
}

TEST_F(WaylandScenario, AfterAResumeTheReClicksGoWhereThePressWent) {
  const Scenario s = load("hold");
  const Span resumed = s.span("resumed", "two");
  const auto clicks = expectEveryClickArrives(s, resumed, Clicks::grabbed);
  EXPECT_GE(clicks.at(kLeft), 2);
  const std::optional<int> throughTheMouse =
      virtualMouseEvents(s.program, resumed.fromUs, resumed.untilUs);
  ASSERT_TRUE(throughTheMouse) << "the recorder never opened the virtual mouse";
  EXPECT_EQ(*throughTheMouse, 0)
      << "re-clicks of the held button went out through the virtual mouse, not the copy "
         "that carried its press";
}

// At delay 0 a re-click's press may wait for the pace of the copy of the
// grabbed mouse; a release of the user's meanwhile cancels it. Five holds,
// let go each time: no press of the program reaches the client once the
// program could know of the release. The hands click the right button at
// once after each release, on the same mouse: when the program passed that
// on, it had read the release. (Before, a press may still come: the
// program looked at the hand just before it wrote, and an emulated machine
// can stop it in between for many milliseconds.)
TEST_F(WaylandScenario, ReClickingAtDelay0EndsWhenTheUserLetsGo) {
  const Scenario s = load("hold_let_go_delay_0");
  const std::vector<Hold> hands = s.hands.holds("left");
  ASSERT_EQ(hands.size(), 5u);
  const std::vector<Hold> learned = holdsEndingAtProbes(hands, s.program.buttons, kRight);
  for (const Hold& hold : learned) {
    ASSERT_NE(hold.untilUs, kNever) << "the right click after the release of the hold from "
                                    << hold.fromUs / 1000 << " ms was not passed on";
  }
  expectEveryClickArrives(s, {s.mark("holds"), kNever}, Clicks::grabbed, {{kLeft, learned}});
  const std::vector<ReClick> all = reClicks(s.program.buttons);
  for (const Hold& hold : learned) {
    EXPECT_FALSE(reClicksInHolds(all, kLeft, {hold}, 0).empty())
        << "no re-click in the hold from " << hold.fromUs / 1000 << " ms";
  }
  const std::vector<long long> late = clientPressesAfterLetGo(s.client, kLeft, learned, 0);
  EXPECT_TRUE(late.empty()) << late.size() << " presses at the client after the user let go"
                            << (late.empty() ? "" : ", the first at ")
                            << (late.empty() ? 0 : late[0] / 1000) << " ms";
}

TEST_F(WaylandScenario, TwoButtonsHeldAtOnceAreBothReClicked) {
  const Scenario s = load("hold");
  const auto clicks = expectEveryClickArrives(s, s.span("two", "plugged"), Clicks::grabbed);
  EXPECT_GE(clicks.at(kLeft), 2);
  EXPECT_GE(clicks.at(kRight), 2);
}

TEST_F(WaylandScenario, AMousePluggedInDuringHoldModeIsReClicked) {
  const Scenario s = load("hold");
  const auto clicks = expectEveryClickArrives(s, s.span("plugged", "killed"), Clicks::grabbed);
  EXPECT_GE(clicks.at(kLeft), 2);
}

// After SIGKILL the program can do nothing; what the kernel and libinput
// guarantee is judged in a libinput context of its own that watched the
// kill: every device of the program is removed, what its copy held is
// released with it, and the user's mouse, no longer grabbed, reaches
// libinput with nothing else holding its button. (weston 10 itself tells
// its clients the seat has no pointer whenever the copy of a grabbed mouse
// goes, at an ordinary exit from hold mode as well, though the mouse itself
// is still there; after the kill it then passed the user's click on to no
// client. That is the compositor's own state, not something the program
// leaves behind.)
TEST_F(WaylandScenario, KilledDuringAHoldItLeavesNothingDown) {
  const Scenario s = load("hold");
  // Before the kill the held mouse was grabbed and re-clicked.
  expectEveryClickArrives(s, s.span("killed", "after"), Clicks::grabbed);

  std::set<std::string> users;
  std::istringstream userNodes(readText(records_ / "hold" / "ours"));
  for (std::string node; std::getline(userNodes, node);) users.insert(node);
  const auto events = parseLibinputEvents(readText(records_ / "hold" / "after-kill.events"));
  using K = LibinputEvent::Kind;
  std::set<std::string> ours, removed;
  std::size_t lastRemoval = 0;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const LibinputEvent& e = events[i];
    if (e.kind == K::added && e.pointer && !users.count(e.node)) ours.insert(e.node);
    if (e.kind == K::removed && ours.count(e.node)) {
      removed.insert(e.node);
      lastRemoval = i;
    }
  }
  ASSERT_GE(ours.size(), 2u) << "the watcher saw no virtual mouse and copy of the program";
  EXPECT_EQ(removed, ours) << "a device of the killed program stayed";

  // Up to the last removal, a press of the program's devices is always
  // followed by its release, the last one leaving no device holding it.
  std::map<int, int> seat;
  for (std::size_t i = 0; i <= lastRemoval; ++i) {
    if (events[i].kind == K::button) seat[events[i].code] = events[i].seatCount;
  }
  for (const auto& [code, count] : seat) {
    EXPECT_EQ(count, 0) << "button " << code << " stays held after the program's devices went";
  }
  std::vector<LibinputEvent> after(events.begin() + static_cast<long>(lastRemoval) + 1,
                                   events.end());
  std::erase_if(after, [](const LibinputEvent& e) { return e.kind != K::button; });
  ASSERT_EQ(after.size(), 2u) << "the user's click after the kill is not one press and release";
  for (const LibinputEvent& e : after) {
    EXPECT_TRUE(users.count(e.node)) << e.node << " is not the user's mouse";
    EXPECT_EQ(e.code, kLeft);
  }
  EXPECT_TRUE(after[0].pressed);
  EXPECT_EQ(after[0].seatCount, 1) << "another device still held the button";
  EXPECT_FALSE(after[1].pressed);
  EXPECT_EQ(after[1].seatCount, 0);
}

TEST_F(WaylandScenario, TheMouseKeepsMovingDuringTheDoubleClickPause) {
  const Scenario s = load("hold_double_moving");
  expectEveryClickArrives(s, {}, Clicks::grabbed);
  const std::vector<Hold> hold = s.hands.holds("left");
  ASSERT_EQ(hold.size(), 1u);
  const std::vector<ReClick> re =
      reClicksInHolds(reClicks(s.program.buttons), kLeft, hold, kRaceUs);
  ASSERT_GE(re.size(), 2u) << "no double re-click to look into";
  // Double Click makes each re-click two, unless the user let go during
  // the pause of the last one: the user's release ended it.
  EXPECT_TRUE(doubledReClicksAddUp(re, hold[0].untilUs, kDoubleClickPauseUs, kPauseSlackUs))
      << re.size() << " re-clicks; the last one's press at " << re.back().pressUs / 1000
      << " ms, the user let go at " << hold[0].untilUs / 1000 << " ms";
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

}  // namespace
}  // namespace pressomat::vm
