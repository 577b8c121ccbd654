#include "windows_program/view/hook_refusal_notice.h"

namespace pressomat::win32 {

std::optional<std::string> HookRefusalNotice::refused(std::string_view reason) {
  if (told_) return std::nullopt;
  told_ = true;
  return "Click while button is down cannot work: Windows refused the mouse hook that follows "
         "your buttons (" +
         std::string(reason) + "). Auto-Click On/Off works without it.";
}

}  // namespace pressomat::win32
