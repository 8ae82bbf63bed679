// scene_random.cpp - the scene's draws on the runtime's generator (scene_platform.h).
#include "scene_random.h"

#include <cstdint>

#include "scene_platform.h"

void SceneSeed(unsigned seed) { PlatformSeed(seed); }
int SceneRand() { return PlatformRand(); }

int SceneRandScaled(int k) {
  // 64-bit product: C++ division truncates toward zero, as the rule wants.
  return static_cast<int>(static_cast<int64_t>(SceneRand()) * k / 32768);
}
