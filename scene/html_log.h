// html_log.h - HtmlLog, the scene's start-up log "log.htm".
// A small HTML file in the log folder (scene_platform.h: the current directory on Windows, the
// XDG state folder on Linux). Every entry reopens the file by the name it was opened by (on
// Windows its name in the current directory: the install folder may be in a script that the
// log's code page cannot show), appends and closes it again, so each line is on disk the moment
// it is written. Text-mode bytes: every line feed is stored as CR LF on every platform.
#pragma once

#include <cstdarg>

#if defined(__GNUC__)
#define SV_PRINTF_LIKE(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define SV_PRINTF_LIKE(fmt, args)
#endif

constexpr int kLogPathChars = 260;   // path buffer, terminator included
constexpr int kLogLineChars = 4096;  // one formatted or converted message, terminator included

class HtmlLog {
 public:
  // Starts a new log under fileName in the log folder (truncates an old one).
  bool Open(const char* fileName);
  // printf-style; appends the converted text without ending the line.
  bool Write(const char* format, ...) SV_PRINTF_LIKE(2, 3);
  // printf-style; appends the text, "<br />" and a line feed.
  bool WriteLine(const char* format, ...) SV_PRINTF_LIKE(2, 3);
  // printf-style; writes the text as a red bold line.
  bool WriteError(const char* format, ...) SV_PRINTF_LIKE(2, 3);
  // Writes the closing HTML and forgets the path; later writes do nothing.
  bool Close();

  const char* Path() const { return path_; }
  bool IsOpen() const { return open_; }

 private:
  enum class Entry { Text, Line, Error };  // Write's, WriteLine's, WriteError's
  bool WriteEntry(Entry kind, const char* format, va_list args);
  bool AppendConverted(const char* text);  // Write's work on literal text
  bool AppendLine(const char* text);       // WriteLine's work on literal text

  char path_[kLogPathChars] = {};  // the path the log shows; empty while closed
  char file_[kLogPathChars] = {};  // the name it is opened by
  bool open_ = false;
};
