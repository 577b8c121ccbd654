// Timer1 of the Linux program on FLTK's event loop without a display, over
// the whole core and a desktop backend that a test scripts: it rests while
// no tick can click, and never right after a tick whose key queries took
// input, which would leave a press sampled too early unseen.
#include "linux_program/timer/timer1.h"

#include <FL/Fl.H>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "desktop/fake_desktop_input.h"
#include "main_window/fake_platform_services.h"
#include "settings/memory_settings_store.h"

namespace pressomat::fltk_view {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Keys as the fake desktop keeps them; a hook runs before each key query,
// where a test lets the query take in what the user did meanwhile.
class ScriptedBackend final : public DesktopBackend {
 public:
  FakeDesktopInput keys;
  std::function<void(std::int32_t virtualKey)> beforeQuery;

  // The query under way takes in a press of `virtualKey`, as a real backend
  // takes the events that wait.
  void takeInPress(std::int32_t virtualKey) {
    keys.press(virtualKey);
    tookInput();
  }

  std::optional<KeyState> GetAsyncKeyState(std::int32_t virtualKey) override {
    if (beforeQuery) beforeQuery(virtualKey);
    return keys.GetAsyncKeyState(virtualKey);
  }
  std::optional<ScreenPoint> GetCursorPos() override { return keys.GetCursorPos(); }
  bool mouse_event(std::int32_t flags, std::int32_t dx, std::int32_t dy, std::int32_t data,
                   std::uintptr_t extraInfo) override {
    ++eventsHeldBack;
    return keys.mouse_event(flags, dx, dy, data, extraInfo);
  }
  // Events that a backend which batches them would still hold back.
  int eventsHeldBack = 0;
  void sendQueued() override { eventsHeldBack = 0; }
  bool Sleep(std::int32_t milliseconds) override { return keys.Sleep(milliseconds); }
  bool ShellExecuteA(const std::string& file, std::int32_t show) override {
    return keys.ShellExecuteA(file, show);
  }

  // Whether a grabbed mouse is being passed on.
  bool passingMouseOn = false;
  bool needsEventsBetweenTicks() const override { return passingMouseOn; }

  int eventDescriptor() const override { return -1; }
  void processEvents() override {}
  bool hasQueuedEvents() const override { return false; }
  void onInput(std::function<void()>) override {}
  void setClickWhileHeldButtons(const std::vector<int>&) override {}
  void letGoOfEverything() override {}
};

// Runs FLTK's loop until `done` holds or `limit` has passed.
void runUntil(const std::function<bool()>& done, Clock::duration limit) {
  const auto end = Clock::now() + limit;
  while (!done() && Clock::now() < end) {
    Fl::wait(std::chrono::duration<double>(end - Clock::now()).count());
  }
}

void runFor(Clock::duration span) {
  runUntil([] { return false; }, span);
}

int ticksIn(const FakeDesktopInput& keys) {
  // Each running tick asks for Scroll Lock first.
  int ticks = 0;
  for (const auto& r : keys.recordsOf(FakeDesktopInput::Call::GetAsyncKeyState)) {
    ticks += r.value == vk::kScroll ? 1 : 0;
  }
  return ticks;
}

class Timer1Test : public ::testing::Test {
 protected:
  // Started in "Auto-Click On/Off" for the left button, nothing latched:
  // no tick can click until the user presses it.
  Timer1Test() {
    WindowModel& model = form_.model();
    model.chkButton(buttonLeft)->setValue(1);
    model.optSetting(modeAutoOnOff)->select();
    model.hsDelay().setValue(100);
    model.chkStart().setValue(1);
  }

  Timer1 timer1() {
    return Timer1(form_, desktop_, [this](bool on) { takesEventsAsTheyCome_ = on; });
  }

