// The registry's answers built from what plug-ins say about themselves: filter and pattern
// lists, the extension table and the choice of a plug-in for a path. The input gives one to four
// self-descriptions (terminated as the registry terminates them after InitPlugin), the flags
// that count as attached, and the path asked about.
#include <cstring>
#include <vector>

#include "fuzz_input.h"
#include "plugin_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  svfuzz::InputReader input(data, size);
  const int count = 1 + input.Byte() % 4;
  const uint16_t required = input.Word();
  char path[KORPI_PATH_SIZE] = {};
  const size_t pathLength = input.Byte() % 16;
  for (size_t i = 0; i < pathLength; ++i) path[i] = static_cast<char>(input.Byte());

  std::vector<SKorPLUGINENTRY> entries(count);
  for (SKorPLUGINENTRY& entry : entries) {
    std::memset(&entry, 0, sizeof entry);
    entry.info.flags = input.Word();
    // The name and filter text: up to the next NUL of the input, or to the field's end.
    for (size_t i = 0; i + 1 < sizeof entry.info.name; ++i) {
      const char c = static_cast<char>(input.Byte());
      if (c == '\0') break;
      entry.info.name[i] = c;
    }
    for (size_t i = 0; i + 1 < sizeof entry.info.filter; ++i) {
      const char c = static_cast<char>(input.Byte());
      if (c == '\0') break;
      entry.info.filter[i] = c;
    }
  }
  const KorPluginTable table = {entries.data(), count, required};

  static unsigned char filters[KORPIC_FILTER_LIST_SIZE];
  static unsigned char patterns[KORPIC_PATTERN_LIST_SIZE];
  if (KorPIC_BuildFilterList(table, filters) > KORPIC_FILTER_LIST_SIZE) __builtin_trap();
  if (KorPIC_BuildPatternList(table, patterns) > KORPIC_PATTERN_LIST_SIZE) __builtin_trap();
  const size_t capacity = KorPIC_ExtensionTableCapacity(table);
  std::vector<KorExtensionItem> items(capacity + 1);
  if (KorPIC_BuildExtensionTable(table, items.data(), capacity) > capacity) __builtin_trap();
  KorPIC_IsSupported(table, path);
  const int chosen = KorPIC_ChooseEntry(table, path, (required & 1) != 0);
  if (chosen < -1 || chosen >= count) __builtin_trap();
  return 0;
}
