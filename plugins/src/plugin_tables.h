// plugin_tables.h - the registry's own answers about its plug-ins, built from the entry table:
// the open-file-dialog filter list, the pattern list, the extension table, the choice of a
// plug-in for a path and the extension test. Platform-free.
#ifndef KORPIC_PLUGIN_TABLES_H
#define KORPIC_PLUGIN_TABLES_H

#include <stddef.h>
#include <stdint.h>

#include "KorPIC_Results.h"
#include "KorPlugInContract.h"

// The entries of one registry, and the flags bits that make an entry count as attached.
struct KorPluginTable {
  const SKorPLUGINENTRY* entries;
  int32_t count;
  uint16_t requiredFlags;
};

// One item of the extension table (request base + 2): 12 bytes, the extension NUL-filled.
struct KorExtensionItem {
  int32_t index;
  char extension[8];
};
static_assert(sizeof(KorExtensionItem) == KORPIC_EXTENSION_ITEM_SIZE, "12-byte items");

// Request base: writes at most KORPIC_FILTER_LIST_SIZE bytes to `out`; returns the count written.
size_t KorPIC_BuildFilterList(const KorPluginTable& table, unsigned char* out);
// Request base + 1: writes at most KORPIC_PATTERN_LIST_SIZE bytes (no NUL); returns the count.
size_t KorPIC_BuildPatternList(const KorPluginTable& table, unsigned char* out);
// Request base + 2: writes at most `maxItems` items; returns the number of items written.
size_t KorPIC_BuildExtensionTable(const KorPluginTable& table, KorExtensionItem* out,
                                  size_t maxItems);
// The number of items the extension table has room for: 5 per entry.
size_t KorPIC_ExtensionTableCapacity(const KorPluginTable& table);
// The entry for `path` by the last three characters (lowercased in place), or -1. With several
// matches the first wins, or the last when `lastWins`.
int KorPIC_ChooseEntry(const KorPluginTable& table, char* path, bool lastWins);
// Whether the extension of `path` occurs in the joined extensions of the attached plug-ins.
bool KorPIC_IsSupported(const KorPluginTable& table, const char* path);

#endif  // KORPIC_PLUGIN_TABLES_H
