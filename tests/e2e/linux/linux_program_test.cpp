// The real Linux program under a private Xvfb: its window, its clicks seen
// by a window of our own, the user's keys and buttons played by xdotool,
// and its settings file in a temporary XDG_CONFIG_HOME.
#include <gtest/gtest.h>

#include <X11/X.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <thread>

#include "settings/ini_document.h"
#include "tests/e2e/linux/program_fixture.h"
#include "tests/support/control_place.h"

namespace pressomat::e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr const char* kClass = kProgramClass;

using LinuxProgram = LinuxProgramFixture;
using test_support::controlPlace;
using test_support::PixelRect;

bool near(Rgb p, int r, int g, int b, int tolerance = 24) {
  return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance &&
         std::abs(p.b - b) <= tolerance;
}

std::string describe(Rgb p) {
  return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")";
}

// The [Settings] values in the order the program writes them: LeftButton,
// MiddleButton, RightButton, DblClick, Delay, Option.
void expectSixValues(const IniDocument& saved, const std::array<const char*, 6>& values) {
  static constexpr const char* keys[] = {"LeftButton", "MiddleButton", "RightButton",
                                         "DblClick",   "Delay",        "Option"};
  for (std::size_t i = 0; i < values.size(); ++i) {
    SCOPED_TRACE(keys[i]);
    EXPECT_EQ(saved.get("Settings", keys[i]), values[i]);
  }
}

TEST_F(LinuxProgram, FirstStartOpensCentredInItsDesignLook) {
  const Window window = startAndWaitForWindow();
  EXPECT_EQ(client_->waitForWindowName(window, "PressoMat!", 5s), "PressoMat!");
  EXPECT_FALSE(client_->askedToBeMinimised(window));

  const auto g = client_->geometry(window);
  EXPECT_EQ(g.width, 255);
  EXPECT_EQ(g.height, 215);
  // Centred as a framed window would be: the design frame adds 3 px at the
  // sides and 22 px above, which Xvfb (no window manager) does not draw.
  EXPECT_NEAR(g.x + g.width / 2, XvfbServer::kWidth / 2, 16);
  EXPECT_NEAR(g.y + g.height / 2, XvfbServer::kHeight / 2, 16);

  // Points of the two bands that nothing lies on: the top one between the
  // title and Image1, the bottom one right of Label3.
  const PixelRect topBand = controlPlace("Shape1"), bottomBand = controlPlace("Shape2");
  const int topX = (controlPlace("Label1").right() + controlPlace("Image1").left) / 2;
  const int bottomX = (controlPlace("Label3").right() + bottomBand.right()) / 2;
  const PixelRect start = controlPlace("chkStart"), leftClick = controlPlace("chkButton(0)");

  // Give it time to draw, then keep the picture as the test's artifact.
  RgbImage shot;
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  do {
    std::this_thread::sleep_for(100ms);
    shot = client_->capture(window);
  } while (!near(shot.at(bottomX, bottomBand.centreY()), 255, 255, 192, 0) &&
           std::chrono::steady_clock::now() < deadline);
  writePng(shot, fs::path(PRESSOMAT_E2E_ARTIFACTS) / "first_start.png");

  SCOPED_TRACE("screenshot in " PRESSOMAT_E2E_ARTIFACTS "/first_start.png");
  struct Expected {
    const char* what;
    int x, y;
    Rgb colour;
    int tolerance;
  };
  for (const Expected& e : {
           Expected{"top band", topX, topBand.centreY(), {255, 255, 255}, 0},
           Expected{"top band's line", topX, topBand.bottom() - 1, {0, 0, 0}, 40},
           Expected{"bottom band", bottomX, bottomBand.centreY(), {255, 255, 192}, 0},
           Expected{"bottom band's line", bottomX, bottomBand.top, {0, 0, 0}, 40},
           Expected{"Start's face", start.left + 6, start.top + 6, {255, 255, 255}, 0},
       }) {
    SCOPED_TRACE(e.what);
    EXPECT_TRUE(near(shot.at(e.x, e.y), e.colour.r, e.colour.g, e.colour.b, e.tolerance))
        << describe(shot.at(e.x, e.y)) << " at " << e.x << "," << e.y;
  }
  EXPECT_FALSE(near(shot.at(leftClick.left + 6, leftClick.top + 6), 255, 255, 255, 8))
      << "Left Click's face is not white";

  // The counters' "0" in blue, at the right of their sunken boxes.
  for (int box = 0; box < 3; ++box) {
    const std::string name = "lblStat(" + std::to_string(box) + ")";
    const PixelRect counter = controlPlace(name);
    int blue = 0, leftmostBlue = 1000;
    for (int y = counter.top; y < counter.bottom(); ++y) {
      for (int x = counter.left; x < counter.right(); ++x) {
        const auto p = shot.at(x, y);
        if (p.b > 160 && p.r < 110 && p.g < 110) {
          ++blue;
          leftmostBlue = std::min(leftmostBlue, x);
        }
      }
    }
    SCOPED_TRACE(name);
    EXPECT_GT(blue, 3);
    EXPECT_GT(leftmostBlue, counter.centreX()) << "right-aligned";
  }
  EXPECT_FALSE(fs::exists(settingsFile())) << "nothing is written before the window closes";
}

