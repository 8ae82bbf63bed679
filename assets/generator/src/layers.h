// The partly transparent layers drawn over the sky box: glowing gas ("fogs"), dark dust with lit
// edges ("clouds") and planets. Values are display values with premultiplied colour: the engine's
// Direct3D 9 sky drawing blends with source factor one and destination factor one minus source
// alpha, so a texel adds its colour and hides the sky behind it by its alpha. Transparent texels
// are black, which also keeps linear filtering free of fringes.
#pragma once
#include "cube_render.h"

void FogLayer(Vec3 d, float rgba[4]);
void DustLayer(Vec3 d, float rgba[4]);
// Planets are painted straight into the faces (each lies inside one face, rings included).
CubeImages PlanetLayer(int size);
// Light direction shared by the planets and the lit edges of the dust.
extern const Vec3 kSunDirection;
