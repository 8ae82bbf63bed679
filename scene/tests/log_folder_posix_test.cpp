// Where the scene's log goes on Linux: the XDG base directory rules for the state folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "html_log.h"
#include "scene_platform.h"
#include "sv_test_paths.h"

namespace {

namespace fs = std::filesystem;

// Sets or clears one variable for the life of the object.
class Variable {
 public:
  Variable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~Variable() {
    if (had_) {
      setenv(name_, old_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

std::string Folder() {
  char folder[kLogPathChars] = {};
  if (!LogFolder(folder, sizeof folder)) return "(none)";
  return folder;
}

TEST(LogFolder, FollowsXdgStateHomeElseTheHomeFolder) {
  const std::string root = svtest::NewRunFolder("xdg");
  const std::string state = root + "/state";
  const std::string home = root + "/home";
  struct Case {
    const char* xdg;  // null: unset
    std::string expected;
  } cases[] = {
      {state.c_str(), state + "/starvane"},
      {nullptr, home + "/.local/state/starvane"},
      {"", home + "/.local/state/starvane"},
      // A relative value is no value at all under the XDG rules.
      {"relative/state", home + "/.local/state/starvane"},
  };
  Variable homeVariable("HOME", home.c_str());
  for (const Case& c : cases) {
    Variable xdg("XDG_STATE_HOME", c.xdg);
    EXPECT_EQ(c.expected, Folder()) << (c.xdg ? c.xdg : "(unset)");
    // Made when missing, parents included, private to the user.
    const fs::path made(c.expected);
    EXPECT_TRUE(fs::is_directory(made));
    EXPECT_EQ(fs::perms::none,
              fs::status(made).permissions() & (fs::perms::group_all | fs::perms::others_all));
  }
}

TEST(LogFolder, NoFolderWhenItCannotBeMadeOrDoesNotFit) {
  const std::string root = svtest::NewRunFolder("xdg-bad");
  std::ofstream(root + "/file") << "x";  // a file where the folder would be
  struct Case {
    std::string xdg;
  } cases[] = {{root + "/file"}, {"/" + std::string(300, 'a')}};
  Variable noHome("HOME", nullptr);
  for (const Case& c : cases) {
    Variable xdg("XDG_STATE_HOME", c.xdg.c_str());
    EXPECT_EQ("(none)", Folder()) << c.xdg.size();
    // The scene then runs without a log.
    HtmlLog log;
    EXPECT_FALSE(log.Open("log.htm"));
  }
  Variable xdg("XDG_STATE_HOME", nullptr);
  EXPECT_EQ("(none)", Folder()) << "neither XDG_STATE_HOME nor HOME";
}

TEST(LogFolder, TheLogNamesItsFullPath) {
  const std::string state = svtest::NewRunFolder("xdg-log");
  Variable xdg("XDG_STATE_HOME", state.c_str());
  HtmlLog log;
  ASSERT_TRUE(log.Open("log.htm"));
  EXPECT_EQ(state + "/starvane/log.htm", log.Path());
  EXPECT_TRUE(fs::exists(state + "/starvane/log.htm"));
}

}  // namespace
