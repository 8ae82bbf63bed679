// Sprite-set pictures, drawn as brightness functions on [-1, 1]^2 (y up) and supersampled.
#include "sprite_sets.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "letters.h"
#include "parallel.h"
#include "rng.h"

namespace {

// Turns a fixed table of brightness functions into square byte pictures and joins them into one
// file image. SpriteSetFile asks SpritePicture for each table entry; that samples the entry's
// function on a fine grid and reduces the samples of a pixel to one grey level. The functions are
// built from the shape helpers, which return a level inside the shape and 0 outside. They also
// receive the width of a pixel in picture units, so that thin strokes stay wide enough to survive
// at small edge lengths. Table order is picture order in the file.
const float kPi = 3.14159265f;

struct P {
  float x, y;
};
float Len(float x, float y) { return std::sqrt(x * x + y * y); }

// Shape helpers: brightness contributions, combined with max.
float Disc(P p, float cx, float cy, float r, float level) {
  return Len(p.x - cx, p.y - cy) <= r ? level : 0;
}
float Ring(P p, float cx, float cy, float r, float w, float level) {
  return std::fabs(Len(p.x - cx, p.y - cy) - r) <= w ? level : 0;
}
// Clamping t to 0..1 measures to the nearer end beyond the segment, which gives round caps. The
// ends a and b must differ, because their squared distance is the divisor.
float Segment(P p, P a, P b, float w, float level) {
  float bx = b.x - a.x, by = b.y - a.y, px = p.x - a.x, py = p.y - a.y;
  float t = std::clamp((px * bx + py * by) / (bx * bx + by * by), 0.0f, 1.0f);
  return Len(px - bx * t, py - by * t) <= w ? level : 0;
}
// Ellipse outline with half-axes a, b turned by angle (radians).
float EllipseRing(P p, float cx, float cy, float a, float b, float angle, float w, float level) {
  float c = std::cos(angle), s = std::sin(angle);
  float x = (p.x - cx) * c + (p.y - cy) * s, y = -(p.x - cx) * s + (p.y - cy) * c;
  float k = Len(x / a, y / b);
  // k is 1 on the outline. Scaling its deviation by the shorter half-axis makes w exact at the
  // ends of that axis and widens the line elsewhere: with axes 0.9 and 0.3 it is three times as
  // thick at the long ends.
  float approx = std::fabs(k - 1) * std::min(a, b);
  return approx <= w ? level : 0;
}
// Even-odd test: counts the edges crossed by a horizontal ray from p towards +x. The two y
// comparisons skip horizontal edges, so the division never sees a zero, and they count a vertex
// shared by two edges consistently. An empty polygon gives false.
bool InPolygon(P p, const std::vector<P>& poly) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
    if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
        p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
      in = !in;
  return in;
}
// Corners alternate between outer and inner radius, counter-clockwise, and the first points
// straight up when turn is 0. Five points give ten corners 36 degrees apart.
std::vector<P> StarPolygon(float cx, float cy, float outer, float inner, int points, float turn) {
  std::vector<P> v;
  for (int i = 0; i < points * 2; ++i) {
    float r = (i % 2) ? inner : outer, a = turn + kPi / 2 + i * kPi / points;
    v.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return v;
}
// A constellation: bright discs at the stars and faint lines between them.
float Constellation(P p, const std::vector<P>& stars, const std::vector<std::pair<int, int>>& lines,
                    float line) {
  float v = 0;
  // Disc radii cycle through 0.075, 0.071, 0.067 and 0.063 by index, so the order of the stars
  // affects their size.
  for (size_t i = 0; i < stars.size(); ++i)
    v = std::max(v, Disc(p, stars[i].x, stars[i].y, 0.075f - 0.004f * (i % 4), 1.0f));
  for (auto& l : lines) v = std::max(v, Segment(p, stars[l.first], stars[l.second], line, 0.45f));
  return v;
}
// Centres the text on (cx, cy). TextDistance works in units of the letter height, so the point is
// divided by height on the way in and the distance multiplied by it on the way out, which leaves
// stroke in picture units.
float Text(P p, const char* text, float cx, float cy, float height, float stroke, float level) {
  float width;
  TextDistance(text, 0.22f, 0, 0, &width);
  float x = (p.x - cx) / height + width / 2, y = (p.y - cy) / height + 0.5f;
  return TextDistance(text, 0.22f, x, y) * height <= stroke ? level : 0;
}

using Picture = std::function<float(P, float)>;  // (point, one pixel) -> brightness 0..1

// The table is built on the first call and lives until the program ends, so references into it
// stay valid. The lambdas capture nothing and change no shared state, so several threads may call
// them at once.
const std::vector<Picture>& Pictures() {
  static const std::vector<Picture> pictures = {
      // 0 ringed planet
      [](P p, [[maybe_unused]] float px) {
        float tilt = -0.35f, c = std::cos(tilt), s = std::sin(tilt);
        // Coordinates in the tilted frame of the ring; the planet's stripes use the same y and so
        // run parallel to it.
        float x = p.x * c + p.y * s, y = -p.x * s + p.y * c;
        float r = Len(x / 0.92f, y / 0.28f);
        // The ring spans 0.68 to 1 of its outer ellipse, with a dark gap from 0.83 to 0.86.
        float ring = (r > 0.68f && r < 1.0f && !(r > 0.83f && r < 0.86f)) ? 0.85f : 0;
        bool inPlanet = Len(p.x, p.y) <= 0.5f;
        float planet = inPlanet ? 0.45f + 0.35f * std::fabs(std::sin(y * 14.0f)) : 0.0f;
        if (ring > 0 && (!inPlanet || y < 0))
          return ring;  // the near half of the ring crosses the disc
        return std::max(planet, Ring(p, 0, 0, 0.5f, px, 1.0f));
      },
      // 1 spiral galaxy
      [](P p, [[maybe_unused]] float px) {
        float r = Len(p.x, p.y), a = std::atan2(p.y, p.x);
        if (r > 0.95f) return 0.0f;
        float core = std::exp(-r * r / 0.02f);
        float arm = 0;
        for (int k = 0; k < 2; ++k) {
          // Each arm is a logarithmic spiral, where the phase is a multiple of a full turn; the
          // second is half a turn on. The small offset keeps the logarithm finite at the centre,
          // and remainder hides the jump of atan2 at the negative x axis.
          float phase = std::log(r + 1e-3f) / 0.32f - a + k * kPi;
          float d = std::fabs(std::remainder(phase, 2 * kPi));
          arm = std::max(arm, std::exp(-d * d / 0.35f) * (1 - r));
        }
        float v = std::max(core, arm * 1.2f);
        // The lift of 0.35 applies only above the threshold, so drawn points start at about 0.57
        // and the rest stay exactly 0.
        return v > 0.22f ? std::min(1.0f, 0.35f + v) : 0.0f;
      },
      // 2 comet
      [](P p, [[maybe_unused]] float px) {
        float head = Disc(p, 0.5f, 0.45f, 0.14f, 1.0f);
        float dx = p.x - 0.5f, dy = p.y - 0.45f;
        // Distance behind the head along the tail, and sideways from its axis.
        float along = -(dx * 0.78f + dy * 0.62f), across = -dx * 0.62f + dy * 0.78f;
        float tail = 0;
        if (along > 0 && along < 1.45f) {
          float wdt = 0.1f + along * 0.3f;
          float k = std::fabs(across) / wdt;
          if (k < 1) {
            // The streaks depend on the sideways position relative to the local width, so they fan
            // out as the tail widens from 0.1 to about 0.53.
            float streak = 0.5f + 0.5f * std::cos(across / wdt * 9.0f);
            tail = (1 - along / 1.5f) * (0.35f + 0.65f * streak) * (1 - k * k);
          }
        }
        return std::max(head, tail > 0.18f ? std::min(1.0f, tail + 0.2f) : 0.0f);
      },
      // 3 rocket
      [](P p, [[maybe_unused]] float px) {
        float v = 0;
        std::vector<P> body = {{-0.2f, -0.45f}, {0.2f, -0.45f}, {0.2f, 0.35f}, {0.1f, 0.62f},
                               {0, 0.8f},       {-0.1f, 0.62f}, {-0.2f, 0.35f}};
        if (InPolygon(p, body)) v = 0.55f;
        std::vector<P> finL = {{-0.2f, -0.05f}, {-0.45f, -0.5f}, {-0.2f, -0.4f}},
                       finR = {{0.2f, -0.05f}, {0.45f, -0.5f}, {0.2f, -0.4f}};
        // Plain assignment lets the fins replace the body's 0.55 where they overlap; the flame
        // below does the same.
        if (InPolygon(p, finL) || InPolygon(p, finR)) v = 0.8f;
        v = std::max(v, Ring(p, 0, 0.2f, 0.1f, px * 1.2f, 1.0f));
        std::vector<P> flame = {
            {-0.14f, -0.47f}, {0.14f, -0.47f}, {0.05f, -0.75f}, {0, -0.95f}, {-0.05f, -0.75f}};
        if (InPolygon(p, flame)) v = 1.0f;
        return v;
      },
      // 4 crescent moon
      [](P p, [[maybe_unused]] float px) {
        // A disc with a second, shifted disc cut out of it. The brightness peaks near the left
        // limb, at (-0.4, 0).
        bool in = Len(p.x, p.y) <= 0.78f && Len(p.x - 0.34f, p.y - 0.16f) > 0.66f;
        return in ? 0.55f + 0.45f * std::clamp(1 - Len(p.x + 0.4f, p.y), 0.0f, 1.0f) : 0.0f;
      },
      // 5 Orion
      [](P p, [[maybe_unused]] float px) {
        // The number pairs are indices into the star list before them, so reordering the stars
        // means renumbering the lines.
        return Constellation(p,
                             {{-0.45f, 0.75f},
                              {0.35f, 0.68f},
                              {-0.12f, 0.05f},
                              {0.02f, 0.0f},
                              {0.16f, -0.05f},
                              {-0.38f, -0.75f},
                              {0.48f, -0.68f},
                              {-0.05f, 0.9f}},
                             {{0, 7}, {7, 1}, {0, 2}, {1, 4}, {2, 3}, {3, 4}, {2, 5}, {4, 6}},
                             px * 0.9f);
      },
      // 6 Big Dipper
      [](P p, [[maybe_unused]] float px) {
        // The last pair leads back to star 3 and closes the bowl.
        return Constellation(p,
                             {{-0.88f, 0.42f},
                              {-0.5f, 0.3f},
                              {-0.2f, 0.18f},
                              {0.1f, 0.05f},
                              {0.2f, -0.32f},
                              {0.75f, -0.4f},
                              {0.78f, 0.02f}},
                             {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 3}}, px * 0.9f);
      },
      // 7 Cassiopeia
      [](P p, [[maybe_unused]] float px) {
        return Constellation(
            p, {{-0.85f, 0.25f}, {-0.45f, -0.3f}, {0.0f, 0.05f}, {0.42f, -0.35f}, {0.85f, 0.3f}},
            {{0, 1}, {1, 2}, {2, 3}, {3, 4}}, px * 0.9f);
      },
      // 8 the name, two lines
      [](P p, [[maybe_unused]] float px) {
        // The stroke has a floor of 0.055, which px * 1.3 overtakes at small sizes: edge 32 gives
        // px = 0.0625 and a stroke of about 0.081, while edge 64 stays on the floor.
        return std::max(Text(p, "STAR", 0, 0.42f, 0.55f, std::max(0.055f, px * 1.3f), 1.0f),
                        Text(p, "VANE", 0, -0.42f, 0.55f, std::max(0.055f, px * 1.3f), 1.0f));
      },
      // 9 five-pointed star
      [](P p, [[maybe_unused]] float px) {
        auto poly = StarPolygon(0, -0.05f, 0.95f, 0.4f, 5, 0);
        if (!InPolygon(p, poly)) return 0.0f;
        // Uses the same centre as the polygon, so the brightness falls evenly from 1 there towards
        // the tips.
        return 0.45f + 0.55f * (1 - std::clamp(Len(p.x, p.y + 0.05f), 0.0f, 1.0f));
      },
      // 10 heart
      [](P p, [[maybe_unused]] float px) {
        float x = p.x * 1.15f, y = p.y * 1.15f + 0.15f;
        float k = x * x + y * y - 0.6f;
        // Inside of the implicit curve (x^2 + y^2 - 0.6)^3 = x^2 y^3. The scaling above shrinks
        // the shape and the added 0.15 moves it down by about 0.13.
        return k * k * k - x * x * y * y * y <= 0 ? 0.7f : 0.0f;
      },
      // 11 atom
      [](P p, [[maybe_unused]] float px) {
        float v = Disc(p, 0, 0, 0.16f, 1.0f);
        for (int k = 0; k < 3; ++k)
          v = std::max(v, EllipseRing(p, 0, 0, 0.9f, 0.3f, k * kPi / 3, px * 0.9f, 0.7f));
        for (int k = 0; k < 3; ++k) {
          float a = k * kPi / 3, t = 0.7f + k * 2.1f;
          // A point on the unturned ellipse, then turned by a like the outline, so the electron
          // sits on its own orbit.
          float ex = 0.9f * std::cos(t), ey = 0.3f * std::sin(t);
          v = std::max(v, Disc(p, ex * std::cos(a) - ey * std::sin(a),
                               ex * std::sin(a) + ey * std::cos(a), 0.07f, 1.0f));
        }
        return v;
      },
      // 12 sun with rays
      [](P p, [[maybe_unused]] float px) {
        float r = Len(p.x, p.y), a = std::atan2(p.y, p.x);
        if (r <= 0.42f) return 0.6f + 0.4f * (1 - r / 0.42f);
        // Angle to the nearest multiple of 30 degrees times the radius, close to the sideways
        // distance from the ray's axis; a ray therefore keeps its width along its length.
        float ray = std::fabs(std::remainder(a, 2 * kPi / 12)) * r;
        return (r > 0.52f &&
                r < (std::fmod(std::floor((a + kPi) / (2 * kPi / 12)), 2.0f) ? 0.78f : 0.95f) &&
                ray < std::max(0.045f, px))
                   ? 0.9f
                   : 0.0f;
      },
      // 13 satellite
      [](P p, [[maybe_unused]] float px) {
        float v = 0;
        if (std::fabs(p.x) < 0.16f && std::fabs(p.y) < 0.24f) v = 0.8f;
        for (int s = -1; s <= 1; s += 2) {
          // Mirroring x lets one panel test serve both sides.
          float x = p.x * s;
          if (x > 0.24f && x < 0.92f && std::fabs(p.y) < 0.2f) {
            // The panel is 0.68 wide, so lines every 0.17 divide it into exactly four cells.
            bool grid = std::fabs(std::remainder(x - 0.24f, 0.17f)) < px * 0.7f ||
                        std::fabs(p.y) > 0.2f - px * 1.2f;
            v = grid ? 0.9f : 0.4f;
          }
          v = std::max(v, Segment(p, {0.16f * s, 0}, {0.24f * s, 0}, px, 0.7f));
        }
        v = std::max(v, EllipseRing(p, 0, 0.42f, 0.2f, 0.07f, 0, px, 1.0f));
        v = std::max(v, Segment(p, {0, 0.24f}, {0, 0.42f}, px, 0.7f));
        return v;
      },
      // 14 flying saucer
      [](P p, [[maybe_unused]] float px) {
        float v = 0;
        if (Len(p.x / 0.9f, (p.y + 0.05f) / 0.2f) <= 1) v = 0.6f;
        // Assigned rather than combined with max, so the dimmer dome replaces the hull where both
        // cover the point.
        if (p.y > 0 && Len(p.x / 0.38f, (p.y - 0.02f) / 0.38f) <= 1) v = 0.4f;
        for (int k = -2; k <= 2; ++k) v = std::max(v, Disc(p, k * 0.3f, -0.07f, 0.05f, 1.0f));
        for (int k = -1; k <= 1; ++k)
          v = std::max(v, Segment(p, {k * 0.2f, -0.22f}, {k * 0.45f, -0.75f}, px * 0.8f, 0.35f));
        return v;
      },
      // 15 earth and moon
      [](P p, [[maybe_unused]] float px) {
        float v = Disc(p, -0.15f, 0, 0.42f, 0.55f);
        // The test on v keeps the land inside the planet's disc.
        if (v > 0 && std::sin(p.x * 9 + std::sin(p.y * 7) * 2) > 0.3f) v = 0.85f;
        // Equal half-axes make this a circle. The moon's centre lies about 0.75 from the planet's,
        // close enough to 0.78 for its disc to cover the orbit line.
        v = std::max(v, EllipseRing(p, -0.15f, 0, 0.78f, 0.78f, 0, px * 0.7f, 0.3f));
        v = std::max(v, Disc(p, 0.5f, 0.38f, 0.12f, 0.9f));
        return v;
      },
      // 16 shooting star
      [](P p, [[maybe_unused]] float px) {
        auto poly = StarPolygon(0.45f, 0.4f, 0.38f, 0.16f, 5, 0.3f);
        float v = InPolygon(p, poly) ? 1.0f : 0.0f;
        for (int k = -1; k <= 1; ++k) {
          // The outer two trails start beside the middle one, end 0.2 further right and are drawn
          // at 0.4 instead of 0.5.
          P a{0.2f, 0.22f + k * 0.12f}, b{-0.9f + std::abs(k) * 0.2f, -0.7f + k * 0.12f};
          v = std::max(v, Segment(p, a, b, px * 0.9f, 0.5f - 0.1f * std::abs(k)));
        }
        return v;
      },
      // 17 black hole with its accretion disc
      [](P p, [[maybe_unused]] float px) {
        float r = Len(p.x, p.y);
        // Returning before the accretion disc is drawn keeps the hole black, although the disc's
        // ellipse passes over it.
        if (r < 0.28f) return 0.0f;
        float v = Ring(p, 0, 0, 0.32f, std::max(px, 0.03f), 1.0f);
        float k = Len(p.x / 0.95f, p.y / 0.26f);
        if (k > 0.45f && k < 1.0f && !(r < 0.3f && p.y > 0))
          v = std::max(v, 0.35f + 0.5f * (1 - k));
        return v;
      },
      // 18 spiral line
      [](P p, [[maybe_unused]] float px) {
        float r = Len(p.x, p.y), a = std::atan2(p.y, p.x);
        if (r > 0.95f) return 0.0f;
        // A whole number on the line. The jump of atan2 changes the value by exactly one turn,
        // which the distance to the nearest whole number does not notice. Multiplying by 0.95 / 3,
        // the spacing of the windings, turns that distance back into picture units.
        float turns = (r / 0.95f) * 3.0f - a / (2 * kPi);
        float d = std::fabs(turns - std::round(turns)) * 0.95f / 3.0f;
        return d < std::max(px * 0.9f, 0.03f) ? 0.5f + 0.5f * r : 0.0f;
      },
      // 19 infinity
      [](P p, [[maybe_unused]] float px) {
        float best = 9;
        // Nearest of 400 points on a lemniscate. Neighbouring points are at most about 0.014
        // apart, far less than the half-width of 0.07, so the line shows no gaps.
        for (int i = 0; i < 400; ++i) {
          float t = i * 2 * kPi / 400, s = std::sin(t), c = std::cos(t), den = 1 + s * s;
          best = std::min(best, Len(p.x - 0.9f * c / den, p.y - 0.9f * s * c / den));
        }
        return best < std::max(0.07f, px * 1.2f) ? 0.9f : 0.0f;
      },
      // 20 smiling face
      [](P p, [[maybe_unused]] float px) {
        float v = Ring(p, 0, 0, 0.85f, std::max(px, 0.04f), 1.0f);
        v = std::max(v, Disc(p, -0.3f, 0.25f, 0.11f, 1.0f));
        v = std::max(v, Disc(p, 0.3f, 0.25f, 0.11f, 1.0f));
        float r = Len(p.x, p.y - 0.1f);
        // The mouth is the part of a circle around (0, 0.1) that lies below y = -0.05.
        if (p.y < -0.05f && std::fabs(r - 0.52f) < std::max(px, 0.045f)) v = 1.0f;
        return v;
      },
      // 21 Southern Cross
      [](P p, [[maybe_unused]] float px) {
        return Constellation(
            p, {{0.05f, 0.82f}, {-0.05f, -0.82f}, {-0.55f, 0.1f}, {0.6f, 0.22f}, {0.22f, -0.2f}},
            {{0, 1}, {2, 3}}, px * 0.9f);
      },
      // 22 snowflake
      [](P p, [[maybe_unused]] float px) {
        float r = Len(p.x, p.y), a = std::atan2(p.y, p.x);
        // Folds the plane into one 60 degree sector centred on an arm, and the absolute value of y
        // folds that in half, so the tests below draw all six arms and both sides of each.
        float sector = std::remainder(a, kPi / 3);
        float x = r * std::cos(sector), y = std::fabs(r * std::sin(sector));
        float w = std::max(px * 0.9f, 0.04f);
        float v = (x < 0.9f && y < w) ? 0.9f : 0.0f;
        for (float b : {0.35f, 0.6f}) {
          // Branches shorten outwards: 0.21 long at 0.35 and 0.14 at 0.6.
          float bx = x - b, len = 0.28f * (1.1f - b);
          if (bx > 0 && bx < len && std::fabs(y - bx * 0.9f) < w) v = 0.8f;
        }
        return std::max(v, Disc(p, 0, 0, 0.12f, 1.0f));
      },
      // 23 solar system
      [](P p, [[maybe_unused]] float px) {
        float v = Disc(p, 0, 0, 0.16f, 1.0f);
        const float orbits[3] = {0.34f, 0.58f, 0.85f}, angles[3] = {0.6f, 2.6f, 4.4f};
        for (int k = 0; k < 3; ++k) {
          v = std::max(v, Ring(p, 0, 0, orbits[k], px * 0.6f, 0.3f));
          v = std::max(v, Disc(p, orbits[k] * std::cos(angles[k]), orbits[k] * std::sin(angles[k]),
                               0.06f + 0.02f * k, 0.9f));
        }
        return v;
      },
      // 24 asteroid
      [](P p, [[maybe_unused]] float px) {
        float a = std::atan2(p.y, p.x), r = Len(p.x, p.y);
        // The sines use whole multiples of the angle, so the outline closes without a step where
        // atan2 wraps.
        float edge = 0.72f + 0.08f * std::sin(a * 3 + 1) + 0.05f * std::sin(a * 7 + 2) +
                     0.03f * std::sin(a * 13);
        if (r > edge) return 0.0f;
        // Shading rises towards the upper left, as if lit from there.
        float v = 0.45f + 0.3f * (p.x * -0.5f + p.y * 0.5f + 0.5f);
        const P craters[4] = {{-0.25f, 0.2f}, {0.3f, -0.1f}, {0.0f, -0.4f}, {0.25f, 0.35f}};
        const float radii[4] = {0.16f, 0.12f, 0.1f, 0.07f};
        for (int k = 0; k < 4; ++k)
          if (std::fabs(Len(p.x - craters[k].x, p.y - craters[k].y) - radii[k]) <
              std::max(px, 0.03f))
            v = 1.0f;
        return std::min(1.0f, v);
      },
      // 25 elliptical galaxy
      [](P p, [[maybe_unused]] float px) {
        float x = p.x * 0.8f + p.y * 0.6f, y = -p.x * 0.6f + p.y * 0.8f;
        float k = Len(x / 0.9f, y / 0.45f);
        float v = std::exp(-k * k * 2.2f);
        // The cut falls at k of about 0.86, which leaves an ellipse with half-axes near 0.77 and
        // 0.38.
        return v > 0.2f ? v : 0.0f;
      },
      // 26 moon and star
      [](P p, [[maybe_unused]] float px) {
        bool moon = Len(p.x + 0.2f, p.y) <= 0.72f && Len(p.x - 0.1f, p.y - 0.08f) > 0.6f;
        auto poly = StarPolygon(0.42f, 0.06f, 0.22f, 0.09f, 5, 0.2f);
        return moon ? 0.75f : (InPolygon(p, poly) ? 1.0f : 0.0f);
      },
      // 27 (last picture; the scene never shows the last one) a ring of stars
      [](P p, [[maybe_unused]] float px) {
        float v = 0;
        for (int k = 0; k < 12; ++k)
          v = std::max(v, Disc(p, 0.75f * std::cos(k * kPi / 6), 0.75f * std::sin(k * kPi / 6),
                               0.09f, 1.0f));
        return v;
      },
  };
  return pictures;
}

}  // namespace

