// Which run mode and parent window each command line gives.
#include <gtest/gtest.h>

#include "command_line.h"

namespace {

// One command line with the full result expected from it; parent is the window handle as a number,
// 0 for none.
struct Case {
  const char* args;
  RunMode mode;
  intptr_t parent;
  bool preview;
};

// The rows also fix the number parsing: a colon or a space may precede it, reading stops at the
// first non-digit ("78x" gives 78), and no digits give 0 without changing the mode.
const Case kCases[] = {
    {"", RunMode::None, 0, false},
    {"/s", RunMode::Saver, 0, false},
    {"/S", RunMode::Saver, 0, false},
    {"/sfoo 123", RunMode::Saver, 0, false},  // only two characters count
    {"/c", RunMode::Settings, 0, false},
    {"/C", RunMode::Settings, 0, false},
    {"/c:1234", RunMode::Settings, 1234, false},
    {"/c 987", RunMode::Settings, 987, false},
    {"/c:", RunMode::Settings, 0, false},
    {"/p 1234", RunMode::Preview, 1234, true},
    {"/P 42", RunMode::Preview, 42, true},
    {"/l 77", RunMode::Preview, 77, true},
    {"/L 78x", RunMode::Preview, 78, true},
    {"/p", RunMode::Preview, 0, true},
    {"/p abc", RunMode::Preview, 0, true},
    {"/a", RunMode::Password, 0, false},
    {"/A", RunMode::Password, 0, false},
    {"/x", RunMode::None, 0, false},
    {"s", RunMode::None, 0, false},
    {"-s", RunMode::None, 0, false},
    {"/", RunMode::None, 0, false},
};

TEST(CommandLine, ModesAndParents) {
  for (const Case& c : kCases) {
    // Names the failing row; the EXPECT checks let the remaining rows run.
    SCOPED_TRACE(c.args);
    const CommandLine cl = ParseCommandLine(c.args);
    EXPECT_EQ(cl.mode, c.mode);
    EXPECT_EQ(cl.parent, c.parent);
    EXPECT_EQ(cl.preview, c.preview);
  }
}

// A null pointer must give the same mode as the empty string in the table.
TEST(CommandLine, NullIsNoMode) { EXPECT_EQ(ParseCommandLine(nullptr).mode, RunMode::None); }

}  // namespace
