// frame_replay.cpp - the frame kept as a list of steps, drawn again per view.
#include "frame_replay.h"

void FrameReplay::RenderBegin() {
  steps_.clear();
  stars_.clear();
  logo_ = false;
  failed_ = false;
  out_.SelectView(whole_);  // the clear covers the whole window
  out_.RenderBegin();
}

// The angles come from the engine's camera (LookAt), the same for every view.
CameraAngles FrameReplay::PlaceViewCamera(float x, float y, float z) {
  camera_[0] = x;
  camera_[1] = y;
  camera_[2] = z;
  return out_.PlaceViewCamera(x, y, z);
}

void FrameReplay::RenderSkyBox() { steps_.push_back({Kind::SkyBox, {}, {}, {}, 0, 0}); }

void FrameReplay::SetLayerAngles(const CameraAngles& angles) {
  steps_.push_back({Kind::LayerAngles, angles, {}, {}, 0, 0});
}

void FrameReplay::RenderLayer(SkyLayer layer) {
  steps_.push_back({Kind::Layer, {}, layer, {}, 0, 0});
}

void FrameReplay::ApplyViewCamera() { steps_.push_back({Kind::ApplyView, {}, {}, {}, 0, 0}); }

void FrameReplay::BeginStars(StarBatch batch) {
  steps_.push_back({Kind::Stars, {}, {}, batch, stars_.size(), 0});
}

uint32_t FrameReplay::RenderStar(StarBatch, float x, float y, float z, float brightness,
                                 float alpha) {
  stars_.push_back({x, y, z, brightness, alpha});
  ++steps_.back().count;
  return 0;  // drawn at RenderFinish; a failure there is Failed()
}

void FrameReplay::FinishStars(StarBatch) {}

uint32_t FrameReplay::RenderLogo(float x, float y) {
  logoRight_ = static_cast<float>(whole_.width) - x;
  logoBottom_ = static_cast<float>(whole_.height) - y;
  logo_ = true;
  return 0;
}

// One view's sky, layers and stars, in the order the animation drew them; false when a star
// failed to draw.
bool FrameReplay::DrawView() {
  out_.PlaceViewCamera(camera_[0], camera_[1], camera_[2]);
  for (const Step& step : steps_) {
    switch (step.kind) {
      case Kind::SkyBox:
        out_.RenderSkyBox();
        break;
      case Kind::LayerAngles:
        out_.SetLayerAngles(step.angles);
        break;
      case Kind::Layer:
        out_.RenderLayer(step.layer);
        break;
      case Kind::ApplyView:
        out_.ApplyViewCamera();
        break;
      case Kind::Stars:
        out_.BeginStars(step.batch);
        for (size_t i = step.first; i < step.first + step.count; ++i) {
          const Point& p = stars_[i];
          if (out_.RenderStar(step.batch, p.x, p.y, p.z, p.brightness, p.alpha) != 0) return false;
        }
        out_.FinishStars(step.batch);
        break;
    }
  }
  return true;
}

// Every view's 3D drawing first, then the logos in one screen pass over the whole window (a
// screen pass takes the window's pixels, whatever part a view draws into).
void FrameReplay::RenderFinish() {
  for (const SceneView& view : views_) {
    out_.SelectView(view);
    if (!DrawView()) {
      failed_ = true;
      out_.RenderFinish();
      return;
    }
  }
  out_.SelectView(whole_);
  if (logo_) {
    for (const SceneView& view : views_) {
      const float x = static_cast<float>(view.x + view.width) - logoRight_;
      const float y = static_cast<float>(view.y + view.height) - logoBottom_;
      if (out_.RenderLogo(x, y) != 0) {
        failed_ = true;
        break;
      }
    }
  }
  out_.RenderFinish();
}
