// device_fixture_win32.cpp - the device tests' Win32 windows and message pump, and points on
// either back end.
#include "device_fixture.h"

#include <d3d9.h>

namespace {

LRESULT CALLBACK TestWindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  return DefWindowProcA(window, message, w, l);
}

const char* WindowClass() {
  // The initialiser runs on the first call only, so the class is registered once however many
  // windows are made.
  static const char* name = [] {
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    // Each window keeps a device context of its own, so the pixel format set on it stays.
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = TestWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = "VeloDeviceTest";
    RegisterClassExA(&wc);
    return "VeloDeviceTest";
  }();
  return name;
}

}  // namespace

VL_WINDOW CreateTestWindow(int width, int height) {
  HWND window =
      CreateWindowExA(0, WindowClass(), "VELO device test", WS_POPUP | WS_VISIBLE, 0, 0, width,
                      height, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  PumpMessages();
  return window;
}

void PumpMessages() {
  MSG message;
  // Takes messages for any window of this thread and returns once the queue is empty, without
  // waiting.
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

namespace {
// Field order and the 16-byte size must match the FVF and stride given in DrawPoint.
struct PointVertex {
  float x, y, z;
  D3DCOLOR colour;
};
}  // namespace

void DrawPoint(float x, float y, float z, float size) {
  if (vlEngine.mode & VL_MODE_OPENGL) {
    DrawPointGL(x, y, z, size);
    return;
  }
  IDirect3DDevice9* device = vlEngine.device;
  device->SetRenderState(D3DRS_LIGHTING, FALSE);
  device->SetTexture(0, nullptr);
  // The render state takes a DWORD, so the float's bits go through unconverted: size 5 is passed
  // as 0x40A00000, not 5.
  device->SetRenderState(D3DRS_POINTSIZE, *reinterpret_cast<DWORD*>(&size));
  device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
  const PointVertex point = {x, y, z, 0xFFFFFFFF};
  device->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &point, sizeof point);
}
