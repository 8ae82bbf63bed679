// scene_platform.h - the calls of the scene's portable core that differ per system: where the
// log goes, how a path of the data set is opened, and the runtime's random generator.
// scene_platform_win32.cpp and scene_platform_posix.cpp implement them.
#pragma once

#include <cstddef>
#include <string>

// The character that joins a folder and a file name on this system.
extern const char kPathSeparator;

// The folder the log file is written to, into buffer (bounded); false when it does not fit or
// cannot be had. Windows: the current directory (the install folder the host made current).
// Linux: $XDG_STATE_HOME/starvane, by default ~/.local/state/starvane, made when missing.
bool LogFolder(char* buffer, size_t size);

// A path of the data set ("data\res_med.usf") as this system opens it.
std::string NativePath(const char* path);

// The runtime's generator: Windows' own rand; elsewhere the same 15-bit linear congruential
// generator, so the draws and their ranges are those of Windows (glibc's rand reaches 2^31 - 1).
void PlatformSeed(unsigned seed);
int PlatformRand();
