// The libpng and libjpeg code of the Linux image plug-ins on files that libjpeg and our own PNG
// writer make here and then damage: what the shared plug-in test cannot show with ImageMagick's
// files (a JPEG whose data ends or lies, which libjpeg would fill with grey, CMYK, progressive
// files, PNG round trips and refused writes). Every refusal leaves the record as it was.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <jpeglib.h>

#include <atomic>
#include <string>
#include <vector>

#include "image_codecs.h"
#include "image_limits.h"

namespace {

using Bytes = std::vector<unsigned char>;

// A picture with detail in every channel: 3 or 4 bytes per pixel.
Bytes Pattern(int width, int height, int bytes) {
  Bytes pixels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      pixels.push_back(static_cast<unsigned char>(x * 255 / width));
      pixels.push_back(static_cast<unsigned char>(y * 255 / height));
      pixels.push_back(static_cast<unsigned char>((x * y) & 0xFF));
      if (bytes == 4) pixels.push_back(static_cast<unsigned char>(255 - x * 3));
    }
  return pixels;
}

// A JPEG made by libjpeg: `components` 1 (grey), 3 (RGB) or 4 (CMYK) bytes per pixel.
Bytes EncodeJpeg(int width, int height, int components, bool progressive) {
  jpeg_compress_struct c;
  jpeg_error_mgr errors;
  c.err = jpeg_std_error(&errors);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = static_cast<JDIMENSION>(width);
  c.image_height = static_cast<JDIMENSION>(height);
  c.input_components = components;
  c.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 95, TRUE);
  for (int k = 0; k < c.num_components; ++k)  // no subsampling: the colours stay sharp
    c.comp_info[k].h_samp_factor = c.comp_info[k].v_samp_factor = 1;
  if (progressive) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  Bytes pixels = Pattern(width, height, 4);
  Bytes row(static_cast<size_t>(width) * components);
  while (c.next_scanline < c.image_height) {
    const unsigned char* from = pixels.data() + static_cast<size_t>(c.next_scanline) * width * 4;
    for (int x = 0; x < width; ++x)
      for (int k = 0; k < components; ++k) row[x * components + k] = from[x * 4 + k];
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  Bytes jpeg(out, out + size);
  free(out);
  return jpeg;
}

// The bytes as a file to read from its start.
FILE* AsFile(const Bytes& bytes) {
  FILE* file = tmpfile();
  if (file == nullptr) return nullptr;
  if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), file);
  rewind(file);
  return file;
}

// A record with every field set to a mark: what a refusal must leave.
SKorIMAGE Marked() {
  SKorIMAGE image;
  memset(&image, 0xCD, sizeof image);
  return image;
}

bool Untouched(const SKorIMAGE& image) {
  const SKorIMAGE marked = Marked();
  return memcmp(&image, &marked, sizeof image) == 0;
}

// Decodes `bytes` as the importer does (told apart by content).
bool Read(const Bytes& bytes, SKorIMAGE* image) {
  FILE* file = AsFile(bytes);
  if (file == nullptr) return false;
  const bool decoded = KorImage_Read(file, image);
  fclose(file);
  return decoded;
}

Bytes WritePng(const SKorIMAGE& image) {
  FILE* file = tmpfile();
  Bytes png;
  if (file == nullptr) return png;
  if (KorPng_Write(image, file)) {
    png.resize(static_cast<size_t>(ftell(file)));
    rewind(file);
    if (fread(png.data(), 1, png.size(), file) != png.size()) png.clear();
  }
  fclose(file);
  return png;
}

// A square 24-bit picture of `rgb` as our writer encodes it.
Bytes WriteRgbPng(const Bytes& rgb, int side) {
  SKorIMAGE record;
  memset(&record, 0, sizeof record);
  record.width = record.height = side;
  record.bpp = 24;
  record.data = const_cast<unsigned char*>(rgb.data());
  return WritePng(record);
}

// The offset of the first JPEG marker `code` (after the start of image), or 0.
size_t FindMarker(const Bytes& jpeg, unsigned char code) {
  for (size_t i = 2; i + 1 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == code) return i;
  return 0;
}

TEST(JpegRead, BaselineProgressiveAndGreyDecodeToTwentyFourBits) {
  const Bytes reference = Pattern(40, 30, 4);
  const struct {
    int components;
    bool progressive;
  } cases[] = {{3, false}, {3, true}, {1, false}};
  for (const auto& c : cases) {
    SKorIMAGE image = Marked();
    ASSERT_TRUE(Read(EncodeJpeg(40, 30, c.components, c.progressive), &image)) << c.components;
    EXPECT_EQ(40, image.width);
    EXPECT_EQ(30, image.height);
    EXPECT_EQ(24, image.bpp);
    long total = 0;
    for (int i = 0; i < 40 * 30; ++i)
      for (int k = 0; k < 3; ++k) {
        // Grey files repeat their one channel; colour files keep each channel in its place.
        const int expected = reference[i * 4 + (c.components == 1 ? 0 : k)];
        total += abs(image.data[i * 3 + k] - expected);
      }
    EXPECT_LT(static_cast<double>(total) / (40 * 30 * 3), 4.0) << c.components;
    ::operator delete(image.data);
  }
}

