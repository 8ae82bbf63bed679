// saver_settings.cpp - what both systems' stores share: the resolution table.
#include "saver_settings.h"

const int kSaverResolutions[2][4][2] = {
    {{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}},   // standard list
    {{1024, 600}, {1280, 600}, {1280, 768}, {1280, 800}},  // wide list
};

// Each rule looks at one value only, so it may run after all ten are read.
void ApplySceneRanges(SaverSettings& s) {
  // The scene compares as unsigned: a negative stored value becomes the last entry.
  if (static_cast<uint32_t>(s.iRes) > 3) s.iRes = 3;
  if (static_cast<uint32_t>(s.iSky) > 2) s.iSky = 1;
  if (static_cast<uint32_t>(s.iSpr) > 2) s.iSpr = 1;
}
