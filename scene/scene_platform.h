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
// Windows: shown as the folder in the ANSI code page, a letter it cannot hold as '?'.
bool LogFolder(char* buffer, size_t size);
// The name the log file `fileName` is opened by, into buffer; false when it does not fit.
// Windows: the name itself, in the current directory (the install folder may be in a script
// that the ANSI code page cannot name). Linux: the file in LogFolder, numbered when other
// running processes already write it ("log-2.htm"); a process keeps its name while it runs.
bool LogFilePath(const char* fileName, char* buffer, size_t size);

// Tells the user once per process that no log is written and why (the folder or file and the
// system's words; errorNumber is the errno of the failed call, 0 when the folder's own failure
// is the reason). Linux: on stderr. Windows: nothing (a saver has no console).
void SayNoLog(const char* file, int errorNumber);

// A path of the data set ("data\res_med.usf") as this system opens it.
std::string NativePath(const char* path);
// The same path as a message shows it to the user. Windows: as the data set names it (relative
// to the install folder). Linux: in full, from the current directory.
std::string ShownPath(const char* path);

// The runtime's generator: Windows' own rand; elsewhere the same 15-bit linear congruential
// generator, so the draws and their ranges are those of Windows (glibc's rand reaches 2^31 - 1).
void PlatformSeed(unsigned seed);
int PlatformRand();
