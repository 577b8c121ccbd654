// The user hears of a refused mouse hook once a run, in words that name
// the mode that cannot click and the system's reason.
#include "windows_program/view/hook_refusal_notice.h"

#include <gtest/gtest.h>

namespace pressomat::win32 {
namespace {

TEST(HookRefusalNotice, TellsTheFirstRefusalOnlyWithTheModeAndTheReason) {
  HookRefusalNotice notice;
  const auto first = notice.refused("error 5: Access is denied.");
  ASSERT_TRUE(first.has_value());
  EXPECT_NE(first->find("Click while button is down"), std::string::npos) << *first;
  EXPECT_NE(first->find("error 5: Access is denied."), std::string::npos) << *first;
  EXPECT_FALSE(notice.refused("error 5: Access is denied.").has_value()) << "told twice";
  EXPECT_FALSE(notice.refused("error 1428: another reason").has_value()) << "told twice";
}

}  // namespace
}  // namespace pressomat::win32
