// Sprite sets as the scene reads them: the file, its colour correction, the star table it
// sizes and a run of frames that fly the stars into its pictures.
#include <cstdio>

#include "frame_animation.h"
#include "fuzz_input.h"
#include "sprite_set.h"
#include "star_field.h"

namespace {

// Counts the calls and checks what the animation hands over; draws nothing.
class NullRenderer : public FrameRenderer {
 public:
  void RenderBegin() override {}
  CameraAngles PlaceViewCamera(float, float, float) override { return {0, 0, 0}; }
  void RenderSkyBox() override {}
  void SetLayerAngles(const CameraAngles&) override {}
  void RenderLayer(SkyLayer) override {}
  void ApplyViewCamera() override {}
  void BeginStars(StarBatch) override {}
  uint32_t RenderStar(StarBatch, float, float, float, float brightness, float) override {
    sum_ += brightness;  // reads what the star table gave
    return 0;
  }
  void FinishStars(StarBatch) override {}
  uint32_t RenderLogo(float, float) override { return 0; }
  void RenderFinish() override {}

 private:
  volatile float sum_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = svfuzz::ScratchPath(".usf");
  if (!svfuzz::WriteScratch(path, data, size)) return 0;
  static SpriteSet sprites;
  sprites = SpriteSet();
  if (!sprites.LoadFromFile(path.c_str())) return 0;
  sprites.CorrectColors();
  static StarTable stars;
  PlaceStars(stars, sprites.StarCount());
  FrameAnimation animation;
  animation.Start(FrameSetup{});
  animation.ChooseFirstPicture(sprites.UsablePictures());
  NullRenderer renderer;
  // Two picture cycles at a coarse frame time: every picture phase and a picture change.
  for (int frame = 0; frame < 100; ++frame) animation.Step(1.0f, sprites, stars, renderer);
  return 0;
}
