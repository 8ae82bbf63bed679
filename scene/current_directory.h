// current_directory.h - the one platform call of the log writer: the current directory.
#pragma once
#include <cstddef>

// The character that joins a folder and a file name on this platform.
#ifdef _WIN32
constexpr char kPathSeparator = '\\';
#else
constexpr char kPathSeparator = '/';
#endif

// Writes the current directory into buffer (bounded) as text for the log: on Windows in the ANSI
// code page, a character that it cannot hold shown as '?'. False when it does not fit or fails.
bool CurrentDirectory(char* buffer, size_t size);
