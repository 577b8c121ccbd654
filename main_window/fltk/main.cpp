// The Linux program: a desktop backend (the X server, or the kernel's input
// devices in a Wayland session), the platform services, the settings file
// and the FLTK window around the one formAutoClick.
#include <FL/Fl.H>
#include <FL/fl_ask.H>
#include <FL/x.H>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <system_error>

#include "desktop/evdev/evdev_desktop_input.h"
#include "desktop/evdev/uinput_devices.h"
#include "desktop/x11/x11_desktop_input.h"
#include "main_window/fltk/fltk_view.h"
#include "main_window/click_while_held_watcher.h"
#include "main_window/fltk/linux_platform_services.h"
#include "main_window/fltk/program_end.h"
#include "main_window/fltk/tick_timer.h"
#include "main_window/form_auto_click.h"
#include "main_window/model_change_listener.h"
#include "main_window/posix/command_line.h"
#include "settings/posix/ini_file_store.h"

namespace {

struct StartedDesktop {
  std::unique_ptr<pressomat::DesktopBackend> backend;
  Display* display = nullptr;     // the backend's own X connection, if any
  std::string accessProblem;      // what the user must be told, if anything
};

StartedDesktop startDesktop(pressomat::InputBackend choice) {
  using namespace pressomat;
  StartedDesktop started;
  if (choice == InputBackend::x11) {
    auto x11 = X11DesktopInput::open();
    if (!x11) {
      std::fputs("Pressomat! needs an X11 display with the XInput 2.2 and XTest extensions.\n",
                 stderr);
      return started;
    }
    started.display = x11->display();
    started.backend = std::move(x11);
    return started;
  }
  try {
    auto evdev = std::make_unique<evdev::EvdevDesktopInput>(
        std::make_unique<evdev::UinputDeviceMaker>());
    started.accessProblem = evdev::accessMessage(evdev->accessReport());
    started.backend = std::move(evdev);
  } catch (const std::system_error& error) {
    std::fprintf(stderr, "Pressomat! cannot watch the input devices: %s.\n", error.what());
  }
  return started;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace pressomat;
  const CommandLine line = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!line.error.empty()) {
    std::fprintf(stderr, "pressomat: %s\n\n%s", line.error.c_str(), usage().c_str());
    return 2;
  }
  if (line.help) {
    std::fputs(usage().c_str(), stdout);
    return 0;
  }
  if (line.version) {
    std::fputs(versionLine().c_str(), stdout);
    return 0;
  }

  // Nothing waits for the programs we start (the web opener): the kernel
  // reaps them.
  std::signal(SIGCHLD, SIG_IGN);
  // Past a lowered file size limit a write fails (and the save with it)
  // instead of the signal killing the program.
  std::signal(SIGXFSZ, SIG_IGN);

  // The window is an X11 window in either case: under Wayland through
  // XWayland.
  fl_open_display();
  StartedDesktop started = startDesktop(
      chooseInputBackend(line.input, std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_SESSION_TYPE")));
  if (!started.backend) return 1;
  DesktopBackend* const desktop = started.backend.get();
  const fltk_view::ProgramEndWatch endWatch(*desktop, started.display);
  fltk_view::LinuxPlatformServices platform;
  IniFileStore store(settingsFilePath());
  formAutoClick form(*desktop, platform, store);
  fltk_view::FltkView view(form.model());

  // A mouse held for clicks is grabbed only while clicks are wanted.
  ClickWhileHeldWatcher holdWatcher(form.model(), [desktop](const std::vector<int>& buttons) {
    desktop->setClickWhileHeldButtons(buttons);
  });

  form.model().load();
  view.show();
  // Timer1: every tick counts as 15 ms, so it runs that often. While the
  // engine finds that no tick can click, it rests until a key or button
  // event arrives or the window's model changes; events already read but
  // not yet taken by a tick keep it ticking.
  bool ticked = false;
  fltk_view::TickTimer timer(std::chrono::milliseconds(ClickEngine::kTickMs),
                            [&form, &ticked] { ticked = form.model().tick(); });
  timer.restBetweenInputs([&form, desktop, &ticked] {
    return ticked && form.engine().mayRest() && !desktop->hasQueuedEvents();
  });
  timer.onRestEnded(
      [&form](std::int64_t dueTimes) { form.engine().accountRestedTicks(dueTimes); });
  desktop->onInput([&timer] { timer.inputArrived(); });
  const ModelChangeListener wakeOnChange(form.model(), [&timer] { timer.wake(); });
  timer.start();
  // Closing the window writes the six values: they reach the file together.
  store.holdWrites();
  // Without access the window still opens, so choices can be set; the user
  // is told what is missing and the fix.
  if (!started.accessProblem.empty()) {
    std::fputs(started.accessProblem.c_str(), stderr);
    fl_message_title("Pressomat! needs access");
    fl_alert("%s", started.accessProblem.c_str());
  }
  const int status = Fl::run();
  desktop->onInput({});
  store.commitHeldWrites();
  return status;
}
