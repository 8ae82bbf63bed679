// Gas, dust and planet layers.
#include "layers.h"

#include <cmath>

#include "noise.h"
#include "parallel.h"

// Turns a sky direction or a face texel into premultiplied RGBA for three layers. The gas and dust
// functions depend on the direction alone: a noise vector bends the lookup point, more noise at
// that point gives a density, and Store writes the result. Planets are instead painted texel by
// texel from a table, with ShadePlanet tracing sub-samples and PlanetLayer averaging and stacking
// them. kSunDirection lights the dust edges here, while planets take their light from PlanetLight.
const Vec3 kSunDirection = Normalize(Vec3(-0.55f, 0.35f, -0.75f));

namespace {
// The function-local static shuffles its table once, on first use. C++11 makes that initialisation
// thread-safe, which PlanetNoise needs because ParallelFor workers reach it together.
const Noise3& GasNoise() {
  static const Noise3 n(0xF06F06ull);
  return n;
}
const Noise3& DustNoise() {
  static const Noise3 n(0xD057D057ull);
  return n;
}
const Noise3& PlanetNoise() {
  static const Noise3 n(0x91A4E7ull);
  return n;
}

// The colour must already be multiplied by alpha; only its upper end is limited here.
void Store(float rgba[4], Vec3 premultiplied, float alpha) {
  alpha = Clamp01(alpha);
  rgba[0] = std::min(premultiplied.x, 1.0f);
  rgba[1] = std::min(premultiplied.y, 1.0f);
  rgba[2] = std::min(premultiplied.z, 1.0f);
  rgba[3] = alpha;
}
}  // namespace

void FogLayer(Vec3 d, float rgba[4]) {
  const Noise3& n = GasNoise();
  Vec3 p = d * 1.6f;
  // Three offset lookups give three unlike values, used as a displacement vector. Sampling at the
  // displaced point curls the noise into streams.
  Vec3 warp(n.Fbm(p + Vec3(1.3f, 0, 0), 4), n.Fbm(p + Vec3(0, 4.1f, 0), 4),
            n.Fbm(p + Vec3(0, 0, 8.2f), 4));
  Vec3 q = p + warp * 1.5f;
  float body =
      Smoothstep(-0.05f, 0.5f, n.Fbm(q, 6, 0.55f) + 0.3f * n.Fbm(d * 0.6f + Vec3(3, 3, 3), 2));
  float wisps = n.Ridged(q * 1.8f + Vec3(4, 1, 7), 5, 0.55f);
  // Squaring body thins the outskirts faster than the core: body 0.5 with no wisps leaves 0.25 *
  // 0.45, about 0.11.
  float density = body * body * (0.45f + 0.55f * wisps);
  float hue = Clamp01(0.5f + 1.3f * n.Fbm(d * 1.2f + Vec3(7, 1, 3), 3));
  Vec3 colour = Mix(Vec3(0.20f, 0.62f, 0.85f), Vec3(0.55f, 0.38f, 1.0f), hue);
  colour = Mix(colour, Vec3(0.85f, 0.95f, 1.0f), Smoothstep(0.55f, 0.95f, density) * 0.4f);
  float alpha = density * 0.5f;
  // Colour is scaled by slightly more than alpha, so the gas adds more light than it hides and
  // appears to glow.
  Store(rgba, colour * (alpha * 1.1f), alpha);
}

namespace {
float DustDensity(Vec3 d) {
  const Noise3& n = DustNoise();
  Vec3 p = d * 1.4f;
  Vec3 warp(n.Fbm(p + Vec3(2.2f, 0, 0), 4), n.Fbm(p + Vec3(0, 6.6f, 0), 4),
            n.Fbm(p + Vec3(0, 0, 3.3f), 4));
  Vec3 q = p + warp * 1.2f;
  float cloud = n.Fbm(q * 1.2f, 7, 0.58f);
  float lanes = n.Ridged(q * 0.8f + Vec3(1, 1, 1), 4, 0.5f);
  float mask = Smoothstep(-0.1f, 0.3f, n.Fbm(d * 0.9f + Vec3(5, 5, 5), 3));
  // Cloud 0.2 and lanes 0.4 sum to 0.14, which Smoothstep turns into about 0.35. The broad mask
  // then clears whole regions of sky.
  return Smoothstep(0.02f, 0.32f, cloud + 0.35f * lanes - 0.2f) * mask;
}
}  // namespace

