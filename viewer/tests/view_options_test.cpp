// velo-view's command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "view_options.h"

using viewer::Backend;
using viewer::ViewOptions;

namespace {

// The parser starts reading at index 1, so a program name goes in front. args is a copy, which
// keeps the insertion out of the caller's list.
bool Parse(std::vector<const char*> args, ViewOptions& options, std::string& error) {
  args.insert(args.begin(), "velo-view");
  return viewer::ParseViewOptions(static_cast<int>(args.size()), args.data(), options, error);
}

}  // namespace

TEST(ViewOptions, DefaultsAndEveryOption) {
  ViewOptions o;
  std::string error;
  ASSERT_TRUE(Parse({}, o, error));
  EXPECT_EQ(o.backend, Backend::OpenGL);
  EXPECT_EQ(o.width, 800);
  EXPECT_EQ(o.height, 600);
  EXPECT_EQ(o.sky, "data\\skyboxm.xml");
  EXPECT_TRUE(o.model.empty());

  // The same o is parsed into again: the parser does not reset it, so each value checked below
  // differs from what the first call left.
  ASSERT_TRUE(Parse({"--d3d9", "--size", "640x480", "--fullscreen", "--dir", "C:\\d", "--sky",
                     "s.xml", "--model", "cube.obj", "--spin", "-30"},
                    o, error))
      << error;
  EXPECT_EQ(o.backend, Backend::Direct3D9);
  EXPECT_EQ(o.width, 640);
  EXPECT_EQ(o.height, 480);
  EXPECT_TRUE(o.fullScreen);
  EXPECT_EQ(o.dataDir, "C:\\d");
  EXPECT_EQ(o.sky, "s.xml");
  EXPECT_EQ(o.model, "cube.obj");
  // A value may begin with a dash, since the parser takes the next argument whatever it looks
  // like.
  EXPECT_FLOAT_EQ(o.spin, -30.0f);
  ASSERT_TRUE(Parse({"--d3d9", "--gl"}, o, error));
  EXPECT_EQ(o.backend, Backend::OpenGL);  // the last back end named wins
}

TEST(ViewOptions, RefusesBadArguments) {
  // 260 characters is the shortest length refused. The string must outlive the table below, which
  // keeps only its pointer.
  const std::string longPath(260, 'p');
  const std::vector<std::vector<const char*>> bad = {
      {"--size", "640"},
      {"--size", "640x"},
      {"--size", "x480"},
      {"--size", "8x480"},
      {"--size", "640x99999"},
      {"--size", "640x480x"},
      {"--size"},
      {"--sky"},
      {"--spin", "fast"},
      {"--spin", "400"},
      {"--bogus"},
      {"640x480"},
      {"--model", longPath.c_str()},
  };
  for (const auto& args : bad) {
    // Fresh objects for each case, so an error text left by an earlier one cannot satisfy the
    // check.
    ViewOptions o;
    std::string error;
    EXPECT_FALSE(Parse(args, o, error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
}