  ScriptedBackend desktop_;
  std::optional<bool> takesEventsAsTheyCome_;
  FakePlatformServices platform_;
  MemorySettingsStore store_;
  formAutoClick form_{desktop_, platform_, store_};
};

TEST_F(Timer1Test, RestsWhileNoTickCanClick) {
  Timer1 timer = timer1();
  timer.start();
  runUntil([&] { return ticksIn(desktop_.keys) > 0; }, 2s);
  runFor(150ms);  // ten are due
  EXPECT_EQ(ticksIn(desktop_.keys), 1) << "the first tick found that it may rest";
}

TEST_F(Timer1Test, APressTakenAfterItsButtonWasSampledIsReadByTheNextTick) {
  // The user presses the left button just after the first tick sampled it;
  // the right button's query takes that press in.
  bool pressed = false;
  desktop_.beforeQuery = [&](std::int32_t key) {
    if (key == vk::kRButton && !pressed) {
      pressed = true;
      desktop_.takeInPress(vk::kLButton);
    }
  };
  Timer1 timer = timer1();
  timer.start();
  runUntil([&] { return pressed; }, 2s);
  runFor(150ms);
  ASSERT_TRUE(pressed);
  EXPECT_GE(ticksIn(desktop_.keys), 2) << "it rested on the stale sample";
  const auto flags = desktop_.keys.mouseFlags();
  ASSERT_FALSE(flags.empty()) << "the press was lost to the rest";
  EXPECT_EQ(flags.front(), mouse_flag::kLeftDown) << "the press latched the left button";
}

TEST_F(Timer1Test, EachTicksEventsAreSentWhenTheTickEnds) {
  // The left button latched at delay 0: every tick clicks.
  form_.model().hsDelay().setValue(0);
  desktop_.keys.press(vk::kLButton);
  Timer1 timer = timer1();
  timer.start();
  for (const std::size_t clicks : {2u, 6u}) {
    runUntil([&] { return desktop_.keys.mouseFlags().size() >= clicks; }, 2s);
    ASSERT_GE(desktop_.keys.mouseFlags().size(), clicks);
    EXPECT_EQ(desktop_.eventsHeldBack, 0) << "a tick ended with its clicks held back";
  }
}

TEST_F(Timer1Test, EventsAreTakenAsTheyComeOnlyWhileItRestsOrTheDesktopNeedsThem) {
  Timer1 timer = timer1();
  timer.start();
  runUntil([&] { return ticksIn(desktop_.keys) > 0; }, 2s);
  EXPECT_EQ(takesEventsAsTheyCome_, true) << "resting: only input wakes it";

  // The left button latched at delay 0: the ticks read every event anyway.
  form_.model().hsDelay().setValue(0);
  desktop_.keys.press(vk::kLButton);
  runUntil([&] { return desktop_.keys.mouseFlags().size() >= 4; }, 2s);
  ASSERT_GE(desktop_.keys.mouseFlags().size(), 4u);
  EXPECT_EQ(takesEventsAsTheyCome_, false) << "ticking";

  desktop_.passingMouseOn = true;
  runUntil([&] { return takesEventsAsTheyCome_ == true; }, 2s);
  EXPECT_EQ(takesEventsAsTheyCome_, true) << "a grabbed mouse must not wait for the ticks";
  desktop_.passingMouseOn = false;
  runUntil([&] { return takesEventsAsTheyCome_ == false; }, 2s);

  // Scroll Lock, taken in by a query, pauses: the tick that took it goes on
  // ticking, the next one rests, and only the events can wake it then.
  bool paused = false;
  desktop_.beforeQuery = [&](std::int32_t key) {
    if (key == vk::kScroll && !paused) {
      paused = true;
      desktop_.takeInPress(vk::kScroll);
    }
  };
  runUntil([&] { return paused; }, 2s);
  runFor(100ms);
  const int ticksRested = ticksIn(desktop_.keys);
  runFor(100ms);
  ASSERT_EQ(ticksIn(desktop_.keys), ticksRested) << "paused, it rests";
  EXPECT_EQ(takesEventsAsTheyCome_, true) << "resting, only input wakes it";
}

// The beat hears which ticks clicked: after a click that came late, the
// next one comes a whole period after it, not early on the old beat.
TEST_F(Timer1Test, AClickThatCameLateMovesTheBeat) {
  form_.model().hsDelay().setValue(0);  // every tick clicks once latched
  desktop_.keys.press(vk::kLButton);    // the first tick latches it
  std::vector<TickTimer::Time> ticks;
  desktop_.beforeQuery = [&](std::int32_t key) {
    if (key == vk::kScroll) ticks.push_back(TickTimer::now());
  };
  constexpr std::size_t kLate = 3;
  constexpr auto kLateness = 8ms;
  Timer1 timer = timer1();
  timer.start();
  const auto end = Clock::now() + 2s;
  while (ticks.size() < kLate + 2 && Clock::now() < end) {
    if (ticks.size() == kLate) {
      // The next tick is due no later than a period after this one ran:
      // hold the loop up past that.
      const auto lateWake = ticks.back() + ClickEngine::kTickMs * 1ms + kLateness;
      while (TickTimer::now() < lateWake) std::this_thread::sleep_for(lateWake - TickTimer::now());
    }
    Fl::wait(0.1);
  }
  ASSERT_EQ(ticks.size(), kLate + 2);
  ASSERT_GE(desktop_.keys.mouseFlags().size(), 2 * (kLate + 1)) << "each tick clicked";
  // The late tick's queries follow its wake by microseconds; on the old
  // beat the next tick came about `kLateness` early.
  const auto period = ticks[kLate + 1] - ticks[kLate];
  EXPECT_GE(period, ClickEngine::kTickMs * 1ms - kLateness / 2);
}

}  // namespace
}  // namespace pressomat::fltk_view
