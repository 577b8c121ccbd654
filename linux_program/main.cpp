// The Linux program: a desktop backend (the X server, or the kernel's input
// devices in a Wayland session), the platform services, the settings file
// and the FLTK window around the one formAutoClick.
#include <FL/Fl.H>
#include <FL/fl_ask.H>
#include <FL/x.H>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "desktop/evdev/evdev_desktop_input.h"
#include "desktop/evdev/installed_quirks_file.h"
#include "desktop/evdev/libinput_findings.h"
#include "desktop/evdev/libinput_outlook.h"
#include "desktop/evdev/uinput_devices.h"
#include "desktop/x11/x11_desktop_input.h"
#include "linux_program/desktop_event_pump.h"
#include "linux_program/fltk_options.h"
#include "linux_program/linux_platform_services.h"
#include "linux_program/open_display.h"
#include "linux_program/process/command_line.h"
#include "linux_program/process/diagnostics.h"
#include "linux_program/program_end.h"
#include "linux_program/timer/timer1.h"
#include "linux_program/toolkit_messages.h"
#include "linux_program/view/fltk_view.h"
#include "linux_program/x11/desktop_dpi.h"
#include "main_window/click_while_held_watcher.h"
#include "main_window/form_auto_click.h"
#include "main_window/running_instance.h"
#include "main_window/unsaved_choices.h"
#include "settings/posix/ini_file_store.h"

namespace {

struct StartedDesktop {
  std::unique_ptr<pressomat::DesktopBackend> backend;
  Display* display = nullptr;  // the backend's own X connection, if any
  std::string accessProblem;   // what the user must be told, if anything
};

// What the desktop's libinput debounces, as far as the start can tell: the
// compositor serves the session, or the X server where there is none.
pressomat::evdev::Debouncing sessionDebouncing() {
  using namespace pressomat::evdev;
  const auto server = desktopServer(std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_RUNTIME_DIR"),
                                    ConnectionNumber(fl_display));
  return LibinputOutlook(findLibinput(server, kInstalledQuirksFile)).debouncing();
}

StartedDesktop startDesktop(pressomat::InputBackend choice) {
  using namespace pressomat;
  StartedDesktop started;
  if (choice == InputBackend::x11) {
    auto x11 = x11::X11DesktopInput::open();
    if (!x11) {
      printDiagnostic("needs an X11 display with the XInput 2.2 and XTest extensions");
      return started;
    }
    started.display = x11->display();
    started.backend = std::move(x11);
    return started;
  }
  try {
    auto evdev = std::make_unique<evdev::EvdevDesktopInput>(
        std::make_unique<evdev::UinputDeviceMaker>(), evdev::EvdevDesktopInput::kInputFolder,
        std::cerr, evdev::NodeOpener{}, sessionDebouncing());
    started.accessProblem = evdev::accessMessage(evdev->accessReport());
    started.backend = std::move(evdev);
  } catch (const std::system_error& error) {
    printDiagnostic(std::string("cannot watch the input devices: ") + error.what());
  }
  return started;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace pressomat;
  const CommandLine line = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!line.error.empty()) {
    std::fputs(usageErrorText(line.error).c_str(), stderr);
    return 2;
  }
  if (line.help || line.version) {
    // A full disk or a closed pipe must not pass for a printed answer.
    if (!writeAll(stdout, line.help ? helpText() : versionText())) {
      printDiagnostic(std::string("write error: ") + std::strerror(errno));
      return 1;
    }
    return 0;
  }
  if (line.toggle) {
    // Only a running instance is told; none is started.
    if (fltk_view::tellRunningInstance(InstanceCommand::toggle)) return 0;
    printDiagnostic("no Pressomat! of yours is running to start or pause");
    return 1;
  }
  fltk_view::reportToolkitMessages();

  // Nothing waits for the programs we start (the web opener): the kernel
  // reaps them.
  std::signal(SIGCHLD, SIG_IGN);
  // Past a lowered file size limit a write fails (and the save with it)
  // instead of the signal killing the program.
  std::signal(SIGXFSZ, SIG_IGN);

  // The window is an X11 window in either case: under Wayland through
  // XWayland.
  fltk_view::useBuiltInFltkOptions();
  if (!fltk_view::openDisplay()) return 1;
  const unsigned dpi = x11_window::desktopDpi(fl_display);
  fltk_view::LinuxPlatformServices platform(dpi);
  // Before the desktop backend: a second start ends without making a
  // virtual mouse or opening an input device.
  if (yieldToRunningInstance(platform)) return 0;
  StartedDesktop started = startDesktop(chooseInputBackend(
      line.input, std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_SESSION_TYPE")));
  if (!started.backend) return 1;
  DesktopBackend* const desktop = started.backend.get();
  IniFileStore store(settingsFilePath());
  formAutoClick form(*desktop, platform, store);
  // Whichever end comes first saves: closing the window, a signal, the end
  // of the X session. The six writes reach the file together. A save that
  // fails is told on standard error; the message comes back for a close.
  store.holdWrites();
  const auto save = [&form]() -> std::optional<std::string> {
    form.model().unload();
    auto message = form.takeUnsavedChoicesMessage();
    if (message) printDiagnostic(*message);
    return message;
  };
  const fltk_view::ProgramEndWatch endWatch(*desktop, started.display, save);
  fltk_view::DesktopEventPump pump(*desktop);
  fltk_view::FltkView view(form.model(), dpi);

  // A mouse held for clicks is grabbed only while clicks are wanted.
  ClickWhileHeldWatcher holdWatcher(form.model(), [desktop](const std::vector<int>& buttons) {
    desktop->setClickWhileHeldButtons(buttons);
  });

  form.model().load();
  view.show();
  fltk_view::Timer1 timer1(form, *desktop, [&pump](bool on) { pump.watch(on); });
  platform.onInstanceCommand([&view, &timer1](InstanceCommand command) {
    switch (command) {
      case InstanceCommand::show: view.restoreAndRaise(); break;
      case InstanceCommand::toggle: timer1.requestToggle(); break;
    }
  });
  timer1.start();
  // Without access the window still opens, so choices can be set; the user
  // is told what is missing and the fix.
  if (!started.accessProblem.empty()) {
    printDiagnostic(started.accessProblem);
    fl_message_title("Pressomat! needs access");
    fl_alert("%s", started.accessProblem.c_str());
  }
  const int status = Fl::run();
  // The window was closed by hand. The message below runs an event loop of
  // its own, so first everything that would act in it stops: no tick clicks
  // or toggles, no desktop event or later start is heeded, nothing of ours
  // stays grabbed or pressed.
  timer1.stop();
  pump.watch(false);
  platform.onInstanceCommand({});
  desktop->letGoOfEverything();
  // The user is there to be told.
  if (const auto message = save()) {
    fl_message_title("Pressomat!");
    fl_alert("%s", message->c_str());
  }
  return status;
}
