// Writes small RGBA images as PNG files (stored, uncompressed deflate) for the tests' fonts.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace testpng {

// Bitwise CRC-32, lowest bit first. The complement on entry undoes the one on return, so passing
// an earlier result as crc continues it over further data.
inline uint32_t Crc(const uint8_t* data, size_t size, uint32_t crc = 0) {
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

inline void PutBig32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// The length counts the body alone, while the CRC covers type and body, hence the joined copy.
// type must have at least four characters.
inline void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body) {
  PutBig32(out, static_cast<uint32_t>(body.size()));
  std::vector<uint8_t> typed(type, type + 4);
  typed.insert(typed.end(), body.begin(), body.end());
  out.insert(out.end(), typed.begin(), typed.end());
  PutBig32(out, Crc(typed.data(), typed.size()));
}

// rgba: width x height texels, 4 bytes each, top row first.
inline bool Write(const std::string& path, uint32_t width, uint32_t height,
                  const std::vector<uint8_t>& rgba) {
  std::vector<uint8_t> raw;  // filter byte 0 before each row
  for (uint32_t y = 0; y < height; ++y) {
    raw.push_back(0);
    raw.insert(raw.end(), rgba.begin() + y * width * 4, rgba.begin() + (y + 1) * width * 4);
  }
  std::vector<uint8_t> z = {0x78, 0x01};
  // Adler-32 of the unpacked rows, filter bytes included; it closes the zlib stream, high half b,
  // low half a.
  uint32_t a = 1, b = 0;
  for (uint8_t c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  // A stored block's length has 16 bits, so rows are cut at 65535 bytes: 70000 bytes become blocks
  // of 65535 and 4465, and only the second carries the final flag 1. The pos == 0 test gives empty
  // input one final block too.
  for (size_t pos = 0; pos < raw.size() || pos == 0; pos += 65535) {
    const size_t n = std::min<size_t>(65535, raw.size() - pos);
    z.push_back(pos + n >= raw.size() ? 1 : 0);
    z.push_back(n & 0xFF);
    z.push_back(n >> 8);
    // The length is repeated as its complement, low byte first like the length itself.
    z.push_back(~n & 0xFF);
    z.push_back((~n >> 8) & 0xFF);
    z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + n);
    if (raw.empty()) break;
  }
  PutBig32(z, (b << 16) | a);
  std::vector<uint8_t> header;
  PutBig32(header, width);
  PutBig32(header, height);
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA
  std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Chunk(file, "IHDR", header);
  Chunk(file, "IDAT", z);
  Chunk(file, "IEND", {});
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
  // fclose runs first so the file is closed even after a short write, and a failed final flush
  // also returns false.
  return std::fclose(f) == 0 && ok;
}

// An image of transparent black texels with filled rectangles.
struct Image {
  uint32_t width, height;
  std::vector<uint8_t> rgba;
  Image(uint32_t w, uint32_t h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
  // Fills columns x0..x1 and rows y0..y1 (inclusive).
  void Fill(int x0, int y0, int x1, int y1, uint8_t r, uint8_t g, uint8_t b, uint8_t alpha) {
    // Corners must lie inside the image, as nothing is clipped; a reversed range fills nothing.
    // Texels are overwritten, not blended.
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        uint8_t* t = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        t[0] = r;
        t[1] = g;
        t[2] = b;
        t[3] = alpha;
      }
  }
  bool Save(const std::string& path) const { return Write(path, width, height, rgba); }
};

}  // namespace testpng
