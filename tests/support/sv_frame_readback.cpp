// sv_frame_readback.cpp - frame read-back: glReadPixels on OpenGL, GetRenderTargetData on
// Direct3D 9.
#include "sv_frame_readback.h"

#include <windows.h>

#include <GL/gl.h>
#include <d3d9.h>

#include <algorithm>

namespace svtest {

bool ReadGlFrame(int width, int height, std::vector<uint8_t>& rgb) {
  rgb.assign(static_cast<size_t>(width) * height * 3, 0);
  std::vector<uint8_t> rows(rgb.size());
  glFinish();
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
  const size_t rowBytes = static_cast<size_t>(width) * 3;
  for (int y = 0; y < height; ++y)  // OpenGL's first row is the bottom one
    std::copy_n(&rows[(height - 1 - y) * rowBytes], rowBytes, &rgb[y * rowBytes]);
  return true;
}

bool ReadD3d9Frame(IDirect3DDevice9* device, int width, int height, std::vector<uint8_t>& rgb) {
  rgb.assign(static_cast<size_t>(width) * height * 3, 0);
  IDirect3DSurface9* target = nullptr;
  if (!device || FAILED(device->GetRenderTarget(0, &target))) return false;
  D3DSURFACE_DESC desc = {};
  target->GetDesc(&desc);
  IDirect3DSurface9* copy = nullptr;
  bool ok = false;
  if (SUCCEEDED(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format,
                                                    D3DPOOL_SYSTEMMEM, &copy, nullptr)) &&
      SUCCEEDED(device->GetRenderTargetData(target, copy))) {
    D3DLOCKED_RECT locked = {};
    if (SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
      const int w = width < static_cast<int>(desc.Width) ? width : static_cast<int>(desc.Width);
      const int h = height < static_cast<int>(desc.Height) ? height : static_cast<int>(desc.Height);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const uint8_t* p = static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4;
          uint8_t* out = &rgb[(static_cast<size_t>(y) * width + x) * 3];
          out[0] = p[2];  // X8R8G8B8 / A8R8G8B8: B, G, R, A in memory
          out[1] = p[1];
          out[2] = p[0];
        }
      copy->UnlockRect();
      ok = true;
    }
  }
  if (copy) copy->Release();
  target->Release();
  return ok;
}

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

bool ReadFrame(IDirect3DDevice9* device, int width, int height, std::vector<Rgb>& pixels) {
  pixels.assign(static_cast<size_t>(width) * height, Rgb{-1, -1, -1});
  std::vector<uint8_t> rgb;
  const bool read =
      device ? ReadD3d9Frame(device, width, height, rgb) : ReadGlFrame(width, height, rgb);
  if (!read) return false;
  for (size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = Rgb{rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]};
  return true;
}

}  // namespace svtest
