// test_raster_plugin.cpp - a test-only image-import plug-in for the engine's texture tests.
// It reads ".vtr" files: three little-endian int32 (width, height, bits per pixel), then the
// pixel rows top first. Any bit depth is passed through, so tests can hand the engine 8-bit
// images too.
#include <cstdio>
#include <cstring>
#include <new>

#include "KorPlugInContract.h"

KORPI_PLUGIN_EXPORT bool InitPlugin(SKorPLUGININFO* info) {
  std::memset(info, 0, sizeof *info);
  std::snprintf(info->name, sizeof info->name, "%s", "VELO test raster");
  info->version = KORPI_VERSION;
  info->flags = KORPI_FLAG_IMPORT_IMAGE;
  std::snprintf(info->filter, sizeof info->filter, "%s", "VELO test raster|*.vtr");
  return true;
}

KORPI_PLUGIN_EXPORT bool Execute(void* record, char* path) {
  SKorIMAGE* image = static_cast<SKorIMAGE*>(record);
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return false;
  int32_t header[3] = {};
  bool ok = std::fread(header, sizeof header, 1, file) == 1 && header[0] >= 0 && header[1] >= 0 &&
            header[2] > 0 && header[2] <= 32;
  const size_t bytes = ok ? static_cast<size_t>(header[0]) * header[1] * ((header[2] + 7) / 8) : 0;
  unsigned char* data =
      ok ? static_cast<unsigned char*>(::operator new(bytes ? bytes : 1, std::nothrow)) : nullptr;
  ok = data && std::fread(data, 1, bytes, file) == bytes;
  std::fclose(file);
  if (!ok) {
    ::operator delete(data);
    return false;
  }
  image->data = data;
  image->width = header[0];
  image->height = header[1];
  image->bpp = header[2];
  std::memset(image->palette, 0, sizeof image->palette);
  return true;
}

KORPI_PLUGIN_EXPORT void GetInfo(int32_t, unsigned char*) {}
