// A scene module for tests of the host: it records every call it gets, one line each, in
// "calls.log" of the current directory (the install folder), and draws nothing.
// Built several times; SV_OMIT_<entry> leaves that export out. SV_SCENE_INIT_RESULT=0 or
// SV_SCENE_PREVIEW_RESULT=0 in the environment makes the start-up entry points fail.
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>

#define SCENE_EXPORT extern "C" __declspec(dllexport)

namespace {

int g_executes = 0;
int g_previews = 0;

void Record(const char* format, ...) {
  FILE* f = fopen("calls.log", "a");
  if (!f) return;
  va_list args;
  va_start(args, format);
  vfprintf(f, format, args);
  va_end(args);
  fputc('\n', f);
  fclose(f);
}

bool ResultFromEnv(const char* name) {
  const char* v = getenv(name);
  return !(v && v[0] == '0');
}

BOOL SaverRunning() {
  BOOL running = FALSE;
  SystemParametersInfoA(SPI_GETSCREENSAVERRUNNING, 0, &running, 0);
  return running;
}

// The window the host handed over: class, title, style, parent, placement.
void RecordWindow(const char* entry, HWND window) {
  char cls[64] = {}, title[64] = {};
  GetClassNameA(window, cls, sizeof(cls));
  GetWindowTextA(window, title, sizeof(title));
  RECT r = {};
  GetWindowRect(window, &r);
  Record("%s class=%s title=%s style=%08lx parent=%lld rect=%ld,%ld,%ld,%ld visible=%d", entry, cls,
         title, static_cast<unsigned long>(GetWindowLongA(window, GWL_STYLE)),
         static_cast<long long>(reinterpret_cast<intptr_t>(GetParent(window))), r.left, r.top,
         r.right - r.left, r.bottom - r.top, IsWindowVisible(window) ? 1 : 0);
}

}  // namespace

#ifndef SV_OMIT_PluginInit
SCENE_EXPORT bool PluginInit(HWND window) {
  RecordWindow("PluginInit", window);
  return ResultFromEnv("SV_SCENE_INIT_RESULT");
}
#endif

#ifndef SV_OMIT_PluginExecute
SCENE_EXPORT bool PluginExecute() {
  if (++g_executes == 1)
    Record("PluginExecute first cursor=%d saverRunning=%d", GetCursor() ? 1 : 0, SaverRunning());
  Sleep(1);  // a frame takes some time; keeps the log of a test run small
  return true;
}
#endif

#ifndef SV_OMIT_PluginDestroy
SCENE_EXPORT bool PluginDestroy(HWND window) {
  Record("PluginDestroy executes=%d saverRunning=%d", g_executes, SaverRunning());
  return true;
}
#endif

#ifndef SV_OMIT_PluginInitPreview
SCENE_EXPORT bool PluginInitPreview(HWND window) {
  RecordWindow("PluginInitPreview", window);
  return ResultFromEnv("SV_SCENE_PREVIEW_RESULT");
}
#endif

#ifndef SV_OMIT_PluginPreview
SCENE_EXPORT bool PluginPreview() {
  if (++g_previews == 1) Record("PluginPreview first");
  return true;
}
#endif

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) Record("attach");
  // reserved is non-null when the process is ending, null on FreeLibrary.
  if (reason == DLL_PROCESS_DETACH)
    Record("detach %s executes=%d previews=%d cursor=%d saverRunning=%d",
           reserved ? "exit" : "unload", g_executes, g_previews, GetCursor() ? 1 : 0,
           SaverRunning());
  return TRUE;
}
