// Where the scene's log goes on Linux: the XDG base directory rules for the state folder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Several hacks of one user run at once (one per monitor): each writes a log of its own, and a
// name comes free when the process that wrote it ends.
TEST(LogFolder, EachRunningProcessWritesALogOfItsOwn) {
  const std::string state = svtest::NewRunFolder("xdg-two");
  const std::string folder = state + "/starvane";
  Variable xdg("XDG_STATE_HOME", state.c_str());
  int ready[2], done[2];
  ASSERT_EQ(0, pipe(ready));
  ASSERT_EQ(0, pipe(done));
  const pid_t other = fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    close(ready[0]);
    close(done[1]);  // its own copy would keep the pipe open
    HtmlLog log;
    const char ok = log.Open("log.htm") && log.Path() == folder + "/log.htm" ? 'y' : 'n';
    (void)!write(ready[1], &ok, 1);
    char end;
    (void)!read(done[0], &end, 1);  // runs until the test closes its end of the pipe
    _exit(0);
  }
  char otherOk = 0;
  ASSERT_EQ(1, read(ready[0], &otherOk, 1));
  EXPECT_EQ('y', otherOk) << "the first process writes log.htm";

  HtmlLog mine;
  ASSERT_TRUE(mine.Open("log.htm"));
  EXPECT_EQ(folder + "/log-2.htm", mine.Path());
  ASSERT_TRUE(mine.WriteLine("second"));
  HtmlLog reopened;  // the scene opens its log again: the process keeps its name
  ASSERT_TRUE(reopened.Open("log.htm"));
  EXPECT_EQ(folder + "/log-2.htm", reopened.Path());

  close(done[1]);
  int status = 0;
  ASSERT_EQ(other, waitpid(other, &status, 0));
  close(ready[0]), close(ready[1]), close(done[0]);
  // With the other process gone, its log.htm is the first free name again.
  {
    Variable elsewhere("XDG_STATE_HOME", (state + "/elsewhere").c_str());
    HtmlLog away;
    ASSERT_TRUE(away.Open("log.htm"));
  }
  HtmlLog back;
  ASSERT_TRUE(back.Open("log.htm"));
  EXPECT_EQ(folder + "/log.htm", back.Path());
}

}  // namespace
