// view_options.h - velo-view's command line. Portable.
#pragma once

#include <string>

namespace viewer {

enum class Backend { OpenGL, Direct3D9 };

struct ViewOptions {
  Backend backend = Backend::OpenGL;
  int width = 800, height = 600;  // client area, or the full-screen mode
  bool fullScreen = false;
  std::string dataDir;  // folder that sky and model paths are relative to
  std::string sky = "data\\skyboxm.xml";
  std::string model;  // empty: no model
  float spin = 6.0f;  // degrees per second the view turns by itself
  bool help = false;
};

// Reads argv[1..argc-1] into options. False with a message in error on a bad argument.
bool ParseViewOptions(int argc, const char* const* argv, ViewOptions& options, std::string& error);

// The usage text printed for --help and after a bad argument.
const char* ViewUsage();

}  // namespace viewer
