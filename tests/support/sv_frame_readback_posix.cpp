// sv_frame_readback_posix.cpp - Direct3D 9's read-back where the build has no Direct3D 9: no
// device is ever open there, so a read that names one reports that it read nothing.
#include "sv_frame_readback.h"

namespace svtest {

bool ReadD3d9Frame(IDirect3DDevice9*, int width, int height, std::vector<uint8_t>& rgb) {
  rgb.assign(static_cast<size_t>(width) * height * 3, 0);
  return false;
}

}  // namespace svtest
