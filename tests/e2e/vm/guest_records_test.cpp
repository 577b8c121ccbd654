// The readers of the guest's records, on small samples of each record.
#include "tests/e2e/vm/guest_records.h"

#include <gtest/gtest.h>

namespace pressomat::vm {
namespace {

// How long after the user's press or release a press of the program's may
// come and still have been on its way.
constexpr long long kRace = 3'000;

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

  // From a guest, both buttons held: the user let go of the right button
  // between the release and the press of the left one's last re-click.
  const std::vector<ButtonEvent> two = {{303'831'103, 272, false, "a"},
                                        {303'837'271, 273, false, "a"},
                                        {303'860'455, 272, true, "a"},
                                        {303'893'229, 272, false, "a"}};
  const std::vector<ReClick> left = reClicks(two);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].pressUs, 303'860'455);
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
  EXPECT_EQ(pressesMerged(hands.holds("left"), ours, kRace), (Overlaps{.merged = 1}));
  EXPECT_EQ(pressesMerged(hands.holds("right"), holds(program, 273), kRace), Overlaps{})
      << "another button never merges";
}

// From a guest run at delay 0: the hands logged their unlatching press
// 2.7 ms after our click went down, and our release came 0.8 ms after that
// logged time. The client received both presses: the hands' press reached
// the seat after our release. Such an overlap is unsure, never merged.
TEST(GuestRecords, AnOverlapEndingSoonAfterTheUsersLoggedPressIsUnsure) {
  const HandsRecord hands = parseHandsRecord(
      "64009776 mark unlatch\n"
      "64009961 press hand left\n"
      "67011029 sleep 3000\n"
      "67011883 release hand left\n");
  const std::vector<ButtonEvent> program = {{63992436, 272, true, "/dev/input/event3"},
                                            {63992540, 272, false, "/dev/input/event3"},
                                            {64007216, 272, true, "/dev/input/event3"},
                                            {64010797, 272, false, "/dev/input/event3"}};
  EXPECT_EQ(pressesMerged(hands.holds("left"), holds(program, 272), kRace),
            (Overlaps{.unsure = 1}));
}

