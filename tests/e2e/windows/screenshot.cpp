#include "tests/e2e/windows/screenshot.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <array>
#include <fstream>

namespace pressomat::e2e {
namespace {

std::uint8_t channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  const unsigned long top = mask >> shift;
  return static_cast<std::uint8_t>(((pixel & mask) >> shift) * 255 / top);
}

class Bytes {
 public:
  void u8(unsigned v) { data_.push_back(static_cast<char>(v & 0xFF)); }
  void u16le(unsigned v) { u8(v); u8(v >> 8); }
  void u32be(std::uint32_t v) { u8(v >> 24); u8(v >> 16); u8(v >> 8); u8(v); }
  void text(const char* s) { while (*s) u8(static_cast<unsigned char>(*s++)); }
  void append(const Bytes& other) { data_ += other.data_; }
  const std::string& data() const { return data_; }

 private:
  std::string data_;
};

std::uint32_t crc32(const std::string& data) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (char byte : data) c = table[(c ^ static_cast<std::uint8_t>(byte)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void chunk(Bytes& out, const char* type, const Bytes& body) {
  out.u32be(static_cast<std::uint32_t>(body.data().size()));
  Bytes typed;
  typed.text(type);
  typed.append(body);
  out.append(typed);
  out.u32be(crc32(typed.data()));
}

// A zlib stream of stored (uncompressed) deflate blocks.
Bytes storedZlib(const std::string& raw) {
  Bytes out;
  out.u8(0x78);
  out.u8(0x01);
  std::size_t at = 0;
  do {
    const std::size_t size = std::min<std::size_t>(65535, raw.size() - at);
    out.u8(at + size == raw.size() ? 1 : 0);
    out.u16le(static_cast<unsigned>(size));
    out.u16le(static_cast<unsigned>(~size & 0xFFFF));
    for (std::size_t i = 0; i < size; ++i) out.u8(static_cast<std::uint8_t>(raw[at + i]));
    at += size;
  } while (at < raw.size());
  std::uint32_t a = 1, b = 0;
  for (char byte : raw) {
    a = (a + static_cast<std::uint8_t>(byte)) % 65521;
    b = (b + a) % 65521;
  }
  out.u32be((b << 16) | a);
  return out;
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
  std::string raw;
  for (int y = 0; y < shot.height; ++y) {
    raw += '\0';  // no filter on this row
    for (int x = 0; x < shot.width; ++x) {
      const Rgb pixel = shot.at(x, y);
      raw += static_cast<char>(pixel.r);
      raw += static_cast<char>(pixel.g);
      raw += static_cast<char>(pixel.b);
    }
  }
  Bytes png;
  png.u8(0x89);
  png.text("PNG\r\n\x1a\n");
  Bytes header;
  header.u32be(static_cast<std::uint32_t>(shot.width));
  header.u32be(static_cast<std::uint32_t>(shot.height));
  header.u8(8);  // bits per channel
  header.u8(2);  // RGB
  header.u8(0);
  header.u8(0);
  header.u8(0);
  chunk(png, "IHDR", header);
  chunk(png, "IDAT", storedZlib(raw));
  chunk(png, "IEND", Bytes{});
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << png.data();
  return static_cast<bool>(file);
}

}  // namespace pressomat::e2e
