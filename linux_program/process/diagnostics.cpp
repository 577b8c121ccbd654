#include "linux_program/process/diagnostics.h"

#include <cerrno>

namespace pressomat {

void printDiagnostic(std::string_view text) {
  const std::string lines = diagnosticLines(text);
  std::fwrite(lines.data(), 1, lines.size(), stderr);
}

bool writeAll(std::FILE* stream, std::string_view text) {
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  // The stream's buffer may hold the whole text: only the flush reaches the
  // file, and only then does a full disk or a closed pipe show.
  const bool flushed = std::fflush(stream) == 0;
  return written && flushed && !std::ferror(stream);
}

}  // namespace pressomat
