// ModelOBJ.dmi loaded by the real container from the install folder's PlugIns: an OBJ file
// becomes an SKorMODEL whose arrays the holder releases with ::operator delete.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "KorPlugInC.h"
#include "sv_test_paths.h"

namespace {

// Opened in binary mode so that the bytes on disk are exactly those of the text. The path is
// returned even if the file could not be created; the failure then shows in the caller's check of
// the load.
std::string WriteTemp(const char* name, const std::string& text) {
  const std::string path = svtest::RunPath(name);
  FILE* file = fopen(path.c_str(), "wb");
  if (file) {
    fwrite(text.data(), 1, text.size(), file);
    fclose(file);
  }
  return path;
}

// The holder's release, as the engine's model does it.
void Release(SKorMODEL* m) {
  // The counts decide what is freed, not the pointers, so a model must have been filled by a load
  // before it comes here. Zeroing the counts afterwards makes a second call do nothing.
  if (m->faceCount) ::operator delete(m->faces);
  if (m->auxCount2) ::operator delete(m->aux2);
  if (m->normalCount) ::operator delete(m->normals);
  if (m->auxCount1) ::operator delete(m->aux1);
  if (m->vertexCount) ::operator delete(m->vertices);
  m->vertexCount = m->normalCount = m->faceCount = m->auxCount1 = m->auxCount2 = 0;
}

class ModelImport : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(KORPIC_OK, models.SearchAndAttach(svtest::DistPath("PlugIns").c_str()));
    ASSERT_EQ(1, models.count);
    memset(&model, 0xCD, sizeof model);  // the plug-in sets every field
  }
  uint32_t Load(const std::string& path) {
    // The container takes a writable string, so it gets a terminated copy and the caller's path
    // stays unchanged.
    std::vector<char> buffer(path.begin(), path.end());
    buffer.push_back('\0');
    return models.LoadFromFile(buffer.data(), &model);
  }
  CKorPIC_IMI models;
  SKorMODEL model;
};

TEST_F(ModelImport, CubeWithNormalsAndTexcoords) {
  std::string obj = "o cube\n";
  // The bits of i are x, y and z: i = 5 writes 1 0 1, which is OBJ vertex 6.
  for (int i = 0; i < 8; ++i)
    obj += "v " + std::to_string(i & 1) + " " + std::to_string((i >> 1) & 1) + " " +
           std::to_string((i >> 2) & 1) + "\n";
  obj +=
      "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
      "vn 0 0 -1\nvn 0 0 1\nvn 0 -1 0\nvn 0 1 0\nvn -1 0 0\nvn 1 0 0\n"
      "f 1/1/1 3/2/1 4/3/1 2/4/1\nf 5/1/2 6/2/2 8/3/2 7/4/2\nf 1/1/3 2/2/3 6/3/3 5/4/3\n"
      "f 3/1/4 7/2/4 8/3/4 4/4/4\nf 1/1/5 5/2/5 7/3/5 3/4/5\nf 2/1/6 4/2/6 8/3/6 6/4/6\n";
  ASSERT_EQ(KORPIC_OK, Load(WriteTemp("CUBE.OBJ", obj)));
  EXPECT_EQ(8u, model.vertexCount);
  EXPECT_EQ(6u, model.normalCount);
  // Six quads, each split into two triangles.
  EXPECT_EQ(12u, model.faceCount);
  EXPECT_EQ(4u, model.auxCount1);
  EXPECT_EQ(0u, model.auxCount2);
  EXPECT_EQ(nullptr, model.aux2);
  // Vertex 8 is (1, 1, 1); the second triangle of the +z side is 5, 8, 7 with normal 2.
  EXPECT_EQ(1.0f, model.vertices[7 * 3 + 2]);
  // Each f line yields two triangles, so faces 2 and 3 come from the second one. Its corners 5 6 8
  // 7 fan into 5, 6, 8 and 5, 8, 7; counted from zero, the latter is 4, 7, 6.
  const SKorFACE& face = model.faces[3];
  EXPECT_EQ(4u, face.vertex[0]);
  EXPECT_EQ(7u, face.vertex[1]);
  EXPECT_EQ(6u, face.vertex[2]);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(1u, face.normal[k]);
    EXPECT_LT(face.vertex[k], model.vertexCount);
  }
  EXPECT_EQ(1.0f, model.normals[face.normal[0] * 3 + 2]);
  const float* uv = static_cast<const float*>(model.aux1);
  // The triangle's second corner is 8/3, so its texture coordinate has index 2, which is (1, 1).
  EXPECT_EQ(1.0f, uv[face.extra[1] * 2 + 1]);
  // Comes last because the checks above read the arrays. The fixture frees nothing itself.
  Release(&model);
}

TEST_F(ModelImport, DamagedOrMissingFilesFail) {
  // The face names vertices 2 and 3, but only one exists.
  EXPECT_EQ(KORPIC_ERR_EXECUTE, Load(WriteTemp("broken.obj", "v 0 0 0\nf 1 2 3\n")));
  EXPECT_EQ(0u, model.vertexCount);  // nothing is left to release
  EXPECT_EQ(nullptr, model.vertices);
  EXPECT_EQ(KORPIC_ERR_EXECUTE, Load(svtest::RunPath("no_such_model.obj")));
  // No importer takes this extension, which gives a different code from a file that an importer
  // tried and failed to read.
  EXPECT_EQ(KORPIC_ERR_UNSUPPORTED, Load("ship.3ds"));
}

TEST_F(ModelImport, ImageImportersOfTheSameFolderAreNotModelImporters) {
  CKorPIC_IPI images;
  ASSERT_EQ(KORPIC_OK, images.SearchAndAttach(svtest::DistPath("PlugIns").c_str()));
  EXPECT_EQ(1, images.count);
  EXPECT_FALSE(models.isSupport("sky.png"));
  EXPECT_TRUE(models.isSupport("ship.OBJ"));
}

}  // namespace
