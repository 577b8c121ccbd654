// The "#,##0" pattern: digits grouped by three from the right, no fraction.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pressomat {

// `separator` goes between groups of three digits; empty for a locale that
// defines none.
std::string formatGrouped(std::int64_t value, std::string_view separator);

}  // namespace pressomat
