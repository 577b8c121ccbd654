#include "tests/support/png_writer.h"

#include <algorithm>
#include <array>
#include <fstream>

namespace pressomat::e2e {
namespace {

std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
  put32(out, static_cast<std::uint32_t>(data.size()));
  std::vector<std::uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  put32(out, crc32(body.data(), body.size()));
}


// Writes a deflate stream bit by bit, least significant bit first.
class BitWriter {
 public:
  explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
  void bits(std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) put((value >> i) & 1);
  }
  // Huffman codes go most significant bit first.
  void code(std::uint32_t value, int length) {
    for (int i = length - 1; i >= 0; --i) put((value >> i) & 1);
  }
  void flush() {
    if (used_ > 0) out_.push_back(current_);
    current_ = 0;
    used_ = 0;
  }

 private:
  void put(std::uint32_t bit) {
    current_ = static_cast<std::uint8_t>(current_ | (bit << used_));
    if (++used_ == 8) flush();
  }
  std::vector<std::uint8_t>& out_;
  std::uint8_t current_ = 0;
  int used_ = 0;
};

// A symbol of the fixed Huffman code for literals and lengths.
void fixedSymbol(BitWriter& w, int symbol) {
  if (symbol < 144) {
    w.code(static_cast<std::uint32_t>(0x30 + symbol), 8);
  } else if (symbol < 256) {
    w.code(static_cast<std::uint32_t>(0x190 + symbol - 144), 9);
  } else if (symbol < 280) {
    w.code(static_cast<std::uint32_t>(symbol - 256), 7);
  } else {
    w.code(static_cast<std::uint32_t>(0xC0 + symbol - 280), 8);
  }
}

// A copy of the previous byte, 3 to 258 times: a length, then distance 1.
void repeatPrevious(BitWriter& w, int length) {
  static constexpr int kBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                  31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
  static constexpr int kExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                   2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
  int i = 28;
  while (kBase[i] > length) --i;
  fixedSymbol(w, 257 + i);
  w.bits(static_cast<std::uint32_t>(length - kBase[i]), kExtra[i]);
  w.code(0, 5);  // distance code 0: one byte back
}

// One fixed-Huffman block whose only matches are runs of a repeated byte:
// with the Sub filter a plain area is one long run, so charts and
// screenshots shrink many times over.
std::vector<std::uint8_t> deflateRuns(const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> out;
  BitWriter w(out);
  w.bits(1, 1);  // the last block
  w.bits(1, 2);  // fixed Huffman codes
  for (std::size_t i = 0; i < data.size();) {
    fixedSymbol(w, data[i]);
    std::size_t run = 0;
    while (i + 1 + run < data.size() && data[i + 1 + run] == data[i]) ++run;
    i += 1 + run;
    while (run >= 3) {
      const int length = static_cast<int>(std::min<std::size_t>(run, 258));
      // A copy must not leave 1 or 2 bytes that no length code can take.
      const int take = (run - static_cast<std::size_t>(length) > 0 &&
                        run - static_cast<std::size_t>(length) < 3)
                           ? length - 3
                           : length;
      repeatPrevious(w, take);
      run -= static_cast<std::size_t>(take);
    }
    for (; run > 0; --run) fixedSymbol(w, data[i - 1]);
  }
  fixedSymbol(w, 256);  // end of block
  w.flush();
  return out;
}

}  // namespace

RgbImage::Pixel RgbImage::at(int x, int y) const {
  const auto i = static_cast<std::size_t>((y * width + x) * 3);
  return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

bool writePng(const RgbImage& image, const std::filesystem::path& file) {
  // Each row after filter byte 1 (Sub: each byte less the one a pixel to
  // its left), in a zlib stream.
  std::vector<std::uint8_t> filtered;
  const std::size_t stride = static_cast<std::size_t>(image.width) * 3;
  for (std::size_t y = 0; y < static_cast<std::size_t>(image.height); ++y) {
    filtered.push_back(1);
    const std::uint8_t* row = image.rgb.data() + y * stride;
    for (std::size_t x = 0; x < stride; ++x) {
      filtered.push_back(static_cast<std::uint8_t>(row[x] - (x >= 3 ? row[x - 3] : 0)));
    }
  }
  std::vector<std::uint8_t> z{0x78, 0x01};
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : filtered) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  const auto compressed = deflateRuns(filtered);
  z.insert(z.end(), compressed.begin(), compressed.end());
  put32(z, (b << 16) | a);
  std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  put32(header, static_cast<std::uint32_t>(image.width));
  put32(header, static_cast<std::uint32_t>(image.height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
  chunk(png, "IHDR", header);
  chunk(png, "IDAT", z);
  chunk(png, "IEND", {});
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return static_cast<bool>(out);
}

}  // namespace pressomat::e2e
