// plugin_tables.cpp - filter list, pattern list and extension table of a registry, and the
// choice of a plug-in by extension. Every answer is bounded by its working area: what does not
// fit is left out whole (an entry, a pattern), never written past the end.
#include "plugin_tables.h"

#include <string.h>

#include <string>
#include <vector>

namespace {

const char kAllSupported[] = "All supported";

bool IsAttached(const KorPluginTable& table, int32_t i) {
  const uint16_t flags = table.entries[i].info.flags;
  return table.requiredFlags != 0 && (flags & table.requiredFlags) == table.requiredFlags;
}

// The filter text of an entry, bounded by its field even if the plug-in left no NUL.
std::string FilterText(const SKorPLUGINENTRY& entry) {
  return std::string(entry.info.filter, strnlen(entry.info.filter, KORPI_FILTER_SIZE));
}

std::vector<std::string> SplitFields(const std::string& text) {
  std::vector<std::string> fields(1);
  for (char c : text) {
    if (c == '|')
      fields.emplace_back();
    else
      fields.back() += c;
  }
  return fields;
}

// The pattern fields (second, fourth, ...) of one filter text.
std::vector<std::string> PatternFields(const std::string& filter) {
  std::vector<std::string> fields = SplitFields(filter), patterns;
  for (size_t i = 1; i < fields.size(); i += 2) patterns.push_back(fields[i]);
  return patterns;
}

// "All supported", NUL, every pattern field of the joined text with ";", NUL, then the joined
// text with each "|" as a NUL. The joined text ends with "|", so the text after it is no field.
std::string FilterAnswer(const std::string& joined) {
  std::vector<std::string> fields = SplitFields(joined);
  fields.pop_back();
  std::string answer(kAllSupported, sizeof kAllSupported);  // with its NUL
  for (size_t i = 1; i < fields.size(); i += 2) answer += fields[i] + ';';
  answer += '\0';
  for (char c : joined) answer += (c == '|') ? '\0' : c;
  return answer;
}

}  // namespace

size_t KorPIC_BuildFilterList(const KorPluginTable& table, unsigned char* out) {
  std::string joined;
  std::string answer = FilterAnswer(joined);
  for (int32_t i = 0; i < table.count; ++i) {
    if (!IsAttached(table, i)) continue;
    std::string longer = joined + FilterText(table.entries[i]) + '|';
    std::string longerAnswer = FilterAnswer(longer);
    // Both the joined text and the answer have room for KORPIC_FILTER_LIST_SIZE bytes.
    if (longer.size() >= KORPIC_FILTER_LIST_SIZE || longerAnswer.size() > KORPIC_FILTER_LIST_SIZE)
      break;
    joined.swap(longer);
    answer.swap(longerAnswer);
  }
  memcpy(out, answer.data(), answer.size());
  return answer.size();
}

size_t KorPIC_BuildPatternList(const KorPluginTable& table, unsigned char* out) {
  std::string list;
  for (int32_t i = 0; i < table.count; ++i) {
    if (!IsAttached(table, i)) continue;
    std::string part;
    std::vector<std::string> patterns = PatternFields(FilterText(table.entries[i]));
    for (size_t p = 0; p < patterns.size(); ++p) {
      part += patterns[p];
      if (p + 1 < patterns.size()) part += ';';
    }
    if ((list + part).empty() || (list + part).back() != ';') part += ';';
    if (list.size() + part.size() > KORPIC_PATTERN_LIST_SIZE) break;
    list += part;
  }
  memcpy(out, list.data(), list.size());
  return list.size();
}

size_t KorPIC_ExtensionTableCapacity(const KorPluginTable& table) {
  return table.count > 0 ? static_cast<size_t>(table.count) * KORPIC_EXTENSIONS_PER_PLUGIN : 0;
}

size_t KorPIC_BuildExtensionTable(const KorPluginTable& table, KorExtensionItem* out,
                                  size_t maxItems) {
  size_t written = 0;
  for (int32_t i = 0; i < table.count && written < maxItems; ++i) {
    if (!IsAttached(table, i)) continue;
    std::vector<std::string> patterns = PatternFields(FilterText(table.entries[i]));
    if (patterns.empty()) patterns.emplace_back();  // an empty filter still yields one item
    for (const std::string& pattern : patterns) {
      if (written == maxItems) break;
      KorExtensionItem item;
      memset(&item, 0, sizeof item);
      item.index = i;
      // Without the leading "*.", cut to 7 characters so the 8 bytes always end in a NUL.
      if (pattern.size() > 2) {
        size_t length = pattern.size() - 2;
        if (length > sizeof item.extension - 1) length = sizeof item.extension - 1;
        memcpy(item.extension, pattern.data() + 2, length);
      }
      memcpy(&out[written++], &item, sizeof item);
    }
  }
  return written;
}

namespace {

std::vector<KorExtensionItem> ExtensionTable(const KorPluginTable& table) {
  std::vector<KorExtensionItem> items(KorPIC_ExtensionTableCapacity(table));
  items.resize(KorPIC_BuildExtensionTable(table, items.data(), items.size()));
  return items;
}

char LowerAZ(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

int KorPIC_ChooseEntry(const KorPluginTable& table, char* path, bool lastWins) {
  std::vector<KorExtensionItem> items = ExtensionTable(table);
  const size_t length = strlen(path);
  if (length < 3) return -1;  // no three characters to compare: no plug-in
  char* tail = path + length - 3;
  for (int k = 0; k < 3; ++k) tail[k] = LowerAZ(tail[k]);
  int chosen = -1;
  for (const KorExtensionItem& item : items) {
    if (strncmp(tail, item.extension, 3) != 0) continue;
    chosen = item.index;
    if (!lastWins) break;
  }
  return chosen;
}

bool KorPIC_IsSupported(const KorPluginTable& table, const char* path) {
  // The extension: after the last "."; the whole path when there is none or it is the first.
  const char* dot = strrchr(path, '.');
  std::string extension = (dot == nullptr || dot == path) ? path : dot + 1;
  if (extension.empty() || extension.size() > 7) return false;  // held in 8 bytes
  for (char& c : extension) c = LowerAZ(c);
  std::string joined;
  for (const KorExtensionItem& item : ExtensionTable(table)) {
    for (size_t k = 0; k < sizeof item.extension && item.extension[k] != '\0'; ++k) {
      const char c = item.extension[k];
      if (c != '.' && c != '|') joined += c;
    }
  }
  // Joined without separators, so letters spanning two extensions count too.
  return !joined.empty() && joined.find(extension) != std::string::npos;
}
