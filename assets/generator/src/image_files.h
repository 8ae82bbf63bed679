// Writing images: PNG through zlib (our own chunk writer, no time or text chunks) and JPEG
// through libjpeg (JFIF header only). Same pixels in, same bytes out.
#pragma once
#include <string>
#include <vector>

#include "image.h"

std::vector<uint8_t> EncodePng(const Image8& img);
std::vector<uint8_t> EncodeJpeg(const Image8& img, int quality);
bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
