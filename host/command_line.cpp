// Parsing of "/s", "/c[:n]", "/p n", "/l n", "/a" — the switches Windows passes to a saver.
#include "command_line.h"

#include <stdlib.h>
#include <string.h>

namespace {

// The window number starts after the switch and one separator ("/p 1234", "/c:1234"); read like
// atol: leading digits, 0 when there are none or the text is too short.
intptr_t ParentFrom(const char* args) {
  if (strlen(args) < 4) return 0;
  return static_cast<intptr_t>(strtol(args + 3, nullptr, 10));
}

bool Is(const char* args, char lower) {
  return args[0] == '/' && (args[1] == lower || args[1] == lower - 'a' + 'A');
}

}  // namespace

CommandLine ParseCommandLine(const char* args) {
  CommandLine cl;
  if (!args) return cl;
  if (Is(args, 'p') || Is(args, 'l')) {
    cl.mode = RunMode::Preview;
    cl.parent = ParentFrom(args);
    cl.preview = true;
  } else if (Is(args, 's')) {
    cl.mode = RunMode::Saver;
  } else if (Is(args, 'c')) {
    cl.mode = RunMode::Settings;
    cl.parent = ParentFrom(args);
  } else if (Is(args, 'a')) {
    cl.mode = RunMode::Password;
  }
  return cl;
}
