// When a press may follow a release of the same button on the same device.
#include "desktop/evdev/button_pace.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <utility>
#include <vector>

namespace pressomat::evdev {
namespace {

using std::chrono::milliseconds;
constexpr int kVirtual = -1, kCopy = 3;

TEST(ButtonPace, APressWaitsUntilLibinputHasLetTheSameButtonsReleaseThrough) {
  struct Sent {
    int output, code;
    bool press;
    int atMs;
  };
  struct Case {
    const char* name;
    std::vector<Sent> sent;
    int output, code;
    int dueMs;  // -1: at once
  } cases[] = {
      {"nothing sent yet", {}, kVirtual, BTN_LEFT, -1},
      {"a press alone holds nothing back", {{kVirtual, BTN_LEFT, true, 0}}, kVirtual, BTN_LEFT, -1},
      {"a click: the next press after its release",
       {{kVirtual, BTN_LEFT, true, 0}, {kVirtual, BTN_LEFT, false, 0}},
       kVirtual,
       BTN_LEFT,
       26},
      {"a re-click: the press after the release",
       {{kCopy, BTN_LEFT, false, 100}},
       kCopy,
       BTN_LEFT,
       126},
      {"the last release counts",
       {{kCopy, BTN_LEFT, false, 100}, {kCopy, BTN_LEFT, false, 300}},
       kCopy,
       BTN_LEFT,
       326},
      {"another button is not held back",
       {{kVirtual, BTN_LEFT, false, 0}},
       kVirtual,
       BTN_RIGHT,
       -1},
      {"another device is not held back", {{kVirtual, BTN_LEFT, false, 0}}, kCopy, BTN_LEFT, -1},
  };
  const ButtonPace::Clock::time_point start{milliseconds(1000)};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ButtonPace pace;
    for (const Sent& s : c.sent) pace.sent(s.output, s.code, s.press, start + milliseconds(s.atMs));
    const auto due = pace.pressDue(c.output, c.code);
    if (c.dueMs < 0) {
      EXPECT_LE(due, start);
    } else {
      EXPECT_EQ(due, start + milliseconds(c.dueMs));
    }
  }
}

TEST(ButtonPace, AnOutputForgottenStartsAfresh) {
  ButtonPace pace;
  const ButtonPace::Clock::time_point at{milliseconds(1000)};
  pace.sent(kCopy, BTN_LEFT, false, at);
  pace.sent(kVirtual, BTN_LEFT, false, at);
  pace.forget(kCopy);
  EXPECT_LE(pace.pressDue(kCopy, BTN_LEFT), at);
  EXPECT_EQ(pace.pressDue(kVirtual, BTN_LEFT), at + ButtonPace::kReleaseToPress);
}

TEST(ButtonPace, AnOutputLibinputLeavesAloneIsNotPaced) {
  const ButtonPace::Clock::time_point at{milliseconds(1000)};
  constexpr int kOtherCopy = 4;
  struct Case {
    const char* name;
    bool byDefault;
    std::vector<std::pair<int, bool>> told;
    bool virtualPaced, copyPaced, otherCopyPaced;
  } cases[] = {
      {"all paced unless told", true, {}, true, true, true},
      {"the virtual mouse let through", true, {{kVirtual, false}}, false, true, true},
      {"copies let through, the virtual mouse paced",
       false,
       {{kVirtual, true}},
       true,
       false,
       false},
      {"one output paced again", true, {{kCopy, false}, {kCopy, true}}, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ButtonPace pace(c.byDefault);
    for (const auto& [output, paced] : c.told) pace.setPaced(output, paced);
    for (int output : {kVirtual, kCopy, kOtherCopy}) pace.sent(output, BTN_LEFT, false, at);
    // Due 26 ms after the release, or at once.
    const auto pacedAfterRelease = [&](int output) {
      const auto due = pace.pressDue(output, BTN_LEFT);
      EXPECT_TRUE(due <= at || due == at + ButtonPace::kReleaseToPress) << output;
      return due > at;
    };
    EXPECT_EQ(pacedAfterRelease(kVirtual), c.virtualPaced);
    EXPECT_EQ(pacedAfterRelease(kCopy), c.copyPaced);
    EXPECT_EQ(pacedAfterRelease(kOtherCopy), c.otherCopyPaced);
  }
}

}  // namespace
}  // namespace pressomat::evdev
