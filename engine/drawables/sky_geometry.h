// sky_geometry.h - the corners of the sky box on each back end. Portable.
#pragma once

#include "sky_xml.h"

namespace vl {

// OpenGL: one GL_QUADS quad per plane, (s, t) at (x, y, z).
struct SkyGlCorner {
  float s, t, x, y, z;
};
struct SkyGlQuad {
  SkyPlane texture;  // whose image the quad shows
  SkyGlCorner corners[4];
};

// The OpenGL box in drawing order: the quad at z = -a carries the Back image, the one at
// x = +a the Left image; and each quad's distance takes the disp of the opposite plane for
// front/back and left/right (the viewer looks along -z at heading 0).
void BuildSkyQuadsGl(float distance, const float disp[SKY_PLANE_COUNT],
                     SkyGlQuad quads[SKY_PLANE_COUNT]);

// Direct3D 9: D3DFVF_XYZ | D3DFVF_TEX1 vertices, four per plane as a triangle strip, planes in
// SkyPlane order (plane i starts at vertex 4 i), all at `distance` (no disp).
struct SkyD3dVertex {
  float x, y, z, u, v;
};
static_assert(sizeof(SkyD3dVertex) == 20, "the vertex buffer stride is 20 bytes");
constexpr int SKY_D3D_VERTEX_COUNT = 4 * SKY_PLANE_COUNT;

void BuildSkyVerticesD3d9(float distance, SkyD3dVertex vertices[SKY_D3D_VERTEX_COUNT]);

}  // namespace vl
