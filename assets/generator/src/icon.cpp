// The icon is drawn straight at each size with 4 x 4 samples per texel (no downscaled copy of a
// large one: the small sizes keep a crisp edge).
#include "icon.h"

#include <cmath>

#include "image_files.h"
#include "small_images.h"

const int kIconSizes[7] = {16, 24, 32, 48, 64, 128, 256};

namespace {

// A star: the particle glow centred at (cx, cy) with the given radius, tinted.
struct IconStar {
  float cx, cy, radius, r, g, b;
};
const IconStar kStars[] = {
    {0.0f, 0.0f, 0.95f, 0.85f, 0.92f, 1.0f},
    {-0.45f, -0.42f, 0.22f, 1.0f, 0.9f, 0.75f},
    {0.5f, 0.38f, 0.18f, 0.75f, 0.85f, 1.0f},
    {0.36f, -0.55f, 0.12f, 1.0f, 1.0f, 1.0f},
};

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

// A bottom-up 32-bit BGRA bitmap of twice the height (colour, then the 1-bit mask).
std::vector<uint8_t> IconBitmap(const Image8& img) {
  std::vector<uint8_t> out;
  const int w = img.width, h = img.height, maskRow = ((w + 31) / 32) * 4;
  Put32(out, 40);
  Put32(out, static_cast<uint32_t>(w));
  Put32(out, static_cast<uint32_t>(h * 2));
  Put16(out, 1);
  Put16(out, 32);
  for (int i = 0; i < 6; ++i) Put32(out, 0);  // no compression, default sizes and colours
  for (int y = h - 1; y >= 0; --y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = &img.bytes[(static_cast<size_t>(y) * w + x) * 4];
      out.insert(out.end(), {p[2], p[1], p[0], p[3]});
    }
  for (int y = h - 1; y >= 0; --y) {
    std::vector<uint8_t> row(maskRow, 0);
    for (int x = 0; x < w; ++x)
      if (img.bytes[(static_cast<size_t>(y) * w + x) * 4 + 3] == 0)
        row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

}  // namespace

ImageF IconImage(int size) {
  static const ImageF glow = ParticleImage();
  ImageF img(size, size);
  const int ss = 4;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float sum[4] = {0, 0, 0, 0};
      for (int sy = 0; sy < ss; ++sy)
        for (int sx = 0; sx < ss; ++sx) {
          const float u = ((x + (sx + 0.5f) / ss) / size) * 2 - 1;
          const float v = ((y + (sy + 0.5f) / ss) / size) * 2 - 1;
          const float r = std::sqrt(u * u + v * v);
          if (r > 0.96f) continue;  // outside the disc: transparent
          // Deep space: a blue centre darkening to the rim.
          float c[3] = {0.02f + 0.06f * (1 - r), 0.03f + 0.10f * (1 - r), 0.10f + 0.28f * (1 - r)};
          for (const IconStar& s : kStars) {
            const float gx = ((u - s.cx) / s.radius * 0.5f + 0.5f) * glow.width;
            const float gy = ((v - s.cy) / s.radius * 0.5f + 0.5f) * glow.height;
            if (gx < 0 || gy < 0 || gx >= glow.width || gy >= glow.height) continue;
            float t[4];
            SampleBilinear(glow, gx, gy, t);
            c[0] += t[0] * s.r;  // added, as the scene adds its stars
            c[1] += t[1] * s.g;
            c[2] += t[2] * s.b;
          }
          for (int i = 0; i < 3; ++i) sum[i] += Clamp01(c[i]);
          sum[3] += 1;
        }
      float* p = img.At(x, y);
      const float n = static_cast<float>(ss * ss);
      p[3] = sum[3] / n;
      for (int i = 0; i < 3; ++i) p[i] = sum[3] > 0 ? sum[i] / sum[3] : 0;  // straight alpha
    }
  return img;
}

std::vector<uint8_t> EncodeIcon(const std::vector<Image8>& images) {
  std::vector<std::vector<uint8_t>> data;
  for (const Image8& img : images)
    data.push_back(img.width >= 256 ? EncodePng(img) : IconBitmap(img));
  std::vector<uint8_t> out;
  Put16(out, 0);
  Put16(out, 1);  // icon
  Put16(out, static_cast<uint16_t>(images.size()));
  uint32_t offset = static_cast<uint32_t>(6 + 16 * images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    out.push_back(static_cast<uint8_t>(images[i].width >= 256 ? 0 : images[i].width));
    out.push_back(static_cast<uint8_t>(images[i].height >= 256 ? 0 : images[i].height));
    out.push_back(0);  // no palette
    out.push_back(0);
    Put16(out, 1);   // planes
    Put16(out, 32);  // bits per texel
    Put32(out, static_cast<uint32_t>(data[i].size()));
    Put32(out, offset);
    offset += static_cast<uint32_t>(data[i].size());
  }
  for (const auto& d : data) out.insert(out.end(), d.begin(), d.end());
  return out;
}
