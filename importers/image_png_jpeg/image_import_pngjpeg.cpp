// image_import_pngjpeg.cpp - image-import plug-in (ImagePngJpeg.dii, Linux): PNG and JPEG
// through libpng and libjpeg-turbo (image_codecs.h). The file becomes a 32-bit image when it has
// alpha, else a 24-bit one; rows top first. Larger (image_limits.h), damaged, truncated or lying
// files make Execute return false with the record left empty.
#include <stdio.h>
#include <string.h>

#include "KorPlugInContract.h"
#include "image_codecs.h"
#include "plugin_entry_points.h"

KORPI_PLUGIN_EXPORT bool InitPlugin(SKorPLUGININFO* info) {
  // The registry routes by the last three letters of a path: "*.jpeg" could never be chosen.
  return DescribePlugin(info, "Korvath PNG and JPEG image import", KORPI_FLAG_IMPORT_IMAGE,
                        "PNG image|*.png|JPEG image|*.jpg");
}

KORPI_PLUGIN_EXPORT bool Execute(void* record, char* path) {
  SKorIMAGE* image = ClearedRecord<SKorIMAGE>(record, path);
  if (image == nullptr) return false;
  FILE* file = fopen(path, "rb");
  if (file == nullptr) return false;
  const bool decoded = KorImage_Read(file, image);
  fclose(file);
  return decoded;
}

// No information requests of its own.
KORPI_PLUGIN_EXPORT void GetInfo(int32_t request, unsigned char* data) {}
