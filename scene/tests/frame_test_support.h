// frame_test_support.h - what the frame tests share: a renderer that records the frame's
// calls and the stars it draws, and sprite sets made in memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame_animation.h"

struct Point {
  float x, y, z, brightness, alpha;
};

// Records what a frame asks to draw.
class RecordingRenderer : public FrameRenderer {
 public:
  std::vector<std::string> calls;         // everything but single stars
  std::vector<Point> picture, freeStars;  // the stars of the last frame
  std::vector<CameraAngles> layerAngles;
  float logoX = 0, logoY = 0;
  float cameraX = 0, cameraY = 0, cameraZ = 0;
  int failStar = -1;  // index (over both batches) of a star draw that fails
  bool failLogo = false;
  int starCalls = 0;

  void NewFrame() {
    calls.clear();
    picture.clear();
    freeStars.clear();
    layerAngles.clear();
  }
  void RenderBegin() override { calls.push_back("begin"); }
  CameraAngles PlaceViewCamera(float x, float y, float z) override {
    calls.push_back("camera");
    cameraX = x, cameraY = y, cameraZ = z;
    return {10.0f, 20.0f, 0.0f};
  }
  void RenderSkyBox() override { calls.push_back("sky"); }
  void SetLayerAngles(const CameraAngles& a) override {
    calls.push_back("angles");
    layerAngles.push_back(a);
  }
  void RenderLayer(SkyLayer l) override {
    calls.push_back(l == SkyLayer::Fog ? "fog" : l == SkyLayer::Clouds ? "clouds" : "planets");
  }
  void ApplyViewCamera() override { calls.push_back("apply"); }
  void BeginStars(StarBatch b) override {
    calls.push_back(b == StarBatch::Picture ? "picture{" : "free{");
  }
  uint32_t RenderStar(StarBatch b, float x, float y, float z, float br, float a) override {
    if (starCalls++ == failStar) return 0x2000000F;
    (b == StarBatch::Picture ? picture : freeStars).push_back({x, y, z, br, a});
    return 0;
  }
  void FinishStars(StarBatch) override { calls.push_back("}"); }
  uint32_t RenderLogo(float x, float y) override {
    calls.push_back("logo");
    logoX = x, logoY = y;
    return failLogo ? 0x40000002u : 0u;
  }
  void RenderFinish() override { calls.push_back("finish"); }
};

// A sprite set of n pictures of edge e; picture k has pixel value fill(k, row, column).
inline SpriteSet MakeSprites(int n, int e, int (*fill)(int, int, int)) {
  std::vector<uint8_t> bytes = {static_cast<uint8_t>(n), 0, static_cast<uint8_t>(e), 0};
  for (int k = 0; k < n; ++k)
    for (int r = 0; r < e; ++r)
      for (int c = 0; c < e; ++c) bytes.push_back(static_cast<uint8_t>(fill(k, r, c)));
  SpriteSet s;
  s.Assign(bytes.data(), bytes.size());
  s.CorrectColors();
  return s;
}
