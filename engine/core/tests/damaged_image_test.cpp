// damaged_image_test.cpp - images an importer hands back damaged, importers that throw, and
// files that declare more pixels than a texture may have: each is a load failure with its code,
// on a real device through real plug-in libraries.
#include <cstdio>

#include "device_test.h"
#include "test_images.h"
#include "vl_prefetch.h"

namespace {

std::string RecordPlugin(const char* record) {
  return WinPath(std::string(SV_TEST_BIN_DIR) + "/plugins/record_" + record + ".dii");
}

// A device with every record importer attached, in a scratch folder.
DeviceOptions DamagedRecords() {
  DeviceOptions options;
  for (const char* record : {"good", "no_pixels", "short_buffer", "huge_sides", "zero_width",
                             "negative_height", "throws"})
    options.moreImporters.push_back(RecordPlugin(record));
  options.scratch = "velo-damaged";
  return options;
}

class DamagedImage : public DeviceTest {
 protected:
  DamagedImage() : DeviceTest(DamagedRecords()) {}
};

// The file's extension picks the importer and with it the record (the importers do not read the
// file).
const struct {
  const char* file;
  uint32_t result;
} kRecordCases[] = {
    {"good.rgo", VL_OK},
    {"no_pixels.rnp", VL_ERR_IMAGE_RECORD},
    {"short_buffer.rsb", VL_ERR_IMAGE_RECORD},
    {"huge_sides.rhs", VL_ERR_IMAGE_RECORD},
    {"zero_width.rzw", VL_ERR_IMAGE_RECORD},
    {"negative_height.rnh", VL_ERR_IMAGE_RECORD},
    {"throws.rth", VL_ERR_IMAGE_NOT_LOADED},
};

TEST_P(DamagedImage, EveryDamagedRecordIsALoadFailureWithItsCode) {
  for (const auto& c : kRecordCases) {
    CVL_TEXTURE texture;
    EXPECT_EQ(texture.LoadFromFile(c.file), c.result) << c.file;
    if (c.result != VL_OK) {
      EXPECT_EQ(texture.width, 0u) << c.file;  // no texture made
    } else {
      EXPECT_EQ(texture.width, 2u);
      EXPECT_EQ(texture.height, 2u);
    }
  }
  // The device is still sound: a frame with the good image's texture.
  gfx.SetClearColor(0, 1, 0, 1);
  gfx.RenderBegin();
  const Rgb centre = ReadFrame().At(kWidth / 2, kHeight / 2);
  gfx.RenderFinish();
  EXPECT_EQ(centre.g, 255);
}

// The prefetch workers decode with importers of their own, from the same plug-in folder, and
// pad what they trust: a damaged record decoded ahead fails its load with the same code.
TEST_P(DamagedImage, DamagedRecordsDecodedAheadFailWithTheSameCode) {
  const std::string folder = WinPath(std::string(SV_TEST_BIN_DIR) + "/plugins");
  for (const auto& c : kRecordCases) {
    std::FILE* xml = std::fopen("ahead.xml", "w");
    ASSERT_NE(xml, nullptr);
    std::fprintf(xml, "<Sky>\n<Desc type=\"Box\" distance=\"100\"/>\n");
    for (const char* plane : {"front", "back", "left", "right", "top", "bottom"})
      std::fprintf(xml, "<%sPlane texture=\"%s\"/>\n", plane, c.file);
    std::fprintf(xml, "</Sky>\n");
    std::fclose(xml);
    const char* descriptions[] = {"ahead.xml"};
    ASSERT_EQ(VL_PrefetchSkyImages(folder.c_str(), descriptions, 1), VL_OK);
    CVL_TEXTURE texture;
    EXPECT_EQ(texture.LoadFromFile(c.file), c.result) << c.file;
    EXPECT_EQ(texture.width, c.result == VL_OK ? 2u : 0u) << c.file;
    VL_DropPrefetchedImages();
  }
}

// Only the header is read: the file holds no pixels at all, so a result other than "too large"
// means the importer was asked to decode it.
TEST_P(DamagedImage, FilesDeclaringMoreThanATextureMayHaveAreRefusedBeforeDecoding) {
  const struct {
    uint32_t width, height;
    uint32_t result;
  } cases[] = {
      {16384, 4096, VL_ERR_IMAGE_TOO_LARGE},
      {8192, 8192, VL_ERR_IMAGE_TOO_LARGE},
      {0x7FFFFFFF, 1, VL_ERR_IMAGE_TOO_LARGE},
      {64, 64, VL_ERR_IMAGE_NOT_LOADED},  // within the limits: the importer's turn (none here)
  };
  for (const auto& c : cases) {
    const unsigned char header[] = {0x89,
                                    'P',
                                    'N',
                                    'G',
                                    '\r',
                                    '\n',
                                    0x1A,
                                    '\n',
                                    0,
                                    0,
                                    0,
                                    13,
                                    'I',
                                    'H',
                                    'D',
                                    'R',
                                    static_cast<unsigned char>(c.width >> 24),
                                    static_cast<unsigned char>(c.width >> 16),
                                    static_cast<unsigned char>(c.width >> 8),
                                    static_cast<unsigned char>(c.width),
                                    static_cast<unsigned char>(c.height >> 24),
                                    static_cast<unsigned char>(c.height >> 16),
                                    static_cast<unsigned char>(c.height >> 8),
                                    static_cast<unsigned char>(c.height),
                                    8,
                                    6,
                                    0,
                                    0,
                                    0};
    std::FILE* file = std::fopen("declared.big", "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(header, 1, sizeof header, file);
    std::fclose(file);
    CVL_TEXTURE texture;
    EXPECT_EQ(texture.LoadFromFile("declared.big"), c.result) << c.width << " x " << c.height;
  }
}

INSTANTIATE_TEST_SUITE_P(BackEnds, DamagedImage, DEVICE_BACKENDS);

}  // namespace
