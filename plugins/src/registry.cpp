// registry.cpp - loading, describing and keeping plug-in libraries, and the registry's answers.
// The platform's loader and directory search are behind plugin_loader.h. A plug-in library, once
// attached, is never unloaded.
#include "registry.h"

#include <stdio.h>
#include <string.h>

#include <new>

#include "KorPlugInC.h"
#include "plugin_loader.h"
#include "plugin_tables.h"

const KorRegistryKind kKorImageImport = {KORPI_FLAG_IMPORT_IMAGE, "dii", KORPIC_IPI_REQUEST_BASE,
                                         false};
const KorRegistryKind kKorImageExport = {KORPI_FLAG_EXPORT_IMAGE, "die", KORPIC_IPE_REQUEST_BASE,
                                         true};
const KorRegistryKind kKorModelImport = {KORPI_FLAGS_MODEL, "dmi", KORPIC_IMI_REQUEST_BASE, true};

namespace {

// The table as the portable answers see it; a missing table has no entries.
KorPluginTable View(const KorRegistryState& r) {
  KorPluginTable table = {r.entries, r.entries ? r.count : 0, r.kind.requiredFlags};
  if (table.count < 0) table.count = 0;
  return table;
}

// A fresh table of `n` entries, every byte zero.
SKorPLUGINENTRY* NewTable(int64_t n) {
  if (n < 0 || static_cast<uint64_t>(n) > SIZE_MAX / sizeof(SKorPLUGINENTRY)) return nullptr;
  SKorPLUGINENTRY* table = new (std::nothrow) SKorPLUGINENTRY[n ? n : 1];
  if (table != nullptr) memset(table, 0, sizeof(SKorPLUGINENTRY) * (n ? n : 1));
  return table;
}

// An export by name as the entry point type (through void*, which every function address fits).
template <typename Fn>
Fn Export(void* library, const char* name) {
  return reinterpret_cast<Fn>(KorLoader_Export(library, name));
}

// InitPlugin, with a plug-in's exception counted as a refusal.
bool CallInitPlugin(KorPI_InitPluginFn init, SKorPLUGININFO* info) {
  try {
    return init(info);
  } catch (...) {
    return false;
  }
}

}  // namespace

uint32_t KorRegistry_Allocate(KorRegistryState r, int n) {
  if (n < 0) return KORPIC_ERR_FAILED;
  // The table never holds fewer entries than `count` says, so walking `count` entries stays
  // inside it even when a smaller table is asked for.
  const int64_t size = (r.count > 0 && r.count > n) ? r.count : n;
  SKorPLUGINENTRY* table = NewTable(size);
  if (table == nullptr) return KORPIC_ERR_FAILED;
  delete[] r.entries;
  r.entries = table;
  if (r.count <= 0) r.count = n;
  return KORPIC_OK;
}

uint32_t KorRegistry_Attach(KorRegistryState r, const char* path) {
  // A path that does not fit the entry's 260 bytes is refused, not cut to another file's name.
  if (path == nullptr || strnlen(path, KORPI_PATH_SIZE) >= KORPI_PATH_SIZE)
    return KORPIC_ERR_LOAD_LIBRARY;
  void* library = KorLoader_Open(path);
  if (library == nullptr) return KORPIC_ERR_LOAD_LIBRARY;

  SKorPLUGINENTRY entry;
  memset(&entry, 0, sizeof entry);
  snprintf(entry.path, sizeof entry.path, "%s", path);
  uint32_t refusal = KORPIC_OK;
  entry.InitPlugin = Export<KorPI_InitPluginFn>(library, "InitPlugin");
  if (entry.InitPlugin == nullptr) {
    refusal = KORPIC_ERR_NO_INITPLUGIN;
  } else if (!CallInitPlugin(entry.InitPlugin, &entry.info)) {
    refusal = KORPIC_ERR_INIT_REFUSED;
  } else {
    // The texts are read as NUL-terminated: a plug-in that filled a field to its end is cut.
    entry.info.name[KORPI_NAME_SIZE - 1] = '\0';
    entry.info.filter[KORPI_FILTER_SIZE - 1] = '\0';
    const uint16_t required = r.kind.requiredFlags;
    if (entry.info.version > KorPIC_GetVersion) {
      refusal = KORPIC_ERR_VERSION;
    } else if ((entry.info.flags & required) != required) {
      refusal = KORPIC_ERR_FLAGS;
    } else {
      entry.Execute = Export<KorPI_ExecuteFn>(library, "Execute");
      entry.GetInfo = Export<KorPI_GetInfoFn>(library, "GetInfo");
      if (entry.Execute == nullptr)
        refusal = KORPIC_ERR_NO_EXECUTE;
      else if (entry.GetInfo == nullptr)
        refusal = KORPIC_ERR_NO_GETINFO;
    }
  }
  if (refusal != KORPIC_OK) {
    KorLoader_Close(library);
    return refusal;
  }

  // Make room: one more entry at the end, the present ones keeping their indices.
  if (r.count <= 0) {
    r.count = 0;
    const uint32_t result = KorRegistry_Allocate(r, 1);
    if (result != KORPIC_OK) return result;
  } else {
    if (r.entries == nullptr || r.count == INT32_MAX) return KORPIC_ERR_FAILED;
    SKorPLUGINENTRY* table = NewTable(static_cast<int64_t>(r.count) + 1);
    if (table == nullptr) return KORPIC_ERR_FAILED;
    memcpy(table, r.entries, sizeof(SKorPLUGINENTRY) * r.count);
    delete[] r.entries;
    r.entries = table;
    r.count += 1;
  }
  for (int32_t i = 0; i < r.count; ++i) {
    if (r.entries[i].info.flags == 0) {
      r.entries[i] = entry;
      break;
    }
  }
  return KORPIC_OK;
}

