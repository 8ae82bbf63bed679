// view_options.cpp - velo-view's command line; see view_options.h.
#include "view_options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace viewer {

namespace {

// A whole decimal number in [low, high].
bool ReadInt(const char* text, int low, int high, int& value) {
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so an old value would make a
  // good number look bad.
  errno = 0;
  const long v = std::strtol(text, &end, 10);
  // Refuses text without digits (end == text), trailing characters ("640x" stops at the x),
  // overflow and values out of range; value is untouched in each case.
  if (end == text || *end != '\0' || errno != 0 || v < low || v > high) return false;
  value = static_cast<int>(v);
  return true;
}

// "WxH" with both sides from 16 to 8192.
bool ReadSize(const char* text, int& width, int& height) {
  // Splits at the first x, so "640x480x" leaves "480x" for the height, which ReadInt refuses for
  // its trailing x.
  const char* x = std::strchr(text, 'x');
  if (!x) return false;
  const std::string w(text, x);
  // The width is stored before the height is read: "640x99999" returns false with width already
  // 640.
  return ReadInt(w.c_str(), 16, 8192, width) && ReadInt(x + 1, 16, 8192, height);
}

// Paths go into 260-character buffers (the engine's path size): longer ones are refused.
bool PathFits(const char* text) { return std::strlen(text) < 260; }

}  // namespace

const char* ViewUsage() {
  return "usage: velo-view [options]\n"
         "  --gl | --d3d9       back end (default --gl)\n"
         "  --size WxH          window client size or full-screen mode (default 800x600)\n"
         "  --fullscreen        full screen instead of a window\n"
         "  --dir FOLDER        folder the sky and model paths are relative to\n"
         "                      (default: the saver's install folder ..\\Starvane beside "
         "velo-view)\n"
         "  --sky FILE          sky description (default data\\skyboxm.xml)\n"
         "  --model FILE        a model to show in front of the camera (OpenGL only)\n"
         "  --spin DEG          degrees per second the view turns by itself (default 6)\n"
         "keys: arrows turn the camera, Page Up / Page Down roll, Space stops the spin,\n"
         "      Escape quits.\n";
}

// Arguments are applied to options from left to right as they are read, so a repeated option
// overrides the earlier one. Fields not named keep what the caller passed in, and after false the
// options before the bad one have already been applied. error is written only on failure.
bool ParseViewOptions(int argc, const char* const* argv, ViewOptions& options, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Options that take a value read the next argument.
    const bool hasValue = i + 1 < argc;
    if (arg == "--gl") {
      options.backend = Backend::OpenGL;
    } else if (arg == "--d3d9") {
      options.backend = Backend::Direct3D9;
    } else if (arg == "--fullscreen") {
      options.fullScreen = true;
    } else if (arg == "--help" || arg == "-h" || arg == "/?") {
      options.help = true;
    } else if (arg == "--size" && hasValue) {
      // The increment consumes the value, so argv[i] in the message below is the refused text and
      // the loop goes on after it.
      if (!ReadSize(argv[++i], options.width, options.height)) {
        error = std::string("bad size '") + argv[i] + "' (WxH, 16 to 8192 each)";
        return false;
      }
    } else if (arg == "--spin" && hasValue) {
      // Read into a local int because options.spin is a float; a refused value leaves the field as
      // it was.
      int spin = 0;
      if (!ReadInt(argv[++i], -360, 360, spin)) {
        error = std::string("bad spin '") + argv[i] + "' (whole degrees, -360 to 360)";
        return false;
      }
      options.spin = static_cast<float>(spin);
    } else if (arg == "--dir" && hasValue) {
      options.dataDir = argv[++i];
    } else if (arg == "--sky" && hasValue) {
      options.sky = argv[++i];
    } else if (arg == "--model" && hasValue) {
      options.model = argv[++i];
    } else {
      // A value option that comes last also ends up here: with "--size" alone hasValue is false,
      // so its branch above is skipped.
      error = "unknown or incomplete option '" + arg + "'";
      return false;
    }
  }
  // Checked once on the final values, defaults included, so an overlong path replaced by a later,
  // shorter one is accepted. 259 characters plus the terminating zero fill a 260-character buffer.
  for (const std::string* path : {&options.dataDir, &options.sky, &options.model}) {
    if (!PathFits(path->c_str())) {
      error = "path too long (259 characters at most): " + path->substr(0, 40) + "...";
      return false;
    }
  }
  return true;
}

}  // namespace viewer
