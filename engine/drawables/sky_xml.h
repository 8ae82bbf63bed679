// sky_xml.h - reader of the sky-set XML format (a box of six planes).
// Portable: TinyXML-2 and the C runtime only, no Win32, OpenGL or Direct3D.
#pragma once

#include <cstddef>

namespace vl {

// Plane order shared by the sky fields, the XML reader and both renderers.
enum SkyPlane { SKY_FRONT, SKY_BACK, SKY_LEFT, SKY_RIGHT, SKY_TOP, SKY_BOTTOM, SKY_PLANE_COUNT };

constexpr std::size_t SKY_PATH_SIZE = 260;  // texture paths: 259 characters and the NUL

// Outcome of reading a description file.
enum SkyXmlResult {
  SKY_XML_OK = 0,
  SKY_XML_BAD_SET = 1,     // no "Sky"/"Desc", not a box, a plane or an attribute it needs missing
  SKY_XML_UNREADABLE = 2,  // the file cannot be opened or is not well-formed XML
};

// Element names of the planes, in SkyPlane order.
extern const char* const kSkyPlaneElements[SKY_PLANE_COUNT];

// The "type" test of the format: a strncmp against "Box" over the length of the type text, so
// "Box", "" and the leading parts "B" and "Bo" are boxes.
bool IsBoxType(const char* type);

// Reads the description at `path`. Values are stored the moment they are read, so a file that
// fails part-way leaves what came before: `distance` is written before the type is judged, and
// each plane's disp (and texture path) in the order Front, Back, Left, Right, Top, Bottom up to
// the first plane that is missing. Absent numbers read as 0.0; numbers are read as atof reads them.
SkyXmlResult ReadSkyXml(const char* path, float& distance, float disp[SKY_PLANE_COUNT],
                        char textures[SKY_PLANE_COUNT][SKY_PATH_SIZE]);

}  // namespace vl
