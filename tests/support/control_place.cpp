#include "tests/support/control_place.h"

#include <stdexcept>
#include <string>

#include "main_window/layout.h"
#include "main_window/screen_units.h"

namespace pressomat::test_support {

PixelRect controlPlace(std::string_view name, unsigned dpi) {
  for (const layout::Control& c : layout::kControls) {
    if (c.name == name) {
      const auto p = pixelRect(c.left, c.top, c.width, c.height, dpi);
      return {p.left, p.top, p.width, p.height};
    }
  }
  throw std::out_of_range("the layout holds no control " + std::string(name));
}

}  // namespace pressomat::test_support
