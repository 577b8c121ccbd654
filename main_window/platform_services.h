// What the window needs from the platform besides DesktopInput: the beep,
// number formatting with the user's locale, the screen's size, the single
// instance test, the request to the running instance and ending the program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pressomat {

struct ScreenSize {
  double widthTwips = 0;
  double heightTwips = 0;
};

class PlatformServices {
 public:
  virtual ~PlatformServices() = default;

  virtual bool beep() = 0;
  // Formats by the pattern "#,##0" with the user's digit-group separator;
  // nullopt when formatting failed.
  virtual std::optional<std::string> formatNumber(std::int32_t value) = 0;
  // The whole screen, not its work area; nullopt when it cannot be read.
  virtual std::optional<ScreenSize> screenSize() = 0;
  // nullopt when the test itself failed.
  virtual std::optional<bool> anotherInstanceRunning() = 0;
  // Asks the instance that runs to restore and raise its window. Nothing is
  // told back: the asking start ends either way.
  virtual void showOtherInstance() = 0;
  // Ends the program at once: nothing after it runs, nothing is saved.
  // A fake for tests records the call and returns.
  virtual void endProgram() = 0;
};

}  // namespace pressomat
