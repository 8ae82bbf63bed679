// sv_bench_floor - the floor of the saver's start-up: a program that only opens the full-screen
// window and the graphics device the saver opens (same size, formats, depth buffer and
// presentation interval) and presents one cleared frame, in a colour that can be seen from
// outside. It then waits for a key (or its end) with the frame on the screen. A benchmark
// program, watched from outside by tools/bench:
//   sv_bench_floor --gl|--d3d9
#include <d3d9.h>
#include <windows.h>

#include <GL/gl.h>

#include <cstdio>
#include <cstring>

#include "sv_d3d9_present.h"

namespace {

typedef BOOL(WINAPI* SwapIntervalProc)(int);

LRESULT CALLBACK WindowProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_KEYDOWN) PostQuitMessage(0);
  return DefWindowProcA(w, msg, wp, lp);
}

bool PresentOpenGL(HWND window) {
  HDC dc = GetDC(window);
  PIXELFORMATDESCRIPTOR pfd = {};
  pfd.nSize = sizeof pfd;
  pfd.nVersion = 1;
  pfd.dwFlags = PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  pfd.iPixelType = PFD_TYPE_RGBA;
  pfd.cColorBits = 32;
  pfd.cDepthBits = 16;
  const int format = ChoosePixelFormat(dc, &pfd);
  if (!format || !SetPixelFormat(dc, format, &pfd)) return false;
  HGLRC context = wglCreateContext(dc);
  if (!context || !wglMakeCurrent(dc, context)) return false;
  if (auto swapInterval = reinterpret_cast<SwapIntervalProc>(
          reinterpret_cast<void*>(wglGetProcAddress("wglSwapIntervalEXT"))))
    swapInterval(1);
  glClearColor(0.25f, 0.375f, 0.5f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  return SwapBuffers(dc) != FALSE;
}

bool PresentDirect3D9(HWND window, int width, int height) {
  IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
  if (!d3d) return false;
  D3DPRESENT_PARAMETERS present = svtest::FullScreenPresentParameters(width, height);
  IDirect3DDevice9* device = svtest::CreateFullScreenDevice(d3d, window, present);
  if (!device) return false;
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_XRGB(64, 96, 128), 1.0f,
                0);
  device->BeginScene();
  device->EndScene();
  return SUCCEEDED(device->Present(nullptr, nullptr, nullptr, nullptr));
}

}  // namespace

int main(int argc, char** argv) {
  bool gl = false;
  for (int i = 1; i < argc; ++i) gl = gl || !strcmp(argv[i], "--gl");
  WNDCLASSA wc = {};
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "sv-bench-floor";
  RegisterClassA(&wc);
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  HWND window = CreateWindowExA(0, wc.lpszClassName, "floor", WS_POPUP | WS_VISIBLE, 0, 0, width,
                                height, nullptr, nullptr, wc.hInstance, nullptr);
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  if (!(gl ? PresentOpenGL(window) : PresentDirect3D9(window, width, height))) {
    fprintf(stderr, "the device did not open\n");
    return 1;
  }
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  return 0;
}
