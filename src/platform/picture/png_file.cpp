/*
 * Builds PNG files in memory and reads their text chunks back. Both encoders lay the picture out
 * as rows, each led by a filter byte, and PngFile wraps these in chunks, with the pixel data
 * compressed by Zlib through the bit writer. The reader walks the same chunk layout with the same
 * checksum and stops at the first fault. Nothing is kept between calls.
 */
#include "platform/picture/png_file.h"

#include <algorithm>

namespace {

// Deflate -------------------------------------------------------------------

struct Bits {
  std::vector<uint8_t> out;
  // Between calls acc holds the n bits, fewer than 8, that do not yet fill a byte. A value put
  // must have no bits set above its count, or they would spoil the bits that follow.
  uint32_t acc = 0;
  int n = 0;
  void Put(uint32_t value, int count) {  // least significant bit first
    acc |= value << n;
    n += count;
    while (n >= 8) {
      out.push_back(uint8_t(acc));
      acc >>= 8;
      n -= 8;
    }
  }
  // Put sends the lowest bit first, so the code is turned round before it: the 7-bit code 0000001
  // goes in as 1000000.
  void Code(uint32_t code, int count) {  // Huffman codes go most significant bit first
    uint32_t reversed = 0;
    for (int k = 0; k < count; ++k) reversed |= ((code >> k) & 1) << (count - 1 - k);
    Put(reversed, count);
  }
  // Pads the last byte with zero bits, so that the checksum after the compressed data starts on a
  // whole byte.
  void Flush() {
    if (n) out.push_back(uint8_t(acc));
    acc = 0, n = 0;
  }
};

// Takes a byte 0..255, 256 for the end of the block, or 257 and up for a match length. Value 144
// is the first to need 9 bits, as code 0x190.
void Literal(Bits& bits, int v) {  // the fixed literal/length code
  if (v < 144) bits.Code(0x30 + v, 8);
  else if (v < 256) bits.Code(0x190 + v - 144, 9);
  else if (v < 280) bits.Code(v - 256, 7);
  else bits.Code(0xC0 + v - 280, 8);
}

// Needs a length of 3..258 and a distance of 1..32768, as the searches below have no other lower
// stop. Length 20 at distance 100 becomes symbol 269 (base 19) with 1 in 2 extra bits, then
// distance code 13 (base 97) with 3 in 5 extra bits.
void Match(Bits& bits, int length, int distance) {
  static const int lengthBase[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31,
                                   35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
  static const int lengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
  static const int distanceBase[] = {1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193,
                                     257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
  // Searching from the top gives 258 its own symbol, which takes no extra bits.
  int l = 28;
  while (lengthBase[l] > length) --l;
  Literal(bits, 257 + l);
  bits.Put(uint32_t(length - lengthBase[l]), lengthExtra[l]);
  int d = 29;
  while (distanceBase[d] > distance) --d;
  bits.Code(uint32_t(d), 5);
  bits.Put(uint32_t(distance - distanceBase[d]), d < 4 ? 0 : d / 2 - 1);
}

std::vector<uint8_t> Zlib(const std::vector<uint8_t>& data) {
  Bits bits;
  bits.out = {0x78, 0x01};
  bits.Put(1, 1);  // the last block
  bits.Put(1, 2);  // fixed codes
  // Earlier places with the same hash, a window's worth of them in a ring.
  constexpr int Window = 32768, MaxChain = 64, HashSize = 1 << 15;
  // head holds the latest place for each hash, and previous leads from a place to the one before
  // it with the same hash; -1 ends the chain.
  std::vector<int> head(HashSize, -1), previous(Window, -1);
  // Reads three bytes, so whoever calls it first makes sure that at + 2 is inside the data.
  auto hash = [&](size_t at) { return ((data[at] << 10) ^ (data[at + 1] << 5) ^ data[at + 2]) & (HashSize - 1); };
  auto insert = [&](size_t at) {
    if (at + 2 >= data.size()) return;
    const int h = hash(at);
    previous[at & (Window - 1)] = head[h];
    head[h] = int(at);
  };
  for (size_t at = 0; at < data.size();) {
    int bestLength = 0, bestDistance = 0;
    if (at + 2 < data.size()) {
      int chain = MaxChain;
      // A place a whole window back shares its ring slot with a newer one, so the walk ends before
      // its link could mislead. Different bytes may share a hash, which is why candidates are
      // compared byte by byte.
      for (int candidate = head[hash(at)]; candidate >= 0 && chain-- > 0 && int(at) - candidate < Window;
           candidate = previous[size_t(candidate) & (Window - 1)]) {
        // 258 is the longest match deflate can express. A match may run on into the bytes it is
        // producing: ten equal bytes become one literal and a match of 9 at distance 1.
        const size_t limit = std::min<size_t>(258, data.size() - at);
        size_t length = 0;
        while (length < limit && data[size_t(candidate) + length] == data[at + length]) ++length;
        // The chain runs from near to far, so the strict comparison keeps the nearest of equally
        // long matches, whose distance takes no more bits.
        if (int(length) > bestLength) bestLength = int(length), bestDistance = int(at) - candidate;
        if (length == limit) break;
      }
    }
    if (bestLength >= 3) {
      Match(bits, bestLength, bestDistance);
      // Places inside the match are entered too, so that later matches can start there.
      for (int k = 0; k < bestLength; ++k) insert(at + size_t(k));
      at += size_t(bestLength);
    } else {
      Literal(bits, data[at]);
      insert(at);
      ++at;
    }
  }
  Literal(bits, 256);
  bits.Flush();
  // The Adler-32 sum that ends a zlib stream, taken over the uncompressed bytes and stored high
  // byte first.
  uint32_t a = 1, b = 0;
  for (uint8_t c : data) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  for (int s = 24; s >= 0; s -= 8) bits.out.push_back(uint8_t(((b << 16) | a) >> s));
  return bits.out;
}

uint32_t Crc(const uint8_t* data, size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // The subtraction gives all ones when the low bit is set and zero otherwise, so the polynomial
    // is applied without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return crc ^ 0xFFFFFFFFu;
}

uint32_t Crc(const std::vector<uint8_t>& data) { return Crc(data.data(), data.size()); }

void Put32(std::vector<uint8_t>& v, uint32_t x) {
  for (int s = 24; s >= 0; s -= 8) v.push_back(uint8_t(x >> s));
}

void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  // The length counts the data alone, while the checksum covers the type and the data.
  Put32(out, uint32_t(data.size()));
  std::vector<uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  Put32(out, Crc(body));
}

constexpr uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t Get32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// The file from its header on: the rows given, each with its filter byte,
// already made.
std::vector<uint8_t> PngFile(int w, int h, uint8_t depth, uint8_t colourType, const std::vector<uint8_t>& palette,
                             const std::vector<uint8_t>& raw, const std::vector<PngText>& texts) {
  std::vector<uint8_t> out(Signature, Signature + 8);
  std::vector<uint8_t> header;
  Put32(header, uint32_t(w));
  Put32(header, uint32_t(h));
  header.insert(header.end(), {depth, colourType, 0, 0, 0});
  Chunk(out, "IHDR", header);
  // The format wants the palette ahead of the pixel data.
  if (!palette.empty()) Chunk(out, "PLTE", palette);
  for (const PngText& t : texts) {
    std::vector<uint8_t> text(t.keyword.begin(), t.keyword.end());
    text.push_back(0);
    text.insert(text.end(), t.text.begin(), t.text.end());
    Chunk(out, "tEXt", text);
  }
  Chunk(out, "IDAT", Zlib(raw));
  Chunk(out, "IEND", {});
  return out;
}

}  // namespace

std::vector<uint8_t> EncodePalettePng(int w, int h, const std::vector<PngColour>& palette,
                                      const std::vector<uint8_t>& indices, const std::vector<PngText>& texts) {
  std::vector<uint8_t> colours;
  for (const PngColour& c : palette) colours.insert(colours.end(), {c.red, c.green, c.blue});
  // Two pixels share a byte, the left one in the high half. A row of 5 takes 3 bytes, and the last
  // low half is 0.
  const size_t row = (size_t(w) + 1) / 2;
  std::vector<uint8_t> raw;
  raw.reserve(size_t(h) * (row + 1));
  for (int y = 0; y < h; ++y) {
    raw.push_back(0);  // no filter
    const uint8_t* pixel = indices.data() + size_t(y) * size_t(w);
    for (int x = 0; x < w; x += 2)
      raw.push_back(uint8_t((pixel[x] & 15) << 4 | (x + 1 < w ? pixel[x + 1] & 15 : 0)));
  }
  return PngFile(w, h, 4, 3, colours, raw, texts);
}

PngTexts ReadPngTexts(const uint8_t* bytes, size_t size) {
  PngTexts read;
  if (size < 8 || !std::equal(Signature, Signature + 8, bytes)) return {PngFault::NotPng, {}};
  for (size_t at = 8, chunk = 0;; ++chunk) {
    // Length, type, data and checksum: 12 bytes and the data.
    if (size - at < 12) return {PngFault::Truncated, {}};
    const uint32_t length = Get32(bytes + at);
    const uint8_t* type = bytes + at + 4;
    // Subtracting from what is left, already known to be at least 12, cannot wrap, whereas adding
    // the length to at might.
    if (length > size - at - 12) {
      // A length past the end: a file cut short, unless no file could
      // hold it (the format's lengths stay below 2^31).
      return {length >= 0x80000000u ? PngFault::Damaged : PngFault::Truncated, {}};
    }
    if (Crc(type, 4 + size_t(length)) != Get32(type + 4 + length)) return {PngFault::Damaged, {}};
    const std::string name(type, type + 4);
    // Fails both ways: a first chunk that is not the header, and a header met again later.
    if ((chunk == 0) != (name == "IHDR")) return {PngFault::Damaged, {}};
    if (name == "tEXt") {
      const uint8_t* data = type + 4;
      // The zero byte parts keyword from text; a chunk without one is passed over, not counted as
      // a fault.
      const uint8_t* nul = std::find(data, data + length, uint8_t(0));
      if (nul != data + length)
        read.texts.push_back({std::string(data, nul), std::string(nul + 1, data + length)});
    }
    at += 12 + size_t(length);
    // The only successful way out; bytes after this chunk are not looked at.
    if (name == "IEND") return read;
  }
}

std::vector<uint8_t> EncodePng(int w, int h, int channels, const std::vector<uint8_t>& pixels,
                               const std::vector<PngText>& texts) {
  const size_t row = size_t(w) * size_t(channels);
  std::vector<uint8_t> raw;
  raw.reserve(size_t(h) * (row + 1));
  for (int y = 0; y < h; ++y) {
    raw.push_back(0);  // no filter
    raw.insert(raw.end(), pixels.begin() + long(size_t(y) * row), pixels.begin() + long(size_t(y + 1) * row));
  }
  return PngFile(w, h, 8, uint8_t(channels == 4 ? 6 : 2), {}, raw, texts);
}
