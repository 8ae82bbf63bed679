// The platform's image plug-ins (Windows: ImageWIC.dii and PngWIC.die; Linux: ImagePngJpeg.dii
// and PngExport.die) loaded by the real container from the install folder's PlugIns, against
// files and raw pixels that ImageMagick wrote (run by image_plugins.sh). The cases of a format
// run where the platform's importer declares it; what each declares is fixed by the build
// (SV_IMAGE_IMPORT_PATTERNS, image_plugins_expected.h).
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "KorPlugInC.h"
#include "image_plugins_expected.h"
#include "sv_test_paths.h"

namespace {

using Bytes = std::vector<unsigned char>;

std::string Images() {
  const char* dir = getenv("SV_PIC_IMAGES");
  return dir ? svtest::BuildPath(dir) : std::string();
}

std::string Image(const char* name) {
  return svtest::BuildPath(std::string(getenv("SV_PIC_IMAGES")) + "/" + name);
}

// Whether the platform's importer declares the extension of `file`.
bool Declared(const char* file) {
  const char* dot = strrchr(file, '.');
  const std::string pattern = std::string("*") + (dot ? dot : "") + ";";
  return std::string(SV_IMAGE_IMPORT_PATTERNS).find(pattern) != std::string::npos;
}

Bytes ReadRaw(const char* name) {
  Bytes bytes;
  FILE* file = fopen(Image(name).c_str(), "rb");
  if (file == nullptr) return bytes;
  unsigned char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, file)) > 0)
    bytes.insert(bytes.end(), buffer, buffer + n);
  fclose(file);
  return bytes;
}

void WriteRaw(const char* name, const unsigned char* data, size_t size) {
  FILE* file = fopen(Image(name).c_str(), "wb");
  ASSERT_NE(nullptr, file);
  fwrite(data, 1, size, file);
  fclose(file);
}

class ImagePlugins : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::string plugins = svtest::DistPath("PlugIns");
    importers = new CKorPIC_IPI;
    exporters = new CKorPIC_IPE;
    importers->SearchAndAttach(plugins.c_str());
    exporters->SearchAndAttach(plugins.c_str());
  }
  static void TearDownTestSuite() {
    delete importers;
    delete exporters;
  }
  void SetUp() override {
    ASSERT_FALSE(Images().empty()) << "run through image_plugins.sh";
    ASSERT_EQ(1, importers->count);
    ASSERT_EQ(1, exporters->count);
    memset(&image, 0xCD, sizeof image);  // the plug-in sets every field
  }
  void TearDown() override {
    if (loaded) ::operator delete(image.data);
  }
  uint32_t Load(const char* name) {
    std::string path = Image(name);
    std::vector<char> buffer(path.begin(), path.end());
    buffer.push_back('\0');
    const uint32_t result = importers->LoadFromFile(buffer.data(), &image);
    loaded = result == KORPIC_OK;
    return result;
  }
  Bytes Pixels() const {
    return Bytes(image.data,
                 image.data + static_cast<size_t>(image.width) * image.height * (image.bpp / 8));
  }

  static CKorPIC_IPI* importers;
  static CKorPIC_IPE* exporters;
  SKorIMAGE image;
  bool loaded = false;
};
CKorPIC_IPI* ImagePlugins::importers = nullptr;
CKorPIC_IPE* ImagePlugins::exporters = nullptr;

// Largest and mean absolute difference of two equal-sized byte buffers.
void Compare(const Bytes& a, const Bytes& b, int* largest, double* mean) {
  ASSERT_EQ(a.size(), b.size());
  long total = 0;
  *largest = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    const int d = abs(a[i] - b[i]);
    total += d;
    if (d > *largest) *largest = d;
  }
  *mean = a.empty() ? 0.0 : static_cast<double>(total) / a.size();
}

