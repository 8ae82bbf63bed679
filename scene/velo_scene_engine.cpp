// velo_scene_engine.cpp - each start-up step and each drawing call as one VELO call.
#include "velo_scene_engine.h"

#include <future>
#include <string>

#include "module_platform.h"
#include "scene_objects.h"

namespace {
CVL_PARTICLE& Particles(StarBatch batch) {
  return batch == StarBatch::Picture ? pictureParticles : freeParticles;
}
uint16_t U16(int v) { return static_cast<uint16_t>(v); }

// The audio device opens on a thread of its own while the graphics device opens and the sky
// loads: the two never meet, and opening the audio device costs tens of milliseconds. The
// track named before (PrefetchSound) is opened there too, once the device is open: opening an
// MP3 stream reads the file and starts its decoder. Every later sound call waits for the
// thread first; a device that did not open is what the track's load reports. The future is
// never destroyed: at process exit its thread may be gone already.
std::future<uint32_t>& SoundOpening() {
  static auto* opening = new std::future<uint32_t>;
  return *opening;
}
uint32_t soundOpened = VL_OK;
std::string prefetchedTrack;             // opened by the thread when the device opened
uint32_t prefetchedTrackResult = VL_OK;  // its result, read once the thread has ended
// Why the device or the track did not open: the engine's record of the thread that opened
// them (the record is per thread), read once that thread has ended.
SVL_FAILURE soundFailure = {};

// The engine's record in the scene's words: the reason's text and its detail.
bool Told(const SVL_FAILURE& record, StepFailure& failure) {
  if (record.reason == VL_REASON_NONE) return false;
  failure.file = record.file;
  failure.reason = VL_GetFailureText(record.reason);
  if (record.detail[0] != '\0') failure.reason += std::string(" (") + record.detail + ")";
  return true;
}

uint32_t WaitForSoundDevice() {
  if (SoundOpening().valid()) soundOpened = SoundOpening().get();
  return soundOpened;
}
}  // namespace

void VeloSceneEngine::PrefetchSkyImages(const char* const* descriptions, int count) {
  VL_PrefetchSkyImages("PlugIns", descriptions, count);
}

void VeloSceneEngine::PrefetchImages(const char* const* files, int count) {
  VL_PrefetchImages("PlugIns", files, count);
}

void VeloSceneEngine::LoadSettings(SaverSettings& settings) { SceneLoadSettings(settings); }

void VeloSceneEngine::ChooseResolution(const SaverSettings& s, int& width, int& height) {
  ChooseSceneResolution(s, sceneWindow, width, height);
}

bool VeloSceneEngine::ListMonitorViews(std::vector<SceneView>& views, int& width, int& height) {
  return ::ListMonitorViews(sceneWindow, views, width, height);
}

bool VeloSceneEngine::HasDirect3D9() { return ::HasDirect3D9(); }
// The mode questions that follow ask about the monitor of the scene's window.
void VeloSceneEngine::PresetMode(int mode) {
  VL_PresetMode(mode);
  VL_PresetWindow(EngineWindow(sceneWindow));
}

int VeloSceneEngine::GetBestHZ(int width, int height, int bits, int maxRate) {
  return sceneGfx.GetBestHZ(U16(width), U16(height), U16(bits), U16(maxRate));
}

bool VeloSceneEngine::IsModeSupport(int width, int height, int bits, int rate) {
  return sceneGfx.IsModeSupport(U16(width), U16(height), U16(bits), U16(rate));
}

void VeloSceneEngine::PrefetchSound(const char* path) {
  WaitForSoundDevice();
  prefetchedTrack = path ? path : "";
}

uint32_t VeloSceneEngine::SoundInit() {
  WaitForSoundDevice();
  const std::string track = prefetchedTrack;
  soundFailure = SVL_FAILURE{};
  auto open = [track] {
    VL_ClearLastFailure();
    const uint32_t opened = music.Init();
    if (opened == VL_OK && !track.empty()) prefetchedTrackResult = music.Load(track.c_str());
    VL_GetLastFailure(&soundFailure);
    return opened;
  };
  try {
    SoundOpening() = std::async(std::launch::async, open);
  } catch (...) {  // no thread to be had: opened here
    soundOpened = open();
  }
  return VL_OK;
}

void VeloSceneEngine::SetVerticalSync(bool on) { VL_PresetSync(on ? 1 : 0); }

uint32_t VeloSceneEngine::GfxInit(int mode, int width, int height, int bits, int refreshRate,
                                  bool fullScreen) {
  return sceneGfx.Init(EngineWindow(sceneWindow), mode, U16(width), U16(height), U16(bits),
                       U16(refreshRate), fullScreen);
}

void VeloSceneEngine::SetView(int width, int height, float nearPlane, float farPlane) {
  sceneGfx.Resize(U16(width), U16(height));
  sceneGfx.SetProjection(U16(width), U16(height), nearPlane, farPlane);
}

void VeloSceneEngine::ResizeView(int width, int height) {
  VL_ResizeSurface(U16(width), U16(height));
  sceneGfx.Resize(U16(width), U16(height));
}

