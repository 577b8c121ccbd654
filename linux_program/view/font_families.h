// Which font families stand in for the design's faces on this system, asked
// of fontconfig for the few families that matter.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pressomat::fltk_view {

// True when some installed font carries `family` among its family names;
// a generic alias such as "sans" names no installed family.
bool fontFamilyInstalled(std::string_view family);

// The families to measure for the design face `face`, best first: the face
// itself, the usual stand-ins for it, then narrow families whose captions
// fit where a wide face spills. Each family measured opens fonts that stay
// open for good, so the generic "sans" comes only when none of the named
// families is installed: it is what fontconfig gives for a missing family,
// a wide face that a narrow family already beats.
std::vector<std::string> familiesToTry(std::string_view face,
                                       const std::function<bool(std::string_view)>& installed);

}  // namespace pressomat::fltk_view
