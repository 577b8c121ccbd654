// What the desktop does about libinput's debouncing, from what was found
// out at start.
#include "desktop/evdev/libinput_outlook.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace pressomat::evdev {
namespace {

using std::chrono::seconds;
using Time = LibinputFindings::Time;

TEST(LibinputOutlook, PacesAndDebouncesWhereLibinputWouldNotOrMightNot) {
  const Time start{seconds(1'700'000'000)};
  const Time before = start - seconds(3600), after = start + seconds(5);
  const LibinputVersion v1_22{1, 22, 1}, v1_29_1{1, 29, 1}, v1_29_2{1, 29, 2}, v1_30{1, 30, 0},
      v1_11{1, 11, 3};
  struct Case {
    const char* name;
    LibinputFindings found;
    Debouncing expected;  // pace the virtual mouse, pace copies, debounce copies
  } cases[] = {
      {"nothing found", {}, {true, true, true}},
      {"1.29.2 debounces no virtual device",
       {true, v1_29_2, start, std::nullopt},
       {false, false, true}},
      {"nor does 1.30, quirks or not", {true, v1_30, start, before}, {false, false, true}},
      {"1.29.1 with our quirks read", {true, v1_29_1, start, before}, {false, true, false}},
      {"1.22 with our quirks read", {true, v1_22, start, before}, {false, true, false}},
      {"1.22, quirks put in place after the compositor started",
       {true, v1_22, start, after},
       {true, true, false}},
      {"1.22 without our quirks", {true, v1_22, start, std::nullopt}, {true, true, false}},
      {"1.22, the compositor's start unknown",
       {true, v1_22, std::nullopt, before},
       {true, true, false}},
      {"quirks read, the version unknown",
       {true, std::nullopt, start, before},
       {false, true, true}},
      {"quirks put in place after the start, the version unknown",
       {true, std::nullopt, start, after},
       {true, true, true}},
      {"the compositor was not seen to run libinput",
       {false, std::nullopt, start, before},
       {true, true, true}},
      {"a version found without libinput counts for nothing",
       {false, v1_30, start, before},
       {true, true, true}},
      {"a libinput older than quirks files", {true, v1_11, start, before}, {true, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Debouncing d = LibinputOutlook(c.found).debouncing();
    EXPECT_EQ(d.paceVirtualMouse, c.expected.paceVirtualMouse);
    EXPECT_EQ(d.paceCopies, c.expected.paceCopies);
    EXPECT_EQ(d.debounceCopies, c.expected.debounceCopies);
  }
}

TEST(LibinputOutlook, ReadsTheUpstreamVersionOfAPackage) {
  struct Case {
    std::string package;
    std::optional<LibinputVersion> expected;
  } cases[] = {
      {"1.22.1-1", LibinputVersion{1, 22, 1}},
      {"1.29.2-1", LibinputVersion{1, 29, 2}},
      {"1.25.0-1ubuntu3", LibinputVersion{1, 25, 0}},
      {"1:1.30.0-2", LibinputVersion{1, 30, 0}},
      {"1.29.901-1", LibinputVersion{1, 29, 901}},
      {"1.26", LibinputVersion{1, 26, 0}},
      {"1.20.0+git20220113-1", LibinputVersion{1, 20, 0}},
      {"", std::nullopt},
      {"none", std::nullopt},
      {"1", std::nullopt},
      {"1.x", std::nullopt},
      {"1.22.", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.package);
    EXPECT_EQ(upstreamVersion(c.package), c.expected);
  }
}

}  // namespace
}  // namespace pressomat::evdev
