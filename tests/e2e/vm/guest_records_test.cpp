// The readers of the guest's records, on small samples of each record.
#include "tests/e2e/vm/guest_records.h"

#include <gtest/gtest.h>

namespace pressomat::vm {
namespace {

TEST(GuestRecords, ClientRecordTakesPointerButtonsAndMotionAndNothingElse) {
  const std::string wev =
      "[14:      wl_pointer] enter: serial: 0; surface: 3, x, y: 101.6, 101.6\n"
      "[12:     wl_keyboard] enter: serial: 5; surface: 3\n"
      "[14:      wl_pointer] button: serial: 7; time: 56917; button: 272 (left), state: 1 "
      "(pressed)\n"
      "[14:      wl_pointer] frame\n"
      "[14:      wl_pointer] motion: time: 56920; x, y: 103.97, 103.35\n"
      "[14:      wl_pointer] button: serial: 8; time: 57034; button: 273 (right), state: 0 "
      "(released)\n";
  const ClientRecord record = parseClientRecord(wev);
  const std::vector<ButtonEvent> expected = {{56917000, 272, true, {}}, {57034000, 273, false, {}}};
  EXPECT_EQ(record.buttons, expected);
  EXPECT_EQ(record.motionUs, std::vector<long long>{56920000});
}

TEST(GuestRecords, ClientRecordTakesEachEventOnceWhenTheClientHoldsTwoPointers) {
  const std::string wev =
      "[14:      wl_pointer] button: serial: 195; time: 224847; button: 272 (left), state: 1 "
      "(pressed)\n"
      "[14:      wl_pointer] frame\n"
      "[17:      wl_pointer] button: serial: 195; time: 224847; button: 272 (left), state: 1 "
      "(pressed)\n"
      "[14:      wl_pointer] motion: time: 224850; x, y: 1.5, 2.5\n"
      "[17:      wl_pointer] motion: time: 224850; x, y: 1.5, 2.5\n"
      "[14:      wl_pointer] motion: time: 224850; x, y: 3.5, 2.5\n"
      "[17:      wl_pointer] motion: time: 224850; x, y: 3.5, 2.5\n"
      "[14:      wl_pointer] button: serial: 196; time: 224969; button: 272 (left), state: 0 "
      "(released)\n";
  const ClientRecord record = parseClientRecord(wev);
  const std::vector<ButtonEvent> expected = {{224847000, 272, true, {}},
                                             {224969000, 272, false, {}}};
  EXPECT_EQ(record.buttons, expected);
  // Two moves within one millisecond are two moves.
  EXPECT_EQ(record.motionUs, (std::vector<long long>{224850000, 224850000}));
}

TEST(GuestRecords, ProgramDevicesRecordKnowsTheVirtualMouseAndDrops) {
  const std::string log =
      "0 /dev/input/event4 opened hand\n"
      "0 /dev/input/event3 opened Pressomat! virtual mouse\n"
      "77627470 /dev/input/event4 272 1\n"
      "77634757 /dev/input/event3 273 0\n"
      "77634800 /dev/input/event4 dropped\n";
  const ProgramDevicesRecord record = parseProgramDevicesRecord(log);
  EXPECT_EQ(record.virtualMice, std::vector<std::string>{"/dev/input/event3"});
  EXPECT_EQ(record.droppedOn, std::vector<std::string>{"/dev/input/event4"});
  const std::vector<ButtonEvent> expected = {{77627470, 272, true, "/dev/input/event4"},
                                             {77634757, 273, false, "/dev/input/event3"}};
  EXPECT_EQ(record.buttons, expected);
}

TEST(GuestRecords, HandsRecordFindsMarksAndCountsPressesBeforeATime) {
  const HandsRecord hands = parseHandsRecord(
      "100 mouse hand\n"
      "200 press hand left\n"
      "300 mark holding\n"
      "400 press second left\n"
      "500 press hand right\n");
  EXPECT_EQ(hands.markUs("holding"), 300);
  EXPECT_EQ(hands.markUs("absent"), std::nullopt);
  struct Case {
    const char* code;
    long long from, until;
    int presses;
  } cases[] = {{"left", 0, 1000, 2},   {"left", 0, 300, 1},   {"left", 0, 200, 0},
               {"left", 300, 1000, 1}, {"left", 201, 400, 0}, {"right", 0, 1000, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " from " + std::to_string(c.from) + " until " +
                 std::to_string(c.until));
    EXPECT_EQ(hands.presses(c.code, c.from, c.until), c.presses);
  }
}

TEST(GuestRecords, ReClicksAreAReleaseFollowedByAPressOnTheSameDevice) {
  const std::vector<ButtonEvent> events = {
      {10, 272, true, "a"},                          // the user's press, passed on
      {20, 272, false, "a"},                         // a re-click
      {21, 272, true, "a"},  {30, 272, false, "b"},  // a release on another device in between
      {40, 273, false, "a"},                         // another button: not a re-click of the left
      {41, 272, true, "a"},  {50, 272, false, "a"},  // the user's let-go: no press follows
  };
  const std::vector<ReClick> found = reClicks(events);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].releaseUs, 20);
  EXPECT_EQ(found[0].pressUs, 21);
  EXPECT_EQ(countPresses(events, 272), 3);
  EXPECT_EQ(countPresses(events, 272, false), 3);
  EXPECT_EQ(countPresses(events, 272, true, 11, 41), 1) << "from 11 until before 41";
  EXPECT_EQ(countPresses(events, 272, false, 20, 51), 3);
}

