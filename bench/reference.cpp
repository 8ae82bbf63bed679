// sv_bench_reference - the bare-API reference of the saver's frame: the same sky textures,
// point sprites and logo drawn straight on OpenGL or Direct3D 9, images decoded with WIC. It
// shows what the device itself costs in time and memory at the same size. A benchmark program:
//   sv_bench_reference --gl|--d3d9 [--quality medium|high] [--empty] [--seconds N] [--pace]
// Run in the install folder (reads data\...). Prints frames/s and frame-time figures.
// --pace: paced as the saver paces (vertical sync asked for, and the saver's own pacer at 60 Hz
// where presentation does not wait); without it, as fast as it draws.
#include <wincodec.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "frame_pacer.h"
#include "frame_times.h"
#include "reference_backend.h"

namespace {

unsigned PowerOfTwo(unsigned v) {
  unsigned p = 1;
  while (p < v) p *= 2;
  return p;
}

// Decodes with WIC to RGBA and pads to powers of two (as a texture loader does).
bool Decode(IWICImagingFactory* wic, const std::string& file, RefImage& out) {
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
  UINT w = 0, h = 0;
  if (ok) ok = SUCCEEDED(converter->GetSize(&w, &h)) && w > 0 && h > 0;
  if (ok) {
    std::vector<unsigned char> image(static_cast<size_t>(w) * h * 4);
    ok = SUCCEEDED(
        converter->CopyPixels(nullptr, w * 4, static_cast<UINT>(image.size()), image.data()));
    out.width = PowerOfTwo(w);
    out.height = PowerOfTwo(h);
    out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
    for (UINT y = 0; y < h; ++y)
      std::memcpy(&out.rgba[static_cast<size_t>(y) * out.width * 4], &image[y * w * 4], w * 4);
  }
  if (converter) converter->Release();
  if (frame) frame->Release();
  decoder->Release();
  return ok;
}

// The texture files and distance of a sky description: its texture="..." and distance="...".
bool ReadSky(IWICImagingFactory* wic, const std::string& xml, bool blend, RefSky& sky) {
  std::ifstream in(xml);
  if (!in) return false;
  std::stringstream text;
  text << in.rdbuf();
  const std::string s = text.str();
  const size_t d = s.find("distance=\"");
  if (d != std::string::npos) sky.distance = static_cast<float>(atof(s.c_str() + d + 10));
  sky.blend = blend;
  size_t at = 0;
  for (RefImage& face : sky.faces) {
    at = s.find("texture=\"", at);
    if (at == std::string::npos) return false;
    at += 9;
    const size_t end = s.find('"', at);
    if (end == std::string::npos || !Decode(wic, s.substr(at, end - at), face)) return false;
  }
  return true;
}

LRESULT CALLBACK WindowProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_KEYDOWN) PostQuitMessage(0);
  return DefWindowProcA(w, msg, wp, lp);
}

}  // namespace

void StarPosition(int i, float seconds, float& x, float& y, float& z) {
  const float a = static_cast<float>(i) * 2.399963f + seconds * 0.05f;  // golden angle
  const float r = 20.0f + static_cast<float>(i % 97) * 2.0f;
  x = r * std::cos(a);
  y = r * std::sin(a) * 0.6f;
  z = -static_cast<float>(i % 53) * 3.0f;
}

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
    IWICImagingFactory* wic = nullptr;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&wic)))) {
      fprintf(stderr, "no WIC\n");
      return 1;
    }
    const char* files[4] = {high ? "data\\skyboxh.xml" : "data\\skyboxm.xml",
                            high ? "data\\fogsh.xml" : "data\\fogsm.xml",
                            high ? "data\\planetsh.xml" : "data\\planetsm.xml",
                            high ? "data\\cloudsh.xml" : "data\\clouds.xml"};
    scene.skies.resize(4);
    for (int k = 0; k < 4; ++k)
      if (!ReadSky(wic, files[k], k > 0, scene.skies[k])) {
        fprintf(stderr, "cannot read %s\n", files[k]);
        return 1;
      }
    if (!Decode(wic, "data\\particle.png", scene.particle) ||
        !Decode(wic, "data\\logo.png", scene.logo)) {
      fprintf(stderr, "cannot read the particle or the logo\n");
      return 1;
    }
    wic->Release();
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
