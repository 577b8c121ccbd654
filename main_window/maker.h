// Who made the program: the credit line of Label2 and the web address that
// its tool-tip shows and a click on it opens.
#pragma once

#include <string_view>

namespace pressomat {

inline constexpr std::string_view kMakerWebAddress = "https://www.pressomat.app/";
inline constexpr std::string_view kCreditLine = "by www.pressomat.app";

}  // namespace pressomat
