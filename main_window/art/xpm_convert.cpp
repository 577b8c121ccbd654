// Turns the program's XPM pictures into the formats the Windows resource compiler embeds:
// a .ico holding several sizes of the program icon, and a 24-bit .bmp for plain pictures;
// and into the PNG icons Linux desktops and software centres show, enlarged pixel for pixel.
// It reads only the XPM subset the pictures are written in: one character per pixel, colours
// given as "#RRGGBB" or None. Anything else is refused rather than guessed at.
//
//   xpm_convert ico out.ico a.xpm [b.xpm ...]
//   xpm_convert bmp out.bmp in.xpm
//   xpm_convert png out.png in.xpm factor

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  auto operator<=>(const Rgb&) const = default;
};

using Pixel = std::optional<Rgb>;  // empty means transparent

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<Pixel> pixels;  // row by row, top row first

  const Pixel& at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

[[noreturn]] void fail(const std::string& message) { throw std::runtime_error(message); }

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) fail("cannot be opened");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The string literals of the C array in order, with comments skipped.
std::vector<std::string> stringLiterals(const std::string& text) {
  std::vector<std::string> literals;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "/*") == 0) {
      i = text.find("*/", i + 2);
      if (i == std::string::npos) fail("unterminated comment");
      ++i;
    } else if (text.compare(i, 2, "//") == 0) {
      i = text.find('\n', i);
      if (i == std::string::npos) break;
    } else if (text[i] == '"') {
      std::string literal;
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] == '\n') fail("string runs past the end of its line");
        if (text[i] == '\\') {
          if (++i == text.size() || (text[i] != '"' && text[i] != '\\'))
            fail("unsupported escape in a string");
        }
        literal += text[i];
      }
      if (i == text.size()) fail("unterminated string");
      literals.push_back(literal);
    }
  }
  return literals;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  fail(std::string("bad hex digit '") + c + "'");
}

std::uint8_t hexByte(const std::string& s, std::size_t at) {
  return static_cast<std::uint8_t>(hexDigit(s[at]) * 16 + hexDigit(s[at + 1]));
}

Pixel parseColourValue(const std::string& value) {
  std::string lower;
  for (char c : value) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (lower == "none") return std::nullopt;
  if (value.size() != 7 || value[0] != '#') fail("colour '" + value + "' is not #RRGGBB or None");
  return Rgb{hexByte(value, 1), hexByte(value, 3), hexByte(value, 5)};
}

// A colour line is the pixel character followed by key/value pairs; only the "c" (colour
// display) value matters here.
std::pair<char, Pixel> parseColourLine(const std::string& line) {
  if (line.size() < 2) fail("colour line '" + line + "' is too short");
  std::istringstream pairs(line.substr(1));
  std::string key, value;
  while (pairs >> key >> value)
    if (key == "c") return {line[0], parseColourValue(value)};
  fail("colour line '" + line + "' has no c value");
}

Picture parseXpm(const std::string& text) {
  const std::vector<std::string> lines = stringLiterals(text);
  if (lines.empty()) fail("no XPM strings found");

  std::istringstream header(lines[0]);
  int width = 0, height = 0, colours = 0, charsPerPixel = 0;
  if (!(header >> width >> height >> colours >> charsPerPixel))
    fail("header '" + lines[0] + "' is not \"width height colours chars-per-pixel\"");
  if (width < 1 || width > 256 || height < 1 || height > 256)
    fail("size must be 1 to 256 pixels each way");
  if (colours < 1 || colours > 256) fail("colour count must be 1 to 256");
  if (charsPerPixel != 1) fail("only one character per pixel is supported");

  const std::size_t expected = 1 + static_cast<std::size_t>(colours + height);
  if (lines.size() != expected)
    fail("expected " + std::to_string(expected) + " strings, found " +
         std::to_string(lines.size()));

  std::map<char, Pixel> palette;
  for (int i = 1; i <= colours; ++i) {
    const auto [key, colour] = parseColourLine(lines[static_cast<std::size_t>(i)]);
    if (!palette.emplace(key, colour).second)
      fail(std::string("colour character '") + key + "' is defined twice");
  }

  Picture picture{width, height, {}};
  for (int y = 0; y < height; ++y) {
    const std::string& row = lines[static_cast<std::size_t>(1 + colours + y)];
    if (row.size() != static_cast<std::size_t>(width))
      fail("pixel row " + std::to_string(y) + " is not " + std::to_string(width) + " wide");
    for (char c : row) {
      const auto found = palette.find(c);
      if (found == palette.end())
        fail("pixel row " + std::to_string(y) + " uses undefined character '" + c + "'");
      picture.pixels.push_back(found->second);
    }
  }
  return picture;
}

Picture readXpm(const std::string& path) {
  try {
    return parseXpm(readFile(path));
  } catch (const std::runtime_error& error) {
    fail(path + ": " + error.what());
  }
}

