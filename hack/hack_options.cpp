// hack_options.cpp - parsing of the hack's options into HackOptions.
#include "hack_options.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>

namespace {

// Quality words of --sky and --sprites, in the order of their setting values 0, 1, 2.
const char* const kQualities[] = {"low", "medium", "high"};
// Ties the word table to the settings: a word's index is stored as the setting itself, so adding a
// quality or changing either range without the other stops the build at the assertion below.
constexpr int32_t kQualityCount = sizeof(kQualities) / sizeof(kQualities[0]);
static_assert(SettingOf(&SaverSettings::iSky).highest == kQualityCount - 1 &&
                  SettingOf(&SaverSettings::iSpr).highest == kQualityCount - 1,
              "a word for each value of the settings' range");

// Matches the whole word, case included, and stores its index: "medium" gives 1. An unknown word
// leaves value as it was.
bool ParseQuality(const std::string& text, int32_t& value) {
  for (int32_t i = 0; i < kQualityCount; ++i) {
    if (text == kQualities[i]) {
      value = i;
      return true;
    }
  }
  return false;
}

// A whole non-negative decimal number no larger than max.
bool ParseMicros(const std::string& text, long max, long& value) {
  // strtol would skip leading blanks and take a sign, so the first character must already be a
  // digit: " 5", "+5" and "-1" end here.
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  errno = 0;
  char* end = nullptr;
  const long v = strtol(text.c_str(), &end, 10);
  // errno catches a number too large for long, and the end pointer catches trailing text such as
  // "10ms". value is written only after every check has passed.
  if (errno != 0 || *end != '\0' || v > max) return false;
  value = v;
  return true;
}

// One option as written: its name without dashes and, for "--name=value", the value.
struct Word {
  std::string name;
  // Tells "--delay=" (a value, though empty) from "--delay", whose value is the next argument.
  bool hasValue = false;
  std::string value;
};

// Splits at the first '=' only, so "--display=a=b" yields the name "display" and the value "a=b".
bool SplitOption(const char* arg, Word& word) {
  if (arg[0] != '-' || arg[1] == '\0') return false;
  const char* name = arg + (arg[1] == '-' ? 2 : 1);
  // Refuses a bare "--" and three or more dashes.
  if (*name == '\0' || *name == '-') return false;
  const char* eq = strchr(name, '=');
  if (eq) {
    word.name.assign(name, eq);
    word.hasValue = true;
    word.value = eq + 1;
  } else {
    word.name = name;
  }
  return true;
}

}  // namespace

bool ParseWindowId(const char* text, unsigned long& id) {
  if (!text || !*text) return false;
  const bool hex = text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const char* digits = hex ? text + 2 : text;
  // strtoul would accept a sign and wrap a negative number round to a large one, so a sign, space
  // or tab in front is refused, as is "0x" with nothing after it.
  if (!*digits || strchr("+- \t", *digits)) return false;
  errno = 0;
  char* end = nullptr;
  // The base is given outright, so a leading zero does not mean octal: "010" is window 10.
  const unsigned long v = strtoul(digits, &end, hex ? 16 : 10);
  // X ids fit in 32 bits while unsigned long may be wider. Zero is refused because OpenHackWindow
  // takes a zero windowId under Root as the display's root window.
  if (errno != 0 || *end != '\0' || v == 0 || v > 0xFFFFFFFFul) return false;
  id = v;
  return true;
}

