#include "main_window/unsaved_choices.h"

namespace pressomat {

std::string unsavedChoicesText(std::string_view problem) {
  std::string text = "Your choices could not be saved";
  if (!problem.empty()) text += ": " + std::string(problem);
  // The old file or key is left as it was, so say what comes back.
  return text + ". The next start brings back the choices saved before.";
}

}  // namespace pressomat
