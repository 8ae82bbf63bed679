// file_path.h - the path of a file the engine opens, as this system spells it. The data set
// names its files with backslashes ("data\skyboxh.xml"), as Windows writes them; every opening
// call of the engine passes its path through here first.
#pragma once

#include <string>

namespace vl {

// Windows: the path unchanged. Linux: each backslash becomes a slash.
std::string NativePath(const char* path);
// The same in the caller's own buffer (for calls whose path the registry writes into anyway).
void NativePathInPlace(char* path);

}  // namespace vl