void DustLayer(Vec3 d, float rgba[4]) {
  float rho = DustDensity(d);
  // Leaving early saves the second density evaluation, which is as costly as the first.
  if (rho <= 0.002f) {
    Store(rgba, Vec3(), 0);
    return;
  }
  // Lit edge: the side of a cloud that faces the light, where the cloud thins towards it.
  Vec3 towardsLight = Normalize(kSunDirection - d * Dot(kSunDirection, d));
  // A step of about 0.01 radians along the sphere towards the light; a lower density there marks
  // an edge facing it.
  float ahead = DustDensity(Normalize(d + towardsLight * 0.01f));
  // The second factor fades the rim in thick dust. For rho 0.5 and ahead 0.4 the rim is 0.5 *
  // 0.80, about 0.40.
  float rim = Clamp01((rho - ahead) * 5.0f) * Smoothstep(1.0f, 0.3f, rho);
  float alpha = rho * 0.9f;
  Vec3 body = Vec3(0.035f, 0.025f, 0.022f) * alpha;
  Vec3 lit = Vec3(1.0f, 0.66f, 0.38f) * (rim * 0.7f * alpha);
  Store(rgba, body + lit, alpha);
}

// ---------------------------------------------------------------------------------------------
// Planets

namespace {

enum Surface { kGasGiant, kIce, kRock, kMoon };

struct Planet {
  Face face;
  float u, v;    // centre on the face
  float radius;  // angular radius, radians
  Surface surface;
  Vec3 base, accent;  // surface colours
  Vec3 atmosphere;    // rim glow colour, black for none
  // A fraction of the planet's radius: the halo drops by a factor of e per radius * width, 0.0095
  // radians for 0.19 and 0.05. Zero turns off both rim and halo, and so avoids dividing by zero.
  float atmosphereWidth;
  // Must have unit length, since its dot product with the surface normal is used as latitude.
  Vec3 pole;                   // spin axis (bands, ring normal)
  float ringInner, ringOuter;  // in planet radii, 0 for none
};

// Order matters within a face: a later entry is painted over an earlier one. A planet is drawn
// only on its own face, so nothing spills onto a neighbour.
const Planet kPlanets[] = {
    {kLeft,
     0.50f,
     0.46f,
     0.19f,
     kGasGiant,
     {0.80f, 0.62f, 0.42f},
     {0.55f, 0.32f, 0.22f},
     {0.55f, 0.65f, 0.90f},
     0.05f,
     Normalize(Vec3(0.25f, 1.0f, 0.35f)),
     1.35f,
     2.35f},
    {kLeft,
     0.78f,
     0.74f,
     0.025f,
     kMoon,
     {0.62f, 0.60f, 0.58f},
     {0.35f, 0.34f, 0.33f},
     {0, 0, 0},
     0,
     Vec3(0, 1, 0),
     0,
     0},
    {kFront,
     0.38f,
     0.40f,
     0.095f,
     kIce,
     {0.55f, 0.78f, 0.92f},
     {0.92f, 0.96f, 1.00f},
     {0.45f, 0.75f, 1.00f},
     0.10f,
     Normalize(Vec3(0.1f, 1.0f, -0.2f)),
     0,
     0},
    {kRight,
     0.62f,
     0.55f,
     0.045f,
     kRock,
     {0.72f, 0.36f, 0.22f},
     {0.40f, 0.22f, 0.16f},
     {0.95f, 0.55f, 0.40f},
     0.06f,
     Vec3(0, 1, 0),
     0,
     0},
    {kBack,
     0.80f,
     0.25f,
     0.02f,
     kMoon,
     {0.70f, 0.66f, 0.60f},
     {0.40f, 0.38f, 0.36f},
     {0, 0, 0},
     0,
     Vec3(0, 1, 0),
     0,
     0},
};

Vec3 SurfaceColour(const Planet& pl, Vec3 normal) {
  const Noise3& n = PlanetNoise();
  switch (pl.surface) {
    case kGasGiant: {
      float lat = Dot(normal, pl.pole);
      float turb = n.Fbm(normal * 6.0f, 4) * 0.12f;
      // The sine of latitude makes the bands and the turbulence shifts its phase, so their borders
      // waver. The product stays within -1 and 1, which keeps b between 0 and 1.
      float b = 0.5f + 0.5f * std::sin(lat * 22.0f + turb * 18.0f) * std::cos(lat * 7.0f + 1.3f);
      Vec3 c = Mix(pl.base, pl.accent, b);
      return Mix(
          c, Vec3(0.92f, 0.85f, 0.72f),
          Smoothstep(0.55f, 0.9f, n.Fbm(normal * 3.0f + Vec3(lat * 9, 0, 0), 3) + 0.5f) * 0.25f);
    }
    case kIce: {
      float f = n.Fbm(normal * 5.0f + Vec3(3, 3, 3), 5);
      // The absolute value puts a cap at both poles, and the noise makes its border ragged.
      float caps = Smoothstep(0.55f, 0.8f, std::fabs(Dot(normal, pl.pole)) + f * 0.2f);
      return Mix(Mix(pl.base, pl.base * 0.7f, Clamp01(f + 0.5f)), pl.accent, caps);
    }
    case kRock: {
      float f = n.Fbm(normal * 4.0f + Vec3(9, 1, 4), 6);
      return Mix(pl.base, pl.accent, Smoothstep(-0.2f, 0.3f, f));
    }
    case kMoon:
    default: {
      float f = n.Fbm(normal * 7.0f + Vec3(1, 8, 2), 5);
      float crater = Smoothstep(0.3f, 0.6f, n.Ridged(normal * 5.0f, 3));
      return Mix(pl.base, pl.accent, Clamp01(f * 0.8f + 0.4f + crater * 0.3f));
    }
  }
}

// Colour (premultiplied) and alpha of one sample ray t against one planet.
// Each planet is lit from beside and a little behind the viewer, so that it shows a broad lit
// face with a soft terminator, never a black disc against the nebula.
Vec3 PlanetLight(Vec3 c) {
  // The cross product vanishes for a centre straight up or down, so this needs planets away from
  // those two directions.
  Vec3 side = Normalize(Cross(Vec3(0, 1, 0), c));
  return Normalize(side * 0.8f - c * 0.55f + Vec3(0, 0.4f, 0));
}

// Both c and t must be unit vectors. The planet is a sphere centred at c, at distance 1 from the
// viewer.
void ShadePlanet(const Planet& pl, Vec3 c, Vec3 t, Vec3* colour, float* alpha) {
  // The sine makes the sphere's outline, seen from distance 1, span exactly the angular radius.
  const float R = std::sin(pl.radius);
  const Vec3 sun = PlanetLight(c);
  float tc = Dot(t, c);
  // Quarter discriminant of the ray and sphere equation; negative means that the ray misses.
  float disc = tc * tc - 1 + R * R;
  Vec3 out;
  float a = 0;
  // Stands for no hit, so a ring sample beside the disc counts as in front.
  float sPlanet = 1e9f;
  if (disc >= 0) {
    float s = tc - std::sqrt(disc);
    sPlanet = s;
    Vec3 nrm = (t * s - c) * (1.0f / R);
    float lambert = Dot(nrm, sun);
    // Light starts slightly past the terminator: lambert 0 gives about 0.09, the night side 0.03
    // and full sun 1.03.
    float light = Smoothstep(-0.12f, 0.3f, lambert) * (0.3f + 0.7f * Clamp01(lambert)) + 0.03f;
    Vec3 col = SurfaceColour(pl, nrm) * light;
    if (pl.atmosphereWidth > 0) {
      float facing = Clamp01(-Dot(nrm, t));
      // Facing is 1 at the disc centre and 0 at the limb; the cube keeps the glow near the edge.
      float rim = std::pow(1 - facing, 3.0f);
      col = col + pl.atmosphere * (rim * 0.8f * Smoothstep(-0.25f, 0.4f, lambert));
    }
    out = col;
    a = 1;
  } else if (pl.atmosphereWidth > 0) {
    // Halo beyond the limb, brightest on the lit side.
    float ang = std::acos(std::min(1.0f, tc)) - pl.radius;
    float glow = std::exp(-ang / (pl.radius * pl.atmosphereWidth));
    Vec3 side = Normalize(t - c * tc);
    float lit = Smoothstep(-0.3f, 0.6f, Dot(side, sun));
    float g = glow * lit * 0.7f;
    out = pl.atmosphere * g;
    a = g * 0.8f;
  }
  if (pl.ringOuter > 0) {
    float tn = Dot(t, pl.pole);
    if (std::fabs(tn) > 1e-5f) {
      // Distance along the ray to the plane through the centre, perpendicular to the pole. The
      // test above skips rays nearly parallel to it, where the division would blow up.
      float s = Dot(c, pl.pole) / tn;
      Vec3 q = t * s;
      float r = Length(q - c) / R;
      if (s > 0 && r > pl.ringInner && r < pl.ringOuter) {
        float x = (r - pl.ringInner) / (pl.ringOuter - pl.ringInner);
        float bands = 0.7f + 0.18f * std::sin(x * 31.0f) + 0.12f * std::sin(x * 83.0f + 1.0f);
        // Cuts a dark division: fully empty within 0.005 of x = 0.62 and gone beyond 0.025. For
        // radii 1.35 to 2.35 it lies at 1.97.
        float gap = 1 - Smoothstep(0.0f, 0.02f, 0.025f - std::fabs(x - 0.62f));
        float density =
            Clamp01(bands) * gap * Smoothstep(0.0f, 0.08f, x) * Smoothstep(1.0f, 0.85f, x);
        // Planet shadow on the ring.
        Vec3 toC = c - q;
        // Positive when the planet is on the sunward side of this ring point; only then can it
        // cast a shadow here.
        float along = Dot(toC, sun);
        float miss = Length(toC - sun * along);
        float shadow = (along > 0 && miss < R) ? 0.12f : 1.0f;
        float ra = density * 0.75f;
        Vec3 rc = Vec3(0.85f, 0.76f, 0.62f) * (ra * (0.25f + 0.75f * shadow) * 0.9f);
        if (s < sPlanet) {  // ring in front
          out = rc + out * (1 - ra);
          a = ra + a * (1 - ra);
        } else if (a < 1) {  // ring behind a halo
          out = out + rc * (1 - a);
          a = a + ra * (1 - a);
        }
      }
    }
  }
  *colour = out;
  *alpha = a;
}

}  // namespace

