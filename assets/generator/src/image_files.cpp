// PNG and JPEG encoders of the generator.
#include "image_files.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <zlib.h>

namespace {

// Turns 8-bit images into PNG or JPEG bytes in memory and writes byte vectors to disk. For PNG,
// the rows are filtered, deflated as one block and wrapped in checksummed chunks; for JPEG,
// libjpeg takes the image row by row as RGB. An empty vector stands for failure: EncodePng returns
// one when compression fails, and WriteFileBytes refuses it, so the two can be chained with a
// single check.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 24));
  out.push_back(static_cast<uint8_t>(v >> 16));
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

void PutChunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t len) {
  PutU32(out, static_cast<uint32_t>(len));
  // The checksum covers type and data but not the length, so the start is taken after the length
  // is written.
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  if (len) out.insert(out.end(), data, data + len);
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, out.data() + start, static_cast<uInt>(len + 4));
  PutU32(out, static_cast<uint32_t>(crc));
}

// Picks whichever of left, up and up-left is nearest to a + b - c. Ties must go to a, then b, then
// c, as decoders repeat the same choice. With a = 10, b = 20, c = 12, p is 18 and the distances
// are 8, 2 and 6, so b wins.
int Paeth(int a, int b, int c) {
  int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
}

// Each row gets the filter whose output has the smallest sum of magnitudes (the usual heuristic).
std::vector<uint8_t> FilterRows(const Image8& img) {
  const int bpp = img.channels;
  const size_t stride = static_cast<size_t>(img.width) * bpp;
  std::vector<uint8_t> out;
  out.reserve((stride + 1) * img.height);
  std::vector<uint8_t> zero(stride, 0), candidate(stride), best(stride);
  for (int y = 0; y < img.height; ++y) {
    const uint8_t* row = &img.bytes[y * stride];
    // The row above the first counts as zeros, as do the bytes left of each row below.
    const uint8_t* up = y ? &img.bytes[(y - 1) * stride] : zero.data();
    long bestScore = -1;
    uint8_t bestType = 0;
    for (uint8_t type = 0; type < 5; ++type) {
      long score = 0;
      for (size_t i = 0; i < stride; ++i) {
        int a = i >= static_cast<size_t>(bpp) ? row[i - bpp] : 0;
        int b = up[i];
        int c = i >= static_cast<size_t>(bpp) ? up[i - bpp] : 0;
        int pred = 0;
        switch (type) {
          case 1:
            pred = a;
            break;
          case 2:
            pred = b;
            break;
          case 3:
            pred = (a + b) / 2;
            break;
          case 4:
            pred = Paeth(a, b, c);
            break;
          default:
            break;
        }
        // The difference wraps modulo 256 and the decoder's addition wraps back. 3 - 5 is stored
        // as 254 and scores 2, its size as a signed byte.
        uint8_t v = static_cast<uint8_t>(row[i] - pred);
        candidate[i] = v;
        score += v < 128 ? v : 256 - v;
      }
      // The first filter always wins over -1, and ties keep the lower type. The swap leaves old
      // data in candidate, which the next filter overwrites in full.
      if (bestScore < 0 || score < bestScore) {
        bestScore = score;
        bestType = type;
        best.swap(candidate);
      }
    }
    out.push_back(bestType);
    out.insert(out.end(), best.begin(), best.end());
  }
  return out;
}

}  // namespace

std::vector<uint8_t> EncodePng(const Image8& img) {
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  uint8_t ihdr[13];
  const uint32_t w = static_cast<uint32_t>(img.width), h = static_cast<uint32_t>(img.height);
  // Big-endian width and height, 8 bits per channel, colour type 6 (RGBA) or 2 (RGB), then
  // deflate, standard filtering and no interlacing.
  const uint8_t header[13] = {static_cast<uint8_t>(w >> 24),
                              static_cast<uint8_t>(w >> 16),
                              static_cast<uint8_t>(w >> 8),
                              static_cast<uint8_t>(w),
                              static_cast<uint8_t>(h >> 24),
                              static_cast<uint8_t>(h >> 16),
                              static_cast<uint8_t>(h >> 8),
                              static_cast<uint8_t>(h),
                              8,
                              static_cast<uint8_t>(img.channels == 4 ? 6 : 2),
                              0,
                              0,
                              0};
  std::memcpy(ihdr, header, sizeof ihdr);
  PutChunk(out, "IHDR", ihdr, sizeof ihdr);

  std::vector<uint8_t> raw = FilterRows(img);
  // compressBound gives the worst case; compress2 then replaces packedLen with the real length, so
  // the chunk uses that and not packed.size().
  uLongf packedLen = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packedLen);
  if (compress2(packed.data(), &packedLen, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
    return {};
  PutChunk(out, "IDAT", packed.data(), packedLen);
  PutChunk(out, "IEND", nullptr, 0);
  return out;
}

std::vector<uint8_t> EncodeJpeg(const Image8& img, int quality) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* mem = nullptr;
  unsigned long memLen = 0;
  // libjpeg allocates and regrows this buffer itself; mem and memLen are final only after
  // jpeg_finish_compress, and the buffer is released here with free.
  jpeg_mem_dest(&cinfo, &mem, &memLen);
  cinfo.image_width = static_cast<JDIMENSION>(img.width);
  cinfo.image_height = static_cast<JDIMENSION>(img.height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // Reads in_color_space, so that is set first; it also resets the parameters, so quality,
  // sampling and coding choices must follow it.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  // Full-resolution colour: stars are single texels and must keep their tint.
  for (int c = 0; c < 3; ++c)
    cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
  cinfo.dct_method = JDCT_ISLOW;
  cinfo.optimize_coding = TRUE;
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<uint8_t> row(static_cast<size_t>(img.width) * 3);
  while (cinfo.next_scanline < cinfo.image_height) {
    const uint8_t* src =
        &img.bytes[static_cast<size_t>(cinfo.next_scanline) * img.width * img.channels];
    // Copies three channels per texel, which drops alpha from an RGBA image.
    for (int x = 0; x < img.width; ++x)
      for (int k = 0; k < 3; ++k) row[x * 3 + k] = src[x * img.channels + k];
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  std::vector<uint8_t> out(mem, mem + memLen);
  jpeg_destroy_compress(&cinfo);
  free(mem);
  return out;
}

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  // Checked before opening, so a failed encode leaves an existing file as it was.
  if (bytes.empty()) return false;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose runs first so that the file is closed even after a short write; it also reports errors
  // from flushing buffered data.
  return std::fclose(f) == 0 && ok;
}
