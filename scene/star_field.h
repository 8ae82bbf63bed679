// star_field.h - the star table: one record per star, up to 128 x 128 stars.
// Positions are in picture units: x grows to the right in pixel columns, y downwards in pixel
// rows, z towards the viewer; a star is drawn at (x - E/2, E/2 - y, z).
#pragma once

constexpr int kStarCapacity = 128 * 128;

struct Star {
  float x, y, z;
  float vx, vy, vz;  // drift velocity; vx is also a picture star's flying speed
  float brightness;  // grey level 0..1
  float alpha;
};

struct StarTable {
  Star stars[kStarCapacity];
  int count = 0;  // E x E of the sprite set
};

// Puts the first count stars on a loose shell around the origin (x, z, y drawn in that order,
// each rand x 1000 / 32768 - 500, the band -200..200 spread five times), brightness 0,
// alpha 0.9, no velocity.
void PlaceStars(StarTable& table, int count);
// Gives stars 0 .. n - 1 a random velocity of -50..49 per axis (vx at least about 5 away from 0).
void BurstStars(StarTable& table, int n);
// count times: swaps two stars drawn at random.
void ShuffleStars(StarTable& table);
