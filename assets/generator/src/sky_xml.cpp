// Writes the sky-set XML text.
#include "sky_xml.h"

#include <cctype>
#include <cstdio>

#include "cube_faces.h"

// Builds the document as one string: the box distance with one decimal, then a plane element for
// each face in kFaceNames order.
std::string SkyXml(float distance, const std::string& texturePrefix, const std::string& extension) {
  char line[512];
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Sky>\n";
  std::snprintf(line, sizeof line, "  <Desc type=\"Box\" distance=\"%.1f\"/>\n", distance);
  xml += line;
  for (int f = 0; f < kFaceCount; ++f) {
    std::string lower = kFaceNames[f];
    // The cast to unsigned char matters, as tolower is undefined for negative values other than
    // EOF.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::snprintf(line, sizeof line, "  <%sPlane texture=\"%s%s%s\" disp=\"0\"/>\n", kFaceNames[f],
                  texturePrefix.c_str(), lower.c_str(), extension.c_str());
    xml += line;
  }
  xml += "</Sky>\n";
  return xml;
}
