// The pacing of Timer1: the beat keeps its phase except after a late tick
// that clicked, which it follows, so the next click is never early; the
// timer rests only after a tick that ran, that the engine lets rest and
// that no input can have slipped past; a rest tells the due times it
// spanned.
#include "click_engine/pacing.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace pressomat {
namespace {

using namespace std::chrono_literals;
using Time = Pacing::Time;
using InputShows = Pacing::InputShows;

constexpr Time kPeriod = 15ms;
constexpr Time kDue = 1000ms;

// What a tick that ran answers.
constexpr TickAnswer kClicked{.sent = true, .mayRest = false};
constexpr TickAnswer kCounted{.sent = false, .mayRest = false};
constexpr TickAnswer kIdle{.sent = false, .mayRest = true};
// A tick that could not run.
constexpr std::optional<TickAnswer> kNotRun;

Pacing pacingDueAt(Time due, InputShows shows = InputShows::inTheTickThatTakesIt) {
  Pacing pacing(kPeriod, shows);
  pacing.restartAt(due);
  return pacing;
}

// The tick due now wakes at `woke`, runs for `ran` and answers `answer`.
bool tick(Pacing& pacing, Time woke, const std::optional<TickAnswer>& answer, Time ran = 50us) {
  pacing.tickBegins();
  return pacing.tickEnded(woke, answer, woke + ran);
}

struct BeatCase {
  std::string name;
  Time lateness;  // of the wake after the due time
  bool clicked;
  Time ran;  // from the wake to the tick's end
  Time nextDue;
};

TEST(PacingBeat, TheNextDueTimeFollowsOnlyALateClick) {
  const BeatCase cases[] = {
      {"on time, clicked", 0us, true, 50us, kDue + kPeriod},
      {"on time, not clicked", 0us, false, 50us, kDue + kPeriod},
      {"woke a little early", -30us, true, 50us, kDue + kPeriod},
      {"slightly late, clicked", 300us, true, 50us, kDue + kPeriod},
      {"late by the limit, clicked", 500us, true, 50us, kDue + kPeriod},
      {"late beyond the limit, clicked", 501us, true, 50us, kDue + 501us + kPeriod},
      {"late beyond the limit, not clicked", 501us, false, 50us, kDue + kPeriod},
      {"a stall, clicked", 7ms, true, 50us, kDue + 7ms + kPeriod},
      {"a stall, not clicked", 7ms, false, 50us, kDue + kPeriod},
      {"a whole period late, not clicked", kPeriod, false, 50us, kDue + 2 * kPeriod},
      {"over a period late, clicked", kPeriod + 200us, true, 50us,
       kDue + kPeriod + 200us + kPeriod},
      {"over a period late, not clicked", kPeriod + 200us, false, 50us, kDue + 2 * kPeriod},
      {"periods late, clicked", 47ms, true, 50us, kDue + 47ms + kPeriod},
      {"periods late, not clicked: the phase stays", 47ms, false, 50us, kDue + 4 * kPeriod},
      {"ran past the next due time, not clicked", 0us, false, 200ms, kDue + 200ms + kPeriod},
      {"late and ran past the next due time, clicked", 3ms, true, 200ms, kDue + 203ms + kPeriod},
      {"ran up to just before the next due time", 0us, true, 14ms, kDue + kPeriod},
  };
  for (const BeatCase& c : cases) {
    SCOPED_TRACE(c.name);
    Pacing pacing = pacingDueAt(kDue);
    tick(pacing, kDue + c.lateness, c.clicked ? kClicked : kCounted, c.ran);
    EXPECT_EQ(pacing.nextDue(), c.nextDue);
  }
}

TEST(PacingBeat, ATickThatDidNotRunNeverMovesTheBeatAsAClick) {
  // A tick refused (one was under way) sent nothing.
  Pacing pacing = pacingDueAt(kDue);
  tick(pacing, kDue + 4ms, kNotRun);
  EXPECT_EQ(pacing.nextDue(), kDue + kPeriod);
}

TEST(PacingBeat, AfterALateClickTheBeatGoesOnFromItsWake) {
  Pacing pacing = pacingDueAt(kDue);
  tick(pacing, kDue + 4ms, kClicked, 100us);
  // Ticks on the new beat, a little late or not clicking, keep it.
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    const Time due = kDue + 4ms + n * kPeriod;
    ASSERT_EQ(pacing.nextDue(), due);
    tick(pacing, due + 200us, n % 2 == 0 ? kClicked : kCounted, 100us);
  }
  EXPECT_EQ(pacing.nextDue(), kDue + 4ms + 6 * kPeriod);
}

TEST(PacingBeat, OrdinaryLatenessNeverDriftsTheBeat) {
  Pacing pacing = pacingDueAt(kDue);
  for (int n = 0; n < 1000; ++n) tick(pacing, pacing.nextDue() + 400us, kClicked);
  EXPECT_EQ(pacing.nextDue(), kDue + 1000 * kPeriod);
}

