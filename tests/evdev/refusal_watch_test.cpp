// Which device nodes plugged in later are reported as refused: those udev
// has not opened to us a while after they came, once each.
#include "desktop/evdev/refusal_watch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pressomat::evdev {
namespace {

using std::chrono::milliseconds;
using Nodes = std::vector<std::string>;
constexpr const char* kMouse = "/dev/input/event7";
constexpr const char* kPad = "/dev/input/event8";

TEST(RefusalWatch, ReportsANodeStillRefusedAfterTheGraceOnce) {
  struct Event {
    enum { refused, resolved } kind;
    const char* node;
    int atMs;
  };
  struct Case {
    const char* name;
    std::vector<Event> events;
    int nowMs;
    Nodes due;
  } cases[] = {
      {"nothing refused", {}, 5000, {}},
      {"refused just now: udev may not have given it its group yet",
       {{Event::refused, kMouse, 0}},
       1999,
       {}},
      {"still refused after the grace", {{Event::refused, kMouse, 0}}, 2000, {kMouse}},
      {"refused again on each change: the first refusal counts",
       {{Event::refused, kMouse, 0}, {Event::refused, kMouse, 1500}},
       2000,
       {kMouse}},
      {"opened once udev was done",
       {{Event::refused, kMouse, 0}, {Event::resolved, kMouse, 20}},
       5000,
       {}},
      {"each node on its own",
       {{Event::refused, kMouse, 0}, {Event::refused, kPad, 1000}, {Event::resolved, kMouse, 10}},
       3000,
       {kPad}},
  };
  const RefusalWatch::Clock::time_point start{milliseconds(10000)};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RefusalWatch watch;
    for (const Event& e : c.events) {
      if (e.kind == Event::refused) {
        watch.refused(e.node, start + milliseconds(e.atMs));
      } else {
        watch.resolved(e.node);
      }
    }
    EXPECT_EQ(watch.dueReports(start + milliseconds(c.nowMs)), c.due);
    EXPECT_EQ(watch.dueReports(start + milliseconds(c.nowMs)), Nodes{}) << "reported once";
  }
}

TEST(RefusalWatch, TellsWhenToLookAgain) {
  RefusalWatch watch;
  const RefusalWatch::Clock::time_point start{milliseconds(10000)};
  EXPECT_EQ(watch.nextCheck(start), std::nullopt);
  watch.refused(kMouse, start);
  EXPECT_EQ(watch.nextCheck(start + milliseconds(500)), milliseconds(1500));
  EXPECT_EQ(watch.dueReports(start + milliseconds(2000)), Nodes{kMouse});
  EXPECT_EQ(watch.nextCheck(start + milliseconds(2000)), std::nullopt) << "reported already";
  watch.resolved(kMouse);
  watch.refused(kMouse, start + milliseconds(9000));
  EXPECT_EQ(watch.dueReports(start + milliseconds(11000)), Nodes{kMouse})
      << "plugged in again, refused again";
}

}  // namespace
}  // namespace pressomat::evdev
