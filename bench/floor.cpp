// sv_bench_floor - the floor of the saver's start-up: a program that only opens the full-screen
// window and the graphics device the saver opens (same size, formats, depth buffer and
// presentation interval) and presents one frame with what any drawn frame needs: a blended
// textured quad and one batch of point sprites, over a colour that can be seen from outside. It
// then waits for a key (or its end) with the frame on the screen. A benchmark program, watched from
// outside by tools/bench:
//   sv_bench_floor --gl|--d3d9
#include <d3d9.h>
#include <windows.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "floor_gl_frame.h"
#include "sv_d3d9_present.h"

namespace {

typedef BOOL(WINAPI* SwapIntervalProc)(int);

LRESULT CALLBACK WindowProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_KEYDOWN) PostQuitMessage(0);
  return DefWindowProcA(w, msg, wp, lp);
}

void* WglProc(const char* name) { return reinterpret_cast<void*>(wglGetProcAddress(name)); }

bool PresentOpenGL(HWND window, int width, int height) {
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
  if (!floor_gl::DrawFrame(width, height, WglProc)) return false;
  return SwapBuffers(dc) != FALSE;
}

DWORD FloatBits(float f) {
  DWORD bits;
  memcpy(&bits, &f, sizeof bits);
  return bits;
}

// A 64 x 64 texture made from memory, soft towards its edges (as floor_gl_frame.cpp's).
IDirect3DTexture9* Texture9(IDirect3DDevice9* device) {
  const int side = 64;
  IDirect3DTexture9* texture = nullptr;
  if (FAILED(device->CreateTexture(side, side, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture,
                                   nullptr)))
    return nullptr;
  D3DLOCKED_RECT locked;
  if (SUCCEEDED(texture->LockRect(0, &locked, nullptr, 0))) {
    for (int y = 0; y < side; ++y) {
      DWORD* row = reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch);
      for (int x = 0; x < side; ++x) {
        const int edge = std::min(x, side - 1 - x) + std::min(y, side - 1 - y);
        row[x] = D3DCOLOR_ARGB(std::min(edge * 4, 255), 255, 128 + x * 2, 128 + y * 2);
      }
    }
    texture->UnlockRect(0);
  }
  return texture;
}

// The quad blended over the middle half of the screen, then one batch of point sprites of the
// same texture, additive, sized by distance: the two pipelines every frame of the saver needs.
void DrawQuadAndPoints9(IDirect3DDevice9* device, IDirect3DTexture9* texture, int width,
                        int height) {
  struct QuadVertex {
    float x, y, z, rhw;
    DWORD colour;
    float u, v;
  };
  const float l = width * 0.25f, t = height * 0.25f, r = width * 0.75f, b = height * 0.75f;
  const DWORD white = D3DCOLOR_ARGB(255, 255, 255, 255);
  const QuadVertex quad[4] = {{l, t, 0, 1, white, 0, 0},
                              {r, t, 0, 1, white, 1, 0},
                              {l, b, 0, 1, white, 0, 1},
                              {r, b, 0, 1, white, 1, 1}};
  device->SetTexture(0, texture);
  device->SetRenderState(D3DRS_LIGHTING, FALSE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
  device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(QuadVertex));

  struct PointVertex {
    float x, y, z;
    DWORD colour;
  };
  PointVertex points[256];
  for (int i = 0; i < 256; ++i)
    points[i] = {-0.9f + 1.8f * static_cast<float>(i % 16) / 15,
                 -0.9f + 1.8f * static_cast<float>(i / 16) / 15, 1.0f, white};
  D3DMATRIX identity = {};
  identity._11 = identity._22 = identity._33 = identity._44 = 1;
  device->SetTransform(D3DTS_WORLD, &identity);
  device->SetTransform(D3DTS_VIEW, &identity);
  device->SetTransform(D3DTS_PROJECTION, &identity);
  device->SetRenderState(D3DRS_POINTSPRITEENABLE, TRUE);
  device->SetRenderState(D3DRS_POINTSCALEENABLE, TRUE);
  device->SetRenderState(D3DRS_POINTSIZE, FloatBits(16.0f));
  device->SetRenderState(D3DRS_POINTSIZE_MIN, FloatBits(1.0f));
  device->SetRenderState(D3DRS_POINTSCALE_A, FloatBits(1.0f));
  device->SetRenderState(D3DRS_POINTSCALE_B, FloatBits(0.0f));
  device->SetRenderState(D3DRS_POINTSCALE_C, FloatBits(0.01f));
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
  device->DrawPrimitiveUP(D3DPT_POINTLIST, 256, points, sizeof(PointVertex));
  device->SetRenderState(D3DRS_POINTSPRITEENABLE, FALSE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  device->SetTexture(0, nullptr);
}

bool PresentDirect3D9(HWND window, int width, int height) {
  IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
  if (!d3d) return false;
  D3DPRESENT_PARAMETERS present = svtest::FullScreenPresentParameters(width, height);
  IDirect3DDevice9* device = svtest::CreateFullScreenDevice(d3d, window, present);
  if (!device) return false;
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_XRGB(64, 96, 128), 1.0f,
                0);
  IDirect3DTexture9* texture = Texture9(device);
  if (!texture) return false;
  device->BeginScene();
  DrawQuadAndPoints9(device, texture, width, height);
  device->EndScene();
  texture->Release();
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
  if (!(gl ? PresentOpenGL(window, width, height) : PresentDirect3D9(window, width, height))) {
    fprintf(stderr, "the device did not open\n");
    return 1;
  }
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  return 0;
}
