// sv_test_paths.cpp - build paths and the per-process scratch folder.
#include "sv_test_paths.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "sv_test_platform.h"

namespace fs = std::filesystem;

namespace svtest {

namespace {

// An empty relative path returns the folder exactly as given, with no separator added. Otherwise
// both kinds of slash are converted throughout the result, the folder part included: under Windows
// "Z:\src" and "a/b" give "Z:\src\a\b".
std::string Join(const std::string& folder, const std::string& relative) {
  if (relative.empty()) return folder;
  std::string path = folder + kPathSeparator + relative;
  for (char& c : path)
    if (c == '/' || c == '\\') c = kPathSeparator;
  return path;
}

// Holds the one path that RunFolder fills and RemoveRunFolder reads; it stays empty until the
// folder has been asked for.
std::string& RunFolderPath() {
  static std::string path;
  return path;
}

void RemoveRunFolder() {
  const std::string& path = RunFolderPath();
  if (path.empty()) return;
  if (::testing::UnitTest::GetInstance()->Failed()) {
    std::fprintf(stderr, "scratch files kept in %s\n", path.c_str());
    return;
  }
  // The error_code overload reports a failed removal without a filesystem exception; one escaping
  // an exit handler would end the process through std::terminate.
  std::error_code ec;
  fs::remove_all(fs::u8path(path), ec);
}

}  // namespace

std::string SourcePath(const std::string& relative) {
  return Join(BuildPath(SV_SOURCE_DIR), relative);
}
std::string DistPath(const std::string& relative) { return Join(BuildPath(SV_DIST_DIR), relative); }
std::string TestBinPath(const std::string& relative) {
  return Join(BuildPath(SV_TEST_BIN_DIR), relative);
}

const std::string& RunFolder() {
  std::string& path = RunFolderPath();
  // A non-empty path means the folder was set up earlier, so every later call gets the same one
  // and the exit handler is registered once.
  if (!path.empty()) return path;
  // The process id tells runs apart on one machine; the clock tells apart a reused id.
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count() % 1000000007;
  const fs::path folder =
      fs::temp_directory_path() /
      ("sv-test-" + std::to_string(CurrentProcessId()) + "-" + std::to_string(stamp));
  std::error_code ec;
  fs::create_directories(folder, ec);
  path = folder.string();
  ::testing::UnitTest::GetInstance();  // outlives the handler below
  // Exit handlers and static destructors run in reverse order, so the path string, constructed at
  // the top of this function, still exists when the handler reads it.
  std::atexit(RemoveRunFolder);
  return path;
}

std::string RunPath(const std::string& name) {
  const std::string path = Join(RunFolder(), name);
  std::error_code ec;
  // Only the parent is created; the last part of the name is left for the caller to make as a file
  // or folder.
  fs::create_directories(fs::path(path).parent_path(), ec);
  return path;
}

std::string NewRunFolder(const std::string& name) {
  static std::atomic<int> counter{0};
  // One counter serves all names: asking for "a", then "b", then "a" gives a-0, b-1 and a-2.
  const std::string path = RunPath(name + "-" + std::to_string(counter++));
  std::error_code ec;
  fs::create_directories(path, ec);
  return path;
}

std::string WriteRunFile(const std::string& name, const std::string& bytes) {
  const std::string path = RunPath(name);
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A stream that failed to open ignores the write and tests false here, so this check covers that
  // case too.
  return out ? path : std::string();
}

}  // namespace svtest
