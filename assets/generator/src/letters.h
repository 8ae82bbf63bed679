// Our own geometric vector letters for the word STARVANE: each letter is a set of strokes
// (polylines) in a box one unit high, measured as a distance so any size stays sharp.
#pragma once
#include <string>
#include <vector>

struct Point2 {
  float x, y;
};
using Stroke = std::vector<Point2>;

struct Glyph {
  float advance;                // width of the letter box
  std::vector<Stroke> strokes;  // y grows upwards, 0 = baseline, 1 = cap height
};

Glyph LetterGlyph(char c);
// Distance from (x, y) to the nearest stroke of `text` set at the origin with `tracking`
// extra space between letters; `width` receives the set width.
float TextDistance(const std::string& text, float tracking, float x, float y,
                   float* width = nullptr);
