// engine_test_platform.h - what the engine's device-free tests ask of the system
// (engine_win32_test.cpp, engine_posix_test.cpp).
#pragma once

#include <string>

// The engine library's export of that name; null when it has none.
const void* EngineExport(const char* name);
// The engine library of the install folder: a library that is no plug-in.
std::string EngineLibraryPath();
// Whether the engine record holds no device context.
bool NoDeviceContext();
