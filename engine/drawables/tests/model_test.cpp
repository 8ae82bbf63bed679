// CVL_MODEL and CVL_LIGHT on a real OpenGL device (under Wine, and natively on Mesa), pixels read
// back: where a model lands, what an empty model does to the state, loading through the
// model-import plug-in, and which face the light brightens.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <new>
#include <string>

#include <GL/gl.h>

#include "device_test.h"
#include "sv_test_paths.h"

namespace {

// The mesh of a unit cube around the origin, built as a plug-in builds it (global operator
// new), with one normal per side.
void FillCube(SKorMODEL& mesh) {
  static const float corners[8][3] = {{-.5f, -.5f, -.5f}, {.5f, -.5f, -.5f}, {.5f, .5f, -.5f},
                                      {-.5f, .5f, -.5f},  {-.5f, -.5f, .5f}, {.5f, -.5f, .5f},
                                      {.5f, .5f, .5f},    {-.5f, .5f, .5f}};
  static const float sides[6][3] = {{0, 0, -1}, {0, 0, 1},  {0, -1, 0},
                                    {0, 1, 0},  {-1, 0, 0}, {1, 0, 0}};
  static const uint32_t quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                       {3, 7, 6, 2}, {0, 4, 7, 3}, {1, 2, 6, 5}};
  mesh = SKorMODEL{};
  mesh.vertexCount = 8;
  mesh.normalCount = 6;
  mesh.faceCount = 12;
  mesh.vertices = static_cast<float*>(::operator new(sizeof corners));
  mesh.normals = static_cast<float*>(::operator new(sizeof sides));
  mesh.faces = static_cast<SKorFACE*>(::operator new(12 * sizeof(SKorFACE)));
  std::memcpy(mesh.vertices, corners, sizeof corners);
  std::memcpy(mesh.normals, sides, sizeof sides);
  for (uint32_t s = 0; s < 6; ++s)
    for (uint32_t t = 0; t < 2; ++t) {
      SKorFACE& f = mesh.faces[2 * s + t];
      f = SKorFACE{};
      const uint32_t* q = quads[s];
      const uint32_t tri[2][3] = {{q[0], q[1], q[2]}, {q[0], q[2], q[3]}};
      for (int k = 0; k < 3; ++k) {
        f.vertex[k] = tri[t][k];
        f.normal[k] = s;
      }
    }
}

const char kCubeObj[] =
    "# unit cube\n"
    "v -0.5 -0.5 -0.5\nv 0.5 -0.5 -0.5\nv 0.5 0.5 -0.5\nv -0.5 0.5 -0.5\n"
    "v -0.5 -0.5 0.5\nv 0.5 -0.5 0.5\nv 0.5 0.5 0.5\nv -0.5 0.5 0.5\n"
    "vn 0 0 -1\nvn 0 0 1\nvn 0 -1 0\nvn 0 1 0\nvn -1 0 0\nvn 1 0 0\n"
    "f 1//1 4//1 3//1\nf 1//1 3//1 2//1\nf 5//2 6//2 7//2\nf 5//2 7//2 8//2\n"
    "f 1//3 2//3 6//3\nf 1//3 6//3 5//3\nf 4//4 8//4 7//4\nf 4//4 7//4 3//4\n"
    "f 1//5 5//5 8//5\nf 1//5 8//5 4//5\nf 2//6 3//6 7//6\nf 2//6 7//6 6//6\n";

class ModelGL : public DeviceOn<VL_MODE_OPENGL> {
 protected:
  ModelGL() : DeviceOn(ViewerOptions()) {}
  CVL_MODEL model;
  CVL_LIGHT light;
  Frame shown;  // the last frame read back
  void TearDown() override {
    model.Create();
    DeviceOn::TearDown();
  }

  // Draws the model at the position in an unlit or lit frame whose model-view is the identity.
  void DrawAndRead(float x, float y, float z, bool lit) {
    gfx.RenderBegin();
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    if (lit) light.Enable();
    model.Render(x, y, z, 0, 0, 0);
    shown = ReadFrame();
    gfx.RenderFinish();
  }
};

