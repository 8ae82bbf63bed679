// The hack's options: what each one sets, the window chosen with and without the daemon's
// XSCREENSAVER_WINDOW, and the options refused with a message.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "hack_options.h"

namespace {

// Puts the program's name in front as argv[0], as main gets it, and passes a null env for an unset
// XSCREENSAVER_WINDOW. The array has no closing null pointer, so the parser has to go by the count
// alone.
HackOptionsResult Parse(std::initializer_list<const char*> args, const char* env = nullptr) {
  std::vector<const char*> argv = {"starvane"};
  argv.insert(argv.end(), args);
  return ParseHackOptions(static_cast<int>(argv.size()), argv.data(), env);
}

// The values of s that differ from base, by name in the settings' order ("iSky=0 iFog=0"), so
// that a table row names every value it expects and any other that changed shows too.
std::string Changed(const SaverSettings& base, const SaverSettings& s) {
  std::string text;
  for (const SaverSetting& setting : kSaverSettings) {
    // Equal values are left out: with iSky=1 in base, "--sky low" yields just "iSky=0", and a
    // second setting changed by mistake would be added to the text and fail the row.
    if (s.*setting.field == base.*setting.field) continue;
    if (!text.empty()) text += ' ';
    // The brackets join "=" and the number into a std::string first, so the sum also holds where
    // name is a plain C string.
    text += setting.name + ("=" + std::to_string(s.*setting.field));
  }
  return text;
}

TEST(HackOptions, EachOptionSetsItsValue) {
  // Without options: the settings' defaults with OpenGL, the one back end on Linux.
  const HackOptionsResult none = Parse({});
  // Stops the test here on failure, since every row below is compared with these defaults.
  ASSERT_TRUE(none.ok) << none.error;
  const SaverSettings& base = none.options.settings;
  // The defaults are checked in full because the rows show only differences from them: a wrong
  // default would be in both sides of the comparison and go unseen there.
  EXPECT_EQ(SettingsText(base),
            "iMod=1 iRes=2 iDef=0 iScr=0 iMus=1 iSky=1 iSpr=1 iFog=1 iCld=1 iPln=1 iSync=1 iAll=1");
  // sets lists the expected changes in the order of kSaverSettings, not in the order of the
  // arguments: "--no-music" comes after "--no-fog" in the long row, yet iMus=0 stands first.
  struct Row {
    std::vector<const char*> args;
    const char* sets;
  } rows[] = {
      {{"--sky", "low"}, "iSky=0"},
      {{"--sky=high"}, "iSky=2"},
      {{"-sky", "medium"}, ""},
      {{"--sprites", "high"}, "iSpr=2"},
      {{"--sprites=low"}, "iSpr=0"},
      {{"--no-fog"}, "iFog=0"},
      {{"--no-dust"}, "iCld=0"},
      {{"--no-planets"}, "iPln=0"},
      {{"-no-music"}, "iMus=0"},
      {{"--no-fog", "--no-dust", "--no-planets", "--no-music", "--sky", "high", "--sprites", "low"},
       "iMus=0 iSky=2 iSpr=0 iFog=0 iCld=0 iPln=0"},
      // The last of a repeated option holds.
      {{"--sky", "low", "--sky", "high"}, "iSky=2"},
  };
  for (const Row& row : rows) {
    // Parse takes an initializer list, which a row's vector cannot become, so the argument array
    // is built here in the same way.
    std::vector<const char*> argv = {"starvane"};
    argv.insert(argv.end(), row.args.begin(), row.args.end());
    const HackOptionsResult r =
        ParseHackOptions(static_cast<int>(argv.size()), argv.data(), nullptr);
    // A refused row ends the whole test, as its options would mean nothing; a wrong value in the
    // next check is reported and the later rows still run.
    ASSERT_TRUE(r.ok) << r.error << " (row " << row.sets << ")";
    EXPECT_EQ(Changed(base, r.options.settings), row.sets);
  }
}

TEST(HackOptions, FramesAndReadOut) {
  HackOptionsResult r = Parse({});
  ASSERT_TRUE(r.ok);
  // -1 stands for no --delay. The frame loop tests for a negative value to leave the pace to the
  // scene, which needs iSync at 1; with a delay given iSync goes to 0, so that the two do not both
  // wait.
  EXPECT_EQ(r.options.delayMicros, -1);
  EXPECT_EQ(r.options.settings.iSync, 1);  // the scene keeps the display's pace
  EXPECT_FALSE(r.options.showFps);
  r = Parse({"--delay", "20000", "--fps"});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.options.delayMicros, 20000);
  EXPECT_EQ(r.options.settings.iSync, 0);  // the hack waits, the scene draws at once
  EXPECT_TRUE(r.options.showFps);
  // Zero is a delay that was given, not a missing one: the frame loop then does its own waiting,
  // with a due time of now.
  r = Parse({"--delay=0"});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.options.delayMicros, 0);
  // The upper limit itself is accepted and ties kMaxDelayMicros to 10000000, ten seconds. One
  // more, 10000001, is among the refused rows further down.
  r = Parse({"--delay", "10000000"});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.options.delayMicros, kMaxDelayMicros);
  // --help is only a flag in a good result, and the options beside it are still read; main prints
  // the usage and ends before it opens a window.
  r = Parse({"--display", ":7", "--help"});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.options.display, ":7");
  EXPECT_TRUE(r.options.help);
}

