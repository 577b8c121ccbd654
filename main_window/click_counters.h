// The click counters, which live only as the text of the lblStat captions:
// a tick's clicks are added by reading a caption, adding and writing back.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "common/form_types.h"
#include "main_window/window_model.h"

namespace pressomat {

// Counters hold whole numbers, written as plain digits: one million reads
// 1000000, never 1e+06. nullopt for a sum that is no whole number a double
// holds exactly, which has no such text.
std::optional<std::string> counterText(double count);

// Adds each button's clicks to its counter; a button with none keeps its
// caption untouched. A caption that is not a number, or a sum that has no
// counter text, leaves the caption as it is.
void addToCounters(WindowModel& form, const std::array<int, kButtonCount>& clicks);

}  // namespace pressomat
