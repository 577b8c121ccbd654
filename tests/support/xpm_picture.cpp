#include "tests/support/xpm_picture.h"

#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>

namespace pressomat::e2e {

RgbaImage xpmPicture(const char* const* xpm) {
  int width = 0, height = 0, colours = 0, perPixel = 0;
  if (std::sscanf(xpm[0], "%d %d %d %d", &width, &height, &colours, &perPixel) != 4 ||
      perPixel != 1) {
    throw std::runtime_error(std::string("not a one-character XPM: ") + xpm[0]);
  }
  std::map<char, Rgba> palette;
  for (int i = 1; i <= colours; ++i) {
    const std::string line = xpm[i];
    const std::string colour = line.size() > 4 ? line.substr(4) : "";  // after "k c "
    if (line.compare(1, 3, " c ") != 0) throw std::runtime_error("colour line: " + line);
    if (colour == "None") {
      palette[line[0]] = Rgba{};
      continue;
    }
    if (colour.size() != 7 || colour[0] != '#') throw std::runtime_error("colour: " + line);
    const unsigned long rgb = std::stoul(colour.substr(1), nullptr, 16);
    palette[line[0]] = {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                        static_cast<std::uint8_t>(rgb), 255};
  }
  RgbaImage image{width, height, {}};
  for (int y = 0; y < height; ++y) {
    const std::string row = xpm[1 + colours + y];
    if (static_cast<int>(row.size()) != width) throw std::runtime_error("row width: " + row);
    for (const char key : row) {
      const auto found = palette.find(key);
      if (found == palette.end()) throw std::runtime_error(std::string("no colour for ") + key);
      image.pixels.push_back(found->second);
    }
  }
  return image;
}

}  // namespace pressomat::e2e
