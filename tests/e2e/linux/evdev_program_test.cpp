// The Linux program on the kernel's input devices, as in a Wayland session:
// started under umockdev with a fake mouse and keyboard and without
// /dev/uinput, it says on standard error and in a message box what is
// missing and the fix, and goes on with its window. A second start, traced,
// ends before it touches an input device.
#include <gtest/gtest.h>

#include <thread>

#include "settings/ini_document.h"
#include "tests/e2e/linux/program_fixture.h"

namespace pressomat::e2e {
namespace {

using namespace std::chrono_literals;

// What standard error says: the message, each line with the program's prefix.
constexpr const char* kMissingUinput =
    "pressomat: Cannot click: the kernel's uinput module is not loaded.\n"
    "pressomat: Fix: sudo modprobe uinput\n";
constexpr const char* kMessageTitle = "Pressomat! needs access";

// umockdev shows the test devices in /dev/input; a dangling /dev/uinput in
// its folder hides the machine's own, if it has one.
std::vector<std::string> onFakeDevices() {
  const std::string devices = PRESSOMAT_EVDEV_DEVICES;
  return {"umockdev-run",
          "-d", devices + "/mouse.umockdev",
          "-i", "/dev/input/event40=" + devices + "/mouse-at-rest.ioctl",
          "-d", devices + "/keyboard.umockdev",
          "-i", "/dev/input/event41=" + devices + "/keyboard.ioctl",
          "--", "sh", "-c", "ln -s /nonexistent \"$UMOCKDEV_DIR/dev/uinput\" && exec \"$@\"", "sh"};
}

class EvdevProgram : public LinuxProgramFixture {
 protected:
  std::string errorFile() const { return (home_ / "stderr.txt").string(); }

  // The window named `name` among the program's, once shown.
  std::optional<Window> waitForWindowNamed(const std::string& name) {
    std::optional<Window> found;
    eventually(
        [&] {
          for (Window w : client_->windowsOfClass(kProgramClass)) {
            if (client_->isViewable(w) && client_->windowName(w) == name) found = w;
          }
          return found.has_value();
        },
        15s);
    return found;
  }
};

TEST_F(EvdevProgram, WithoutUinputItSaysWhatIsMissingAndGoesOnWithItsWindow) {
  startProgram(onFakeDevices(), errorFile(), {"--input=evdev"});
  const auto message = waitForWindowNamed(kMessageTitle);
  ASSERT_TRUE(message) << readFile(errorFile());
  EXPECT_EQ(readFile(errorFile()), kMissingUinput);

  client_->closeWindow(*message);
  const auto window = waitForWindowNamed("PressoMat!");
  ASSERT_TRUE(window);
  EXPECT_TRUE(eventually([&] { return !client_->isViewable(*message); }, 5s));
  clickControl(*window, "chkButton(0)");
  std::this_thread::sleep_for(300ms);
  client_->closeWindow(*window);
  ASSERT_EQ(programs_.front()->waitFor(5s), 0);
  EXPECT_EQ(IniDocument::parse(readFile(settingsFile())).get("Settings", "LeftButton"), "1")
      << "the choice made after the message was kept";
}

TEST_F(EvdevProgram, AWaylandSessionReadsTheInputDevicesUnlessToldOtherwise) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    bool evdev;
  } cases[] = {
      {"Wayland session", {}, true},
      {"X11 forced", {"--input=x11"}, false},
  };
  environmentChanges_ = {{"WAYLAND_DISPLAY", "wayland-test"}, {"XDG_SESSION_TYPE", "wayland"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(errorFile(), "");
    ChildProcess& program = startProgram(onFakeDevices(), errorFile(), c.arguments);
    ASSERT_TRUE(client_->waitForWindowOfClass(kProgramClass, 15s));
    if (c.evdev) {
      EXPECT_TRUE(waitForWindowNamed(kMessageTitle));
      EXPECT_EQ(readFile(errorFile()), kMissingUinput);
    } else {
      std::this_thread::sleep_for(500ms);
      EXPECT_EQ(readFile(errorFile()), "") << "the X server needs no access of its own";
    }
    program.stop();
    programs_.clear();
  }
}

TEST_F(EvdevProgram, ASecondStartEndsBeforeItTouchesAnInputDevice) {
  startProgram(onFakeDevices(), errorFile(), {"--input=evdev"});
  // Its window is built: it holds the instance lock.
  ASSERT_TRUE(waitForWindowNamed(kMessageTitle)) << readFile(errorFile());

  // Every system call of the second start that names a file, whether or
  // not the file is there.
  const std::string trace = (home_ / "second-start.trace").string();
  ChildProcess& second =
      startProgram({PRESSOMAT_STRACE, "-f", "-qq", "-o", trace, "-e", "trace=%file"},
                   (home_ / "second-start.err").string(), {"--input=evdev"});
  ASSERT_EQ(second.waitFor(15s), 0) << readFile(home_ / "second-start.err");
  const std::string calls = readFile(trace);
  ASSERT_NE(calls.find("pressomat.lock"), std::string::npos)
      << "the trace shows its test for a running instance:\n"
      << calls;
  EXPECT_EQ(calls.find("/dev/uinput"), std::string::npos) << "no virtual mouse:\n" << calls;
  EXPECT_EQ(calls.find("/dev/input"), std::string::npos) << "no input device:\n" << calls;
  EXPECT_TRUE(programs_.front()->running());
}

}  // namespace
}  // namespace pressomat::e2e
