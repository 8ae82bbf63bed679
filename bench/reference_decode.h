// reference_decode.h - the Linux reference's decoder (reference_decode_png_jpeg.cpp), a
// DecodeImage of reference_scene.h.
#pragma once

#include <string>
#include <vector>

bool DecodePngOrJpeg(const std::string& file, std::vector<unsigned char>& rgba, unsigned& w,
                     unsigned& h);
