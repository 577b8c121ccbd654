// What the user is told when Windows refuses the low-level mouse hook that
// "Click while button is down" follows the user's buttons with: without it
// the mode clicks nothing, which would otherwise look like a fault of the
// program. Told once a run: the hook is tried again at every start, and a
// box at each would be a nuisance.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pressomat::win32 {

class HookRefusalNotice {
 public:
  // The words for a refusal, `reason` being the system's for its error
  // ("error 5: Access is denied."); nullopt once the user was told.
  std::optional<std::string> refused(std::string_view reason);

 private:
  bool told_ = false;
};

}  // namespace pressomat::win32
