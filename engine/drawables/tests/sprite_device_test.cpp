// Sprites on a real device: frame tables, anchors, and where the pixels land.
#include "device_test.h"
#include "sv_test_paths.h"

#include <GL/gl.h>

#include <algorithm>

#include "png_file.h"

namespace {

const Rgb kBlack{0, 0, 0};

// Sixteen cells of 64 x 64 in a 256 x 256 texture, cell i coloured (16 i, 255 - 16 i, 128).
Rgb CellColour(int i) { return {16 * i, 255 - 16 * i, 128}; }
Texels Grid256() {
  Texels texels(256, 256, kBlack);
  for (int i = 0; i < 16; ++i) texels.Fill(64 * (i % 4), 64 * (i / 4), 64, 64, CellColour(i));
  return texels;
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A frame's rectangle in the texture: OpenGL keeps its last texel inclusive, Direct3D 9 its
// right and bottom edges exclusive.
struct FrameRects {
  RECT wholeTexture;  // of the 256 x 64 texture as one frame
  RECT cellFive;      // of the 64 x 64 grid of a 256 x 256 texture
};
const PerBackEnd<FrameRects> kFrameRects = {
    /*OpenGL*/ {{0, 0, 255, 63}, {64, 64, 127, 127}},
    /*Direct3D 9*/ {{0, 0, 256, 64}, {64, 64, 128, 128}},
};

class SpriteDevice : public DeviceTest {
 protected:
  void TearDown() override {
    ReleaseTextures(&sprite.texture);
    DeviceTest::TearDown();
  }

  // Constructed before the device opens, as sprites must be (their CVL_GFX part resets the mode
  // word).
  CVL_SPRITE sprite;
};

TEST_P(SpriteDevice, LoadFromFileMakesOneFrameOfTheWholeTexture) {
  const std::string path = WriteImage("sprite_256x64.rga", Texels(256, 64, {200, 30, 40}));
  ASSERT_EQ(sprite.LoadFromFile(path.c_str()), VL_OK);
  unsigned w = 0, h = 0, tw = 0, th = 0;
  EXPECT_EQ(sprite.GetSize(&w, &h), VL_OK);
  EXPECT_EQ(sprite.GetTextureSize(&tw, &th), VL_OK);
  EXPECT_EQ(w, 256u);
  EXPECT_EQ(h, 64u);
  EXPECT_EQ(tw, 256u);
  EXPECT_EQ(th, 64u);
  EXPECT_EQ(sprite.frameCount, 1);
  EXPECT_TRUE(SameRect(sprite.frames[0], Expected(kFrameRects).wholeTexture));

  // The cutting forms: anchor 0, or the one given.
  ASSERT_EQ(sprite.LoadFromFile(path.c_str(), 64, 32, 8), VL_OK);
  EXPECT_EQ(sprite.texture.pixels, nullptr);
  EXPECT_EQ(sprite.frameCount, 8);
  EXPECT_TRUE(SameRect(sprite.anchorRect, RECT{0, 0, 64, 32}));
  EXPECT_EQ(sprite.frames[7].top, 32);
  ASSERT_EQ(sprite.LoadFromFile(path.c_str(), 64, 32, 8, 4), VL_OK);
  EXPECT_TRUE(SameRect(sprite.anchorRect, RECT{-32, -16, 32, 16}));
  EXPECT_EQ(sprite.LoadFromFile(path.c_str(), 64, 32, 9, 4), VL_ERR_SPRITE_FRAMES);
  EXPECT_EQ(sprite.frameCount, 8);

  // A file no importer reads: the texture code, nothing changed.
  EXPECT_EQ(sprite.LoadFromFile("no_such_image.rga"), VL_ERR_IMAGE_NOT_LOADED);
  EXPECT_EQ(sprite.frameCount, 8);
  EXPECT_EQ(sprite.LoadFromMemory(nullptr, 1, 1, 1), VL_ERR_NO_MEMORY_LOAD);
}

// The saver's logo: a PNG read by the shipped WIC importer, padded to powers of two, drawn with
// its top-left pixel at the position.
TEST_P(SpriteDevice, PngLogoThroughTheImageImporter) {
  const std::string importer = ShippedImageImporter();
  // A plug-in the build makes: missing, it is a broken build.
  ASSERT_FALSE(importer.empty()) << "no image importer in " << svtest::DistPath();
  static bool attached = false;  // the engine's registry keeps it for the process
  if (!attached) {
    CVL_PLUGINS plugins;
    ASSERT_EQ(plugins.AttachImageImportPlugin(importer.c_str()), VL_OK);
    attached = true;
  }
  Texels logo(100, 30, {250, 200, 10});
  logo.Fill(0, 0, 1, 1, {10, 20, 250});  // a blue top-left pixel
  const std::string path = svtest::RunPath("draw_logo.png");
  ASSERT_TRUE(testpng::Write(path, logo.width, logo.height, logo.bytes));

  ASSERT_EQ(sprite.LoadFromFile(path.c_str()), VL_OK);
  EXPECT_EQ(sprite.texture.pixels, nullptr);  // the device alone holds the image
  unsigned w = 0, h = 0;
  sprite.GetSize(&w, &h);
  EXPECT_EQ(w, 128u);  // the padded texture is the one frame
  EXPECT_EQ(h, 32u);
  BeginFrame();
  EXPECT_EQ(sprite.Render(500, 420, 0, 0), VL_OK);
  const Frame frame = ReadFrame();
  EndFrame();
  EXPECT_EQ(frame.At(500, 420), (Rgb{10, 20, 250}));
  EXPECT_EQ(frame.At(501, 420), (Rgb{250, 200, 10}));
  EXPECT_EQ(frame.At(599, 449), (Rgb{250, 200, 10}));
  EXPECT_EQ(frame.At(499, 420), kBlack);
  EXPECT_EQ(frame.At(500, 419), kBlack);
}

TEST_P(SpriteDevice, CreateChecksAndCutsTheGridRowByRow) {
  EXPECT_EQ(sprite.Create(64, 64, 1, 0), VL_ERR_SPRITE_NO_TEXTURE);
  ASSERT_EQ(MakeTexture(sprite.texture, Grid256()), VL_OK);
  EXPECT_EQ(sprite.Create(0, 64, 1, 0), VL_ERR_SPRITE_FRAMES);
  EXPECT_EQ(sprite.Create(64, 64, 0, 0), VL_ERR_SPRITE_FRAMES);

  ASSERT_EQ(sprite.Create(64, 64, 16, 0), VL_OK);
  EXPECT_TRUE(SameRect(sprite.frames[5], Expected(kFrameRects).cellFive));
  const unsigned listBase = sprite.listBase;

  // Seventeen do not fit: no frame field changes.
  RECT* const table = sprite.frames;
  EXPECT_EQ(sprite.Create(64, 64, 17, 0), VL_ERR_SPRITE_FRAMES);
  EXPECT_EQ(sprite.frameCount, 16);
  EXPECT_EQ(sprite.frameWidth, 64u);
  EXPECT_EQ(sprite.frames, table);
  EXPECT_EQ(sprite.listBase, listBase);

  // Ten: two full rows and two cells of the third.
  ASSERT_EQ(sprite.Create(64, 64, 10, 0), VL_OK);
  EXPECT_EQ(sprite.frameCount, 10);
  EXPECT_EQ(sprite.frames[9].left, 64);
  EXPECT_EQ(sprite.frames[9].top, 128);
}

// A copy shares the frame table and lists; its own Create leaves them to the original.
TEST_P(SpriteDevice, ACopysCreateLeavesTheOriginalsFrames) {
  ASSERT_EQ(MakeTexture(sprite.texture, Grid256()), VL_OK);
  ASSERT_EQ(sprite.Create(64, 64, 16, 0), VL_OK);
  {
    CVL_SPRITE copy = sprite;
    EXPECT_EQ(copy.frames, sprite.frames);
    ASSERT_EQ(copy.Create(32, 32, 4, 0), VL_OK);
    EXPECT_NE(copy.frames, sprite.frames);
  }
  EXPECT_EQ(sprite.frames[5].left, 64);
  BeginFrame();
  EXPECT_EQ(sprite.Render(100, 50, 0, 5), VL_OK);
  const Frame frame = ReadFrame();
  EndFrame();
  EXPECT_EQ(frame.At(131, 80), CellColour(5));
}

TEST_P(SpriteDevice, AnchorTableAndUnknownAnchors) {
  ASSERT_EQ(MakeTexture(sprite.texture, Texels(64, 64, {255, 255, 255})), VL_OK);
  struct Case {
    int anchor;
    RECT rect;
  } cases[] = {{4, {-2, -3, 2, 3}}, {8, {-5, -7, 0, 0}}, {9, {0, 0, 5, 7}}, {-1, {0, 0, 5, 7}}};
  for (const Case& c : cases) {
    ASSERT_EQ(sprite.Create(5, 7, 1, c.anchor), VL_OK);
    EXPECT_TRUE(SameRect(sprite.anchorRect, c.rect)) << "anchor " << c.anchor;
  }
}

TEST_P(SpriteDevice, TopLeftPixelLandsAtThePosition) {
  ASSERT_EQ(MakeTexture(sprite.texture, Texels(256, 64, {200, 30, 40})), VL_OK);
  ASSERT_EQ(sprite.Create(256, 64, 1, 0), VL_OK);
  BeginFrame();
  EXPECT_EQ(sprite.Render(300, 400, 0, 0), VL_OK);
  EXPECT_TRUE(vlEngine.mode & VL_MODE_2D);  // Render leaves 2D mode on
  const Frame frame = ReadFrame();
  EndFrame();
  const Rgb logo{200, 30, 40};
  EXPECT_EQ(frame.At(300, 400), logo);
  EXPECT_EQ(frame.At(299, 400), kBlack);
  EXPECT_EQ(frame.At(300, 399), kBlack);
  EXPECT_EQ(frame.At(555, 463), logo);  // bottom-right pixel of 256 x 64
  EXPECT_EQ(frame.At(556, 463), kBlack);
  EXPECT_EQ(frame.At(555, 464), kBlack);
}

TEST_P(SpriteDevice, FramesAreDrawnFromTheirCells) {
  ASSERT_EQ(MakeTexture(sprite.texture, Grid256()), VL_OK);
  ASSERT_EQ(sprite.Create(64, 64, 16, 0), VL_OK);
  BeginFrame();
  EXPECT_EQ(sprite.Render(100, 50, 0, 5), VL_OK);
  EXPECT_EQ(sprite.Render(300, 50, 0, 15), VL_OK);
  const Frame frame = ReadFrame();
  EndFrame();
  for (int y : {50, 80, 113})
    for (int x : {100, 131, 163}) EXPECT_EQ(frame.At(x, y), CellColour(5)) << x << ", " << y;
  EXPECT_EQ(frame.At(164, 60), kBlack);
  EXPECT_EQ(frame.At(330, 80), CellColour(15));
}

TEST_P(SpriteDevice, CentredAnchorPlacesTheFrameAroundThePosition) {
  Texels texels(64, 64, kBlack);
  texels.Fill(0, 0, 64, 32, {255, 0, 0});   // top half red
  texels.Fill(0, 32, 64, 32, {0, 0, 255});  // bottom half blue
  ASSERT_EQ(MakeTexture(sprite.texture, texels), VL_OK);
  ASSERT_EQ(sprite.Create(64, 64, 1, 4), VL_OK);
  BeginFrame();
  sprite.Render(200, 200, 0, 0);
  const Frame frame = ReadFrame();
  EndFrame();
  EXPECT_EQ(frame.At(168, 168), (Rgb{255, 0, 0}));  // top-left corner at (200 - 32, 200 - 32)
  EXPECT_EQ(frame.At(167, 168), kBlack);
  EXPECT_EQ(frame.At(168, 167), kBlack);
  EXPECT_EQ(frame.At(200, 199), (Rgb{255, 0, 0}));
  EXPECT_EQ(frame.At(200, 200), (Rgb{0, 0, 255}));
  EXPECT_EQ(frame.At(231, 231), (Rgb{0, 0, 255}));
  EXPECT_EQ(frame.At(232, 231), kBlack);
}

TEST_P(SpriteDevice, PartIsDrawnWhereItLiesInTheFrame) {
  ASSERT_EQ(MakeTexture(sprite.texture, Grid256()), VL_OK);
  ASSERT_EQ(sprite.Create(64, 64, 16, 0), VL_OK);
  BeginFrame();
  EXPECT_EQ(sprite.Render(100, 100, 0, 6, RECT{16, 8, 48, 40}), VL_OK);
  EXPECT_EQ(sprite.Render(300, 100, 0, 2, RECT{0, 0, 64, 64}), VL_OK);  // the whole frame
  const Frame frame = ReadFrame();
  EndFrame();
  EXPECT_EQ(frame.At(116, 108), CellColour(6));
  EXPECT_EQ(frame.At(147, 139), CellColour(6));
  EXPECT_EQ(frame.At(115, 108), kBlack);
  EXPECT_EQ(frame.At(116, 107), kBlack);
  EXPECT_EQ(frame.At(148, 120), kBlack);
  EXPECT_EQ(frame.At(300, 100), CellColour(2));
  EXPECT_EQ(frame.At(363, 163), CellColour(2));
  EXPECT_EQ(frame.At(364, 163), kBlack);
}

TEST_P(SpriteDevice, PositiveAngleTurnsClockwiseAboutThePosition) {
  ASSERT_EQ(MakeTexture(sprite.texture, Texels(64, 16, {0, 255, 0})), VL_OK);
  ASSERT_EQ(sprite.Create(64, 16, 1, 0), VL_OK);
  BeginFrame();
  sprite.Render(200, 200, 90, 0);
  const Frame frame = ReadFrame();
  EndFrame();
  // The bar's length now runs down from (200, 200), its width to the left of x = 200.
  EXPECT_EQ(frame.At(192, 230), (Rgb{0, 255, 0}));
  EXPECT_EQ(frame.At(186, 260), (Rgb{0, 255, 0}));
  EXPECT_EQ(frame.At(230, 205), kBlack);
  EXPECT_EQ(frame.At(205, 230), kBlack);
}

// The device keeps the back end it was opened on: a mode word its caller zeroed meanwhile
// does not silence it.
TEST_P(SpriteDevice, BadFrameDrawsNothingAZeroedModeWordStillDraws) {
  ASSERT_EQ(MakeTexture(sprite.texture, Texels(64, 64, {255, 255, 255})), VL_OK);
  ASSERT_EQ(sprite.Create(32, 32, 4, 0), VL_OK);
  BeginFrame();
  const uint32_t mode = vlEngine.mode;
  EXPECT_EQ(sprite.Render(10, 10, 0, 4), VL_ERR_SPRITE_FRAME_INDEX);
  EXPECT_EQ(sprite.Render(10, 10, 0, -1), VL_ERR_SPRITE_FRAME_INDEX);
  EXPECT_EQ(sprite.Render(10, 10, 0, 4, RECT{0, 0, 8, 8}), VL_ERR_SPRITE_FRAME_INDEX);
  EXPECT_EQ(vlEngine.mode, mode);  // no 2D mode

  vlEngine.mode = 0;
  EXPECT_EQ(sprite.Create(32, 32, 2, 0), VL_OK);
  EXPECT_EQ(sprite.frameCount, 2);
  EXPECT_EQ(sprite.Render(100, 100, 0, 0), VL_OK);
  EXPECT_EQ(sprite.Render(200, 100, 0, 1, RECT{0, 0, 8, 8}), VL_OK);
  sprite.Finish2DMode();
  vlEngine.mode = mode;
  const Frame frame = ReadFrame();
  EndFrame();
  EXPECT_EQ(frame.At(10, 10), kBlack);
  EXPECT_EQ(frame.At(20, 20), kBlack);
  EXPECT_EQ(frame.At(116, 116), (Rgb{255, 255, 255}));
  EXPECT_EQ(frame.At(204, 104), (Rgb{255, 255, 255}));
  EXPECT_EQ(frame.At(216, 116), kBlack);  // only the part
}

// OpenGL draws each frame through a display list of its own.
using OpenGLSpriteDevice = SpriteDevice;

// A new Create releases the lists of the earlier one and makes its own.
TEST_P(OpenGLSpriteDevice, CreateAgainReplacesTheDisplayLists) {
  ASSERT_EQ(MakeTexture(sprite.texture, Grid256()), VL_OK);
  ASSERT_EQ(sprite.Create(64, 64, 16, 0), VL_OK);
  const unsigned listBase = sprite.listBase;
  EXPECT_EQ(sprite.Create(64, 64, 17, 0), VL_ERR_SPRITE_FRAMES);  // refused: the lists stay
  EXPECT_TRUE(glIsList(listBase));
  ASSERT_EQ(sprite.Create(64, 64, 10, 0), VL_OK);
  EXPECT_TRUE(glIsList(sprite.listBase));
  EXPECT_NE(sprite.listBase, listBase);
  EXPECT_FALSE(glIsList(listBase));
}

// A copy's own Create leaves the original's lists.
TEST_P(OpenGLSpriteDevice, ACopysCreateLeavesTheOriginalsLists) {
  ASSERT_EQ(MakeTexture(sprite.texture, Grid256()), VL_OK);
  ASSERT_EQ(sprite.Create(64, 64, 16, 0), VL_OK);
  {
    CVL_SPRITE copy = sprite;
    ASSERT_EQ(copy.Create(32, 32, 4, 0), VL_OK);
  }
  EXPECT_TRUE(glIsList(sprite.listBase + 5));
}

INSTANTIATE_TEST_SUITE_P(BackEnds, SpriteDevice, DEVICE_BACKENDS);
INSTANTIATE_TEST_SUITE_P(BackEnds, OpenGLSpriteDevice, OPENGL_BACKEND);

}  // namespace
