// PlatformServices on Win32: MessageBeep, the user's digit-group separator,
// the primary screen in twips, a named mutex for the single instance, the
// running instance's window brought back, and ExitProcess.
#pragma once

#include "main_window/platform_services.h"

namespace pressomat::win32 {

class Win32PlatformServices final : public PlatformServices {
 public:
  Win32PlatformServices() = default;
  Win32PlatformServices(const Win32PlatformServices&) = delete;
  Win32PlatformServices& operator=(const Win32PlatformServices&) = delete;
  ~Win32PlatformServices() override;

  bool beep() override;
  std::optional<std::string> formatNumber(std::int32_t value) override;
  std::optional<ScreenSize> screenSize() override;
  std::optional<bool> anotherInstanceRunning() override;
  void showOtherInstance() override;
  [[noreturn]] void endProgram() override;

 private:
  // Held for the whole run: while it exists, the next start finds it.
  void* instanceMutex_ = nullptr;
};

}  // namespace pressomat::win32