// Works in two stages: the loop records the options in order and stops at the first error, then
// the window is chosen from what they left behind, since that depends on all of them and on the
// environment.
HackOptionsResult ParseHackOptions(int argc, const char* const* argv,
                                   const char* xscreensaverWindow) {
  HackOptionsResult r;
  HackOptions& o = r.options;
  o.settings.iMod = 1;  // OpenGL: the one back end on Linux
  // xscreensaver's hacks take these as its resources do: the window of --window-id wins (the
  // settings program appends it to the list's command, "--root" included), and of --root and a
  // window of its own the option given last counts.
  bool rootOption = false;
  // Unlike rootOption, this is not cleared by a later option, which is how --window-id wins from
  // any position.
  bool idOption = false;

  auto fail = [&r](const std::string& text) {
    r.ok = false;
    r.error = text;
    return r;
  };

  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    Word w;
    if (!SplitOption(arg, w)) return fail(std::string("unexpected argument \"") + arg + "\"");
    // An option with a value takes it from "=value" or from the next argument.
    auto value = [&](std::string& out) {
      if (w.hasValue) {
        out = w.value;
        return true;
      }
      if (i + 1 >= argc) return false;
      // Advancing the loop's own index keeps the value from being parsed as an option. Whatever
      // follows is taken, even a word that starts with a dash.
      out = argv[++i];
      return true;
    };
    auto flag = [&]() { return !w.hasValue; };
    const std::string option = "--" + w.name;
    std::string text;

    if (w.name == "help" || w.name == "h") {
      if (!flag()) return fail(option + " takes no value");
      // Parsing goes on after --help, so a bad option later on the line still makes the result an
      // error.
      o.help = true;
    } else if (w.name == "root") {
      if (!flag()) return fail(option + " takes no value");
      rootOption = true;
      // Takes back an earlier --window, so the daemon's window can be used again.
      o.windowOption = false;
    } else if (w.name == "window") {
      if (!flag()) return fail(option + " takes no value");
      o.windowOption = true;
      rootOption = false;
    } else if (w.name == "fullscreen") {
      if (!flag()) return fail(option + " takes no value");
      // windowOption stays unset here; it is this flag that keeps the daemon's window from being
      // chosen below. A later --root still wins, because the flag is dropped after the loop.
      o.fullscreen = true;
      rootOption = false;
    } else if (w.name == "fps") {
      if (!flag()) return fail(option + " takes no value");
      o.showFps = true;
    } else if (w.name == "no-fog" || w.name == "no-dust" || w.name == "no-planets" ||
               w.name == "no-music") {
      if (!flag()) return fail(option + " takes no value");
      // Binds to the one setting the option names; the last branch is reached only by "no-music".
      int32_t& setting = w.name == "no-fog"       ? o.settings.iFog
                         : w.name == "no-dust"    ? o.settings.iCld
                         : w.name == "no-planets" ? o.settings.iPln
                                                  : o.settings.iMus;
      setting = 0;
    } else if (w.name == "sky" || w.name == "sprites") {
      if (!value(text)) return fail(option + " needs a quality: low, medium or high");
      int32_t& setting = w.name == "sky" ? o.settings.iSky : o.settings.iSpr;
      if (!ParseQuality(text, setting))
        return fail(option + " \"" + text + "\": the quality is low, medium or high");
    } else if (w.name == "delay") {
      if (!value(text)) return fail(option + " needs a number of microseconds");
      if (!ParseMicros(text, kMaxDelayMicros, o.delayMicros))
        return fail(option + " \"" + text + "\": microseconds between frames, 0 to " +
                    std::to_string(kMaxDelayMicros));
      // The hack waits the delay itself: the scene draws each frame at once.
      o.settings.iSync = 0;
    } else if (w.name == "window-id") {
      if (!value(text)) return fail(option + " needs a window id");
      if (!ParseWindowId(text.c_str(), o.windowId))
        return fail(option + " \"" + text + "\": not a window id (0x... or a decimal number)");
      idOption = true;
    } else if (w.name == "display") {
      // An empty name is refused because an empty display stands for $DISPLAY, so "--display="
      // would silently pick the default.
      if (!value(text) || text.empty()) return fail(option + " needs a display name");
      o.display = text;
    } else {
      return fail("unknown option \"" + std::string(arg) + "\"");
    }
  }

  // Covering the screen is for a window of its own only.
  if (idOption || rootOption) o.fullscreen = false;

  // The daemon names its window in the environment; a window of its own is asked for by name.
  unsigned long inherited = 0;
  // With --window or --window-id the variable is not even parsed, so a malformed value cannot fail
  // a run that has no use for it.
  const bool haveInherited =
      xscreensaverWindow && *xscreensaverWindow && !o.windowOption && !idOption;
  if (haveInherited && !ParseWindowId(xscreensaverWindow, inherited))
    return fail(std::string("XSCREENSAVER_WINDOW \"") + xscreensaverWindow +
                "\" is not a window id");
  if (idOption) {
    o.window = WindowChoice::Given;
  } else if (haveInherited && !o.fullscreen) {
    // Both choices carry the daemon's id, and OpenHackWindow draws on it either way.
    // "--fullscreen" alone under the daemon skips this branch and ends as Own.
    o.window = rootOption ? WindowChoice::Root : WindowChoice::Inherited;
    o.windowId = inherited;
  } else if (rootOption) {
    // windowId is still 0 here, which OpenHackWindow turns into the default root window.
    o.window = WindowChoice::Root;  // the root window itself
  } else {
    o.window = WindowChoice::Own;
  }
  r.ok = true;
  return r;
}

// The defaults and option names in this text are written by hand, so a change to the parser or to
// the settings' defaults has to be repeated here.
std::string HackUsage(const char* program) {
  std::string p = program && *program ? program : "starvane";
  return "usage: " + p +
         " [options]\n"
         "Starvane: a slow flight through space, stars that form pictures, calm music.\n"
         "\n"
         "Window (--window-id wins; of the others the last one given counts):\n"
         "  --window            draw in a window of its own (the default); a key ends it\n"
         "  --fullscreen        a window of its own that covers the screen\n"
         "  --root              draw on the screen saver's window (XSCREENSAVER_WINDOW)\n"
         "                      or else on the root window\n"
         "  --window-id ID      draw on the window ID (0x... or decimal), as the settings\n"
         "                      program's preview does\n"
         "  --display NAME      the X display (default: $DISPLAY)\n"
         "\n"
         "Scene:\n"
         "  --sky low|medium|high      quality of the sky and its layers (default medium)\n"
         "  --sprites low|medium|high  quality of the star pictures (default medium)\n"
         "  --no-fog            no gas clouds\n"
         "  --no-dust           no gas-dust clouds\n"
         "  --no-planets        no planets\n"
         "  --no-music          no music (only one starvane per user plays it anyway)\n"
         "\n"
         "Frames:\n"
         "  --delay USECS       microseconds between frames (default: in step with the\n"
         "                      display)\n"
         "  --fps               show the frame rate\n"
         "  --help              this text\n"
         "\n"
         "Options take one or two dashes; values follow a blank or '='.\n"
         "It ends on SIGTERM, SIGINT, or when its window is destroyed.\n";
}
