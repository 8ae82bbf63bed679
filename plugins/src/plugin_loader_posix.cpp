// plugin_loader_posix.cpp - plug-in libraries through the POSIX dynamic loader (dlopen, dlsym,
// dlclose) and the directory search (opendir, readdir).
#include "plugin_loader.h"

#include <dirent.h>
#include <dlfcn.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

const char kKorPathSeparator = '/';
const bool kKorNamesKeepCase = true;

// Loads a library by its full path: a bare file name is the one in the current directory, never
// one the loader would look up in its own search path. Its symbols stay its own (RTLD_LOCAL), so
// two plug-ins may use the same names; everything is bound at once (RTLD_NOW), so a library with
// a missing dependency is refused here rather than failing in the middle of a call.
void* KorLoader_Open(const char* path) {
  char* full = realpath(path, nullptr);
  if (full == nullptr) return nullptr;
  void* library = dlopen(full, RTLD_NOW | RTLD_LOCAL);
  free(full);
  if (library == nullptr) dlerror();  // the loader's message is dropped: no messages are shown
  return library;
}

void* KorLoader_Export(void* library, const char* name) { return dlsym(library, name); }

void KorLoader_Close(void* library) { dlclose(library); }

namespace {

// Whether `name` is "<anything>.<extension>", the extension's letters in any case.
bool HasExtension(const char* name, const char* extension) {
  const size_t length = strlen(name), extensionLength = strlen(extension);
  return length > extensionLength && name[length - extensionLength - 1] == '.' &&
         strcasecmp(name + length - extensionLength, extension) == 0;
}

}  // namespace

// The files are handed on sorted by name: readdir's order is the file system's own (a hash order
// on most), and which plug-in wins an extension should not depend on it.
bool KorLoader_SearchFolder(const char* folder, const char* extension, KorFoundFileFn found,
                            void* context) {
  DIR* directory = opendir(folder[0] != '\0' ? folder : ".");
  if (directory == nullptr) return false;
  std::vector<std::string> names;
  try {
    while (const dirent* file = readdir(directory))
      if (HasExtension(file->d_name, extension)) names.push_back(file->d_name);
  } catch (const std::bad_alloc&) {
    names.clear();  // no memory for the list: as if nothing were found
  }
  closedir(directory);
  if (names.empty()) return false;
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) found(name.c_str(), context);
  return true;
}
