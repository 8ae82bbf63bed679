// engine.cpp - the engine-wide record and the library's plain exports.
#include "vl_engine.h"

#include "init_dialog.h"
#include "layer_tiles.h"
#include "present_interval.h"
#include "vl_sky.h"

// Constructed when the library loads: mode word all ones, registries empty, the rest zero.
SVL_ENGINE vlEngine;

uint32_t VL_GetVersion = 5;

void VL_Init(bool showDialog) {
  if (showDialog) vl::ShowInitDialog();
  vlEngine.initialised = true;
}

void VL_PresetMode(int mode) { vlEngine.mode = static_cast<uint32_t>(mode); }

namespace {
int presentInterval = 1;
}
void VL_PresetSync(int interval) { presentInterval = interval != 0 ? 1 : 0; }
int vl::PresentInterval() { return presentInterval; }

void VL_SetLayerTiles(bool on) { vl::SetLayerTiles(on); }
