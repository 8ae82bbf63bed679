// The sprite sets: stacks of square grey-level pictures that the star field forms, one star per
// non-black pixel. Values are multiples of 16 (the scene keeps only the upper four bits), 0 means
// no star.
#pragma once
#include <cstdint>
#include <vector>

// Number of pictures in every set. The scene shows indices 0 .. count - 2.
int SpritePictureCount();
// Picture `index` at edge length `edge` (row by row from the top, one byte per pixel), mirrored
// left to right as the saver's view shows it the right way round.
std::vector<uint8_t> SpritePicture(int index, int edge);
// The whole file: count, 0, edge, 0, then the pictures.
std::vector<uint8_t> SpriteSetFile(int edge);