TEST_F(ModelGL, PositionZIsNegated) {
  FillCube(model.mesh);
  // At (0, 0, 5) the cube is 5 units in front of the viewer, who looks along -z: centred. Its
  // front face, 4.5 away, spans about +-0.5 / 4.5 / tan(32.5 deg) of the half height.
  DrawAndRead(0, 0, 5, false);
  const int half = static_cast<int>(240 * 0.5 / 4.5 / 0.637);
  EXPECT_GT(shown.At(320, 240).Sum(), 600);
  EXPECT_EQ(shown.LitPixels(320 - half + 3, 240 - half + 3, 320 + half - 3, 240 + half - 3),
            (2 * half - 5) * (2 * half - 5));
  EXPECT_EQ(shown.LitPixels(0, 0, 639, 240 - half - 3), 0);
  // At (0, 0, -5) it would be behind the viewer: nothing.
  DrawAndRead(0, 0, -5, false);
  EXPECT_EQ(shown.LitPixels(0, 0, 639, 479), 0);
  // x and y are not negated: (1.5, 1, 5) lands right of and above the centre.
  DrawAndRead(1.5f, 1.0f, 5, false);
  EXPECT_EQ(shown.At(320, 240).Sum(), 0);
  EXPECT_GT(shown
                .At(320 + static_cast<int>(240 * 1.5 / 5 / 0.637),
                    240 - static_cast<int>(240 * 1.0 / 5 / 0.637))
                .Sum(),
            600);
}

TEST_F(ModelGL, EmptyModelDrawsNothingButSetsMaterialAndBalancesTheStack) {
  gfx.RenderBegin();
  glDisable(GL_COLOR_MATERIAL);
  const GLint depth = StackDepth(GL_MODELVIEW_STACK_DEPTH);
  model.Render(0, 0, 5, 10, 20, 30);
  EXPECT_EQ(StackDepth(GL_MODELVIEW_STACK_DEPTH), depth);
  EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
  GLint colorMaterial = 0;
  glGetIntegerv(GL_COLOR_MATERIAL_PARAMETER, &colorMaterial);
  EXPECT_EQ(colorMaterial, GL_AMBIENT_AND_DIFFUSE);
  GLfloat shininess = 0, emission[4] = {}, specular[4] = {};
  glGetMaterialfv(GL_BACK, GL_SHININESS, &shininess);
  glGetMaterialfv(GL_FRONT, GL_EMISSION, emission);
  glGetMaterialfv(GL_BACK, GL_SPECULAR, specular);
  EXPECT_FLOAT_EQ(shininess, 128.0f);
  EXPECT_FLOAT_EQ(emission[2], 0.1f);
  EXPECT_FLOAT_EQ(emission[0], 0.0f);
  EXPECT_FLOAT_EQ(specular[1], 1.0f);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  shown = ReadFrame();
  gfx.RenderFinish();
  EXPECT_EQ(shown.LitPixels(0, 0, 639, 479), 0);
}

TEST_F(ModelGL, FacesWithIndicesPastTheArraysAreSkipped) {
  FillCube(model.mesh);
  // Faces 0 and 1 are the far side (5.5 away); every other face points one past an array.
  for (uint32_t i = 2; i < 12; ++i) {
    if (i % 2)
      model.mesh.faces[i].vertex[i % 3] = 8;
    else
      model.mesh.faces[i].normal[i % 3] = 6;
  }
  DrawAndRead(0, 0, 5, false);
  const int farHalf = static_cast<int>(240 * 0.5 / 5.5 / 0.637);
  EXPECT_GT(shown.At(320, 240).Sum(), 600);
  EXPECT_EQ(shown.LitPixels(0, 0, 639, 479), shown.LitPixels(320 - farHalf - 2, 240 - farHalf - 2,
                                                             320 + farHalf + 2, 240 + farHalf + 2));
  EXPECT_LT(shown.LitPixels(0, 0, 639, 479), (2 * farHalf + 5) * (2 * farHalf + 5));
}

