// test_plugin.cpp - one small plug-in, compiled in several variants for the registry tests:
// each variant lacks an export, refuses, or declares its own version, flags, filter and number.
//   TP_ID            number the plug-in writes into what it loads (palette[0] or vertices[0])
//   TP_FILTER        filter text; TP_FLAGS, TP_VERSION its description
//   TP_NO_INIT / TP_NO_EXECUTE / TP_NO_GETINFO   leave that export out
//   TP_INIT_RESULT   what InitPlugin returns; TP_EXECUTE_RESULT likewise for Execute
//   TP_MODEL         Execute fills an SKorMODEL instead of an SKorIMAGE
//   TP_UNTERMINATED  name and filter filled to their last byte without a NUL
//   TP_RECORD        Execute reports success with one of the damaged image records below
//   TP_UNRESOLVED    InitPlugin calls a function that no library defines (Linux only: a shared
//                    object may leave symbols to the loader, which cannot bind this one)
// Execute records the path it was given: GetInfo(1, data) copies it into data (260 bytes);
// GetInfo(0, data) writes TP_ID as a 32-bit integer.
#include <new>
#include <stdexcept>
#include <string.h>

#include "KorPlugInContract.h"

#ifndef TP_ID
#define TP_ID 1
#endif
#ifndef TP_FILTER
#define TP_FILTER "PNG image|*.png"
#endif
#ifndef TP_FLAGS
#define TP_FLAGS KORPI_FLAG_IMPORT_IMAGE
#endif
#ifndef TP_VERSION
#define TP_VERSION KORPI_VERSION
#endif
#ifndef TP_INIT_RESULT
#define TP_INIT_RESULT true
#endif
// The records of TP_RECORD: a sound one, then each fault.
#define TP_RECORD_GOOD 0
#define TP_RECORD_NO_PIXELS 1     // no pixel buffer
#define TP_RECORD_SHORT_BUFFER 2  // 16 bytes declared as 4096 x 4096 x 24
#define TP_RECORD_HUGE_SIDES 3    // 16 bytes declared as 0x7FFFFFFF x 0x7FFFFFFF
#define TP_RECORD_ZERO_WIDTH 4
#define TP_RECORD_NEGATIVE_HEIGHT 5
#define TP_RECORD_THROWS 6  // Execute throws a C++ exception

#ifndef TP_EXECUTE_RESULT
#define TP_EXECUTE_RESULT true
#endif

namespace {
char g_lastPath[KORPI_PATH_SIZE];
}

#ifdef TP_UNRESOLVED
extern "C" void KorTestSymbolNoLibraryDefines();
#endif

#ifndef TP_NO_INIT
KORPI_PLUGIN_EXPORT bool InitPlugin(SKorPLUGININFO* info) {
#ifdef TP_UNRESOLVED
  KorTestSymbolNoLibraryDefines();
#endif
#ifdef TP_UNTERMINATED
  memset(info->name, 'N', sizeof info->name);
  memset(info->filter, 'x', sizeof info->filter);
  memcpy(info->filter, "Long|*.lng|", 11);
#else
  strncpy(info->name, "Test plug-in " TP_FILTER, sizeof info->name - 1);
  info->name[sizeof info->name - 1] = '\0';
  strncpy(info->filter, TP_FILTER, sizeof info->filter - 1);
  info->filter[sizeof info->filter - 1] = '\0';
#endif
  info->version = TP_VERSION;
  info->flags = TP_FLAGS;
  return TP_INIT_RESULT;
}
#endif

#ifndef TP_NO_EXECUTE
KORPI_PLUGIN_EXPORT bool Execute(void* record, char* path) {
  strncpy(g_lastPath, path, sizeof g_lastPath - 1);
#ifdef TP_MODEL
  SKorMODEL* model = static_cast<SKorMODEL*>(record);
  memset(model, 0, sizeof *model);
  model->vertices = static_cast<float*>(::operator new(3 * sizeof(float), std::nothrow));
  if (model->vertices == nullptr) return false;
  model->vertexCount = 1;
  model->vertices[0] = TP_ID;
  model->vertices[1] = model->vertices[2] = 0.0f;
#elif defined(TP_RECORD)
  // A record as a damaged or hostile importer reports it loaded (TP_RECORD picks which).
  SKorIMAGE* image = static_cast<SKorIMAGE*>(record);
  memset(image, 0, sizeof *image);
  if (TP_RECORD == TP_RECORD_THROWS) throw std::runtime_error("importer failure");
  if (TP_RECORD != TP_RECORD_NO_PIXELS) {
    image->data = static_cast<unsigned char*>(::operator new(16, std::nothrow));
    if (image->data == nullptr) return false;
    memset(image->data, 0xFF, 16);  // a white 2 x 2 image at 32 bits
  }
  const struct {
    int32_t width, height, bpp;
  } kSides[] = {{2, 2, 32}, {4, 4, 32},  {4096, 4096, 24}, {0x7FFFFFFF, 0x7FFFFFFF, 32},
                {0, 4, 32}, {4, -4, 32}, {2, 2, 32}};
  image->width = kSides[TP_RECORD].width;
  image->height = kSides[TP_RECORD].height;
  image->bpp = kSides[TP_RECORD].bpp;
#else
  // The image is the path itself: one row of 8-bit pixels, palette[0] = the plug-in's number.
  SKorIMAGE* image = static_cast<SKorIMAGE*>(record);
  const size_t length = strlen(path);
  image->data = static_cast<unsigned char*>(::operator new(length + 1, std::nothrow));
  if (image->data == nullptr) return false;
  memcpy(image->data, path, length + 1);
  image->width = static_cast<int32_t>(length);
  image->height = 1;
  image->bpp = 8;
  memset(image->palette, 0, sizeof image->palette);
  image->palette[0] = TP_ID;
#endif
  return TP_EXECUTE_RESULT;
}
#endif

#ifndef TP_NO_GETINFO
KORPI_PLUGIN_EXPORT void GetInfo(int32_t request, unsigned char* data) {
  if (request == 0) {
    const int32_t id = TP_ID;
    memcpy(data, &id, sizeof id);
  } else if (request == 1) {
    memcpy(data, g_lastPath, sizeof g_lastPath);
  }
}
#endif