// Little-endian byte sink for the Windows file structures.
struct Bytes {
  std::vector<std::uint8_t> data;

  void u8(unsigned v) { data.push_back(static_cast<std::uint8_t>(v & 0xFFu)); }
  void u16(unsigned v) {
    u8(v);
    u8(v >> 8);
  }
  void u32(std::uint32_t v) {
    u16(v & 0xFFFFu);
    u16(v >> 16);
  }
  void append(const Bytes& other) { data.insert(data.end(), other.data.begin(), other.data.end()); }
  std::uint32_t size() const { return static_cast<std::uint32_t>(data.size()); }
};

std::uint32_t rowStride(int width, int bitsPerPixel) {
  return static_cast<std::uint32_t>((width * bitsPerPixel + 31) / 32 * 4);
}

void bitmapInfoHeader(Bytes& out, int width, int height, unsigned bitsPerPixel,
                      std::uint32_t imageSize) {
  out.u32(40);
  out.u32(static_cast<std::uint32_t>(width));
  out.u32(static_cast<std::uint32_t>(height));
  out.u16(1);  // planes
  out.u16(bitsPerPixel);
  out.u32(0);  // uncompressed
  out.u32(imageSize);
  out.u32(2835);  // 72 dpi, both ways
  out.u32(2835);
  out.u32(0);  // all colours of the depth are in the palette
  out.u32(0);
}

// One icon image: an 8-bit DIB with a 256-entry palette, then the AND mask. Transparent pixels
// get mask bit 1 and palette entry 0, which is black, so the screen shows through unchanged.
Bytes iconImage(const Picture& picture) {
  std::vector<Rgb> palette{Rgb{}};
  std::map<Rgb, unsigned> indexOf{{Rgb{}, 0u}};
  for (const Pixel& pixel : picture.pixels) {
    if (!pixel || indexOf.contains(*pixel)) continue;
    if (palette.size() == 256) fail("icon has more than 256 colours (black included)");
    indexOf.emplace(*pixel, static_cast<unsigned>(palette.size()));
    palette.push_back(*pixel);
  }
  palette.resize(256);

  const std::uint32_t colourStride = rowStride(picture.width, 8);
  const std::uint32_t maskStride = rowStride(picture.width, 1);
  const auto rows = static_cast<std::uint32_t>(picture.height);

  Bytes out;
  bitmapInfoHeader(out, picture.width, picture.height * 2, 8, (colourStride + maskStride) * rows);
  for (const Rgb& c : palette) {
    out.u8(c.b);
    out.u8(c.g);
    out.u8(c.r);
    out.u8(0);
  }
  for (int y = picture.height - 1; y >= 0; --y) {
    for (int x = 0; x < picture.width; ++x) {
      const Pixel& pixel = picture.at(x, y);
      out.u8(pixel ? indexOf.at(*pixel) : 0u);
    }
    for (auto pad = static_cast<std::uint32_t>(picture.width); pad < colourStride; ++pad) out.u8(0);
  }
  for (int y = picture.height - 1; y >= 0; --y) {
    std::vector<unsigned> row(maskStride, 0u);
    for (int x = 0; x < picture.width; ++x)
      if (!picture.at(x, y)) row[static_cast<std::size_t>(x / 8)] |= 0x80u >> (x % 8);
    for (unsigned byte : row) out.u8(byte);
  }
  return out;
}

Bytes iconFile(const std::vector<Picture>& pictures) {
  Bytes directory, images;
  directory.u16(0);
  directory.u16(1);  // icon, not cursor
  directory.u16(static_cast<unsigned>(pictures.size()));
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(pictures.size());
  for (const Picture& picture : pictures) {
    const Bytes image = iconImage(picture);
    directory.u8(static_cast<unsigned>(picture.width));  // 256 wraps to 0, as it should
    directory.u8(static_cast<unsigned>(picture.height));
    directory.u8(0);  // 256 colours are written as 0
    directory.u8(0);
    directory.u16(1);  // planes
    directory.u16(8);  // bits per pixel
    directory.u32(image.size());
    directory.u32(offset);
    offset += image.size();
    images.append(image);
  }
  directory.append(images);
  return directory;
}

Bytes bitmapFile(const Picture& picture) {
  const std::uint32_t stride = rowStride(picture.width, 24);
  const std::uint32_t pixelBytes = stride * static_cast<std::uint32_t>(picture.height);
  Bytes out;
  out.u8('B');
  out.u8('M');
  out.u32(14 + 40 + pixelBytes);
  out.u32(0);
  out.u32(14 + 40);
  bitmapInfoHeader(out, picture.width, picture.height, 24, pixelBytes);
  for (int y = picture.height - 1; y >= 0; --y) {
    for (int x = 0; x < picture.width; ++x) {
      const Rgb& pixel = picture.at(x, y).value();
      out.u8(pixel.b);
      out.u8(pixel.g);
      out.u8(pixel.r);
    }
    for (auto pad = static_cast<std::uint32_t>(picture.width) * 3; pad < stride; ++pad) out.u8(0);
  }
  return out;
}

