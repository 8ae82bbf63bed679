// frame_animation.cpp - one frame of the scene, step by step.
#include "frame_animation.h"

#include <climits>

#include "scene_random.h"

namespace {

// Animates and draws one frame of the scene: a camera drifting between random targets, sky layers
// that turn, and stars that gather into a sprite picture or fly free. Step limits the frame time,
// advances the phase and the camera, then passes the results to the FrameRenderer between
// RenderBegin and RenderFinish. The two star passes share one table split at pictureStarCount, so
// the picture pass runs first and the free pass takes the stars after it. Start and
// ChooseFirstPicture set up the state before the first Step.
enum Axis { kX = 0, kY = 1, kZ = 2 };

// Truncation toward zero as an int cast does it, held inside the int range so that a huge
// step (a long pause) cannot make the conversion undefined.
int Trunc(float v) {
  // A double holds INT_MAX exactly; as a float it would round up to 2147483648, one past the
  // range.
  double d = v;
  if (!(d > INT_MIN)) return d != d ? 0 : INT_MIN;  // NaN gives 0
  if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(d);
}

// Moves coordinate towards target by step; with a positive step it never passes the target.
void Approach(float& coordinate, float target, float step) {
  if (target > coordinate) {
    coordinate += step;
    if (coordinate > target) coordinate = target;
  } else if (target < coordinate) {
    coordinate -= step;
    if (coordinate < target) coordinate = target;
  }
}

// The time a frame animates by: 0 for a negative or not-a-number step, at most kMaxFrameTime.
float AnimationTime(float dt) {
  // Written as a negation because NaN fails every comparison and so ends up here too.
  if (!(dt > 0)) return 0;
  return dt < kMaxFrameTime ? dt : kMaxFrameTime;
}

}  // namespace

void FrameAnimation::Start(const FrameSetup& s) {
  setup = s;
  camera[kX] = 0;
  camera[kY] = 0;
  camera[kZ] = kCameraStartZ;
  target[kX] = 0;
  target[kY] = 0;
  target[kZ] = static_cast<float>(SceneRandScaled(300));
  layerSpin = static_cast<float>(SceneRandScaled(300));
  velocity[kX] = velocity[kY] = velocity[kZ] = 0;
  scattering = true;
  phaseTimer = 0;
  // No picture has index -1, so the first ChangePicture always takes effect.
  lastPictureIndex = -1;
  pictureStarCount = 0;
}

void FrameAnimation::ChooseFirstPicture(int usablePictures) {
  pictureIndex = SceneRandScaled(25);
  if (pictureIndex >= usablePictures) pictureIndex = 0;
  lastPictureIndex = -1;
  pictureStarCount = 0;
}

// One timer runs both phases. A scatter phase ends when it passes 5 and sets it to -15, so the
// picture phase, which ends past 20, lasts about 35 seconds of animated time. The next picture is
// chosen as the scatter begins.
void FrameAnimation::UpdatePhase(float dt, int usablePictures) {
  phaseTimer += dt;
  if (!scattering) {
    if (phaseTimer > 20) {
      phaseTimer = 0;
      scattering = true;
      pictureIndex = SceneRandScaled(usablePictures);
      if (pictureIndex >= usablePictures) pictureIndex = 0;
    }
  } else if (phaseTimer > 5) {
    scattering = false;
    phaseTimer = -15;
  }
}

void FrameAnimation::DriftCamera(float dt) {
  for (int a = kX; a <= kZ; ++a) {
    float& t = target[a];
    float& v = velocity[a];
    float& p = camera[a];
    if (t >= p) {
      if (v < 2) v += dt;
      // Arrival is judged in whole units, so 57.0 reaches a target of 57. Truncation goes toward
      // zero, so a rising y passes the -1 test as soon as it is above -2.
      if (Trunc(p) >= Trunc(t) || (a == kY && Trunc(p) >= -1)) {
        t = static_cast<float>(a == kY ? SceneRandScaled(-200) : SceneRandScaled(400) - 200);
      }
    } else {
      if (v > -2) v -= dt;
      // At or below the minimum distance, a falling z gets a new target each frame until one is no
      // lower than the camera. The velocity carries over, so the camera slows down before it
      // turns.
      if (Trunc(p) <= Trunc(t) || (a == kY && Trunc(p) <= -50) ||
          (a == kZ && setup.minCameraDistance >= static_cast<float>(Trunc(p)))) {
        t = static_cast<float>(SceneRandScaled(400) - 200);
      }
    }
    p += v * dt;
  }
}

void FrameAnimation::RenderLayers(const CameraAngles& view, FrameRenderer& out) {
  // Each layer turns about the vertical axis by its own multiple of the spin; the heading is
  // set whether the layer is shown or not.
  CameraAngles layer = view;
  // With a view heading of 0 and a spin of 10, the layers face 10, -15 and 20 degrees.
  layer.heading = view.heading + layerSpin;
  out.SetLayerAngles(layer);
  if (setup.fog) out.RenderLayer(SkyLayer::Fog);
  layer.heading = view.heading - 1.5f * layerSpin;
  out.SetLayerAngles(layer);
  if (setup.clouds) out.RenderLayer(SkyLayer::Clouds);
  layer.heading = view.heading + 2 * layerSpin;
  out.SetLayerAngles(layer);
  if (setup.planets) out.RenderLayer(SkyLayer::Planets);
}

