// Value types shared by the window, the click engine, the desktop and the
// settings: the bottom layer, which includes nothing of the others.
#pragma once

#include <cstdint>

namespace pressomat {

// Value of a check box: 0 unchecked, 1 checked, 2 grayed.
using CheckState = std::int16_t;
// A flag: -1 true, 0 false; its negation is the bitwise complement.
using Flag = std::int16_t;
inline constexpr Flag kTrue = -1;
inline constexpr Flag kFalse = 0;
constexpr Flag toFlag(bool b) { return b ? kTrue : kFalse; }

// Index of a control within its array.
using Index = std::int16_t;

// Indexes chkButton, lblStat, autoToggle and the sampled button states.
enum ButtonIndex : Index { buttonLeft = 0, buttonMiddle = 1, buttonRight = 2 };
inline constexpr int kButtonCount = 3;

// The index of the selected optSetting option.
enum ClickMode : Index { modeDisable = 0, modeWhileDown = 1, modeAutoOnOff = 2 };

}  // namespace pressomat
