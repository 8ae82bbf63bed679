// scene_random.h - the scene's random numbers: the C runtime's generator (0..32767).
// Every draw of the scene is "rand x K / 32768": the integer product divided by 32768 with
// truncation toward zero, so K = 300 gives 0..299 and K = -200 gives -199..0.
#pragma once

// Seeds the generator (PluginInit seeds it with the time in seconds).
void SceneSeed(unsigned seed);
// One raw draw, 0..32767.
int SceneRand();
// One draw scaled by k: rand x k / 32768, truncated toward zero.
int SceneRandScaled(int k);