void FrameAnimation::ChangePicture(StarTable& stars) {
  if (pictureIndex == lastPictureIndex) return;
  lastPictureIndex = pictureIndex;
  // The count is still the previous frame's, the stars of the old picture, so this must come
  // before RenderPictureStars resets it.
  BurstStars(stars, pictureStarCount);
  ShuffleStars(stars);
}

bool FrameAnimation::RenderPictureStars(float dt, const SpriteSet& sprites, StarTable& stars,
                                        FrameRenderer& out) {
  if (scattering) {
    pictureStarCount = 0;
    return true;
  }
  const int e = sprites.Edge();
  const float half = static_cast<float>(e / 2);
  out.BeginStars(StarBatch::Picture);
  int n = 0;
  for (int r = 0; r < e; ++r) {
    for (int c = 0; c < e; ++c) {
      uint8_t pixel = sprites.Pixel(pictureIndex, r, c);
      // n advances only for nonzero pixels, so the nth such pixel in row order is always given
      // star n while the picture stays the same.
      if (pixel == 0 || n >= stars.count) continue;
      Star& s = stars.stars[n];
      // vx serves here as the flight speed on all three axes, gaining 10 per second until it
      // reaches 40.
      if (s.vx < 40) s.vx += 10 * dt;
      float step = s.vx * dt;
      Approach(s.x, static_cast<float>(c), step);
      Approach(s.y, static_cast<float>(r), step);
      Approach(s.z, 0.0f, step);
      if (s.alpha < 1) {
        s.alpha += 0.05f * dt;
      } else if (s.alpha > 1) {
        s.alpha = 1;
      }
      Approach(s.brightness, pixel / 255.0f, 0.05f * dt);
      if (out.RenderStar(StarBatch::Picture, s.x - half, half - s.y, s.z, s.brightness, s.alpha) !=
          0) {
        return false;  // the count of the previous frame stays
      }
      ++n;
    }
  }
  out.FinishStars(StarBatch::Picture);
  pictureStarCount = n;
  return true;
}

bool FrameAnimation::RenderFreeStars(float dt, int edge, StarTable& stars, FrameRenderer& out) {
  const float half = static_cast<float>(edge / 2);
  // This is a table index, not a number of free stars: with 3000 stars in the picture, at most
  // 5500 are drawn here.
  int end = stars.count < kMaxFreeStars ? stars.count : kMaxFreeStars;
  out.BeginStars(StarBatch::Free);
  for (int k = pictureStarCount; k < end; ++k) {
    Star& s = stars.stars[k];
    float* position[3] = {&s.x, &s.y, &s.z};
    float* speed[3] = {&s.vx, &s.vy, &s.vz};
    for (int a = 0; a < 3; ++a) {
      float& v = *speed[a];
      if (v == 0) continue;
      *position[a] += v * dt;
      if (v > 0) {
        v -= 5 * dt;
      } else {
        v += 5 * dt;
      }
      // As dt is at most 0.1, the braking above changes v by at most 0.5, so a speed that crosses
      // zero lands within this band and stops instead of swinging back and forth.
      if (v > -0.5f && v < 0.5f) v = 0;
    }
    if (s.alpha > 0.9f) {
      s.alpha -= 0.05f * dt;
    } else if (s.alpha < 0.9f) {
      s.alpha = 0.9f;
    }
    if (s.brightness > 0.75f) {
      s.brightness -= 0.05f * dt;
      if (s.brightness < 0.75f) s.brightness = 0.75f;
    } else if (s.brightness < 0.75f) {
      s.brightness += 0.05f * dt;
    }
    if (out.RenderStar(StarBatch::Free, s.x - half, half - s.y, s.z, s.brightness, s.alpha) != 0) {
      return false;
    }
  }
  out.FinishStars(StarBatch::Free);
  return true;
}

bool FrameAnimation::Step(float frameTime, const SpriteSet& sprites, StarTable& stars,
                          FrameRenderer& out) {
  const float dt = AnimationTime(frameTime);
  UpdatePhase(dt, sprites.UsablePictures());
  out.RenderBegin();
  DriftCamera(dt);
  CameraAngles view = out.PlaceViewCamera(camera[kX], camera[kY], camera[kZ]);
  out.RenderSkyBox();
  RenderLayers(view, out);
  // Turned after the layers are drawn, so the first frame shows the spin that Start chose.
  layerSpin -= 0.2f * dt;
  out.ApplyViewCamera();
  ChangePicture(stars);
  if (!RenderPictureStars(dt, sprites, stars, out) ||
      !RenderFreeStars(dt, sprites.Edge(), stars, out) ||
      out.RenderLogo(static_cast<float>(setup.width - 270),
                     static_cast<float>(setup.height - 180)) != 0) {
    out.RenderFinish();
    return false;
  }
  out.RenderFinish();
  return true;
}