TEST_F(ImagePlugins, DescribesItself) {
  EXPECT_STREQ(SV_IMAGE_IMPORT_NAME, importers->entries[0].info.name);
  unsigned char patterns[KORPIC_PATTERN_LIST_SIZE] = {};
  ASSERT_EQ(KORPIC_OK, importers->GetInfo(-1, KORPIC_IPI_REQUEST_BASE + 1, patterns));
  EXPECT_STREQ(SV_IMAGE_IMPORT_PATTERNS, reinterpret_cast<char*>(patterns));
}

TEST_F(ImagePlugins, LosslessFilesDecodeExactly) {
  const struct {
    const char* file;
    const char* raw;
    int bpp;
  } cases[] = {
      {"pattern.png", "pattern.rgb", 24},     {"alpha.png", "alpha.rgba", 32},
      {"gray.png", "gray.rgb", 24},           {"interlaced.png", "pattern.rgb", 24},
      {"pattern.bmp", "pattern.rgb", 24},     {"pattern.tif", "pattern.rgb", 24},
      {"pattern.gif", "pattern_gif.rgb", 24},
  };
  for (const auto& c : cases) {
    if (!Declared(c.file)) continue;
    ASSERT_EQ(KORPIC_OK, Load(c.file)) << c.file;
    EXPECT_EQ(37, image.width) << c.file;
    EXPECT_EQ(23, image.height) << c.file;
    EXPECT_EQ(c.bpp, image.bpp) << c.file;
    const Bytes expected = ReadRaw(c.raw);
    ASSERT_EQ(37u * 23u * (c.bpp / 8), expected.size()) << c.raw;
    EXPECT_TRUE(expected == Pixels()) << c.file << " differs from ImageMagick's pixels";
    ::operator delete(image.data);
    loaded = false;
  }
}

TEST_F(ImagePlugins, JpegDecodesWithinASmallError) {
  ASSERT_EQ(KORPIC_OK, Load("pattern.jpg"));
  ASSERT_EQ(24, image.bpp);
  int largest = 0;
  double mean = 0;
  // Against ImageMagick's decoding of the same file: two decoders, tiny rounding differences.
  Compare(ReadRaw("pattern_jpg.rgb"), Pixels(), &largest, &mean);
  EXPECT_LE(largest, 8);
  EXPECT_LT(mean, 1.0);
  printf("JPEG: largest difference %d, mean %.3f against ImageMagick's decoding\n", largest, mean);
  // Against the picture that was compressed: what quality 92 costs.
  Compare(ReadRaw("pattern.rgb"), Pixels(), &largest, &mean);
  EXPECT_LT(mean, 8.0);  // a swapped or shifted channel would cost several times more
  printf("JPEG: largest difference %d, mean %.3f against the original\n", largest, mean);
}

TEST_F(ImagePlugins, UpperCaseExtensionIsLowercasedAndLoaded) {
  std::string path = Image("SHOT.JPG");
  std::vector<char> buffer(path.begin(), path.end());
  buffer.push_back('\0');
  ASSERT_EQ(KORPIC_OK, importers->LoadFromFile(buffer.data(), &image));
  loaded = true;
  EXPECT_STREQ((Image("SHOT.jpg")).c_str(), buffer.data());
  EXPECT_EQ(37, image.width);
}

TEST_F(ImagePlugins, SixteenBitChannelsBecomeEightWithinOne) {
  ASSERT_EQ(KORPIC_OK, Load("deep.png"));
  ASSERT_EQ(24, image.bpp);
  int largest = 0;
  double mean = 0;
  Compare(ReadRaw("deep.rgb"), Pixels(), &largest, &mean);
  EXPECT_LE(largest, 1);  // rounded or cut to the upper byte, never another channel
}

