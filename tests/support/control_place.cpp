#include "tests/support/control_place.h"

#include <stdexcept>
#include <string>

#include "main_window/layout.h"

namespace pressomat::test_support {

PixelRect controlPlace(std::string_view name) {
  for (const layout::Control& c : layout::kControls) {
    if (c.name == name) {
      return {layout::toPixels(c.left), layout::toPixels(c.top), layout::toPixels(c.width),
              layout::toPixels(c.height)};
    }
  }
  throw std::out_of_range("the layout holds no control " + std::string(name));
}

}  // namespace pressomat::test_support