TEST(JpegRead, DamagedTruncatedLyingAndCmykFilesAreRefused) {
  const Bytes good = EncodeJpeg(64, 48, 3, false);
  const Bytes progressive = EncodeJpeg(64, 48, 3, true);
  std::vector<std::pair<const char*, Bytes>> cases;
  // Cut inside the scan: libjpeg would warn and fill the rest with grey.
  cases.push_back(
      {"truncated in the scan", Bytes(good.begin(), good.begin() + good.size() * 2 / 3)});
  cases.push_back({"progressive, truncated",
                   Bytes(progressive.begin(), progressive.begin() + progressive.size() / 2)});
  // The frame header promises four times the rows the scan holds.
  Bytes lying = good;
  const size_t frame = FindMarker(lying, 0xC0);
  ASSERT_NE(0u, frame);
  lying[frame + 5] = 0;
  lying[frame + 6] = 192;
  cases.push_back({"lying height", lying});
  // Entropy-coded data overwritten in the middle.
  Bytes garbled = good;
  const size_t scan = FindMarker(garbled, 0xDA);
  ASSERT_NE(0u, scan);
  for (size_t i = scan + 40; i < garbled.size() - 20; i += 7) garbled[i] = 0xFF;
  cases.push_back({"garbled scan", garbled});
  cases.push_back({"CMYK", EncodeJpeg(16, 16, 4, false)});
  cases.push_back({"header only", Bytes(good.begin(), good.begin() + scan)});
  for (const auto& c : cases) {
    SKorIMAGE image = Marked();
    EXPECT_FALSE(Read(c.second, &image)) << c.first;
    EXPECT_TRUE(Untouched(image)) << c.first;
  }
}

TEST(JpegRead, SizesBeyondTheLimitsAreRefusedBeforeDecoding) {
  const Bytes good = EncodeJpeg(16, 16, 3, false);
  const size_t frame = FindMarker(good, 0xC0);
  ASSERT_NE(0u, frame);
  // 16384 x 4097: each side allowed, the product is not.
  const struct { uint16_t width, height; } cases[] = {{16384, 4097}, {16385, 1}, {60000, 60000}};
  for (const auto& c : cases) {
    Bytes jpeg = good;
    jpeg[frame + 5] = static_cast<unsigned char>(c.height >> 8);
    jpeg[frame + 6] = static_cast<unsigned char>(c.height);
    jpeg[frame + 7] = static_cast<unsigned char>(c.width >> 8);
    jpeg[frame + 8] = static_cast<unsigned char>(c.width);
    SKorIMAGE image = Marked();
    EXPECT_FALSE(Read(jpeg, &image)) << c.width << "x" << c.height;
    EXPECT_TRUE(Untouched(image)) << c.width << "x" << c.height;
  }
}

TEST(PngReadWrite, RoundTripsEveryDepthTheWriterTakes) {
  const Bytes rgb = Pattern(33, 17, 3), rgba = Pattern(33, 17, 4);
  Bytes indexed;
  for (int i = 0; i < 33 * 17; ++i) indexed.push_back(static_cast<unsigned char>(i % 200));
  SKorIMAGE record;
  memset(&record, 0, sizeof record);
  for (int i = 0; i < 256; ++i) {
    record.palette[3 * i] = static_cast<unsigned char>(i);
    record.palette[3 * i + 1] = static_cast<unsigned char>(255 - i);
    record.palette[3 * i + 2] = static_cast<unsigned char>(i * 7);
  }
  Bytes expanded;
  for (unsigned char index : indexed)
    expanded.insert(expanded.end(), record.palette + 3 * index, record.palette + 3 * index + 3);
  record.width = 33;
  record.height = 17;
  const struct {
    int bpp;
    const Bytes* pixels;
    const Bytes* decoded;
  } cases[] = {{24, &rgb, &rgb}, {32, &rgba, &rgba}, {8, &indexed, &expanded}};
  for (const auto& c : cases) {
    record.bpp = c.bpp;
    record.data = const_cast<unsigned char*>(c.pixels->data());
    const Bytes png = WritePng(record);
    ASSERT_FALSE(png.empty()) << c.bpp;
    SKorIMAGE image = Marked();
    ASSERT_TRUE(Read(png, &image)) << c.bpp;
    EXPECT_EQ(c.bpp == 32 ? 32 : 24, image.bpp);
    EXPECT_EQ(33, image.width);
    EXPECT_EQ(17, image.height);
    EXPECT_TRUE(Bytes(image.data, image.data + c.decoded->size()) == *c.decoded) << c.bpp;
    ::operator delete(image.data);
  }
}

