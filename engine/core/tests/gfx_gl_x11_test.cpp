// The OpenGL back end on Linux, on Mesa under a private Xvfb: the context made for the window's
// own visual or through a child window, what the window then shows (read back from the X
// server), the mode questions of a system that sets no display modes, windows that are gone,
// the Direct3D 9 mode word of a build without Direct3D, textures through the shipped PNG
// importer, the X11 application window and the monotonic timer.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "VELO.h"
#include "device_test.h"
#include "png_file.h"
#include "sv_test_paths.h"
#include "sv_window_readback.h"

// Xlib last: its macros (None, Bool, Status) would clash with names of the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <GL/glx.h>

namespace {

constexpr int kWindowWidth = 320, kWindowHeight = 240;

// One connection for the process (the engine's context and the test windows live on it), open
// until the process ends.
Display* Connection() {
  static Display* display = XOpenDisplay(nullptr);
  return display;
}

Window MakeWindow(int depth, int width = kWindowWidth, int height = kWindowHeight) {
  return svtest::MakeX11Window(Connection(), width, height, depth);
}

std::vector<Window> Children(Window window) {
  Window root = 0, parent = 0, *list = nullptr;
  unsigned count = 0;
  std::vector<Window> children;
  if (XQueryTree(Connection(), window, &root, &parent, &list, &count))
    children.assign(list, list + count);
  if (list) XFree(list);
  return children;
}

int DepthOf(Window window) {
  XWindowAttributes attributes = {};
  XGetWindowAttributes(Connection(), window, &attributes);
  return attributes.depth;
}

struct Colour {
  int r, g, b;
};
Colour PixelOf(const std::vector<uint8_t>& rgb, int width, int x, int y) {
  const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
  return {p[0], p[1], p[2]};
}

// One cleared frame in `colour`: what the back buffer holds before the swap, and what the window
// shows after it.
void ClearAndCheck(CVL_GFX& gfx, Window shown, float r, float g, float b) {
  gfx.SetClearColor(r, g, b, 1.0f);
  gfx.RenderBegin();
  std::vector<uint8_t> back;
  ASSERT_TRUE(svtest::ReadGlFrame(kWindowWidth, kWindowHeight, back));
  const Colour inFrame = PixelOf(back, kWindowWidth, kWindowWidth / 2, kWindowHeight / 2);
  EXPECT_NEAR(inFrame.r, r * 255, 1);
  EXPECT_NEAR(inFrame.g, g * 255, 1);
  EXPECT_NEAR(inFrame.b, b * 255, 1);
  gfx.RenderFinish();
  glFinish();
  std::vector<uint8_t> screen;
  ASSERT_TRUE(svtest::ReadX11Window(Connection(), shown, kWindowWidth, kWindowHeight, screen));
  for (const int x : {0, kWindowWidth / 2, kWindowWidth - 1})
    for (const int y : {0, kWindowHeight / 2, kWindowHeight - 1}) {
      const Colour seen = PixelOf(screen, kWindowWidth, x, y);
      EXPECT_NEAR(seen.r, r * 255, 1) << x << "," << y;
      EXPECT_NEAR(seen.g, g * 255, 1) << x << "," << y;
      EXPECT_NEAR(seen.b, b * 255, 1) << x << "," << y;
    }
}

// The windows are the tests' subject: each test makes its own and opens the device on it.
DeviceOptions OwnWindows() {
  DeviceOptions options;
  options.window = false;
  options.open = false;
  return options;
}

class GlxDevice : public DeviceOn<VL_MODE_OPENGL> {
 protected:
  GlxDevice() : DeviceOn(OwnWindows()) {}
  void SetUp() override {
    ASSERT_NE(Connection(), nullptr) << "no X display (run through tools/x11-run)";
    DeviceOn::SetUp();
  }
  VL_WINDOW Handle(Window window) const { return VL_WINDOW{Connection(), window}; }
};

// A 24-bit TrueColor visual whose GLX configuration has (or lacks) a depth buffer and a double
// buffer; null when the server has none.
Visual* GlxVisual(bool depthBuffer, bool doubleBuffer) {
  Display* display = Connection();
  XVisualInfo wanted = {};
  wanted.screen = DefaultScreen(display);
  wanted.depth = 24;
  wanted.c_class = TrueColor;
  int count = 0;
  XVisualInfo* list = XGetVisualInfo(display, VisualScreenMask | VisualDepthMask | VisualClassMask,
                                     &wanted, &count);
  Visual* found = nullptr;
  for (int i = 0; i < count && !found; ++i) {
    int gl = 0, zBits = 0, twoBuffers = 0;
    glXGetConfig(display, &list[i], GLX_USE_GL, &gl);
    glXGetConfig(display, &list[i], GLX_DEPTH_SIZE, &zBits);
    glXGetConfig(display, &list[i], GLX_DOUBLEBUFFER, &twoBuffers);
    if (gl && (zBits >= 16) == depthBuffer && (twoBuffers != 0) == doubleBuffer)
      found = list[i].visual;
  }
  if (list) XFree(list);
  return found;
}

// The window's own visual when OpenGL can draw into it as the device needs; a child of a visual
// it can use in a 32-bit window, or in one whose visual has no depth buffer or no double buffer.
// Either way the frame reaches the window, and Uninit leaves the window as it was.
TEST_F(GlxDevice, DrawsIntoTheWindowOrThroughAChildOfASuitableVisual) {
  Display* display = Connection();
  XVisualInfo argb = {};
  XMatchVisualInfo(display, DefaultScreen(display), 32, TrueColor, &argb);
  struct Case {
    const char* name;
    Visual* visual;
    int depth;
    bool child;
  } cases[] = {
      {"default visual", DefaultVisual(display, DefaultScreen(display)), 24, false},
      {"32 bits", argb.visual, 32, true},
      {"no depth buffer", GlxVisual(false, true), 24, true},
      {"single-buffered", GlxVisual(true, false), 24, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.visual, nullptr) << "Xvfb has no visual for the case";
    // One window at a time: the one read back is not covered by another.
    const Window window =
        svtest::MakeX11WindowOfVisual(display, kWindowWidth, kWindowHeight, c.visual, c.depth);
    ASSERT_EQ(gfx.Init(Handle(window), VL_MODE_OPENGL, kWindowWidth, kWindowHeight, 32, 0, false),
              VL_OK);
    gfx.Resize(kWindowWidth, kWindowHeight);
    const std::vector<Window> children = Children(window);
    ASSERT_EQ(children.size(), c.child ? 1u : 0u);
    const Window shown = c.child ? children[0] : window;
    if (c.child) EXPECT_EQ(DepthOf(shown), 24);
    EXPECT_EQ(vlEngine.hdc.drawable, shown);
    ClearAndCheck(gfx, shown, 1.0f, 0.0f, 0.0f);
    ClearAndCheck(gfx, shown, 0.0f, 0.5f, 1.0f);

    gfx.Uninit(Handle(window));
    EXPECT_EQ(vlEngine.hglrc, nullptr);
    EXPECT_TRUE(Children(window).empty()) << "the child goes with the device";
    // The same window takes a device again.
    ASSERT_EQ(gfx.Init(Handle(window), VL_MODE_OPENGL, kWindowWidth, kWindowHeight, 32, 0, false),
              VL_OK);
    ClearAndCheck(gfx, vlEngine.hdc.drawable, 0.0f, 1.0f, 0.0f);
    gfx.Uninit(Handle(window));
    XDestroyWindow(Connection(), window);
  }
}

// No display mode is ever set: the window's size at refresh rate 0 is offered in 24 and 32 bits,
// nothing else is, and a full-screen device opens on the window without touching the screen.
TEST_F(GlxDevice, ModeQuestionsOfASystemThatSetsNoModes) {
  VL_PresetMode(VL_MODE_OPENGL);
  EXPECT_TRUE(gfx.IsModeSupport(kWindowWidth, kWindowHeight, 32, 0));
  EXPECT_TRUE(gfx.IsModeSupport(1920, 1080, 24, 0));
  EXPECT_FALSE(gfx.IsModeSupport(kWindowWidth, kWindowHeight, 32, 60));
  EXPECT_FALSE(gfx.IsModeSupport(kWindowWidth, kWindowHeight, 16, 0));
  EXPECT_FALSE(gfx.IsModeSupport(0, kWindowHeight, 32, 0));
  EXPECT_EQ(gfx.GetBestHZ(kWindowWidth, kWindowHeight, 32, 60), 0);

  Display* display = Connection();
  const int screenWidth = DisplayWidth(display, DefaultScreen(display));
  const Window window = MakeWindow(24);
  ASSERT_EQ(gfx.Init(Handle(window), VL_MODE_OPENGL, kWindowWidth, kWindowHeight, 32, 0, true),
            VL_OK);
  EXPECT_EQ(DisplayWidth(display, DefaultScreen(display)), screenWidth);
  ClearAndCheck(gfx, window, 0.0f, 0.0f, 1.0f);
  gfx.Uninit(Handle(window));
  // A rate that nobody reports is not offered: the full-screen device is refused.
  EXPECT_EQ(gfx.Init(Handle(window), VL_MODE_OPENGL, kWindowWidth, kWindowHeight, 32, 60, true),
            VL_ERR_MODE_NOT_OFFERED);
  gfx.Uninit(Handle(window));
  XDestroyWindow(display, window);
}

// A window resized under an open device that draws frames, drawn into directly and through the
// child a 32-bit window needs: after VL_ResizeSurface and Resize the next frame covers the window
// at its new size, grown and shrunk, the child with it, and the 2D pass and GetViewport have the
// new size.
TEST_F(GlxDevice, TheSurfaceFollowsItsWindow) {
  for (const int depth : {24, 32}) {
    const Window window = MakeWindow(depth);
    ASSERT_NE(window, 0u) << depth;
    ASSERT_EQ(gfx.Init(Handle(window), VL_MODE_OPENGL, kWidth, kHeight, 32, 0, false), VL_OK);
    gfx.Resize(kWidth, kHeight);
    gfx.RenderBegin();  // a frame at the first size, as a running saver has drawn
    gfx.RenderFinish();
    const struct { int width, height; } sizes[] = {{480, 360}, {200, 150}};
    for (const auto& size : sizes) {
      XResizeWindow(Connection(), window, size.width, size.height);
      XSync(Connection(), False);
      VL_ResizeSurface(static_cast<uint16_t>(size.width), static_cast<uint16_t>(size.height));
      gfx.Resize(static_cast<uint16_t>(size.width), static_cast<uint16_t>(size.height));
      int w = 0, h = 0;
      gfx.GetViewport(&w, &h);
      EXPECT_EQ(w, size.width);
      EXPECT_EQ(h, size.height);
      // A quad over the whole view of the projection, and a 2D rectangle over the screen's
      // bottom-right quarter: both reach the window's edges at the new size.
      gfx.SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
      gfx.RenderBegin();
      glColor3f(1.0f, 0.0f, 0.0f);
      glBegin(GL_QUADS);
      glVertex3f(-100, -100, -10);
      glVertex3f(100, -100, -10);
      glVertex3f(100, 100, -10);
      glVertex3f(-100, 100, -10);
      glEnd();
      gfx.Set2DMode();
      glDisable(GL_TEXTURE_2D);
      glColor3f(0.0f, 1.0f, 0.0f);
      glRectf(size.width / 2.0f, size.height / 2.0f, size.width, size.height);
      gfx.RenderFinish();
      glFinish();
      std::vector<uint8_t> shown;
      ASSERT_TRUE(svtest::ReadX11Window(Connection(), window, size.width, size.height, shown));
      const int right = size.width - 1, bottom = size.height - 1;
      const struct {
        int x, y, r, g;
      } points[] = {{0, 0, 255, 0},          {right, 0, 255, 0},
                    {0, bottom, 255, 0},     {size.width / 4, size.height / 4, 255, 0},
                    {right, bottom, 0, 255}, {size.width * 3 / 4, size.height * 3 / 4, 0, 255}};
      for (const auto& p : points) {
        const Colour seen = PixelOf(shown, size.width, p.x, p.y);
        EXPECT_EQ(seen.r, p.r) << depth << " bits, " << size.width << "x" << size.height << " at "
                               << p.x << "," << p.y;
        EXPECT_EQ(seen.g, p.g) << depth << " bits, " << size.width << "x" << size.height << " at "
                               << p.x << "," << p.y;
      }
    }
    gfx.Uninit(Handle(window));
    XDestroyWindow(Connection(), window);
  }
}

// The Direct3D 9 back end is not in this build: its mode word opens nothing and draws nothing;
// with both bits OpenGL opens, as everywhere.
TEST_F(GlxDevice, TheDirect3D9ModeWordNamesNoBackEndHere) {
  const Window window = MakeWindow(24);
  EXPECT_FALSE(gfx.IsModeSupport(kWindowWidth, kWindowHeight, 32, 0))
      << "the constructor's Direct3D word";
  EXPECT_EQ(gfx.Init(Handle(window), VL_MODE_D3D9, kWindowWidth, kWindowHeight, 32, 0, false),
            VL_ERR_NO_BACKEND);
  EXPECT_EQ(vlEngine.hglrc, nullptr);
  CVL_TEXTURE texture;
  unsigned char texel[4] = {1, 2, 3, 4};
  EXPECT_EQ(texture.Create(texel, 1, 1, false), VL_ERR_NO_BACKEND);
  gfx.Uninit(Handle(window));

  ASSERT_EQ(gfx.Init(Handle(window), VL_MODE_OPENGL | VL_MODE_D3D9, kWindowWidth, kWindowHeight, 32,
                     0, false),
            VL_OK);
  EXPECT_NE(vlEngine.hglrc, nullptr);
  ClearAndCheck(gfx, window, 1.0f, 1.0f, 0.0f);
  gfx.Uninit(Handle(window));
  XDestroyWindow(Connection(), window);
}

// A window that is gone, or no connection at all: the device does not open, the process goes
// on, and Uninit is harmless.
TEST_F(GlxDevice, AWindowThatIsGoneOpensNothing) {
  const Window window = MakeWindow(24);
  XDestroyWindow(Connection(), window);
  XSync(Connection(), False);
  EXPECT_EQ(gfx.Init(Handle(window), VL_MODE_OPENGL, kWindowWidth, kWindowHeight, 32, 0, false),
            VL_ERR_DESCRIBE_PIXEL_FORMAT);
  gfx.Uninit(Handle(window));
  EXPECT_EQ(
      gfx.Init(VL_WINDOW{nullptr, 0}, VL_MODE_OPENGL, kWindowWidth, kWindowHeight, 32, 0, false),
      VL_ERR_DESCRIBE_PIXEL_FORMAT);
  gfx.Uninit(VL_WINDOW{nullptr, 0});
  EXPECT_EQ(vlEngine.hglrc, nullptr);
}

// A window destroyed under an open device: frames are lost, X errors about it do not end the
// process, other X errors still reach the program's own handler, and Uninit cleans up.
int otherErrors = 0;
int CountOtherErrors(Display*, XErrorEvent*) {
  ++otherErrors;
  return 0;
}

TEST_F(GlxDevice, AWindowDestroyedUnderTheDeviceCostsOnlyFrames) {
  XSetErrorHandler(CountOtherErrors);
  const Window window = MakeWindow(32);
  ASSERT_NE(window, 0u);
  ASSERT_EQ(gfx.Init(Handle(window), VL_MODE_OPENGL, kWindowWidth, kWindowHeight, 32, 0, false),
            VL_OK);
  gfx.RenderBegin();
  gfx.RenderFinish();
  XDestroyWindow(Connection(), window);  // the child goes with it
  XSync(Connection(), False);
  for (int i = 0; i < 3; ++i) {
    gfx.RenderBegin();
    gfx.RenderFinish();
  }
  XSync(Connection(), False);
  EXPECT_EQ(otherErrors, 0);
  // An error about another window is the program's.
  const Window other = MakeWindow(24);
  XDestroyWindow(Connection(), other);
  XMapWindow(Connection(), other);
  XSync(Connection(), False);
  EXPECT_EQ(otherErrors, 1);
  gfx.Uninit(Handle(window));
  XSync(Connection(), False);
  EXPECT_EQ(otherErrors, 1);
  XSetErrorHandler(nullptr);
}

// A PNG through the shipped importer: padded to powers of two at the top-left, drawn as it is.
TEST_F(GlxDevice, TextureFromAPngThroughTheShippedImporter) {
  const std::string importer = ShippedImageImporter();
  ASSERT_FALSE(importer.empty()) << "no image importer in " << svtest::DistPath();
  CVL_PLUGINS plugins;
  ASSERT_EQ(plugins.AttachImageImportPlugin(importer.c_str()), VL_OK);
  const Window window = MakeWindow(24);
  ASSERT_EQ(gfx.Init(Handle(window), VL_MODE_OPENGL, kWindowWidth, kWindowHeight, 32, 0, false),
            VL_OK);
  gfx.Resize(kWindowWidth, kWindowHeight);

  testpng::Image image(100, 30);
  image.Fill(0, 0, 99, 29, 250, 200, 10, 255);
  image.Fill(0, 0, 0, 0, 10, 20, 250, 255);  // a blue top-left texel
  const std::string path = svtest::RunPath("texture.png");
  ASSERT_TRUE(image.Save(path));
  CVL_TEXTURE texture;
  ASSERT_EQ(texture.LoadFromFile(path.c_str()), VL_OK);
  EXPECT_EQ(texture.width, 128u);
  EXPECT_EQ(texture.height, 32u);
  EXPECT_TRUE(glIsTexture(texture.glTexture));
  ASSERT_NE(texture.pixels, nullptr);
  EXPECT_EQ(texture.pixels[0], 10);  // rows from the top, RGBA
  EXPECT_EQ(texture.pixels[2], 250);
  EXPECT_EQ(texture.pixels[(29 * 128 + 99) * 4], 250);

  // Drawn in 2D over the whole window: the image's texels where the texture holds them.
  gfx.SetClearColor(0, 0, 0, 1);
  gfx.RenderBegin();
  gfx.Set2DMode();
  texture.Bind();
  glColor4f(1, 1, 1, 1);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2f(0, 0);
  glTexCoord2f(0, 1);
  glVertex2f(0, 32);
  glTexCoord2f(1, 1);
  glVertex2f(128, 32);
  glTexCoord2f(1, 0);
  glVertex2f(128, 0);
  glEnd();
  std::vector<uint8_t> back;
  ASSERT_TRUE(svtest::ReadGlFrame(kWindowWidth, kWindowHeight, back));
  const Colour corner = PixelOf(back, kWindowWidth, 0, 0),
               inside = PixelOf(back, kWindowWidth, 50, 15);
  EXPECT_EQ(corner.b, 250);
  EXPECT_EQ(inside.r, 250);
  EXPECT_EQ(inside.g, 200);
  gfx.RenderFinish();
  gfx.Uninit(Handle(window));
  XDestroyWindow(Connection(), window);
}

// CVL_WINDOW on X11: the window at the placement's position and size, read as x, y, width and
// height; CreateApp takes its 100 ms.
TEST_F(GlxDevice, ApplicationWindowAtItsPlacement) {
  CVL_WINDOW app;
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(app.CreateApp("velo test", Connection(), false, RECT{100, 50, 640, 480}), VL_OK);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
  EXPECT_STREQ(app.name, "velo test");
  XWindowAttributes attributes = {};
  ASSERT_TRUE(XGetWindowAttributes(Connection(), app.window.window, &attributes));
  EXPECT_EQ(attributes.x, 100);
  EXPECT_EQ(attributes.y, 50);
  EXPECT_EQ(attributes.width, 640);
  EXPECT_EQ(attributes.height, 480);
  EXPECT_EQ(attributes.map_state, IsViewable);
  ASSERT_EQ(gfx.Init(app.window, VL_MODE_OPENGL, 640, 480, 32, 0, false), VL_OK);
  gfx.Uninit(app.window);
  XDestroyWindow(Connection(), app.window.window);
  app.Destroy();
}

// The timer runs on the monotonic clock in milliseconds.
TEST(Timer, MeasuresRealTime) {
  CVL_TIMER timer;
  timer.Reset();
  EXPECT_FLOAT_EQ(timer.GetTimerShift(), 0.0f);
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  const float shift = timer.GetTimerShift();
  EXPECT_GE(shift, 0.25f);
  EXPECT_LT(shift, 2.0f);
  EXPECT_FALSE(timer.GetTimer(10000));
  EXPECT_TRUE(timer.GetTimer(200));
}

// VL_Init's notice: no dialog on Linux, the words on the standard error stream.
TEST(EngineInit, TheDialogNoticeGoesToTheErrorStream) {
  ::testing::internal::CaptureStderr();
  VL_Init(true);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "VELO: DIALOG\n");
  EXPECT_TRUE(vlEngine.initialised);
}

}  // namespace
