// engine_posix_test.cpp - the system calls of engine_test.cpp on Linux: the engine library's
// exports through the loader (libVELO.so is already loaded: the test program links it).
#include <dlfcn.h>

#include "VELO.h"
#include "engine_test_platform.h"

const void* EngineExport(const char* name) {
  void* velo = dlopen("libVELO.so", RTLD_LAZY | RTLD_NOLOAD);
  if (!velo) return nullptr;
  const void* found = dlsym(velo, name);
  dlclose(velo);  // the reference the call took; the library stays loaded
  return found;
}

std::string EngineLibraryPath() { return std::string(SV_DIST_DIR) + "/libVELO.so"; }

bool NoDeviceContext() { return vlEngine.hdc.display == nullptr; }
