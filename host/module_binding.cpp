// Finds the install folder, loads the scene module and resolves its entry points in a fixed order.
#include "module_binding.h"

#include <wchar.h>

#include <iterator>

#include "saver_settings.h"

namespace {

void ShowBindError(const char* text) { MessageBoxA(nullptr, text, "ERROR!", MB_ICONERROR); }

// What the box says when the module lacks an entry point, in the order they are bound.
const char* const kMissingEntryPoint[] = {
    "[7] Wrong module type!",
    "[8] Execute module procedure not found!",
    "[9] Destroy module procedure not found!",
    "[10] Preview initialization procedure not found!",
    "[11] Preview procedure not found!",
};
static_assert(std::size(kMissingEntryPoint) == SceneEntryPointCount(kSceneWindowsHost),
              "a box for each entry point the saver binds");

// The libraries the module imports resolve from its own folder (the install folder) and the
// system folder only: never from the folder this program was started from, the current folder
// or PATH (LoadSceneModule). Later loads of the process (the plug-ins' imports) search the
// install folder and the system folder too.
void SearchLibrariesIn(const wchar_t* folder) {
  if (SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32 | LOAD_LIBRARY_SEARCH_USER_DIRS))
    AddDllDirectory(folder);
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
  if (!haveFolder || !JoinPath(path, folder, moduleFile)) {
    ShowBindError("[-1] No module!");
    return false;
  }
  SearchLibrariesIn(folder);
  SceneModuleFailure failure;
  if (!LoadSceneModule(path, module, failure)) {
    ShowBindError(failure.missing ? kMissingEntryPoint[failure.missingPlace] : "[-1] No module!");
    return false;
  }
  return true;
}
