// The pixels of a PNG file this program wrote (png_file.h), for a test to
// look at: 4-bit palette pictures and 8-bit RGB ones, unfiltered rows, one
// zlib stream of deflate blocks with fixed codes, which is all its writer
// makes. Any other file gives no pixels.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

namespace test {

struct PngPixels {
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;  // 3 bytes a pixel, rows top to bottom
};

namespace png_detail {

struct BitReader {
  const std::vector<uint8_t>& in;
  size_t at = 2;  // past the zlib header
  int bit = 0;
  bool failed = false;
  uint32_t Get(int count) {  // least significant bit first
    uint32_t v = 0;
    for (int k = 0; k < count; ++k) {
      if (at >= in.size()) return failed = true, 0;
      v |= uint32_t((in[at] >> bit) & 1) << k;
      if (++bit == 8) bit = 0, ++at;
    }
    return v;
  }
  // A fixed literal/length code, read most significant bit first.
  int Literal() {
    uint32_t code = 0;
    for (int len = 1; len <= 9 && !failed; ++len) {
      code = code << 1 | Get(1);
      if (len == 7 && code <= 0x17) return int(code) + 256;
      if (len == 8 && code >= 0x30 && code <= 0xBF) return int(code) - 0x30;
      if (len == 8 && code >= 0xC0 && code <= 0xC7) return int(code) - 0xC0 + 280;
      if (len == 9 && code >= 0x190) return int(code) - 0x190 + 144;
    }
    failed = true;
    return 256;
  }
};

inline std::vector<uint8_t> Inflate(const std::vector<uint8_t>& z) {
  static const int lengthBase[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31,
                                   35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
  static const int lengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
  static const int distanceBase[] = {1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193,
                                     257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
  std::vector<uint8_t> out;
  BitReader bits{z};
  for (bool last = false; !last && !bits.failed;) {
    last = bits.Get(1);
    if (bits.Get(2) != 1) return {};  // fixed codes only
    for (;;) {
      const int v = bits.Literal();
      if (bits.failed) return {};
      if (v < 256) {
        out.push_back(uint8_t(v));
        continue;
      }
      if (v == 256) break;
      const int l = v - 257;
      if (l > 28) return {};
      const int length = lengthBase[l] + int(bits.Get(lengthExtra[l]));
      uint32_t d = 0;
      for (int k = 0; k < 5; ++k) d = d << 1 | bits.Get(1);
      if (d > 29) return {};
      const int distance = distanceBase[d] + int(bits.Get(d < 4 ? 0 : int(d) / 2 - 1));
      if (size_t(distance) > out.size()) return {};
      for (int k = 0; k < length; ++k) out.push_back(out[out.size() - size_t(distance)]);
    }
  }
  return bits.failed ? std::vector<uint8_t>{} : out;
}

inline uint32_t Get32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

}  // namespace png_detail

inline PngPixels DecodePng(const std::vector<uint8_t>& file) {
  using namespace png_detail;
  PngPixels png;
  int depth = 0, type = 0;
  std::vector<uint8_t> palette, z;
  for (size_t at = 8; at + 12 <= file.size();) {
    const uint32_t n = Get32(&file[at]);
    const uint8_t* data = &file[at + 8];
    if (at + 12 + n > file.size()) return {};
    if (!std::memcmp(&file[at + 4], "IHDR", 4)) {
      png.w = int(Get32(data)), png.h = int(Get32(data + 4)), depth = data[8], type = data[9];
    } else if (!std::memcmp(&file[at + 4], "PLTE", 4)) {
      palette.assign(data, data + n);
    } else if (!std::memcmp(&file[at + 4], "IDAT", 4)) {
      z.insert(z.end(), data, data + n);
    }
    at += 12 + n;
  }
  const std::vector<uint8_t> raw = Inflate(z);
  const bool indexed = type == 3 && depth == 4, rgb = type == 2 && depth == 8;
  const size_t row = indexed ? (size_t(png.w) + 1) / 2 : size_t(png.w) * 3;
  if ((!indexed && !rgb) || raw.size() != size_t(png.h) * (row + 1)) return {};
  for (int y = 0; y < png.h; ++y) {
    const uint8_t* r = &raw[size_t(y) * (row + 1)];
    if (r[0] != 0) return {};  // unfiltered rows only
    for (int x = 0; x < png.w; ++x) {
      if (rgb) {
        png.rgb.insert(png.rgb.end(), r + 1 + 3 * x, r + 4 + 3 * x);
        continue;
      }
      const size_t index = (r[1 + x / 2] >> (x % 2 ? 0 : 4)) & 15;
      if (3 * index + 2 >= palette.size()) return {};
      png.rgb.insert(png.rgb.end(), &palette[3 * index], &palette[3 * index] + 3);
    }
  }
  return png;
}

}  // namespace test
