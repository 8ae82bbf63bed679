// plugin_loader.h - what the registries need from the platform: the dynamic loader and the
// directory search. plugin_loader_win32.cpp (LoadLibrary, FindFirstFile) and
// plugin_loader_posix.cpp (dlopen, readdir) each implement it; the registries hold no platform
// code of their own.
#ifndef KORPIC_PLUGIN_LOADER_H
#define KORPIC_PLUGIN_LOADER_H

// The separator between a folder and a file name in the paths the registries build.
extern const char kKorPathSeparator;
// Whether the file system tells names apart by case (so "SHOT.JPG" and "SHOT.jpg" are two files).
extern const bool kKorNamesKeepCase;

// Loads the library `path` by its full path, quietly (no message of the loader reaches the
// user), with every symbol it needs bound now. Null when it does not load.
void* KorLoader_Open(const char* path);
// The address of the export `name` of a loaded library, or null.
void* KorLoader_Export(void* library, const char* name);
// Unloads a library that KorLoader_Open loaded.
void KorLoader_Close(void* library);

// Called once for every file found, with its name within the folder.
typedef void (*KorFoundFileFn)(const char* name, void* context);
// Calls `found` for every file of `folder` (the current directory when empty) whose name ends in
// "." and `extension`, letters compared without regard to case as the Windows search does, in the
// platform's search order. False when nothing matches or the folder cannot be read.
bool KorLoader_SearchFolder(const char* folder, const char* extension, KorFoundFileFn found,
                            void* context);

#endif  // KORPIC_PLUGIN_LOADER_H
