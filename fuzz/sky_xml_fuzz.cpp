// Sky-set descriptions as the engine reads them from a file.
#include <cstring>

#include "fuzz_input.h"
#include "sky_xml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = svfuzz::ScratchPath(".xml");
  if (!svfuzz::WriteScratch(path, data, size)) return 0;
  float distance = 0;
  float disp[vl::SKY_PLANE_COUNT] = {};
  static char textures[vl::SKY_PLANE_COUNT][vl::SKY_PATH_SIZE];
  std::memset(textures, 0, sizeof textures);
  if (vl::ReadSkyXml(path.c_str(), distance, disp, textures) == vl::SKY_XML_OK) {
    // Every texture path the reader accepted is a terminated string inside its buffer.
    for (const auto& texture : textures) {
      if (std::memchr(texture, 0, vl::SKY_PATH_SIZE) == nullptr) __builtin_trap();
    }
  }
  return 0;
}
