// Which of our events the Windows desktop marks as a re-click's, for the
// hook to hold back once the user has let go: the release of the user's
// hold and the re-press right after it, never a click of our own.
#include "desktop/win32/re_press_guard.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace pressomat::win32 {
namespace {

// What we send to one button, in order, as words: "R" a release, "P" a
// press; the guard's answer marks a re-click's event with "*".
std::string marked(RePressGuard& guard, std::size_t button, const std::string& script) {
  std::istringstream words(script);
  std::string word, result;
  while (words >> word) {
    const bool press = word[0] == 'P';
    const bool reClicks = press ? guard.pressed(button) : guard.released(button);
    result += word.substr(0, 1) + (reClicks ? "* " : " ");
  }
  if (!result.empty()) result.pop_back();
  return result;
}

std::string unmarked(std::string script) {
  std::erase(script, '*');
  return script;
}

TEST(RePressGuard, MarksOnlyTheEventsOfAReClick) {
  struct Case {
    const char* what;
    const char* script;  // with the re-click's events marked
  };
  const Case cases[] = {
      {"auto-clicks", "P R P R P R"},
      {"re-clicks of a held button", "R* P* R* P* R* P*"},
      {"a doubled re-click", "R* P* R* P*"},
      {"a re-click whose press the user's release made needless", "R*"},
      {"the next hold's re-clicks after one", "R* R* P*"},
      {"a re-click after auto-clicks", "P R R* P*"},
      {"auto-clicks after a re-click", "R* P* P R P R"},
      {"two presses in a row: the second is a click's", "R* P* P R"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RePressGuard guard;
    EXPECT_EQ(marked(guard, 0, unmarked(c.script)), c.script);
  }
}

TEST(RePressGuard, KeepsEachButtonApart) {
  RePressGuard guard;
  EXPECT_EQ(marked(guard, 0, "R"), "R*") << "a re-click's release of the left button";
  EXPECT_EQ(marked(guard, 2, "P R"), "P R") << "the right button's own click";
  EXPECT_EQ(marked(guard, 1, "P"), "P") << "the middle button's own press";
  EXPECT_EQ(marked(guard, 0, "P"), "P*") << "the left re-press still to come";
}

TEST(RePressGuard, IgnoresButtonsItDoesNotKnow) {
  RePressGuard guard;
  EXPECT_FALSE(guard.released(RePressGuard::kButtons));
  EXPECT_FALSE(guard.pressed(RePressGuard::kButtons));
  EXPECT_EQ(marked(guard, 0, "P R"), "P R");
}

// The hook's verdict, in input order: only our marked events, and only once
// the user's hand has let go.
TEST(RePressGuard, HookHoldsBackOnlyAReClickThatTheUsersReleaseOvertook) {
  struct Case {
    const char* what;
    bool injected;
    std::uintptr_t extraInfo;
    bool userHolds;
    bool heldBack;
  };
  const Case cases[] = {
      {"our re-click, the user still holding", true, kReClickTag, true, false},
      {"our re-click after the user's release", true, kReClickTag, false, true},
      {"a click of ours", true, 0, false, false},
      {"another program's event", true, 7, false, false},
      {"the user's own event, however marked", false, kReClickTag, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(holdsBack(c.injected, c.extraInfo, c.userHolds), c.heldBack);
  }
}

}  // namespace
}  // namespace pressomat::win32
