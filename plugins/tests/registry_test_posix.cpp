// registry_test_posix.cpp - the POSIX loader and readdir, as the registry tests ask them, and
// what only the POSIX loader can show.
#include <gtest/gtest.h>

#include <dirent.h>
#include <dlfcn.h>
#include <malloc.h>
#include <stdlib.h>
#include <strings.h>

#include <algorithm>

#include "KorPlugInC.h"
#include "registry_test_platform.h"

namespace pictest {

const char kSeparator = '/';
const bool kNamesKeepCase = true;

namespace {

// The loaded library `path` with one more reference (the caller closes it), or null.
void* Loaded(const std::string& path) {
  char* full = realpath(path.c_str(), nullptr);
  if (full == nullptr) return nullptr;
  void* library = dlopen(full, RTLD_NOW | RTLD_NOLOAD);
  free(full);
  return library;
}

}  // namespace

bool IsLoaded(const std::string& path) {
  void* library = Loaded(path);
  if (library != nullptr) dlclose(library);
  return library != nullptr;
}

void* LoadedExport(const std::string& path, const char* name) {
  void* library = Loaded(path);
  if (library == nullptr) return nullptr;
  void* address = dlsym(library, name);
  dlclose(library);
  return address;
}

// readdir's names with the extension in any case, sorted by name as the container hands them on.
std::vector<std::string> SearchOrder(const std::string& folder, const char* extension) {
  std::vector<std::string> names;
  DIR* directory = opendir(folder.c_str());
  if (directory == nullptr) return names;
  const std::string suffix = std::string(".") + extension;
  while (const dirent* file = readdir(directory)) {
    const std::string name = file->d_name;
    if (name.size() > suffix.size() &&
        strcasecmp(name.c_str() + name.size() - suffix.size(), suffix.c_str()) == 0)
      names.push_back(name);
  }
  closedir(directory);
  std::sort(names.begin(), names.end());
  return names;
}

size_t AllocatedSize(const void* block) { return malloc_usable_size(const_cast<void*>(block)); }

}  // namespace pictest

namespace {

// Bound at once (RTLD_NOW): a library with a symbol no library defines is refused as one that
// does not load, before any of its code runs, and does not stay loaded.
TEST(AttachPosix, RefusesALibraryWhoseSymbolsCannotAllBeBound) {
  const std::string path = std::string(SV_TEST_BIN_DIR) + "/plugins/unresolved.dii";
  CKorPIC_IPI registry;
  EXPECT_EQ(KORPIC_ERR_LOAD_LIBRARY, registry.Attach(path.c_str()));
  EXPECT_EQ(0, registry.count);
  EXPECT_FALSE(pictest::IsLoaded(path));
}

}  // namespace
