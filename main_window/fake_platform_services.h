// Platform services for tests: counts beeps and ends of the program, formats
// with a chosen separator, and can fail each service.
#pragma once

#include <optional>
#include <string>

#include "main_window/platform_services.h"

namespace pressomat {

class FakePlatformServices final : public PlatformServices {
 public:
  int beeps = 0;
  int programEnds = 0;
  int showRequests = 0;
  std::string groupSeparator = ",";
  bool formatFails = false;
  // nullopt: the screen size cannot be read.
  std::optional<ScreenSize> screen = ScreenSize{1024.0 * 15, 768.0 * 15};
  // nullopt: the test for another instance fails.
  std::optional<bool> otherInstance = false;

  bool beep() override;
  std::optional<std::string> formatNumber(std::int32_t value) override;
  std::optional<ScreenSize> screenSize() override { return screen; }
  std::optional<bool> anotherInstanceRunning() override { return otherInstance; }
  void showOtherInstance() override { ++showRequests; }
  void endProgram() override { ++programEnds; }
};

}  // namespace pressomat