TEST_F(LinuxProgram, AutoClickLatchesClicksEvery105msPausesAndSuspends) {
  const Window window = startClicking("[Settings]\nLeftButton=1\nDelay=100\nOption=2\n");
  EXPECT_TRUE(client_->askedToBeMinimised(window));

  EXPECT_TRUE(recordPresses(400ms).empty()) << "nothing clicks before a button is latched";

  clickButton(1);  // latches the left button
  std::this_thread::sleep_for(150ms);
  const auto clicks = recordPresses(1500ms);
  EXPECT_GE(clicks.size(), 8u);
  EXPECT_NEAR(medianInterval(clicks), 105, 25) << "7 ticks of 15 ms";

  tapKey("Scroll_Lock");
  EXPECT_EQ(client_->waitForWindowName(window, "Pressomat! [Paused]", 3s), "Pressomat! [Paused]");
  std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(recordPresses(500ms).empty()) << "paused";

  tapKey("Scroll_Lock");
  EXPECT_EQ(client_->waitForWindowName(window, "Pressomat! [Started]", 3s), "Pressomat! [Started]");
  EXPECT_GE(recordPresses(700ms).size(), 3u) << "the latch survives the pause";

  xdotool({"keydown", "Control_L"});
  std::this_thread::sleep_for(100ms);
  const auto whileCtrl = recordPresses(500ms);
  xdotool({"keyup", "Control_L"});
  EXPECT_TRUE(whileCtrl.empty()) << "Ctrl held suspends";
  EXPECT_GE(recordPresses(700ms).size(), 3u) << "clicking resumes when Ctrl is let go";

  clickButton(1);  // unlatches
  std::this_thread::sleep_for(200ms);
  EXPECT_TRUE(recordPresses(500ms).empty()) << "the next click unlatches";
}

TEST_F(LinuxProgram, StartInTheWindowBringsTheTicksBackAfterAPause) {
  // While paused the program waits for input instead of ticking: Start
  // pressed in its window must set the clicking going again.
  const Window window = startClicking("[Settings]\nLeftButton=1\nDelay=1000\nOption=2\n");
  ASSERT_TRUE(latchButton(1)) << "the latching press brought no click";
  const auto named = [&](const std::string& name) {
    return [this, window, name] { return client_->windowName(window) == name; };
  };
  ASSERT_TRUE(pressKeyUntil("Scroll_Lock", named("Pressomat! [Paused]")));
  std::this_thread::sleep_for(300ms);

  // The latched button clicks where the pointer is, a delay after Start: the
  // pointer goes back to the recorder in the same xdotool run as the click
  // on Start, or a click of the program's could land on Start and pause it.
  const auto origin = client_->geometry(window);
  const auto start = test_support::controlPlace("chkStart");
  xdotool({"mousemove", std::to_string(origin.x + start.centreX()),
           std::to_string(origin.y + start.centreY()), "click", "1", "mousemove",
           std::to_string(kTargetX), std::to_string(kTargetY)});
  EXPECT_EQ(client_->waitForWindowName(window, "Pressomat! [Started]", 10s),
            "Pressomat! [Started]");
  // Pointer motion is no input the program waits for: only the ticks can
  // bring the latched clicks back now.
  EXPECT_GE(waitForPresses(3).size(), 3u) << "the latched clicks did not come back";
}

