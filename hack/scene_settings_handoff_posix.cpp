// scene_settings_handoff_posix.cpp - the settings handed to the scene through the process
// environment, which the scene module's settings reader sees.
#include "scene_settings_handoff.h"

#include <stdio.h>
#include <stdlib.h>

void HandSceneSettings(const SaverSettings& s) {
  char text[256];
  snprintf(text, sizeof(text),
           "iMod=%d iRes=%d iDef=%d iScr=%d iMus=%d iSky=%d iSpr=%d iFog=%d iCld=%d iPln=%d",
           s.iMod, s.iRes, s.iDef, s.iScr, s.iMus, s.iSky, s.iSpr, s.iFog, s.iCld, s.iPln);
  setenv("STARVANE_SETS", text, 1);
}