int VeloSceneEngine::AttachImagePlugins(const char* folder) {
  plugins.SearchAndAttachImageImportPlugins(folder);
  return plugins.GetIPIcount();
}

uint32_t VeloSceneEngine::LoadSky(SkyPart part, const char* path) {
  switch (part) {
    case SkyPart::Box:
      return skyBox.LoadFromXML(path);
    case SkyPart::Fog:
      return fogLayer.LoadFromXML(path);
    case SkyPart::Planets:
      return planetLayer.LoadFromXML(path);
    case SkyPart::Clouds:
      return cloudLayer.LoadFromXML(path);
  }
  return VL_ERR_XML_CONTENT;
}

uint32_t VeloSceneEngine::CreateParticles(StarBatch batch, float size, const char* path) {
  CVL_PARTICLE& p = Particles(batch);
  p.size = size;
  p.color[0] = p.color[1] = p.color[2] = 1.0f;
  p.color[3] = 0.5f;
  return p.Create(path);
}

void VeloSceneEngine::LoadLogo(const char* path) { logoSprite.LoadFromFile(path); }
uint32_t VeloSceneEngine::SoundLoad(const char* path) {
  const uint32_t opened = WaitForSoundDevice();
  const bool prefetched = !prefetchedTrack.empty() && path && prefetchedTrack == path;
  prefetchedTrack.clear();
  if (opened || prefetched) return opened ? opened : prefetchedTrackResult;
  VL_ClearLastFailure();
  const uint32_t loaded = music.Load(path);
  VL_GetLastFailure(&soundFailure);
  return loaded;
}
void VeloSceneEngine::SoundPlay() {
  WaitForSoundDevice();
  music.Play(true);
}
void VeloSceneEngine::SoundStop() {
  WaitForSoundDevice();
  music.Stop();
}
// A device that did not open is not closed: the audio library may be another user's.
void VeloSceneEngine::SoundUninit() {
  if (WaitForSoundDevice() == VL_OK) music.Uninit();
  soundOpened = VL_OK;
  prefetchedTrack.clear();
}
// Images decoded ahead that no load took (a start-up that stopped half way) go with the device.
void VeloSceneEngine::GfxUninit() {
  VL_DropPrefetchedImages();
  sceneGfx.Uninit(EngineWindow(sceneWindow));
}
void VeloSceneEngine::ResetTimer() { frameTimer.Reset(); }
bool VeloSceneEngine::StopRequested() { return HostAskedToStop(); }

void VeloSceneEngine::ClearFailure() { VL_ClearLastFailure(); }

bool VeloSceneEngine::LastFailure(StepFailure& failure) {
  SVL_FAILURE record;
  VL_GetLastFailure(&record);
  return Told(record, failure);
}

bool VeloSceneEngine::SoundFailure(StepFailure& failure) {
  WaitForSoundDevice();
  return Told(soundFailure, failure);
}

void VeloFrameRenderer::RenderBegin() { sceneGfx.RenderBegin(); }

CameraAngles VeloFrameRenderer::PlaceViewCamera(float x, float y, float z) {
  viewCamera.position.x = x;
  viewCamera.position.y = y;
  viewCamera.position.z = z;
  viewCamera.LookAt(0, 0, 0);
  viewCamera.Apply();
  return {viewCamera.orientation.x, viewCamera.orientation.y, viewCamera.orientation.z};
}

void VeloFrameRenderer::RenderSkyBox() { skyBox.Render(viewCamera, false); }

void VeloFrameRenderer::SetLayerAngles(const CameraAngles& angles) {
  layerCamera.orientation.x = angles.pitch;
  layerCamera.orientation.y = angles.heading;
  layerCamera.orientation.z = angles.roll;
}

void VeloFrameRenderer::RenderLayer(SkyLayer layer) {
  switch (layer) {
    case SkyLayer::Fog:
      fogLayer.Render(layerCamera, true);
      break;
    case SkyLayer::Clouds:
      cloudLayer.Render(layerCamera, true);
      break;
    case SkyLayer::Planets:
      planetLayer.Render(layerCamera, true);
      break;
  }
}

void VeloFrameRenderer::ApplyViewCamera() { viewCamera.Apply(); }
void VeloFrameRenderer::BeginStars(StarBatch batch) { Particles(batch).RenderMassBegin(); }

uint32_t VeloFrameRenderer::RenderStar(StarBatch batch, float x, float y, float z, float brightness,
                                       float alpha) {
  return Particles(batch).RenderMass(x, y, z, brightness, brightness, brightness, alpha);
}

void VeloFrameRenderer::FinishStars(StarBatch batch) { Particles(batch).RenderMassFinish(); }

uint32_t VeloFrameRenderer::RenderLogo(float x, float y) { return logoSprite.Render(x, y, 0, 0); }

void VeloFrameRenderer::RenderFinish() { sceneGfx.RenderFinish(); }

// The view's own aspect (Resize keeps the distances SetView gave), then its part of the window.
void VeloFrameRenderer::SelectView(const SceneView& view) {
  sceneGfx.Resize(U16(view.width), U16(view.height));
  VL_SetViewport(view.x, view.y, view.width, view.height);
}