// Big-endian numbers and the checksums PNG and zlib ask for.
struct BigEndianBytes {
  std::vector<std::uint8_t> data;

  void u8(unsigned v) { data.push_back(static_cast<std::uint8_t>(v & 0xFFu)); }
  void u32(std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) u8(v >> shift);
  }
  void append(const std::vector<std::uint8_t>& bytes) {
    data.insert(data.end(), bytes.begin(), bytes.end());
  }
};

std::uint32_t crc32(const std::vector<std::uint8_t>& bytes, std::size_t from) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = from; i < bytes.size(); ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

std::uint32_t adler32(const std::vector<std::uint8_t>& bytes) {
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : bytes) {
    a = (a + byte) % 65521u;
    b = (b + a) % 65521u;
  }
  return (b << 16) | a;
}

// A zlib stream of stored (uncompressed) blocks: an icon is a few dozen
// KiB at most, and this needs no compression library.
std::vector<std::uint8_t> zlibStored(const std::vector<std::uint8_t>& raw) {
  BigEndianBytes out;
  out.u8(0x78);
  out.u8(0x01);
  std::size_t at = 0;
  do {
    const std::size_t length = std::min<std::size_t>(raw.size() - at, 65535);
    out.u8(at + length == raw.size() ? 1u : 0u);  // last block?
    out.u8(static_cast<unsigned>(length));
    out.u8(static_cast<unsigned>(length >> 8));
    out.u8(static_cast<unsigned>(~length));
    out.u8(static_cast<unsigned>(~length >> 8));
    out.data.insert(out.data.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                    raw.begin() + static_cast<std::ptrdiff_t>(at + length));
    at += length;
  } while (at < raw.size());
  out.u32(adler32(raw));
  return out.data;
}

void pngChunk(BigEndianBytes& out, const char* type, const std::vector<std::uint8_t>& body) {
  out.u32(static_cast<std::uint32_t>(body.size()));
  const std::size_t start = out.data.size();
  for (int i = 0; i < 4; ++i) out.u8(static_cast<unsigned char>(type[i]));
  out.append(body);
  out.u32(crc32(out.data, start));
}

// An 8-bit RGBA PNG of the picture, each pixel made a factor x factor square.
Bytes pngFile(const Picture& picture, int factor) {
  const int width = picture.width * factor, height = picture.height * factor;
  std::vector<std::uint8_t> raw;
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < width; ++x) {
      const Pixel& pixel = picture.at(x / factor, y / factor);
      const Rgb rgb = pixel.value_or(Rgb{});
      raw.insert(raw.end(), {rgb.r, rgb.g, rgb.b, static_cast<std::uint8_t>(pixel ? 255 : 0)});
    }
  }
  BigEndianBytes header;
  header.u32(static_cast<std::uint32_t>(width));
  header.u32(static_cast<std::uint32_t>(height));
  for (unsigned v : {8u, 6u, 0u, 0u, 0u}) header.u8(v);  // 8 bits, RGBA, no interlace
  BigEndianBytes out;
  for (unsigned v : {0x89u, 0x50u, 0x4Eu, 0x47u, 0x0Du, 0x0Au, 0x1Au, 0x0Au})
    out.u8(v);  // \x89PNG\r\n\x1A\n
  pngChunk(out, "IHDR", header.data);
  pngChunk(out, "IDAT", zlibStored(raw));
  pngChunk(out, "IEND", {});
  return Bytes{out.data};
}

void writeFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data.data()),
            static_cast<std::streamsize>(bytes.data.size()));
  if (!out) fail("cannot write " + path);
}

int usage() {
  std::cerr << "usage: xpm_convert ico out.ico in.xpm [in.xpm ...]\n"
               "       xpm_convert bmp out.bmp in.xpm\n"
               "       xpm_convert png out.png in.xpm factor\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() < 3) return usage();
  const std::string& mode = args[0];
  const std::string& output = args[1];
  try {
    if (mode == "ico") {
      std::vector<Picture> pictures;
      for (std::size_t i = 2; i < args.size(); ++i) pictures.push_back(readXpm(args[i]));
      writeFile(output, iconFile(pictures));
    } else if (mode == "bmp" && args.size() == 3) {
      const Picture picture = readXpm(args[2]);
      for (const Pixel& pixel : picture.pixels)
        if (!pixel) fail(args[2] + ": a .bmp cannot hold transparent pixels");
      writeFile(output, bitmapFile(picture));
    } else if (mode == "png" && args.size() == 4) {
      const int factor = std::atoi(args[3].c_str());
      if (factor < 1 || factor > 16) fail("the factor is a whole number from 1 to 16");
      writeFile(output, pngFile(readXpm(args[2]), factor));
    } else {
      return usage();
    }
  } catch (const std::exception& error) {
    std::cerr << "xpm_convert: " << error.what() << '\n';
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
