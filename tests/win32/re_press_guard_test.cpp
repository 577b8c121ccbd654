// Which of our presses the Windows desktop ends again at once: only the
// re-press of a button the user has let go of, never the press of a click
// of our own, whatever the user's hand does around it.
#include "desktop/win32/re_press_guard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

namespace pressomat::win32 {
namespace {

// What we send to one button, in order, as words: "R" a release; "P+" a
// press while the user holds the button, "P-" one while the user does not;
// a press that must be released again at once ends in "!".
std::string endedPresses(RePressGuard& guard, std::size_t button, const std::string& script) {
  std::istringstream words(script);
  std::string word, result;
  while (words >> word) {
    if (word == "R") {
      guard.released(button);
      result += "R ";
      continue;
    }
    const bool userHolds = word.substr(0, 2) == "P+";
    result += word.substr(0, 2) + (guard.pressedNeedsRelease(button, userHolds) ? "! " : " ");
  }
  if (!result.empty()) result.pop_back();
  return result;
}

TEST(RePressGuard, EndsOnlyTheRePressOfAButtonTheUserLetGoOf) {
  struct Case {
    const char* what;
    const char* script;  // with the presses that must be ended marked
  };
  const Case cases[] = {
      {"auto-clicks, the user's hand away", "P- R P- R P- R"},
      {"auto-clicks, the first while the user still holds the latching press", "P+ R P- R P- R"},
      {"auto-clicks while the user holds the button throughout", "P+ R P+ R"},
      {"re-clicks of a held button", "R P+ R P+ R P+"},
      {"a re-click after the user let go", "R P+ R P-!"},
      {"the user let go before our release", "R P-!"},
      {"a doubled re-click held throughout", "R P+ R P+"},
      {"a doubled re-click let go in the pause: the second is a click of ours", "R P+ P- R"},
      {"a doubled re-click let go just before its second press", "R P+ R P-!"},
      {"auto-clicks after an ended re-press", "R P-! P- R P- R"},
      {"re-clicks again after auto-clicks", "P- R R P+ R P-!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RePressGuard guard;
    std::string unmarked = c.script;
    unmarked.erase(std::remove(unmarked.begin(), unmarked.end(), '!'), unmarked.end());
    EXPECT_EQ(endedPresses(guard, 0, unmarked), c.script);
  }
}

TEST(RePressGuard, KeepsEachButtonApart) {
  RePressGuard guard;
  endedPresses(guard, 0, "R");  // a re-click's release of the left button
  EXPECT_EQ(endedPresses(guard, 2, "P- R"), "P- R") << "the right button's own click";
  EXPECT_EQ(endedPresses(guard, 1, "P-"), "P-") << "the middle button's own click";
  EXPECT_EQ(endedPresses(guard, 0, "P-"), "P-!") << "the left re-press still pending";
}

TEST(RePressGuard, IgnoresButtonsItDoesNotKnow) {
  RePressGuard guard;
  guard.released(RePressGuard::kButtons);
  EXPECT_FALSE(guard.pressedNeedsRelease(RePressGuard::kButtons, false));
  EXPECT_EQ(endedPresses(guard, 0, "P- R"), "P- R");
}

}  // namespace
}  // namespace pressomat::win32