TEST(GuestRecords, QuirksRecordGivesEachDeviceItsOwnQuirks) {
  const std::string record =
      "== /dev/input/event3 Pressomat! virtual mouse\n"
      "ModelBouncingKeys=1\n"
      "== /dev/input/event1 hand\n"
      "== /dev/input/event4 hand\n"
      "AttrSizeHint=10x10\n"
      "ModelBouncingKeys=0\n";
  const std::vector<DeviceQuirks> expected = {
      {"/dev/input/event3", "Pressomat! virtual mouse", {"ModelBouncingKeys=1"}},
      {"/dev/input/event1", "hand", {}},
      {"/dev/input/event4", "hand", {"AttrSizeHint=10x10", "ModelBouncingKeys=0"}}};
  EXPECT_EQ(parseQuirksRecord(record), expected);
}

TEST(GuestRecords, LibinputEventsTakeDevicesAndButtonsInOrder) {
  const std::string record =
      "libinput version: 1.22.1\n"
      "event4  - hand: is tagged by udev as: Mouse\n"
      "-event0   DEVICE_ADDED            AT Translated Set 2 keyboard      seat0 default group1  "
      "cap:k\n"
      "-event4   DEVICE_ADDED            hand                              seat0 default group5  "
      "cap:p left scroll-nat scroll-button\n"
      "   1: event4  - debounce state: DEBOUNCE_STATE_IS_UP → DEBOUNCE_EVENT_PRESS\n"
      " event4   POINTER_BUTTON          +1.914s\tBTN_LEFT (272) pressed, seat count: 1\n"
      "-event4   POINTER_MOTION          +1.920s\t  1.00/  0.00 ( +1.00/ +0.00)\n"
      "-event3   DEVICE_REMOVED          Pressomat! virtual mouse          seat0 default group4  "
      "cap:p\n"
      " event1   POINTER_BUTTON          +4.782s\tBTN_RIGHT (273) released, seat count: 0\n";
  using K = LibinputEvent::Kind;
  const std::vector<LibinputEvent> expected = {
      {K::added, "/dev/input/event0", "AT Translated Set 2 keyboard", false},
      {K::added, "/dev/input/event4", "hand", true},
      {K::button, "/dev/input/event4", {}, false, 272, true, 1},
      {K::removed, "/dev/input/event3", "Pressomat! virtual mouse", true},
      {K::button, "/dev/input/event1", {}, false, 273, false, 0}};
  EXPECT_EQ(parseLibinputEvents(record), expected);
}

// From a loaded guest: the program's click went down 2 ms before the user's
// unlatching press, and its release was held back until the user let go.
// The client saw one press for the two.
TEST(GuestRecords, HoldsThatOverlapOnTheSeatMergeIntoOnePress) {
  const HandsRecord hands = parseHandsRecord(
      "97526104 mark unlatch\n"
      "97526369 press hand left\n"
      "97777754 release hand left\n"
      "98000000 press hand right\n"
      "98100000 release hand right\n");
  EXPECT_EQ(hands.holds("left"), (std::vector<Hold>{{97526369, 97777754}}));
  const std::vector<ButtonEvent> program = {{97495992, 272, true, "/dev/input/event3"},
                                            {97496596, 272, false, "/dev/input/event3"},
                                            {97524452, 272, true, "/dev/input/event3"},
                                            {97778757, 272, false, "/dev/input/event3"},
                                            {97800000, 272, true, "/dev/input/event3"}};
  const std::vector<Hold> ours = holds(program, 272);
  EXPECT_EQ(ours,
            (std::vector<Hold>{{97495992, 97496596}, {97524452, 97778757}, {97800000, kNever}}));
  EXPECT_EQ(pressesMerged(hands.holds("left"), ours), 1);
  EXPECT_EQ(pressesMerged(hands.holds("right"), holds(program, 273)), 0)
      << "another button never merges";
  // Holds that only touch do not overlap: the seat was free again.
  EXPECT_EQ(pressesMerged({{10, 20}}, {{20, 30}, {0, 10}}), 0);
  EXPECT_EQ(pressesMerged({{10, 100}}, {{20, 30}, {40, 50}}), 2)
      << "each press of ours inside the user's hold is swallowed";
}

// The hands mark "two" at 263 117.6 ms and press at once; the client
// stamps that press 263 117 ms, before the mark. The press belongs to the
// stretch the mark begins, with its release, not half to each stretch.
TEST(GuestRecords, TheClientsEventsInAMarksOwnMillisecondBelongToTheStretchItBegins) {
  const ClientRecord client = parseClientRecord(
      "[14:      wl_pointer] button: serial: 40; time: 261000; button: 272 (left), state: 0 "
      "(released)\n"
      "[14:      wl_pointer] button: serial: 41; time: 263117; button: 272 (left), state: 1 "
      "(pressed)\n"
      "[14:      wl_pointer] button: serial: 42; time: 264650; button: 272 (left), state: 0 "
      "(released)\n"
      "[14:      wl_pointer] button: serial: 43; time: 265450; button: 272 (left), state: 1 "
      "(pressed)\n");
  const long long two = 263117600, plugged = 265450900;
  struct Case {
    const char* stretch;
    long long fromUs, untilUs;
    int presses, releases;
  };
  for (const Case& c : {Case{"before two", 0, two, 0, 1}, Case{"two", two, plugged, 1, 1},
                        Case{"from plugged", plugged, kNever, 1, 0}}) {
    SCOPED_TRACE(c.stretch);
    EXPECT_EQ(countClientPresses(client, 272, true, c.fromUs, c.untilUs), c.presses);
    EXPECT_EQ(countClientPresses(client, 272, false, c.fromUs, c.untilUs), c.releases);
  }
}

}  // namespace
}  // namespace pressomat::vm
