#include "tests/e2e/windows/screenshot.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "tests/support/png_writer.h"

namespace pressomat::e2e {
namespace {

std::uint8_t channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  const unsigned long top = mask >> shift;
  return static_cast<std::uint8_t>(((pixel & mask) >> shift) * 255 / top);
}

}  // namespace

Screenshot captureScreen(const std::string& display) {
  Screenshot shot;
  Display* connection = XOpenDisplay(display.c_str());
  if (connection == nullptr) return shot;
  const Window root = DefaultRootWindow(connection);
  XWindowAttributes attributes{};
  XGetWindowAttributes(connection, root, &attributes);
  XImage* image = XGetImage(connection, root, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image != nullptr) {
    shot.width = attributes.width;
    shot.height = attributes.height;
    for (int y = 0; y < shot.height; ++y)
      for (int x = 0; x < shot.width; ++x) {
        const unsigned long pixel = XGetPixel(image, x, y);
        shot.pixels.push_back({channel(pixel, image->red_mask), channel(pixel, image->green_mask),
                               channel(pixel, image->blue_mask)});
      }
    XDestroyImage(image);
  }
  XCloseDisplay(connection);
  return shot;
}

bool writePng(const Screenshot& shot, const std::string& path) {
  RgbImage image{shot.width, shot.height, {}};
  image.rgb.reserve(shot.pixels.size() * 3);
  for (const Rgb& pixel : shot.pixels) {
    image.rgb.insert(image.rgb.end(), {pixel.r, pixel.g, pixel.b});
  }
  return writePng(image, path);
}

}  // namespace pressomat::e2e
