// A grabbed mouse's presses and releases, bouncing or not: what goes on to
// its copy, and when.
#include "desktop/evdev/button_debounce.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <ostream>
#include <vector>

namespace pressomat::evdev {
namespace {

using std::chrono::milliseconds;

struct Timed {
  int atMs;
  int code;
  bool press;
  friend bool operator==(const Timed&, const Timed&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Timed& t) {
    return out << (t.press ? "press " : "release ") << t.code << " at " << t.atMs << " ms";
  }
};

constexpr int L = BTN_LEFT, R = BTN_RIGHT;
const ButtonDebounce::Clock::time_point kStart{milliseconds(5000)};

ButtonDebounce::Clock::time_point at(int ms) { return kStart + milliseconds(ms); }

void record(const ButtonDebounce::Keys& keys, ButtonDebounce::Clock::time_point when,
            std::vector<Timed>& out) {
  const auto ms = std::chrono::duration_cast<milliseconds>(when - kStart).count();
  for (const auto& key : keys) out.push_back({static_cast<int>(ms), key.code, key.press});
}

// Plays the mouse's events as the desktop does, waking whenever something
// held back is due, and gives what went on and when.
std::vector<Timed> play(const std::vector<Timed>& mouse) {
  ButtonDebounce debounce;
  std::vector<Timed> passed;
  auto next = mouse.begin();
  for (;;) {
    const auto due = debounce.nextDue();
    if (next == mouse.end() && !due) return passed;
    if (due && (next == mouse.end() || *due <= at(next->atMs))) {
      record(debounce.due(*due), *due, passed);
    } else {
      record(debounce.event(next->code, next->press, at(next->atMs)), at(next->atMs), passed);
      ++next;
    }
  }
}

TEST(ButtonDebounce, PassesClicksOnAndDropsContactBounce) {
  struct Case {
    const char* name;
    std::vector<Timed> mouse;
    std::vector<Timed> passed;
  } cases[] = {
      {"a click passes as it comes",
       {{0, L, true}, {100, L, false}},
       {{0, L, true}, {100, L, false}}},
      {"a double click passes as it comes",
       {{0, L, true}, {80, L, false}, {160, L, true}, {240, L, false}},
       {{0, L, true}, {80, L, false}, {160, L, true}, {240, L, false}}},
      {"a quick release waits until 25 ms after the press",
       {{0, L, true}, {10, L, false}},
       {{0, L, true}, {25, L, false}}},
      {"bounce as the contact closes: one press",
       {{0, L, true}, {3, L, false}, {5, L, true}, {7, L, false}, {9, L, true}, {100, L, false}},
       {{0, L, true}, {100, L, false}}},
      {"a closing bounce that ends released is one quick click",
       {{0, L, true}, {3, L, false}, {5, L, true}, {8, L, false}},
       {{0, L, true}, {25, L, false}}},
      {"bounce as the contact opens: one release",
       {{0, L, true}, {100, L, false}, {103, L, true}, {105, L, false}, {200, L, true}},
       {{0, L, true}, {100, L, false}, {200, L, true}}},
      {"a press 12 to 25 ms after a release waits until the 25 ms are over",
       {{0, L, true}, {100, L, false}, {115, L, true}, {300, L, false}},
       {{0, L, true}, {100, L, false}, {125, L, true}, {300, L, false}}},
      {"a release while held goes on; from then on such releases are dropped",
       {{0, L, true},
        {100, L, false},
        {104, L, true},
        {300, L, false},
        {305, L, true},
        {500, L, false}},
       {{0, L, true}, {100, L, false}, {112, L, true}, {512, L, false}}},
      {"once releases wait, one followed by a press after 12 ms is a click",
       {{0, L, true},
        {100, L, false},
        {104, L, true},
        {300, L, false},
        {340, L, true},
        {400, L, false}},
       {{0, L, true},
        {100, L, false},
        {112, L, true},
        {312, L, false},
        {340, L, true},
        {412, L, false}}},
      {"another button first sends on what the last one held back",
       {{0, L, true}, {10, L, false}, {15, R, true}, {200, R, false}},
       {{0, L, true}, {15, L, false}, {15, R, true}, {200, R, false}}},
      {"another button's event ends the window of the last one",
       {{0, L, true}, {5, R, true}, {7, L, false}, {9, R, false}},
       {{0, L, true}, {5, R, true}, {7, L, false}, {9, R, false}}},
      {"a press waiting after a release goes on before another button's event",
       {{0, L, true}, {100, L, false}, {115, L, true}, {118, R, true}},
       {{0, L, true}, {100, L, false}, {118, L, true}, {118, R, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(play(c.mouse), c.passed);
  }
}

TEST(ButtonDebounce, FlushSendsOnWhatWaitsAndNothingElse) {
  struct Case {
    const char* name;
    std::vector<Timed> mouse;
    ButtonDebounce::Keys flushed;
  } cases[] = {
      {"nothing waits", {{0, L, true}}, {}},
      {"a quick release", {{0, L, true}, {10, L, false}}, {{L, false}}},
      {"a dropped bounce", {{0, L, true}, {10, L, false}, {12, L, true}}, {}},
      {"a quick press after a release",
       {{0, L, true}, {100, L, false}, {110, L, true}},
       {{L, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ButtonDebounce debounce;
    for (const Timed& t : c.mouse) debounce.event(t.code, t.press, at(t.atMs));
    EXPECT_EQ(debounce.flush(), c.flushed);
    EXPECT_EQ(debounce.nextDue(), std::nullopt) << "nothing waits afterwards";
    EXPECT_EQ(debounce.due(at(1000)), ButtonDebounce::Keys{});
  }
}

TEST(ButtonDebounce, AnEventLateToBeTakenEndsTheWindowsItOutlived) {
  // Nothing woke the desktop at 25 ms: the release read with the next event
  // goes on first.
  ButtonDebounce debounce;
  debounce.event(L, true, at(0));
  EXPECT_EQ(debounce.event(L, false, at(10)), ButtonDebounce::Keys{});
  EXPECT_EQ(debounce.event(L, true, at(40)), (ButtonDebounce::Keys{{L, false}, {L, true}}));
}

TEST(ButtonDebounce, AnEventCountsFromTheKernelsStampWhenItFits) {
  using Wall = std::chrono::system_clock;
  const Wall::time_point wallNow{std::chrono::seconds(1'700'000'000)};
  struct Case {
    const char* name;
    int stampAgeMs;
    int atMs;  // before now
  } cases[] = {
      {"read at once", 0, 0},
      {"read 30 ms late", 30, 30},
      {"read almost a second late", 999, 999},
      {"a stamp over a second old: a made-up one, or the clock set", 1500, 0},
      {"a stamp from the future: the clock set back", -5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ButtonDebounce::stampedAt(wallNow - milliseconds(c.stampAgeMs), wallNow, kStart),
              kStart - milliseconds(c.atMs));
  }
}

}  // namespace
}  // namespace pressomat::evdev
