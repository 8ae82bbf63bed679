// damaged_image_test.cpp - images an importer hands back damaged, importers that throw, and
// files that declare more pixels than a texture may have: each is a load failure with its code,
// on a real device through real plug-in libraries; and the file and reason each failure leaves
// in the engine's failure record.
#include <cstdio>
#include <filesystem>
#include <string>

#include "device_test.h"
#include "test_images.h"
#include "vl_failure.h"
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
  // The shipped importer reads the PNG files of the failure record's cases.
  options.moreImporters.push_back(ShippedImageImporter());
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

void WriteFile(const char* name, const std::string& bytes) {
  std::FILE* file = std::fopen(name, "wb");
  ASSERT_NE(file, nullptr) << name;
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

SVL_FAILURE LastFailure() {
  SVL_FAILURE failure;
  VL_GetLastFailure(&failure);
  return failure;
}

// Each failed texture load leaves its file (as the caller named it) and the reason; a sky set
// names its own file when it is the fault, and the image's when one of its planes is.
TEST_P(DamagedImage, FailedLoadsLeaveTheirFileAndReason) {
  WriteFile("empty.png", "");
  WriteFile("garbage.png", "these bytes are not a picture");
  WriteFile("picture.xyz", "no plug-in reads .xyz files");
  std::filesystem::create_directory("folder.png");
  const struct {
    const char* file;
    uint32_t result;
    uint32_t reason;
  } cases[] = {
      {"missing.png", VL_ERR_IMAGE_NOT_LOADED, VL_REASON_FILE_MISSING},
      {"empty.png", VL_ERR_IMAGE_NOT_LOADED, VL_REASON_FILE_EMPTY},
      {"garbage.png", VL_ERR_IMAGE_NOT_LOADED, VL_REASON_NOT_A_PICTURE},
      {"folder.png", VL_ERR_IMAGE_NOT_LOADED, VL_REASON_FILE_UNREADABLE},
      {"picture.xyz", VL_ERR_IMAGE_NOT_LOADED, VL_REASON_NO_PLUGIN_FOR_FILE},
      {"short_buffer.rsb", VL_ERR_IMAGE_RECORD, VL_REASON_DAMAGED_IMAGE},
  };
  for (const auto& c : cases) {
    VL_ClearLastFailure();
    CVL_TEXTURE texture;
    ASSERT_EQ(texture.LoadFromFile(c.file), c.result) << c.file;
    const SVL_FAILURE failure = LastFailure();
    EXPECT_EQ(failure.code, c.result) << c.file;
    EXPECT_EQ(failure.reason, c.reason) << c.file;
    EXPECT_STREQ(failure.file, c.file);
    EXPECT_STRNE(VL_GetFailureText(failure.reason), "") << c.file;
  }
  // Unreadable: the system's own words come with it.
  VL_ClearLastFailure();
  CVL_TEXTURE folder;
  folder.LoadFromFile("folder.png");
  EXPECT_STRNE(LastFailure().detail, "");

  // A success leaves the record as it was; a clear empties it.
  CVL_TEXTURE good;
  ASSERT_EQ(good.LoadFromFile("good.rgo"), VL_OK);
  EXPECT_EQ(LastFailure().reason, VL_REASON_FILE_UNREADABLE);
  VL_ClearLastFailure();
  EXPECT_EQ(LastFailure().reason, VL_REASON_NONE);
  EXPECT_STREQ(LastFailure().file, "");

  // Sky sets: the description's own fault names it, a plane's fault names the plane's image.
  WriteFile("broken.xml", "<Sky><Desc type=\"Box\"");
  WriteFile("no_planes.xml", "<Sky><Desc type=\"Box\" distance=\"100\"/></Sky>");
  std::string planes = "<Sky><Desc type=\"Box\" distance=\"100\"/>";
  for (const char* plane : {"Front", "Back", "Left", "Right", "Top", "Bottom"})
    planes += std::string("<") + plane + "Plane texture=\"" +
              (std::string(plane) == "Left" ? "empty.png" : "good.rgo") + "\"/>";
  WriteFile("empty_left.xml", planes + "</Sky>");
  const struct {
    const char* xml;
    uint32_t result;
    uint32_t reason;
    const char* file;
  } skies[] = {
      {"missing.xml", VL_ERR_XML_FILE, VL_REASON_FILE_MISSING, "missing.xml"},
      {"broken.xml", VL_ERR_XML_FILE, VL_REASON_NOT_XML, "broken.xml"},
      {"no_planes.xml", VL_ERR_XML_CONTENT, VL_REASON_NOT_A_SKY_SET, "no_planes.xml"},
      {"empty_left.xml", VL_ERR_IMAGE_NOT_LOADED, VL_REASON_FILE_EMPTY, "empty.png"},
  };
  for (const auto& c : skies) {
    VL_ClearLastFailure();
    CVL_SKY sky;
    ASSERT_EQ(sky.LoadFromXML(c.xml), c.result) << c.xml;
    EXPECT_EQ(LastFailure().reason, c.reason) << c.xml;
    EXPECT_STREQ(LastFailure().file, c.file) << c.xml;
  }
}

INSTANTIATE_TEST_SUITE_P(BackEnds, DamagedImage, DEVICE_BACKENDS);

}  // namespace
