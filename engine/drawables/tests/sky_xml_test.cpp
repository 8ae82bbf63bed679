// Reading sky-set descriptions: the format's quirks, what a failed read leaves behind.
#include "sky_xml.h"
#include "sv_test_paths.h"

#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace vl {
namespace {

// No test gives a plane or a distance the value -7, so finding it in a result proves that nothing
// was stored there.
constexpr float kUntouched = -7.0f;  // sentinel: the reader never wrote this value

// Carries the result code together with the buffers the reader filled, so a test can check what a
// refused read had already stored.
struct SkyRead {
  SkyXmlResult result;
  float distance = kUntouched;
  float disp[SKY_PLANE_COUNT];
  char textures[SKY_PLANE_COUNT][SKY_PATH_SIZE];
};

std::string TempPath(const char* name) { return svtest::RunPath(name); }

SkyRead ReadFile(const std::string& path) {
  SkyRead read;
  // Marking the buffers first separates "stored as 0" from "not stored": a plane without disp
  // reads as 0, which zeroed buffers could not show.
  for (int i = 0; i < SKY_PLANE_COUNT; ++i) {
    read.disp[i] = kUntouched;
    std::snprintf(read.textures[i], SKY_PATH_SIZE, "untouched");
  }
  read.result = ReadSkyXml(path.c_str(), read.distance, read.disp, read.textures);
  return read;
}

// Writes the text to a file named after the running test and reads it back. Repeated calls in one
// test reuse that name; "wb" empties the file each time and each read ends before the next write.
SkyRead ReadText(const std::string& xml) {
  // One file per test: ctest runs the tests of this program in parallel processes.
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string path = TempPath(
      (std::string("sky_xml_") + test->test_suite_name() + "_" + test->name() + ".xml").c_str());
  // Binary mode keeps the line ends and the byte count exactly as the test gave them on Windows
  // too.
  FILE* file = std::fopen(path.c_str(), "wb");
  // ASSERT_NE would not compile here, because gtest's fatal checks return without a value. The
  // failure is recorded and the next line leaves the function by hand.
  EXPECT_NE(file, nullptr);
  if (!file) return {};
  std::fwrite(xml.data(), 1, xml.size(), file);
  std::fclose(file);
  return ReadFile(path);
}

// The texts go in unescaped, so they must not hold quotes, & or <. Tests search for the exact
// spelling of the disp attribute, with its leading space, so a change of format here breaks them.
std::string Plane(const char* name, const char* texture, const char* disp) {
  return std::string("<") + name + " texture=\"" + texture + "\" disp=\"" + disp + "\"/>";
}

// The six planes in the usual order, each with its own texture and disp (1 ... 6).
std::string AllPlanes() {
  std::string planes;
  // Plane i gets img<i>.png and disp i + 1, so LeftPlane at index 2 has img2.png and disp 3.
  // ExpectAllPlanes relies on the same rule.
  for (int i = 0; i < SKY_PLANE_COUNT; ++i)
    planes += Plane(kSkyPlaneElements[i], ("img" + std::to_string(i) + ".png").c_str(),
                    std::to_string(i + 1).c_str());
  return planes;
}

std::string Sky(const std::string& desc, const std::string& planes) {
  return "<?xml version=\"1.0\"?>\n<Sky>" + desc + planes + "</Sky>\n";
}

const char* kBoxDesc = "<Desc type=\"Box\" distance=\"250.5\"/>";

// Since no two planes share a value, a plane stored in another's slot fails here.
void ExpectAllPlanes(const SkyRead& read) {
  for (int i = 0; i < SKY_PLANE_COUNT; ++i) {
    EXPECT_FLOAT_EQ(read.disp[i], float(i + 1)) << kSkyPlaneElements[i];
    EXPECT_STREQ(read.textures[i], ("img" + std::to_string(i) + ".png").c_str());
  }
}

TEST(SkyXml, ReadsACompleteBox) {
  const SkyRead read = ReadText(Sky(kBoxDesc, AllPlanes()));
  ASSERT_EQ(read.result, SKY_XML_OK);
  EXPECT_FLOAT_EQ(read.distance, 250.5f);
  ExpectAllPlanes(read);
}

TEST(SkyXml, PlanesInAnyOrderAndFirstOfANameWins) {
  // Top, Left, Front, Bottom, Right, Back, then a second FrontPlane and unknown things.
  const int order[] = {SKY_TOP, SKY_LEFT, SKY_FRONT, SKY_BOTTOM, SKY_RIGHT, SKY_BACK};
  std::string planes;
  // Texture and disp follow the plane's index and not its place in the text, so ExpectAllPlanes
  // holds only if the reader matches planes by name.
  for (int i : order)
    planes += Plane(kSkyPlaneElements[i], ("img" + std::to_string(i) + ".png").c_str(),
                    std::to_string(i + 1).c_str());
  planes += Plane("FrontPlane", "second.png", "99") + "<Moon texture=\"m.png\"/>text";
  // The second Desc has a type that would be refused and another distance; an OK result with 250.5
  // shows that the first one alone counts.
  const SkyRead read =
      ReadText(Sky(std::string(kBoxDesc) + "<Desc type=\"nope\" distance=\"3\"/>", planes));
  ASSERT_EQ(read.result, SKY_XML_OK);
  EXPECT_FLOAT_EQ(read.distance, 250.5f);
  ExpectAllPlanes(read);
}

// Only as many characters as the type text has are compared with "Box", and case matters. "Bo"
// matches over 2 characters and an empty text over 0, while "Boxes" differs at its fourth, where
// "Box" has already ended.
TEST(SkyXml, TypeIsABoxOverTheLengthOfTheTypeText) {
  struct Case {
    const char* desc;
    SkyXmlResult result;
  } cases[] = {
      {"<Desc type=\"Box\" distance=\"9\"/>", SKY_XML_OK},
      {"<Desc type=\"\" distance=\"9\"/>", SKY_XML_OK},
      {"<Desc type=\"B\" distance=\"9\"/>", SKY_XML_OK},
      {"<Desc type=\"Bo\" distance=\"9\"/>", SKY_XML_OK},
      {"<Desc type=\"box\" distance=\"9\"/>", SKY_XML_BAD_SET},
      {"<Desc type=\"Boxes\" distance=\"9\"/>", SKY_XML_BAD_SET},
      {"<Desc type=\"Sphere\" distance=\"9\"/>", SKY_XML_BAD_SET},
      {"<Desc distance=\"9\"/>", SKY_XML_BAD_SET},  // no type at all
  };
  for (const Case& c : cases) {
    const SkyRead read = ReadText(Sky(c.desc, AllPlanes()));
    EXPECT_EQ(read.result, c.result) << c.desc;
    // The distance is stored before the type is judged.
    EXPECT_FLOAT_EQ(read.distance, 9.0f) << c.desc;
    // Front is the first plane stored, so its sentinel shows that a refused type stops the read
    // before the planes.
    if (c.result != SKY_XML_OK) {
      EXPECT_FLOAT_EQ(read.disp[SKY_FRONT], kUntouched) << c.desc;
    }
  }
}

TEST(SkyXml, AbsentDispReadsAsZero) {
  std::string planes = AllPlanes();
  // The 9 is the length of the searched text: a space, five characters of disp= and three of "3"
  // with its quotes.
  planes.replace(planes.find(" disp=\"3\""), 9, "");  // LeftPlane without disp
  const SkyRead read = ReadText(Sky(kBoxDesc, planes));
  ASSERT_EQ(read.result, SKY_XML_OK);
  EXPECT_EQ(read.disp[SKY_LEFT], 0.0f);  // not the default 0.001
  EXPECT_FLOAT_EQ(read.disp[SKY_RIGHT], 4.0f);
}

// A box needs a distance that is a finite positive number; any other (absent, zero, negative,
// not a number, beyond the float range) refuses the set and is not stored.
TEST(SkyXml, DistanceMustBeAFinitePositiveNumber) {
  // The limits are those of float: 3e38 still fits, 1e39 lies above the largest float, about
  // 3.4e38, and 1e-50 is below the smallest and turns into 0.
  const struct {
    const char* desc;
    SkyXmlResult result;
    float distance;
  } cases[] = {
      {"<Desc type=\"Box\" distance=\"250.5\"/>", SKY_XML_OK, 250.5f},
      {"<Desc type=\"Box\" distance=\"1e-3\"/>", SKY_XML_OK, 0.001f},
      {"<Desc type=\"Box\" distance=\"3e38\"/>", SKY_XML_OK, 3e38f},
      {"<Desc type=\"Box\" distance=\" 12.5abc\"/>", SKY_XML_OK, 12.5f},  // as atof reads it
      {"<Desc type=\"Box\"/>", SKY_XML_BAD_SET, kUntouched},
      {"<Desc type=\"Box\" distance=\"0\"/>", SKY_XML_BAD_SET, kUntouched},
      {"<Desc type=\"Box\" distance=\"-3e1\"/>", SKY_XML_BAD_SET, kUntouched},
      {"<Desc type=\"Box\" distance=\"abc\"/>", SKY_XML_BAD_SET, kUntouched},
      {"<Desc type=\"Box\" distance=\"\"/>", SKY_XML_BAD_SET, kUntouched},
      {"<Desc type=\"Box\" distance=\"NaN\"/>", SKY_XML_BAD_SET, kUntouched},
      {"<Desc type=\"Box\" distance=\"inf\"/>", SKY_XML_BAD_SET, kUntouched},
      {"<Desc type=\"Box\" distance=\"1e39\"/>", SKY_XML_BAD_SET, kUntouched},
      {"<Desc type=\"Box\" distance=\"1e-50\"/>", SKY_XML_BAD_SET, kUntouched},  // 0 as float
  };
  for (const auto& c : cases) {
    const SkyRead read = ReadText(Sky(c.desc, AllPlanes()));
    EXPECT_EQ(read.result, c.result) << c.desc;
    EXPECT_FLOAT_EQ(read.distance, c.distance) << c.desc;
  }
}

// A disp is less strict than a distance: "abc", an empty text and "-3e1" refuse the set as a
// distance but are accepted here. Reading stops at the first character that cannot continue the
// number, so "7,5" gives 7 and "1e2x" gives 100.
TEST(SkyXml, NumbersAreReadAsAtofReadsThem) {
  struct Case {
    const char* text;
    float value;
  } cases[] = {{" 12.5abc", 12.5f}, {"abc", 0.0f}, {"-3e1", -30.0f}, {"+.5", 0.5f},
               {"7,5", 7.0f},       {"", 0.0f},    {"1e2x", 100.0f}};
  for (const Case& c : cases) {
    std::string planes = AllPlanes();
    planes.replace(planes.find(" disp=\"3\""), 9, std::string(" disp=\"") + c.text + "\"");
    const SkyRead read = ReadText(Sky(kBoxDesc, planes));
    EXPECT_EQ(read.result, SKY_XML_OK) << c.text;
    EXPECT_FLOAT_EQ(read.disp[SKY_LEFT], c.value) << "\"" << c.text << "\"";
  }
}

TEST(SkyXml, MissingPlaneFailsAfterTheEarlierPlanesAreStored) {
  std::string planes;
  for (int i = 0; i < SKY_BOTTOM; ++i)
    planes += Plane(kSkyPlaneElements[i], "p.png", std::to_string(i + 1).c_str());
  SkyRead read = ReadText(Sky(kBoxDesc, planes));
  EXPECT_EQ(read.result, SKY_XML_BAD_SET);
  for (int i = 0; i < SKY_BOTTOM; ++i) EXPECT_FLOAT_EQ(read.disp[i], float(i + 1));
  EXPECT_FLOAT_EQ(read.disp[SKY_BOTTOM], kUntouched);

  // Without a LeftPlane, Front and Back are stored and nothing after them.
  planes = Plane("FrontPlane", "f.png", "1") + Plane("BackPlane", "b.png", "2") +
           Plane("RightPlane", "r.png", "4") + Plane("TopPlane", "t.png", "5") +
           Plane("BottomPlane", "u.png", "6");
  // RightPlane is in the text with disp 4 yet stays unstored: planes are looked up in index order,
  // and the search ends at the first one missing.
  read = ReadText(Sky(kBoxDesc, planes));
  EXPECT_EQ(read.result, SKY_XML_BAD_SET);
  EXPECT_FLOAT_EQ(read.disp[SKY_BACK], 2.0f);
  EXPECT_FLOAT_EQ(read.disp[SKY_RIGHT], kUntouched);
}

TEST(SkyXml, StructureMissingIsABadSet) {
  const char* documents[] = {
      "<Other/>",                                        // no Sky
      "<Root><Sky><Desc type=\"Box\"/></Sky></Root>",    // Sky not at the top level
      "<Sky><Other type=\"Box\"/></Sky>",                // no Desc
      "<Sky><Plane><Desc type=\"Box\"/></Plane></Sky>",  // Desc not a child of Sky
  };
  // These texts are well-formed XML, so the answer is a bad set and not an unreadable file.
  for (const char* xml : documents) EXPECT_EQ(ReadText(xml).result, SKY_XML_BAD_SET) << xml;
  // A Sky after another top-level element is still found.
  EXPECT_EQ(ReadText("<Note/><Sky>" + std::string(kBoxDesc) + AllPlanes() + "</Sky>").result,
            SKY_XML_OK);
}

TEST(SkyXml, TexturePathMustBePresentAndFitAPathBuffer) {
  // The buffer also holds the terminating zero, so SKY_PATH_SIZE - 1 characters are the most that
  // fit. One more refuses the set; the path is not cut short.
  const std::string longest(SKY_PATH_SIZE - 1, 'a');
  const std::string tooLong(SKY_PATH_SIZE, 'a');
  struct Case {
    std::string back;  // the BackPlane element
    SkyXmlResult result;
    // Compared only when the read succeeds; the 0 in the refused cases is never looked at.
    std::size_t length;  // of the stored path
  } cases[] = {
      {"<BackPlane disp=\"2\"/>", SKY_XML_BAD_SET, 0},
      {Plane("BackPlane", tooLong.c_str(), "2"), SKY_XML_BAD_SET, 0},
      {Plane("BackPlane", longest.c_str(), "2"), SKY_XML_OK, longest.size()},
      {Plane("BackPlane", "", "2"), SKY_XML_OK, 0},
  };
  for (const Case& c : cases) {
    // Only BackPlane varies; the other five are valid, so the result depends on it alone.
    std::string planes = Plane("FrontPlane", "f.png", "1") + c.back;
    for (int i = SKY_LEFT; i < SKY_PLANE_COUNT; ++i)
      planes += Plane(kSkyPlaneElements[i], "x.png", "0");
    const SkyRead read = ReadText(Sky(kBoxDesc, planes));
    // Shortened because the element may contain a path as long as the whole buffer.
    EXPECT_EQ(read.result, c.result) << c.back.substr(0, 40);
    EXPECT_FLOAT_EQ(read.disp[SKY_FRONT], 1.0f);
    if (c.result == SKY_XML_OK) {
      EXPECT_EQ(std::strlen(read.textures[SKY_BACK]), c.length);
    } else {
      // A refused texture also keeps the disp of its plane from being stored.
      EXPECT_FLOAT_EQ(read.disp[SKY_BACK], kUntouched);
    }
  }
}

TEST(SkyXml, UnreadableFiles) {
  EXPECT_EQ(ReadFile(TempPath("no_such_sky_file.xml")).result, SKY_XML_UNREADABLE);
  // In turn: an empty file, a Desc closed by the wrong tag, text with a stray bracket, and an
  // element left open.
  const char* documents[] = {"", "<Sky><Desc type=\"Box\"></Sky>", "not xml at all <", "<Sky>"};
  for (const char* xml : documents) {
    const SkyRead read = ReadText(xml);
    EXPECT_EQ(read.result, SKY_XML_UNREADABLE) << "\"" << xml << "\"";
    EXPECT_FLOAT_EQ(read.distance, kUntouched);
  }
}

}  // namespace
}  // namespace vl
