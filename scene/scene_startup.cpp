// scene_startup.cpp - the start-up of the scene, step by step, with its log lines.
// A file name is written between the guillemets 0xAB and 0xBB of the ANSI code page.
#include "scene_startup.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "scene_platform.h"
#include "scene_random.h"

namespace {

const char* const kSkyBoxFiles[3] = {"data\\skyboxl.xml", "data\\skyboxm.xml", "data\\skyboxh.xml"};
const char* const kFogFiles[3] = {"data\\fogsl.xml", "data\\fogsm.xml", "data\\fogsh.xml"};
const char* const kPlanetFiles[3] = {"data\\planetsl.xml", "data\\planetsm.xml",
                                     "data\\planetsh.xml"};
const char* const kSpriteFiles[3] = {"data\\res_low.usf", "data\\res_med.usf",
                                     "data\\res_high.usf"};
const float kMinCameraDistance[3] = {50.0f, 90.0f, 140.0f};
const char* const kSoundTrack = "data\\track.mp3";
const char* const kParticleImage = "data\\particle.png";
const char* const kLogoImage = "data\\logo.png";
const char* const kPluginFolder = "PlugIns";

const int kColourBits = 32;
const int kD3D9Mode = 2;  // engine mode word of the Direct3D 9 back end
const int kOpenGLMode = 1;

// A quality level 0..2; the settings reader already keeps it there, anything else is medium.
int Quality(int value) { return value >= 0 && value <= 2 ? value : 1; }

// Lowest offered rate in 60..99 Hz, else the highest below 60, else 0. This is what asking
// GetBestHZ for 60, 61, ... 99 until it answers 60 or more gives, but each GetBestHZ(c) asks
// the display c questions: up to 3180 of them where no rate is offered (as under Wine, whose
// one mode reports 0 Hz), each a walk through the adapter's mode list. Above 60 only the
// candidate itself can be new, so one question per candidate gives the same answer in at most 99.
int SearchRefreshRate(SceneEngine& engine, int width, int height) {
  int best = engine.GetBestHZ(width, height, kColourBits, 60);
  for (int candidate = 61; candidate <= 99 && best < 60; ++candidate)
    if (engine.IsModeSupport(width, height, kColourBits, candidate)) best = candidate;
  return best;
}

const char* CloudFile(int sky) { return sky == 2 ? "data\\cloudsh.xml" : "data\\clouds.xml"; }

// The descriptions the start-up loads, in its order, then the particles' image and the logo,
// handed to the engine's decoding workers before the device opens: their images are decoded
// while the device opens and the earlier sets upload.
void PrefetchStartUpImages(SceneEngine& engine, const SaverSettings& s, int sky) {
  const char* descriptions[4];
  int count = 0;
  descriptions[count++] = kSkyBoxFiles[sky];
  if (s.iFog != 0) descriptions[count++] = kFogFiles[sky];
  if (s.iPln != 0) descriptions[count++] = kPlanetFiles[sky];
  if (s.iCld != 0) descriptions[count++] = CloudFile(sky);
  engine.PrefetchSkyImages(descriptions, count);
  // The particles' first load takes theirs; the second decodes it itself.
  const char* const images[] = {kParticleImage, kLogoImage};
  engine.PrefetchImages(images, 2);
}

// A failed step's reason as a red line of its own after the step's line, the file between
// guillemets as the step lines write it.
void LogReason(HtmlLog& log, const StepFailure& failure) {
  if (failure.file.empty()) {
    log.WriteError("%s", failure.reason.c_str());
  } else {
    log.WriteError("\xAB%s\xBB: %s", failure.file.c_str(), failure.reason.c_str());
  }
}

// The reason in the log, and in the host's message with the file in full.
void TellFailure(SceneState& scene, const StepFailure& failure) {
  LogReason(scene.log, failure);
  scene.failure = failure.file.empty() ? failure.reason
                                       : ShownPath(failure.file.c_str()) + ": " + failure.reason;
}

// The reason a file the scene reads itself did not load: what opening it shows, else otherwise.
std::string FileReason(const char* path, const char* otherwise) {
  errno = 0;
  std::FILE* f = std::fopen(NativePath(path).c_str(), "rb");
  if (f) {
    std::fclose(f);
    return otherwise;
  }
  if (errno == ENOENT) return "the file is missing";
  return std::string("the file cannot be read (") + std::strerror(errno) + ")";
}

// The load failure path: red line with the call's code, then one with the reason the engine
// recorded (where it recorded none, the host's message names the file and the code only);
// device and audio released.
bool LoadFailed(SceneState& scene, SceneEngine& engine, uint32_t code, const char* file) {
  scene.log.WriteError("FAILED: %i", static_cast<int>(code));
  StepFailure recorded;
  if (engine.LastFailure(recorded))
    TellFailure(scene, recorded);
  else
    scene.failure = ShownPath(file) + ": did not load (engine code " + std::to_string(code) + ")";
  engine.GfxUninit();
  engine.SoundUninit();
  return false;
}

// A stop the host asked for while the scene starts ends the start-up before its next step;
// PluginDestroy then releases what the steps so far took.
bool StopAsked(SceneState& scene, SceneEngine& engine) {
  if (!engine.StopRequested()) return false;
  scene.log.WriteLine("Stop requested");
  return true;
}

// "Every monitor: 1280x1024 at 0,0; 1024x768 at 1280,0", the primary first.
void LogViews(HtmlLog& log, const std::vector<SceneView>& views) {
  std::string text;
  for (const SceneView& v : views) {
    if (!text.empty()) text += "; ";
    text += std::to_string(v.width) + "x" + std::to_string(v.height) + " at " +
            std::to_string(v.x) + "," + std::to_string(v.y);
  }
  log.WriteLine("Every monitor: %s", text.c_str());
}

}  // namespace

