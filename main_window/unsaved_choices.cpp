#include "main_window/unsaved_choices.h"

namespace pressomat {

std::string unsavedChoicesText(std::string_view problem, NextStartChoices nextStart) {
  std::string text = "Your choices could not be saved";
  if (!problem.empty()) text += ": " + std::string(problem);
  // Say what comes back at the next start.
  switch (nextStart) {
    case NextStartChoices::savedBefore:
      return text + ". The next start brings back the choices saved before.";
    case NextStartChoices::mixed:
      return text +
             ". Some of them were written all the same, so the next start brings back a mix "
             "of these and the choices saved before.";
    case NextStartChoices::firstStart:
      break;
  }
  return text + ". The next start finds no choices it can read, and begins as a first start does.";
}

}  // namespace pressomat
