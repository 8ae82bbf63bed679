// device_fixture.cpp - window, device and pixel read-back for the device tests.
#include "device_fixture.h"

#include "sv_frame_readback.h"

namespace {

LRESULT CALLBACK TestWindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  return DefWindowProcA(window, message, w, l);
}

const char* WindowClass() {
  static const char* name = [] {
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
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

HWND CreateTestWindow(int width, int height) {
  HWND window =
      CreateWindowExA(0, WindowClass(), "VELO device test", WS_POPUP | WS_VISIBLE, 0, 0, width,
                      height, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  PumpMessages();
  return window;
}

void PumpMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

std::vector<Rgb> ReadFrame(int width, int height) {
  std::vector<Rgb> frame;
  svtest::ReadFrame(vlEngine.device, width, height, frame);
  return frame;
}

Rgb ReadPixel(int x, int y) {
  const std::vector<Rgb> frame = ReadFrame(kTestWidth, kTestHeight);
  return frame[y * kTestWidth + x];
}

namespace {
struct PointVertex {
  float x, y, z;
  D3DCOLOR colour;
};
}  // namespace

void DrawPoint(float x, float y, float z, float size) {
  if (!vlEngine.device) {  // OpenGL
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glPointSize(size);
    glColor3f(1, 1, 1);
    glBegin(GL_POINTS);
    glVertex3f(x, y, z);
    glEnd();
    return;
  }
  IDirect3DDevice9* device = vlEngine.device;
  device->SetRenderState(D3DRS_LIGHTING, FALSE);
  device->SetTexture(0, nullptr);
  device->SetRenderState(D3DRS_POINTSIZE, *reinterpret_cast<DWORD*>(&size));
  device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
  const PointVertex point = {x, y, z, 0xFFFFFFFF};
  device->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &point, sizeof point);
}

void DrawScreenQuad2D(float left, float top, float right, float bottom) {
  glDisable(GL_TEXTURE_2D);
  glColor3f(1, 1, 1);
  glBegin(GL_QUADS);
  glVertex2f(left, top);  // counter-clockwise as seen on the screen (y grows downward)
  glVertex2f(left, bottom);
  glVertex2f(right, bottom);
  glVertex2f(right, top);
  glEnd();
}

void DeviceTest::SetUp() {
  VL_Init(false);
  window = CreateTestWindow();
  ASSERT_NE(window, nullptr);
}

void DeviceTest::TearDown() {
  gfx.Uninit(window);
  DestroyWindow(window);
  PumpMessages();
}

uint32_t DeviceTest::OpenDevice(uint16_t bits) {
  const uint32_t result = gfx.Init(window, GetParam(), kTestWidth, kTestHeight, bits, 0, false);
  if (result == VL_OK) {
    gfx.Resize(kTestWidth, kTestHeight);
    gfx.SetProjection(kTestWidth, kTestHeight, 1.0f, 20000.0f);
  }
  return result;
}

std::string BackEndName(const ::testing::TestParamInfo<int>& info) {
  return info.param == VL_MODE_OPENGL ? "OpenGL" : "Direct3D9";
}
