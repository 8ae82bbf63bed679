// sv_frame_readback.cpp - frame read-back on OpenGL (glReadPixels of the back buffer) and the
// pixels of either back end as one pixel type; Direct3D 9's half is in
// sv_frame_readback_d3d9.cpp (sv_frame_readback_posix.cpp on systems without it).
#include "sv_frame_readback.h"

#include "sv_gl.h"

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
