// Binding of the scene module "SVan.ssp" from the install folder by its entry points.
#pragma once
#include <windows.h>

#include "scene_module_loader.h"

// Reads the install folder of HKCU\Software\Korvath\<productKey>, makes it the current directory
// and loads <folder>\<moduleFile>, all through the wide functions (a folder in any script works
// on any system). On failure shows the numbered "ERROR!" box and returns false.
bool BindSceneModule(const char* productKey, const wchar_t* moduleFile, SceneModule& module);
