// sv_frame_readback.cpp - frame read-back on OpenGL: glReadPixels of the back buffer.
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

}  // namespace svtest
