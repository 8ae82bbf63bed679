// plugin_entry_points.h - what our plug-ins' entry points share: the description InitPlugin
// writes, and the record an importer's Execute fills.
#pragma once
#include <stdint.h>
#include <string.h>

#include "KorPlugInContract.h"

// InitPlugin's work: fills info with the plug-in's name, the container version it is built for,
// its flags and its filter text (name and filter cut to their fields, NUL-terminated); every
// other byte zero. Returns true, the answer that the plug-in takes part.
inline bool DescribePlugin(SKorPLUGININFO* info, const char* name, uint16_t flags,
                           const char* filter) {
  memset(info, 0, sizeof *info);
  strncpy(info->name, name, sizeof info->name - 1);
  info->version = KORPI_VERSION;
  info->flags = flags;
  strncpy(info->filter, filter, sizeof info->filter - 1);
  return true;
}

// An importer's record (SKorIMAGE, SKorMODEL) with every field cleared before the plug-in fills
// it; nothing the caller held in it is read or released. Null when the record or the path is.
template <typename Record>
Record* ClearedRecord(void* record, const char* path) {
  if (record == nullptr || path == nullptr) return nullptr;
  Record* cleared = static_cast<Record*>(record);
  memset(cleared, 0, sizeof *cleared);
  return cleared;
}
