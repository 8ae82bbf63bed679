// frame_animation.h - the scene's motion: phases, camera drift, layer spin, the stars that fly
// together into a picture and burst apart again. Engine-free: each frame is told to a
// FrameRenderer, and time comes in as dt (seconds since the previous frame).
#pragma once

#include "frame_renderer.h"
#include "sprite_set.h"
#include "star_field.h"

constexpr int kMaxFreeStars = 8500;  // free stars drawn per frame
constexpr float kCameraStartZ = 50.0f;
// Longest time one frame animates by. A pause (a sleeping machine, a stalled timer) then goes
// on as one ordinary frame instead of throwing camera and stars out by the whole pause; a
// negative time (a timer that wrapped) animates by nothing.
constexpr float kMaxFrameTime = 0.1f;

// Scene values that the frame needs from the start-up.
struct FrameSetup {
  int width = 0, height = 0;  // chosen resolution (the logo sits 270/180 in)
  bool fog = true, clouds = true, planets = true;
  float minCameraDistance = 90.0f;  // by sprite quality: 50, 90, 140
};

class FrameAnimation {
 public:
  // Start-up, once the sprite set is read: camera at (0, 0, 50), random drift target z and
  // layer spin, the phase state at its start (a scatter phase, no picture shown yet).
  void Start(const FrameSetup& setup);
  // Start-up, last step: the first picture, rand x 25 / 32768 (0 when not usable).
  void ChooseFirstPicture(int usablePictures);

  // One frame, animated by the time since the previous one held to 0..kMaxFrameTime. False
  // when a star or the logo failed to draw (the frame is finished first).
  bool Step(float frameTime, const SpriteSet& sprites, StarTable& stars, FrameRenderer& out);

  // State, public as the rest of the system keeps it.
  FrameSetup setup;
  bool scattering = true;
  float phaseTimer = 0;
  int pictureIndex = 0;
  int lastPictureIndex = -1;
  int pictureStarCount = 0;
  float camera[3] = {0, 0, kCameraStartZ};  // view camera position
  float target[3] = {0, 0, 0};              // drift targets
  float velocity[3] = {0, 0, 0};            // drift velocities
  float layerSpin = 0;                      // degrees, never wrapped

 private:
  void UpdatePhase(float dt, int usablePictures);
  void DriftCamera(float dt);
  void RenderLayers(const CameraAngles& view, FrameRenderer& out);
  void ChangePicture(StarTable& stars);
  bool RenderPictureStars(float dt, const SpriteSet& sprites, StarTable& stars, FrameRenderer& out);
  bool RenderFreeStars(float dt, int edge, StarTable& stars, FrameRenderer& out);
};
