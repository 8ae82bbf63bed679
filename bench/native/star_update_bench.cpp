// sv_star_update_bench - the scene's per-frame update (camera drift, phases, every star moved
// and handed to the renderer) with Google Benchmark. The renderer only sums what it is given,
// so the figure is the update itself: ns per star per frame (the "ns_per_star" counter).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "frame_animation.h"
#include "scene_random.h"
#include "sprite_set.h"
#include "star_field.h"

namespace {

class SummingRenderer : public FrameRenderer {
 public:
  float sum = 0;
  void RenderBegin() override {}
  CameraAngles PlaceViewCamera(float x, float y, float z) override { return {x, y, z}; }
  void RenderSkyBox() override {}
  void SetLayerAngles(const CameraAngles&) override {}
  void RenderLayer(SkyLayer) override {}
  void ApplyViewCamera() override {}
  void BeginStars(StarBatch) override {}
  uint32_t RenderStar(StarBatch, float x, float y, float z, float b, float a) override {
    sum += x + y + z + b + a;
    return 0;
  }
  void FinishStars(StarBatch) override {}
  uint32_t RenderLogo(float, float) override { return 0; }
  void RenderFinish() override {}
};

// A sprite set of 28 pictures of edge x edge, each a filled disc (about 3/4 of the pixels lit).
SpriteSet DiscSprites(int edge) {
  std::vector<uint8_t> bytes(4 + 28 * edge * edge);
  bytes[0] = 28;
  bytes[2] = static_cast<uint8_t>(edge);
  const int r = edge / 2;
  for (int k = 0; k < 28; ++k)
    for (int y = 0; y < edge; ++y)
      for (int x = 0; x < edge; ++x) {
        const int dx = x - r, dy = y - r;
        bytes[4 + k * edge * edge + y * edge + x] = dx * dx + dy * dy < r * r ? 200 : 0;
      }
  SpriteSet set;
  set.Assign(bytes.data(), bytes.size());
  set.CorrectColors();
  return set;
}

// A started scene at 1280x1024 with a sprite set of the given edge, seeded the same every time.
struct BenchScene {
  SpriteSet sprites;
  std::unique_ptr<StarTable> stars = std::make_unique<StarTable>();
  FrameAnimation animation;
  SummingRenderer out;
  explicit BenchScene(int edge) {
    SceneSeed(1);
    sprites = DiscSprites(edge);
    stars->count = sprites.StarCount();
    PlaceStars(*stars, stars->count);
    FrameSetup setup;
    setup.width = 1280;
    setup.height = 1024;
    animation.Start(setup);
    animation.ChooseFirstPicture(sprites.UsablePictures());
  }
};

// state.range(0): sprite edge (80 = medium, 128 = high); range(1): 1 = picture phase.
void FrameUpdate(benchmark::State& state) {
  const int edge = static_cast<int>(state.range(0));
  const bool picture = state.range(1) != 0;
  BenchScene scene(edge);
  SpriteSet& sprites = scene.sprites;
  StarTable* stars = scene.stars.get();
  FrameAnimation& animation = scene.animation;
  SummingRenderer& out = scene.out;
  const float dt = 1.0f / 60.0f;
  // Into the phase to be measured (the first picture phase starts after 5 s of scatter).
  for (int i = 0; i < (picture ? 6 * 60 : 60); ++i) animation.Step(dt, sprites, *stars, out);
  int drawn = 0;
  for (auto _ : state) {
    animation.Step(dt, sprites, *stars, out);
    benchmark::DoNotOptimize(out.sum);
    drawn = animation.pictureStarCount;
    // Stay in the phase being measured: hold the phase timer where it is.
    animation.phaseTimer -= dt;
  }
  const int free = std::min(stars->count, kMaxFreeStars) - drawn;
  const int moved = drawn + (free > 0 ? free : 0);
  state.counters["stars"] = moved;
  state.counters["ns_per_star"] =
      benchmark::Counter(static_cast<double>(moved) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The frame on which the picture changes: the burst of the last picture's stars and the
// shuffle of the whole table come on top of the frame update (state.range(0): sprite edge).
void PictureChangeFrame(benchmark::State& state) {
  const int edge = static_cast<int>(state.range(0));
  BenchScene scene(edge);
  SpriteSet& sprites = scene.sprites;
  StarTable* stars = scene.stars.get();
  FrameAnimation& animation = scene.animation;
  SummingRenderer& out = scene.out;
  const float dt = 1.0f / 60.0f;
  for (int i = 0; i < 6 * 60; ++i) animation.Step(dt, sprites, *stars, out);  // a picture formed
  const int formed = animation.pictureStarCount;
  for (auto _ : state) {
    animation.lastPictureIndex = -1;  // the change, every frame
    animation.pictureStarCount = formed;
    animation.Step(dt, sprites, *stars, out);
    benchmark::DoNotOptimize(out.sum);
    animation.phaseTimer -= dt;
  }
  state.counters["stars"] = stars->count;
  state.counters["ns_per_star"] = benchmark::Counter(
      static_cast<double>(stars->count) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(PictureChangeFrame)->ArgNames({"edge"})->Arg(80)->Arg(128);

BENCHMARK(FrameUpdate)
    ->ArgNames({"edge", "picture"})
    ->Args({80, 0})
    ->Args({80, 1})
    ->Args({128, 0})
    ->Args({128, 1});

BENCHMARK_MAIN();