int SpritePictureCount() { return static_cast<int>(Pictures().size()); }

// index must lie in 0 .. SpritePictureCount() - 1, and edge must be positive because the pixel
// width is derived from it.
std::vector<uint8_t> SpritePicture(int index, int edge) {
  const Picture& pic = Pictures()[index];
  const int ss = 4;
  const float px = 2.0f / edge;
  std::vector<uint8_t> out(static_cast<size_t>(edge) * edge, 0);
  for (int y = 0; y < edge; ++y)
    for (int x = 0; x < edge; ++x) {
      float sum = 0;
      // Counts the samples with any brightness; a pixel needs at least 8 of 16 to become a star.
      int covered = 0;
      for (int sy = 0; sy < ss; ++sy)
        for (int sx = 0; sx < ss; ++sx) {
          // Sample centres within the pixel; y is flipped so that row 0 is the top of the picture.
          P p{-1 + (x + (sx + 0.5f) / ss) * px, 1 - (y + (sy + 0.5f) / ss) * px};
          float v = pic(p, px);
          sum += v;
          covered += v > 0;
        }
      // A star where most of the pixel is covered; its grey level is the mean brightness there.
      if (covered * 2 < ss * ss) continue;
      float level = 0.85f * sum / covered;  // picture stars overlap: keep them off pure white
      // Rounds to 16 levels. Full brightness gives 0.85 * 15 = 12.75, so 13, stored as 208; a line
      // at 0.3 gives 3.8, so 4, stored as 64. That is also the floor applied below, which stops a
      // covered pixel from becoming 0, the value for no star.
      int v = static_cast<int>(std::lround(std::clamp(level, 0.0f, 1.0f) * 15.0f)) * 16;
      // Stored mirrored left to right: the saver's camera looks from +z towards the origin, so
      // picture column 0 appears at the right of the screen.
      out[static_cast<size_t>(y) * edge + (edge - 1 - x)] = static_cast<uint8_t>(std::max(v, 64));
    }
  return out;
}

std::vector<uint8_t> SpriteSetFile(int edge) {
  const int count = SpritePictureCount();
  // The header holds the count and the edge in one byte each, so edge must not exceed 255.
  std::vector<uint8_t> file = {static_cast<uint8_t>(count), 0, static_cast<uint8_t>(edge), 0};
  std::vector<std::vector<uint8_t>> pictures(count);
  // Each call writes only its own, already allocated slot, so the order in which pictures finish
  // does not matter; the loop below fixes their order in the file.
  ParallelFor(count, [&](int i) { pictures[i] = SpritePicture(i, edge); });
  for (const auto& pic : pictures) file.insert(file.end(), pic.begin(), pic.end());
  return file;
}
