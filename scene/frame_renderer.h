// frame_renderer.h - what one frame of the scene draws, in the order the animation asks for it.
// The animation (frame_animation.cpp) knows no engine; the module's engine-facing file
// implements this with the VELO objects, and tests record the calls.
#pragma once

#include <cstdint>

enum class SkyLayer { Fog, Clouds, Planets };
enum class StarBatch { Picture, Free };  // the two particle objects

// A part of the scene's window in pixels from its top-left corner: one monitor's view where
// the window lies across several monitors.
struct SceneView {
  int x, y, width, height;
};

struct CameraAngles {
  float pitch;    // orientation x, degrees
  float heading;  // orientation y
  float roll;     // orientation z
};

class FrameRenderer {
 public:
  virtual ~FrameRenderer() = default;
  virtual void RenderBegin() = 0;
  // Moves the view camera to the position, turns it to the origin and applies it.
  virtual CameraAngles PlaceViewCamera(float x, float y, float z) = 0;
  virtual void RenderSkyBox() = 0;  // with a copy of the view camera, no blending
  // Sets the layer camera's angles; RenderLayer then draws with a copy of it, blended.
  virtual void SetLayerAngles(const CameraAngles& angles) = 0;
  virtual void RenderLayer(SkyLayer layer) = 0;
  virtual void ApplyViewCamera() = 0;
  virtual void BeginStars(StarBatch batch) = 0;
  // One point of the open batch; non-zero = the draw failed.
  virtual uint32_t RenderStar(StarBatch batch, float x, float y, float z, float brightness,
                              float alpha) = 0;
  virtual void FinishStars(StarBatch batch) = 0;
  virtual uint32_t RenderLogo(float x, float y) = 0;  // screen position of its top-left corner
  virtual void RenderFinish() = 0;
  // Draws into that part of the window from now on, with a projection of its own aspect
  // (FrameReplay draws one view per monitor). A renderer of one view may ignore it.
  virtual void SelectView(const SceneView& view) {}
};
