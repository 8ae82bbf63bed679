// registry_test_platform.h - what the registry tests ask the platform's own loader and directory
// search, to check the container against them (registry_test_win32.cpp, registry_test_posix.cpp).
#pragma once

#include <stddef.h>

#include <string>
#include <vector>

namespace pictest {

extern const char kSeparator;      // between a folder and a file name
extern const bool kNamesKeepCase;  // whether the file system tells "A.JPG" and "A.jpg" apart

// Whether the library `path` is loaded in this process.
bool IsLoaded(const std::string& path);
// The address of the export `name` of the loaded library `path`, or null.
void* LoadedExport(const std::string& path, const char* name);
// The file names of `folder` with the extension `extension` in the order the container's search
// hands them on.
std::vector<std::string> SearchOrder(const std::string& folder, const char* extension);
// The usable size of a block from the C++ runtime's heap.
size_t AllocatedSize(const void* block);

}  // namespace pictest
