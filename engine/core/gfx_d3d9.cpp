// gfx_d3d9.cpp - the Direct3D 9 half of CVL_GFX with D3DX 9: adapter modes, device and sprite
// object, projection, frames, the 2D switch and the screenshot.
#include "gfx_backend.h"
#include "gfx_d3d9.h"

#include <d3d9.h>
#include <d3dx9.h>

#include "colour_pack.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace gfx_d3d9 {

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

// A lost device is checked again after this pause, so a saver waiting for its device takes
// little processor time and still answers its messages.
constexpr DWORD kLostDevicePauseMs = 50;

// What a Reset needs: the parameters the device was made with, whether it is lost, whether the
// frame being drawn was skipped for it.
D3DPRESENT_PARAMETERS presentParameters = {};
bool deviceLost = false;
bool frameSkipped = false;

// The projection SetProjection put on the device: a Reset puts every transform back to
// identity, and nothing else sets this one (the view and world come with each drawing).
D3DMATRIX projection = {};
bool projectionSet = false;

// Every part's objects on the device, in the order they are made again after a Reset.
const gfx_d3d9::DeviceObjects* const kDeviceObjects[] = {
    &texture_d3d9::kDeviceObjects,
    &particle_d3d9::kDeviceObjects,
    &sky_d3d9::kDeviceObjects,
};

// The one release / create pair of the back end: a Reset runs both, Uninit the first (and
// then drops the rest). The sprite object is one of them.
void ReleaseDeviceObjects() {
  if (vlEngine.sprite) vlEngine.sprite->OnLostDevice();
  for (const auto* objects : kDeviceObjects) objects->release();
}

void CreateDeviceObjects() {
  if (projectionSet) vlEngine.device->SetTransform(D3DTS_PROJECTION, &projection);
  if (vlEngine.sprite) vlEngine.sprite->OnResetDevice();
  for (const auto* objects : kDeviceObjects) objects->create();
}

// Releases the default-pool resources, resets the device with its own parameters and makes
// them again; false (the device still waiting) when Reset fails.
bool ResetDevice() {
  IDirect3DDevice9* device = vlEngine.device;
  ReleaseDeviceObjects();
  D3DPRESENT_PARAMETERS present = presentParameters;  // Reset may write into them
  if (FAILED(device->Reset(&present))) return false;
  CreateDeviceObjects();
  return true;
}

// A lost device: true once it can be drawn on again.
bool Recover() {
  const HRESULT state = vlEngine.device->TestCooperativeLevel();
  if (state == D3DERR_DEVICENOTRESET && !ResetDevice()) return false;
  if (state != D3D_OK && state != D3DERR_DEVICENOTRESET) return false;
  deviceLost = false;
  return true;
}

// The adapter's X8R8G8B8 modes as the Direct3D object in vlEngine.d3d listed them. Under Wine
// every enumeration asks the display again (tens of milliseconds under load), and the scene's
// refresh search asks up to 40 questions before the device opens, Open once more.
std::vector<D3DDISPLAYMODE> adapterModes;
bool adapterModesRead = false;

void ForgetAdapterModes() {
  adapterModes.clear();
  adapterModesRead = false;
}

// The modes of vlEngine.d3d, listed at the first question; false when the listing failed (then
// it is tried again at the next question).
bool ReadAdapterModes() {
  if (adapterModesRead) return true;
  std::vector<D3DDISPLAYMODE> modes(vlEngine.d3d->GetAdapterModeCount(kAdapter, D3DFMT_X8R8G8B8));
  for (UINT i = 0; i < modes.size(); ++i)
    if (FAILED(vlEngine.d3d->EnumAdapterModes(kAdapter, D3DFMT_X8R8G8B8, i, &modes[i])))
      return false;
  adapterModes.swap(modes);
  adapterModesRead = true;
  return true;
}

// Whether Direct3D 9 and D3DX can be loaded. They are delay imports of this library, loaded
// at their first call, where a missing one would raise; D3DX is not part of Windows itself.
// Asked before the first call; the libraries stay loaded for the calls.
bool Direct3D9LibrariesLoad() {
  static const bool load =
      LoadLibraryW(L"d3d9.dll") != nullptr && LoadLibraryW(L"d3dx9_43.dll") != nullptr;
  return load;
}

