// Whether a font family is installed, asked of fontconfig for that family
// alone.
#pragma once

#include <string_view>

namespace pressomat::fltk_view {

// True when some installed font carries `family` among its family names;
// a generic alias such as "sans" names no installed family.
bool fontFamilyInstalled(std::string_view family);

}  // namespace pressomat::fltk_view
