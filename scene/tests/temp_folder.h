// temp_folder.h - a fresh folder that is the current directory for the life of the object, and
// the scene's log folder in it (the folder itself on Windows, its "starvane" under an
// XDG_STATE_HOME that points into it on Linux).
#pragma once

#include <filesystem>
#include <string>

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::filesystem::path& Path() const { return path_; }
  // Writes a file (name relative to the folder; may hold a backslash as on Windows).
  void WriteFile(const std::string& name, const std::string& bytes) const;
  std::string ReadFile(const std::string& name) const;  // "" when missing
  // The log file the scene writes (made folders included) and its bytes ("" when missing).
  std::filesystem::path LogFile() const;
  std::string ReadLog() const;

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

// Makes the scene's log folder the one in `folder` (temp_folder_win32.cpp, _posix.cpp).
void PointLogFolderAt(const std::filesystem::path& folder);

// The bytes of a text as a text-mode file stores them (LF as CR LF).
std::string Crlf(const std::string& text);
