// PlatformServices of the Linux program: the display's bell, the user's
// number format, the screen's size at the desktop's DPI, one instance per
// user, ending at once.
#pragma once

#include <memory>
#include <string>

#include "main_window/platform_services.h"
#include "main_window/posix/single_instance_lock.h"

namespace pressomat::fltk_view {

class LinuxPlatformServices final : public PlatformServices {
 public:
  // `dpi` turns the screen's pixels into twips, as the window scales.
  explicit LinuxPlatformServices(unsigned dpi);

  bool beep() override;
  std::optional<std::string> formatNumber(std::int32_t value) override;
  std::optional<ScreenSize> screenSize() override;
  // Takes the lock the first time and keeps it for the program's life.
  std::optional<bool> anotherInstanceRunning() override;
  [[noreturn]] void endProgram() override;

 private:
  unsigned dpi_;
  std::string groupSeparator_;
  std::unique_ptr<SingleInstanceLock> lock_;
};

}  // namespace pressomat::fltk_view
