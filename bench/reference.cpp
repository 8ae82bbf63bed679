// sv_bench_reference - the bare-API reference of the saver's frame: the same sky textures,
// point sprites and logo drawn straight on OpenGL or Direct3D 9, images decoded with WIC. It
// shows what the device itself costs in time and memory at the same size. A benchmark program:
//   sv_bench_reference --gl|--d3d9 [--quality medium|high] [--empty] [--seconds N] [--pace]
// Run in the install folder (reads data\...). Prints frames/s and frame-time figures.
// --pace: paced as the saver paces (vertical sync asked for, and the saver's own pacer at 60 Hz
// where presentation does not wait); without it, as fast as it draws.
#include <wincodec.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frame_pacer.h"
#include "frame_times.h"
#include "reference_backend.h"

namespace {

// Decodes with WIC to RGBA.
bool DecodeWic(const std::string& file, std::vector<unsigned char>& rgba, unsigned& w,
               unsigned& h) {
  static IWICImagingFactory* wic = nullptr;
  if (!wic && FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_PPV_ARGS(&wic))))
    return false;
  std::wstring wide(file.begin(), file.end());
  IWICBitmapDecoder* decoder = nullptr;
  if (FAILED(wic->CreateDecoderFromFilename(wide.c_str(), nullptr, GENERIC_READ,
                                            WICDecodeMetadataCacheOnDemand, &decoder)))
    return false;
  IWICBitmapFrameDecode* frame = nullptr;
  IWICFormatConverter* converter = nullptr;
  bool ok =
      SUCCEEDED(decoder->GetFrame(0, &frame)) &&
      SUCCEEDED(wic->CreateFormatConverter(&converter)) &&
      SUCCEEDED(converter->Initialize(frame, GUID_WICPixelFormat32bppRGBA, WICBitmapDitherTypeNone,
                                      nullptr, 0, WICBitmapPaletteTypeCustom));
  UINT width = 0, height = 0;
  if (ok) ok = SUCCEEDED(converter->GetSize(&width, &height)) && width > 0 && height > 0;
  if (ok) {
    rgba.resize(static_cast<size_t>(width) * height * 4);
    ok = SUCCEEDED(
        converter->CopyPixels(nullptr, width * 4, static_cast<UINT>(rgba.size()), rgba.data()));
    w = width;
    h = height;
  }
  if (converter) converter->Release();
  if (frame) frame->Release();
  decoder->Release();
  return ok;
}

LRESULT CALLBACK WindowProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_KEYDOWN) PostQuitMessage(0);
  return DefWindowProcA(w, msg, wp, lp);
}

}  // namespace

int main(int argc, char** argv) {
  bool gl = false, high = false, empty = false, pace = false;
  double seconds = 10;
  for (int i = 1; i < argc; ++i) {
    if (!strcmp(argv[i], "--gl")) gl = true;
    if (!strcmp(argv[i], "--d3d9")) gl = false;
    if (!strcmp(argv[i], "--empty")) empty = true;
    if (!strcmp(argv[i], "--pace")) pace = true;
    if (!strcmp(argv[i], "--quality") && i + 1 < argc) high = !strcmp(argv[++i], "high");
    if (!strcmp(argv[i], "--seconds") && i + 1 < argc) seconds = atof(argv[++i]);
  }

  RefScene scene;
  scene.empty = empty;
  scene.vsync = pace;
  scene.stars = high ? 8500 : 6400;
  if (!empty) {
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    if (!ReadScene(DecodeWic, high, '\\', scene)) return 1;
  }

  WNDCLASSA wc = {};
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "sv-bench-reference";
  RegisterClassA(&wc);
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  HWND window = CreateWindowExA(WS_EX_TOPMOST, wc.lpszClassName, "reference", WS_POPUP | WS_VISIBLE,
                                0, 0, width, height, nullptr, nullptr, wc.hInstance, nullptr);
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);

  const bool opened = gl ? reference_gl::Open(window, width, height, scene)
                         : reference_d3d9::Open(window, width, height, scene);
  if (!opened) {
    fprintf(stderr, "the device did not open\n");
    return 1;
  }
  // The device has the textures now; the decoded copies go.
  scene.skies.clear();
  scene.skies.shrink_to_fit();
  scene.particle.rgba = {};
  scene.logo.rgba = {};

  FramePacer pacer;
  pacer.Start(0, pace);  // the display here tells no rate: 60 Hz, as the saver
  FrameTimes times;
  bool quit = false;
  while (!quit && times.Elapsed() < seconds) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) quit = true;
      DispatchMessageA(&msg);
    }
    if (!AwaitFrame(pacer)) continue;
    if (gl)
      reference_gl::Frame(static_cast<float>(times.Elapsed()));
    else
      reference_d3d9::Frame(static_cast<float>(times.Elapsed()));
    times.Mark();
  }
  times.Print(stdout);
  if (gl)
    reference_gl::Close(window);
  else
    reference_d3d9::Close(window);
  DestroyWindow(window);
  return 0;
}