// Each row checks the choice, the id and the fullscreen flag together, because a later or stronger
// option must also undo what an earlier one set.
TEST(HackOptions, WindowChoice) {
  struct Row {
    std::vector<const char*> args;
    const char* env;  // XSCREENSAVER_WINDOW
    WindowChoice window;
    // 0 where no window is named, so Root with 0 is the screen's root window and Root with an id
    // is the daemon's. Ids are read as hexadecimal in either case or as decimal: 27262983 is
    // 0x1a00007, and 4194305 is 0x400001.
    unsigned long id;
    // True only where --fullscreen decides the outcome: a --root after it or a --window-id beside
    // it leaves the flag false.
    bool fullscreen;
  } rows[] = {
      {{}, nullptr, WindowChoice::Own, 0, false},
      {{"--window"}, nullptr, WindowChoice::Own, 0, false},
      {{"--fullscreen"}, nullptr, WindowChoice::Own, 0, true},
      {{"--root"}, nullptr, WindowChoice::Root, 0, false},
      {{"-root"}, "", WindowChoice::Root, 0, false},
      // The daemon's window: with --root as its entries have it, or with no option at all.
      {{"--root"}, "0x1a00007", WindowChoice::Root, 0x1a00007, false},
      {{}, "0x1A00007", WindowChoice::Inherited, 0x1a00007, false},
      {{}, "27262983", WindowChoice::Inherited, 27262983, false},
      // Asked for by name, the hack's own or a given window wins over the environment.
      {{"--window"}, "0x1a00007", WindowChoice::Own, 0, false},
      {{"--fullscreen"}, "0x1a00007", WindowChoice::Own, 0, true},
      {{"--window-id", "0x400001"}, "0x1a00007", WindowChoice::Given, 0x400001, false},
      {{"--window-id=4194305"}, nullptr, WindowChoice::Given, 4194305, false},
      {{"-window-id", "0X400001"}, nullptr, WindowChoice::Given, 0x400001, false},
      // The settings program's preview: the list's command with --window-id appended. The given
      // window wins over every other choice, wherever it stands.
      {{"--root", "--window-id", "0x200E54"}, nullptr, WindowChoice::Given, 0x200e54, false},
      {{"-root", "-window-id", "0x200E54"}, "0x1a00007", WindowChoice::Given, 0x200e54, false},
      {{"--window-id", "0x200E54", "--root"}, nullptr, WindowChoice::Given, 0x200e54, false},
      {{"--window", "--window-id", "0x200E54"}, nullptr, WindowChoice::Given, 0x200e54, false},
      {{"--fullscreen", "--window-id=0x200E54"}, nullptr, WindowChoice::Given, 0x200e54, false},
      // Of --root and a window of its own, the last one given counts.
      {{"--root", "--window"}, nullptr, WindowChoice::Own, 0, false},
      {{"--window", "--root"}, nullptr, WindowChoice::Root, 0, false},
      {{"--window", "--root"}, "0x1a00007", WindowChoice::Root, 0x1a00007, false},
      {{"--root", "--window"}, "0x1a00007", WindowChoice::Own, 0, false},
      {{"--root", "--fullscreen"}, "0x1a00007", WindowChoice::Own, 0, true},
      {{"--fullscreen", "--root"}, nullptr, WindowChoice::Root, 0, false},
  };
  for (const Row& row : rows) {
    std::vector<const char*> argv = {"starvane"};
    argv.insert(argv.end(), row.args.begin(), row.args.end());
    const HackOptionsResult r =
        ParseHackOptions(static_cast<int>(argv.size()), argv.data(), row.env);
    // The checks in this loop fail at the same source line for every row, so the message carries
    // the arguments and the environment. A null env is spelled out as "unset", since a std::string
    // cannot be made from a null pointer.
    std::string where;
    for (const char* arg : row.args) where += std::string(arg) + " ";
    where += std::string("env=") + (row.env ? row.env : "unset");
    ASSERT_TRUE(r.ok) << r.error << " " << where;
    EXPECT_EQ(r.options.window, row.window) << where;
    EXPECT_EQ(r.options.windowId, row.id) << where;
    EXPECT_EQ(r.options.fullscreen, row.fullscreen) << where;
  }
}

