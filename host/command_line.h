// The saver's command line: which screen-saver role Windows asked for, and for which window.
#pragma once
#include <stdint.h>

enum class RunMode { None, Settings, Password, Preview, Saver };

struct CommandLine {
  RunMode mode = RunMode::None;
  intptr_t parent = 0;   // preview pane or dialog owner; 0 when absent
  bool preview = false;  // preview mode: child window, preview entry points
};

// args: the text after the program name. Only the first two characters select the mode.
CommandLine ParseCommandLine(const char* args);
