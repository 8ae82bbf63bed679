// CVL_TEXT on a real device (under Wine, and natively on Mesa): grid and described fonts, the pen
// rules of Print read back as pixels, the state Print leaves behind, refusals, and Direct3D 9's
// lack of text.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "png_file.h"
#include "device_test.h"
#include "sv_test_paths.h"

namespace {

std::string WriteFile(const std::string& path, const std::string& content) {
  std::ofstream(OnDisk(path), std::ios::binary) << content;
  return path;
}

// A 256 x 256 grid font (16-pixel cells): 'A' a red, 'B' a green, code 200 a blue square
// filling its cell; every other cell empty.
std::string GridFont(const std::string& dir) {
  testpng::Image image(256, 256);
  auto cell = [&](int code, uint8_t r, uint8_t g, uint8_t b) {
    const int x = (code % 16) * 16, y = (code / 16) * 16;
    image.Fill(x, y, x + 15, y + 15, r, g, b, 255);
  };
  cell('A', 255, 0, 0);
  cell('B', 0, 255, 0);
  cell(200, 0, 0, 255);
  const std::string path = dir + "\\grid.png";
  EXPECT_TRUE(image.Save(OnDisk(path)));
  return path;
}

// A 64 x 32 described font: 'A' in rectangle (0, 0, 32, 32) with red ink in columns 10..17,
// rows 4..19; 'B' in (32, 0, 32, 32) with green ink in its columns 10..13, rows 2..25, and a
// faint column (alpha 200) at its column 20 that only a low minvalue counts.
std::string MeasuredFont(const std::string& dir, const std::string& name, const char* minvalue) {
  testpng::Image image(64, 32);
  image.Fill(10, 4, 17, 19, 255, 0, 0, 255);
  image.Fill(32 + 10, 2, 32 + 13, 25, 0, 255, 0, 255);
  image.Fill(32 + 20, 2, 32 + 20, 3, 0, 255, 0, 200);
  EXPECT_TRUE(image.Save(OnDisk(dir + "\\" + name + ".png")));
  return WriteFile(
      dir + "\\" + name + ".xml",
      "<fontMetrics file='" + dir + "\\" + name +
          ".png' mode='AUTO' method='BYALPHA' "
          "minvalue='" +
          minvalue +
          "'>"
          "<character key='65'><x>0</x><y>0</y><width>32</width><height>32</height></character>"
          "<character "
          "key='66'><x>32</x><y>0</y><width>32</width><height>32</height><disp>7</disp></character>"
          "</fontMetrics>");
}

bool Near(Rgb c, int r, int g, int b) {
  return std::abs(c.r - r) < 40 && std::abs(c.g - g) < 40 && std::abs(c.b - b) < 40;
}

class TextGL : public DeviceOn<VL_MODE_OPENGL> {
 protected:
  TextGL() : DeviceOn(ViewerOptions()) {}
  CVL_TEXT text;  // before the device: its construction resets the mode word
  std::string dir = svtest::NewRunFolder("text");
  Frame shown;  // the last frame read back

