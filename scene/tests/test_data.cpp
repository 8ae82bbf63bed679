// test_data.cpp - data folders and read-backs for the scene module's tests.
#include "test_data.h"
#include "sv_test_paths.h"

#include <windows.h>
#include <wincodec.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

namespace scenetest {

namespace {

// Reads s in the ANSI code page. One wide character per byte is room enough, since multi-byte
// characters need fewer; the final resize trims the rest. Empty or failed input gives an empty
// string.
std::wstring Wide(const std::string& s) {
  std::wstring w(s.size(), L'\0');
  int n = MultiByteToWideChar(CP_ACP, 0, s.c_str(), static_cast<int>(s.size()), &w[0],
                              static_cast<int>(w.size()));
  w.resize(n > 0 ? n : 0);
  return w;
}

// One plain colour image.
std::vector<uint32_t> Plain(int w, int h, uint32_t argb) {
  return std::vector<uint32_t>(static_cast<size_t>(w) * h, argb);
}

// A round soft glow, white in the middle and black at the edge (the stars are drawn adding
// their colour), alpha falling the same way: the star particle.
std::vector<uint32_t> Glow(int size) {
  std::vector<uint32_t> px(static_cast<size_t>(size) * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Pixel centres are mapped to -1..1: with size 128, x = 0 gives about -0.996 and x = 64
      // about 0.004, so the glow is symmetric about the middle.
      double dx = (x + 0.5) / size * 2 - 1, dy = (y + 0.5) / size * 2 - 1;
      double d = 1 - (dx * dx + dy * dy);
      // d is one minus the squared distance from the middle, so it is zero or less outside the
      // inscribed circle and the corners stay black. Squaring softens the edge: d = 0.5 gives 63,
      // not 127.
      int a = d <= 0 ? 0 : static_cast<int>(d * d * 255);
      // The multiplication copies a into all four bytes, for example 63 (0x3F) to 0x3F3F3F3F. No
      // byte carries into the next because a is at most 255.
      px[static_cast<size_t>(y) * size + x] = static_cast<uint32_t>(a) * 0x01010101u;
    }
  return px;
}

// A box far behind the stars, as the data set has them (on Direct3D 9 the planes keep depth).
std::string SkyXml(const char* stem, const char* distance) {
  std::string xml = std::string("<Sky>\n  <Desc type=\"Box\" distance=\"") + distance + "\"/>\n";
  for (const char* plane : {"Front", "Back", "Left", "Right", "Top", "Bottom"}) {
    // The plane name forms both the element and the texture file name, so the names here must
    // match the stem_plane.png images that MakeDataFolder writes.
    xml += std::string("  <") + plane + "Plane texture=\"data\\" + stem + "_" + plane +
           ".png\" disp=\"0.001\"/>\n";
  }
  return xml + "</Sky>\n";
}

// One second of a quiet 440 Hz tone as a RIFF WAVE file (44.1 kHz, 16 bits, stereo): our
// bass.dll tells the format from the content, so it may carry the name "track.mp3".
std::string ToneWave() {
  const int rate = 44100, frames = rate;
  std::string pcm;
  for (int i = 0; i < frames; ++i) {
    // The quotient counts half periods and its parity picks the sign, which makes a square wave.
    // Samples 0 to 50 give quotient 0 and -3000, sample 51 gives 44880 / 44100 = 1 and +3000.
    int16_t v = static_cast<int16_t>(3000 * ((i * 440 * 2 / rate) % 2 ? 1 : -1));
    for (int ch = 0; ch < 2; ++ch) pcm.append(reinterpret_cast<const char*>(&v), 2);
  }
  auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
  // The 36 covers what follows the size field before the samples: 4 bytes of "WAVE", 24 of the fmt
  // chunk and 8 of the data header. With 44100 frames of 4 bytes the data size is 176400 and the
  // RIFF size 176436.
  return "RIFF" + u32(36 + static_cast<uint32_t>(pcm.size())) + "WAVE" + "fmt " + u32(16) + u16(1) +
         u16(2) + u32(rate) + u32(rate * 4) + u16(4) + u16(16) + "data" +
         u32(static_cast<uint32_t>(pcm.size())) + pcm;
}

}  // namespace

// Each step runs only if the one before succeeded, so a failure falls through to the releases and
// returns false. argb must hold no more than width * height entries, because the byte buffer is
// sized from the dimensions while the copy loop runs over argb.
bool WriteImage(const std::string& path, int width, int height, const std::vector<uint32_t>& argb,
                bool jpeg) {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  IWICImagingFactory* factory = nullptr;
  IWICStream* stream = nullptr;
  IWICBitmapEncoder* encoder = nullptr;
  IWICBitmapFrameEncode* frame = nullptr;
  bool ok = false;
  if (SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                 IID_IWICImagingFactory, reinterpret_cast<void**>(&factory))) &&
      SUCCEEDED(factory->CreateStream(&stream)) &&
      SUCCEEDED(stream->InitializeFromFilename(Wide(path).c_str(), GENERIC_WRITE)) &&
      SUCCEEDED(factory->CreateEncoder(jpeg ? GUID_ContainerFormatJpeg : GUID_ContainerFormatPng,
                                       nullptr, &encoder)) &&
      SUCCEEDED(encoder->Initialize(stream, WICBitmapEncoderNoCache)) &&
      SUCCEEDED(encoder->CreateNewFrame(&frame, nullptr)) &&
      SUCCEEDED(frame->Initialize(nullptr)) && SUCCEEDED(frame->SetSize(width, height))) {
    WICPixelFormatGUID format = jpeg ? GUID_WICPixelFormat24bppBGR : GUID_WICPixelFormat32bppBGRA;
    frame->SetPixelFormat(&format);
    // SetPixelFormat may replace format with one the encoder supports, so the layout is chosen
    // from the value it hands back and not from the jpeg flag.
    const bool bgr = IsEqualGUID(format, GUID_WICPixelFormat24bppBGR);
    const int bpp = bgr ? 3 : 4;
    std::vector<BYTE> bytes(static_cast<size_t>(width) * height * bpp);
    for (size_t i = 0; i < argb.size(); ++i) {
      uint32_t p = argb[i];
      bytes[i * bpp + 0] = p & 0xFF;
      bytes[i * bpp + 1] = (p >> 8) & 0xFF;
      bytes[i * bpp + 2] = (p >> 16) & 0xFF;
      if (!bgr) bytes[i * bpp + 3] = (p >> 24) & 0xFF;
    }
    // Rows are packed without padding, so the stride is width * bpp. The pixels go first, then the
    // frame is committed, then the encoder; the image is complete only after both commits.
    ok = SUCCEEDED(frame->WritePixels(height, width * bpp, static_cast<UINT>(bytes.size()),
                                      bytes.data())) &&
         SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
  }
  // A pointer is still null if its creation step was never reached, hence the tests.
  if (frame) frame->Release();
  if (encoder) encoder->Release();
  if (stream) stream->Release();
  if (factory) factory->Release();
  return ok;
}

