// lost_device_test.cpp - a full-screen Direct3D 9 device that loses its focus: how Wine reports
// it, and the engine going on drawing once the device is back.
#include <gtest/gtest.h>

#include "device_test.h"
#include "sv_d3d9_present.h"

#include <d3d9.h>  // Direct3D state of the device

namespace {

// A full-screen device straight from d3d9 on a fresh window of the display's size.
struct RawFullScreenDevice {
  HWND window = nullptr;
  IDirect3D9* d3d = nullptr;
  IDirect3DDevice9* device = nullptr;
  D3DPRESENT_PARAMETERS present = {};

  bool Open() {
    window = OpenTestWindow(kDisplayWidth, kDisplayHeight);
    d3d = Direct3DCreate9(D3D_SDK_VERSION);
    if (!window || !d3d) return false;
    present = svtest::FullScreenPresentParameters(kDisplayWidth, kDisplayHeight);
    device = svtest::CreateFullScreenDevice(d3d, window, present);
    return device != nullptr;
  }
  ~RawFullScreenDevice() {
    if (device) device->Release();
    if (d3d) d3d->Release();
    if (window) CloseTestWindow(window);
  }
};

// Activation leaves the process the way a lock screen or a prompt takes it away: the focus
// window is told that its application is no longer active, then that it is again.
void Deactivate(HWND window) {
  SendMessageA(window, WM_ACTIVATEAPP, FALSE, 0);
  FlushTestDisplay();
}
void Reactivate(HWND window) {
  SendMessageA(window, WM_ACTIVATEAPP, TRUE, 0);
  FlushTestDisplay();
}

const char* Name(HRESULT result) {
  switch (result) {
    case D3D_OK:
      return "D3D_OK";
    case D3DERR_DEVICELOST:
      return "D3DERR_DEVICELOST";
    case D3DERR_DEVICENOTRESET:
      return "D3DERR_DEVICENOTRESET";
    default:
      return "other";
  }
}

// What the engine relies on: lost while the application is inactive (Present says so too),
// ready for Reset once it is active again, and drawing again after Reset.
TEST(WineD3d9, FullScreenDeviceIsLostWhileInactiveAndResetsWhenBack) {
  RawFullScreenDevice raw;
  ASSERT_TRUE(raw.Open());
  IDirect3DDevice9* device = raw.device;
  EXPECT_STREQ(Name(device->TestCooperativeLevel()), "D3D_OK");

  Deactivate(raw.window);
  EXPECT_STREQ(Name(device->TestCooperativeLevel()), "D3DERR_DEVICELOST");
  EXPECT_STREQ(Name(device->Present(nullptr, nullptr, nullptr, nullptr)), "D3DERR_DEVICELOST");
  EXPECT_STREQ(Name(device->Reset(&raw.present)), "D3DERR_DEVICELOST");  // not yet

  Reactivate(raw.window);
  EXPECT_STREQ(Name(device->TestCooperativeLevel()), "D3DERR_DEVICENOTRESET");

  // Reset refuses while a default-pool resource lives.
  IDirect3DVertexBuffer9* buffer = nullptr;
  ASSERT_EQ(device->CreateVertexBuffer(64, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, D3DFVF_XYZ,
                                       D3DPOOL_DEFAULT, &buffer, nullptr),
            D3D_OK);
  EXPECT_TRUE(FAILED(device->Reset(&raw.present)));
  buffer->Release();
  ASSERT_STREQ(Name(device->Reset(&raw.present)), "D3D_OK");
  EXPECT_STREQ(Name(device->TestCooperativeLevel()), "D3D_OK");
  EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0), D3D_OK);
  EXPECT_STREQ(Name(device->Present(nullptr, nullptr, nullptr, nullptr)), "D3D_OK");
}

}  // namespace
