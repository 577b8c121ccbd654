// What the button watch takes for the user's hold of a button: the
// system's state at the start, until the hand or an event that ends it is
// seen, then the hand alone.
#include "desktop/win32/hand_hold.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace pressomat::win32 {
namespace {

// Events as words: "H+"/"H-" the hand's press and release, "C+"/"C-" a
// re-click of ours, "I+"/"I-" any other injected press and release (a
// click of ours, another program's).
HandHold follow(bool systemHoldsAtStart, const std::string& script) {
  HandHold hold = holdAtStart(systemHoldsAtStart);
  std::istringstream words(script);
  std::string word;
  while (words >> word) {
    const HookedButtonEvent event{word[1] == '+', word[0] != 'H', word[0] == 'C'};
    hold = holdAfter(hold, event);
  }
  return hold;
}

TEST(HandHold, FollowsTheHandFromTheSystemsStateAtTheStart) {
  struct Case {
    const char* what;
    bool systemHoldsAtStart;
    const char* events;
    bool held;
  };
  const Case cases[] = {
      {"up at the start", false, "", false},
      {"held before the start", true, "", true},
      {"held before the start, re-clicked", true, "C- C+ C- C+", true},
      {"held before the start, then let go", true, "C- C+ H-", false},
      {"a click of ours on its way at the start", true, "I-", false},
      {"held before the start, another click's press and release", true, "I+ I-", false},
      {"pressed after the start", false, "H+", true},
      {"pressed after the start, re-clicked, let go", false, "H+ C- C+ H-", false},
      {"pressed after the start, another program's click", false, "H+ I+ I-", true},
      {"held before the start, pressed again after its release", true, "H- H+ I-", true},
      {"up at the start, clicks of ours", false, "I+ I- I+", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(isHeld(follow(c.systemHoldsAtStart, c.events)), c.held);
  }
}

}  // namespace
}  // namespace pressomat::win32