std::string HalfLitSpriteSet(int pictures, int edge) {
  // Bytes 1 and 3 are filled with non-zero values although the reader ignores them. With edge 32,
  // columns 0 to 15 are lit and 16 to 31 dark.
  std::string bytes = {static_cast<char>(pictures), 0x5A, static_cast<char>(edge), 0x33};
  for (int k = 0; k < pictures; ++k)
    for (int r = 0; r < edge; ++r)
      for (int c = 0; c < edge; ++c) bytes += static_cast<char>(c < edge / 2 ? 200 : 0);
  return bytes;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "";
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return static_cast<bool>(out);
}

std::string Crlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::string DistFolder() { return svtest::DistPath(); }

std::string ScratchFolder(const char* name) {
  return svtest::NewRunFolder(std::string("svan-") + name);
}

void RemoveFolder(const std::string& folder) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = found.cFileName;
      // Both entries are part of the listing; following them would recurse into the same folder
      // again or climb into its parent.
      if (name == "." || name == "..") continue;
      const std::string path = folder + "\\" + name;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveFolder(path);
      } else {
        DeleteFileA(path.c_str());
      }
    } while (FindNextFileA(search, &found));
    // The search is closed before the folder is removed, as an open search handle keeps the
    // directory in use. RemoveDirectoryA takes only empty folders, which is why the contents go
    // first.
    FindClose(search);
  }
  RemoveDirectoryA(folder.c_str());
}

