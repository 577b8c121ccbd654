// PlatformServices of the Linux program: the display's bell, the user's
// number format, the screen's size at the desktop's DPI, one instance per
// user, ending at once.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "linux_program/process/instance_channel.h"
#include "linux_program/process/single_instance_lock.h"
#include "main_window/instance_command.h"
#include "main_window/platform_services.h"

namespace pressomat::fltk_view {

class LinuxPlatformServices final : public PlatformServices {
 public:
  // `dpi` turns the screen's pixels into twips, as the window scales.
  explicit LinuxPlatformServices(unsigned dpi);
  ~LinuxPlatformServices() override;
  LinuxPlatformServices(const LinuxPlatformServices&) = delete;
  LinuxPlatformServices& operator=(const LinuxPlatformServices&) = delete;

  bool beep() override;
  std::optional<std::string> formatNumber(std::int32_t value) override;
  std::optional<ScreenSize> screenSize() override;
  // Takes the lock the first time and keeps it for the program's life;
  // its holder then hears later starts through the event loop.
  std::optional<bool> anotherInstanceRunning() override;
  void showOtherInstance() override;
  [[noreturn]] void endProgram() override;

  // What runs when a later start asks something of this instance.
  void onInstanceCommand(std::function<void(InstanceCommand)> handler);

 private:
  void listenForLaterStarts();
  static void onRequestWaiting(int fd, void* self);

  unsigned dpi_;
  std::string groupSeparator_;
  std::filesystem::path lockFolder_;
  std::unique_ptr<SingleInstanceLock> lock_;
  std::unique_ptr<InstanceChannelListener> listener_;
  std::function<void(InstanceCommand)> commandHandler_;
};

// Sends `command` to this user's running instance; false when none hears
// it.
bool tellRunningInstance(InstanceCommand command);

}  // namespace pressomat::fltk_view
