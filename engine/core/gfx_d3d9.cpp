// gfx_d3d9.cpp - the Direct3D 9 half of CVL_GFX with D3DX 9: adapter modes, device and sprite
// object, projection, frames, the 2D switch and the screenshot.
#include "gfx_backend.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
constexpr UINT kAdapter = 0;
constexpr float kFieldOfView = 1.1344640f;  // 65 degrees

// The adapter-mode format that fits a colour depth; any format for other depths.
bool FormatFits(D3DFORMAT format, uint16_t bitsPerPixel, bool sixteenBitsKnown) {
  switch (bitsPerPixel) {
    case 32:
      return format == D3DFMT_X8R8G8B8;
    case 24:
      return format == D3DFMT_R8G8B8;
    case 16:
      return sixteenBitsKnown ? format == D3DFMT_R5G6B5 : true;
    default:
      return true;
  }
}

// Resources that live until the device closes.
std::vector<IUnknown*>& LiveResources() {
  static std::vector<IUnknown*> resources;
  return resources;
}

// A fresh Direct3D object in vlEngine.d3d, releasing the one held before.
bool CreateD3D() {
  if (vlEngine.d3d) {
    vlEngine.d3d->Release();
    vlEngine.d3d = nullptr;
  }
  vlEngine.d3d = Direct3DCreate9(D3D_SDK_VERSION);
  return vlEngine.d3d != nullptr;
}

template <typename T>
void ReleaseAndClear(T*& object) {
  if (object) {
    object->Release();
    object = nullptr;
  }
}

// D3DCOLOR_COLORVALUE: each component times 255, truncated, its low 8 bits, as A8R8G8B8.
D3DCOLOR PackClearColor(const float c[4]) {
  auto byte = [](float v) {
    return static_cast<D3DCOLOR>(static_cast<long long>(v * 255.0f) & 0xFF);
  };
  return (byte(c[3]) << 24) | (byte(c[0]) << 16) | (byte(c[1]) << 8) | byte(c[2]);
}
}  // namespace

// Only X8R8G8B8 modes are enumerated, so 16 and 24 bits never match here. The Direct3D object
// that an earlier question made is asked again: making one costs about a quarter of a second
// under Wine, and the scene's refresh search asks dozens of questions before the device opens
// (Open uses that object too).
bool gfx_d3d9::IsModeSupport(uint16_t width, uint16_t height, uint16_t bitsPerPixel,
                             uint16_t refreshRate) {
  if (!vlEngine.d3d && !CreateD3D()) return false;
  const UINT count = vlEngine.d3d->GetAdapterModeCount(kAdapter, D3DFMT_X8R8G8B8);
  for (UINT i = 0; i < count; ++i) {
    D3DDISPLAYMODE mode = {};
    if (FAILED(vlEngine.d3d->EnumAdapterModes(kAdapter, D3DFMT_X8R8G8B8, i, &mode))) return false;
    if (mode.Width == width && mode.Height == height && mode.RefreshRate == refreshRate &&
        FormatFits(mode.Format, bitsPerPixel, true))
      return true;
  }
  return false;
}