bool SceneStart(SceneState& scene, SceneEngine& engine, unsigned seed) {
  HtmlLog& log = scene.log;
  log.Open("log.htm");
  scene.failure.clear();
  SceneSeed(seed);
  engine.LoadSettings(scene.settings);
  const SaverSettings& s = scene.settings;
  engine.ChooseResolution(s, scene.width, scene.height);
  // Across several monitors each one shows its own view at its own size: the device is the
  // size of the window over all of them, and no display mode is set.
  scene.views.clear();
  if (s.iAll != 0 && !engine.ListMonitorViews(scene.views, scene.width, scene.height))
    scene.views.clear();
  const bool everyMonitor = !scene.views.empty();
  const int w = scene.width, h = scene.height;
  const int sky = Quality(s.iSky);
  PrefetchStartUpImages(engine, s, sky);

  log.WriteLine("Initialize graphic adapter at %ix%ix32 mode.", w, h);
  if (everyMonitor) LogViews(log, scene.views);
  log.Write("Searching best refresh rate... ");
  // The back end that will open the device answers the search: on OpenGL the display's own
  // modes, so no Direct3D object is made only to ask them (under Wine that alone costs about as
  // much as opening the device).
  const bool direct3D9Missing = s.iMod == 0 && !engine.HasDirect3D9();
  const int mode = s.iMod == 0 && !direct3D9Missing ? kD3D9Mode : kOpenGLMode;
  engine.PresetMode(mode);
  // Across monitors the primary one's rate paces the frames (it is the first view).
  scene.refreshRate = everyMonitor
                          ? SearchRefreshRate(engine, scene.views[0].width, scene.views[0].height)
                          : SearchRefreshRate(engine, w, h);
  log.Write("%i\nInitialize... ", scene.refreshRate);
  scene.pacer.Start(scene.refreshRate, s.iSync != 0);

  // Music is optional: a failed audio device is told in the sound step's line, and the scene
  // starts without music.
  if (s.iMus != 0) engine.PrefetchSound(kSoundTrack);
  const uint32_t soundDevice = s.iMus != 0 ? engine.SoundInit() : 0;
  scene.soundOpen = s.iMus != 0 && soundDevice == 0;

  if (direct3D9Missing) {
    // A build without Direct3D 9 (Linux) draws with OpenGL and says why.
    log.Write("Direct3D 9 is not part of this build: OpenGL instead ");
  }
  log.Write("(Mode: %i)  ", mode);
  engine.SetVerticalSync(s.iSync != 0);
  if (StopAsked(scene, engine)) return false;
  if (const uint32_t failed =
          engine.GfxInit(mode, w, h, kColourBits, scene.refreshRate, !everyMonitor)) {
    log.WriteError("FAILED");
    scene.failure = "the graphics device did not open (engine code " + std::to_string(failed) +
                    ", at " + std::to_string(w) + "x" + std::to_string(h) + ")";
    return false;  // PluginDestroy releases the rest
  }
  log.WriteLine("Done");
  engine.SetView(w, h, 0.1f, 30000.0f);

  log.WriteLine("Attach PlugIns");
  engine.ClearFailure();
  if (engine.AttachImagePlugins(kPluginFolder) == 0) {
    // Without an image importer no image loads: that, not the first image, is the fault.
    log.WriteError("FAILED");
    StepFailure failure;
    if (!engine.LastFailure(failure)) failure = {kPluginFolder, "no image plug-in is attached"};
    TellFailure(scene, failure);
    engine.GfxUninit();
    engine.SoundUninit();
    return false;
  }

  uint32_t code;
  if (StopAsked(scene, engine)) return false;
  log.Write("Load SkyBox \xAB%s\xBB... ", kSkyBoxFiles[sky]);
  engine.ClearFailure();
  if ((code = engine.LoadSky(SkyPart::Box, kSkyBoxFiles[sky])) != 0)
    return LoadFailed(scene, engine, code, kSkyBoxFiles[sky]);
  log.WriteLine("OK");
  if (StopAsked(scene, engine)) return false;
  if (s.iFog != 0) {
    log.Write("Load fogs \xAB%s\xBB... ", kFogFiles[sky]);
    engine.ClearFailure();
    if ((code = engine.LoadSky(SkyPart::Fog, kFogFiles[sky])) != 0)
      return LoadFailed(scene, engine, code, kFogFiles[sky]);
    log.WriteLine("OK");
  }
  if (StopAsked(scene, engine)) return false;
  if (s.iPln != 0) {
    log.Write("Load planets \xAB%s\xBB... ", kPlanetFiles[sky]);
    engine.ClearFailure();
    if ((code = engine.LoadSky(SkyPart::Planets, kPlanetFiles[sky])) != 0)
      return LoadFailed(scene, engine, code, kPlanetFiles[sky]);
    log.WriteLine("OK");
  }
  if (StopAsked(scene, engine)) return false;
  if (s.iCld != 0) {
    const char* clouds = CloudFile(sky);
    log.Write("Load clouds...");
    engine.ClearFailure();
    if ((code = engine.LoadSky(SkyPart::Clouds, clouds)) != 0)
      return LoadFailed(scene, engine, code, clouds);
    log.WriteLine("OK");
  }

  if (StopAsked(scene, engine)) return false;
  log.Write("Init particles... ");
  engine.ClearFailure();
  if ((code = engine.CreateParticles(StarBatch::Picture, 350.5f, kParticleImage)) != 0)
    return LoadFailed(scene, engine, code, kParticleImage);
  log.WriteLine("OK");
  engine.ClearFailure();
  if ((code = engine.CreateParticles(StarBatch::Free, 350.0f, kParticleImage)) != 0)
    return LoadFailed(scene, engine, code, kParticleImage);
  log.WriteLine("OK");

  if (StopAsked(scene, engine)) return false;
  const int spr = Quality(s.iSpr);
  log.WriteLine("Load sprites \xAB%s\xBB", kSpriteFiles[spr]);
  if (!scene.sprites.LoadFromFile(kSpriteFiles[spr])) {
    log.WriteError("FAILED");
    TellFailure(scene, {kSpriteFiles[spr], FileReason(kSpriteFiles[spr], "not a sprite set")});
    engine.GfxUninit();
    engine.SoundUninit();
    return false;
  }
  log.WriteLine("Sprites color correction");
  scene.sprites.CorrectColors();
  FrameSetup setup;
  setup.width = w;
  setup.height = h;
  setup.fog = s.iFog != 0;
  setup.clouds = s.iCld != 0;
  setup.planets = s.iPln != 0;
  setup.minCameraDistance = kMinCameraDistance[spr];
  scene.animation.Start(setup);
  PlaceStars(scene.stars, scene.sprites.StarCount());

  if (StopAsked(scene, engine)) return false;
  log.WriteLine("Load logo");
  engine.LoadLogo(kLogoImage);
  log.WriteLine("OK");

  if (StopAsked(scene, engine)) return false;
  if (s.iMus == 0 && !scene.musicOffReason.empty()) {
    // The host meant to play it and could not: said where the track would load.
    log.Write("Load sound track... ");
    log.WriteError("FAILED");
    log.WriteError("%s", scene.musicOffReason.c_str());
  }
  if (s.iMus != 0) {
    log.Write("Load sound track... ");
    code = scene.soundOpen ? engine.SoundLoad(kSoundTrack) : soundDevice;
    if (code != 0) {
      log.WriteError("FAILED: %i", static_cast<int>(code));
      // The scene starts without its music: the reason goes to the log only.
      StepFailure failure;
      if (engine.SoundFailure(failure)) LogReason(log, failure);
      if (scene.soundOpen) engine.SoundUninit();
      scene.soundOpen = false;
    } else {
      log.WriteLine("OK");
      engine.SoundPlay();
    }
  }

  log.WriteLine("Reset timer");
  engine.ResetTimer();
  scene.animation.ChooseFirstPicture(scene.sprites.UsablePictures());
  return true;
}

void SceneResize(SceneState& scene, SceneEngine& engine, int width, int height) {
  if (width <= 0 || height <= 0) return;
  scene.width = width;
  scene.height = height;
  scene.animation.setup.width = width;
  scene.animation.setup.height = height;
  engine.ResizeView(width, height);
}

void SceneStopWithoutDisplay(SceneState& scene, SceneEngine& engine) {
  scene.log.Close();
  if (scene.soundOpen) {
    engine.SoundStop();
    engine.SoundUninit();
    scene.soundOpen = false;
  }
}

void SceneStop(SceneState& scene, SceneEngine& engine) {
  SceneStopWithoutDisplay(scene, engine);
  engine.GfxUninit();
}
