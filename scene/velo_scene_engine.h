// velo_scene_engine.h - the start-up's engine work and the frame's drawing, done with the
// module's VELO objects.
#pragma once

#include "frame_renderer.h"
#include "scene_engine.h"

// Implements two interfaces on the module's VELO objects: one class does the start-up steps,
// sound, settings and failure queries, the other draws the frame. Neither class declares a field,
// so nothing that one call leaves for a later one is kept in a member declared here. The two meet
// in shared types: ListMonitorViews fills a list of SceneView and SelectView takes one, while
// StarBatch names a batch both when its particles are created and when its stars are drawn.
class VeloSceneEngine : public SceneEngine {
 public:
  void LoadSettings(SaverSettings& settings) override;
  void ChooseResolution(const SaverSettings& settings, int& width, int& height) override;
  bool ListMonitorViews(std::vector<SceneView>& views, int& width, int& height) override;
  bool HasDirect3D9() override;
  void PresetMode(int mode) override;
  int GetBestHZ(int width, int height, int bits, int maxRate) override;
  bool IsModeSupport(int width, int height, int bits, int rate) override;
  void PrefetchSound(const char* path) override;
  uint32_t SoundInit() override;
  void SetVerticalSync(bool on) override;
  uint32_t GfxInit(int mode, int width, int height, int bits, int refreshRate,
                   bool fullScreen) override;
  void SetView(int width, int height, float nearPlane, float farPlane) override;
  void ResizeView(int width, int height) override;
  int AttachImagePlugins(const char* folder) override;
  uint32_t LoadSky(SkyPart part, const char* path) override;
  // The array's length comes from count alone, so count must not exceed the entries that
  // descriptions points to.
  void PrefetchSkyImages(const char* const* descriptions, int count) override;
  void PrefetchImages(const char* const* files, int count) override;
  uint32_t CreateParticles(StarBatch batch, float size, const char* path) override;
  void LoadLogo(const char* path) override;
  uint32_t SoundLoad(const char* path) override;
  void SoundPlay() override;
  void SoundStop() override;
  void SoundUninit() override;
  void GfxUninit() override;
  void ResetTimer() override;
  void ClearFailure() override;
  bool LastFailure(StepFailure& failure) override;
  bool SoundFailure(StepFailure& failure) override;
  bool StopRequested() override;
};

// PlaceViewCamera returns its angles instead of keeping them in a field here; SetLayerAngles takes
// the same type, so the caller can carry them from one to the other.
class VeloFrameRenderer : public FrameRenderer {
 public:
  void RenderBegin() override;
  CameraAngles PlaceViewCamera(float x, float y, float z) override;
  void RenderSkyBox() override;
  void SetLayerAngles(const CameraAngles& angles) override;
  void RenderLayer(SkyLayer layer) override;
  void ApplyViewCamera() override;
  void BeginStars(StarBatch batch) override;
  uint32_t RenderStar(StarBatch batch, float x, float y, float z, float brightness,
                      float alpha) override;
  void FinishStars(StarBatch batch) override;
  uint32_t RenderLogo(float x, float y) override;
  void RenderFinish() override;
  void SelectView(const SceneView& view) override;
};
