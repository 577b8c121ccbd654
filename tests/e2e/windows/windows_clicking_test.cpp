// End-to-end tests of the Windows program: the real pressomat.exe under Wine
// on a private Xvfb, a click-recording window of our own as the target,
// xdotool as the user's hand, and the registry of a throw-away prefix.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <thread>

#include "tests/e2e/windows/wine_session.h"
#include "tests/support/bell_watch.h"
#include "tests/support/control_place.h"
#include "tests/support/screen_capture.h"

namespace pressomat::e2e {
namespace {

using test_support::controlPlace;
using test_support::PixelRect;

// ---- what the recorder saw -------------------------------------------------

// "1234LD 1339LU ...": when, which button, down or up.
std::string describe(const std::vector<ButtonEvent>& events) {
  std::string text;
  for (const ButtonEvent& e : events) {
    const char button = e.button >= 1 && e.button <= 3 ? "LMR"[e.button - 1] : '?';
    text += std::to_string(static_cast<long>(e.receivedMs)) + button + (e.press ? 'D' : 'U') + " ";
  }
  return text;
}

// When the presses (or the releases) came.
std::vector<double> timesOf(const std::vector<ButtonEvent>& events, bool press) {
  std::vector<double> times;
  for (const ButtonEvent& e : events)
    if (e.press == press) times.push_back(e.receivedMs);
  return times;
}

// ---- the user's hand -------------------------------------------------------

// A person's press lasts long enough for a 15 ms tick to see it held.
void pressKey(WineSession& session, const std::string& key) {
  session.xdotool({"keydown", key});
  std::this_thread::sleep_for(100ms);
  session.xdotool({"keyup", key});
}

void clickLeft(WineSession& session) {
  session.xdotool({"mousedown", "1"});
  std::this_thread::sleep_for(100ms);
  session.xdotool({"mouseup", "1"});
}

void clickControl(WineSession& session, const ProbedControl& control, int repeat = 1) {
  session.xdotool({"mousemove", std::to_string((control.left + control.right) / 2),
                   std::to_string((control.top + control.bottom) / 2), "click", "--repeat",
                   std::to_string(repeat), "--delay", "80", "1"});
}

bool isStarted(const ProbedWindow& window) {
  return window.caption == "Pressomat! [Started]" && window.iconic;
}

// The recorder lies apart from where the program's window opens, and the
// pointer rests on it: Wine hands keys only to a window of its own.
constexpr int kTargetLeft = 0, kTargetTop = 0, kTargetWidth = 300, kTargetHeight = 200;

void pointAtTarget(WineSession& session) {
  session.xdotool({"mousemove", std::to_string(kTargetLeft + kTargetWidth / 2),
                   std::to_string(kTargetTop + kTargetHeight / 2)});
  std::this_thread::sleep_for(300ms);
}

std::size_t eventCount(const WineSession& session) { return session.recorderEvents().size(); }

// ---- the program file ------------------------------------------------------

TEST(WindowsProgramFile, IsA32BitGuiProgramThatNeedsOnlyWindowsDlls) {
  const std::string exe = shippedProgramPath();
  ASSERT_TRUE(std::filesystem::exists(exe)) << exe << " is missing: build the windows preset";
  const RunResult headers = runToEnd({PRESSOMAT_OBJDUMP, "-p", exe}, environmentWith({}), 30s);
  ASSERT_EQ(headers.exitCode, 0) << headers.output;
  EXPECT_NE(headers.output.find("file format pei-i386"), std::string::npos);
  EXPECT_NE(headers.output.find("(PE32)"), std::string::npos);
  EXPECT_NE(headers.output.find("(Windows GUI)"), std::string::npos);

  const std::vector<std::string> systemDlls = {"kernel32.dll", "user32.dll",  "gdi32.dll",
                                               "advapi32.dll", "shell32.dll", "comctl32.dll",
                                               "ole32.dll",    "winmm.dll",   "msvcrt.dll"};
  std::istringstream lines(headers.output);
  std::string line;
  int imports = 0;
  while (std::getline(lines, line)) {
    const auto at = line.find("DLL Name: ");
    if (at == std::string::npos) continue;
    std::string dll = line.substr(at + 10);
    std::transform(dll.begin(), dll.end(), dll.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    ++imports;
    EXPECT_NE(std::find(systemDlls.begin(), systemDlls.end(), dll), systemDlls.end())
        << "imports " << dll << ", which Windows does not bring";
  }
  EXPECT_GT(imports, 0);
}

TEST(WindowsProgramFile, CarriesVersion103AndTheIconInBothSizes) {
  WineSession session;
  const RunResult probe =
      session.wine({windowsBuildPath("tests/e2e/windows/helpers/win32_probe.exe"), "version",
                    WineSession::windowsPath(shippedProgramPath())});
  ASSERT_EQ(probe.exitCode, 0) << probe.output;
  std::string output = probe.output;  // Wine's console writes CR LF
  output.erase(std::remove(output.begin(), output.end(), '\r'), output.end());
  for (const char* expected :
       {"FileVersionNumber=1.3.0.0", "ProductVersionNumber=1.3.0.0", "FileVersion=1.03",
        "ProductVersion=1.03", "Translation=040904b0", "FileOS=0x4", "FileType=1",
        "IconImage=16x16x8", "IconImage=32x32x8"}) {
    SCOPED_TRACE(expected);
    EXPECT_NE(output.find(std::string(expected) + "\n"), std::string::npos) << output;
  }
}

// ---- start, look, close ----------------------------------------------------

class ScreenChecks {
 public:
  ScreenChecks(const RgbImage& shot, const ProbedWindow& window)
      : shot_(shot), left_(window.clientLeft), top_(window.clientTop) {}
  // Design pixels from the client area's top-left corner (96 DPI).
  Rgb at(int x, int y) const { return shot_.at(left_ + x, top_ + y); }
  // The pixels of `area` that pass `test`.
  int count(const PixelRect& area, const std::function<bool(Rgb)>& test) const {
    int n = 0;
    for (int y = area.top; y < area.bottom(); ++y)
      for (int x = area.left; x < area.right(); ++x) n += test(at(x, y)) ? 1 : 0;
    return n;
  }

 private:
  const RgbImage& shot_;
  int left_, top_;
};

bool dark(Rgb c) { return c.r < 90 && c.g < 90 && c.b < 90; }
bool blueish(Rgb c) { return c.b > 150 && c.r < 120 && c.g < 160; }

TEST(WindowsProgram, FirstStartShowsTheDesignStateAndASecondStartEndsAtOnce) {
  WineSession session;
  session.startProgram();
  // Centred once shown: a busy machine may show it before it is moved.
  const auto centred = [](const ProbedWindow& w) {
    return std::abs(w.outerLeft - (XvfbServer::kWidth - (w.outerRight - w.outerLeft)) / 2) <= 1 &&
           std::abs(w.outerTop - (XvfbServer::kHeight - (w.outerBottom - w.outerTop)) / 2) <= 1;
  };
  const ProbedWindow window = session.waitForWindow(
      [&](const ProbedWindow& w) { return w.visible && w.controls.size() == 16 && centred(w); });
  ASSERT_TRUE(window.found && window.visible) << "the window did not open";

  EXPECT_EQ(window.caption, "PressoMat!");
  EXPECT_FALSE(window.iconic);
  EXPECT_EQ(window.focus, "Left Click");
  const int outerWidth = window.outerRight - window.outerLeft;
  const int outerHeight = window.outerBottom - window.outerTop;
  EXPECT_NEAR(window.outerLeft, (XvfbServer::kWidth - outerWidth) / 2, 1) << "not centred";
  EXPECT_NEAR(window.outerTop, (XvfbServer::kHeight - outerHeight) / 2, 1) << "not centred";
  struct Expected {
    const char* text;
    bool enabled;
    int checked;
  };
  for (const Expected& e :
       {Expected{"Left Click", true, 0}, Expected{"Middle Click", true, 0},
        Expected{"Right Click", true, 0}, Expected{"Start >>", false, 0},
        Expected{"Double Click", false, 0}, Expected{"Disable", true, 1},
        Expected{"Click while button is down", true, 0}, Expected{"Auto-Click On/Off", true, 0},
        Expected{"Delay: 1ms", true, 0}}) {
    SCOPED_TRACE(e.text);
    const ProbedControl* control = window.control(e.text);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->enabled, e.enabled);
    if (control->className == "Button" && std::string(e.text) != "Start >>") {
      EXPECT_EQ(control->checked, e.checked);
    }
  }
  EXPECT_EQ(std::count_if(window.controls.begin(), window.controls.end(),
                          [](const ProbedControl& c) { return c.text == "0"; }),
            3);

  const Rgb white{255, 255, 255};
  const Rgb paleYellow{255, 255, 192};
  // Points of the two bands that nothing lies on: the top one between the
  // title and Image1, the bottom one right of Label3; and of the window's
  // face between the top band and the buttons under it.
  const PixelRect topBand = controlPlace("Shape1"), bottomBand = controlPlace("Shape2");
  const int topX = (controlPlace("Label1").right() + controlPlace("Image1").left) / 2;
  const int bottomX = (controlPlace("Label3").right() + bottomBand.right()) / 2;
  // Painted once the top band shows; a busy machine may take its time.
  RgbImage shot;
  const auto paintedBy = std::chrono::steady_clock::now() + 20s;
  do {
    std::this_thread::sleep_for(500ms);  // let every control finish painting
    shot = captureScreen(session.display());
  } while (!shot.pixels.empty() &&
           ScreenChecks(shot, window).at(topX, topBand.centreY()) != white &&
           std::chrono::steady_clock::now() < paintedBy);
  ASSERT_FALSE(shot.pixels.empty());
  std::filesystem::create_directories(PRESSOMAT_ARTIFACT_DIR);
  EXPECT_TRUE(writePng(shot, std::string(PRESSOMAT_ARTIFACT_DIR) + "/windows_first_start.png"));
  // The window alone, frame and all, as the README shows it (scripts/screenshots).
  EXPECT_TRUE(writePng(crop(shot, window.outerLeft, window.outerTop, outerWidth, outerHeight),
                       std::string(PRESSOMAT_ARTIFACT_DIR) + "/windows_window.png"));

  const ScreenChecks pixels(shot, window);
  const Rgb face = pixels.at(topX, (topBand.bottom() + controlPlace("chkButton(0)").top) / 2);
  const PixelRect start = controlPlace("chkStart"), label3 = controlPlace("Label3");
  EXPECT_EQ(pixels.at(topX, topBand.centreY()), white) << "the top band";
  EXPECT_TRUE(dark(pixels.at(topX, topBand.bottom() - 1))) << "the line under the top band";
  EXPECT_EQ(pixels.at(bottomX, bottomBand.centreY()), paleYellow) << "the bottom band";
  EXPECT_TRUE(dark(pixels.at(bottomX, bottomBand.top))) << "the line over the bottom band";
  EXPECT_EQ(pixels.at(start.left + 6, start.top + 6), white) << "the face of Start";
  EXPECT_FALSE(face == white || face == paleYellow);
  // Label3 is opaque pale yellow under its text.
  EXPECT_GT(pixels.count(label3, [&](Rgb c) { return c == paleYellow; }),
            label3.width * label3.height / 2);
  // The title and the credit line show the band, not the face, around their letters.
  EXPECT_EQ(pixels.count(controlPlace("Label1"), [&](Rgb c) { return c == face; }), 0);
  EXPECT_EQ(pixels.count(controlPlace("Label2"), [&](Rgb c) { return c == face; }), 0);
  EXPECT_GT(pixels.count(controlPlace("Label2"), blueish), 20) << "the blue credit line";
  EXPECT_GT(pixels.count(controlPlace("Image1"), [&](Rgb c) { return !(c == white); }), 30)
      << "Image1";
  EXPECT_GT(pixels.count(controlPlace("Image2"), blueish), 10) << "Image2";
  // The counters' digits sit at their right edges.
  const PixelRect counter = controlPlace("lblStat(0)");
  const int leftHalf = counter.width / 2;
  EXPECT_GT(
      pixels.count({counter.left + leftHalf, counter.top, counter.width - leftHalf, counter.height},
                   blueish),
      3);
  EXPECT_EQ(pixels.count({counter.left, counter.top, leftHalf, counter.height}, blueish), 0);

  const RunResult second = session.runProgramToEnd(20s);
  EXPECT_TRUE(second.exitCode.has_value()) << "the second start did not end";
  EXPECT_EQ(second.exitCode, 0);
  EXPECT_EQ(session.countMainWindows(), 1);
  EXPECT_FALSE(session.readSettings().has_value()) << "the second start wrote settings";
  EXPECT_EQ(session.probeWindow().caption, "PressoMat!");
}

TEST(WindowsProgram, ClosingWritesTheSixChoicesMadeInTheWindow) {
  WineSession session;
  ChildProcess& program = session.startProgram();
  ProbedWindow window = session.waitForWindow(
      [](const ProbedWindow& w) { return w.visible && w.controls.size() == 16; });
  ASSERT_TRUE(window.visible);

  for (const char* text :
       {"Right Click", "Click while button is down", "Double Click", "Auto-Click On/Off"}) {
    SCOPED_TRACE(text);
    const ProbedControl* control = window.control(text);
    ASSERT_NE(control, nullptr);
    clickControl(session, *control);
    std::this_thread::sleep_for(300ms);
  }
  clickControl(session, *window.control("Delay: 1ms"), 2);
  window = session.waitForWindow(
      [](const ProbedWindow& w) {
        const ProbedControl* mode = w.control("Auto-Click On/Off");
        return mode != nullptr && mode->checked == 1 && w.control("Delay: 1ms") == nullptr;
      },
      10s);
  const ProbedControl* start = window.control("Start >>");
  ASSERT_NE(start, nullptr);
  EXPECT_TRUE(start->enabled);
  const ProbedControl* doubled = window.control("Double Click");
  ASSERT_NE(doubled, nullptr);
  EXPECT_EQ(doubled->checked, 1);
  EXPECT_FALSE(doubled->enabled) << "Double Click belongs to the other mode";
  EXPECT_EQ(window.caption, "PressoMat!") << "nothing was started";

  ASSERT_TRUE(session.requestClose());
  ASSERT_TRUE(program.waitFor(20s).has_value()) << "the program did not end on close";
  const auto settings = session.readSettings();
  ASSERT_TRUE(settings.has_value());
  const Settings expected = {{"LeftButton", "0"}, {"MiddleButton", "0"}, {"RightButton", "1"},
                             {"DblClick", "1"},   {"Delay", "1000"},     {"Option", "2"}};
  EXPECT_EQ(*settings, expected);
}

TEST(WindowsProgram, TheSessionsEndSavesTheChoicesAndEndsTheProgram) {
  WineSession session;
  ChildProcess& program = session.startProgram();
  const ProbedWindow window = session.waitForWindow(
      [](const ProbedWindow& w) { return w.visible && w.controls.size() == 16; });
  ASSERT_TRUE(window.visible);
  for (const char* text : {"Middle Click", "Auto-Click On/Off"}) {
    const ProbedControl* control = window.control(text);
    ASSERT_NE(control, nullptr) << text;
    clickControl(session, *control);
  }
  const auto modeChosen = [](const ProbedWindow& w) {
    const ProbedControl* mode = w.control("Auto-Click On/Off");
    return mode != nullptr && mode->checked == 1;
  };
  ASSERT_TRUE(modeChosen(session.waitForWindow(modeChosen, 10s)));

  // As a log-off does: WM_QUERYENDSESSION and WM_ENDSESSION to every window.
  const RunResult ended = session.wine({"wineboot", "--end-session"});
  EXPECT_EQ(ended.exitCode, 0) << ended.output;
  EXPECT_TRUE(program.waitFor(20s).has_value()) << "the program outlived the session";
  const auto settings = session.readSettings();
  ASSERT_TRUE(settings.has_value()) << "nothing was saved";
  const Settings expected = {{"LeftButton", "0"}, {"MiddleButton", "1"}, {"RightButton", "0"},
                             {"DblClick", "0"},   {"Delay", "1"},        {"Option", "2"}};
  EXPECT_EQ(*settings, expected);
}

TEST(WindowsProgram, ASecondStartRestoresTheRunningWindowAndTouchesNoStoredValue) {
  WineSession session;
  // A saved active mode starts clicking at once, minimised.
  const Settings stored = {{"LeftButton", "1"}, {"MiddleButton", "0"}, {"RightButton", "0"},
                           {"DblClick", "0"},   {"Delay", "250"},      {"Option", "2"}};
  session.writeSettings(stored);
  ChildProcess& program = session.startProgram();
  const auto minimised = [](const ProbedWindow& w) {
    return w.found && w.iconic && w.caption == "Pressomat! [Started]";
  };
  ASSERT_TRUE(minimised(session.waitForWindow(minimised))) << "the first start did not minimise";

  const RunResult second = session.runProgramToEnd(20s);
  EXPECT_EQ(second.exitCode, 0) << "the second start ends at once";
  const auto restored = [](const ProbedWindow& w) { return w.found && w.visible && !w.iconic; };
  EXPECT_TRUE(restored(session.waitForWindow(restored, 20s))) << "the window is not back";
  EXPECT_EQ(session.countMainWindows(), 1);
  EXPECT_EQ(session.readSettings(), stored) << "the second start touched the stored values";

  // The first instance saves what it restored when the session ends.
  const RunResult ended = session.wine({"wineboot", "--end-session"});
  EXPECT_EQ(ended.exitCode, 0) << ended.output;
  EXPECT_TRUE(program.waitFor(20s).has_value()) << "the program outlived the session";
  EXPECT_EQ(session.readSettings(), stored);
}

TEST(WindowsProgram, AWriteTheRegistryRefusesIsToldInAMessageBoxAtClose) {
  WineSession session;
  ChildProcess& program = session.startProgram();
  const ProbedWindow window = session.waitForWindow(
      [](const ProbedWindow& w) { return w.visible && w.controls.size() == 16; });
  ASSERT_TRUE(window.visible);
  // Made while the program runs: a volatile key lasts only as long as the
  // session's server, which the running program keeps alive.
  ASSERT_TRUE(session.makeSettingsKeyVolatile());
  ASSERT_TRUE(session.requestClose());

  std::optional<std::string> text;
  const auto deadline = std::chrono::steady_clock::now() + stretched(20s);
  while (!(text = session.answerMessageBox()) && std::chrono::steady_clock::now() < deadline &&
         program.running()) {
    std::this_thread::sleep_for(200ms);
  }
  ASSERT_TRUE(text.has_value()) << "no message box";
  EXPECT_NE(text->find("could not be saved"), std::string::npos) << *text;
  EXPECT_NE(text->find("registry refused"), std::string::npos) << *text;
  EXPECT_TRUE(program.waitFor(20s).has_value()) << "the program did not end after the box";
  EXPECT_FALSE(session.readSettings().has_value()) << "nothing could be kept";
}

// ---- clicking --------------------------------------------------------------

// Presses the program reads by its ticks, held until it shows it took them
// in: a busy machine that holds the program up must not turn them into
// presses that ended before a tick saw them. Each lets go either way and
// tells whether the program showed it in time.

// Held until the program clicks while the user still holds the button, as
// a latching press makes it do at once.
bool latchLeft(WineSession& session) {
  const std::size_t before = session.recorderEvents(EventSource::program).size();
  session.xdotool({"mousedown", "1"});
  const auto deadline = std::chrono::steady_clock::now() + stretched(10s);
  bool clicked = false;
  while (!clicked && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(20ms);
    clicked = session.recorderEvents(EventSource::program).size() > before;
  }
  session.xdotool({"mouseup", "1"});
  return clicked;
}

// Held until the caption reads `caption`.
bool pressKeyUntilCaption(WineSession& session, const std::string& key,
                          const std::string& caption) {
  session.xdotool({"keydown", key});
  const bool shown =
      session.waitForWindow([&](const ProbedWindow& w) { return w.caption == caption; }, 20s)
          .caption == caption;
  session.xdotool({"keyup", key});
  return shown;
}

// Waits until the recorder has at least `count` events, at most 20 s.
std::size_t waitForEvents(const WineSession& session, std::size_t count) {
  const auto deadline = std::chrono::steady_clock::now() + stretched(20s);
  while (eventCount(session) < count && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(20ms);
  return eventCount(session);
}

// What the program guarantees, however a busy machine spaces its clicks: a
// latch clicks until the next press, Scroll Lock pauses and starts, Ctrl
// held suspends. The clicking's cadence is the benchmark's to measure.
TEST(WindowsProgram, AutoClickOnOffLatchesAndFollowsScrollLockAndCtrl) {
  WineSession session;
  session.writeSettings({{"LeftButton", "1"}, {"Delay", "100"}, {"Option", "2"}});
  session.startRecorder(kTargetLeft, kTargetTop, kTargetWidth, kTargetHeight);
  session.startProgram();
  ASSERT_TRUE(isStarted(session.waitForWindow(isStarted))) << "it did not start minimised";
  pointAtTarget(session);
  EXPECT_EQ(eventCount(session), 0u) << "clicks before any press";

  ASSERT_TRUE(latchLeft(session)) << "the latching press brought no click";
  const std::size_t latched = eventCount(session);
  EXPECT_GE(waitForEvents(session, latched + 8), latched + 8) << "the latch did not go on";
  const auto clicks = session.recorderEvents();
  EXPECT_TRUE(std::all_of(clicks.begin(), clicks.end(),
                          [](const ButtonEvent& e) { return e.button == 1; }));

  ASSERT_TRUE(pressKeyUntilCaption(session, "Scroll_Lock", "Pressomat! [Paused]"));
  // Clicks sent before the pause may still be on their way.
  const std::size_t paused = session.settledRecorderEvents().size();
  std::this_thread::sleep_for(700ms);
  EXPECT_EQ(eventCount(session), paused) << "clicks while paused";

  ASSERT_TRUE(pressKeyUntilCaption(session, "Scroll_Lock", "Pressomat! [Started]"));
  EXPECT_GE(waitForEvents(session, paused + 8), paused + 8)
      << "the latch did not survive the pause";

  session.xdotool({"keydown", "Control_L"});
  // Ctrl is read by the ticks: once the clicks have stopped, it was seen.
  const std::size_t suspended = session.settledRecorderEvents().size();
  std::this_thread::sleep_for(700ms);
  EXPECT_EQ(eventCount(session), suspended) << "clicks while Ctrl is held";
  session.xdotool({"keyup", "Control_L"});
  EXPECT_GE(waitForEvents(session, suspended + 8), suspended + 8)
      << "clicks did not resume after Ctrl";

  // The unlatching press, made while Ctrl holds the clicks back: the
  // program's own release of a click it sends meanwhile would end the press
  // in the desktop's key state, as on Windows, before a tick could see it.
  // Held past Ctrl's release, it is the first tick's fresh press.
  session.xdotool({"keydown", "Control_L"});
  session.settledRecorderEvents();
  session.xdotool({"mousedown", "1"});
  session.xdotool({"keyup", "Control_L"});
  session.settledRecorderEvents();
  session.xdotool({"mouseup", "1"});
  const std::size_t unlatched = session.settledRecorderEvents().size();
  std::this_thread::sleep_for(700ms);
  EXPECT_EQ(eventCount(session), unlatched) << "the second click did not unlatch";

  // Every click is a press and then its release, the program's and the
  // user's alike: neither stream has a release without a press before it,
  // and each ends released. (The program's first click comes while the
  // user still holds the press that latched it.)
  for (const EventSource source : {EventSource::program, EventSource::user}) {
    const auto events = session.recorderEvents(source);
    SCOPED_TRACE(describe(session.recorderEvents()));
    const char* whose = source == EventSource::user ? "the user's" : "the program's";
    ASSERT_EQ(events.size() % 2, 0u) << whose << " events end with a press";
    for (std::size_t i = 0; i < events.size(); ++i)
      ASSERT_EQ(events[i].press, i % 2 == 0) << "at event " << i << " of " << whose;
  }
}

// "1234LD/I ...": as describe(), with who made each event: I the program, H
// the user's hand.
std::string describe(const std::vector<RecordedEvent>& stream) {
  std::string text;
  for (const RecordedEvent& r : stream) {
    std::vector<ButtonEvent> one{r.event};
    text += describe(one);
    text.back() = '/';
    text += std::string(r.source == EventSource::user ? "H" : "I") + " ";
  }
  return text;
}

// What a hold gets, however the machine's load moved the re-clicks in time:
// the user's press, then the program's release/press pairs, of which the
// last may have lost its press to the user's release, then the user's
// release; and no press of the program's once its hook has seen the user's
// release, which reaches the target only after the hook has.
void expectReClicksOfOneHold(const std::vector<RecordedEvent>& stream) {
  SCOPED_TRACE(describe(stream));
  std::vector<std::size_t> user;
  for (std::size_t i = 0; i < stream.size(); ++i)
    if (stream[i].source == EventSource::user) user.push_back(i);
  ASSERT_EQ(user.size(), 2u) << "the user's hand: one press, one release";
  ASSERT_TRUE(stream[user[0]].event.press);
  ASSERT_FALSE(stream[user[1]].event.press);

  std::size_t ours = 0;
  for (std::size_t i = user[0] + 1; i < user[1]; ++i, ++ours) {
    EXPECT_EQ(stream[i].event.press, ours % 2 == 1) << "the program's event " << ours;
  }
  EXPECT_GE(ours, 1u) << "no re-click while the button was held";
  for (std::size_t i = user[1] + 1; i < stream.size(); ++i)
    EXPECT_FALSE(stream[i].event.press) << "a press after the user's release, at " << i;
  for (const RecordedEvent& r : stream) EXPECT_EQ(r.event.button, 1u);
}

// ---- /toggle from a later start ---------------------------------------------

TEST(WindowsProgram, ToggleFromALaterStartPausesAndStartsTheRunningOneWithItsBeep) {
  WineSession session;
  const Settings stored = {{"LeftButton", "1"}, {"MiddleButton", "0"}, {"RightButton", "0"},
                           {"DblClick", "0"},   {"Delay", "100"},      {"Option", "2"}};
  session.writeSettings(stored);
  session.startRecorder(kTargetLeft, kTargetTop, kTargetWidth, kTargetHeight);
  session.startProgram();
  ASSERT_TRUE(isStarted(session.waitForWindow(isStarted))) << "it did not start minimised";
  pointAtTarget(session);
  ASSERT_TRUE(latchLeft(session)) << "the press did not latch the left button";
  const std::size_t latched = eventCount(session);
  ASSERT_GE(waitForEvents(session, latched + 4), latched + 4)
      << "the latched button does not click";
  // MessageBeep reaches the X server's bell under Wine.
  BellWatch bells(session.display());

  struct Step {
    const char* caption;
    bool clicks;
  };
  const Step steps[] = {{"Pressomat! [Paused]", false}, {"Pressomat! [Started]", true}};
  int toggles = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.caption);
    const RunResult toggle = session.runProgramToEnd(20s, {"/toggle"});
    ++toggles;
    EXPECT_EQ(toggle.exitCode, 0) << toggle.output;
    const ProbedWindow window = session.waitForWindow(
        [&step](const ProbedWindow& w) { return w.caption == step.caption; }, 20s);
    EXPECT_EQ(window.caption, step.caption);
    EXPECT_TRUE(window.iconic) << "the running window was restored";
    EXPECT_EQ(bells.waitForCount(toggles, 10s), toggles) << "one beep per toggle";
    std::this_thread::sleep_for(300ms);
    const std::size_t before = eventCount(session);
    if (step.clicks) {
      EXPECT_GE(waitForEvents(session, before + 2), before + 2)
          << "the latch did not survive the pause";
    } else {
      std::this_thread::sleep_for(700ms);
      EXPECT_EQ(eventCount(session), before) << "clicks while paused";
    }
    EXPECT_EQ(session.countMainWindows(), 1) << "the later start showed a window";
  }
  EXPECT_EQ(bells.waitForCount(toggles, 0ms), toggles) << "no beep but the toggles'";
  EXPECT_EQ(session.readSettings(), stored) << "a toggle touched the stored values";
}

TEST(WindowsProgram, ToggleWithNoneRunningSaysSoInAMessageBoxAndFails) {
  WineSession session;
  const Settings stored = {{"LeftButton", "1"}, {"Delay", "100"}, {"Option", "2"}};
  session.writeSettings(stored);
  ChildProcess& toggle = session.startProgram("-all", {"/TOGGLE"});

  std::optional<std::string> text;
  const auto deadline = std::chrono::steady_clock::now() + stretched(20s);
  while (!(text = session.answerMessageBox()) && std::chrono::steady_clock::now() < deadline &&
         toggle.running()) {
    std::this_thread::sleep_for(200ms);
  }
  ASSERT_TRUE(text.has_value()) << "no message box";
  EXPECT_NE(text->find("No Pressomat! is running"), std::string::npos) << *text;
  EXPECT_EQ(toggle.waitFor(20s), 1);
  EXPECT_EQ(session.countMainWindows(), 0) << "it started an instance";
  EXPECT_EQ(session.readSettings(), stored);
}

class ClickWhileDown : public ::testing::TestWithParam<bool> {};

TEST_P(ClickWhileDown, HoldingGivesReleasePressPairsAndTheButtonEndsUp) {
  const bool doubled = GetParam();
  WineSession session;
  session.writeSettings(
      {{"LeftButton", "1"}, {"Delay", "100"}, {"Option", "1"}, {"DblClick", doubled ? "1" : "0"}});
  session.startRecorder(kTargetLeft, kTargetTop, kTargetWidth, kTargetHeight);
  session.startProgram();
  ASSERT_TRUE(isStarted(session.waitForWindow(isStarted))) << "it did not start minimised";
  pointAtTarget(session);

  session.xdotool({"mousedown", "1"});
  if (doubled) {
    // Let go after the first re-click of a firing, most likely in the pause
    // before its second: the program must then send nothing more.
    const auto deadline = std::chrono::steady_clock::now() + stretched(10s);
    for (;;) {
      const auto ups = timesOf(session.recorderEvents(EventSource::program), false);
      if ((ups.size() >= 3 && ups.size() % 2 == 1) || std::chrono::steady_clock::now() > deadline)
        break;
      std::this_thread::sleep_for(5ms);
    }
    std::this_thread::sleep_for(60ms);
  } else {
    std::this_thread::sleep_for(1000ms);
  }
  session.xdotool({"mouseup", "1"});
  // A busy machine may deliver the last events late; once they have
  // settled, no more may come.
  const auto settled = session.settledRecorderEvents();
  const auto stream = session.recorderStream();
  expectReClicksOfOneHold(stream);
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(eventCount(session), settled.size()) << "clicks after the button was let go";
  EXPECT_EQ(session.leftButtonDown(), std::optional<bool>(false));
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutDoubleClick, ClickWhileDown, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? std::string("Doubled") : std::string("Single");
                         });