CubeImages PlanetLayer(int size) {
  CubeImages cube;
  for (auto& f : cube.face) f = ImageF(size, size);
  // One job is one row of one face: at size 1024, job 2500 is row 452 of face 2. Jobs write
  // separate rows, so no lock is needed.
  ParallelFor(kFaceCount * size, [&](int job) {
    Face face = static_cast<Face>(job / size);
    int y = job % size;
    for (const Planet& pl : kPlanets) {
      if (pl.face != face) continue;
      Vec3 c = Normalize(FacePoint(kD3D9, face, pl.u, pl.v));
      // Reaches past the outer ring, or five halo widths out, where the glow has fallen to under 1
      // percent.
      float extent = pl.radius *
                     (pl.ringOuter > 0 ? pl.ringOuter * 1.05f : 1 + 5 * pl.atmosphereWidth + 0.05f);
      float half = std::tan(extent) * 0.5f * size * 1.1f + 2;  // texels, generous
      float cx = pl.u * size, cy = pl.v * size;
      if (y < cy - half || y > cy + half) continue;
      int x0 = std::max(0, static_cast<int>(cx - half)),
          x1 = std::min(size - 1, static_cast<int>(cx + half));
      for (int x = x0; x <= x1; ++x) {
        Vec3 sum;
        float sumA = 0;
        for (int sy = 0; sy < 3; ++sy)
          for (int sx = 0; sx < 3; ++sx) {
            // Nine rays through the centres of a 3 x 3 grid inside the texel smooth the outlines.
            Vec3 t = Normalize(
                FacePoint(kD3D9, face, (x + (sx + 0.5f) / 3) / size, (y + (sy + 0.5f) / 3) / size));
            Vec3 col;
            float a;
            ShadePlanet(pl, c, t, &col, &a);
            sum += col;
            sumA += a;
          }
        float* p = cube.face[face].At(x, y);
        // Averaging premultiplied values keeps edges right: five hits out of nine on a bare disc
        // give alpha 0.56 and colour weighted to match.
        float a = sumA / 9;
        Vec3 col = sum * (1.0f / 9);
        // Over what is already there (an earlier planet of the same face).
        p[0] = std::min(1.0f, col.x + p[0] * (1 - a));
        p[1] = std::min(1.0f, col.y + p[1] * (1 - a));
        p[2] = std::min(1.0f, col.z + p[2] * (1 - a));
        p[3] = a + p[3] * (1 - a);
      }
    }
  });
  return cube;
}
