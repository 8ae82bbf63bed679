// Finds the install folder, loads the scene module and resolves its entry points in a fixed order.
#include "module_binding.h"

#include <stdio.h>

#include "saver_settings.h"

namespace {

void ShowBindError(const char* text) { MessageBoxA(nullptr, text, "ERROR!", MB_ICONERROR); }

}  // namespace

bool BindSceneModule(const char* productKey, const char* moduleFile, SceneModule& module) {
  char keyPath[SV_PATH_CHARS];
  snprintf(keyPath, sizeof(keyPath), SV_KEY_FORMAT, productKey);

  char folder[SV_PATH_CHARS] = {};
  HKEY key = 0;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, keyPath, 0, nullptr, 0, KEY_READ, nullptr, &key,
                      nullptr) == ERROR_SUCCESS) {
    DWORD size = sizeof(folder), type = 0;
    if (RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(folder), &size) !=
        ERROR_SUCCESS)
      folder[0] = '\0';
    folder[sizeof(folder) - 1] = '\0';
    RegCloseKey(key);
  }
  SetCurrentDirectoryA(folder);

  char path[SV_PATH_CHARS];
  if (snprintf(path, sizeof(path), "%s\\%s", folder, moduleFile) >= static_cast<int>(sizeof(path)))
    path[0] = '\0';  // a path that does not fit loads nothing
  HMODULE library = path[0] ? LoadLibraryA(path) : nullptr;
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