// ---- the low-level mouse hook ----------------------------------------------

// Wine's hook channel writes a line for each hook set ("SetWindowsHookEx
// WH_MOUSE_LL") and for each mouse event passed to one ("WH_MOUSE_LL code").
std::size_t linesWith(const std::string& log, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1))
    ++count;
  return count;
}

void moveAround(WineSession& session) {
  for (int i = 0; i < 10; ++i)
    session.xdotool({"mousemove", std::to_string(kTargetLeft + 20 + 20 * i),
                     std::to_string(kTargetTop + 40 + 10 * i)});
  std::this_thread::sleep_for(300ms);
}

TEST(WindowsMouseHook, AnAutoClickRunSetsNone) {
  WineSession session;
  session.writeSettings({{"LeftButton", "1"}, {"Delay", "100"}, {"Option", "2"}});
  session.startRecorder(kTargetLeft, kTargetTop, kTargetWidth, kTargetHeight);
  session.startProgram("+hook");
  ASSERT_TRUE(isStarted(session.waitForWindow(isStarted))) << "it did not start minimised";
  pointAtTarget(session);
  clickLeft(session);
  std::this_thread::sleep_for(800ms);
  clickLeft(session);
  std::this_thread::sleep_for(300ms);
  EXPECT_GE(eventCount(session), 8u) << "no auto-click run: " << describe(session.recorderEvents());
  moveAround(session);
  EXPECT_EQ(linesWith(session.programLog(), "SetWindowsHookEx WH_MOUSE_LL"), 0u);
}

