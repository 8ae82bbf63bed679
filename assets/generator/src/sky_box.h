// The sky box: a deep nebula with colour variation, a faint galactic band and a star background
// of many magnitudes, painted on directions so the six faces join without seams.
#pragma once
#include <vector>

#include "cube_render.h"

// Nebula and background glow at direction d (linear RGB, alpha 1).
void SkyNebula(Vec3 d, float rgba[4]);
// The star catalogue, the same at every face size.
std::vector<Star> SkyStars();
// Applies the final tone curve (linear light in, linear light out, within 0..1).
void ToneMapCube(CubeImages& cube);
