// frame_replay.h - one frame of the scene drawn once per monitor. The animation tells its frame
// to a FrameReplay once (one clock, one motion of camera and stars); the replay keeps what was
// drawn and, at RenderFinish, draws it into each view with that view's own aspect, then puts
// each view's logo in its bottom-right corner, and presents once. Portable.
#pragma once

#include <cstddef>
#include <vector>

#include "frame_renderer.h"

class FrameReplay : public FrameRenderer {
 public:
  // views: the monitors' parts of the window; whole: the window itself.
  FrameReplay(FrameRenderer& out, const std::vector<SceneView>& views, const SceneView& whole)
      : out_(out), views_(views), whole_(whole) {}

  // Whether a star or a logo failed to draw in one of the views (the frame was finished first).
  bool Failed() const { return failed_; }

  void RenderBegin() override;
  CameraAngles PlaceViewCamera(float x, float y, float z) override;
  void RenderSkyBox() override;
  void SetLayerAngles(const CameraAngles& angles) override;
  void RenderLayer(SkyLayer layer) override;
  void ApplyViewCamera() override;
  void BeginStars(StarBatch batch) override;
  uint32_t RenderStar(StarBatch batch, float x, float y, float z, float brightness,
                      float alpha) override;
  void FinishStars(StarBatch batch) override;
  uint32_t RenderLogo(float x, float y) override;
  void RenderFinish() override;

 private:
  enum class Kind { SkyBox, LayerAngles, Layer, ApplyView, Stars };
  struct Step {
    Kind kind;
    CameraAngles angles;  // LayerAngles
    SkyLayer layer;       // Layer
    StarBatch batch;      // Stars
    size_t first, count;  // Stars: the batch's points in stars_
  };
  struct Point {
    float x, y, z, brightness, alpha;
  };
  bool DrawView();

  FrameRenderer& out_;
  const std::vector<SceneView>& views_;
  SceneView whole_;
  std::vector<Step> steps_;
  std::vector<Point> stars_;
  float camera_[3] = {0, 0, 0};
  float logoRight_ = 0, logoBottom_ = 0;  // the logo's distance from the window's corner
  bool logo_ = false;
  bool failed_ = false;
};
