// A window and an open engine device for the text and model tests, with the frame's pixels
// read back. Engine objects that reset the mode word (CVL_TEXT holds a CVL_GFX) must be
// constructed before Open.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "VELO.h"
#include "sv_gl.h"
#include "sv_test_paths.h"
#include "test_window.h"

namespace viewtest {

constexpr int kWidth = 640, kHeight = 480;

// A Windows path for a Unix path of the build (Wine maps Z: to the root).
inline std::string WinPath(const std::string& unixPath) { return svtest::BuildPath(unixPath); }

// The tests name their files as the data set does, with backslashes (the engine opens them on
// either system); this is where such a file lands when a test writes it.
inline std::string OnDisk(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

// A folder of its own for a test's files, in this test process's scratch folder.
inline std::string ScratchDir(const std::string& name) { return svtest::NewRunFolder(name); }

struct Rgb {
  int r, g, b;
  int Sum() const { return r + g + b; }
};

class Device {
 public:
  ~Device() { Close(); }

  // Opens a windowed device of the back end (VL_MODE_OPENGL or VL_MODE_D3D9) and attaches the
  // image and model importers of the install folder.
  void Open(int backend) {
    VL_Init(false);
    window_ = OpenTestWindow(kWidth, kHeight);
    ASSERT_NE(window_, VL_NO_WINDOW);
    const std::string plugins = svtest::DistPath("PlugIns");
    plugins_.SearchAndAttachImageImportPlugins(plugins.c_str());
    plugins_.SearchAndAttachModelImportPlugins(plugins.c_str());
    ASSERT_EQ(gfx_.Init(window_, backend, kWidth, kHeight, 32, 0, false), VL_OK);
    open_ = true;
    // SetProjection leaves the projection stack selected; Resize reapplies it and selects the
    // model-view stack, which RenderBegin then pushes.
    gfx_.SetProjection(kWidth, kHeight, 1.0f, 1000.0f);
    gfx_.Resize(kWidth, kHeight);
  }

  void Close() {
    if (open_) gfx_.Uninit(window_);
    open_ = false;
    if (window_ != VL_NO_WINDOW) CloseTestWindow(window_);
    window_ = VL_NO_WINDOW;
  }

  CVL_GFX& gfx() { return gfx_; }

  // OpenGL: the back buffer of the frame being drawn, top row first.
  void ReadBack() {
    pixels_.assign(static_cast<size_t>(kWidth) * kHeight * 4, 0);
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
  }
  // A pixel of the last read-back, (0, 0) top-left.
  Rgb At(int x, int y) const {
    const uint8_t* p = &pixels_[(static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 4];
    return Rgb{p[0], p[1], p[2]};
  }
  // Number of pixels in the rectangle (inclusive) brighter than a sum of 30.
  int LitPixels(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) n += At(x, y).Sum() > 30;
    return n;
  }

 private:
  VL_WINDOW window_ = VL_NO_WINDOW;
  CVL_GFX gfx_;
  CVL_PLUGINS plugins_;
  bool open_ = false;
  std::vector<uint8_t> pixels_;
};

inline GLint StackDepth(GLenum which) {
  GLint depth = 0;
  glGetIntegerv(which, &depth);
  return depth;
}

}  // namespace viewtest
