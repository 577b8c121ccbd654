#include "main_window/unsaved_choices.h"

namespace pressomat {

std::string unsavedChoicesText(std::string_view problem, bool earlierKept) {
  std::string text = "Your choices could not be saved";
  if (!problem.empty()) text += ": " + std::string(problem);
  // Say what comes back at the next start.
  if (earlierKept) return text + ". The next start brings back the choices saved before.";
  return text +
         ". Some of them were written all the same, so the next start brings back a mix "
         "of these and the choices saved before.";
}

}  // namespace pressomat
