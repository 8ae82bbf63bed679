// Tests of HtmlLog: the exact bytes of log.htm.
#include "html_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "scene_platform.h"
#include "temp_folder.h"

namespace {

const std::string kHead =
    "<html>\n<head><title>KorLogger file</title></head>\n"
    "<body text=\"BLACK\" bgcolor=\"WHITE\">\n<font size=\"2\" face=\"Verdana\">\n";
const std::string kTail = "</font>\n</body></html>\n";

std::string PathLine(const TempFolder& folder) {
  char cwd[kLogPathChars];
  LogFolder(cwd, sizeof cwd);
  return std::string("LOG PATH: ") + cwd + kPathSeparator + "log.htm<br />\n";
}

TEST(HtmlLog, OpenWritesHeadAndPathThenEntriesAndTail) {
  TempFolder folder;
  HtmlLog log;
  ASSERT_TRUE(log.Open("log.htm"));
  EXPECT_TRUE(log.IsOpen());
  EXPECT_EQ(Crlf(kHead + PathLine(folder)), folder.ReadLog());

  EXPECT_TRUE(log.Write("%i\nInitialize... ", 60));
  EXPECT_TRUE(log.WriteLine("OK"));
  EXPECT_TRUE(log.WriteError("FAILED: %i", 3));
  EXPECT_TRUE(log.Close());
  EXPECT_FALSE(log.IsOpen());
  EXPECT_STREQ("", log.Path());
  EXPECT_EQ(Crlf(kHead + PathLine(folder) + "60<br />Initialize... OK<br />\n" +
                 "<b><font color=\"RED\">FAILED: 3</font></b><br />\n" + kTail),
            folder.ReadLog());

  // After Close nothing is written.
  EXPECT_FALSE(log.Write("late"));
  EXPECT_FALSE(log.WriteLine("late"));
  EXPECT_FALSE(log.WriteError("late"));
  EXPECT_FALSE(log.Close());
  EXPECT_EQ(std::string::npos, folder.ReadLog().find("late"));
}

TEST(HtmlLog, ConvertsSpecialCharacters) {
  struct Case {
    const char* text;
    const char* written;
  } cases[] = {
      {"a\tb", "a&nbsp;&nbsp;&nbsp;&nbsp;b"},
      {"a\r\nb", "a<br />b"},
      {"100~", "100%"},
      {"\xAB"
       "data\\x.xml\xBB",
       "\xAB"
       "data\\x.xml\xBB"},  // ANSI bytes stay as they are
  };
  for (const Case& c : cases) {
    TempFolder folder;
    HtmlLog log;
    ASSERT_TRUE(log.Open("log.htm"));
    size_t head = folder.ReadLog().size();
    EXPECT_TRUE(log.Write("%s", c.text));
    EXPECT_EQ(c.written, folder.ReadLog().substr(head)) << c.text;
  }
}

TEST(HtmlLog, PercentInAnArgumentIsWrittenUnchanged) {
  TempFolder folder;
  HtmlLog log;
  ASSERT_TRUE(log.Open("log.htm"));
  size_t head = folder.ReadLog().size();
  // If the composed text were used as a format again, "%s%n" would read missing arguments.
  EXPECT_TRUE(log.WriteLine("Load \xAB%s\xBB", "C:\\100%s%n\\x.xml"));
  EXPECT_TRUE(log.WriteError("%s", "50%d"));
  EXPECT_EQ(Crlf("Load \xAB"
                 "C:\\100%s%n\\x.xml\xBB<br />\n"
                 "<b><font color=\"RED\">50%d</font></b><br />\n"),
            folder.ReadLog().substr(head));
}

TEST(HtmlLog, LongMessagesAreCutAt4095Characters) {
  TempFolder folder;
  HtmlLog log;
  ASSERT_TRUE(log.Open("log.htm"));
  size_t head = folder.ReadLog().size();
  std::string big(5000, 'x');
  EXPECT_TRUE(log.Write("%s", big.c_str()));
  EXPECT_EQ(std::string(4095, 'x'), folder.ReadLog().substr(head));

  // Tabs expand while converting; the converted text is cut as well.
  std::string tabs(2000, '\t');
  size_t before = folder.ReadLog().size();
  EXPECT_TRUE(log.Write("%s", tabs.c_str()));
  EXPECT_EQ(4095u, folder.ReadLog().size() - before);

  // WriteLine's line feed still follows a cut line.
  before = folder.ReadLog().size();
  EXPECT_TRUE(log.WriteLine("%s", big.c_str()));
  std::string tail = folder.ReadLog().substr(before);
  EXPECT_EQ(4095u + 2u, tail.size());
  EXPECT_EQ("\r\n", tail.substr(4095));
}

TEST(HtmlLog, ReopenTruncatesThePreviousLog) {
  TempFolder folder;
  HtmlLog log;
  ASSERT_TRUE(log.Open("log.htm"));
  log.WriteLine("first run");
  ASSERT_TRUE(log.Open("log.htm"));
  EXPECT_EQ(Crlf(kHead + PathLine(folder)), folder.ReadLog());
}

TEST(HtmlLog, AFileThatCannotBeCreatedMakesEveryOperationFail) {
  TempFolder folder;
  // A folder in the place of the file: it cannot be created, whoever runs the test.
  std::filesystem::create_directory(folder.LogFile());
  HtmlLog log;
  EXPECT_FALSE(log.Open("log.htm"));
  EXPECT_FALSE(log.IsOpen());
  EXPECT_FALSE(log.Write("x"));
  EXPECT_FALSE(log.WriteLine("x"));
  EXPECT_FALSE(log.WriteError("x"));
  EXPECT_FALSE(log.Close());
}

TEST(HtmlLog, ALogWithoutCloseKeepsEveryEntryAndHasNoTail) {
  TempFolder folder;
  {
    HtmlLog log;
    ASSERT_TRUE(log.Open("log.htm"));
    log.WriteLine("one");
    log.Write("two ");
    // The writer is dropped without Close, as when the process dies.
  }
  EXPECT_EQ(Crlf(kHead + PathLine(folder) + "one<br />\ntwo "), folder.ReadLog());
}

}  // namespace
