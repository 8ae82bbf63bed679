// reference_scene.cpp - the reference's pictures from the data set's sky descriptions.
#include "reference_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// Fills a RefScene from the data folder: four sky descriptions, each naming six face textures,
// then the particle and the logo. Every image goes through the caller's decoder and is padded to
// power-of-two sides. The first failure ends the reading, leaving the scene partly filled.
// StarPosition stands apart: it computes a star from its index and the time alone, so no star data
// is stored.
unsigned PowerOfTwo(unsigned v) {
  unsigned p = 1;
  while (p < v) p *= 2;
  return p;
}

bool DecodePadded(DecodeImage decode, const std::string& file, RefImage& out) {
  std::vector<unsigned char> image;
  unsigned w = 0, h = 0;
  if (!decode(file, image, w, h) || w == 0 || h == 0) return false;
  out.width = PowerOfTwo(w);
  out.height = PowerOfTwo(h);
  // Zeros make the padding transparent black. A 300 x 200 image becomes 512 x 256, with the
  // picture in the upper left corner.
  out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
  for (unsigned y = 0; y < h; ++y)
    std::memcpy(&out.rgba[static_cast<size_t>(y) * out.width * 4],
                &image[static_cast<size_t>(y) * w * 4], static_cast<size_t>(w) * 4);
  return true;
}

// The texture files and distance of a sky description: its texture="..." and distance="...".
bool ReadSky(DecodeImage decode, const std::string& xml, bool blend, char separator, RefSky& sky) {
  std::ifstream in(xml);
  if (!in) return false;
  std::stringstream text;
  text << in.rdbuf();
  const std::string s = text.str();
  const size_t d = s.find("distance=\"");
  // 10 is the length of distance=" and atof stops at the closing quote. Without the attribute the
  // default distance stays.
  if (d != std::string::npos) sky.distance = static_cast<float>(atof(s.c_str() + d + 10));
  sky.blend = blend;
  // Carried from face to face, so the textures are taken in the order the file names them, which
  // must be that of RefSky::faces.
  size_t at = 0;
  for (RefImage& face : sky.faces) {
    at = s.find("texture=\"", at);
    if (at == std::string::npos) return false;
    at += 9;
    const size_t end = s.find('"', at);
    if (end == std::string::npos) return false;
    std::string file = s.substr(at, end - at);
    // The path is used as written, relative to the working folder; only its backslashes change.
    std::replace(file.begin(), file.end(), '\\', separator);
    if (!DecodePadded(decode, file, face)) return false;
  }
  return true;
}

}  // namespace

bool ReadScene(DecodeImage decode, bool high, char separator, RefScene& scene) {
  const char* names[4] = {high ? "skyboxh.xml" : "skyboxm.xml", high ? "fogsh.xml" : "fogsm.xml",
                          high ? "planetsh.xml" : "planetsm.xml",
                          high ? "cloudsh.xml" : "clouds.xml"};
  const std::string data = std::string("data") + separator;
  scene.skies.resize(4);
  for (int k = 0; k < 4; ++k)
    if (!ReadSky(decode, data + names[k], k > 0, separator, scene.skies[k])) {
      fprintf(stderr, "cannot read %s%s\n", data.c_str(), names[k]);
      return false;
    }
  if (!DecodePadded(decode, data + "particle.png", scene.particle) ||
      !DecodePadded(decode, data + "logo.png", scene.logo)) {
    fprintf(stderr, "cannot read the particle or the logo\n");
    return false;
  }
  return true;
}

void StarPosition(int i, float seconds, float& x, float& y, float& z) {
  const float a = static_cast<float>(i) * 2.399963f + seconds * 0.05f;  // golden angle
  // Radius runs from 20 to 212 and depth from 0 to -156. Star 100 has radius 26 (100 % 97 = 3) and
  // z -141 (100 % 53 = 47).
  const float r = 20.0f + static_cast<float>(i % 97) * 2.0f;
  x = r * std::cos(a);
  y = r * std::sin(a) * 0.6f;
  z = -static_cast<float>(i % 53) * 3.0f;
}