TEST(PacingBeat, ASkippedDueTimeKeepsThePhase) {
  Pacing pacing = pacingDueAt(kDue);
  pacing.skipDue(kDue + 2ms);
  EXPECT_EQ(pacing.nextDue(), kDue + kPeriod);
  pacing.skipDue(kDue + 2 * kPeriod + 1ms);
  EXPECT_EQ(pacing.nextDue(), kDue + 3 * kPeriod);
}

struct RestCase {
  std::string name;
  InputShows shows;
  std::optional<TickAnswer> answer;
  // Inputs before the tick before the last one, between it and the last,
  // and while the last ran.
  int inputsBeforeEarlierTick, inputsBeforeLastTick, inputsDuringLastTick;
  bool rests;
};

TEST(PacingRest, RestsOnlyAfterATickThatRanThatLetsItRestAndNoInputCanHaveSlipped) {
  constexpr auto now = InputShows::inTheTickThatTakesIt;
  constexpr auto later = InputShows::aTickLater;
  const RestCase cases[] = {
      {"quiet and idle", now, kIdle, 0, 0, 0, true},
      {"quiet and idle, input a tick late", later, kIdle, 0, 0, 0, true},
      {"the answer does not let it rest", now, kCounted, 0, 0, 0, false},
      {"the tick did not run", now, kNotRun, 0, 0, 0, false},
      {"input while it ran", now, kIdle, 0, 0, 1, false},
      {"input while it ran, input a tick late", later, kIdle, 0, 0, 1, false},
      // The tick read the input's events itself.
      {"input just before it", now, kIdle, 0, 1, 0, true},
      // The input may not show in the key state the tick sampled.
      {"input just before it, input a tick late", later, kIdle, 0, 1, 0, false},
      {"input before the tick before", later, kIdle, 1, 0, 0, true},
  };
  for (const RestCase& c : cases) {
    SCOPED_TRACE(c.name);
    Pacing pacing = pacingDueAt(kDue, c.shows);
    for (int i = 0; i < c.inputsBeforeEarlierTick; ++i) pacing.inputArrived();
    tick(pacing, kDue, kCounted);
    for (int i = 0; i < c.inputsBeforeLastTick; ++i) pacing.inputArrived();
    pacing.tickBegins();
    for (int i = 0; i < c.inputsDuringLastTick; ++i) pacing.inputArrived();
    EXPECT_EQ(pacing.tickEnded(kDue + kPeriod, c.answer, kDue + kPeriod + 50us), c.rests);
    EXPECT_EQ(pacing.resting(), c.rests);
  }
}

TEST(PacingRest, TheTickAfterARestDecidesAnew) {
  Pacing pacing = pacingDueAt(kDue);
  ASSERT_TRUE(tick(pacing, kDue, kIdle));
  pacing.endRest(kDue + 100ms, true);
  EXPECT_FALSE(pacing.resting());
  EXPECT_FALSE(tick(pacing, kDue + 100ms, kCounted));
  EXPECT_TRUE(tick(pacing, pacing.nextDue(), kIdle));
}

struct EndCase {
  std::string name;
  Time lateness;  // of the tick before the rest
  bool clicked;
  Time end;  // after the rested tick's due time
  bool tickNow;
  std::int64_t rested;
  Time nextDue;  // after the rested tick's due time
};

TEST(PacingRest, AnEndedRestTellsTheDueTimesItSpannedAndRestartsTheBeat) {
  const EndCase cases[] = {
      {"right after the tick", 0us, false, 1ms, true, 0, 1ms},
      {"at the next due time", 0us, false, kPeriod, false, 1, 2 * kPeriod},
      {"just before the tenth", 0us, false, 10 * kPeriod - 1us, true, 9, 10 * kPeriod - 1us},
      {"after a late tick that kept the phase", 7ms, false, 10 * kPeriod, true, 10, 10 * kPeriod},
      // The beat moved to the late click's wake, 7 ms later.
      {"after a late click", 7ms, true, 10 * kPeriod, true, 9, 10 * kPeriod},
      {"after a late click, on its new beat", 7ms, true, 10 * kPeriod + 7ms, false, 10,
       11 * kPeriod + 7ms},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    Pacing pacing = pacingDueAt(kDue);
    tick(pacing, kDue + c.lateness, TickAnswer{.sent = c.clicked, .mayRest = true});
    ASSERT_TRUE(pacing.resting());
    EXPECT_EQ(pacing.endRest(kDue + c.end, c.tickNow), c.rested);
    EXPECT_FALSE(pacing.resting());
    EXPECT_EQ(pacing.nextDue(), kDue + c.nextDue);
  }
}

TEST(PacingRest, EndingARestOutsideOneChangesNothing) {
  Pacing pacing = pacingDueAt(kDue);
  tick(pacing, kDue, kCounted);
  EXPECT_EQ(pacing.endRest(kDue + 100ms, true), 0);
  EXPECT_EQ(pacing.nextDue(), kDue + kPeriod);
}

}  // namespace
}  // namespace pressomat
