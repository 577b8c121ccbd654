// Turning a stored text back into a number.
//
// Both conversions accept, besides an optional minus sign, decimal digits
// and a fraction after a period:
//   - blanks (spaces and tabs) before and after the number;
//   - a plus sign;
//   - an exponent: "e" or "E", an optional sign and digits ("1e3" is 1000).
// They accept no thousands separators, no locale decimal separators, no
// hexadecimal, no "inf" or "nan". The empty text fails.
//
// toInt16 rounds a fraction to the nearest integer, halves to the even one
// (2.5 gives 2, 3.5 gives 4, -0.5 gives 0), then fails when the result lies
// outside -32768..32767.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace pressomat {

std::optional<double> toDouble(std::string_view text);
std::optional<std::int16_t> toInt16(std::string_view text);

}  // namespace pressomat