TEST(WindowsMouseHook, ClickWhileButtonIsDownHasItOnlyWhileStarted) {
  WineSession session;
  session.writeSettings({{"LeftButton", "1"}, {"Delay", "100"}, {"Option", "1"}});
  session.startRecorder(kTargetLeft, kTargetTop, kTargetWidth, kTargetHeight);
  session.startProgram("+hook");
  ASSERT_TRUE(isStarted(session.waitForWindow(isStarted))) << "it did not start minimised";
  pointAtTarget(session);
  EXPECT_EQ(linesWith(session.programLog(), "SetWindowsHookEx WH_MOUSE_LL"), 1u);
  moveAround(session);
  EXPECT_GT(linesWith(session.programLog(), "WH_MOUSE_LL code"), 0u)
      << "started: the hook hears the moves";

  pressKey(session, "Scroll_Lock");
  ASSERT_EQ(
      session
          .waitForWindow([](const ProbedWindow& w) { return w.caption == "Pressomat! [Paused]"; })
          .caption,
      "Pressomat! [Paused]");
  std::this_thread::sleep_for(300ms);
  const std::size_t heardBeforeMoves = linesWith(session.programLog(), "WH_MOUSE_LL code");
  moveAround(session);
  EXPECT_EQ(linesWith(session.programLog(), "WH_MOUSE_LL code"), heardBeforeMoves)
      << "paused: mouse events still go through the hook";

  pressKey(session, "Scroll_Lock");
  ASSERT_TRUE(isStarted(session.waitForWindow(isStarted)));
  EXPECT_EQ(linesWith(session.programLog(), "SetWindowsHookEx WH_MOUSE_LL"), 2u)
      << "started again: the hook is set again";
  // And the held button is clicked as before.
  const std::size_t before = eventCount(session);
  session.xdotool({"mousedown", "1"});
  std::this_thread::sleep_for(700ms);
  session.xdotool({"mouseup", "1"});
  std::this_thread::sleep_for(300ms);
  EXPECT_GE(eventCount(session), before + 8) << describe(session.recorderEvents());
  EXPECT_EQ(session.leftButtonDown(), std::optional<bool>(false));
}

}  // namespace
}  // namespace pressomat::e2e

int main(int argc, char** argv) {
  // The test run's one template prefix, which every scenario copies.
  if (argc == 3 && std::string(argv[1]) == "--make-wine-prefix-template")
    return pressomat::e2e::makeWinePrefixTemplate(argv[2]);
  // A Windows test program (the core's unit tests) in a prefix of its own.
  if (argc == 3 && std::string(argv[1]) == "--run-under-wine") {
    pressomat::e2e::WineSession session;
    const auto run = session.wine({argv[2]}, std::chrono::minutes(2));
    std::fputs(run.output.c_str(), stdout);
    return run.exitCode.value_or(1);
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
