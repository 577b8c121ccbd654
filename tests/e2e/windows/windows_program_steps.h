// What the end-to-end tests of the Windows program share: the user's hand
// (xdotool's keys and buttons, held as long as a person holds them or until
// the program shows it took them in), where the click recorder lies, and
// the recorder's events as text for a failing test to show.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tests/e2e/windows/wine_session.h"

namespace pressomat::e2e {

// "1234LD 1339LU ...": when, which button, down or up.
std::string describe(const std::vector<ButtonEvent>& events);
// "1234LD/I ...": as above, with who made each event: I the program, H the
// user's hand.
std::string describe(const std::vector<RecordedEvent>& stream);
// When the presses (or the releases) came.
std::vector<double> timesOf(const std::vector<ButtonEvent>& events, bool press);

// A person's press lasts long enough for a 15 ms tick to see it held.
void pressKey(WineSession& session, const std::string& key);
void clickLeft(WineSession& session);
void clickControl(WineSession& session, const ProbedControl& control, int repeat = 1);

bool isStarted(const ProbedWindow& window);

// The recorder lies apart from where the program's window opens, and the
// pointer rests on it: Wine hands keys only to a window of its own.
constexpr int kTargetLeft = 0, kTargetTop = 0, kTargetWidth = 300, kTargetHeight = 200;
void pointAtTarget(WineSession& session);
std::size_t eventCount(const WineSession& session);

// Presses the program reads by its ticks, held until it shows it took them
// in: a busy machine that holds the program up must not turn them into
// presses that ended before a tick saw them. Each lets go either way and
// tells whether the program showed it in time.

// Held until the program clicks while the user still holds the button, as
// a latching press makes it do at once.
bool latchLeft(WineSession& session);
// Held until the caption reads `caption`.
bool pressKeyUntilCaption(WineSession& session, const std::string& key, const std::string& caption);

// Waits until the recorder has at least `count` events, at most 20 s.
std::size_t waitForEvents(const WineSession& session, std::size_t count);

// Waits, at most 20 s and while `program` runs, until its message box is
// open; leaves it open.
bool waitForMessageBox(WineSession& session, ChildProcess& program);

}  // namespace pressomat::e2e
