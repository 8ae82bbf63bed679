// sky_xml.cpp - reader of the sky-set XML format.
//   <Sky>
//     <Desc type="Box" distance="100"/>
//     <FrontPlane texture="data\front.png" disp="0.001"/>  ... Back, Left, Right, Top, Bottom
//   </Sky>
// Planes may stand in any order; the first element of a name wins; everything else is ignored.
#include "sky_xml.h"

#include <cfloat>
#include <cstdlib>
#include <cstring>

#include <tinyxml2.h>

#include "file_path.h"

namespace vl {

const char* const kSkyPlaneElements[SKY_PLANE_COUNT] = {"FrontPlane", "BackPlane", "LeftPlane",
                                                        "RightPlane", "TopPlane",  "BottomPlane"};

bool IsBoxType(const char* type) { return std::strncmp(type, "Box", std::strlen(type)) == 0; }

// A number attribute as atof reads it; 0.0 when the attribute is absent.
static float NumberAttribute(const tinyxml2::XMLElement* element, const char* name) {
  const char* text = element->Attribute(name);
  return text ? static_cast<float>(std::atof(text)) : 0.0f;
}

SkyXmlResult ReadSkyXml(const char* path, float& distance, float disp[SKY_PLANE_COUNT],
                        char textures[SKY_PLANE_COUNT][SKY_PATH_SIZE]) {
  tinyxml2::XMLDocument document;
  if (document.LoadFile(vl::NativePath(path).c_str()) != tinyxml2::XML_SUCCESS)
    return SKY_XML_UNREADABLE;

  const tinyxml2::XMLElement* sky = document.FirstChildElement("Sky");
  if (!sky) return SKY_XML_BAD_SET;
  const tinyxml2::XMLElement* desc = sky->FirstChildElement("Desc");
  if (!desc) return SKY_XML_BAD_SET;

  // The distance is taken before the type is judged: a set of the wrong type keeps it. A box
  // at a distance that is no finite positive float (0, negative, NaN, 1e39) would draw nothing
  // at all: the set is refused and the distance not taken.
  const char* type = desc->Attribute("type");
  const char* distanceText = desc->Attribute("distance");
  const double read = distanceText ? std::atof(distanceText) : 0.0;
  if (!(read > 0.0 && read <= FLT_MAX) || static_cast<float>(read) <= 0.0f) return SKY_XML_BAD_SET;
  distance = static_cast<float>(read);
  if (!type || !IsBoxType(type)) return SKY_XML_BAD_SET;

  for (int plane = 0; plane < SKY_PLANE_COUNT; ++plane) {
    const tinyxml2::XMLElement* element = sky->FirstChildElement(kSkyPlaneElements[plane]);
    if (!element) return SKY_XML_BAD_SET;
    const char* texture = element->Attribute("texture");
    if (!texture) return SKY_XML_BAD_SET;
    const std::size_t length = std::strlen(texture);
    if (length >= SKY_PATH_SIZE) return SKY_XML_BAD_SET;  // would not fit a 260-character path
    std::memcpy(textures[plane], texture, length + 1);
    disp[plane] = NumberAttribute(element, "disp");
  }
  return SKY_XML_OK;
}

}  // namespace vl
