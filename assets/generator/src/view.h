// Looking at a box from inside: cube lookups and a pinhole view, used for the preview shot.
#pragma once
#include "cube_render.h"

// Value of direction d on a box laid out as Direct3D 9 draws it (bilinear, clamped at edges).
void SampleCube(const CubeImages& cube, Vec3 d, float out[4]);

struct ViewCamera {
  Vec3 forward, up;
  float fovY = 1.1344640f;  // the engine's 65 degrees
  int width = 640, height = 480;
};

// Direction through pixel (x, y) of the view.
Vec3 ViewRay(const ViewCamera& cam, float x, float y);
// Projects direction d to pixel coordinates; false when it lies behind the viewer.
bool ViewProject(const ViewCamera& cam, Vec3 d, float* x, float* y);
