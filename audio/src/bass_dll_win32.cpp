// bass_dll_win32.cpp — the DLL's entry point: tells the library whether the process is ending
// when it is unloaded. Windows only.
#include <windows.h>

#include "audio_output.h"

namespace {
bool g_processEnding = false;
}

namespace sva {
bool ProcessIsEnding() { return g_processEnding; }
}  // namespace sva

// The runtime calls this before it runs the library's static destructors. A non-null reserved
// pointer on detach means that the process is ending (not a FreeLibrary while it goes on).
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_DETACH && reserved != nullptr) g_processEnding = true;
  return TRUE;
}
