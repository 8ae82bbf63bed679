// temp_folder.h - a fresh folder that is the current directory for the life of the object.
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

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

// The bytes of a text as a text-mode file stores them (LF as CR LF).
std::string Crlf(const std::string& text);
