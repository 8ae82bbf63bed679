// The data folder: which file holds what, at which size, and the order of the work.
//
// Distances. On Direct3D 9 each sky set is drawn depth-tested and writing depth, in the order
// sky box, fog, clouds, planets, and then the stars (depth-tested, not writing). A box of
// distance D lies between D (plane centres) and D * sqrt(3) (corners) from the viewer along any
// ray, so a set drawn later passes everywhere when its D * sqrt(3) is not beyond the earlier
// set's D; the stars are at most about 2100 units from the camera (star shell of +-995 per axis
// plus the picture offset, camera within about 290 of the origin), so the nearest set starts
// beyond that. planets 2400 (corners 4157) < clouds 4300 (7448) < fog 7600 (13164) < sky 13500,
// whose corners (23383) stay inside the far plane of 30000. OpenGL draws the boxes without depth,
// where only the far plane matters.
#include "data_set.h"

#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

#include "image_files.h"
#include "layers.h"
#include "music.h"
#include "parallel.h"
#include "shot.h"
#include "sky_box.h"
#include "sky_xml.h"
#include "small_images.h"
#include "sprite_sets.h"

namespace {

std::mutex printLock;
std::chrono::steady_clock::time_point startTime = std::chrono::steady_clock::now();

void Progress(const char* what) {
  std::lock_guard<std::mutex> hold(printLock);
  double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - startTime).count();
  std::printf("[%5.1f s] %s\n", t, what);
  std::fflush(stdout);
}

std::string Lower(const char* s) {
  std::string r = s;
  for (char& c : r) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return r;
}

// Writes six faces: JPEG (opaque, gamma-encoded) or PNG (RGBA, values as they are).
bool WriteCube(const std::string& folder, const std::string& stem, const CubeImages& cube,
               bool jpeg) {
  bool ok[kFaceCount];
  ParallelFor(kFaceCount, [&](int f) {
    std::string path = folder + "/" + stem + Lower(kFaceNames[f]) + (jpeg ? ".jpg" : ".png");
    ok[f] = jpeg ? WriteFileBytes(path, EncodeJpeg(ToBytes(cube.face[f], 3, true), 93))
                 : WriteFileBytes(path, EncodePng(ToBytes(cube.face[f], 4, false)));
  });
  for (bool b : ok)
    if (!b) return false;
  return true;
}

bool WriteText(const std::string& path, const std::string& text) {
  return WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace

bool WriteDataSet(const std::string& folder) {
  startTime = std::chrono::steady_clock::now();
  bool ok = true;
  auto check = [&](bool step, const char* what) {
    if (!step) {
      std::fprintf(stderr, "svgen: writing %s failed\n", what);
      ok = false;
    }
  };

  // The music runs beside the pictures: lame takes a few seconds of one core.
  bool musicOk = false;
  std::thread music([&] {
    Progress("music: synthesising 150 s");
    std::vector<int16_t> pcm = SynthesiseMusic();
    std::string wav = folder + "/track.wav.tmp", mp3 = folder + "/track.mp3";
    Progress("music: encoding track.mp3 with lame");
    musicOk = WriteWav(wav, pcm) && EncodeMp3(wav, mp3);
    std::remove(wav.c_str());
    Progress("music: done");
  });

  Progress("sky box: nebula at 1024");
  CubeImages nebula = RenderCube(1024, SkyNebula);
  const std::vector<Star> stars = SkyStars();
  CubeImages sky1024;
  const int skySizes[3] = {256, 512, 1024};
  const char* quality[3] = {"l", "m", "h"};
  {
    CubeImages levels[3];
    levels[2] = nebula;
    levels[1] = DownsampleCube(levels[2]);
    levels[0] = DownsampleCube(levels[1]);
    for (int q = 0; q < 3; ++q) {
      char msg[64];
      std::snprintf(msg, sizeof msg, "sky box: stars and faces at %d", skySizes[q]);
      Progress(msg);
      SplatStars(levels[q], stars);
      ToneMapCube(levels[q]);
      std::string stem = "sky" + std::to_string(skySizes[q]) + "_";
      check(WriteCube(folder, stem, levels[q], true), stem.c_str());
      check(WriteText(folder + "/skybox" + quality[q] + ".xml",
                      SkyXml(kSkyDistance, "data\\" + stem, ".jpg")),
            "sky xml");
    }
    sky1024 = levels[2];
  }

  Progress("fog layer: glowing gas at 1024");
  CubeImages fog[3];
  fog[2] = RenderCube(1024, FogLayer);
  fog[1] = DownsampleCube(fog[2]);
  fog[0] = DownsampleCube(fog[1]);
  for (int q = 0; q < 3; ++q) {
    std::string stem = "fog" + std::to_string(skySizes[q]) + "_";
    check(WriteCube(folder, stem, fog[q], false), stem.c_str());
    check(WriteText(folder + "/fogs" + quality[q] + ".xml",
                    SkyXml(kFogDistance, "data\\" + stem, ".png")),
          "fog xml");
  }

  Progress("cloud layer: dust lanes at 1024");
  CubeImages dust[2];
  dust[1] = RenderCube(1024, DustLayer);
  dust[0] = DownsampleCube(dust[1]);
  check(WriteCube(folder, "dust512_", dust[0], false), "dust512");
  check(WriteCube(folder, "dust1024_", dust[1], false), "dust1024");
  check(WriteText(folder + "/clouds.xml", SkyXml(kCloudDistance, "data\\dust512_", ".png")),
        "clouds xml");
  check(WriteText(folder + "/cloudsh.xml", SkyXml(kCloudDistance, "data\\dust1024_", ".png")),
        "cloudsh xml");

  Progress("planet layer at 1024");
  CubeImages planets[3];
  planets[2] = PlanetLayer(1024);
  planets[1] = DownsampleCube(planets[2]);
  planets[0] = DownsampleCube(planets[1]);
  for (int q = 0; q < 3; ++q) {
    std::string stem = "planets" + std::to_string(skySizes[q]) + "_";
    check(WriteCube(folder, stem, planets[q], false), stem.c_str());
    check(WriteText(folder + "/planets" + quality[q] + ".xml",
                    SkyXml(kPlanetDistance, "data\\" + stem, ".png")),
          "planet xml");
  }

  Progress("sprite sets, particle, logo");
  const int edges[3] = {48, 80, 128};
  const char* spriteFiles[3] = {"res_low.usf", "res_med.usf", "res_high.usf"};
  for (int q = 0; q < 3; ++q)
    check(WriteFileBytes(folder + "/" + spriteFiles[q], SpriteSetFile(edges[q])), spriteFiles[q]);
  ImageF particle = ParticleImage(), logo = LogoImage();
  check(WriteFileBytes(folder + "/particle.png", EncodePng(ToBytes(particle, 4, false))),
        "particle.png");
  check(WriteFileBytes(folder + "/logo.png", EncodePng(ToBytes(logo, 4, false))), "logo.png");

  Progress("preview shot");
  ShotInputs in{&sky1024, &fog[2], &dust[1], &planets[2], &particle, &logo, SpritePicture(1, 80),
                80};  // the spiral galaxy
  for (uint8_t& v : in.picture) v &= 0xF0;
  ImageF shot = ComposeShot(in, 640, 480);
  check(WriteFileBytes(folder + "/shot.jpg", EncodeJpeg(ToBytes(shot, 3, false), 90)), "shot.jpg");

  music.join();
  check(musicOk, "track.mp3");
  return ok;
}