// None of the program's clicks may begin inside the user's hold: such a
// press is lost at the seat, and counting it as merged would excuse it.
// Only ours that began first, or so soon after the user's press that it
// was on its way, merge.
TEST(GuestRecords, OnlyOurPressesBeforeTheUsersOrRacingItMerge) {
  const std::vector<Hold> user = {{100'000, 400'000}};
  struct Case {
    const char* what;
    std::vector<Hold> ours;
    Overlaps overlaps;
  } cases[] = {
      {"ours first, the user's press inside it", {{90'000, 110'000}}, {.merged = 1}},
      {"ours first, held until after the user's release", {{99'000, 401'000}}, {.merged = 1}},
      {"ours first, let go within the race after the user's press",
       {{90'000, 102'000}},
       {.unsure = 1}},
      {"ours within the race after the user's press", {{102'000, 102'500}}, {.unsure = 1}},
      {"ours within the race, held past it", {{102'000, 150'000}}, {.merged = 1}},
      {"ours inside the hold, past the race", {{104'000, 104'500}}, {}},
      {"ours inside the hold, past the race, held long", {{104'000, 300'000}}, {}},
      {"two of ours inside the hold", {{200'000, 200'500}, {300'000, 300'500}}, {}},
      {"ours only touching the hold on either side", {{90'000, 100'000}, {400'000, 401'000}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(pressesMerged(user, c.ours, kRace), c.overlaps);
  }
}

// From a guest whose libinput debounced the virtual mouse: our click went
// down and up within a millisecond, 24 ms before the user's unlatching
// press; libinput held its release back until 25 ms after its press, so the
// seat held the button when the user's press came. One press at the client.
TEST(GuestRecords, WhereLibinputDebouncesOurReleaseComesNoSoonerThanItsBounceTime) {
  const std::vector<Hold> user = {{397'553'542, 397'815'475}};
  const std::vector<Hold> ours = {{397'529'100, 397'529'400}};
  EXPECT_EQ(pressesMerged(user, ours, kRace), Overlaps{});
  EXPECT_EQ(lastingAtLeast(ours, 25'000), (std::vector<Hold>{{397'529'100, 397'554'100}}));
  // Its release, as libinput let it go, came 0.6 ms after the hands logged
  // their press: too close to be sure of the order at the seat.
  EXPECT_EQ(pressesMerged(user, lastingAtLeast(ours, 25'000), kRace), (Overlaps{.unsure = 1}));
  EXPECT_EQ(lastingAtLeast({{0, 90'000}}, 25'000), (std::vector<Hold>{{0, 90'000}}))
      << "a longer hold stays as it was";
}

// In a grabbed stretch, the program's devices carry the user's own presses
// and releases as well as its re-clicks: a press of theirs after the
// user's release, until the user's next press, is one nobody asked for.
TEST(GuestRecords, PressesAfterLetGoAreThoseBetweenAReleaseAndTheNextPress) {
  const std::vector<Hold> hands = {{100'000, 300'000}, {500'000, 700'000}};
  const auto copy = [](long long us, bool pressed, int code = 272) {
    return ButtonEvent{us, code, pressed, "/dev/input/event5"};
  };
  struct Case {
    const char* what;
    std::vector<ButtonEvent> events;
    std::vector<long long> late;
  } cases[] = {
      {"re-clicks inside the holds, the user's presses and releases passed on",
       {copy(100'200, true), copy(150'000, false), copy(150'100, true), copy(300'300, false),
        copy(500'200, true), copy(700'300, false)},
       {}},
      {"a re-click's press on its way as the user let go",
       {copy(100'200, true), copy(299'000, false), copy(302'000, true), copy(302'100, false)},
       {}},
      {"a re-click's press after the release",
       {copy(299'000, false), copy(310'000, true)},
       {310'000}},
      {"a press after the last release", {copy(700'300, false), copy(726'000, true)}, {726'000}},
      {"another button's press", {copy(310'000, true, 273)}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(pressesAfterLetGo(c.events, 272, hands, kRace), c.late);
  }
  EXPECT_EQ(pressesAfterLetGo({copy(726'000, true)}, 272, hands, kRace, 720'000),
            std::vector<long long>{})
      << "after the stretch's end";
}

// From a loaded guest at delay 0: the program looked at the hand, was kept
// from running, and wrote its re-click's press 12.6 ms after the hands let
// go; it read the release only then, and passed it on. The right click the
// hands made at once after the release came through after both: no fault.
// Had the program read the release before its press, the right press would
// have come through first.
TEST(GuestRecords, APressIsAfterTheLetGoOnlyOnceTheProgramPassedOnTheProbe) {
  const std::vector<Hold> hands = {{350'823'516, 351'359'981}, {351'689'153, 352'275'597}};
  const auto copy = [](long long us, int code, bool pressed) {
    return ButtonEvent{us, code, pressed, "/dev/input/event4"};
  };
  const std::vector<ButtonEvent> race = {
      copy(351'291'706, 272, false), copy(351'372'609, 272, true),  copy(351'400'809, 272, false),
      copy(351'400'900, 273, true),  copy(351'460'000, 273, false), copy(351'699'663, 272, true),
      copy(352'300'000, 273, true)};
  const std::vector<Hold> learned = holdsEndingAtProbes(hands, race, 273);
  EXPECT_EQ(learned, (std::vector<Hold>{{350'823'516, 351'400'900}, {351'689'153, 352'300'000}}));
  EXPECT_EQ(pressesAfterLetGo(race, 272, learned, 0), std::vector<long long>{});
  EXPECT_EQ(reClicksInHolds(reClicks(race), 272, learned, 0).size(), 1u);
  EXPECT_EQ(pressesAfterLetGo(race, 272, hands, kRace), std::vector<long long>{351'372'609})
      << "by the hands' time alone it looks late";

  const std::vector<ButtonEvent> fault = {
      copy(351'291'706, 272, false), copy(351'360'500, 273, true), copy(351'372'609, 272, true),
      copy(351'390'000, 272, false)};
  EXPECT_EQ(pressesAfterLetGo(fault, 272, holdsEndingAtProbes(hands, fault, 273), 0),
            std::vector<long long>{351'372'609});
  EXPECT_EQ(holdsEndingAtProbes({{0, 100}}, fault, 274), (std::vector<Hold>{{0, kNever}}))
      << "no probe came";
}

// The client stamps whole milliseconds, cut down: the user's next press,
// passed on at once, may bear a stamp a little before the hands logged it.
TEST(GuestRecords, AtTheClientTheNextPressInItsOwnMillisecondIsTheUsers) {
  const std::vector<Hold> hands = {{100'000, 300'000}, {500'600, 700'000}};
  const ClientRecord passedOn{{{500'000, 272, true, {}}}, {}};
  EXPECT_EQ(clientPressesAfterLetGo(passedOn, 272, hands, kRace), std::vector<long long>{});
  EXPECT_EQ(pressesAfterLetGo(passedOn.buttons, 272, hands, kRace),
            std::vector<long long>{500'000});
  const ClientRecord late{{{499'000, 272, true, {}}}, {}};
  EXPECT_EQ(clientPressesAfterLetGo(late, 272, hands, kRace), std::vector<long long>{499'000});
}

// The re-clicks counted as the program's clicks are those the user's hold
// asked for: one whose press came after the let-go is not, nor the user's
// own press after the release that ended the hold before.
TEST(GuestRecords, ReClicksInHoldsAreThoseWhosePressCameWhileTheUserHeld) {
  const std::vector<Hold> hands = {{100'000, 300'000}};
  const std::vector<ReClick> all = {
      {150'000, 150'100, 272, "a"},  // inside
      {299'000, 301'000, 272, "a"},  // on its way as the user let go
      {299'000, 310'000, 272, "a"},  // after the let-go
      {150'000, 150'100, 273, "a"},  // another button
      {50'000, 60'000, 272, "a"},    // before the hold
      {40'000, 100'300, 272, "a"},   // the hold before let go, the user's press passed on
  };
  const std::vector<ReClick> found = reClicksInHolds(all, 272, hands, kRace);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].pressUs, 150'100);
  EXPECT_EQ(found[1].pressUs, 301'000);
}

// Doubled re-clicks come in pairs, 200 ms apart; an odd count is right only
// where the user let go in the pause after the last re-click's press.
TEST(GuestRecords, AnOddCountOfDoubledReClicksNeedsTheLetGoInTheLastPause) {
  constexpr long long kPause = 200'000, kSlack = 30'000;
  const auto at = [](std::vector<long long> presses) {
    std::vector<ReClick> re;
    for (long long p : presses) re.push_back({p - 100, p, 272, "a"});
    return re;
  };
  struct Case {
    const char* what;
    std::vector<ReClick> reClicks;
    long long letGo;
    bool addsUp;
  } cases[] = {
      {"pairs, let go between them", at({100'000, 300'000, 400'000, 600'000}), 650'000, true},
      {"a lone last one, let go in its pause", at({100'000, 300'000, 400'000}), 550'000, true},
      {"a lone last one, let go as its pause ended late", at({100'000, 300'000, 400'000}), 620'000,
       true},
      {"a lone last one, its press on its way as the user let go", at({100'000, 300'000, 400'000}),
       399'000, true},
      {"odd, let go well after the last pause", at({100'000, 300'000, 400'000}), 700'000, false},
      {"odd, let go well before the last press", at({100'000, 300'000, 400'000}), 350'000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(doubledReClicksAddUp(c.reClicks, c.letGo, kPause, kSlack), c.addsUp);
  }
}

TEST(GuestRecords, BurstsAndRatesOfPresses) {
  const auto presses = [](std::vector<long long> times) {
    std::vector<ButtonEvent> events;
    for (long long t : times) {
      events.push_back({t, 272, true, {}});
      events.push_back({t + 100, 272, false, {}});
    }
    return events;
  };
  const std::vector<ButtonEvent> paced = presses({0, 15'000, 30'000, 45'000});
  EXPECT_EQ(mostPressesWithin(paced, 272, 15'000), 1);
  EXPECT_EQ(mostPressesWithin(paced, 272, 15'001), 2);
  const std::vector<ButtonEvent> burst = presses({0, 15'000, 15'200, 15'400, 15'600, 30'000});
  EXPECT_EQ(mostPressesWithin(burst, 272, 15'000), 4);
  EXPECT_EQ(mostPressesWithin(burst, 272, 15'000, 15'300), 3) << "from 15.3 ms";
  EXPECT_EQ(mostPressesWithin(burst, 273, 15'000), 0);
  EXPECT_DOUBLE_EQ(pressesPerSecond(paced, 272, 0, kNever), 1e6 / 15'000);
  EXPECT_DOUBLE_EQ(pressesPerSecond(paced, 272, 0, 30'000), 1e6 / 15'000);
  EXPECT_EQ(pressesPerSecond(paced, 272, 0, 15'000), 0) << "one press is no rate";
  const std::vector<ButtonEvent> stalled = presses({0, 15'000, 1'015'000, 1'030'000, 1'060'000});
  EXPECT_DOUBLE_EQ(pressesPerSecond(stalled, 272, 0, kNever), 4 * 1e6 / 1'060'000);
  EXPECT_DOUBLE_EQ(pressesPerSecond(stalled, 272, 0, kNever, 100'000), 3 * 1e6 / 60'000)
      << "the second-long stall left out";
  EXPECT_EQ(medianPressGapUs(stalled, 272, 0, kNever), 30'000) << "gaps 15, 1000, 15, 30 ms";
  EXPECT_EQ(medianPressGapUs(burst, 272, 0, kNever), 200);
  EXPECT_EQ(medianPressGapUs(paced, 272, 0, 15'000), std::nullopt);
}

// A record the recorder lost events of, or in which it never saw the
// virtual mouse, cannot tell what the program sent.
TEST(GuestRecords, ARecordIsIncompleteWhereTheRecorderLostEventsOrTheVirtualMouse) {
  const auto record = [](const std::string& log) { return parseProgramDevicesRecord(log); };
  const std::string mouse = "0 /dev/input/event3 opened Pressomat! virtual mouse\n";
  EXPECT_EQ(whyIncomplete(record(mouse + "77627470 /dev/input/event3 272 1\n")), "");
  EXPECT_EQ(whyIncomplete(record(mouse + "77634800 /dev/input/event4 dropped\n")),
            "the recorder lost events of /dev/input/event4 (SYN_DROPPED)");
  EXPECT_EQ(whyIncomplete(record("0 /dev/input/event4 opened hand\n")),
            "the recorder never opened the program's virtual mouse");

  const ProgramDevicesRecord both =
      record(mouse + "0 /dev/input/event5 opened hand\n" + "100 /dev/input/event3 272 1\n" +
             "200 /dev/input/event5 272 1\n" + "300 /dev/input/event3 272 0\n");
  EXPECT_EQ(virtualMouseEvents(both, 0, kNever), 2);
  EXPECT_EQ(virtualMouseEvents(both, 150, 300), 0);
  EXPECT_EQ(virtualMouseEvents(record("0 /dev/input/event5 opened hand\n"), 0, kNever),
            std::nullopt)
      << "no virtual mouse to look at is no answer";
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
