// The words that tell the user the choices of this run were not kept, the
// same on every platform: on standard error, and in a message box when the
// window was closed by hand.
#pragma once

#include <string>
#include <string_view>

namespace pressomat {

// `problem` says why in a few words; empty when not known.
std::string unsavedChoicesText(std::string_view problem);

}  // namespace pressomat
