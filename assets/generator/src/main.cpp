// svgen: writes the whole data folder of the saver, or the product icon.
// Usage: svgen <output folder> | svgen --icon <file.ico>
// Deterministic: the same program writes the same bytes. Progress goes to standard output.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "data_set.h"
#include "icon.h"
#include "image_files.h"

namespace {

int WriteIcon(const std::string& path) {
  std::vector<Image8> images;
  for (int size : kIconSizes) images.push_back(ToBytes(IconImage(size), 4, false));
  if (!WriteFileBytes(path, EncodeIcon(images))) {
    std::fprintf(stderr, "svgen: cannot write %s\n", path.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--icon") return WriteIcon(argv[2]);
  if (argc != 2) {
    std::fprintf(stderr, "usage: svgen <output folder> | svgen --icon <file.ico>\n");
    return 2;
  }
  std::string out = argv[1];
  std::error_code err;
  std::filesystem::create_directories(out, err);
  if (!std::filesystem::is_directory(out, err)) {
    std::fprintf(stderr, "svgen: cannot use output folder %s\n", out.c_str());
    return 1;
  }
  auto t0 = std::chrono::steady_clock::now();
  bool ok = WriteDataSet(out);
  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("svgen: %s in %.1f s\n", ok ? "done" : "FAILED", secs);
  return ok ? 0 : 1;
}