TEST(PngReadWrite, DamagedFilesAreRefusedAndFinishedPixelsWithoutTheEndLoad) {
  const Bytes rgb = Pattern(40, 40, 3);
  const Bytes png = WriteRgbPng(rgb, 40);
  ASSERT_GT(png.size(), 60u);
  const size_t idat = std::string(png.begin(), png.end()).find("IDAT");
  ASSERT_NE(std::string::npos, idat);

  Bytes badCrc = png;
  badCrc[idat + 10] ^= 0x55;  // inside the compressed data: its CRC no longer fits
  Bytes text(40, 'x');
  const std::pair<const char*, Bytes> refused[] = {
      {"damaged IDAT", badCrc},
      {"cut in IDAT", Bytes(png.begin(), png.begin() + idat + 20)},
      {"signature only", Bytes(png.begin(), png.begin() + 8)},
      {"text", text},
      {"empty", Bytes()},
  };
  for (const auto& c : refused) {
    SKorIMAGE image = Marked();
    EXPECT_FALSE(Read(c.second, &image)) << c.first;
    EXPECT_TRUE(Untouched(image)) << c.first;
  }
  // Every pixel there, only the closing IEND chunk missing: the picture is whole.
  SKorIMAGE image = Marked();
  ASSERT_TRUE(Read(Bytes(png.begin(), png.end() - 12), &image));
  EXPECT_TRUE(Bytes(image.data, image.data + rgb.size()) == rgb);
  ::operator delete(image.data);
}

#if defined(__SANITIZE_ADDRESS__)
#define SV_MALLOC_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SV_MALLOC_HOOKS 1
#endif
#endif

#ifdef SV_MALLOC_HOOKS
// The sanitizer's allocator calls these for every block: the largest one asked for while
// `watching` is set.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             size_t),
                                                         void (*free_hook)(const volatile void*));
std::atomic<bool> watching{false};
std::atomic<size_t> largestBlock{0};
void OnMalloc(const volatile void*, size_t size) {
  if (watching && size > largestBlock) largestBlock = size;
}
void OnFree(const volatile void*) {}
#endif

// A chunk's header may claim up to 2 GB; libpng holds an ancillary chunk whole, so the reader
// must refuse such a length before anything of that size is allocated.
TEST(PngReadWrite, AChunkLongerThanAnyPictureNeedsIsRefusedBeforeItIsAllocated) {
#ifndef SV_MALLOC_HOOKS
  GTEST_SKIP() << "needs the address sanitizer's allocator hooks (the native-asan build)";
#else
  static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
  ASSERT_TRUE(installed);
  const Bytes png = WriteRgbPng(Pattern(16, 16, 3), 16);
  ASSERT_GT(png.size(), 33u);
  for (const char* type : {"tEXt", "zTXt", "iCCP", "ruSt"}) {  // the last one unknown to libpng
    Bytes damaged(png.begin(), png.begin() + 33);              // the signature and IHDR
    damaged.insert(damaged.end(), {0x3F, 0xFF, 0xFF, 0xF0});   // the chunk's length
    damaged.insert(damaged.end(), type, type + 4);
    damaged.insert(damaged.end(), 200, 'a');
    largestBlock = 0;
    watching = true;
    SKorIMAGE image = Marked();
    const bool decoded = Read(damaged, &image);
    watching = false;
    EXPECT_FALSE(decoded) << type;
    EXPECT_TRUE(Untouched(image)) << type;
    EXPECT_LT(largestBlock.load(), 16u * 1024 * 1024) << type;
  }
#endif
}

TEST(PngReadWrite, TheWriterRefusesWhatHasNoPngForm) {
  unsigned char pixels[16] = {};
  SKorIMAGE record;
  memset(&record, 0, sizeof record);
  record.data = pixels;
  const struct {
    int32_t width, height, bpp;
    bool pixels;
  } cases[] = {{2, 2, 16, true},  {2, 2, 15, true},        {2, 2, 24, false},   {0, 2, 24, true},
               {2, -2, 24, true}, {16384, 4097, 24, true}, {16385, 1, 32, true}};
  for (const auto& c : cases) {
    record.width = c.width;
    record.height = c.height;
    record.bpp = c.bpp;
    record.data = c.pixels ? pixels : nullptr;
    EXPECT_FALSE(KorPng_Writable(record)) << c.width << "x" << c.height << "x" << c.bpp;
    EXPECT_TRUE(WritePng(record).empty()) << c.width << "x" << c.height << "x" << c.bpp;
  }
}

}  // namespace
