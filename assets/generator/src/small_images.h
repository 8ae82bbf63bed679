// The particle glow and the logo.
#pragma once
#include "image.h"

// 128 x 128 round glow (the engine draws it with nearest sampling at up to about 70 pixels). Colour
// and alpha both fall off to zero: the engine adds star particles (source factor one on Direct3D 9,
// destination alpha on OpenGL), so the colour itself must fade.
ImageF ParticleImage();
// 256 x 128 "STARVANE" wordmark (straight alpha, colour bled into the transparent texels),
// drawn at the top-left of the 270 x 180 corner.
ImageF LogoImage();
