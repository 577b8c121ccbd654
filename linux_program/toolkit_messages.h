// FLTK's own warnings and errors on standard error with the program's
// prefix, like every other line the program writes there.
#pragma once

namespace pressomat::fltk_view {

// Points Fl::warning, Fl::error and Fl::fatal at the program's own
// reporting; Fl::fatal still ends the program with status 1.
void reportToolkitMessages();

}  // namespace pressomat::fltk_view