// Refusal covers the environment too: a malformed XSCREENSAVER_WINDOW is an error with --root and
// with no option at all, not a reason to fall back to another window.
TEST(HackOptions, RefusedWithAMessage) {
  // Numbers must be whole and in range: "12ms" and "0x12zz" have trailing text, " 5" a leading
  // space, and 0x100000000 is 2 to the power 32, one past the largest 32-bit id.
  struct Row {
    std::vector<const char*> args;
    const char* env;
    // Searched for anywhere in the error, so the wording around it may change without breaking the
    // row.
    const char* says;  // part of the message
  } rows[] = {
      {{"--bogus"}, nullptr, "unknown option \"--bogus\""},
      {{"-x"}, nullptr, "unknown option"},
      {{"---root"}, nullptr, "unexpected argument"},
      {{"stray"}, nullptr, "unexpected argument \"stray\""},
      {{"-"}, nullptr, "unexpected argument"},
      {{"--sky"}, nullptr, "--sky needs a quality"},
      {{"--sky", "ultra"}, nullptr, "--sky \"ultra\": the quality is low, medium or high"},
      {{"--sky=Low"}, nullptr, "the quality is low, medium or high"},
      {{"--sprites", ""}, nullptr, "--sprites \"\""},
      {{"--delay"}, nullptr, "--delay needs a number"},
      {{"--delay", "-5"}, nullptr, "microseconds between frames"},
      {{"--delay", "12ms"}, nullptr, "microseconds between frames"},
      {{"--delay", "10000001"}, nullptr, "microseconds between frames"},
      {{"--delay", "99999999999999999999999"}, nullptr, "microseconds between frames"},
      {{"--delay", " 5"}, nullptr, "microseconds between frames"},
      {{"--window-id"}, nullptr, "--window-id needs a window id"},
      {{"--window-id", "0x"}, nullptr, "not a window id"},
      {{"--window-id", "0"}, nullptr, "not a window id"},
      {{"--window-id", "0x12zz"}, nullptr, "not a window id"},
      {{"--window-id", "-3"}, nullptr, "not a window id"},
      {{"--window-id", "0x100000000"}, nullptr, "not a window id"},
      {{"--fps=yes"}, nullptr, "--fps takes no value"},
      {{"--no-music=1"}, nullptr, "--no-music takes no value"},
      {{"--display"}, nullptr, "--display needs a display name"},
      {{"--root"}, "garbage", "XSCREENSAVER_WINDOW \"garbage\" is not a window id"},
      {{}, "0x", "is not a window id"},
  };
  for (const Row& row : rows) {
    std::vector<const char*> argv = {"starvane"};
    argv.insert(argv.end(), row.args.begin(), row.args.end());
    const HackOptionsResult r =
        ParseHackOptions(static_cast<int>(argv.size()), argv.data(), row.env);
    // The last row has no arguments, and args[0] would read past the end of its empty vector.
    const std::string where = row.args.size() ? row.args[0] : "(none)";
    EXPECT_FALSE(r.ok) << where;
    EXPECT_NE(r.error.find(row.says), std::string::npos) << where << ": " << r.error;
  }
}

TEST(HackOptions, UsageNamesEveryOption) {
  const std::string usage = HackUsage("/usr/libexec/xscreensaver/starvane");
  // rfind with position 0 can match only at the very start, so this is a starts-with test: it
  // gives 0 or npos. The program's path has to appear just as it was passed in.
  EXPECT_EQ(usage.rfind("usage: /usr/libexec/xscreensaver/starvane [options]", 0), 0u);
  // The --sky and --sprites entries include their values, so the usage text must name the three
  // qualities in this form as well.
  for (const char* option :
       {"--window", "--fullscreen", "--root", "--window-id", "--sky low|medium|high",
        "--sprites low|medium|high", "--no-fog", "--no-dust", "--no-planets", "--no-music",
        "--delay", "--fps", "--help", "--display"})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
