// Finds the install folder, loads the scene module and resolves its entry points in a fixed order.
#include "module_binding.h"

#include <stdio.h>

#include "saver_settings.h"

namespace {

void ShowBindError(const char* text) { MessageBoxA(nullptr, text, "ERROR!", MB_ICONERROR); }

// Loads the module by its full path so that the libraries it imports resolve from its own folder
// (the install folder) and the system folder only: never from the folder this program was
// started from, the current folder or PATH. Later loads of the process (the plug-ins' imports)
// search the install folder and the system folder too.
HMODULE LoadFromInstallFolder(const char* folder, const char* path) {
  wchar_t wideFolder[SV_PATH_CHARS];
  if (MultiByteToWideChar(CP_ACP, 0, folder, -1, wideFolder, SV_PATH_CHARS) > 0 &&
      SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32 | LOAD_LIBRARY_SEARCH_USER_DIRS) &&
      AddDllDirectory(wideFolder) != nullptr) {
    return LoadLibraryExA(path, nullptr,
                          LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_USER_DIRS |
                              LOAD_LIBRARY_SEARCH_SYSTEM32);
  }
  // Systems without the search-directory functions: the module's folder first, then the
  // current folder (already the install folder) and the system folders.
  return LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace

bool BindSceneModule(const char* productKey, const char* moduleFile, SceneModule& module) {
  char folder[SV_PATH_CHARS];
  const bool haveFolder = ReadInstallFolder(productKey, folder);
  if (haveFolder) SetCurrentDirectoryA(folder);

  char path[SV_PATH_CHARS];
  if (!haveFolder ||
      snprintf(path, sizeof(path), "%s\\%s", folder, moduleFile) >= static_cast<int>(sizeof(path)))
    path[0] = '\0';  // no folder or a path that does not fit: nothing is loaded
  HMODULE library = path[0] ? LoadFromInstallFolder(folder, path) : nullptr;
  if (!library) {
    ShowBindError("[-1] No module!");
    return false;
  }
  struct Entry {
    const char* name;
    FARPROC* slot;
    const char* missing;
  };
  SceneModule bound;
  bound.library = library;
  const Entry entries[] = {
      {SCENE_EXPORT_INIT, reinterpret_cast<FARPROC*>(&bound.PluginInit), "[7] Wrong module type!"},
      {SCENE_EXPORT_EXECUTE, reinterpret_cast<FARPROC*>(&bound.PluginExecute),
       "[8] Execute module procedure not found!"},
      {SCENE_EXPORT_DESTROY, reinterpret_cast<FARPROC*>(&bound.PluginDestroy),
       "[9] Destroy module procedure not found!"},
      {SCENE_EXPORT_INIT_PREVIEW, reinterpret_cast<FARPROC*>(&bound.PluginInitPreview),
       "[10] Preview initialization procedure not found!"},
      {SCENE_EXPORT_PREVIEW, reinterpret_cast<FARPROC*>(&bound.PluginPreview),
       "[11] Preview procedure not found!"},
  };
  for (const Entry& e : entries) {
    *e.slot = GetProcAddress(library, e.name);
    if (!*e.slot) {
      FreeLibrary(library);
      ShowBindError(e.missing);
      return false;
    }
  }
  module = bound;
  return true;
}
