// sky_prefetch.cpp - VL_PrefetchSkyImages and VL_PrefetchImages: the face images of sky
// descriptions, or image files named, queued for the prefetch workers (core/image_prefetch).
#include "vl_prefetch.h"

#include "image_prefetch.h"
#include "sky_xml.h"

uint32_t VL_PrefetchSkyImages(const char* pluginFolder, const char* const* descriptions,
                              int count) {
  if (!vlEngine.initialised) return VL_ERR_NOT_INITIALISED;
  std::vector<std::string> files;
  for (int i = 0; descriptions && i < count; ++i) {
    if (!descriptions[i]) continue;
    float distance = 0;
    float disp[vl::SKY_PLANE_COUNT] = {};
    char textures[vl::SKY_PLANE_COUNT][vl::SKY_PATH_SIZE] = {};
    if (vl::ReadSkyXml(descriptions[i], distance, disp, textures) != vl::SKY_XML_OK) continue;
    for (const auto& texture : textures) files.emplace_back(texture);
  }
  vl::PrefetchImages(pluginFolder, files, true);
  return VL_OK;
}

uint32_t VL_PrefetchImages(const char* pluginFolder, const char* const* files, int count) {
  if (!vlEngine.initialised) return VL_ERR_NOT_INITIALISED;
  std::vector<std::string> queued;
  for (int i = 0; files && i < count; ++i)
    if (files[i]) queued.emplace_back(files[i]);
  vl::PrefetchImages(pluginFolder, queued, false);  // no sky takes their tiles
  return VL_OK;
}

void VL_DropPrefetchedImages() { vl::DropPrefetchedImages(); }
