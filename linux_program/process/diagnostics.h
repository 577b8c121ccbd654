// What the Linux program says on standard error and how it writes its
// answers: a write that fails is noticed.
#pragma once

#include <cstdio>
#include <string_view>

#include "main_window/diagnostic_lines.h"

namespace pressomat {

// Writes diagnosticLines(text) to standard error.
void printDiagnostic(std::string_view text);
// Writes `text` to `stream` and flushes it; false when any of it failed,
// with errno telling why.
bool writeAll(std::FILE* stream, std::string_view text);

}  // namespace pressomat
