// Where the window's six choices live in the settings store.
#pragma once

#include <string_view>

namespace pressomat::settings_keys {

inline constexpr std::string_view kApp = "Pressomat!";
inline constexpr std::string_view kSection = "Settings";

inline constexpr std::string_view kLeftButton = "LeftButton";
inline constexpr std::string_view kMiddleButton = "MiddleButton";
inline constexpr std::string_view kRightButton = "RightButton";
inline constexpr std::string_view kDblClick = "DblClick";
inline constexpr std::string_view kDelay = "Delay";
inline constexpr std::string_view kOption = "Option";

}  // namespace pressomat::settings_keys
