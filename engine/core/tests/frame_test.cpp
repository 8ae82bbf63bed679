// frame_test.cpp - frames, projection and 2D mode on a real device, by pixels and by the
// back ends' own state (Direct3D 9's own in frame_d3d9_test.cpp).
#include <cmath>

#include "device_test.h"

namespace {

using FrameDevice = DeviceTest;

// RenderBegin clears to the colour set; Direct3D packs it as D3DCOLOR_COLORVALUE.
TEST_P(FrameDevice, ClearColourReachesThePixels) {
  struct Case {
    float r, g, b;
    Rgb expected;
  };
  const Case cases[] = {
      {1, 0, 0, {255, 0, 0}},
      {0, 1, 0, {0, 255, 0}},
      {0.5f, 0.25f, 1, {127, 63, 255}},
      {-0.05f, -0.05f, -0.05f, {0, 0, 0}},  // slightly negative: black, not near-white
      {2.0f, -1.0f, 1.5f, {255, 0, 255}},   // each channel clamped on its own
  };
  for (const Case& c : cases) {
    gfx.SetClearColor(c.r, c.g, c.b, 1);
    gfx.RenderBegin();
    const Rgb p = ReadFrame().At(kWidth / 2, kHeight / 2);
    EXPECT_NEAR(p.r, c.expected.r, 1);
    EXPECT_NEAR(p.g, c.expected.g, 1);
    EXPECT_NEAR(p.b, c.expected.b, 1);
    gfx.RenderFinish();
  }
}

// A height of 0 is taken as 1 (aspect and OpenGL viewport); the distances are stored. The
// back ends' own state after it: FrameOpenGL here, FrameDirect3D9 in frame_d3d9_test.cpp.
TEST_P(FrameDevice, SetProjectionWithHeightZero) {
  gfx.SetProjection(200, 0, 2.0f, 500.0f);
  EXPECT_EQ(vlEngine.nearPlane, 2.0f);
  EXPECT_EQ(vlEngine.farPlane, 500.0f);
  gfx.Resize(320, 240);  // keeps the distances
  EXPECT_EQ(vlEngine.nearPlane, 2.0f);
  EXPECT_EQ(vlEngine.farPlane, 500.0f);
}

using FrameOpenGL = DeviceOn<VL_MODE_OPENGL>;

TEST_F(FrameOpenGL, ProjectionOfHeightZero) {
  gfx.SetProjection(200, 0, 2.0f, 500.0f);
  {
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 200);
    EXPECT_EQ(viewport[3], 1);
    GLint selected = 0;
    glGetIntegerv(GL_MATRIX_MODE, &selected);
    EXPECT_EQ(selected, GL_PROJECTION);  // SetProjection leaves it selected
    GLfloat m[16];
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    const float f = 1.0f / std::tan(65.0f * 3.14159265f / 360.0f);
    EXPECT_NEAR(m[0], f / 200.0f, 1e-5f);
    EXPECT_NEAR(m[5], f, 1e-4f);
  }
}

// Two Set2DMode and one RenderFinish leave both OpenGL stacks as they were; 2D mode projects
// the Init size even after Resize, with the origin at the top-left.
TEST_F(FrameOpenGL, TwoDimensionalPassKeepsStacksAndInitSize) {
  GLint modelView = 0, projection = 0, selected = 0;
  glGetIntegerv(GL_MATRIX_MODE, &selected);
  EXPECT_EQ(selected, GL_MODELVIEW);  // Resize leaves the model-view selected
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &modelView);
  glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &projection);

  glEnable(GL_LIGHTING);
  glEnable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  gfx.SetClearColor(0, 0, 0, 1);
  gfx.RenderBegin();
  gfx.Set2DMode();
  gfx.Set2DMode();
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));  // only remembered
  DrawScreenQuad2D(10, 20, 30, 40);
  const Frame frame = ReadFrame();
  EXPECT_EQ(frame.At(15, 25).r, 255);  // y down from the top
  EXPECT_EQ(frame.At(15, 15).r, 0);
  EXPECT_EQ(frame.At(15, kHeight - 25).r, 0);
  gfx.RenderFinish();
  GLint modelViewAfter = 0, projectionAfter = 0;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &modelViewAfter);
  glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &projectionAfter);
  EXPECT_EQ(modelViewAfter, modelView);
  EXPECT_EQ(projectionAfter, projection);
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));  // restored
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  EXPECT_FALSE(glIsEnabled(GL_BLEND));  // switched off whatever it was
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));

  // RenderFinish without a 2D pass leaves the 2D state alone.
  glEnable(GL_BLEND);
  gfx.RenderBegin();
  gfx.RenderFinish();
  EXPECT_TRUE(glIsEnabled(GL_BLEND));

  // After Resize to another size the 2D projection still spans the Init size.
  gfx.Resize(320, 240);
  int w = 0, h = 0;
  gfx.GetViewport(&w, &h);
  EXPECT_EQ(w, kWidth);
  EXPECT_EQ(h, kHeight);
  gfx.RenderBegin();
  gfx.Set2DMode();
  GLfloat m[16];
  glGetFloatv(GL_PROJECTION_MATRIX, m);
  EXPECT_NEAR(m[0], 2.0f / kWidth, 1e-7f);
  EXPECT_NEAR(m[5], -2.0f / kHeight, 1e-7f);
  EXPECT_NEAR(m[12], -1.0f, 1e-6f);
  EXPECT_NEAR(m[13], 1.0f, 1e-6f);
  gfx.RenderFinish();
}

// RenderBegin pushes and loads the identity on whichever stack is selected: after
// SetProjection that is the projection, which RenderFinish pops back.
TEST_F(FrameOpenGL, RenderBeginWorksOnTheSelectedStack) {
  gfx.SetProjection(kWidth, kHeight, 1.0f, 100.0f);
  GLfloat before[16], during[16], after[16];
  glGetFloatv(GL_PROJECTION_MATRIX, before);
  gfx.RenderBegin();
  glGetFloatv(GL_PROJECTION_MATRIX, during);
  gfx.RenderFinish();
  glGetFloatv(GL_PROJECTION_MATRIX, after);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(during[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
    EXPECT_EQ(after[i], before[i]) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(BackEnds, FrameDevice, DEVICE_BACKENDS);

}  // namespace
