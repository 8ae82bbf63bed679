// The PNG and JPEG encoders: valid files (chunks, CRCs, zlib stream, filters; libjpeg reads the
// JPEG back), no metadata chunks, and the same bytes for the same pixels.
#include <gtest/gtest.h>

#include <cstring>

#include <jpeglib.h>
#include <zlib.h>

#include "image_files.h"
#include "rng.h"

namespace {

// PNG integers are stored most significant byte first; shifting the bytes together works whatever
// the host's byte order.
uint32_t U32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// Picks the neighbour closest to a + b - c, with ties going to a, then b. For a = 10, b = 20, c =
// 15 the estimate is 15, so c wins.
int Paeth(int a, int b, int c) {
  int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
}

// A small independent PNG reader: walks the chunks, checks every CRC, inflates and unfilters.
bool DecodePng(const std::vector<uint8_t>& png, Image8* out, std::vector<std::string>* chunks) {
  const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (png.size() < 8 || std::memcmp(png.data(), sig, 8) != 0) return false;
  std::vector<uint8_t> idat;
  size_t at = 8;
  int colourType = -1;
  // Twelve bytes are the smallest chunk: length, type and CRC, four each, around an empty payload
  // such as IEND's.
  while (at + 12 <= png.size()) {
    uint32_t len = U32(&png[at]);
    if (at + 12 + len > png.size()) return false;
    std::string type(reinterpret_cast<const char*>(&png[at + 4]), 4);
    chunks->push_back(type);
    // The CRC covers the type and the payload but not the length field, hence the start at offset
    // 4 and the four extra bytes.
    uLong crc = crc32(crc32(0, Z_NULL, 0), &png[at + 4], len + 4);
    if (crc != U32(&png[at + 8 + len])) return false;
    const uint8_t* data = &png[at + 8];
    if (type == "IHDR") {
      out->width = static_cast<int>(U32(data));
      out->height = static_cast<int>(U32(data + 4));
      if (data[8] != 8) return false;
      colourType = data[9];
    } else if (type == "IDAT") {
      // One zlib stream may be split over several IDAT chunks, so the pieces are joined before
      // inflating.
      idat.insert(idat.end(), data, data + len);
    }
    at += 12 + len;
  }
  // Also rejects a file without IHDR, for which colourType is still -1.
  if (colourType != 2 && colourType != 6) return false;
  out->channels = colourType == 6 ? 4 : 3;
  const size_t stride = static_cast<size_t>(out->width) * out->channels;
  // Each row is preceded by its filter byte: a 37x5 RGB image has a stride of 111 and inflates to
  // 5 * 112 = 560 bytes.
  std::vector<uint8_t> raw((stride + 1) * out->height);
  uLongf rawLen = raw.size();
  // rawLen goes in as the capacity and comes back as the inflated size, so a stream that ends
  // early fails too.
  if (uncompress(raw.data(), &rawLen, idat.data(), idat.size()) != Z_OK || rawLen != raw.size())
    return false;
  out->bytes.assign(stride * out->height, 0);
  const int bpp = out->channels;
  // Rows must be rebuilt top to bottom and left to right, because the predictors read bytes
  // already restored, not the filtered ones.
  for (int y = 0; y < out->height; ++y) {
    uint8_t type = raw[y * (stride + 1)];
    const uint8_t* src = &raw[y * (stride + 1) + 1];
    uint8_t* row = &out->bytes[y * stride];
    const uint8_t* up = y ? &out->bytes[(y - 1) * stride] : nullptr;
    for (size_t i = 0; i < stride; ++i) {
      // a, b and c are the same channel in the pixels to the left, above and above left; outside
      // the image they count as 0.
      int a = i >= size_t(bpp) ? row[i - bpp] : 0, b = up ? up[i] : 0,
          c = (up && i >= size_t(bpp)) ? up[i - bpp] : 0;
      int pred = type == 1   ? a
                 : type == 2 ? b
                 : type == 3 ? (a + b) / 2
                 : type == 4 ? Paeth(a, b, c)
                             : 0;
      if (type > 4) return false;
      // The sum wraps modulo 256, as filtering requires: 250 + 10 restores 4.
      row[i] = static_cast<uint8_t>(src[i] + pred);
    }
  }
  return true;
}

// The fixed seed and loop order make the image repeatable. In larger images the ramps pass 255 and
// wrap, which adds sharp jumps.
Image8 TestImage(int w, int h, int channels, uint64_t seed) {
  Image8 img;
  img.width = w;
  img.height = h;
  img.channels = channels;
  Rng rng(seed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int k = 0; k < channels; ++k)  // smooth ramps with some noise, like the layers
        img.bytes.push_back(static_cast<uint8_t>((x * 3 + y * (k + 1) + rng.Below(6)) & 255));
  return img;
}

TEST(PngWriter, RoundTripsExactlyWithoutMetadata) {
  // A single pixel has no neighbours to predict from, and 37x5 would expose swapped width and
  // height.
  for (int channels : {3, 4})
    for (auto size : {std::pair<int, int>{1, 1}, {64, 64}, {37, 5}}) {
      Image8 img = TestImage(size.first, size.second, channels, 7);
      std::vector<uint8_t> png = EncodePng(img);
      Image8 back;
      std::vector<std::string> chunks;
      ASSERT_TRUE(DecodePng(png, &back, &chunks))
          << channels << " channels " << size.first << "x" << size.second;
      EXPECT_EQ(back.width, img.width);
      EXPECT_EQ(back.height, img.height);
      EXPECT_EQ(back.channels, channels);
      EXPECT_EQ(back.bytes, img.bytes);
      // Comparing the whole list pins the order and a single IDAT as well as the absence of extra
      // chunks.
      EXPECT_EQ(chunks, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
      EXPECT_EQ(EncodePng(img), png);  // same pixels, same bytes
    }
}

TEST(JpegWriter, DecodesCloseToTheSourceAndRepeatsExactly) {
  Image8 img;
  img.width = 96;
  img.height = 64;
  img.channels = 4;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 96; ++x) {
      // The ramps peak at 190 and 189, so they never wrap and stay smooth enough for a tight error
      // limit.
      img.bytes.push_back(static_cast<uint8_t>(x * 2));
      img.bytes.push_back(static_cast<uint8_t>(y * 3));
      img.bytes.push_back(static_cast<uint8_t>(128));
      img.bytes.push_back(255);
    }
  std::vector<uint8_t> jpg = EncodeJpeg(img, 93);
  ASSERT_FALSE(jpg.empty());
  EXPECT_EQ(EncodeJpeg(img, 93), jpg);

  jpeg_decompress_struct cinfo;
  jpeg_error_mgr jerr;
  // The standard handler ends the process on a fatal decoding error, so corrupt data would stop
  // the run instead of failing an expectation.
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, jpg.data(), jpg.size());
  // libjpeg drops these markers unless told to keep them before the header is read; without this
  // the marker_list check would pass regardless.
  jpeg_save_markers(&cinfo, JPEG_COM, 0xFFFF);
  for (int m = 1; m < 16; ++m) jpeg_save_markers(&cinfo, JPEG_APP0 + m, 0xFFFF);
  ASSERT_EQ(jpeg_read_header(&cinfo, TRUE), JPEG_HEADER_OK);
  EXPECT_EQ(cinfo.marker_list, nullptr);  // JFIF header only: no comment, no Exif, no dates
  jpeg_start_decompress(&cinfo);
  ASSERT_EQ(cinfo.output_width, 96u);
  ASSERT_EQ(cinfo.output_height, 64u);
  ASSERT_EQ(cinfo.output_components, 3);
  std::vector<uint8_t> row(96 * 3);
  double err = 0;
  while (cinfo.output_scanline < cinfo.output_height) {
    // Taken before the read, which advances output_scanline.
    int y = static_cast<int>(cinfo.output_scanline);
    JSAMPROW r[1] = {row.data()};
    jpeg_read_scanlines(&cinfo, r, 1);
    for (int x = 0; x < 96; ++x)
      for (int k = 0; k < 3; ++k) err += std::abs(row[x * 3 + k] - img.bytes[(y * 96 + x) * 4 + k]);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  // Mean absolute error over 18432 colour samples, in levels of 0..255; alpha is left out because
  // the JPEG has three components.
  EXPECT_LT(err / (96 * 64 * 3), 2.0);
}

}  // namespace
