// The words that tell the user the choices of this run were not kept, the
// same on every platform: on standard error, and in a message box when the
// window was closed by hand.
#pragma once

#include <string>
#include <string_view>

#include "settings/settings_store.h"

namespace pressomat {

// `problem` says why in a few words; empty when not known. `nextStart`: what
// the store says the next start will read.
std::string unsavedChoicesText(std::string_view problem, NextStartChoices nextStart);

}  // namespace pressomat
