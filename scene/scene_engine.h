// scene_engine.h - the engine work of the scene's start-up and tear-down, one call per step.
// scene_startup.cpp runs the steps and writes the log; the module's engine-facing file does
// them with VELO (velo_scene_engine.cpp); tests can stand in for it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame_renderer.h"
#include "saver_settings.h"

enum class SkyPart { Box, Fog, Planets, Clouds };

// Why a step failed, as the engine found it: the file (as the data set names it; empty when the
// failure concerns no file) and the reason in words.
struct StepFailure {
  std::string file;
  std::string reason;
};

class SceneEngine {
 public:
  virtual ~SceneEngine() = default;
  virtual void LoadSettings(SaverSettings& settings) = 0;  // the scene's registry reader
  // The resolution the settings ask for: the primary screen's size when iDef is 0, else
  // entry iRes of the standard or the wide list.
  virtual void ChooseResolution(const SaverSettings& settings, int& width, int& height) = 0;
  // The monitors the scene window lies across (primary first) and the window's size; false
  // when it covers one monitor only. Asked only when the settings ask for every monitor.
  virtual bool ListMonitorViews(std::vector<SceneView>& views, int& width, int& height) {
    return false;
  }
  // Whether the engine of this build has the Direct3D 9 back end; where it has not, the
  // settings' Direct3D 9 gets OpenGL.
  virtual bool HasDirect3D9() { return true; }
  // The back end (engine mode 1 or 2) that answers the mode questions below before the device
  // opens.
  virtual void PresetMode(int mode) {}
  // The highest refresh rate not above maxRate that the adapter offers, 0 if none.
  virtual int GetBestHZ(int width, int height, int bits, int maxRate) = 0;
  // Whether the adapter offers exactly this full-screen mode.
  virtual bool IsModeSupport(int width, int height, int bits, int rate) = 0;
  // Names, before SoundInit, the track that SoundLoad will load: an engine that opens the audio
  // device in the background may open the track there too. Nothing is logged; SoundLoad still
  // gives the track's result.
  virtual void PrefetchSound(const char* path) {}
  // Opens the audio device, 0 when it is open. An engine may open it in the background and
  // answer 0 at once: a device that then fails to open is the result of SoundLoad.
  virtual uint32_t SoundInit() = 0;
  // Whether the device presents at the vertical blank (asked before GfxInit).
  virtual void SetVerticalSync(bool on) {}
  // Opens the device full screen on the scene window.
  virtual uint32_t GfxInit(int mode, int width, int height, int bits, int refreshRate,
                           bool fullScreen) = 0;
  virtual void SetView(int width, int height, float nearPlane, float farPlane) = 0;
  // The open device's window has a new size: what the device draws through, its 2D pass and
  // the projection (its aspect, the viewport) follow; the near and far planes stay.
  virtual void ResizeView(int width, int height) {}
  // Attaches the image importers of the folder; the number attached.
  virtual int AttachImagePlugins(const char* folder) = 0;
  virtual uint32_t LoadSky(SkyPart part, const char* path) = 0;
  // Starts decoding the images of these sky descriptions on worker threads, so that the
  // LoadSky calls that follow find them decoded. Nothing is logged and no result is looked at.
  virtual void PrefetchSkyImages(const char* const* descriptions, int count) {}
  // The same for image files themselves (the particles' and the logo's).
  virtual void PrefetchImages(const char* const* files, int count) {}
  // Sets size and colour (1, 1, 1, 0.5) of the batch's particles and creates them from path.
  virtual uint32_t CreateParticles(StarBatch batch, float size, const char* path) = 0;
  virtual void LoadLogo(const char* path) = 0;
  virtual uint32_t SoundLoad(const char* path) = 0;
  virtual void SoundPlay() = 0;  // from the start, looping
  virtual void SoundStop() = 0;
  virtual void SoundUninit() = 0;
  virtual void GfxUninit() = 0;
  virtual void ResetTimer() = 0;
  // Forgets the engine's record of the latest failure, before a step whose failure is told.
  virtual void ClearFailure() {}
  // The record of the latest failed step of this thread (the plug-ins, a sky set, the
  // particles); false when the engine recorded none.
  virtual bool LastFailure(StepFailure& failure) { return false; }
  // The same for the music: the device's or the track's failure, wherever it was opened.
  virtual bool SoundFailure(StepFailure& failure) { return false; }
  // Whether the host asked to stop while the scene starts: the start-up ends at its next step.
  virtual bool StopRequested() { return false; }
};