// A palette with one transparent entry: 32 bits, whatever the format.
TEST_F(ImagePlugins, TransparentPaletteBecomesThirtyTwoBits) {
  for (const char* file : {"transparent.gif", "transparent.png"}) {
    if (!Declared(file)) continue;
    ASSERT_EQ(KORPIC_OK, Load(file)) << file;
    ASSERT_EQ(32, image.bpp) << file;
    ASSERT_EQ(8, image.width) << file;
    EXPECT_EQ(0, image.data[3]) << file;  // (0, 0) transparent
    const unsigned char* last = image.data + (8 * 8 - 1) * 4;
    EXPECT_EQ((Bytes{255, 0, 0, 255}), Bytes(last, last + 4)) << file;
    ::operator delete(image.data);
    loaded = false;
  }
}

// A little-endian BMP header declaring a size, with no pixels after it.
void WriteBmpHeader(const char* name, int32_t width, int32_t height) {
  unsigned char h[54] = {'B', 'M'};
  auto put32 = [&](int at, uint32_t v) {
    for (int i = 0; i < 4; ++i) h[at + i] = static_cast<unsigned char>(v >> (8 * i));
  };
  put32(2, 54);
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(width));
  put32(22, static_cast<uint32_t>(height));
  h[26] = 1;
  h[28] = 24;
  WriteRaw(name, h, sizeof h);
}

// Sets the size in the IHDR chunk that starts at `png` + 8 (its length field) and its CRC.
void SetPngSize(unsigned char* png, uint32_t width, uint32_t height) {
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<unsigned char>(width >> (24 - 8 * i));
    png[20 + i] = static_cast<unsigned char>(height >> (24 - 8 * i));
  }
  uint32_t crc = 0xFFFFFFFFu;
  for (int i = 12; i < 29; ++i) {
    crc ^= png[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  crc ^= 0xFFFFFFFFu;
  for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
}

// A PNG signature and IHDR chunk declaring a size, and nothing else.
void WritePngHeader(const char* name, uint32_t width, uint32_t height) {
  unsigned char h[33] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                         0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  h[24] = 8;  // bit depth
  h[25] = 6;  // RGBA
  SetPngSize(h, width, height);
  WriteRaw(name, h, sizeof h);
}

// `from` (a PNG) declaring another size than its data holds.
void WritePngWithSize(const char* from, const char* name, uint32_t width, uint32_t height) {
  Bytes png = ReadRaw(from);
  ASSERT_GE(png.size(), 33u);
  SetPngSize(png.data(), width, height);
  WriteRaw(name, png.data(), png.size());
}

// `from` with the size in its JPEG frame header (the first SOF marker) replaced.
void WriteJpegWithSize(const char* from, const char* name, uint16_t width, uint16_t height) {
  Bytes jpeg = ReadRaw(from);
  for (size_t i = 2; i + 9 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC1 || jpeg[i + 1] == 0xC2)) {
      jpeg[i + 5] = static_cast<unsigned char>(height >> 8);
      jpeg[i + 6] = static_cast<unsigned char>(height);
      jpeg[i + 7] = static_cast<unsigned char>(width >> 8);
      jpeg[i + 8] = static_cast<unsigned char>(width);
      break;
    }
  }
  WriteRaw(name, jpeg.data(), jpeg.size());
}

TEST_F(ImagePlugins, DamagedAndAbsurdFilesFailCleanly) {
  WriteBmpHeader("huge.bmp", 60000, 60000);
  WriteBmpHeader("over_limit.bmp", 16384, 4097);  // each side allowed, the product is not
  WritePngHeader("huge.png", 100000, 100000);
  WritePngHeader("wide.png", 1u << 31, 1);
  WritePngHeader("over_limit.png", 16384, 4097);
  WritePngWithSize("pattern.png", "lying.png", 370, 230);  // ten times the rows its data holds
  WriteJpegWithSize("pattern.jpg", "over_limit.jpg", 16384, 4097);
  WriteJpegWithSize("pattern.jpg", "huge.jpg", 60000, 60000);
  const char* files[] = {"truncated.png", "truncated.jpg",  "text.png",       "missing.png",
                         "huge.bmp",      "over_limit.bmp", "huge.png",       "wide.png",
                         "lying.png",     "over_limit.png", "over_limit.jpg", "huge.jpg"};
  for (const char* file : files) {
    if (!Declared(file)) continue;
    EXPECT_EQ(KORPIC_ERR_EXECUTE, Load(file)) << file;
    EXPECT_EQ(nullptr, image.data) << file;  // the record is left empty
    EXPECT_EQ(0, image.width) << file;
  }
}

