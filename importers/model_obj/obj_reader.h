// obj_reader.h - reads Wavefront OBJ text into triangles: positions ("v"), normals ("vn"),
// texture coordinates ("vt") and faces ("f", polygons fanned from their first corner).
// Platform-free. Corners without a normal get the flat normal of their triangle, appended to
// the normals, so every face indexes a real normal.
// Limits: at most KOR_OBJ_MAX_ELEMENTS of each kind (positions, normals with the generated ones,
// texture coordinates, triangles), so a file can never make the reader hold more than about
// 150 MiB; larger or damaged files (bad numbers, indices out of range, faces with fewer than
// three corners) are refused.
#ifndef KOR_OBJ_READER_H
#define KOR_OBJ_READER_H

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "KorPlugInContract.h"

#define KOR_OBJ_MAX_ELEMENTS (2u * 1024u * 1024u)
#define KOR_OBJ_MAX_FILE_BYTES (64u * 1024u * 1024u)
#define KOR_OBJ_NO_INDEX 0xFFFFFFFFu  // SKorFACE::extra of a corner without texture coordinates

struct ObjModel {
  std::vector<float> positions;  // x, y, z per vertex
  std::vector<float> normals;    // x, y, z per normal
  std::vector<float> texcoords;  // u, v per texture coordinate
  std::vector<SKorFACE> faces;   // vertex, normal and (in extra) texture-coordinate indices;
                                 // tag0 = the polygon's number in the file, tag1 = 0
};

// Parses `size` bytes of OBJ text. False for damaged text or beyond the limits.
bool ReadObj(const char* text, size_t size, ObjModel* model);

#endif  // KOR_OBJ_READER_H
