// scene_random.cpp - the runtime's rand/srand on Windows; natively the same 15-bit linear
// congruential generator that the Windows runtime uses, so the ranges and the truncation rule
// are the same in the sanitizer build (glibc's rand reaches 2^31 - 1).
#include "scene_random.h"

#include <cstdint>
#include <cstdlib>

#ifdef _WIN32
void SceneSeed(unsigned seed) { srand(seed); }
int SceneRand() { return rand(); }
#else
static uint32_t g_state = 1;
void SceneSeed(unsigned seed) { g_state = seed; }
int SceneRand() {
  g_state = g_state * 214013u + 2531011u;
  return static_cast<int>((g_state >> 16) & 0x7FFF);
}
#endif

int SceneRandScaled(int k) {
  // 64-bit product: C++ division truncates toward zero, as the rule wants.
  return static_cast<int>(static_cast<int64_t>(SceneRand()) * k / 32768);
}