TEST_F(ImagePlugins, ContentsDecideNotTheName) {
  // A JPEG under a PNG name is decoded as what it is.
  ASSERT_EQ(KORPIC_OK, Load("jpeg_named.png"));
  EXPECT_EQ(37, image.width);
  EXPECT_EQ(24, image.bpp);
  ::operator delete(image.data);
  loaded = false;
  // A JPEG named .gif: WIC goes by the contents; either way nothing breaks.
  if (!Declared("jpeg_named.gif")) return;
  const uint32_t result = Load("jpeg_named.gif");
  if (result == KORPIC_OK)
    EXPECT_EQ(37, image.width);
  else
    EXPECT_EQ(KORPIC_ERR_EXECUTE, result);
}

// Saves `record` as exported_<name>.png and its pixels in red-green-blue(-alpha) order beside it,
// for the script to compare with ImageMagick's reading.
void Export(CKorPIC_IPE* exporters, SKorIMAGE* record, const char* name, const Bytes& rgb) {
  std::string path = Image((std::string("exported_") + name + ".PNG").c_str());
  std::vector<char> buffer(path.begin(), path.end());
  buffer.push_back('\0');
  ASSERT_EQ(KORPIC_OK, exporters->SaveToFile(buffer.data(), record)) << name;
  const std::string raw = std::string("exported_") + name + (record->bpp == 32 ? ".rgba" : ".rgb");
  WriteRaw(raw.c_str(), rgb.data(), rgb.size());
}

TEST_F(ImagePlugins, ExportWritesPngs) {
  const int w = 5, h = 3;
  Bytes rgb, rgba, indexed;
  for (int i = 0; i < w * h; ++i) {
    const unsigned char r = static_cast<unsigned char>(i * 17),
                        g = static_cast<unsigned char>(255 - i * 9),
                        b = static_cast<unsigned char>(i * i);
    rgb.insert(rgb.end(), {r, g, b});
    rgba.insert(rgba.end(), {r, g, b, static_cast<unsigned char>(i * 16 + 5)});
    indexed.push_back(static_cast<unsigned char>(i % 4));
  }
  SKorIMAGE record;
  memset(&record, 0, sizeof record);
  record.width = w;
  record.height = h;
  record.bpp = 24;
  record.data = rgb.data();
  Export(exporters, &record, "24", rgb);
  record.bpp = 32;
  record.data = rgba.data();
  Export(exporters, &record, "32", rgba);
  record.bpp = 8;
  record.data = indexed.data();
  Bytes expanded;
  for (int i = 0; i < 4; ++i) {
    const unsigned char entry[3] = {static_cast<unsigned char>(60 * i), 7,
                                    static_cast<unsigned char>(250 - i)};
    memcpy(record.palette + 3 * i, entry, 3);
  }
  for (unsigned char index : indexed)
    expanded.insert(expanded.end(), record.palette + 3 * index, record.palette + 3 * index + 3);
  Export(exporters, &record, "8", expanded);

  // Depths without a PNG form, and records without pixels, are refused.
  record.bpp = 16;
  std::string never = Image("never.png");
  std::vector<char> refused(never.begin(), never.end());
  refused.push_back('\0');
  EXPECT_EQ(KORPIC_ERR_EXECUTE, exporters->SaveToFile(refused.data(), &record));
  record.bpp = 24;
  record.data = nullptr;
  EXPECT_EQ(KORPIC_ERR_EXECUTE, exporters->SaveToFile(refused.data(), &record));
}

}  // namespace