namespace {

// What SearchAndAttach hands to each file found.
struct SearchContext {
  KorRegistryState* registry;
  const char* folder;  // null for the current directory
};

void AttachFound(const char* name, void* context) {
  const SearchContext& search = *static_cast<const SearchContext*>(context);
  char path[KORPI_PATH_SIZE];
  const int n = search.folder != nullptr
                    ? snprintf(path, sizeof path, "%s%c%s", search.folder, kKorPathSeparator, name)
                    : snprintf(path, sizeof path, "%s", name);
  if (n < 0 || n >= static_cast<int>(sizeof path)) return;  // too long: not this file
  KorRegistry_Attach(*search.registry, path);               // a refused library is skipped
}

}  // namespace

uint32_t KorRegistry_SearchAndAttach(KorRegistryState r, const char* folder) {
  const bool inFolder = folder != nullptr && folder[0] != '\0';
  // A pattern "<folder>\*.<extension>" that does not fit a path finds nothing.
  const size_t patternLength =
      (inFolder ? strlen(folder) + 1 : 0) + strlen("*.") + strlen(r.kind.extension);
  if (patternLength >= KORPI_PATH_SIZE) return KORPIC_ERR_NOT_FOUND;

  SearchContext search = {&r, inFolder ? folder : nullptr};
  if (!KorLoader_SearchFolder(inFolder ? folder : "", r.kind.extension, AttachFound, &search))
    return KORPIC_ERR_NOT_FOUND;
  return KORPIC_OK;
}

uint32_t KorRegistry_GetInfo(KorRegistryState r, int index, int request, unsigned char* data) {
  const KorPluginTable table = View(r);
  const int base = r.kind.requestBase;
  if (request < base) {
    if (index < 0 || index >= table.count) return KORPIC_ERR_INDEX;
    if (r.entries[index].GetInfo != nullptr) {
      try {
        r.entries[index].GetInfo(request, data);
      } catch (...) {
        // A plug-in's exception ends at its call; the request stays unanswered.
      }
    }
    return KORPIC_ERR_NOT_ANSWERED;
  }
  if (index != -1 || request > base + KORPIC_REQUEST_EXTENSION_TABLE || data == nullptr)
    return KORPIC_ERR_NOT_ANSWERED;
  switch (request - base) {
    case KORPIC_REQUEST_FILTER_LIST:
      KorPIC_BuildFilterList(table, data);
      break;
    case KORPIC_REQUEST_PATTERN_LIST:
      KorPIC_BuildPatternList(table, data);
      break;
    default: {
      // Items are written through a copy: the caller's bytes need no alignment.
      const size_t capacity = KorPIC_ExtensionTableCapacity(table);
      KorExtensionItem* items = new (std::nothrow) KorExtensionItem[capacity ? capacity : 1];
      if (items == nullptr) return KORPIC_ERR_NOT_ANSWERED;
      const size_t n = KorPIC_BuildExtensionTable(table, items, capacity);
      memcpy(data, items, n * sizeof(KorExtensionItem));
      delete[] items;
      break;
    }
  }
  return KORPIC_OK;
}

bool KorRegistry_IsSupport(KorRegistryState r, const char* path) {
  return path != nullptr && KorPIC_IsSupported(View(r), path);
}

int KorRegistry_Choose(KorRegistryState r, char* path) {
  if (path == nullptr) return -1;
  return KorPIC_ChooseEntry(View(r), path, r.kind.lastWins);
}

KorChosenPath::KorChosenPath(KorRegistryState r, char* path)
    : index(-1), pluginPath(path), original_(nullptr) {
  if (path != nullptr && kKorNamesKeepCase) {
    const size_t size = strlen(path) + 1;
    original_ = new (std::nothrow) char[size];
    if (original_ != nullptr) memcpy(original_, path, size);
  }
  index = KorRegistry_Choose(r, path);
  if (original_ != nullptr) pluginPath = original_;
}

KorChosenPath::~KorChosenPath() { delete[] original_; }

bool KorRegistry_Execute(KorRegistryState r, int index, void* record, char* path) {
  const KorPluginTable table = View(r);
  if (index < 0 || index >= table.count || r.entries[index].Execute == nullptr) return false;
  // A plug-in's exception ends at its call: it is a failed execution, never the host's end.
  try {
    return r.entries[index].Execute(record, path);
  } catch (...) {
    return false;
  }
}

void KorRegistry_Release(KorRegistryState r) {
  delete[] r.entries;
  r.entries = nullptr;
}