TEST_F(LinuxProgram, HoldingTheButtonClicksUntilItIsLetGo) {
  startClicking("[Settings]\nLeftButton=1\nDelay=100\nOption=1\n");
  client_->clearRecorded();
  const auto nowMs = [] {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  };

  xdotool({"mousedown", "1"});
  client_->record(1200ms);
  const double lettingGo = nowMs();
  xdotool({"mouseup", "1"});
  const double letGo = nowMs();
  client_->record(500ms);
  const auto& events = client_->recorded();
  ASSERT_FALSE(events.empty());

  // Our press, then release/press pairs from the program, then a release:
  // a re-click may still be on its way while xdotool lets go.
  for (std::size_t i = 1; i < events.size(); ++i) {
    SCOPED_TRACE("event " + std::to_string(i));
    EXPECT_EQ(events[i].press, i % 2 == 0) << "release then press, pair by pair";
  }
  EXPECT_FALSE(events.back().press) << "the button ends up";
  std::vector<ButtonEvent> held, after;
  for (std::size_t i = 1; i < events.size(); ++i) {
    if (events[i].receivedMs < lettingGo) held.push_back(events[i]);
    // Room for a re-click that was already sent when the user let go.
    if (events[i].press && events[i].receivedMs > letGo + 100) after.push_back(events[i]);
  }
  const auto presses = pressTimes(held, Button1);
  EXPECT_GE(presses.size(), 7u);
  EXPECT_NEAR(medianInterval(presses), 105, 25);
  EXPECT_TRUE(after.empty()) << "no clicking on after the user let go";
  EXPECT_EQ(client_->pointerButtons(), 0u);
}

TEST_F(LinuxProgram, ALetGoDuringTheDoubleClickPauseLeavesTheButtonUp) {
  startClicking("[Settings]\nLeftButton=1\nDblClick=1\nDelay=0\nOption=1\n");

  // Each re-click sleeps 200 ms between its two halves; these holds end at
  // different points of that pause.
  for (const auto hold : {60ms, 130ms, 250ms, 330ms}) {
    SCOPED_TRACE("held for " + std::to_string(hold.count()) + " ms");
    xdotool({"mousedown", "1"});
    std::this_thread::sleep_for(hold);
    xdotool({"mouseup", "1"});
    std::this_thread::sleep_for(400ms);  // any re-click in progress ends
    EXPECT_EQ(client_->pointerButtons(), 0u) << "the button ends up";
    EXPECT_TRUE(recordPresses(400ms).empty()) << "no clicking on after the user let go";
  }
}

// A client of the running program's instance socket that writes one byte
// every 50 ms and never a newline, each byte well within the 100 ms a
// single read of the request may wait; returns how long the program took to
// close the connection (at most `limit`); nullopt when it could not connect.
std::optional<std::chrono::milliseconds> trickleUntilClosed(const fs::path& socketPath,
                                                            std::chrono::milliseconds limit) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
  const auto connected = std::chrono::steady_clock::now();
  const auto held = [&] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 connected);
  };
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return std::nullopt;
  }
  while (held() < limit && ::send(fd, "x", 1, MSG_NOSIGNAL) == 1) {
    // The wait for the next byte ends early once the program hangs up.
    pollfd hangUp{fd, POLLIN, 0};
    if (::poll(&hangUp, 1, 50) == 1) break;
  }
  const std::chrono::milliseconds result = held();
  ::close(fd);
  return result;
}

// The longest stretch between `from` and `to` without a press, all on the
// recorder's steady clock in milliseconds.
double longestStretchWithoutAPress(const std::vector<ButtonEvent>& events, double from, double to) {
  double longest = 0, last = from;
  for (const ButtonEvent& e : events) {
    if (!e.press) continue;
    longest = std::max(longest, e.receivedMs - last);
    last = e.receivedMs;
  }
  return std::max(longest, to - last);
}

