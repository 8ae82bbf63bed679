// star_field.cpp - placing, bursting and shuffling the stars.
#include "star_field.h"

#include <utility>

#include "scene_random.h"

namespace {
float ShellCoordinate() {
  float v = static_cast<float>(SceneRandScaled(1000) - 500);
  // A draw of 600 gives 100 and becomes 500, while 750 gives 250 and stays; 0 remains 0.
  if (v > -200 && v < 200) v *= 5;
  return v;
}
}  // namespace

void PlaceStars(StarTable& table, int count) {
  if (count < 0) count = 0;
  if (count > kStarCapacity) count = kStarCapacity;
  table.count = count;
  for (int k = 0; k < count; ++k) {
    Star& s = table.stars[k];
    s.x = ShellCoordinate();
    // z is drawn before y; swapping them changes the layout a given seed produces.
    s.z = ShellCoordinate();
    s.y = ShellCoordinate();
    s.vx = s.vy = s.vz = 0;
    s.brightness = 0;
    s.alpha = 0.9f;
  }
}

void BurstStars(StarTable& table, int n) {
  for (int k = 0; k < n && k < table.count; ++k) {
    Star& s = table.stars[k];
    s.vx = static_cast<float>(SceneRandScaled(100) - 50);
    s.vy = static_cast<float>(SceneRandScaled(100) - 50);
    s.vz = static_cast<float>(SceneRandScaled(100) - 50);
    // Here 4 becomes 12 and 1 becomes 3, but 0 stays 0.
    if (s.vx > -5 && s.vx < 5) s.vx *= 3;
  }
}

void ShuffleStars(StarTable& table) {
  for (int k = 0; k < table.count; ++k) {
    int i = SceneRandScaled(table.count);
    int j = SceneRandScaled(table.count);
    // Whole records move, velocity included, so burst stars spread over the table; i may equal j,
    // which changes nothing.
    std::swap(table.stars[i], table.stars[j]);
  }
}