// Failures before the device checks leave the Direct3D object in place; failures from the
// checks on release everything through Uninit.
// The Direct3D object of the mode questions asked just before is the device's too: a second one
// would cost as much again.
uint32_t gfx_d3d9::Open(HWND window, uint16_t width, uint16_t height, uint16_t bitsPerPixel,
                        uint16_t refreshRate, bool fullScreen) {
  if (!vlEngine.d3d && !CreateD3D()) return VL_ERR_CREATE_D3D;
  IDirect3D9* d3d = vlEngine.d3d;

  // The search's result is not used further on this back end.
  const UINT count = d3d->GetAdapterModeCount(kAdapter, D3DFMT_X8R8G8B8);
  for (UINT i = 0; i < count; ++i) {
    D3DDISPLAYMODE mode = {};
    if (FAILED(d3d->EnumAdapterModes(kAdapter, D3DFMT_X8R8G8B8, i, &mode)))
      return VL_ERR_ENUM_ADAPTER_MODES;
    if (mode.Width == width && mode.Height == height && mode.RefreshRate == refreshRate &&
        FormatFits(mode.Format, bitsPerPixel, false))
      break;
  }

  // The windowed argument of the type check is FALSE also for a windowed device.
  if (bitsPerPixel == 32 || bitsPerPixel == 24) {
    const D3DFORMAT format = bitsPerPixel == 32 ? D3DFMT_X8R8G8B8 : D3DFMT_R8G8B8;
    if (FAILED(d3d->CheckDeviceType(kAdapter, D3DDEVTYPE_HAL, format, format, FALSE))) {
      Uninit();
      return VL_ERR_CHECK_DEVICE_TYPE;
    }
    if (FAILED(d3d->CheckDeviceFormat(kAdapter, D3DDEVTYPE_HAL, format, D3DUSAGE_DEPTHSTENCIL,
                                      D3DRTYPE_SURFACE, D3DFMT_D16))) {
      Uninit();
      return VL_ERR_CHECK_DEPTH_FORMAT;
    }
  }

  D3DCAPS9 caps = {};
  if (FAILED(d3d->GetDeviceCaps(kAdapter, D3DDEVTYPE_HAL, &caps))) {
    Uninit();
    return VL_ERR_GET_DEVICE_CAPS;
  }
  const DWORD behaviour = caps.VertexProcessingCaps != 0 ? D3DCREATE_HARDWARE_VERTEXPROCESSING
                                                         : D3DCREATE_SOFTWARE_VERTEXPROCESSING;

  // The refresh rate only served the mode check: the device uses the default rate.
  D3DPRESENT_PARAMETERS present = {};
  present.BackBufferWidth = width;
  present.BackBufferHeight = height;
  present.BackBufferFormat = bitsPerPixel == 32   ? D3DFMT_A8R8G8B8
                             : bitsPerPixel == 24 ? D3DFMT_R8G8B8
                                                  : D3DFMT_UNKNOWN;
  present.SwapEffect = D3DSWAPEFFECT_DISCARD;
  present.Windowed = fullScreen ? FALSE : TRUE;
  present.EnableAutoDepthStencil = TRUE;
  present.AutoDepthStencilFormat = D3DFMT_D16;
  present.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
  if (FAILED(d3d->CreateDevice(kAdapter, D3DDEVTYPE_HAL, window, behaviour, &present,
                               &vlEngine.device))) {
    vlEngine.device = nullptr;
    Uninit();
    return VL_ERR_CREATE_DEVICE;
  }

  vlEngine.device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  D3DXCreateSprite(vlEngine.device, &vlEngine.sprite);
  return VL_OK;
}

// The display settings and the device context are left alone.
void gfx_d3d9::TrackResource(IUnknown* resource) {
  if (resource) LiveResources().push_back(resource);
}

bool gfx_d3d9::UntrackResource(IUnknown* resource) {
  auto& live = LiveResources();
  const auto found = std::find(live.begin(), live.end(), resource);
  if (found == live.end()) return false;
  live.erase(found);
  return true;
}

void gfx_d3d9::Uninit() {
  CancelShots();  // no frame follows: the back buffer holds nothing defined
  auto& live = LiveResources();
  for (auto it = live.rbegin(); it != live.rend(); ++it) (*it)->Release();
  live.clear();
  ReleaseAndClear(vlEngine.sprite);
  ReleaseAndClear(vlEngine.device);
  ReleaseAndClear(vlEngine.d3d);
}

// The viewport is not changed.
void gfx_d3d9::SetProjection(uint16_t width, uint16_t height, float nearDistance,
                             float farDistance) {
  if (!vlEngine.device) return;
  D3DXMATRIX projection;
  D3DXMatrixPerspectiveFovLH(&projection, kFieldOfView,
                             static_cast<float>(width) / static_cast<float>(height), nearDistance,
                             farDistance);
  vlEngine.device->SetTransform(D3DTS_PROJECTION, &projection);
  vlEngine.device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
}

void gfx_d3d9::RenderBegin() {
  if (!vlEngine.device) return;
  vlEngine.device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER,
                         PackClearColor(vlEngine.clearColor), 1.0f, 0);
  vlEngine.device->BeginScene();
}

void gfx_d3d9::RenderFinish() {
  if (!vlEngine.device) return;
  vlEngine.device->EndScene();
  WritePendingShots();  // the frame as it is about to be shown
  vlEngine.device->Present(nullptr, nullptr, nullptr, nullptr);
}

// 2D drawing goes through the sprite object, which works in screen pixels by itself.
void gfx_d3d9::Set2DMode() {
  if (vlEngine.device) vlEngine.device->SetRenderState(D3DRS_LIGHTING, FALSE);
  vlEngine.mode = VL_MODE_2D | VL_MODE_D3D9;
}

// Lighting stays off.
void gfx_d3d9::Finish2DMode() { vlEngine.mode = VL_MODE_3D | VL_MODE_D3D9; }
