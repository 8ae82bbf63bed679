// test_images.h - writing small ".vtr" images for the test raster plug-in.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <filesystem>
#include <vector>

#include "sv_test_paths.h"

// Writes a width x height image of the given depth; pixel(x, y, channel) gives each byte.
template <typename PixelFn>
inline bool WriteTestRaster(const std::string& path, int32_t width, int32_t height, int32_t bpp,
                            PixelFn pixel) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const int32_t header[3] = {width, height, bpp};
  std::fwrite(header, sizeof header, 1, file);
  const int channels = bpp / 8;
  std::vector<unsigned char> row(static_cast<size_t>(width) * channels);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x)
      for (int c = 0; c < channels; ++c) row[x * channels + c] = pixel(x, y, c);
    std::fwrite(row.data(), 1, row.size(), file);
  }
  return std::fclose(file) == 0;
}

// The test plug-in and the folders the tests run in.
inline std::string WinPath(const std::string& unixPath) { return svtest::BuildPath(unixPath); }
inline std::string TestRasterPlugin() { return svtest::TestBinPath("velo_test_raster.dii"); }

// A fresh, empty scratch folder of this test process, made the current directory.
inline std::string EnterScratchFolder(const std::string& name) {
  const std::string dir = svtest::NewRunFolder("velo-" + name);
  std::error_code entered;
  std::filesystem::current_path(std::filesystem::u8path(dir), entered);
  return dir;
}