  // Prints one text on a cleared frame and reads the frame back.
  void PrintAndRead(float x, float y, const char* chars) {
    gfx.RenderBegin();
    ASSERT_EQ(text.Print(x, y, kWidth, kHeight, "%s", chars), VL_OK);
    shown = ReadFrame();
    gfx.RenderFinish();
  }
};

TEST(TextNoEngine, LoadingBeforeVLInitReturnsOne) {
  CVL_TEXT text;
  EXPECT_EQ(text.Load("grid.png"), VL_ERR_NOT_INITIALISED);
  EXPECT_EQ(text.LoadFromXML("font.xml"), VL_ERR_NOT_INITIALISED);
  EXPECT_EQ(text.listBase, 0u);
}

TEST_F(TextGL, GridFontCellsAndPenRules) {
  ASSERT_EQ(text.Load(GridFont(dir).c_str()), VL_OK);
  EXPECT_EQ(text.lineHeight, 16);
  EXPECT_NE(text.listBase, 0u);
  // Where each square lands: its colour at the centre of the expected cell, black just
  // outside. Printing starts at (100, 100).
  struct Case {
    const char* text;
    int x, y;
    int r, g, b;
  };
  const Case cases[] = {
      {"A", 100, 100, 255, 0, 0},
      {"AB", 116, 100, 0, 255, 0},    // B one cell (16 px) right of A
      {"A B", 120, 100, 0, 255, 0},   // a space is 16 / 4
      {"A\tB", 148, 100, 0, 255, 0},  // a tab is 2 x 16
      {"A\nB", 100, 116, 0, 255, 0},  // a line feed: next line, y + lineHeight
      {"A\n\nB", 100, 132, 0, 255, 0},
      {"AA\rB", 100, 100, 255, 255, 0},  // carriage return overprints the line (additive)
      {"\xC8", 100, 100, 0, 0, 255},     // code 200 uses list 200
      {"C", 100, 100, 0, 0, 0},          // an empty cell draws nothing
  };
  for (const Case& c : cases) {
    PrintAndRead(100, 100, c.text);
    EXPECT_TRUE(Near(shown.At(c.x + 8, c.y + 8), c.r, c.g, c.b)) << c.text;
    if (c.r + c.g + c.b) {
      EXPECT_EQ(shown.LitPixels(c.x, c.y, c.x + 15, c.y + 15), 256) << c.text;
    }
  }
  PrintAndRead(100, 100, "AB");
  EXPECT_EQ(shown.LitPixels(0, 0, kWidth - 1, kHeight - 1), 2 * 256);
  EXPECT_EQ(shown.LitPixels(100, 100, 131, 115), 2 * 256);
}

TEST_F(TextGL, PrintMeasuresInItsOwnScreen) {
  ASSERT_EQ(text.Load(GridFont(dir).c_str()), VL_OK);
  // A 320 x 240 screen on a 640 x 480 frame: everything doubles.
  gfx.RenderBegin();
  ASSERT_EQ(text.Print(50, 50, 320, 240, "A"), VL_OK);
  shown = ReadFrame();
  gfx.RenderFinish();
  EXPECT_EQ(shown.LitPixels(100, 100, 163, 163), 32 * 32);
  EXPECT_EQ(shown.LitPixels(0, 0, kWidth - 1, kHeight - 1), 32 * 32);
}

TEST_F(TextGL, ByAlphaAdvancesByInkWidthAndLeadIn) {
  ASSERT_EQ(text.LoadFromXML(MeasuredFont(dir, "measured", "255").c_str()), VL_OK);
  EXPECT_EQ(text.glyphWidth['A'], 17 - 10 + 2);
  EXPECT_FLOAT_EQ(text.glyphs['A'].disp, 1.0f);
  EXPECT_EQ(text.glyphWidth['B'], 13 - 10 + 2);  // the faint column is not ink at 255
  EXPECT_EQ(text.lineHeight, 25 - 2);
  EXPECT_EQ(text.texture.pixels, nullptr);  // texels freed after measuring
  // A's rectangle starts at 100 + 1, its ink at 111..118; B's rectangle 10 further, at 111,
  // so its ink lands at 121..124.
  PrintAndRead(100, 100, "AB");
  EXPECT_EQ(shown.LitPixels(111, 104, 118, 119), 8 * 16);
  EXPECT_TRUE(Near(shown.At(114, 110), 255, 0, 0));
  EXPECT_EQ(shown.LitPixels(119, 100, 120, 131), 0);
  EXPECT_EQ(shown.LitPixels(121, 102, 124, 125), 4 * 24);
  EXPECT_TRUE(Near(shown.At(122, 110), 0, 255, 0));
  EXPECT_EQ(shown.LitPixels(0, 0, kWidth - 1, kHeight - 1), 8 * 16 + 4 * 24 + 2);
  // Second line: y + lineHeight.
  PrintAndRead(100, 100, "A\nA");
  EXPECT_EQ(shown.LitPixels(111, 104 + 23, 118, 119 + 23), 8 * 16);
}

TEST_F(TextGL, MinvalueZeroCountsOnlyFullAlpha) {
  struct Case {
    const char* minvalue;
    int widthB;
  };
  const Case cases[] = {
      {"0", 13 - 10 + 2}, {"255", 13 - 10 + 2}, {"200", 20 - 10 + 2}, {"201", 13 - 10 + 2}};
  for (const Case& c : cases) {
    ASSERT_EQ(
        text.LoadFromXML(MeasuredFont(dir, std::string("min") + c.minvalue, c.minvalue).c_str()),
        VL_OK);
    EXPECT_EQ(text.glyphWidth['B'], c.widthB) << c.minvalue;
  }
}

TEST_F(TextGL, UnmeasuredFontKeepsFileWidthsOnOneLine) {
  MeasuredFont(dir, "plain", "0");
  const std::string xml = WriteFile(
      dir + "\\plain-fixed.xml",
      "<fontMetrics file='" + dir +
          "\\plain.png' mode='FIXED'>"
          "<character key='65'><x>0</x><y>0</y><width>32</width><height>32</height></character>"
          "</fontMetrics>");
  ASSERT_EQ(text.LoadFromXML(xml.c_str()), VL_OK);
  EXPECT_EQ(text.lineHeight, 0);
  EXPECT_EQ(text.glyphWidth['A'], 32);
  EXPECT_FLOAT_EQ(text.glyphs['A'].disp, 0.0f);
  PrintAndRead(100, 100, "A\n A");  // the line feed and the space do not move the pen
  EXPECT_EQ(shown.LitPixels(0, 0, kWidth - 1, kHeight - 1), 8 * 16);
  PrintAndRead(100, 100, "AA");  // the second A 32 pixels on
  EXPECT_EQ(shown.LitPixels(100 + 32 + 10, 104, 100 + 32 + 17, 119), 8 * 16);
}

TEST_F(TextGL, RefusesBrokenDescriptions) {
  MeasuredFont(dir, "ok", "0");
  const std::string image = dir + "\\ok.png";
  const std::string glyph =
      "<character key='65'><x>0</x><y>0</y><width>8</width><height>8</height></character>";
  struct Case {
    const char* name;
    std::string xml;
    uint32_t result;
  };
  const Case cases[] = {
      {"no-metrics", "<font file='" + image + "' mode='AUTO'>" + glyph + "</font>",
       VL_ERR_XML_CONTENT},
      {"no-file", "<fontMetrics mode='AUTO'>" + glyph + "</fontMetrics>", VL_ERR_XML_CONTENT},
      {"no-mode", "<fontMetrics file='" + image + "'>" + glyph + "</fontMetrics>",
       VL_ERR_XML_CONTENT},
      {"no-character", "<fontMetrics file='" + image + "' mode='AUTO'/>", VL_ERR_XML_CONTENT},
      {"key-256",
       "<fontMetrics file='" + image +
           "' mode='AUTO'><character "
           "key='256'><x>0</x><y>0</y><width>8</width><height>8</height></character></fontMetrics>",
       VL_ERR_XML_CONTENT},
      {"no-height",
       "<fontMetrics file='" + image +
           "' mode='AUTO'><character "
           "key='65'><x>0</x><y>0</y><width>8</width></character></fontMetrics>",
       VL_ERR_XML_CONTENT},
      {"broken", "<fontMetrics file='" + image + "' mode='AUTO'>" + glyph, VL_ERR_XML_FILE},
      {"no-image",
       "<fontMetrics file='" + dir + "\\missing.png' mode='AUTO'>" + glyph + "</fontMetrics>",
       VL_ERR_IMAGE_NOT_LOADED},
  };
  for (const Case& c : cases) {
    const std::string path = WriteFile(dir + "\\bad-" + c.name + ".xml", c.xml);
    EXPECT_EQ(text.LoadFromXML(path.c_str()), c.result) << c.name;
    EXPECT_EQ(text.glyphWidth['A'], 0) << c.name;  // glyph tables stay zeroed
  }
  EXPECT_EQ(text.LoadFromXML((dir + "\\none.xml").c_str()), VL_ERR_XML_FILE);
  EXPECT_EQ(text.Load((dir + "\\missing.png").c_str()), VL_ERR_IMAGE_NOT_LOADED);
}

TEST_F(TextGL, PrintLeavesBlendTextureOffDepthOnAndRestoresTheRest) {
  ASSERT_EQ(text.Load(GridFont(dir).c_str()), VL_OK);
  struct Case {
    bool in2D, lighting, culling;
  };
  const Case cases[] = {
      {false, false, false}, {false, true, true}, {true, false, false}, {true, true, false}};
  for (const Case& c : cases) {
    gfx.RenderBegin();
    c.lighting ? glEnable(GL_LIGHTING) : glDisable(GL_LIGHTING);
    c.culling ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    if (c.in2D) gfx.Set2DMode();  // texturing on, depth test off, lighting off
    const bool lightingBefore = glIsEnabled(GL_LIGHTING);
    const GLint modelView = StackDepth(GL_MODELVIEW_STACK_DEPTH);
    const GLint projection = StackDepth(GL_PROJECTION_STACK_DEPTH);
    GLint matrixMode = 0;
    ASSERT_EQ(text.Print(10, 10, kWidth, kHeight, "A%d\n%s", 5, "B"), VL_OK);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(glIsEnabled(GL_LIGHTING), lightingBefore);
    EXPECT_EQ(static_cast<bool>(glIsEnabled(GL_CULL_FACE)), c.culling);
    EXPECT_EQ(StackDepth(GL_MODELVIEW_STACK_DEPTH), modelView);
    EXPECT_EQ(StackDepth(GL_PROJECTION_STACK_DEPTH), projection);
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    EXPECT_EQ(matrixMode, GL_MODELVIEW);
    gfx.RenderFinish();
  }
}

TEST_F(TextGL, LongTextIsCutNotOverrun) {
  ASSERT_EQ(text.Load(GridFont(dir).c_str()), VL_OK);
  // 3000 A's at 16 pixels each: the 2047 that fit the buffer run far past the screen. A B
  // after them would be drawn on a second line; it is cut off with the rest.
  const std::string longText = std::string(3000, 'A') + "\rB";
  PrintAndRead(0, 0, longText.c_str());
  EXPECT_TRUE(Near(shown.At(8, 8), 255, 0, 0));  // not overprinted by the B
}

// Direct3D 9 has no text (no instance in a build without Direct3D 9).
class TextD3D9 : public DeviceTest {
 protected:
  TextD3D9() : DeviceTest(ViewerOptions()) {}
  CVL_TEXT text;
};

TEST_P(TextD3D9, LoadsTheImageButHasNoText) {
  const std::string dir = svtest::NewRunFolder("text-d3d9");
  EXPECT_EQ(text.Load(GridFont(dir).c_str()), VL_ERR_NO_BACKEND);
  EXPECT_NE(text.texture.d3dTexture, nullptr);
  EXPECT_EQ(text.lineHeight, 16);
  EXPECT_EQ(text.LoadFromXML(MeasuredFont(dir, "d3d", "0").c_str()), VL_ERR_NO_BACKEND);
  EXPECT_EQ(text.glyphWidth['A'], 9);  // measured all the same
  EXPECT_EQ(text.listBase, 0u);
  gfx.RenderBegin();
  EXPECT_EQ(text.Print(0, 0, 640, 480, "%d fps", 60), VL_ERR_NO_BACKEND);
  gfx.RenderFinish();
}

INSTANTIATE_TEST_SUITE_P(BackEnds, TextD3D9, DIRECT3D9_BACKEND);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(TextD3D9);

// The names and objects that a font and a sprite set make go with them: loaded and dropped 100
// times, the live GL names (OpenGL) or the device's references (Direct3D 9) stay as many.
int LiveGLNames() {
  int names = 0;
  for (GLuint name = 1; name <= 2048; ++name) names += glIsList(name) + glIsTexture(name);
  return names;
}
int DeviceReferences() { return static_cast<int>(D3DHolders(vlEngine.device)); }

struct LoadAndDrop {
  int (*live)();
  uint32_t fontLoad;  // Direct3D 9 has no text
};
const PerBackEnd<LoadAndDrop> kLoadAndDrop = {{LiveGLNames, VL_OK},
                                              {DeviceReferences, VL_ERR_NO_BACKEND}};

class FontsAndSprites : public DeviceTest {
 protected:
  FontsAndSprites() : DeviceTest(ViewerOptions()) {}
};

TEST_P(FontsAndSprites, LoadedAndDroppedAHundredTimesLeaveNothingBehind) {
  const LoadAndDrop& expected = Expected(kLoadAndDrop);
  const std::string dir = svtest::NewRunFolder("load-drop");
  const std::string font = GridFont(dir);
  testpng::Image sheet(64, 64);
  sheet.Fill(0, 0, 63, 63, 200, 100, 50, 255);
  const std::string sprites = dir + "\\sheet.png";
  ASSERT_TRUE(sheet.Save(OnDisk(sprites)));
  auto loadAndDrop = [&] {
    CVL_TEXT text;  // constructed with the device open: the back end that opened stays
    EXPECT_EQ(text.Load(font.c_str()), expected.fontLoad);
    CVL_SPRITE set;
    EXPECT_EQ(set.LoadFromFile(sprites.c_str(), 32, 32, 4), VL_OK);
    gfx.RenderBegin();
    EXPECT_EQ(set.Render(10, 10, 0, 3), VL_OK);
    gfx.RenderFinish();
  };
  loadAndDrop();
  const int before = expected.live();
  for (int i = 0; i < 100; ++i) loadAndDrop();
  EXPECT_EQ(expected.live(), before);
}

INSTANTIATE_TEST_SUITE_P(BackEnds, FontsAndSprites, DEVICE_BACKENDS);

}  // namespace
