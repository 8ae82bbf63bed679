// gfx_gl_win32.cpp - the OpenGL back end's window system on Windows: WGL contexts, pixel
// formats, SwapBuffers, wglGetProcAddress and the display settings of a full-screen device.
// The device context and the context live in the engine record (hdc, hglrc), the saved and the
// full-screen display settings too (desktopMode, displayMode).
#include "gfx_gl_window.h"

#include <vector>

#include "vl_engine.h"

namespace {

// The display's modes, read once for a run of questions: an enumeration from its first entry
// asks the display driver afresh (under Wine the X server, milliseconds each time), and the
// refresh search asks up to 99 questions in a row. Read again once a second has passed.
const std::vector<DEVMODEA>& DisplayModes() {
  static std::vector<DEVMODEA> modes;
  static ULONGLONG readAt = 0;
  static bool read = false;
  const ULONGLONG now = GetTickCount64();
  if (!read || now - readAt > 1000) {
    modes.clear();
    for (DWORD i = 0;; ++i) {
      DEVMODEA mode = {};
      mode.dmSize = sizeof(DEVMODEA);
      if (!EnumDisplaySettingsA(nullptr, i, &mode)) break;
      modes.push_back(mode);
    }
    readAt = now;
    read = true;
  }
  return modes;
}

constexpr UINT kDescriptorSize = 40;  // sizeof(PIXELFORMATDESCRIPTOR)
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == kDescriptorSize, "descriptor size");

bool IsWantedFormat(const PIXELFORMATDESCRIPTOR& pfd, uint16_t bitsPerPixel) {
  const DWORD needed = PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  return (pfd.dwFlags & needed) == needed && pfd.iPixelType == PFD_TYPE_RGBA &&
         pfd.cColorBits == bitsPerPixel && pfd.cDepthBits == 16;
}

// A switch to the mode the desktop already has changes nothing on the screen, yet the display
// may go dark for a moment, and under Wine it costs a full mode set (tens of milliseconds).
bool IsDesktopMode(const DEVMODEA& mode) {
  const DEVMODEA& desktop = vlEngine.desktopMode;
  return mode.dmPelsWidth == desktop.dmPelsWidth && mode.dmPelsHeight == desktop.dmPelsHeight &&
         mode.dmBitsPerPel == desktop.dmBitsPerPel &&
         mode.dmDisplayFrequency == desktop.dmDisplayFrequency;
}

using SwapIntervalProc = BOOL(WINAPI*)(int);
}  // namespace

void gl_window::SaveDesktopMode() {
  vlEngine.desktopMode = DEVMODEA{};
  vlEngine.desktopMode.dmSize = sizeof(DEVMODEA);
  EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &vlEngine.desktopMode);
}

// A display-settings entry that matches all four values and passes CDS_TEST; it stays in
// displayMode for the switch to full screen.
bool gl_window::IsModeOffered(uint16_t width, uint16_t height, uint16_t bitsPerPixel,
                              uint16_t refreshRate) {
  for (const DEVMODEA& mode : DisplayModes()) {
    vlEngine.displayMode = mode;
    if (mode.dmPelsWidth == width && mode.dmPelsHeight == height &&
        mode.dmBitsPerPel == bitsPerPixel && mode.dmDisplayFrequency == refreshRate &&
        ChangeDisplaySettingsA(&vlEngine.displayMode, CDS_TEST) == DISP_CHANGE_SUCCESSFUL)
      return true;
  }
  return false;
}

bool gl_window::EnterFullScreen() {
  return IsDesktopMode(vlEngine.displayMode) ||
         ChangeDisplaySettingsA(&vlEngine.displayMode, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL;
}

void gl_window::LeaveFullScreen() { ChangeDisplaySettingsA(&vlEngine.desktopMode, 0); }

// Examines pixel formats 1 .. count - 2 (count as DescribePixelFormat reports it) and keeps the
// first match, else the last one examined.
uint32_t gl_window::CreateContext(const VL_WINDOW& window, uint16_t bitsPerPixel, bool fullScreen) {
  HDC hdc = GetDC(window);
  vlEngine.hdc = hdc;
  PIXELFORMATDESCRIPTOR pfd = {};
  const int candidates = DescribePixelFormat(hdc, 1, kDescriptorSize, nullptr) - 1;
  for (int index = 1; index < candidates; ++index) {
    if (DescribePixelFormat(hdc, index, kDescriptorSize, &pfd) == 0)
      return VL_ERR_DESCRIBE_PIXEL_FORMAT;
    if (IsWantedFormat(pfd, bitsPerPixel)) break;
  }

  if (!fullScreen) pfd.dwFlags |= PFD_DRAW_TO_WINDOW;
  pfd.nSize = kDescriptorSize;
  pfd.nVersion = 1;
  if (!SetPixelFormat(hdc, ChoosePixelFormat(hdc, &pfd), &pfd)) return VL_ERR_SET_PIXEL_FORMAT;

  vlEngine.hglrc = wglCreateContext(hdc);
  wglMakeCurrent(hdc, vlEngine.hglrc);
  return VL_OK;
}

void gl_window::DestroyContext(const VL_WINDOW& window) {
  if (vlEngine.hglrc) {
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(vlEngine.hglrc);
    vlEngine.hglrc = nullptr;
  }
  if (vlEngine.hdc) {
    ReleaseDC(window, vlEngine.hdc);
    vlEngine.hdc = nullptr;
  }
}

bool gl_window::HasContext() { return vlEngine.hglrc != nullptr; }

bool gl_window::MakeCurrent() {
  return vlEngine.hglrc && wglMakeCurrent(vlEngine.hdc, vlEngine.hglrc) == TRUE;
}

void* gl_window::CurrentContext() { return wglGetCurrentContext(); }

void gl_window::SwapBuffers() { ::SwapBuffers(vlEngine.hdc); }

// Nothing to do: a window that has gone fails WGL's calls on its device context, which then
// draw nothing.
void gl_window::CheckSurface() {}

// The context draws into the window itself: its surface is the window's.
void gl_window::ResizeSurface(uint16_t, uint16_t) {}

// WGL_EXT_swap_control's entry point, when the driver has it.
bool gl_window::SetSwapInterval(int frames) {
  const auto setInterval = reinterpret_cast<SwapIntervalProc>(GetProcAddress("wglSwapIntervalEXT"));
  return setInterval && setInterval(frames) == TRUE;
}

void* gl_window::GetProcAddress(const char* name) {
  return reinterpret_cast<void*>(wglGetProcAddress(name));
}
