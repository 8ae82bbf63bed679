// The sky-set descriptions read the way the engine's loader reads them (TinyXML-2: "Sky",
// "Desc" type and distance, six plane elements with texture and disp), and the chosen distances
// keep every layer in front of the one drawn before it on a depth-tested box.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include <tinyxml2.h>

#include "cube_faces.h"
#include "data_set.h"
#include "sky_xml.h"

TEST(SkyXml, ParsesAsABoxWithSixPlanes) {
  std::string xml = SkyXml(kFogDistance, "data\\fog512_", ".png");
  tinyxml2::XMLDocument doc;
  ASSERT_EQ(doc.Parse(xml.c_str()), tinyxml2::XML_SUCCESS);
  const tinyxml2::XMLElement* sky = doc.FirstChildElement("Sky");
  ASSERT_NE(sky, nullptr);
  const tinyxml2::XMLElement* desc = sky->FirstChildElement("Desc");
  ASSERT_NE(desc, nullptr);
  EXPECT_STREQ(desc->Attribute("type"), "Box");
  EXPECT_FLOAT_EQ(static_cast<float>(std::atof(desc->Attribute("distance"))), kFogDistance);
  const char* expected[kFaceCount] = {"front", "back", "left", "right", "top", "bottom"};
  for (int f = 0; f < kFaceCount; ++f) {
    std::string name = std::string(kFaceNames[f]) + "Plane";
    const tinyxml2::XMLElement* plane = sky->FirstChildElement(name.c_str());
    ASSERT_NE(plane, nullptr) << name;
    EXPECT_EQ(std::string(plane->Attribute("texture")),
              std::string("data\\fog512_") + expected[f] + ".png");
    EXPECT_LT(std::strlen(plane->Attribute("texture")), 260u);
    EXPECT_EQ(std::atof(plane->Attribute("disp")), 0.0);
  }
}

TEST(SkyDistances, LaterSetsAndStarsStayInFront) {
  // Drawing order sky box, fog, clouds, planets, stars; a box of distance D spans D .. D*sqrt(3).
  const float root3 = std::sqrt(3.0f), farthestStar = 2100, farPlane = 30000;
  const float order[4] = {kSkyDistance, kFogDistance, kCloudDistance, kPlanetDistance};
  for (int i = 1; i < 4; ++i) EXPECT_LE(order[i] * root3, order[i - 1]) << i;
  EXPECT_GT(kPlanetDistance, farthestStar);
  EXPECT_LT(kSkyDistance * root3, farPlane);
}
