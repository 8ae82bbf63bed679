// The Wavefront OBJ reader: triangles, fanned polygons, index forms, generated normals and the
// refusal of damaged text.
#include <gtest/gtest.h>

#include <string>

#include "obj_reader.h"

namespace {

// The length is passed along, so a zero byte inside the text does not end it.
bool Read(const std::string& text, ObjModel* model) {
  return ReadObj(text.data(), text.size(), model);
}

TEST(ObjReader, QuadWithNormalsAndTexcoordsBecomesTwoTriangles) {
  ObjModel m;
  // Besides the quad, the text holds things the reader must accept without effect on the counts: a
  // comment ending in CR LF, a fourth number on a vertex, and group, material and smoothing lines.
  ASSERT_TRUE(
      Read("# a quad\r\n"
           "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0 1.0\n"
           "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
           "vn 0 0 1\n"
           "g side\nusemtl grey\ns off\n"
           "f 1/1/1 2/2/1 3/3/1 4/4/1\n",
           &m));
  // Four vertices of three floats; the 1.0 after the last one is not stored.
  ASSERT_EQ(12u, m.positions.size());
  EXPECT_EQ(1.0f, m.positions[9 + 1]);
  ASSERT_EQ(3u, m.normals.size());
  ASSERT_EQ(8u, m.texcoords.size());
  ASSERT_EQ(2u, m.faces.size());
  // The polygon is fanned from its first corner, so corner 0 is in both triangles.
  const uint32_t corners[2][3] = {{0, 1, 2}, {0, 2, 3}};
  for (int f = 0; f < 2; ++f) {
    // Both triangles of the quad carry tag 0, while the third f line of the next test gets tag 2.
    EXPECT_EQ(0u, m.faces[f].tag0);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(corners[f][i], m.faces[f].vertex[i]);
      EXPECT_EQ(0u, m.faces[f].normal[i]);
      EXPECT_EQ(corners[f][i], m.faces[f].extra[i]);
    }
  }
}

TEST(ObjReader, CornersWithoutNormalsGetTheFlatNormal) {
  ObjModel m;
  ASSERT_TRUE(
      Read("v 0 0 0\nv 2 0 0\nv 0 0 -2\nvn 1 0 0\n"
           "f 1 2 3\nf 1//1 2//1 3//1\nf -3/ -2/ -1/\n",
           &m));
  ASSERT_EQ(3u, m.faces.size());
  // Face 1 has its own normal; faces 0 and 2 get generated ones: (2,0,0) x (0,0,-2) = (0,4,0).
  ASSERT_EQ(9u, m.normals.size());
  // Index 0 is the file's own vn, and generated normals follow it in face order: face 0 gets 1 and
  // face 2 gets 2.
  EXPECT_EQ(1u, m.faces[0].normal[0]);
  EXPECT_EQ(0u, m.faces[1].normal[2]);
  EXPECT_EQ(2u, m.faces[2].normal[1]);
  EXPECT_EQ(0.0f, m.normals[3]);
  // The cross product (0, 4, 0) is stored at unit length.
  EXPECT_EQ(1.0f, m.normals[4]);
  EXPECT_EQ(0.0f, m.normals[5]);
  EXPECT_EQ(2u, m.faces[2].tag0);
  EXPECT_EQ(KOR_OBJ_NO_INDEX, m.faces[0].extra[0]);
}

TEST(ObjReader, NegativeIndicesCountBackFromTheLatestElement) {
  ObjModel m;
  // Negative indices resolve against the vertices read so far. The second face sees four, so -4 -1
  // -2 become 0, 3, 2, while -3 in the first face, which saw three, is also vertex 0.
  ASSERT_TRUE(Read("v 0 0 0\nv 1 0 0\nv 0 1 0\nf -3 -2 -1\nv 5 5 5\nf -4 -1 -2\n", &m));
  ASSERT_EQ(2u, m.faces.size());
  EXPECT_EQ(0u, m.faces[1].vertex[0]);
  EXPECT_EQ(3u, m.faces[1].vertex[1]);
  EXPECT_EQ(2u, m.faces[1].vertex[2]);
}

TEST(ObjReader, EmptyTextIsAnEmptyModel) {
  ObjModel m;
  ASSERT_TRUE(Read("", &m));
  EXPECT_TRUE(m.faces.empty());
  EXPECT_TRUE(m.positions.empty());
}

TEST(ObjReader, RefusesDamagedText) {
  // Each text is meant to fail for one reason. In the -4 case, three vertices put the index one
  // before the start; the two twenty-digit indices do not fit even a 64-bit long.
  const char* cases[] = {
      "v 0 0 0\nv 1 0 0\nf 1 2 3\n",                               // vertex 3 missing
      "v 0 0 0\nv 1 0 0\nv 1 1 1\nf 1 2\n",                        // two corners
      "v 0 0 0\nv 1 0 0\nv 1 1 1\nf 0 1 2\n",                      // index 0
      "v 0 0 0\nv 1 0 0\nv 1 1 1\nf 1 2 -4\n",                     // before the first vertex
      "v 0 0\n",                                                   // short vertex
      "v 0 0 nan\n",                                               // not finite
      "v 1e99 0 0\n",                                              // not a float
      "v 0 0 0\nv 1 0 0\nv 1 1 1\nf 1/5 2 3\n",                    // texture coordinate missing
      "v 0 0 0\nv 1 0 0\nv 1 1 1\nf 1//2 2 3\n",                   // normal missing
      "v 0 0 0\nv 1 0 0\nv 1 1 1\nf 1 2 3x\n",                     // junk after an index
      "v 0 0 0\nv 1 0 0\nv 1 1 1\nf 1 2 -99999999999999999999\n",  // below the long range
      "v 0 0 0\nv 1 0 0\nv 1 1 1\nf 1 2 99999999999999999999\n",   // above it
  };
  for (const char* text : cases) {
    ObjModel m;
    EXPECT_FALSE(Read(text, &m)) << text;
  }
  ObjModel m;
  // The explicit length of 17 (8 + 1 + 8) keeps the zero byte and what follows; without it the
  // string would end after the first line, a valid vertex.
  EXPECT_FALSE(Read(std::string("v 0 0 0\n\0v 1 1 1\n", 17), &m));  // binary
}

TEST(ObjReader, StopsAtTheElementLimit) {
  std::string text;
  // Each vertex line is eight characters long, so the text is built without reallocating.
  text.reserve(static_cast<size_t>(KOR_OBJ_MAX_ELEMENTS + 1) * 8);
  // The <= writes one vertex more than the limit.
  for (uint32_t i = 0; i <= KOR_OBJ_MAX_ELEMENTS; ++i) text += "v 0 0 0\n";
  ObjModel m;
  EXPECT_FALSE(Read(text, &m));
}

}  // namespace
