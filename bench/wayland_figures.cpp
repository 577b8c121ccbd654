// Figures of the Linux program on a real Wayland compositor, from the
// records of the test guest (tests/e2e/vm/play-scenarios): the clicks per
// second that reach the Wayland client at delay 0 beside those the program
// sent, and the time from the user's physical press to the program's first
// click at the client. It measures; it judges nothing.
// Usage: pressomat_wayland_figures RECORDS
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "tests/e2e/vm/guest_records.h"

namespace {

namespace fs = std::filesystem;
using pressomat::vm::ButtonEvent;

constexpr int kLeft = 272;

std::string readText(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

int pressesBetween(const std::vector<ButtonEvent>& events, long long fromUs, long long toUs) {
  return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const ButtonEvent& e) {
    return e.code == kLeft && e.pressed && e.timeUs >= fromUs && e.timeUs < toUs;
  }));
}

// The first press of the left button at the client after `skip` presses
// that came at or after `fromUs`.
std::optional<long long> nthPressAfter(const std::vector<ButtonEvent>& events, long long fromUs,
                                       int skip) {
  for (const ButtonEvent& e : events) {
    if (e.code != kLeft || !e.pressed || e.timeUs < fromUs) continue;
    if (skip-- == 0) return e.timeUs;
  }
  return std::nullopt;
}

// Clicks per second at delay 0, between the latching and unlatching press.
void clickRate(const fs::path& dir) {
  const auto client = pressomat::vm::parseClientRecord(readText(dir / "wev.log"));
  const auto program =
      pressomat::vm::parseProgramDevicesRecord(readText(dir / "program-devices.log"));
  const auto hands = pressomat::vm::parseHandsRecord(readText(dir / "user.log"));
  const auto latch = hands.markUs("latch"), unlatch = hands.markUs("unlatch");
  if (!latch || !unlatch) {
    std::printf("delay 0: no record in %s\n", dir.c_str());
    return;
  }
  // The user's latching press is not the program's; leave the first
  // millisecond out so that it is not counted at the client either.
  const long long from = *latch + 1000, to = *unlatch;
  const double seconds = static_cast<double>(to - from) / 1e6;
  std::printf("| Wayland (weston, libinput) | %.1f | %.1f |\n",
              pressesBetween(program.buttons, from, to) / seconds,
              (pressesBetween(client.buttons, from, to) - 1) / seconds);
}

// From the user's press to the first click of the program at the client:
// in Auto-Click On/Off the press itself arrives first; in hold mode it is
// passed on first.
void firstClick(const fs::path& dir, const char* what) {
  const auto client = pressomat::vm::parseClientRecord(readText(dir / "wev.log"));
  const auto hands = pressomat::vm::parseHandsRecord(readText(dir / "user.log"));
  std::optional<long long> pressed;
  for (const auto& step : hands.steps) {
    if (step.command.rfind("press ", 0) == 0 && step.command.ends_with(" left")) {
      pressed = step.timeUs;
      break;
    }
  }
  const auto first =
      pressed ? nthPressAfter(client.buttons, *pressed / 1000 * 1000, 1) : std::nullopt;
  if (first) {
    std::printf("| %s | %.0f |\n", what, static_cast<double>(*first - *pressed) / 1000.0);
  } else {
    std::printf("| %s | none arrived |\n", what);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Usage: pressomat_wayland_figures RECORDS\n");
    return 2;
  }
  const fs::path records = argv[1];
  std::printf("| Desktop | Clicks/s sent | Clicks/s at the client |\n|---|---:|---:|\n");
  clickRate(records / "auto_delay_0");
  std::printf(
      "\n| From the physical press to the first click at the client | ms |\n"
      "|---|---:|\n");
  firstClick(records / "auto_pause_and_suspend", "Auto-Click On/Off, delay 100");
  firstClick(records / "hold", "Click while button is down, delay 100");
  return 0;
}
