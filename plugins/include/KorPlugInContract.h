// KorPlugInContract.h - what a plug-in library for KorPlugInC needs, and nothing else.
//
// A plug-in is a DLL found at run time in a folder ("*.dii" image import, "*.die" image export,
// "*.dmi" model import). It exports three plain C functions, InitPlugin, Execute and GetInfo
// (signatures below), describes itself in an SKorPLUGININFO and exchanges SKorIMAGE / SKorMODEL
// records with its host.
//
// Ownership: an import plug-in allocates every buffer it puts into a record with the global
// ::operator new of the C++ runtime that the host shares (one runtime, one heap); the holder of
// the record releases it with the global ::operator delete. The nothrow form,
// ::operator new(bytes, std::nothrow), is the usual choice inside a plug-in: it may be released
// with the plain ::operator delete.
#ifndef KORPLUGINCONTRACT_H
#define KORPLUGINCONTRACT_H

#include <stddef.h>
#include <stdint.h>

// The highest plug-in version that the registries accept.
#define KORPI_VERSION 32230

// SKorPLUGININFO::flags bits.
#define KORPI_FLAG_IMPORT_IMAGE 0x0001  // image importer ("*.dii"); a model importer sets both bits
#define KORPI_FLAG_EXPORT_IMAGE 0x0002  // image exporter ("*.die")
#define KORPI_FLAGS_MODEL (KORPI_FLAG_IMPORT_IMAGE | KORPI_FLAG_EXPORT_IMAGE)

// Field widths.
#define KORPI_NAME_SIZE 128
#define KORPI_FILTER_SIZE 2560
#define KORPI_PATH_SIZE 260
#define KORPI_PALETTE_SIZE 768

// An image in memory: `height` rows, top row first, each `width` * bytes-per-pixel bytes with no
// gap. 32 bits: red, green, blue, alpha; 24 bits: red, green, blue; 8 bits: index into `palette`
// (256 entries of red, green, blue); 15 and 16 bits: two bytes per pixel.
struct SKorIMAGE {
  unsigned char* data;
  int32_t width;
  int32_t height;
  int32_t bpp;
  unsigned char palette[KORPI_PALETTE_SIZE];
};

// One triangle of a model: indices into SKorMODEL::vertices and ::normals (the k-th normal
// belongs to the k-th corner). tag0, tag1 and extra are the plug-in's own words.
struct SKorFACE {
  uint32_t tag0;
  uint32_t tag1;
  uint32_t vertex[3];
  uint32_t normal[3];
  uint32_t extra[3];
};

// A triangle model. vertices and normals hold three floats (x, y, z) per element; aux1 and aux2
// are further arrays of the plug-in (their element layout is its own). The holder releases each
// array whose count is not zero with ::operator delete and sets the counts to zero.
struct SKorMODEL {
  uint32_t vertexCount;
  uint32_t normalCount;
  uint32_t faceCount;
  uint32_t auxCount1;
  uint32_t auxCount2;
  float* vertices;
  float* normals;
  void* aux1;
  SKorFACE* faces;
  void* aux2;
};

// The self-description a plug-in writes in InitPlugin. Fixed layout, 2696 bytes, no pointers.
// `filter` is "description|pattern|description|pattern..." with no "|" at the end; each pattern is
// "*." and one lower-case extension of 1 to 6 characters, e.g. "PNG image|*.png|Targa image|*.tga".
struct SKorPLUGININFO {
  char name[KORPI_NAME_SIZE];      // display name, NUL-terminated
  uint16_t version;                // container version built for; at most KORPI_VERSION
  unsigned char reserved[4];       // not read by the container
  uint16_t flags;                  // KORPI_FLAG_* bits; 0 marks an empty registry entry
  char filter[KORPI_FILTER_SIZE];  // filter text, NUL-terminated
};

static_assert(sizeof(SKorPLUGININFO) == 2696, "SKorPLUGININFO is 2696 bytes");
static_assert(offsetof(SKorPLUGININFO, name) == 0, "name at 0");
static_assert(offsetof(SKorPLUGININFO, version) == 128, "version at 128");
static_assert(offsetof(SKorPLUGININFO, reserved) == 130, "reserved bytes at 130");
static_assert(offsetof(SKorPLUGININFO, flags) == 134, "flags at 134");
static_assert(offsetof(SKorPLUGININFO, filter) == 136, "filter at 136");
static_assert(sizeof(SKorFACE) == 44, "SKorFACE is eleven 32-bit words");

// The three entry points, exported under the plain names "InitPlugin", "Execute", "GetInfo".
//   InitPlugin: called once after loading; writes name, version, flags and filter. False refuses.
//   Execute: record first (SKorIMAGE* or SKorMODEL*), then the file path. An importer reads the
//            file and fills every field of the record (it never reads or frees what the record
//            held); an exporter writes the SKorIMAGE to the file. True means success.
//   GetInfo: the plug-in's own information requests (numbers below the registry's request base).
extern "C" {
typedef bool (*KorPI_InitPluginFn)(SKorPLUGININFO* info);
typedef bool (*KorPI_ExecuteFn)(void* record, char* path);
typedef void (*KorPI_GetInfoFn)(int32_t request, unsigned char* data);
}

// One registry entry: the library path as passed to Attach, its description and entry points.
struct SKorPLUGINENTRY {
  char path[KORPI_PATH_SIZE];
  SKorPLUGININFO info;
  KorPI_InitPluginFn InitPlugin;
  KorPI_ExecuteFn Execute;
  KorPI_GetInfoFn GetInfo;
};

// Declares a plug-in's entry points with plain exported names:
//   KORPI_PLUGIN_EXPORT bool InitPlugin(SKorPLUGININFO* info) { ... }
#if defined(_WIN32)
#define KORPI_PLUGIN_EXPORT extern "C" __declspec(dllexport)
#else
#define KORPI_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))
#endif

#endif  // KORPLUGINCONTRACT_H
