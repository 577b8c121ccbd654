#include "linux_program/toolkit_messages.h"

#include <FL/Fl.H>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "linux_program/process/diagnostics.h"

namespace pressomat::fltk_view {
namespace {

void report(const char* format, va_list arguments) {
  char text[1024];
  std::vsnprintf(text, sizeof text, format, arguments);
  printDiagnostic(text);
}

void onWarning(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  report(format, arguments);
  va_end(arguments);
}

[[noreturn]] void onFatal(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  report(format, arguments);
  va_end(arguments);
  std::exit(1);
}

}  // namespace

void reportToolkitMessages() {
  Fl::warning = onWarning;
  Fl::error = onWarning;
  Fl::fatal = onFatal;
}

}  // namespace pressomat::fltk_view
