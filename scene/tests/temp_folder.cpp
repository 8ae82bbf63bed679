// temp_folder.cpp - scratch folders for the scene's file tests.
#include "temp_folder.h"

#include "html_log.h"
#include "scene_platform.h"
#include "sv_test_paths.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

// The folder to return to is taken in the initialiser list, while it is still the current
// directory; the body then switches to the new one, and the destructor undoes this.
TempFolder::TempFolder() : previous_(fs::current_path()) {
  path_ = fs::u8path(svtest::NewRunFolder("svan-test"));
  fs::current_path(path_);
  PointLogFolderAt(path_);
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // Step out before deleting: Windows will not remove a process's current directory. The
  // error_code overloads keep a failure from throwing out of the destructor.
  fs::current_path(previous_, ec);
  fs::remove_all(path_, ec);
}

// Names are written as the data set writes them ("data\x"): a sub folder on either system.
static fs::path InFolder(const fs::path& folder, std::string name) {
  for (char& c : name)
    if (c == '\\') c = '/';
  return folder / fs::u8path(name);
}

void TempFolder::WriteFile(const std::string& name, const std::string& bytes) const {
  fs::path file = InFolder(path_, name);
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << bytes;
}

static std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return "";
  std::ostringstream s;
  // An empty file inserts nothing and sets only the failbit of s, so the result is still "".
  s << in.rdbuf();
  return s.str();
}

std::string TempFolder::ReadFile(const std::string& name) const {
  return ReadBytes(InFolder(path_, name));
}

fs::path TempFolder::LogFile() const {
  char folder[kLogPathChars] = {};
  LogFolder(folder, sizeof folder);
  return fs::u8path(folder) / "log.htm";
}

std::string TempFolder::ReadLog() const { return ReadBytes(LogFile()); }

std::string Crlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    // An existing CR is not looked for: "a\r\n" becomes "a\r\r\n".
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}