// Failures are gathered in ok without stopping, so the remaining files are still written. The
// results of creating folders and copying plug-ins do not enter ok; a data folder that already
// exists is therefore no error.
bool MakeDataFolder(const std::string& folder) {
  const std::string data = folder + "\\data";
  CreateDirectoryA(data.c_str(), nullptr);
  bool ok = true;
  // Sky box: one colour per plane; layers: mostly transparent with a coloured band.
  const uint32_t planeColours[6] = {0xFF203060, 0xFF302050, 0xFF204040,
                                    0xFF402030, 0xFF303030, 0xFF102020};
  const char* planes[6] = {"Front", "Back", "Left", "Right", "Top", "Bottom"};
  for (int i = 0; i < 6; ++i) {
    std::vector<uint32_t> box = Plain(64, 64, planeColours[i]);
    // Adds a gradient, the column to blue and the row to green, so that a plane is not one flat
    // colour. Both add at most 0x3F to bases of at most 0x60 and 0x40, so nothing carries into the
    // next channel.
    for (int k = 0; k < 64 * 64; ++k) box[k] += static_cast<uint32_t>((k % 64) + (k / 64) * 256);
    ok &= WriteImage(data + "\\box_" + planes[i] + ".png", 64, 64, box, false);
    std::vector<uint32_t> layer = Plain(64, 64, 0x00000000);
    // The band is a single row, 32 of 64, at about half opacity (0x80); the rest of the layer
    // stays fully transparent.
    for (int x = 0; x < 64; ++x) layer[32 * 64 + x] = 0x80FFA040;
    ok &= WriteImage(data + "\\layer_" + planes[i] + ".png", 64, 64, layer, false);
  }
  for (const char* name : {"skyboxl", "skyboxm", "skyboxh"})
    ok &= WriteAll(data + "\\" + name + ".xml", SkyXml("box", "13500"));
  for (const char* name :
       {"fogsl", "fogsm", "fogsh", "planetsl", "planetsm", "planetsh", "clouds", "cloudsh"})
    ok &= WriteAll(data + "\\" + name + ".xml", SkyXml("layer", "4000"));
  ok &= WriteImage(data + "\\particle.png", 128, 128, Glow(128), false);
  std::vector<uint32_t> logo = Plain(128, 64, 0xFFE0E0E0);
  ok &= WriteImage(data + "\\logo.png", 128, 64, logo, false);
  for (const char* name : {"res_low", "res_med", "res_high"})
    ok &= WriteAll(data + "\\" + name + ".usf", HalfLitSpriteSet(4, 32));
  // The preview's screenshot: four coloured quadrants.
  std::vector<uint32_t> shot(64 * 48);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x)
      shot[y * 64 + x] =
          y < 24 ? (x < 32 ? 0xFFFF0000 : 0xFF00FF00) : (x < 32 ? 0xFF0000FF : 0xFFFFFFFF);
  ok &= WriteImage(data + "\\shot.jpg", 64, 48, shot, true);
  // Music: a short tone (the data set's track is played by the end-to-end test).
  ok &= WriteAll(data + "\\track.mp3", ToneWave());

  const std::string plugins = folder + "\\PlugIns";
  CreateDirectoryA(plugins.c_str(), nullptr);
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((DistFolder() + "\\PlugIns\\*.*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      // This also passes over "." and "..", so only files directly in PlugIns are copied, not sub
      // folders.
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
      CopyFileA((DistFolder() + "\\PlugIns\\" + found.cFileName).c_str(),
                (plugins + "\\" + found.cFileName).c_str(), FALSE);
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  return ok;
}

// right and bottom are exclusive, and an empty rectangle gives 0. The rectangle must lie inside
// the capture, since At does not check its arguments.
double Capture::MeanBrightness(int left, int top, int right, int bottom) const {
  double sum = 0;
  int n = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      uint32_t p = At(x, y);
      sum += (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3.0;
      ++n;
    }
  return n ? sum / n : 0;
}

int Capture::WhitePixels(int left, int top, int right, int bottom, int floor) const {
  int n = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      uint32_t p = At(x, y);
      // The weakest channel decides: 0xFFA040 has full red but a minimum of 0x40, so it fails a
      // floor of 200.
      int low = std::min({int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)});
      if (low >= floor) ++n;
    }
  return n;
}

int Capture::DistinctColours() const {
  std::set<uint32_t> colours(pixels.begin(), pixels.end());
  return static_cast<int>(colours.size());
}

void Capture::Save(const std::string& name) const {
  // Wine maps drive Z: to the root of the Unix file system by default, so a build path starting
  // with a slash becomes a Windows path once its slashes are turned.
  std::string folder = "Z:" + std::string(SV_TEST_BIN_DIR);
  for (char& ch : folder)
    if (ch == '/') ch = '\\';
  std::vector<uint32_t> argb(pixels.size());
  // Captured pixels have a zero top byte, which a PNG would store as fully transparent; setting it
  // makes the picture visible.
  for (size_t i = 0; i < pixels.size(); ++i) argb[i] = pixels[i] | 0xFF000000u;
  WriteImage(folder + "\\" + name + ".png", width, height, argb, false);
}

namespace {
Capture CaptureDc(HDC source, int width, int height) {
  Capture c;
  c.width = width;
  c.height = height;
  c.pixels.assign(static_cast<size_t>(width) * height, 0);
  HDC memory = CreateCompatibleDC(source);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, dib);
  BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY);
  // GDI may batch drawing calls, so the blit has to be finished before the bitmap's memory is read
  // directly.
  GdiFlush();
  const uint32_t* p = static_cast<const uint32_t*>(bits);
  // The fourth byte carries no colour and is cleared, so equal colours compare equal in
  // DistinctColours. Rows of 32-bit pixels have no padding, so one running index fits both
  // buffers.
  for (size_t i = 0; i < c.pixels.size(); ++i) c.pixels[i] = p[i] & 0xFFFFFF;
  // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
  // back first.
  SelectObject(memory, old);
  DeleteObject(dib);
  DeleteDC(memory);
  return c;
}
}  // namespace

Capture CaptureScreen() {
  HDC screen = GetDC(nullptr);
  Capture c = CaptureDc(screen, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  ReleaseDC(nullptr, screen);
  return c;
}

Capture CaptureWindow(void* window) {
  HWND w = static_cast<HWND>(window);
  RECT r;
  GetClientRect(w, &r);
  HDC dc = GetDC(w);
  // The window's device context has its origin at the client area's corner, which is why CaptureDc
  // can copy from 0, 0.
  Capture c = CaptureDc(dc, r.right - r.left, r.bottom - r.top);
  ReleaseDC(w, dc);
  return c;
}

}  // namespace scenetest