double steadyNowMs() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

TEST_F(LinuxProgram, AClientThatTricklesARequestHoldsTheWindowOnlyAMoment) {
  // The latched clicks show when the window's thread is free: a request
  // read byte by byte, 100 ms a read for up to 32 bytes, held it 1.6 s.
  startClicking("[Settings]\nLeftButton=1\nDelay=100\nOption=2\n");
  ASSERT_TRUE(latchButton(1)) << "the latching press brought no click";
  const fs::path socket = home_ / "runtime" / "pressomat.socket";
  std::optional<std::chrono::milliseconds> held;
  client_->clearRecorded();
  const double from = steadyNowMs();
  std::thread trickler([&] { held = trickleUntilClosed(socket, 5s); });
  client_->record(2500ms);
  trickler.join();
  // On past the trickle's end, so that a hold up to then shows.
  client_->record(300ms);
  const double to = steadyNowMs();
  ASSERT_TRUE(held) << "no instance socket at " << socket;
  const double stretch = longestStretchWithoutAPress(client_->recorded(), from, to);
  std::cout << "the connection was held " << held->count()
            << " ms; the longest stretch without a click was " << stretch << " ms\n";
  // Wide of the tenth of a second the whole request may take, and of the
  // 105 ms between clicks, so that a stall of a busy machine does not fail it.
  EXPECT_LT(*held, 800ms) << "the program waits a tenth of a second for a whole request";
  EXPECT_LT(stretch, 800) << "the clicks went on while the client trickled";
  EXPECT_TRUE(programs_.back()->running());
}

TEST_F(LinuxProgram, ClosingWritesTheSixKeysAndASecondStartEndsAtOnce) {
  writeFile(settingsFile(), "[Other]\nKeep=yes\n\n[Settings]\nDelay=5\n");
  const Window window = startAndWaitForWindow();

  const std::string before = readFile(settingsFile());
  ChildProcess& second = startProgram();
  EXPECT_EQ(second.waitFor(5s), 0) << "the second instance ends at once";
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(client_->windowsOfClass(kClass).size(), 1u) << "and shows no window";
  EXPECT_EQ(readFile(settingsFile()), before);

  // The user chooses the left button, double-clicks the delay text (1000 ms)
  // and selects "Auto-Click On/Off".
  clickControl(window, "chkButton(0)");
  clickControl(window, "lblDelay", 2);
  clickControl(window, "optSetting(2)");
  std::this_thread::sleep_for(300ms);

  client_->closeWindow(window);
  EXPECT_EQ(programs_.front()->waitFor(5s), 0);

  const IniDocument saved = IniDocument::parse(readFile(settingsFile()));
  expectSixValues(saved, {"1", "0", "0", "0", "1000", "2"});
  EXPECT_EQ(saved.get("Other", "Keep"), "yes") << "other sections are kept";
}

TEST_F(LinuxProgram, AGarbledFileGivesTheDefaultsAndIsRewrittenClean) {
  std::string junk("\x00\x01\x02PK\x03\x04\xff\xfe=\x7f", 12);
  junk += "\n" + std::string(200000, 'x') + "\n";
  junk += "Option=2\nLeftButton=1\n";  // keys outside any section
  junk += "[Settings\nDelay=7\n";      // a broken section header
  writeFile(settingsFile(), junk);

  const Window window = startAndWaitForWindow();
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(client_->windowName(window), "PressoMat!") << "not started: Option was not read";
  EXPECT_FALSE(client_->askedToBeMinimised(window));

  client_->closeWindow(window);
  ASSERT_EQ(programs_.front()->waitFor(5s), 0);

  const std::string text = readFile(settingsFile());
  EXPECT_LT(text.size(), 300u) << "the junk is gone";
  for (char c : text) {
    ASSERT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7f)) << "only text lines remain";
  }
  const IniDocument saved = IniDocument::parse(text);
  expectSixValues(saved, {"0", "0", "0", "0", "1", "0"});  // the defaults
}

}  // namespace
}  // namespace pressomat::e2e
