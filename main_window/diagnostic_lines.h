// How both programs write a message to standard error: every line starts
// with "pressomat: ", as users of command-line tools expect.
#pragma once

#include <string>
#include <string_view>

namespace pressomat {

// `text` with "pressomat: " before each of its lines and a newline after
// the last; empty lines are left out.
std::string diagnosticLines(std::string_view text);

}  // namespace pressomat
