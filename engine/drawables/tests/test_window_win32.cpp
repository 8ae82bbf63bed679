// test_window_win32.cpp - the engine's device tests on Windows: both back ends, Win32 windows,
// the WIC importer of the install folder.
#include "test_window.h"

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <d3d9.h>

#include "sv_test_paths.h"

namespace {

// The tests' one window class: its own device context, as the saver's window has.
const char* WindowClass() {
  // The static's initialiser runs on the first call only, so the class is registered once per
  // process; later calls just return the name.
  static const char* name = [] {
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = "VeloDeviceTest";
    RegisterClassExA(&wc);
    return "VeloDeviceTest";
  }();
  return name;
}

// Drains what is queued for the calling thread, whichever of its windows it belongs to, and
// returns at once when the queue is empty instead of waiting as GetMessage would.
void PumpMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

// The expectation is non-fatal: a null device is recorded as a failure and still returned, so
// callers check the pointer before using it.
IDirect3DDevice9* Device() {
  EXPECT_NE(vlEngine.device, nullptr) << "asked for Direct3D 9 state without a Direct3D device";
  return vlEngine.device;
}

}  // namespace

std::vector<uint32_t> DrawBackEnds() { return {VL_MODE_OPENGL, VL_MODE_D3D9}; }
bool HasDirect3D9() { return true; }

VL_WINDOW OpenTestWindow(int width, int height) {
  // A popup has no border or caption, so the client area is the full width x height asked for.
  HWND window =
      CreateWindowExA(0, WindowClass(), "VELO device test", WS_POPUP | WS_VISIBLE, 0, 0, width,
                      height, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  PumpMessages();
  return window;
}

void FlushTestDisplay() { PumpMessages(); }

void CloseTestWindow(VL_WINDOW window) {
  DestroyWindow(window);
  PumpMessages();
}

std::string ShippedImageImporter() {
  const std::string importer = svtest::DistPath("PlugIns/ImageWIC.dii");
  return GetFileAttributesA(importer.c_str()) == INVALID_FILE_ATTRIBUTES ? "" : importer;
}

std::string ShippedPngExporter() {
  const std::string exporter = svtest::DistPath("PlugIns/PngWIC.die");
  return GetFileAttributesA(exporter.c_str()) == INVALID_FILE_ATTRIBUTES ? "" : exporter;
}

namespace {
// Field order and size must match the FVF set in D3DDrawWhitePoint: position first, then the
// diffuse colour.
struct PointVertex {
  float x, y, z;
  D3DCOLOR colour;
};
}  // namespace

void D3DDrawWhitePoint(float x, float y, float z, float size) {
  IDirect3DDevice9* device = Device();
  if (!device) return;
  device->SetRenderState(D3DRS_LIGHTING, FALSE);
  device->SetTexture(0, nullptr);
  // The render state takes a DWORD holding the float's bits, not a converted number: size 1.0f
  // goes in as 0x3F800000.
  device->SetRenderState(D3DRS_POINTSIZE, *reinterpret_cast<DWORD*>(&size));
  device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
  const PointVertex point = {x, y, z, 0xFFFFFFFF};
  device->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &point, sizeof point);
}

// Tests the pointer directly rather than through Device(), so a run without a Direct3D device
// passes through without a failure.
void MakePointsUnlit() {
  if (vlEngine.device) vlEngine.device->SetRenderState(D3DRS_LIGHTING, FALSE);
}

bool D3DRenderStateOn(D3DState state) {
  const D3DRENDERSTATETYPE type = state == D3DState::PointSprites ? D3DRS_POINTSPRITEENABLE
                                  : state == D3DState::AlphaBlend ? D3DRS_ALPHABLENDENABLE
                                                                  : D3DRS_ZWRITEENABLE;
  // Stays FALSE when there is no device, so the answer is then false, next to the failure Device()
  // records.
  DWORD value = FALSE;
  if (IDirect3DDevice9* device = Device()) device->GetRenderState(type, &value);
  return value != FALSE;
}

unsigned long D3DHolders(void* object) {
  IUnknown* unknown = static_cast<IUnknown*>(object);
  // AddRef returns the count including this temporary reference: with 3 holders it gives 4, and 3
  // is returned.
  const ULONG count = unknown->AddRef();
  unknown->Release();
  return count - 1;
}

void D3DAddRef(void* object) { static_cast<IUnknown*>(object)->AddRef(); }
void D3DRelease(void* object) { static_cast<IUnknown*>(object)->Release(); }

unsigned D3DSamplesDrawn(const std::function<void()>& draw) {
  IDirect3DDevice9* device = Device();
  IDirect3DQuery9* query = nullptr;
  if (!device || FAILED(device->CreateQuery(D3DQUERYTYPE_OCCLUSION, &query))) {
    ADD_FAILURE() << "no occlusion query";
    return 0;
  }
  query->Issue(D3DISSUE_BEGIN);
  draw();
  query->Issue(D3DISSUE_END);
  // S_FALSE means the result is still pending, and the flush flag pushes the queued commands out
  // so that it can arrive. An error code also ends the wait.
  DWORD samples = 0;
  while (query->GetData(&samples, sizeof samples, D3DGETDATA_FLUSH) == S_FALSE) Sleep(1);
  query->Release();
  return samples;
}

// wglGetProcAddress needs a current OpenGL context and returns null without one.
void* GLEntryPoint(const char* name) { return reinterpret_cast<void*>(wglGetProcAddress(name)); }
