#include "desktop/held_back_clicks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pressomat {
namespace {

using Verdict = HeldBackClicks::Verdict;

// One step of a story: the user's hand, one of our events, or the desktop
// sending what is due.
struct Step {
  enum Kind {
    userPresses,         // on a mouse we do not pass on
    userPressesGrabbed,  // on a mouse we pass on ourselves
    userLetsGo,
    ourPress,
    ourRelease,
    sendDue,  // the desktop sends the waiting clicks it may, in order
    drop,     // the engine drops the button's waiting click
  } kind;
  ButtonIndex button = buttonLeft;
  Verdict expected = Verdict::send;  // for ourPress and ourRelease
};

Step userPresses(ButtonIndex b = buttonLeft) { return {Step::userPresses, b}; }
Step userPressesGrabbed(ButtonIndex b = buttonLeft) { return {Step::userPressesGrabbed, b}; }
Step userLetsGo(ButtonIndex b = buttonLeft) { return {Step::userLetsGo, b}; }
Step press(Verdict v, ButtonIndex b = buttonLeft) { return {Step::ourPress, b, v}; }
Step release(Verdict v, ButtonIndex b = buttonLeft) { return {Step::ourRelease, b, v}; }
Step sendDue() { return {Step::sendDue}; }
Step drop(ButtonIndex b = buttonLeft) { return {Step::drop, b}; }

struct Story {
  std::string name;
  std::vector<Step> steps;
  // What the desktop sent late, button by button in order.
  std::vector<ButtonIndex> sentLate;
  HeldBackTally tally;
};

const char* nameOf(Verdict v) {
  switch (v) {
    case Verdict::send: return "send";
    case Verdict::wait: return "wait";
    case Verdict::drop: return "drop";
  }
  return "?";
}

TEST(HeldBackClicks, Stories) {
  constexpr auto send = Verdict::send, wait = Verdict::wait, no = Verdict::drop;
  const Story stories[] = {
      {"a click of a free button goes at once",
       {press(send), release(send), sendDue()},
       {},
       {}},
      {"the latching press: its click waits and goes when the user lets go",
       {userPresses(), press(wait), release(wait), sendDue(), userLetsGo(), sendDue(), sendDue()},
       {buttonLeft},
       {{1, 0, 0}, {1, 0, 0}}},
      {"a long hold ends in one click, not a burst",
       {userPresses(), press(wait), release(wait), press(no), release(no), press(no), release(no),
        userLetsGo(), sendDue()},
       {buttonLeft},
       {{3, 0, 0}, {1, 0, 0}}},
      {"a dropped click does not go when the user lets go",
       {userPresses(), press(wait), release(wait), drop(), userLetsGo(), sendDue()},
       {},
       {{1, 0, 0}, {}}},
      {"a click not yet sent although its button is free goes first, alone",
       {userPresses(), press(wait), release(wait), userLetsGo(), press(no), release(no), sendDue(),
        press(send), release(send)},
       {buttonLeft},
       {{2, 0, 0}, {1, 0, 0}}},
      {"a mouse we pass on ourselves does not block our click",
       {userPressesGrabbed(), press(send), release(send), sendDue()},
       {},
       {}},
      {"a re-click's press goes while the user holds the button",
       {userPressesGrabbed(), release(send), press(send), release(send), press(send)},
       {},
       {}},
      {"a re-click's press is not sent once the user let go",
       {userPressesGrabbed(), release(send), userLetsGo(), press(no), press(send), release(send)},
       {},
       {}},
      {"a re-click of a mouse not passed on is not held back",
       {userPresses(), release(send), press(send)},
       {},
       {}},
      {"each button waits on its own",
       {userPresses(buttonRight), press(send), release(send), press(wait, buttonRight),
        release(wait, buttonRight), press(send, buttonMiddle), release(send, buttonMiddle),
        sendDue(), userLetsGo(buttonRight), sendDue()},
       {buttonRight},
       {{0, 0, 1}, {0, 0, 1}}},
  };
  for (const Story& story : stories) {
    SCOPED_TRACE(story.name);
    HeldBackClicks clicks;
    HeldBackClicks::Hands hands;
    std::vector<ButtonIndex> sentLate;
    for (std::size_t i = 0; i < story.steps.size(); ++i) {
      SCOPED_TRACE("step " + std::to_string(i));
      const Step& step = story.steps[i];
      auto& hand = hands[static_cast<std::size_t>(step.button)];
      switch (step.kind) {
        case Step::userPresses: hand = {true, true}; break;
        case Step::userPressesGrabbed: hand = {true, false}; break;
        case Step::userLetsGo: hand = {}; break;
        case Step::ourPress:
        case Step::ourRelease:
          EXPECT_STREQ(nameOf(clicks.ours(step.button, step.kind == Step::ourPress, hand)),
                       nameOf(step.expected));
          break;
        case Step::sendDue:
          for (const ButtonIndex button : clicks.due(hands)) {
            sentLate.push_back(button);
            clicks.sentLater(button);
          }
          break;
        case Step::drop: clicks.drop(step.button); break;
      }
    }
    EXPECT_EQ(sentLate, story.sentLate);
    const HeldBackTally tally = clicks.take();
    EXPECT_EQ(tally.notSent, story.tally.notSent);
    EXPECT_EQ(tally.sentLater, story.tally.sentLater);
    const HeldBackTally again = clicks.take();
    EXPECT_EQ(again.notSent, (std::array<int, 3>{})) << "a tally is told once";
  }
}

TEST(HeldBackClicks, DroppingEverythingLeavesNothingToSend) {
  HeldBackClicks clicks;
  const HeldBackClicks::Hand held{true, true};
  for (const ButtonIndex b : {buttonLeft, buttonMiddle, buttonRight}) {
    EXPECT_EQ(clicks.ours(b, true, held), Verdict::wait);
    EXPECT_EQ(clicks.ours(b, false, held), Verdict::wait);
  }
  clicks.dropAll();
  EXPECT_TRUE(clicks.due(HeldBackClicks::Hands{}).empty());
  // A new click after the drop waits again: the drop forgot the old one.
  EXPECT_EQ(clicks.ours(buttonLeft, true, held), Verdict::wait);
}

}  // namespace
}  // namespace pressomat
