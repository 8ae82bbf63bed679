// The real SVan.so on Linux, bound by name as a host binds it, drawing the full scene (sky box,
// layers, stars, logo) into an X window of a private Xvfb with Mesa: what the window shows is
// read back from the server and saved as a PNG frame; the log under XDG_STATE_HOME says what
// the start-up did.
#include <png.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "scene_module_loader.h"
#include "sv_test_paths.h"
#include "sv_window_readback.h"

// Xlib last: its macros (None, Bool, Status) would clash with names of the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

namespace fs = std::filesystem;

// The module is loaded once, by its full path, and stays loaded (as the host keeps it); every
// entry point the hack binds must be there.
const SceneModule& Module() {
  static SceneModule module = [] {
    SceneModule m;
    SceneModuleFailure failure;
    if (!LoadSceneModule(svtest::DistPath("SVan.so").c_str(), m, failure))
      ADD_FAILURE() << (failure.missing ? std::string("no export ") + failure.missing
                                        : failure.reason);
    return m;
  }();
  return module;
}

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  const uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

bool WritePng(const std::string& path, const Image& image) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = png && info && setjmp(png_jmpbuf(png)) == 0;
  if (ok) {
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y)
      png_write_row(png, const_cast<png_bytep>(image.At(0, y)));
    png_write_end(png, nullptr);
  }
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0 && ok;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

Window MakeWindow(Display* display, int width, int height, int depth) {
  return svtest::MakeX11Window(display, width, height, depth);
}

// The window the picture is in: the given one, or the child the engine made in it.
Window DrawnWindow(Display* display, Window window) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  Window drawn = window;
  if (XQueryTree(display, window, &root, &parent, &children, &count) && count > 0)
    drawn = children[count - 1];
  if (children) XFree(children);
  return drawn;
}

// One connection for the process, open until it ends: Mesa's driver, unloaded with the last
// connection, would leave a few blocks behind that LeakSanitizer can no longer name.
Display* Connection() {
  static Display* display = XOpenDisplay(nullptr);
  return display;
}

class SceneOnX11 : public ::testing::Test {
 protected:
  void SetUp() override {
    display = Connection();
    ASSERT_NE(display, nullptr) << "no X display (run through tools/x11-run)";
    const SceneModule& m = Module();
    ASSERT_NE(m.library, nullptr) << "the module did not bind";
    // The host makes the install folder current: "data" and "PlugIns" are found there.
    fs::current_path(svtest::DistPath());
    state = svtest::NewRunFolder("state");
    setenv("XDG_STATE_HOME", state.c_str(), 1);
  }

  // Starts the scene in a fresh window of that depth, runs it for `seconds` and reads back what
  // the window shows; the scene is destroyed again.
  Image Run(const SaverSettings& settings, int depth, double seconds, bool* started) {
    const SceneModule& m = Module();
    Image image;
    image.width = kWidth;
    image.height = kHeight;
    const Window window = MakeWindow(display, kWidth, kHeight, depth);
    EXPECT_NE(window, 0u);
    m.PluginSetSettings(&settings);
    const SceneWindow handle{display, window};
    *started = m.PluginInit(handle);
    if (*started) {
      const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
      int frames = 0;
      while (std::chrono::steady_clock::now() < end) {
        EXPECT_TRUE(m.PluginExecute()) << "frame " << frames;
        ++frames;
      }
      EXPECT_GT(frames, 2);
      EXPECT_TRUE(
          svtest::ReadX11Window(display, DrawnWindow(display, window), kWidth, kHeight, image.rgb));
    }
    EXPECT_TRUE(m.PluginDestroy(handle));
    XDestroyWindow(display, window);
    XSync(display, False);
    return image;
  }

  std::string Log() const { return ReadText(fs::path(state) / "starvane" / "log.htm"); }

  static constexpr int kWidth = 800, kHeight = 600;
  Display* display = nullptr;
  std::string state;
};

// How much of the picture is there: distinct colours, bright star pixels, the logo's corner.
struct Picture {
  size_t colours = 0;
  int bright = 0;   // pixels with a channel above 200 (stars, the logo)
  int lit = 0;      // pixels that are not black
  int logoLit = 0;  // lit pixels in the bottom-right corner, where the logo is drawn
};
Picture Look(const Image& image) {
  Picture p;
  std::set<uint32_t> colours;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const uint8_t* c = image.At(x, y);
      colours.insert((uint32_t(c[0]) << 16) | (uint32_t(c[1]) << 8) | c[2]);
      const bool lit = c[0] + c[1] + c[2] > 24;
      p.lit += lit;
      p.bright += c[0] > 200 || c[1] > 200 || c[2] > 200;
      if (lit && x > image.width * 3 / 4 && y > image.height * 3 / 4) ++p.logoLit;
    }
  p.colours = colours.size();
  return p;
}

