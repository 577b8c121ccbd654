// The Linux program: the X11 desktop, the platform services, the settings
// file and the FLTK window around the one formAutoClick.
#include <FL/Fl.H>
#include <FL/x.H>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>

#include "desktop/x11/x11_desktop_input.h"
#include "main_window/fltk/fltk_view.h"
#include "main_window/click_while_held_watcher.h"
#include "main_window/fltk/linux_platform_services.h"
#include "main_window/fltk/program_end.h"
#include "main_window/fltk/tick_timer.h"
#include "main_window/form_auto_click.h"
#include "main_window/model_change_listener.h"
#include "settings/posix/ini_file_store.h"

int main() {
  using namespace pressomat;
  // Nothing waits for the programs we start (the web opener): the kernel
  // reaps them.
  std::signal(SIGCHLD, SIG_IGN);
  // Past a lowered file size limit a write fails (and the save with it)
  // instead of the signal killing the program.
  std::signal(SIGXFSZ, SIG_IGN);

  fl_open_display();
  const auto desktop = X11DesktopInput::open();
  if (!desktop) {
    std::fputs("Pressomat! needs an X11 display with the XInput 2.2 and XTest extensions.\n",
               stderr);
    return 1;
  }
  const fltk_view::ProgramEndWatch endWatch(*desktop);
  fltk_view::LinuxPlatformServices platform;
  IniFileStore store(settingsFilePath());
  formAutoClick form(*desktop, platform, store);
  fltk_view::FltkView view(form.model());

  // A mouse held for clicks is grabbed only while clicks are wanted.
  ClickWhileHeldWatcher holdWatcher(form.model(), [&desktop](const std::vector<int>& buttons) {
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
  timer.restBetweenInputs([&form, &desktop, &ticked] {
    return ticked && form.engine().mayRest() && !desktop->hasQueuedEvents();
  });
  timer.onRestEnded(
      [&form](std::int64_t dueTimes) { form.engine().accountRestedTicks(dueTimes); });
  desktop->onInput([&timer] { timer.inputArrived(); });
  const ModelChangeListener wakeOnChange(form.model(), [&timer] { timer.wake(); });
  timer.start();
  // Closing the window writes the six values: they reach the file together.
  store.holdWrites();
  const int status = Fl::run();
  desktop->onInput({});
  store.commitHeldWrites();
  return status;
}
