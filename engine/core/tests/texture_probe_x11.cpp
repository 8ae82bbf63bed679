// texture_probe_x11.cpp - the Linux build has no Direct3D 9: its texture probe is never picked,
// and a call fails the test.
#include "texture_probe.h"

namespace {

std::vector<unsigned char> NoTexels(const CVL_TEXTURE&) {
  ADD_FAILURE() << "no Direct3D 9 in the Linux build";
  return {};
}
bool NoTexture(const CVL_TEXTURE&) {
  ADD_FAILURE() << "no Direct3D 9 in the Linux build";
  return false;
}
bool NoBinding() {
  ADD_FAILURE() << "no Direct3D 9 in the Linux build";
  return false;
}
bool NoSampler(bool) {
  ADD_FAILURE() << "no Direct3D 9 in the Linux build";
  return false;
}
void NoErrors() { ADD_FAILURE() << "no Direct3D 9 in the Linux build"; }

}  // namespace

const TextureProbe kDirect3D9TextureProbe = {NoTexels, NoTexture, NoBinding, NoSampler, NoErrors};
