// What the Linux program says on standard error and how it writes its
// answers: every line of a message starts with "pressomat: ", as users of
// command-line tools expect, and a write that fails is noticed.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace pressomat {

// `text` with "pressomat: " before each of its lines and a newline after
// the last; empty lines are left out.
std::string diagnosticLines(std::string_view text);
// Writes diagnosticLines(text) to standard error.
void printDiagnostic(std::string_view text);
// Writes `text` to `stream` and flushes it; false when any of it failed,
// with errno telling why.
bool writeAll(std::FILE* stream, std::string_view text);

}  // namespace pressomat