// A fresh Direct3D object in vlEngine.d3d, releasing the one held before; false also where
// Direct3D 9 or D3DX is missing.
bool CreateD3D() {
  if (vlEngine.d3d) {
    vlEngine.d3d->Release();
    vlEngine.d3d = nullptr;
  }
  ForgetAdapterModes();
  if (!Direct3D9LibrariesLoad()) return false;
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

void Close(HWND window);

// Only X8R8G8B8 modes are enumerated, so 16 and 24 bits never match here. The Direct3D object
// that an earlier question made is asked again: making one costs about a quarter of a second
// under Wine, and the scene's refresh search asks dozens of questions before the device opens
// (Open uses that object too).
bool IsModeSupport(uint16_t width, uint16_t height, uint16_t bitsPerPixel, uint16_t refreshRate) {
  if (!vlEngine.d3d && !CreateD3D()) return false;
  if (!ReadAdapterModes()) return false;
  for (const D3DDISPLAYMODE& mode : adapterModes)
    if (mode.Width == width && mode.Height == height && mode.RefreshRate == refreshRate &&
        FormatFits(mode.Format, bitsPerPixel, true))
      return true;
  return false;
}

// Failures before the device checks leave the Direct3D object in place; failures from the
// checks on release everything through Close.
// The Direct3D object of the mode questions asked just before is the device's too: a second one
// would cost as much again.
uint32_t Open(HWND window, uint16_t width, uint16_t height, uint16_t bitsPerPixel,
              uint16_t refreshRate, bool fullScreen) {
  vlEngine.hdc = GetDC(window);  // taken as on OpenGL, and left as it is by Close
  if (!vlEngine.d3d && !CreateD3D()) return VL_ERR_CREATE_D3D;
  IDirect3D9* d3d = vlEngine.d3d;

  // The modes must be readable; which one matches is not used further on this back end.
  if (!ReadAdapterModes()) return VL_ERR_ENUM_ADAPTER_MODES;

  // The windowed argument of the type check is FALSE also for a windowed device.
  if (bitsPerPixel == 32 || bitsPerPixel == 24) {
    const D3DFORMAT format = bitsPerPixel == 32 ? D3DFMT_X8R8G8B8 : D3DFMT_R8G8B8;
    if (FAILED(d3d->CheckDeviceType(kAdapter, D3DDEVTYPE_HAL, format, format, FALSE))) {
      Close(window);
      return VL_ERR_CHECK_DEVICE_TYPE;
    }
    if (FAILED(d3d->CheckDeviceFormat(kAdapter, D3DDEVTYPE_HAL, format, D3DUSAGE_DEPTHSTENCIL,
                                      D3DRTYPE_SURFACE, D3DFMT_D16))) {
      Close(window);
      return VL_ERR_CHECK_DEPTH_FORMAT;
    }
  }

  D3DCAPS9 caps = {};
  if (FAILED(d3d->GetDeviceCaps(kAdapter, D3DDEVTYPE_HAL, &caps))) {
    Close(window);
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
  // At once, whatever VL_PresetSync asked: with interval one, a saver under Wine now and then
  // showed nothing at all on the screen for seconds after its start (where nothing waits for a
  // vertical blank anyway); the scene's own pacer holds the frames to the refresh instead.
  present.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
  if (FAILED(d3d->CreateDevice(kAdapter, D3DDEVTYPE_HAL, window, behaviour, &present,
                               &vlEngine.device))) {
    vlEngine.device = nullptr;
    Close(window);
    return VL_ERR_CREATE_DEVICE;
  }

  presentParameters = present;
  projectionSet = false;
  deviceLost = false;
  frameSkipped = false;
  SetDeviceState();
  // Without a sprite object the device still draws everything else; sprites then report it.
  if (FAILED(D3DXCreateSprite(vlEngine.device, &vlEngine.sprite))) vlEngine.sprite = nullptr;
  return VL_OK;
}

void ReleaseModeQuestions() {
  if (vlEngine.d3d && !vlEngine.device) {
    vlEngine.d3d->Release();
    vlEngine.d3d = nullptr;
    ForgetAdapterModes();
  }
}

uint32_t MaxTextureSide() {
  D3DCAPS9 caps = {};
  if (!vlEngine.device || FAILED(vlEngine.device->GetDeviceCaps(&caps))) return 0;
  return caps.MaxTextureWidth < caps.MaxTextureHeight ? caps.MaxTextureWidth
                                                      : caps.MaxTextureHeight;
}

// Every object made on the device goes before the device itself, so that it has no references
// left when it is released. The display settings and the device context are left alone.
void Close(HWND) {
  CancelShots();  // no frame follows: the back buffer holds nothing defined
  if (vlEngine.device) {
    ReleaseDeviceObjects();
    for (const auto* objects : kDeviceObjects) objects->drop();
  }
  deviceLost = false;
  frameSkipped = false;
  ReleaseAndClear(vlEngine.sprite);
  ReleaseAndClear(vlEngine.device);
  ReleaseAndClear(vlEngine.d3d);
  ForgetAdapterModes();
}

// The viewport is not changed.
void SetProjection(uint16_t width, uint16_t height, float nearDistance, float farDistance) {
  if (!vlEngine.device) return;
  D3DXMATRIX perspective;
  D3DXMatrixPerspectiveFovLH(&perspective, kFieldOfView,
                             static_cast<float>(width) / static_cast<float>(height), nearDistance,
                             farDistance);
  vlEngine.device->SetTransform(D3DTS_PROJECTION, &perspective);
  projection = perspective;
  projectionSet = true;
  SetDeviceState();
}

// A lost device is asked whether it is back (and Reset when it is ready for that); until then
// the frame is skipped after a short pause.
void RenderBegin() {
  if (!vlEngine.device) return;
  frameSkipped = deviceLost && !Recover();
  if (frameSkipped) {
    Sleep(kLostDevicePauseMs);
    return;
  }
  vlEngine.device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER,
                         vl::PackColour(vlEngine.clearColor[0], vlEngine.clearColor[1],
                                        vlEngine.clearColor[2], vlEngine.clearColor[3]),
                         1.0f, 0);
  vlEngine.device->BeginScene();
}

void RenderFinish() {
  if (!vlEngine.device) return;
  if (frameSkipped) {
    frameSkipped = false;
    return;
  }
  vlEngine.device->EndScene();
  WritePendingShots();  // the frame as it is about to be shown
  if (vlEngine.device->Present(nullptr, nullptr, nullptr, nullptr) == D3DERR_DEVICELOST)
    deviceLost = true;
}

// 2D drawing goes through the sprite object, which works in screen pixels by itself.
void Begin2D() {
  if (vlEngine.device) Set2DState();
}

// Lighting stays off.
void End2D() {}

// Depth over the whole range, as the device's own viewport has it.
void SetViewport(int x, int y, int width, int height) {
  if (!vlEngine.device || x < 0 || y < 0) return;
  D3DVIEWPORT9 viewport = {static_cast<DWORD>(x),
                           static_cast<DWORD>(y),
                           static_cast<DWORD>(width),
                           static_cast<DWORD>(height),
                           0.0f,
                           1.0f};
  vlEngine.device->SetViewport(&viewport);
}

void SaveDesktopMode() {
  vlEngine.desktopMode = DEVMODEA{};
  vlEngine.desktopMode.dmSize = sizeof(DEVMODEA);
  EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &vlEngine.desktopMode);
}

// Stored for the next RenderBegin's Clear.
void SetClearColor(float r, float g, float b, float a) {
  vlEngine.clearColor[0] = r;
  vlEngine.clearColor[1] = g;
  vlEngine.clearColor[2] = b;
  vlEngine.clearColor[3] = a;
}

}  // namespace

const vl::GfxOps kOps = {
    IsModeSupport,             // isModeSupport
    SaveDesktopMode,           // saveDesktopMode
    Open,                      // open
    Close,                     // close
    ReleaseModeQuestions,      // releaseModeQuestions
    MaxTextureSide,            // maxTextureSide
    SetProjection,             // setProjection
    nullptr,                   // selectModelView: Direct3D has no matrix stacks
    SetClearColor,             // setClearColor
    RenderBegin,               // renderBegin
    RenderFinish,              // renderFinish
    Begin2D,                   // begin2D
    End2D,                     // end2D
    gfx_d3d9::MakeScreenShot,  // makeScreenShot
    nullptr,                   // resizeSurface: the back buffer keeps its size
    SetViewport,               // setViewport
};

}  // namespace gfx_d3d9

bool gfx_d3d9::CanDraw() { return vlEngine.device && !deviceLost; }
