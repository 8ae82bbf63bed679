// Vector letters S, T, A, R, V, N, E (the only ones the word needs; others are blank).
#include "letters.h"

#include <cmath>

namespace {

// Describes letters as polylines and measures how far a point is from them. Arc flattens curves
// into short segments, with angles in degrees and anticlockwise as y grows upwards, so one segment
// test serves every shape. TextDistance moves a pen along the text and shifts the point into each
// letter's own box.
Stroke Arc(float cx, float cy, float rx, float ry, float from, float to, int steps = 24) {
  Stroke s;
  for (int i = 0; i <= steps; ++i) {
    float a = (from + (to - from) * i / steps) * 3.14159265f / 180.0f;
    s.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
  return s;
}

// Points are simply appended, so a straight segment links the two ends. In S both arcs meet at (w
// / 2, 0.5); in R these links form the flat edges of the bowl.
Stroke Join(Stroke a, const Stroke& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

float SegmentDistance(Point2 p, Point2 a, Point2 b) {
  float bx = b.x - a.x, by = b.y - a.y, px = p.x - a.x, py = p.y - a.y;
  float len2 = bx * bx + by * by;
  // A segment of zero length, as where joined arcs meet, is treated as a point instead of dividing
  // by zero.
  float t = len2 > 0 ? (px * bx + py * by) / len2 : 0;
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  float dx = px - bx * t, dy = py - by * t;
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

Glyph LetterGlyph(char c) {
  const float w = 0.72f;
  switch (c) {
    case 'S':
      return {w,
              {Join(Arc(w / 2, 0.75f, w / 2, 0.25f, 25, 270),
                    Arc(w / 2, 0.25f, w / 2, 0.25f, 90, -155))}};
    case 'T':
      return {w, {{{0, 1}, {w, 1}}, {{w / 2, 1}, {w / 2, 0}}}};
    case 'A':
      return {0.8f, {{{0, 0}, {0.4f, 1}, {0.8f, 0}}, {{0.17f, 0.36f}, {0.63f, 0.36f}}}};
    case 'R':
      return {w,
              {{{0, 0}, {0, 1}},
               Join(Join({{0, 1}}, Arc(w - 0.25f, 0.75f, 0.25f, 0.25f, 90, -90)), {{0, 0.5f}}),
               {{w - 0.3f, 0.5f}, {w, 0}}}};
    case 'V':
      return {0.8f, {{{0, 1}, {0.4f, 0}, {0.8f, 1}}}};
    case 'N':
      return {w, {{{0, 0}, {0, 1}, {w, 0}, {w, 1}}}};
    case 'E':
      return {0.62f, {{{0.62f, 1}, {0, 1}, {0, 0}, {0.62f, 0}}, {{0, 0.5f}, {0.52f, 0.5f}}}};
    default:
      // No strokes but a normal advance, so an unknown character leaves a gap.
      return {w, {}};
  }
}

float TextDistance(const std::string& text, float tracking, float x, float y, float* width) {
  float best = 1e9f, pen = 0;
  for (char c : text) {
    Glyph g = LetterGlyph(c);
    for (const Stroke& s : g.strokes)
      for (size_t i = 0; i + 1 < s.size(); ++i) {
        float d = SegmentDistance({x - pen, y}, s[i], s[i + 1]);
        if (d < best) best = d;
      }
    pen += g.advance + tracking;
  }
  // Drops the spacing after the last letter: "ST" with tracking 0.1 gives 0.72 + 0.1 + 0.72 =
  // 1.54.
  if (width) *width = pen - tracking;
  return best;
}
