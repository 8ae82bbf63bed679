// Finds the install folder, loads the scene module and resolves its entry points in a fixed order.
#include "module_binding.h"

#include <wchar.h>

#include "saver_settings.h"

namespace {

void ShowBindError(const char* text) { MessageBoxA(nullptr, text, "ERROR!", MB_ICONERROR); }

// Loads the module by its full path so that the libraries it imports resolve from its own folder
// (the install folder) and the system folder only: never from the folder this program was
// started from, the current folder or PATH. Later loads of the process (the plug-ins' imports)
// search the install folder and the system folder too.
HMODULE LoadFromInstallFolder(const wchar_t* folder, const wchar_t* path) {
  if (SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32 | LOAD_LIBRARY_SEARCH_USER_DIRS) &&
      AddDllDirectory(folder) != nullptr) {
    return LoadLibraryExW(path, nullptr,
                          LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_USER_DIRS |
                              LOAD_LIBRARY_SEARCH_SYSTEM32);
  }
  // Systems without the search-directory functions: the module's folder first, then the
  // current folder (already the install folder) and the system folders.
  return LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

// "<folder>\<file>" into path; false (path empty) when it does not fit the 260 characters.
bool JoinPath(wchar_t (&path)[SV_PATH_CHARS], const wchar_t* folder, const wchar_t* file) {
  const size_t folderChars = wcsnlen(folder, SV_PATH_CHARS);
  const size_t fileChars = wcsnlen(file, SV_PATH_CHARS);
  path[0] = L'\0';
  if (folderChars + 1 + fileChars >= SV_PATH_CHARS) return false;
  wmemcpy(path, folder, folderChars);
  path[folderChars] = L'\\';
  wmemcpy(path + folderChars + 1, file, fileChars);
  path[folderChars + 1 + fileChars] = L'\0';
  return true;
}

}  // namespace

bool BindSceneModule(const char* productKey, const wchar_t* moduleFile, SceneModule& module) {
  wchar_t folder[SV_PATH_CHARS];
  const bool haveFolder = ReadInstallFolder(productKey, folder);
  if (haveFolder) SetCurrentDirectoryW(folder);

  // No folder or a path that does not fit: nothing is loaded.
  wchar_t path[SV_PATH_CHARS];
  HMODULE library = haveFolder && JoinPath(path, folder, moduleFile)
                        ? LoadFromInstallFolder(folder, path)
                        : nullptr;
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