TEST_F(SceneOnX11, DrawsTheFullSceneIntoTheWindow) {
  SaverSettings settings;  // the defaults: Direct3D 9 asked for, medium quality, every layer,
  bool started = false;    // music (into ALSA's "null" output here)
  const Image image = Run(settings, 24, 3.0, &started);
  ASSERT_TRUE(started) << Log();
  const Picture p = Look(image);
  EXPECT_GT(p.colours, 2000u) << "a sky box of gas and stars has thousands of colours";
  EXPECT_GT(p.lit, kWidth * kHeight / 2) << "the sky box fills the view";
  EXPECT_GT(p.bright, 50) << "stars";
  EXPECT_GT(p.logoLit, 200) << "the logo in the bottom-right corner";

  const std::string frame = std::string(SV_SCENE_FRAME_DIR) + "/scene.png";
  fs::create_directories(fs::path(frame).parent_path());
  EXPECT_TRUE(WritePng(frame, image)) << frame;
  std::printf("[ frame    ] %s\n", frame.c_str());

  const std::string log = Log();
  EXPECT_NE(log.find("LOG PATH: " + state + "/starvane/log.htm"), std::string::npos) << log;
  EXPECT_NE(log.find("Initialize graphic adapter at 800x600x32 mode."), std::string::npos) << log;
  EXPECT_NE(log.find("Direct3D 9 is not part of this build: OpenGL instead (Mode: 1)  Done"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("Load sound track... OK"), std::string::npos) << log;
  EXPECT_NE(log.find("Reset timer"), std::string::npos) << log;
  EXPECT_NE(log.find("</body></html>"), std::string::npos) << "closed by PluginDestroy";
}

// xscreensaver may hand over a 32-bit window: the engine draws into a child of a visual OpenGL
// can use, and the picture is the same kind of picture.
TEST_F(SceneOnX11, DrawsIntoA32BitWindowThroughAChild) {
  XVisualInfo argb = {};
  if (!XMatchVisualInfo(display, DefaultScreen(display), 32, TrueColor, &argb))
    GTEST_SKIP() << "the X server has no 32-bit visual";
  SaverSettings settings;
  settings.iMod = 1;  // OpenGL asked for: nothing to say about Direct3D
  settings.iMus = 0;
  settings.iSky = 0;
  bool started = false;
  const Image image = Run(settings, 32, 1.5, &started);
  ASSERT_TRUE(started) << Log();
  const Picture p = Look(image);
  EXPECT_GT(p.colours, 1000u);
  EXPECT_GT(p.lit, kWidth * kHeight / 2);
  EXPECT_NE(Log().find("Initialize... (Mode: 1)  Done"), std::string::npos) << Log();
}

// A window that goes away while the scene runs: frames are lost, the process is not, and the
// tear-down releases what is left.
TEST_F(SceneOnX11, AWindowThatGoesAwayEndsNothingButTheFrames) {
  const SceneModule& m = Module();
  SaverSettings settings;
  settings.iMus = 0;
  settings.iSky = 0;
  m.PluginSetSettings(&settings);
  const Window window = MakeWindow(display, 320, 240, 24);
  const SceneWindow handle{display, window};
  ASSERT_TRUE(m.PluginInit(handle)) << Log();
  EXPECT_TRUE(m.PluginExecute());
  XDestroyWindow(display, window);
  XSync(display, False);
  for (int i = 0; i < 5; ++i) m.PluginExecute();
  EXPECT_TRUE(m.PluginDestroy(handle));
}

// A window that is gone before the start: the device does not open, and the log says so.
TEST_F(SceneOnX11, AWindowThatIsGoneFailsTheStartUp) {
  const SceneModule& m = Module();
  SaverSettings settings;
  settings.iMus = 0;
  m.PluginSetSettings(&settings);
  const Window window = MakeWindow(display, 320, 240, 24);
  XDestroyWindow(display, window);
  XSync(display, False);
  const SceneWindow handle{display, window};
  EXPECT_FALSE(m.PluginInit(handle));
  EXPECT_TRUE(m.PluginDestroy(handle));
  EXPECT_NE(Log().find("<b><font color=\"RED\">FAILED</font></b>"), std::string::npos) << Log();
}

// No preview pane on this system: the exports are there and say no.
TEST_F(SceneOnX11, ThePreviewExportsSayNo) {
  const SceneModule& m = Module();
  const Window window = MakeWindow(display, 160, 120, 24);
  EXPECT_FALSE(m.PluginInitPreview(SceneWindow{display, window}));
  EXPECT_FALSE(m.PluginPreview());
  XDestroyWindow(display, window);
}

}  // namespace
