// The words that tell the user the choices of this run were not kept, the
// same on every platform: on standard error, and in a message box when the
// window was closed by hand.
#pragma once

#include <string>
#include <string_view>

namespace pressomat {

// `problem` says why in a few words; empty when not known. `earlierKept`:
// the store left every value saved before as it was.
std::string unsavedChoicesText(std::string_view problem, bool earlierKept);

}  // namespace pressomat
