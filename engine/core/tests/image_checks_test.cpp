// image_checks_test.cpp - the engine's checks of image headers and importer records.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "image_checks.h"

namespace {

using vl::ImageRecordFault;

// Records as a damaged or hostile importer hands them back, each with the size of the buffer
// it really allocated.
TEST(ImageRecord, EveryDamagedRecordIsCaught) {
  // Sixteen bytes are exactly one 2x2 image at 32 bits (2 * 2 * 4), so the sound case sits right
  // on the limit.
  unsigned char pixels[16] = {};
  const struct {
    const char* what;
    unsigned char* data;
    int32_t width, height, bpp;
    // A block of 0 means the size is unknown: the 1x1x24 record then passes without a length
    // check. With 16 known bytes, 3x2x24 needs 18 and is short. Oversized records also exceed the
    // 16 bytes, yet must report kBadSides, so the sides are judged before the buffer length.
    size_t block;
    ImageRecordFault fault;
  } cases[] = {
      {"sound 2x2x32", pixels, 2, 2, 32, 16, ImageRecordFault::kNone},
      {"sound 1x1x24, block unknown", pixels, 1, 1, 24, 0, ImageRecordFault::kNone},
      {"no pixels", nullptr, 2, 2, 32, 0, ImageRecordFault::kNoPixels},
      {"16 bytes declared 4096x4096x24", pixels, 4096, 4096, 24, 16,
       ImageRecordFault::kShortBuffer},
      {"16 bytes declared 3x2x24 (18 bytes)", pixels, 3, 2, 24, 16, ImageRecordFault::kShortBuffer},
      {"sides 0x7FFFFFFF", pixels, 0x7FFFFFFF, 0x7FFFFFFF, 32, 16, ImageRecordFault::kBadSides},
      {"width 0", pixels, 0, 4, 32, 16, ImageRecordFault::kBadSides},
      {"negative height", pixels, 4, -4, 32, 16, ImageRecordFault::kBadSides},
      {"side beyond 16384", pixels, 16385, 1, 32, 16, ImageRecordFault::kBadSides},
      {"16384 x 16384 (over 64 Mi pixels)", pixels, 16384, 16384, 32, 16,
       ImageRecordFault::kBadSides},
      {"8 bits", pixels, 2, 2, 8, 16, ImageRecordFault::kBadDepth},
      {"depth 0", pixels, 2, 2, 0, 16, ImageRecordFault::kBadDepth},
  };
  for (const auto& c : cases) {
    SKorIMAGE image = {};
    image.data = c.data;
    image.width = c.width;
    image.height = c.height;
    image.bpp = c.bpp;
    EXPECT_EQ(vl::CheckImageRecord(image, c.block), c.fault) << c.what;
  }
}

// Sides are judged after padding to powers of two: 3000 x 3000 becomes 4096 x 4096 (16 Mi texels)
// and passes, while 4097 x 4096 becomes 8192 x 4096 (32 Mi) and is refused. Padding also counts
// against the device: 1025 becomes 2048, over a maxSide of 1024. The 16385 x 1 case fails although
// the device would take 65536, so a larger device limit does not lift the engine's own.
TEST(TextureSize, PaddedSidesWithinTheDeviceAndTheBudget) {
  const struct {
    uint64_t width, height, maxSide;
    bool accepted;
  } cases[] = {
      {1024, 1024, 16384, true},   {4096, 4096, 16384, true},  {1, 16384, 16384, true},
      {3000, 3000, 16384, true},   {4097, 4096, 16384, false},  // pads to 8192 x 4096
      {16384, 4096, 16384, false}, {8192, 8192, 16384, false}, {2048, 2048, 1024, false},
      {1025, 1, 1024, false},      {1024, 1, 1024, true},      {0, 8, 16384, false},
      {16385, 1, 65536, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(vl::TextureSizeAccepted(c.width, c.height, c.maxSide), c.accepted)
        << c.width << " x " << c.height << " on " << c.maxSide;
}

// A failed open is recorded without stopping the test, and the path is returned either way. The
// file stays on disk, so each case needs its own name.
std::string WriteFile(const char* name, const std::vector<unsigned char>& bytes) {
  const std::string path = testing::TempDir() + name;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  EXPECT_NE(file, nullptr) << path;
  if (file) {
    // An empty vector may have a null data(), so the write is skipped; the file still exists with
    // zero length.
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
  return path;
}

// Width lands at offset 16 and height at offset 20, both big-endian; no image data follows.
std::vector<unsigned char> PngHeader(uint32_t width, uint32_t height) {
  std::vector<unsigned char> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                      0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  for (uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back((v >> shift) & 0xFF);
  // Depth 8, colour type 6 (RGBA), three zero method bytes, then four zeros in place of a computed
  // CRC.
  for (unsigned char b : {8, 6, 0, 0, 0, 0, 0, 0, 0}) bytes.push_back(b);
  return bytes;
}

// SOI, an APP0 segment, a DQT-sized filler, then SOF0 (or SOF2) with the sides.
std::vector<unsigned char> JpegHeader(uint16_t width, uint16_t height, unsigned char sof) {
  // The doubled 0xFF before 0xDB is a legal fill byte that a marker scan has to step over. Segment
  // lengths include their own two bytes: 16 covers 14 bytes of payload.
  std::vector<unsigned char> bytes = {0xFF, 0xD8, 0xFF, 0xE0, 0,    16, 'J', 'F', 'I',
                                      'F',  0,    1,    1,    0,    0,  1,   0,   1,
                                      0,    0,    0xFF, 0xFF, 0xDB, 0,  4,   0,   0};
  // JPEG stores height before width: 640 x 480 gives 01 E0, then 02 80. The bytes end at the
  // component count, short of the declared length of 17.
  const unsigned char frame[] = {0xFF,
                                 sof,
                                 0,
                                 17,
                                 8,
                                 static_cast<unsigned char>(height >> 8),
                                 static_cast<unsigned char>(height),
                                 static_cast<unsigned char>(width >> 8),
                                 static_cast<unsigned char>(width),
                                 3};
  bytes.insert(bytes.end(), frame, frame + sizeof frame);
  return bytes;
}

TEST(DeclaredSize, PngAndJpegHeadersAreReadOthersAreNot) {
  std::vector<unsigned char> truncatedPng = PngHeader(64, 32);
  // Twenty bytes keep the width but cut off the height.
  truncatedPng.resize(20);
  // The scan marker 0xDA comes before any frame header, so no sides have been declared.
  std::vector<unsigned char> jpegScanFirst = {0xFF, 0xD8, 0xFF, 0xDA, 0, 2};
  const struct {
    const char* name;
    std::vector<unsigned char> bytes;
    bool known;
    uint32_t width, height;
  } cases[] = {
      {"decl_big.png", PngHeader(16384, 4096), true, 16384, 4096},
      {"decl_small.png", PngHeader(3, 5), true, 3, 5},
      {"decl_base.jpg", JpegHeader(640, 480, 0xC0), true, 640, 480},
      {"decl_progressive.jpg", JpegHeader(4000, 6000, 0xC2), true, 4000, 6000},
      {"decl_truncated.png", truncatedPng, false, 0, 0},
      {"decl_scan_first.jpg", jpegScanFirst, false, 0, 0},
      {"decl_raw.rga", {'R', 'G', 'B', 'A', 1, 0, 0, 0, 1, 0, 0, 0}, false, 0, 0},
      {"decl_empty.png", {}, false, 0, 0},
  };
  for (const auto& c : cases) {
    const std::string path = WriteFile(c.name, c.bytes);
    uint32_t width = 0, height = 0;
    EXPECT_EQ(vl::ReadDeclaredImageSize(path.c_str(), &width, &height), c.known) << c.name;
    // On a refusal only the return value is checked, not what the outputs hold.
    if (c.known) {
      EXPECT_EQ(width, c.width) << c.name;
      EXPECT_EQ(height, c.height) << c.name;
    }
  }
  uint32_t width = 0, height = 0;
  EXPECT_FALSE(vl::ReadDeclaredImageSize("no_such_image.png", &width, &height));
}

}  // namespace
