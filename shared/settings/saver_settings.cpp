// saver_settings.cpp - what both systems' stores share: the resolution table and the readers'
// range rules.
#include "saver_settings.h"

#include <stdio.h>

const int kSaverResolutions[2][4][2] = {
    {{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}},   // standard list
    {{1024, 600}, {1280, 600}, {1280, 768}, {1280, 800}},  // wide list
};

namespace {

bool InRange(const SaverSetting& setting, int32_t value) {
  // Compared as unsigned: a negative value is outside.
  return setting.highest == kNoRange ||
         static_cast<uint32_t>(value) <= static_cast<uint32_t>(setting.highest);
}

}  // namespace

int32_t HostValue(const SaverSetting& setting, int32_t stored) {
  return InRange(setting, stored) ? stored : setting.defaultValue;
}

int32_t SceneValue(const SaverSetting& setting, int32_t stored) {
  return InRange(setting, stored) ? stored : setting.sceneOutside;
}

// Each rule looks at one value only, so it may run after all of them are read.
void ApplySceneRanges(SaverSettings& s) {
  for (const SaverSetting& setting : kSaverSettings)
    s.*setting.field = SceneValue(setting, s.*setting.field);
}

std::string SettingsText(const SaverSettings& s) {
  std::string text;
  for (const SaverSetting& setting : kSaverSettings) {
    char value[32];
    snprintf(value, sizeof value, "%s=%d", setting.name, static_cast<int>(s.*setting.field));
    if (!text.empty()) text += ' ';
    text += value;
  }
  return text;
}
