// image_export_libpng.cpp - image-export plug-in (PngExport.die, Linux): writes an SKorIMAGE as a
// PNG file through libpng (image_codecs.h), as the screenshots do. 24-bit images become RGB PNGs,
// 32-bit ones RGBA, 8-bit ones are expanded through their palette to RGB; 15- and 16-bit images
// are refused. A write that fails leaves no half-written file.
#include <stdio.h>
#include <string.h>

#include "KorPlugInContract.h"
#include "image_codecs.h"
#include "plugin_entry_points.h"

KORPI_PLUGIN_EXPORT bool InitPlugin(SKorPLUGININFO* info) {
  return DescribePlugin(info, "Korvath PNG export", KORPI_FLAG_EXPORT_IMAGE, "PNG image|*.png");
}

KORPI_PLUGIN_EXPORT bool Execute(void* record, char* path) {
  const SKorIMAGE* image = static_cast<const SKorIMAGE*>(record);
  if (image == nullptr || path == nullptr) return false;
  // A refused record opens no file: an existing file of that name stays as it was.
  if (!KorPng_Writable(*image)) return false;
  FILE* file = fopen(path, "wb");
  if (file == nullptr) return false;
  bool written = KorPng_Write(*image, file);
  written = fclose(file) == 0 && written;
  if (!written) remove(path);
  return written;
}

// No information requests of its own.
KORPI_PLUGIN_EXPORT void GetInfo(int32_t request, unsigned char* data) {}
