// Cube lookup and pinhole camera.
#include "view.h"

#include <cmath>

// The bilinear sample position is in texels, not 0..1, so u and v are scaled by the chosen face's
// own size.
void SampleCube(const CubeImages& cube, Vec3 d, float out[4]) {
  float u, v;
  Face f = DirectionToFace(kD3D9, d, &u, &v);
  const ImageF& img = cube.face[f];
  SampleBilinear(img, u * img.width, v * img.height, out);
}

namespace {
// cam.up need not be perpendicular to cam.forward, since up is rebuilt here, but it must not be
// parallel to it: the cross product would vanish and leave no right axis.
void Basis(const ViewCamera& cam, Vec3* right, Vec3* up, Vec3* fwd) {
  *fwd = Normalize(cam.forward);
  *right = Normalize(Cross(cam.up, *fwd));  // left-handed, as Direct3D: +x to the right
  *up = Cross(*fwd, *right);
}
}  // namespace

Vec3 ViewRay(const ViewCamera& cam, float x, float y) {
  Vec3 r, u, f;
  Basis(cam, &r, &u, &f);
  float t = std::tan(cam.fovY * 0.5f);
  float aspect = static_cast<float>(cam.width) / cam.height;
  // Pixel y runs downwards, hence the flipped sign: in a 640x480 view (320, 240) gives sx = sy =
  // 0, the forward axis itself.
  float sx = (2 * x / cam.width - 1) * t * aspect, sy = (1 - 2 * y / cam.height) * t;
  return Normalize(f + r * sx + u * sy);
}

bool ViewProject(const ViewCamera& cam, Vec3 d, float* x, float* y) {
  Vec3 r, u, f;
  Basis(cam, &r, &u, &f);
  float z = Dot(d, f);
  // The division below needs a positive depth; on rejection x and y stay unwritten.
  if (z <= 1e-4f) return false;
  float t = std::tan(cam.fovY * 0.5f);
  float aspect = static_cast<float>(cam.width) / cam.height;
  *x = (Dot(d, r) / z / (t * aspect) + 1) * 0.5f * cam.width;
  *y = (1 - Dot(d, u) / z / t) * 0.5f * cam.height;
  return true;
}