TEST_F(ModelGL, LightIsBrighterOnTheFaceTowardLightZero) {
  FillCube(model.mesh);
  // LIGHT0 is far below, LIGHT1 (a quarter as bright) far above. A cube above the eye shows
  // its bottom face, one below the eye its top face; rows found from the projection.
  const auto faceRow = [](float cubeY) {
    const float nearEdge = (std::fabs(cubeY) - 0.5f) / 4.5f,
                farEdge = (std::fabs(cubeY) - 0.5f) / 5.5f;
    const float ndc = (nearEdge + farEdge) / 2 / 0.637f;
    return static_cast<int>(240 - (cubeY > 0 ? ndc : -ndc) * 240);
  };
  DrawAndRead(0, 2, 5, true);
  const int bottomFace = shown.At(320, faceRow(2)).Sum();
  DrawAndRead(0, -2, 5, true);
  const int topFace = shown.At(320, faceRow(-2)).Sum();
  EXPECT_GT(bottomFace, topFace + 150) << "bottom " << bottomFace << ", top " << topFace;
  EXPECT_GT(topFace, 0);  // ambient and LIGHT1 still light the top
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING) && glIsEnabled(GL_LIGHT0) && glIsEnabled(GL_LIGHT1));
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  GLfloat position[4] = {};
  glGetLightfv(GL_LIGHT0, GL_POSITION, position);  // eye coordinates: identity model-view
  EXPECT_FLOAT_EQ(position[1], -4000.5f);
  GLfloat ambient[4] = {};
  glGetFloatv(GL_LIGHT_MODEL_AMBIENT, ambient);
  EXPECT_FLOAT_EQ(ambient[0], 0.25f);
}

TEST_F(ModelGL, LoadsAnObjThroughThePlugInAndDrawsIt) {
  const std::string dir = svtest::NewRunFolder("model");
  std::ofstream(OnDisk(dir + "\\cube.obj"), std::ios::binary) << kCubeObj;
  char path[260];
  std::snprintf(path, sizeof path, "%s\\cube.obj", dir.c_str());
  ASSERT_EQ(model.Load(path), 0u) << "is the OBJ model-import plug-in in " << SV_DIST_DIR
                                  << "/PlugIns?";
  EXPECT_EQ(model.mesh.vertexCount, 8u);
  EXPECT_EQ(model.mesh.faceCount, 12u);
  DrawAndRead(0, 0, 5, false);
  const int half = static_cast<int>(240 * 0.5 / 4.5 / 0.637);
  EXPECT_EQ(shown.LitPixels(320 - half + 3, 240 - half + 3, 320 + half - 3, 240 + half - 3),
            (2 * half - 5) * (2 * half - 5));
  EXPECT_EQ(shown.LitPixels(0, 0, 639, 240 - half - 3), 0);
  // Loading again releases the first arrays (ASan-free here; the counts tell).
  ASSERT_EQ(model.Load(path), 0u);
  EXPECT_EQ(model.mesh.faceCount, 12u);
}

TEST_F(ModelGL, LoadFailuresLeaveTheModelAsItWas) {
  const std::string dir = svtest::NewRunFolder("model");
  std::ofstream(OnDisk(dir + "\\cube.xyz"), std::ios::binary) << kCubeObj;
  char unknown[260], missing[260];
  std::snprintf(unknown, sizeof unknown, "%s\\cube.xyz", dir.c_str());
  std::snprintf(missing, sizeof missing, "%s\\missing.obj", dir.c_str());
  FillCube(model.mesh);
  const float* vertices = model.mesh.vertices;
  EXPECT_EQ(model.Load(unknown), 1u);
  EXPECT_EQ(model.Load(missing), 1u);
  EXPECT_EQ(model.mesh.vertices, vertices);
  EXPECT_EQ(model.mesh.faceCount, 12u);
  model.Create();
  EXPECT_EQ(model.mesh.faceCount + model.mesh.vertexCount + model.mesh.normalCount, 0u);
  model.Create();  // an empty model releases nothing
}

}  // namespace
