// KorPlugInC.h - the plug-in container library: registries of image-import, image-export and
// model-import plug-ins, and operations on images in memory.
//
// Each registry loads plug-in libraries (LoadLibrary on Windows, dlopen elsewhere), keeps one
// entry per accepted library and hands a file to the plug-in that declares the file's extension.
// Libraries stay loaded until the process ends. All operations run on one thread; nothing is
// locked.
#ifndef KORPLUGINC_H
#define KORPLUGINC_H

#include "KorPIC_Results.h"
#include "KorPlugInContract.h"
#include "KorPIC_Platform.h"

// The highest plug-in version the registries accept (32230). Exported data, not a function.
extern "C" KORPIC_API const int32_t KorPIC_GetVersion;

// Image-import registry ("*.dii"; flags bit 0). Several plug-ins for one extension: first wins.
class KORPIC_API CKorPIC_IPI {
 public:
  CKorPIC_IPI();
  virtual ~CKorPIC_IPI();
  uint32_t Allocate(int n);
  uint32_t Attach(const char* path);
  uint32_t SearchAndAttach(const char* folder);
  uint32_t GetInfo(int index, int request, unsigned char* data);
  bool isSupport(const char* path);
  uint32_t LoadFromFile(int index, char* path, SKorIMAGE* image);
  // Lowercases the last three characters of `path` in place before choosing the plug-in.
  uint32_t LoadFromFile(char* path, SKorIMAGE* image);

  int32_t count;             // entries in the table, empty ones included
  SKorPLUGINENTRY* entries;  // the table, owned by the registry
};

// Image-export registry ("*.die"; flags bit 1). Several plug-ins for one extension: last wins.
class KORPIC_API CKorPIC_IPE {
 public:
  CKorPIC_IPE();
  virtual ~CKorPIC_IPE();
  uint32_t Allocate(int n);
  uint32_t Attach(const char* path);
  uint32_t SearchAndAttach(const char* folder);
  uint32_t GetInfo(int index, int request, unsigned char* data);
  uint32_t SaveToFile(int index, char* path, SKorIMAGE* image);
  uint32_t SaveToFile(char* path, SKorIMAGE* image);

  int32_t count;
  SKorPLUGINENTRY* entries;
};

// Model-import registry ("*.dmi"; flags bits 0 and 1). Several plug-ins for one extension: last
// wins.
class KORPIC_API CKorPIC_IMI {
 public:
  CKorPIC_IMI();
  virtual ~CKorPIC_IMI();
  uint32_t Allocate(int n);
  uint32_t Attach(const char* path);
  uint32_t SearchAndAttach(const char* folder);
  uint32_t GetInfo(int index, int request, unsigned char* data);
  bool isSupport(const char* path);
  uint32_t LoadFromFile(int index, char* path, SKorMODEL* model);
  uint32_t LoadFromFile(char* path, SKorMODEL* model);

  int32_t count;
  SKorPLUGINENTRY* entries;
};

// Operations on an SKorIMAGE. Operations that replace `data` allocate the new buffer with the
// shared runtime's ::operator new and leave the previous one to the caller.
class KORPIC_API CKorPIC_IMAGE {
 public:
  CKorPIC_IMAGE();
  virtual ~CKorPIC_IMAGE();
  // Converts to 15, 24 or 32 bits (source 8, 15, 24 or 32); replaces data and bpp.
  uint32_t ChangeColorDepth(SKorIMAGE* image, int depth);
  // Resamples a 24- or 32-bit image (picking when shrinking, linear when enlarging).
  uint32_t Resize(SKorIMAGE* image, uint32_t width, uint32_t height);
  uint32_t VerticalFlip(SKorIMAGE* image);
  uint32_t HorizontalFlip(SKorIMAGE* image);
  // CreateBitmap on Windows (KorPIC_Platform.h).
  KORPIC_IMAGE_PLATFORM_OPERATIONS
};

#endif  // KORPLUGINC_H
