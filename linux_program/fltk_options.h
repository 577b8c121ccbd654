// FLTK 1.3 reads its global options (tool-tips shown, focus drawn, ...) from
// its own preferences files the first time any widget asks for one, and
// writes those files back: ~/.fltk/fltk.org/fltk.prefs for the user and,
// run as root, /etc/fltk/fltk.org/fltk.prefs, a file no package owns. The
// program writes nothing outside its own files, so it gives FLTK its
// built-in option values before any widget asks, and FLTK never opens them.
#pragma once

namespace pressomat::fltk_view {

// Call once, before the first window is made.
void useBuiltInFltkOptions();

}  // namespace pressomat::fltk_view
