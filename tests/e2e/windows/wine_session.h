// One scenario's world for the Windows program: a private X display, a
// throw-away copy of the run's template Wine prefix, and the means to start
// the program and its helpers there, press keys and buttons with xdotool,
// read and write the registry, and look at the window from outside.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/button_event.h"
#include "tests/support/child_process.h"
#include "tests/support/xvfb_server.h"

namespace pressomat::e2e {

using namespace std::chrono_literals;

// How long to wait for something that is bound to come: `limit`, times
// PRESSOMAT_WINE_WAIT_FACTOR where that is set (the real-kernel guest runs
// everything under emulation). A wait, never a timing that is judged.
std::chrono::milliseconds stretched(std::chrono::milliseconds limit);

// Where the Windows build that Wine runs here left its programs: the 32-bit
// build that ships, or its 64-bit twin where this machine runs no 32-bit code.
std::string windowsBuildPath(const std::string& relative);
// The program that ships: the 32-bit pressomat.exe.
std::string shippedProgramPath();
// The Wine loader for that build: "wine", or wine64's own.
std::string wineLoader();
// Makes the template prefix that each scenario copies; run once per test run.
// Wine's own fonts (Tahoma among them) go into its Fonts folder, where Wine
// looks for them.
int makeWinePrefixTemplate(const std::string& directory);

// Whether a session's prefix has Wine's own fonts, or only the system's,
// which stand in for the design's faces as on a Windows without them.
enum class WineFonts { installed, missing };

struct ProbedControl {
  std::string className;
  std::string text;
  bool enabled = false;
  int checked = 0;
  int left = 0, top = 0, right = 0, bottom = 0;  // screen pixels
};

struct ProbedWindow {
  bool found = false;
  std::string caption;
  bool visible = false;
  bool iconic = false;
  int outerLeft = 0, outerTop = 0, outerRight = 0, outerBottom = 0;  // screen pixels
  int clientLeft = 0, clientTop = 0;
  std::string focus;       // text of the focused control
  std::string focusClass;  // and its window class
  std::vector<ProbedControl> controls;

  const ProbedControl* control(const std::string& text) const;
};

// Shown with all its controls, and where the program puts it: centred on
// the screen. Under Wine a busy machine may show the window at the top-left
// corner for a moment before it is moved; a pointer placed by that sight
// would miss it, and a key would go to the bare root window.
bool isOpenInItsPlace(const ProbedWindow& window);

using Settings = std::map<std::string, std::string>;

// Who made a button event the recorder saw: a program (mouse_event,
// SendInput) or the user's hand (xdotool's, through the X server).
enum class EventSource { any, program, user };

struct RecordedEvent {
  ButtonEvent event;
  EventSource source;
};

class WineSession {
 public:
  explicit WineSession(WineFonts fonts = WineFonts::installed);
  ~WineSession();
  WineSession(const WineSession&) = delete;
  WineSession& operator=(const WineSession&) = delete;

  const std::string& display() const { return display_.display(); }
  std::string file(const std::string& name) const { return directory_ + "/" + name; }
  static std::string windowsPath(const std::string& unixPath);

  // Starts pressomat.exe in the background; it lives at most as long as
  // the session. `wineDebug` names Wine's trace channels for it (as in
  // WINEDEBUG), whose lines go to programLog(); `arguments` follow its name.
  ChildProcess& startProgram(const std::string& wineDebug = "-all",
                             const std::vector<std::string>& arguments = {});
  std::string programLog() const;
  RunResult runProgramToEnd(std::chrono::milliseconds limit,
                            const std::vector<std::string>& arguments = {});
  // Starts the click recorder over the given screen rectangle and waits
  // until it is up. Its events go to recorderEvents().
  void startRecorder(int left, int top, int width, int height);
  // What the recorder saw so far from `source`, in order.
  std::vector<ButtonEvent> recorderEvents(EventSource source = EventSource::any) const;
  // Everything the recorder saw so far, in order, with who made each.
  std::vector<RecordedEvent> recorderStream() const;
  // The recorder's events once no more have arrived for `quiet` (at most
  // `limit`): a busy machine may deliver clicks well after they were sent.
  std::vector<ButtonEvent> settledRecorderEvents(std::chrono::milliseconds quiet = 1s,
                                                 std::chrono::milliseconds limit = 30s) const;

  RunResult wine(const std::vector<std::string>& args, std::chrono::milliseconds limit = 30s);
  // Starts `wine <args>` in the background (one of Wine's own programs, as
  // winver); it lives at most as long as the session.
  ChildProcess& startWine(const std::vector<std::string>& args);
  void writeSettings(const Settings& values);
  // nullopt when the program's settings key does not exist.
  std::optional<Settings> readSettings();

  ProbedWindow probeWindow();
  ProbedWindow waitForWindow(const std::function<bool(const ProbedWindow&)>& ready,
                             std::chrono::milliseconds limit = 30s);
  int countMainWindows();
  bool requestClose();
  // Restores the window from minimised, as a click on its taskbar button.
  bool requestRestore();
  // Gives the keyboard focus to the main window itself, not to a control.
  bool focusMainWindow();
  std::optional<bool> leftButtonDown();
  // The text of the program's message box, which it then closes; nullopt
  // when none is open.
  std::optional<std::string> answerMessageBox();
  // Whether the program's message box is open; it stays so.
  bool messageBoxShown();
  // Makes the program's registry key volatile, dropping what it held: a
  // write of a lasting value under it is refused for as long as the
  // session lasts.
  bool makeSettingsKeyVolatile();

  void xdotool(const std::vector<std::string>& args);

 private:
  std::string directory_;
  XvfbServer display_{XvfbServer::Lifetime::untilDestroyed};
  Environment environment_;
  std::vector<std::unique_ptr<ChildProcess>> started_;
};

}  // namespace pressomat::e2e
