// scene_module_loader_win32.cpp - LoadLibraryExW and GetProcAddress of the scene module.
#include <windows.h>

#include <vector>

#include "scene_module_loader.h"

namespace {

// Through void*: FARPROC says nothing of the entry point's type.
void* FindExport(void* library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

}  // namespace

bool LoadSceneModule(const wchar_t* path, SceneModule& module, SceneModuleFailure& failure) {
  failure = SceneModuleFailure{};
  // The module's imports from its own folder and the system folder (and the folders a host
  // added with AddDllDirectory), never from the current folder or PATH. A system without these
  // flags refuses them: there the module's own folder comes first.
  HMODULE library =
      LoadLibraryExW(path, nullptr,
                     LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_USER_DIRS |
                         LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!library && GetLastError() == ERROR_INVALID_PARAMETER)
    library = LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!library) return false;
  if (BindSceneEntryPoints(library, kSceneWindowsHost, FindExport, module, failure)) return true;
  FreeLibrary(library);
  return false;
}

bool LoadSceneModule(const char* path, SceneModule& module, SceneModuleFailure& failure) {
  failure = SceneModuleFailure{};
  const int chars = MultiByteToWideChar(CP_ACP, 0, path, -1, nullptr, 0);
  if (chars <= 0) return false;
  std::vector<wchar_t> wide(static_cast<size_t>(chars));
  if (MultiByteToWideChar(CP_ACP, 0, path, -1, wide.data(), chars) != chars) return false;
  return LoadSceneModule(wide.data(), module, failure);
}

void UnloadSceneModule(SceneModule& module) {
  if (module.library) FreeLibrary(static_cast<HMODULE>(module.library));
  module = SceneModule{};
}
