// hack_options.h - the command line of the xscreensaver hack `starvane`: which window it draws
// on, how it paces its frames, and the scene's settings (filled into a SaverSettings record in
// place of the registry's values). Portable: no X11, no POSIX beyond the C library.
#pragma once
#include <string>

#include "saver_settings.h"

// Where the hack draws.
enum class WindowChoice {
  Own,       // a window of its own (--window, the default; --fullscreen covers the screen)
  Root,      // --root: the daemon's window (XSCREENSAVER_WINDOW) or else the root window
  Given,     // --window-id ID: a window made by someone else (the settings program's preview)
  Inherited  // no option, but XSCREENSAVER_WINDOW names the daemon's window
};

struct HackOptions {
  WindowChoice window = WindowChoice::Own;
  bool windowOption = false;   // --window given after any --root (its own even under the daemon)
  unsigned long windowId = 0;  // the X window of --window-id or XSCREENSAVER_WINDOW
  bool fullscreen = false;
  bool showFps = false;
  long delayMicros = -1;  // --delay; -1: in step with the display
  bool help = false;
  std::string display;  // --display; empty: $DISPLAY
  SaverSettings settings;
};

struct HackOptionsResult {
  bool ok = false;
  std::string error;  // what was wrong, for the user (ok false)
  HackOptions options;
};

// The largest --delay accepted: ten seconds between frames.
constexpr long kMaxDelayMicros = 10000000;

// Parses argv[1..argc-1]. Options take one or two leading dashes and "--name value" or
// "--name=value". xscreensaverWindow: the XSCREENSAVER_WINDOW variable (null when unset); the
// daemon's window is used for --root and when no window option is given.
HackOptionsResult ParseHackOptions(int argc, const char* const* argv,
                                   const char* xscreensaverWindow);

// Reads an X window id as xscreensaver writes it ("0x1a00007") or in decimal; false for
// anything else, zero included.
bool ParseWindowId(const char* text, unsigned long& id);

// The usage text, every option with its meaning.
std::string HackUsage(const char* program);
