// html_log.cpp - HtmlLog: head, path line, converted entries, red error lines, tail.
// Files are opened in binary mode and every line feed is written as CR LF by hand, which is
// what text mode stores on Windows; the bytes are then the same in the native build.
#include "html_log.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "scene_platform.h"

namespace {

const char kHead[] =
    "<html>\n<head><title>KorLogger file</title></head>\n"
    "<body text=\"BLACK\" bgcolor=\"WHITE\">\n<font size=\"2\" face=\"Verdana\">\n";
const char kTail[] = "</font>\n</body></html>\n";

// Writes text as a text-mode stream stores it: LF becomes CR LF.
bool PutText(FILE* f, const char* text) {
  for (const char* p = text; *p; ++p) {
    if (*p == '\n' && fputc('\r', f) == EOF) return false;
    if (fputc(static_cast<unsigned char>(*p), f) == EOF) return false;
  }
  return true;
}

// Appends text to the file; false when it cannot be opened or written.
bool AppendToFile(const char* path, const char* text) {
  if (path[0] == '\0') return false;
  FILE* f = fopen(path, "ab");
  if (!f) return false;
  bool ok = PutText(f, text);
  return fclose(f) == 0 && ok;
}

// Appends piece to out (capacity kLogLineChars) and cuts it at kLogLineChars - 1 characters.
void AppendCut(char* out, size_t& len, const char* piece) {
  while (*piece && len < kLogLineChars - 1) out[len++] = *piece++;
  out[len] = '\0';
}

}  // namespace

bool HtmlLog::Open(const char* fileName) {
  open_ = false;
  path_[0] = '\0';
  file_[0] = '\0';

  // The name the file is opened by, never cut (a cut name is another file).
  char file[kLogPathChars];
  char folder[kLogPathChars];
  if (!LogFilePath(fileName, file, sizeof file) || !LogFolder(folder, sizeof folder)) {
    SayNoLog(fileName, 0);
    return false;
  }
  char path[kLogPathChars];
  // Only shown: a path longer than the line's buffer is cut there. The file's own name, which
  // the platform may have numbered (one log per running process).
  const char* name = strrchr(file, kPathSeparator);
  name = name ? name + 1 : file;
  int n = snprintf(path, sizeof path, "%s%c%s", folder, kPathSeparator, name);
  if (n < 0) return false;
  if (n >= static_cast<int>(sizeof path)) n = static_cast<int>(sizeof path) - 1;

  errno = 0;
  FILE* f = fopen(file, "wb");
  if (!f) {
    SayNoLog(file, errno);
    return false;
  }
  bool ok = PutText(f, kHead);
  ok = PutText(f, "LOG PATH: ") && ok;
  ok = PutText(f, path) && ok;
  ok = PutText(f, "<br />\n") && ok;
  if (fclose(f) != 0 || !ok) return false;

  memcpy(path_, path, static_cast<size_t>(n) + 1);
  memcpy(file_, file, strlen(file) + 1);
  open_ = true;
  return true;
}

bool HtmlLog::AppendConverted(const char* text) {
  char out[kLogLineChars];
  size_t len = 0;
  out[0] = '\0';
  char one[2] = {0, 0};
  for (const char* p = text; *p && len < kLogLineChars - 1; ++p) {
    switch (*p) {
      case '\n':
        AppendCut(out, len, "<br />");
        break;
      case '\r':
        break;
      case '\t':
        AppendCut(out, len, "&nbsp;&nbsp;&nbsp;&nbsp;");
        break;
      case '~':
        AppendCut(out, len, "%");
        break;  // messages write a percent sign as a tilde
      default:
        one[0] = *p;
        AppendCut(out, len, one);
        break;
    }
  }
  return AppendToFile(file_, out);
}

bool HtmlLog::AppendLine(const char* text) {
  char line[kLogLineChars];
  snprintf(line, sizeof line, "%s<br />", text);
  if (!AppendConverted(line)) return false;
  return AppendToFile(file_, "\n");
}

bool HtmlLog::Write(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const bool ok = WriteEntry(Entry::Text, format, args);
  va_end(args);
  return ok;
}

bool HtmlLog::WriteLine(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const bool ok = WriteEntry(Entry::Line, format, args);
  va_end(args);
  return ok;
}

bool HtmlLog::WriteError(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const bool ok = WriteEntry(Entry::Error, format, args);
  va_end(args);
  return ok;
}

// The one formatting of the three: the message into a line buffer (cut at its size), then as
// plain text, as a line, or as a red line.
bool HtmlLog::WriteEntry(Entry kind, const char* format, va_list args) {
  char text[kLogLineChars];
  vsnprintf(text, sizeof text, format, args);
  if (kind == Entry::Text) return AppendConverted(text);
  if (kind == Entry::Line) return AppendLine(text);
  char line[kLogLineChars];
  snprintf(line, sizeof line, "<b><font color=\"RED\">%s</font></b>", text);
  return AppendLine(line);
}

bool HtmlLog::Close() {
  bool ok = AppendToFile(file_, kTail);
  path_[0] = '\0';
  file_[0] = '\0';
  open_ = false;
  return ok;
}
