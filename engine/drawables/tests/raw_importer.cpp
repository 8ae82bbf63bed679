// raw_importer.cpp - a small image importer for the drawables' device tests: "*.rga" files
// hold the 4 bytes "RGBA", width and height as little-endian 32-bit ints, then width x height
// pixels of red, green, blue, alpha, top row first. Loads them as 32-bit images. Built with
// RAW_INVERT it hands back every colour inverted (255 - value), so a test can tell which of
// two importers decoded an image.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "KorPlugInContract.h"

KORPI_PLUGIN_EXPORT bool InitPlugin(SKorPLUGININFO* info) {
  std::snprintf(info->name, sizeof info->name, "Raw RGBA test images");
  std::snprintf(info->filter, sizeof info->filter, "Raw RGBA|*.rga");
  info->version = KORPI_VERSION;
  info->flags = KORPI_FLAG_IMPORT_IMAGE;
  return true;
}

KORPI_PLUGIN_EXPORT bool Execute(void* record, char* path) {
  SKorIMAGE* image = static_cast<SKorIMAGE*>(record);
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return false;
  unsigned char header[12];
  bool ok = std::fread(header, 1, sizeof header, file) == sizeof header &&
            std::memcmp(header, "RGBA", 4) == 0;
  uint32_t width = 0, height = 0;
  if (ok) {
    std::memcpy(&width, header + 4, 4);
    std::memcpy(&height, header + 8, 4);
    ok = width > 0 && height > 0 && width <= 4096 && height <= 4096;
  }
  unsigned char* data = nullptr;
  if (ok) {
    const size_t bytes = size_t(width) * height * 4;
    data = static_cast<unsigned char*>(::operator new(bytes, std::nothrow));
    ok = data && std::fread(data, 1, bytes, file) == bytes;
  }
  std::fclose(file);
  if (!ok) {
    ::operator delete(data);
    return false;
  }
#ifdef RAW_INVERT
  for (size_t i = 0; i < size_t(width) * height * 4; ++i)
    if (i % 4 != 3) data[i] = static_cast<unsigned char>(255 - data[i]);
#endif
  std::memset(image, 0, sizeof *image);
  image->data = data;
  image->width = static_cast<int32_t>(width);
  image->height = static_cast<int32_t>(height);
  image->bpp = 32;
  return true;
}

KORPI_PLUGIN_EXPORT void GetInfo(int32_t, unsigned char*) {}
