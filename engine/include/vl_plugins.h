// vl_plugins.h - CVL_PLUGINS: the engine's front end to its two plug-in registries.
#pragma once

#include "vl_engine.h"

class VELO_API CVL_PLUGINS {
 public:
  int imageImporterCount;  // as this object knows them
  int modelImporterCount;

  CVL_PLUGINS();
  CVL_PLUGINS(const CVL_PLUGINS&) = default;
  CVL_PLUGINS& operator=(const CVL_PLUGINS&) = default;
  virtual ~CVL_PLUGINS();

  uint32_t AttachImageImportPlugin(const char* file);              // 0, 1 or 0x101
  uint32_t SearchAndAttachImageImportPlugins(const char* folder);  // 0 or 1
  uint32_t AttachModelImportPlugin(const char* file);
  uint32_t SearchAndAttachModelImportPlugins(const char* folder);
  int GetIPIcount();
  const char* GetIPIname(int index);  // "NO MODULE!" outside 0 .. count - 1
};
