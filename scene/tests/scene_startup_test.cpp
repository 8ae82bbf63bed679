// Tests of the start-up and tear-down sequences: the exact log and the engine calls, for a
// full start-up and for each failure path. The engine is stood in for by a recorder.
#include "scene_startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "scene_platform.h"
#include "temp_folder.h"

namespace {

class RecordingEngine : public SceneEngine {
 public:
  SaverSettings stored;            // what the registry holds
  std::set<int> rates = {60, 75};  // refresh rates the adapter offers
  std::string failAt;              // first word of the call that fails
  uint32_t failCode = 2;
  std::vector<std::string> calls;

  uint32_t Result(const std::string& call) {
    calls.push_back(call);
    const bool fails = call.compare(0, failAt.size(), failAt) == 0 && !failAt.empty();
    failed |= fails;
    return fails ? failCode : 0;
  }
  void LoadSettings(SaverSettings& s) override { s = stored; }
  void ChooseResolution(const SaverSettings&, int& w, int& h) override { w = 1280, h = 1024; }
  bool direct3D9 = true;  // the build has the Direct3D 9 back end
  bool HasDirect3D9() override { return direct3D9; }
  int questions = 0;      // rates asked of the display, as GetBestHZ asks them one by one
  int presetMode = 0;     // the back end that answers them
  std::set<int> askedOn;  // the modes in effect when they were asked
  void PresetMode(int mode) override { presetMode = mode; }
  std::vector<SceneView> monitors;  // the monitors the window lies across (none: one)
  int viewQuestions = 0;
  std::set<std::string> sizesAsked;  // the sizes the refresh rates were asked for
  bool ListMonitorViews(std::vector<SceneView>& views, int& w, int& h) override {
    ++viewQuestions;
    if (monitors.size() < 2) return false;
    views = monitors;
    w = h = 0;
    for (const SceneView& v : monitors)
      w = std::max(w, v.x + v.width), h = std::max(h, v.y + v.height);
    return true;
  }
  int GetBestHZ(int w, int h, int, int maxRate) override {
    sizesAsked.insert(std::to_string(w) + "x" + std::to_string(h));
    askedOn.insert(presetMode);
    for (int rate = maxRate; rate >= 1; --rate) {
      ++questions;
      if (rates.count(rate)) return rate;
    }
    return 0;
  }
  bool IsModeSupport(int w, int h, int, int rate) override {
    sizesAsked.insert(std::to_string(w) + "x" + std::to_string(h));
    askedOn.insert(presetMode);
    ++questions;
    return rates.count(rate) != 0;
  }
  uint32_t SoundInit() override { return Result("sound-init"); }
  int verticalSync = -1;  // what the device was asked for before it opened
  void SetVerticalSync(bool on) override { verticalSync = on ? 1 : 0; }
  uint32_t GfxInit(int mode, int w, int h, int bits, int hz, bool fullScreen) override {
    return Result("gfx-init " + std::to_string(mode) + " " + std::to_string(w) + "x" +
                  std::to_string(h) + "x" + std::to_string(bits) + " " + std::to_string(hz) +
                  (fullScreen ? "" : " windowed"));
  }
  void SetView(int w, int h, float n, float f) override {
    calls.push_back("view " + std::to_string(w) + "x" + std::to_string(h) + " " +
                    std::to_string(n) + " " + std::to_string(f));
  }
  int pluginCount = 2;  // image importers the folder gives
  int AttachImagePlugins(const char* folder) override {
    calls.push_back(std::string("plugins ") + folder);
    failed |= pluginCount == 0;  // the search leaves its record
    return pluginCount;
  }
  uint32_t LoadSky(SkyPart, const char* path) override {
    return Result(std::string("sky ") + path);
  }
  uint32_t CreateParticles(StarBatch b, float size, const char* path) override {
    return Result(std::string("particles ") + (b == StarBatch::Picture ? "picture " : "free ") +
                  std::to_string(size) + " " + path);
  }
  void LoadLogo(const char* path) override { calls.push_back(std::string("logo ") + path); }
  uint32_t SoundLoad(const char* path) override {
    return Result(std::string("sound-load ") + path);
  }
  void SoundPlay() override { calls.push_back("sound-play"); }
  void SoundStop() override { calls.push_back("sound-stop"); }
  void SoundUninit() override { calls.push_back("sound-uninit"); }
  void GfxUninit() override { calls.push_back("gfx-uninit"); }
  void ResetTimer() override { calls.push_back("timer"); }
  // The failure record: what the failing step leaves (a step that fails, when `recorded` has a
  // reason), and the sound's.
  StepFailure recorded, soundRecorded;
  bool failed = false;
  void ClearFailure() override { failed = false; }
  bool LastFailure(StepFailure& failure) override {
    if (!failed || recorded.reason.empty()) return false;
    failure = recorded;
    return true;
  }
  bool SoundFailure(StepFailure& failure) override {
    if (soundRecorded.reason.empty()) return false;
    failure = soundRecorded;
    return true;
  }
  void ResizeView(int w, int h) override {
    calls.push_back("resize " + std::to_string(w) + "x" + std::to_string(h));
  }
  // The host's stop request comes once a call starting with stopAfter was made (from the start
  // with stopFromStart).
  std::string stopAfter;
  bool stopFromStart = false;
  bool StopRequested() override {
    if (stopFromStart) return true;
    for (const std::string& call : calls)
      if (!stopAfter.empty() && call.compare(0, stopAfter.size(), stopAfter) == 0) return true;
    return false;
  }
};

const std::string kHead =
    "<html>\n<head><title>KorLogger file</title></head>\n"
    "<body text=\"BLACK\" bgcolor=\"WHITE\">\n<font size=\"2\" face=\"Verdana\">\n";
const std::string kTail = "</font>\n</body></html>\n";

// Asks LogFolder at the time of the call, so it has to run while the folder of the run still
// exists. Line ends are plain here; callers pass the text through Crlf before comparing it with
// the file.
std::string LogHead() {
  char cwd[kLogPathChars];
  LogFolder(cwd, sizeof cwd);
  return kHead + "LOG PATH: " + cwd + kPathSeparator + "log.htm<br />\n";
}

// A small valid sprite set: 3 pictures of 8 x 8.
std::string SpriteFile(int edge = 8) {
  // The braces build the string from a list of characters, so the zero bytes stay in; a string
  // made from a literal would stop at the first one.
  std::string bytes = {3, 0, static_cast<char>(edge), 0};
  // The body is 192 bytes whatever the edge. With edge 129 the header therefore announces 3 x 129
  // x 129 = 49923 pixels that the file does not have.
  bytes += std::string(3 * 64, '\x80');
  return bytes;
}

// In the order of iSpr: 0 low, 1 medium, 2 high.
const char* const kSpriteNames[3] = {"data\\res_low.usf", "data\\res_med.usf",
                                     "data\\res_high.usf"};

struct StartUp {
  bool ok;
  std::string log;
  std::vector<std::string> calls;
};

static SceneState g_scene;  // large (the star table): static as in the module

// The folder lives until the return, so the log has to be read inside this function. The engine is
// the caller's and can be examined afterwards for what is not in calls, such as questions or
// verticalSync.
StartUp StartAndStop(RecordingEngine& engine, bool writeSprites = true, bool stop = true) {
  TempFolder folder;
  if (writeSprites)
    for (const char* name : kSpriteNames) folder.WriteFile(name, SpriteFile());
  // g_scene is shared by all tests here; without the reset, values of an earlier run could satisfy
  // a later check.
  g_scene = SceneState{};
  StartUp run;
  run.ok = SceneStart(g_scene, engine, 7);
  // Done after a failed start too, so the failure tests also see the calls of the tear-down.
  if (stop) SceneStop(g_scene, engine);
  // Read after the stop because the closing lines (kTail) are written by SceneStop: the sprite
  // failure test, which does not stop, finds a log ending before them.
  std::string log = folder.ReadLog();
  std::string head = Crlf(LogHead());
  EXPECT_EQ(head, log.substr(0, head.size()));
  // The min keeps substr from throwing when the log is shorter than the head. An empty log gives
  // an empty string, and the check above has already reported it.
  run.log = log.substr(std::min(head.size(), log.size()));
  run.calls = engine.calls;
  return run;
}

// Holds only for an engine whose search ends at 60. Tests that offer other rates look for parts of
// the log instead.
const std::string kAdapterLines =
    "Initialize graphic adapter at 1280x1024x32 mode.<br />\n"
    "Searching best refresh rate... 60<br />Initialize... ";

// The default start-up's lines after the adapter lines, up to the sound step's result.
const std::string kDefaultLoadLines =
    "(Mode: 2)  Done<br />\n"
    "Attach PlugIns<br />\n"
    "Load SkyBox \xAB"
    "data\\skyboxm.xml\xBB... OK<br />\n"
    "Load fogs \xAB"
    "data\\fogsm.xml\xBB... OK<br />\n"
    "Load planets \xAB"
    "data\\planetsm.xml\xBB... OK<br />\n"
    "Load clouds...OK<br />\n"
    "Init particles... OK<br />\nOK<br />\n"
    "Load sprites \xAB"
    "data\\res_med.usf\xBB<br />\n"
    "Sprites color correction<br />\n"
    "Load logo<br />\nOK<br />\n"
    "Load sound track... ";

// The sound output is opened first, before the device, yet its result is the last loading line of
// the log. The two lists below fix both orders.
TEST(SceneStartup, FullStartUpWithDefaults) {
  RecordingEngine engine;
  StartUp run = StartAndStop(engine);
  ASSERT_TRUE(run.ok);
  EXPECT_EQ(Crlf(kAdapterLines + kDefaultLoadLines +
                 "OK<br />\n"
                 "Reset timer<br />\n" +
                 kTail),
            run.log);
  std::vector<std::string> calls = {
      "sound-init", "gfx-init 2 1280x1024x32 60", "view 1280x1024 0.100000 30000.000000",
      "plugins PlugIns", "sky data\\skyboxm.xml", "sky data\\fogsm.xml", "sky data\\planetsm.xml",
      "sky data\\clouds.xml", "particles picture 350.500000 data\\particle.png",
      "particles free 350.000000 data\\particle.png", "logo data\\logo.png",
      "sound-load data\\track.mp3", "sound-play", "timer",
      // PluginDestroy
      "sound-stop", "sound-uninit", "gfx-uninit"};
  EXPECT_EQ(calls, run.calls);
  EXPECT_EQ(engine.verticalSync, 1);
  EXPECT_TRUE(g_scene.pacer.Paced());
  // Integer division: 1000000000 / 60 is 16666666 ns, with the remainder dropped.
  EXPECT_EQ(g_scene.pacer.PeriodNs(), 1000000000LL / 60);
  EXPECT_EQ(64, g_scene.stars.count);
  // The distance goes with the sprite set: 90 for the medium one, against 50 for low and 140 for
  // high in the settings test below.
  EXPECT_EQ(90.0f, g_scene.animation.setup.minCameraDistance);
  EXPECT_EQ(50.0f, g_scene.animation.camera[2]);
  // Only the range is checked, so either of the usable pictures 0 and 1 will do.
  EXPECT_LT(g_scene.animation.pictureIndex, 2);  // 3 pictures: 2 usable
  EXPECT_EQ(-1, g_scene.animation.lastPictureIndex);
  EXPECT_EQ(1280, g_scene.animation.setup.width);
}

// Without the Direct3D 9 back end (the Linux build) its setting opens OpenGL, and the log says so.
TEST(SceneStartup, Direct3D9SettingGetsOpenGLWhereTheBuildHasNone) {
  RecordingEngine engine;
  engine.direct3D9 = false;
  StartUp run = StartAndStop(engine);
  ASSERT_TRUE(run.ok);
  // Index 1 because sound-init comes first; at() throws instead of reading past the end if the
  // start stopped early.
  EXPECT_EQ("gfx-init 1 1280x1024x32 60", run.calls.at(1));
  // Written with \r\n by hand, since this text is searched for in the file's log without passing
  // through Crlf.
  const std::string line =
      "Initialize... Direct3D 9 is not part of this build: OpenGL instead "
      "(Mode: 1)  Done<br />\r\n";
  EXPECT_NE(std::string::npos, run.log.find(line)) << run.log;
  // Were the search done before the change to OpenGL, the set would hold 2 as well or instead.
  EXPECT_EQ(engine.askedOn, std::set<int>{1});  // the refresh search asked OpenGL too

  // OpenGL asked for: nothing to say.
  RecordingEngine opengl;
  opengl.direct3D9 = false;
  opengl.stored.iMod = 1;
  run = StartAndStop(opengl);
  // "Initialize... " directly followed by "(Mode: 1)" shows that no notice was put between them.
  EXPECT_NE(std::string::npos, run.log.find("Initialize... (Mode: 1)  Done")) << run.log;
}

// Records the prefetch as a call of its own: which descriptions, and when.
class PrefetchRecordingEngine : public RecordingEngine {
 public:
  // Joins the paths into one entry, so a single string comparison checks the number of files,
  // their order and the place of the call.
  void PrefetchSkyImages(const char* const* descriptions, int count) override {
    std::string call = "prefetch";
    for (int i = 0; i < count; ++i) call += std::string(" ") + descriptions[i];
    calls.push_back(call);
  }
  void PrefetchImages(const char* const* files, int count) override {
    std::string call = "prefetch images";
    for (int i = 0; i < count; ++i) call += std::string(" ") + files[i];
    calls.push_back(call);
  }
};

// The sky descriptions the start-up loads are handed to the decoding workers first, in the
// order they are loaded, before the device opens; the log is the same as without.
TEST(SceneStartup, ImagesArePrefetchedBeforeTheDeviceOpens) {
  struct Case {
    // Clouds stand before planets here, although planets are loaded first: {0, 0, 1, 0} switches
    // on the clouds alone. The cloud file has only two forms, cloudsh.xml for iSky 2 and
    // clouds.xml otherwise, while the other layers have one for each quality.
    int iSky, iFog, iCld, iPln;
    std::string prefetch;
  } cases[] = {
      {1, 1, 1, 1,
       "prefetch data\\skyboxm.xml data\\fogsm.xml data\\planetsm.xml data\\clouds.xml"},
      {2, 1, 1, 1,
       "prefetch data\\skyboxh.xml data\\fogsh.xml data\\planetsh.xml data\\cloudsh.xml"},
      {2, 0, 0, 0, "prefetch data\\skyboxh.xml"},
      {0, 0, 1, 0, "prefetch data\\skyboxl.xml data\\clouds.xml"},
      {0, 1, 0, 1, "prefetch data\\skyboxl.xml data\\fogsl.xml data\\planetsl.xml"},
  };
  for (const Case& c : cases) {
    PrefetchRecordingEngine prefetching;
    RecordingEngine plain;
    // The cast gives both list elements the same type; without it the list type of the loop could
    // not be deduced.
    for (RecordingEngine* e : {static_cast<RecordingEngine*>(&prefetching), &plain}) {
      e->stored.iSky = c.iSky;
      e->stored.iFog = c.iFog;
      e->stored.iCld = c.iCld;
      e->stored.iPln = c.iPln;
    }
    const StartUp withPrefetch = StartAndStop(prefetching);
    const StartUp without = StartAndStop(plain);
    ASSERT_TRUE(withPrefetch.ok);
    // Protects the two index reads and the begin() + 2 below from a list that is too short.
    ASSERT_GE(withPrefetch.calls.size(), 2u);
    EXPECT_EQ(c.prefetch, withPrefetch.calls[0]);
    // Two particle batches use particle.png, but it is handed over once.
    EXPECT_EQ("prefetch images data\\particle.png data\\logo.png", withPrefetch.calls[1]);
    std::vector<std::string> rest(withPrefetch.calls.begin() + 2, withPrefetch.calls.end());
    // With the two prefetch entries taken off, the calls must equal those of an engine that does
    // not record prefetching, so it may not move or replace a later load.
    EXPECT_EQ(without.calls, rest);
    EXPECT_EQ(without.log, withPrefetch.log);
  }
}

TEST(SceneStartup, SettingsChooseFilesLayersModeAndMusic) {
  struct Case {
    // The values in the rows follow this order, with the cloud switch before the planet switch.
    // iMod 0 opens mode 2; 1 and the out-of-range 5 both open mode 1.
    int iMod, iMus, iSky, iSpr, iFog, iCld, iPln;
    std::string afterAdapter;  // the log from "(Mode" on, without the tail
    float minDistance;
  } cases[] = {
      {1, 0, 2, 2, 0, 0, 0,
       "(Mode: 1)  Done<br />\nAttach PlugIns<br />\n"
       "Load SkyBox \xAB"
       "data\\skyboxh.xml\xBB... OK<br />\n"
       "Init particles... OK<br />\nOK<br />\n"
       "Load sprites \xAB"
       "data\\res_high.usf\xBB<br />\nSprites color correction<br />\n"
       "Load logo<br />\nOK<br />\nReset timer<br />\n",
       140.0f},
      {0, 1, 2, 0, 0, 1, 0,
       "(Mode: 2)  Done<br />\nAttach PlugIns<br />\n"
       "Load SkyBox \xAB"
       "data\\skyboxh.xml\xBB... OK<br />\n"
       "Load clouds...OK<br />\n"
       "Init particles... OK<br />\nOK<br />\n"
       "Load sprites \xAB"
       "data\\res_low.usf\xBB<br />\nSprites color correction<br />\n"
       "Load logo<br />\nOK<br />\nLoad sound track... OK<br />\nReset timer<br />\n",
       50.0f},
      {5, 0, 0, 1, 1, 1, 1,
       "(Mode: 1)  Done<br />\nAttach PlugIns<br />\n"
       "Load SkyBox \xAB"
       "data\\skyboxl.xml\xBB... OK<br />\n"
       "Load fogs \xAB"
       "data\\fogsl.xml\xBB... OK<br />\n"
       "Load planets \xAB"
       "data\\planetsl.xml\xBB... OK<br />\n"
       "Load clouds...OK<br />\n"
       "Init particles... OK<br />\nOK<br />\n"
       "Load sprites \xAB"
       "data\\res_med.usf\xBB<br />\nSprites color correction<br />\n"
       "Load logo<br />\nOK<br />\nReset timer<br />\n",
       90.0f},
  };
  for (const Case& c : cases) {
    RecordingEngine engine;
    engine.stored.iMod = c.iMod;
    engine.stored.iMus = c.iMus;
    engine.stored.iSky = c.iSky;
    engine.stored.iSpr = c.iSpr;
    engine.stored.iFog = c.iFog;
    engine.stored.iCld = c.iCld;
    engine.stored.iPln = c.iPln;
    StartUp run = StartAndStop(engine);
    ASSERT_TRUE(run.ok);
    EXPECT_EQ(Crlf(kAdapterLines + c.afterAdapter + kTail), run.log) << c.iSky << c.iSpr;
    // Follows iSpr and not iSky: the first two rows share iSky 2 but expect 140 and 50.
    EXPECT_EQ(c.minDistance, g_scene.animation.setup.minCameraDistance);
    bool sound = false;
    // Matches the first five letters, so with music off even sound-init, sound-stop and
    // sound-uninit must be absent.
    for (const std::string& call : run.calls) sound |= call.compare(0, 5, "sound") == 0;
    EXPECT_EQ(c.iMus != 0, sound);
    // The clouds of high quality have their own file; the layers follow their switches.
    bool clouds = false, cloudsHigh = false;
    for (const std::string& call : run.calls) {
      clouds |= call == "sky data\\clouds.xml";
      cloudsHigh |= call == "sky data\\cloudsh.xml";
    }
    // Exactly one of the two cloud files is loaded when iCld is on, and neither when it is off.
    // The first row, high quality without clouds, covers the latter.
    EXPECT_EQ(c.iCld != 0 && c.iSky == 2, cloudsHigh);
    EXPECT_EQ(c.iCld != 0 && c.iSky != 2, clouds);
  }
}

// iSync: 1 (the default) asks the device for vertical sync and paces the frames at the rate
// found (60 Hz where none was found); 0 neither, as fast as the device draws. The log is the same.
TEST(SceneStartup, SyncSettingPacesAtTheRateFound) {
  // The row with iSync 7 shows that a value other than 1 can also switch syncing on. The expected
  // periods are whole nanoseconds: 13333333 at 75 Hz and 13888888 at 72 Hz.
  const struct {
    int iSync;
    std::set<int> rates;
    int verticalSync;
    int64_t periodNs;  // 0: not paced
  } cases[] = {{1, {60, 75}, 1, 1000000000LL / 60},
               {1, {75}, 1, 1000000000LL / 75},
               {1, {}, 1, 1000000000LL / 60},
               {0, {60}, 0, 0},
               {7, {72}, 1, 1000000000LL / 72}};
  for (const auto& c : cases) {
    SCOPED_TRACE("iSync " + std::to_string(c.iSync));
    RecordingEngine engine;
    engine.stored.iSync = c.iSync;
    engine.rates = c.rates;
    StartUp run = StartAndStop(engine);
    ASSERT_TRUE(run.ok);
    EXPECT_EQ(engine.verticalSync, c.verticalSync);
    EXPECT_EQ(g_scene.pacer.Paced(), c.periodNs != 0);
    // The period is compared only where pacing is expected; for iSync 0 the check above is enough.
    if (c.periodNs) EXPECT_EQ(g_scene.pacer.PeriodNs(), c.periodNs);
  }
}

// iAll: across several monitors the device is a window over all of them (no display mode is
// set), the primary monitor's size answers the refresh search and the log names the views;
// with iAll 0, or one monitor, the start-up is the full-screen one of a single view.
TEST(SceneStartup, EveryMonitorOpensOneDeviceAcrossTheMonitors) {
  const std::vector<SceneView> two = {{1024, 0, 1280, 1024}, {0, 0, 1024, 768}};
  const struct {
    const char* name;
    int iAll;
    std::vector<SceneView> monitors;
    bool asked;
    const char* device;
    const char* lines;
  } cases[] = {
      {"every monitor, two", 1, two, true, "gfx-init 2 2304x1024x32 60 windowed",
       "Initialize graphic adapter at 2304x1024x32 mode.<br />\n"
       "Every monitor: 1280x1024 at 1024,0; 1024x768 at 0,0<br />\n"
       "Searching best refresh rate... 60<br />Initialize... "},
      {"every monitor, one",
       1,
       {{0, 0, 1280, 1024}},
       true,
       "gfx-init 2 1280x1024x32 60",
       kAdapterLines.c_str()},
      {"the primary only", 0, two, false, "gfx-init 2 1280x1024x32 60", kAdapterLines.c_str()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingEngine engine;
    engine.stored.iAll = c.iAll;
    engine.monitors = c.monitors;
    StartUp run = StartAndStop(engine);
    ASSERT_TRUE(run.ok);
    EXPECT_EQ(engine.viewQuestions != 0, c.asked);
    ASSERT_GE(run.calls.size(), 2u);
    EXPECT_EQ(run.calls[1], c.device);
    EXPECT_EQ(run.log.substr(0, Crlf(c.lines).size()), Crlf(c.lines));
    EXPECT_EQ(engine.sizesAsked, std::set<std::string>{"1280x1024"});
    const bool across = c.iAll && c.monitors.size() > 1;
    EXPECT_EQ(g_scene.views.size(), across ? 2u : 0u);
    EXPECT_EQ(g_scene.animation.setup.width, across ? 2304 : 1280);
  }
}

// The search is asked of the back end that will open the device.
TEST(SceneStartup, RefreshRateSearchAsksTheChosenBackEnd) {
  // The engine has Direct3D 9 here, so iMod 0 keeps mode 2. The set must hold one mode, which also
  // rules out a search that switches back ends halfway.
  for (int iMod : {0, 1, 5}) {
    RecordingEngine engine;
    engine.stored.iMod = iMod;
    StartAndStop(engine);
    EXPECT_EQ(engine.askedOn, std::set<int>{iMod == 0 ? 2 : 1}) << "iMod " << iMod;
  }
}

TEST(SceneStartup, RefreshRateSearch) {
  // The rows fit this rule: the lowest rate from 60 to 99 wins, otherwise the highest below 60,
  // otherwise 0. So {50, 61, 99} gives 61, {59, 75} gives 75, {56} gives 56, and {100, 120} gives
  // 0 because rates above 99 are not taken.
  struct Case {
    std::set<int> offered;
    int chosen;
  } cases[] = {{{60, 75}, 60},  {{59, 75}, 75}, {{56}, 56},         {{}, 0},
               {{100, 120}, 0}, {{0}, 0},       {{50, 61, 99}, 61}, {{99, 58}, 99}};
  for (const Case& c : cases) {
    RecordingEngine engine;
    engine.rates = c.offered;
    StartUp run = StartAndStop(engine);
    EXPECT_EQ(c.chosen, g_scene.refreshRate);
    // A display without rates is asked each rate once: 99 questions at most.
    EXPECT_LE(engine.questions, 99);
    // A search without a result still opens the device, with rate 0.
    EXPECT_EQ("gfx-init 2 1280x1024x32 " + std::to_string(c.chosen), run.calls[1]);
    // The text up to "<br />Initialize" is part of the pattern, so the rate has to match as a
    // whole number and not just by its first digits.
    EXPECT_NE(std::string::npos,
              run.log.find("refresh rate... " + std::to_string(c.chosen) + "<br />Initialize"));
  }
}

TEST(SceneStartup, FailurePaths) {
  const std::string done = "(Mode: 2)  Done<br />\nAttach PlugIns<br />\n";
  // The literal is split after \xAB because a hex escape takes in all hex digits that follow, and
  // "da" of "data" would be read as part of it.
  const std::string sky =
      "Load SkyBox \xAB"
      "data\\skyboxm.xml\xBB... ";
  const std::string layers = sky +
                             "OK<br />\n"
                             "Load fogs \xAB"
                             "data\\fogsm.xml\xBB... OK<br />\n"
                             "Load planets \xAB"
                             "data\\planetsm.xml\xBB... OK<br />\n"
                             "Load clouds...OK<br />\n";
  const std::string red2 = "<b><font color=\"RED\">FAILED: 2</font></b><br />\n";
  // A failed gfx-init is logged without its code, and the calls after it are those of SceneStop
  // alone. A failed load is logged with the code in decimal (0x30000002 is 805306370); the start
  // then calls gfx-uninit and sound-uninit itself, and SceneStop's three calls follow.
  struct Case {
    const char* failAt;
    uint32_t code;
    std::string log;                     // from "(Mode" on, tail included
    std::vector<std::string> lastCalls;  // the calls from the failure on
  } cases[] = {
      {"gfx-init",
       0x2000000D,
       "(Mode: 2)  <b><font color=\"RED\">FAILED</font></b><br />\n" + kTail,
       {"gfx-init 2 1280x1024x32 60", "sound-stop", "sound-uninit", "gfx-uninit"}},
      {"sky data\\skyboxm.xml",
       2,
       done + sky + red2 + kTail,
       {"sky data\\skyboxm.xml", "gfx-uninit", "sound-uninit", "sound-stop", "sound-uninit",
        "gfx-uninit"}},
      {"sky data\\clouds.xml",
       1,
       done + sky +
           "OK<br />\nLoad fogs \xAB"
           "data\\fogsm.xml\xBB... OK<br />\n"
           "Load planets \xAB"
           "data\\planetsm.xml\xBB... OK<br />\nLoad clouds..."
           "<b><font color=\"RED\">FAILED: 1</font></b><br />\n" +
           kTail,
       {"sky data\\clouds.xml", "gfx-uninit", "sound-uninit", "sound-stop", "sound-uninit",
        "gfx-uninit"}},
      {"particles free",
       0x30000002,
       done + layers +
           "Init particles... OK<br />\n"
           "<b><font color=\"RED\">FAILED: 805306370</font></b><br />\n" +
           kTail,
       {"particles free 350.000000 data\\particle.png", "gfx-uninit", "sound-uninit", "sound-stop",
        "sound-uninit", "gfx-uninit"}},
  };
  for (const Case& c : cases) {
    RecordingEngine engine;
    engine.failAt = c.failAt;
    engine.failCode = c.code;
    StartUp run = StartAndStop(engine);
    EXPECT_FALSE(run.ok) << c.failAt;
    EXPECT_EQ(Crlf(kAdapterLines + c.log), run.log) << c.failAt;
    ASSERT_GE(run.calls.size(), c.lastCalls.size());
    // Compares the end of the list, so any load attempted after the failing one would show up
    // here.
    std::vector<std::string> last(run.calls.end() - c.lastCalls.size(), run.calls.end());
    EXPECT_EQ(c.lastCalls, last) << c.failAt;
  }
}

// Music is optional: without an audio device or with a track that cannot be played, the sound
// step's line says so with the call's code and the scene starts without music.
TEST(SceneStartup, StartsWithoutMusicWhenTheSoundFails) {
  const std::string& before = kDefaultLoadLines;
  // The calls between sound-init and the sound step, the same in every row: a sound failure must
  // not disturb the loading of the scene.
  const std::vector<std::string> head = {"gfx-init 2 1280x1024x32 60",
                                         "view 1280x1024 0.100000 30000.000000",
                                         "plugins PlugIns",
                                         "sky data\\skyboxm.xml",
                                         "sky data\\fogsm.xml",
                                         "sky data\\planetsm.xml",
                                         "sky data\\clouds.xml",
                                         "particles picture 350.500000 data\\particle.png",
                                         "particles free 350.000000 data\\particle.png",
                                         "logo data\\logo.png"};
  // A failed sound-init is remembered and reported only at the sound step, as its line follows the
  // logo's. The rows with codes 1 and 7 show that the logged number is the one returned by the
  // call.
  struct Case {
    const char* failAt;
    uint32_t code;
    std::string line;  // the sound step's result
    // soundCalls come before the shared calls in head, tailCalls after them.
    std::vector<std::string> soundCalls, tailCalls;
  } cases[] = {
      // No audio device: no track is opened, nothing is stopped or closed later.
      {"sound-init",
       1,
       "<b><font color=\"RED\">FAILED: 1</font></b><br />\n",
       {"sound-init"},
       {"timer", "gfx-uninit"}},
      {"sound-init",
       7,
       "<b><font color=\"RED\">FAILED: 7</font></b><br />\n",
       {"sound-init"},
       {"timer", "gfx-uninit"}},
      // A track that cannot be played: the audio output is closed at once.
      {"sound-load",
       1,
       "<b><font color=\"RED\">FAILED: 1</font></b><br />\n",
       {"sound-init"},
       {"sound-load data\\track.mp3", "sound-uninit", "timer", "gfx-uninit"}},
      // Both fine: the music plays until the saver ends.
      {"",
       0,
       "OK<br />\n",
       {"sound-init"},
       {"sound-load data\\track.mp3", "sound-play", "timer", "sound-stop", "sound-uninit",
        "gfx-uninit"}},
  };
  for (const Case& c : cases) {
    RecordingEngine engine;
    // The empty failAt of the last row makes nothing fail, whatever the code.
    engine.failAt = c.failAt;
    engine.failCode = c.code;
    StartUp run = StartAndStop(engine);
    EXPECT_TRUE(run.ok) << c.failAt;
    EXPECT_EQ(Crlf(kAdapterLines + before + c.line + "Reset timer<br />\n" + kTail), run.log)
        << c.failAt;
    std::vector<std::string> calls = c.soundCalls;
    calls.insert(calls.end(), head.begin(), head.end());
    calls.insert(calls.end(), c.tailCalls.begin(), c.tailCalls.end());
    EXPECT_EQ(calls, run.calls) << c.failAt << " " << c.code;
    EXPECT_EQ(64, g_scene.stars.count);  // the scene is there
  }
}

TEST(SceneStartup, UnreadableSpriteSetsFail) {
  struct Case {
    const char* name;
    bool write;
    int edge;
    const char* reason;
  } cases[] = {{"missing", false, 8, "the file is missing"},
               {"edge 129", true, 129, "not a sprite set"}};
  for (const Case& c : cases) {
    TempFolder folder;
    if (c.write) folder.WriteFile("data\\res_med.usf", SpriteFile(c.edge));
    RecordingEngine engine;
    g_scene = SceneState{};
    EXPECT_FALSE(SceneStart(g_scene, engine, 1)) << c.name;
    std::string log = folder.ReadLog();
    const std::string tail = Crlf(
        "Load sprites \xAB"
        "data\\res_med.usf\xBB<br />\n"
        "<b><font color=\"RED\">FAILED</font></b><br />\n"
        "<b><font color=\"RED\">\xAB"
        "data\\res_med.usf\xBB: " +
        std::string(c.reason) + "</font></b><br />\n");
    ASSERT_GE(log.size(), tail.size());
    EXPECT_EQ(tail, log.substr(log.size() - tail.size())) << c.name;
    std::vector<std::string> last(engine.calls.end() - 2, engine.calls.end());
    EXPECT_EQ((std::vector<std::string>{"gfx-uninit", "sound-uninit"}), last);
    EXPECT_EQ(ShownPath("data\\res_med.usf") + ": " + c.reason, g_scene.failure);
  }
}

// A failed step's reason, as the engine recorded it, follows the step's own lines as a red line
// of its own, and is the host's message with the file in full; a step the engine recorded no
// reason for keeps its lines alone, and the message names the file and the code.
TEST(SceneStartup, FailedStepsTellTheirReason) {
  const std::string done = "(Mode: 2)  Done<br />\nAttach PlugIns<br />\n";
  const std::string sky =
      "Load SkyBox \xAB"
      "data\\skyboxm.xml\xBB... ";
  struct Case {
    const char* name;
    const char* failAt;
    int pluginCount;
    StepFailure recorded;
    std::string log;      // from "(Mode" on, tail included
    std::string message;  // the host's, after the folder the start-up ran in
  } cases[] = {
      {"sky image",
       "sky data\\skyboxm.xml",
       2,
       {"data\\sky512_front.jpg", "the file is missing"},
       done + sky + "<b><font color=\"RED\">FAILED: 805306370</font></b><br />\n" +
           "<b><font color=\"RED\">\xAB"
           "data\\sky512_front.jpg\xBB: the file is missing"
           "</font></b><br />\n" +
           kTail,
       NativePath("data\\sky512_front.jpg") + ": the file is missing"},
      {"no record",
       "sky data\\skyboxm.xml",
       2,
       {},
       done + sky + "<b><font color=\"RED\">FAILED: 805306370</font></b><br />\n" + kTail,
       NativePath("data\\skyboxm.xml") + ": did not load (engine code 805306370)"},
      {"empty plug-in folder",
       "",
       0,
       {"PlugIns", "no image plug-in is attached (no *.dii file in the folder)"},
       done + "<b><font color=\"RED\">FAILED</font></b><br />\n" +
           "<b><font color=\"RED\">\xABPlugIns\xBB: no image plug-in is attached (no *.dii "
           "file in the folder)</font></b><br />\n" +
           kTail,
       "PlugIns: no image plug-in is attached (no *.dii file in the folder)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingEngine engine;
    engine.failAt = c.failAt;
    engine.failCode = 0x30000002;
    engine.pluginCount = c.pluginCount;
    engine.recorded = c.recorded;
    StartUp run = StartAndStop(engine);
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(Crlf(kAdapterLines + c.log), run.log);
    // The file in full: Linux names it from the folder of the start-up.
    const std::string& message = g_scene.failure;
    EXPECT_EQ(c.message,
              message.substr(message.size() - std::min(message.size(), c.message.size())));
    if (c.pluginCount == 0) {
      // Nothing is loaded without an image importer; the device and the audio go at once.
      std::vector<std::string> last(run.calls.end() - 6, run.calls.end());
      EXPECT_EQ((std::vector<std::string>{"plugins PlugIns", "gfx-uninit", "sound-uninit",
                                          "sound-stop", "sound-uninit", "gfx-uninit"}),
                last);
    }
  }
  // A start-up that goes through has no message.
  RecordingEngine fine;
  ASSERT_TRUE(StartAndStop(fine).ok);
  EXPECT_EQ("", g_scene.failure);
}

// Music that does not play says why after the sound step's line; the scene starts all the same.
TEST(SceneStartup, NoMusicSaysWhy) {
  const std::string red = "<b><font color=\"RED\">";
  const std::string end = "</font></b><br />\n";
  // The device's or the track's record.
  RecordingEngine engine;
  engine.failAt = "sound-load";
  engine.failCode = 1;
  engine.soundRecorded = {"data\\track.mp3", "not a sound track the audio library can decode"};
  StartUp run = StartAndStop(engine);
  ASSERT_TRUE(run.ok);
  EXPECT_NE(std::string::npos,
            run.log.find(Crlf("Load sound track... " + red + "FAILED: 1" + end + red +
                              "\xAB"
                              "data\\track.mp3\xBB: not a sound track the audio "
                              "library can decode" +
                              end + "Reset timer<br />\n")))
      << run.log;
  EXPECT_EQ("", g_scene.failure);  // not a failed start-up

  RecordingEngine device;
  device.failAt = "sound-init";
  device.failCode = 1;
  device.soundRecorded = {"", "no sound device (audio library error 23)"};
  run = StartAndStop(device);
  ASSERT_TRUE(run.ok);
  EXPECT_NE(std::string::npos,
            run.log.find(Crlf("Load sound track... " + red + "FAILED: 1" + end + red +
                              "no sound device (audio library error 23)" + end)))
      << run.log;

  // Switched off by the host for a reason (iMus 0): the reason where the track would load.
  TempFolder folder;
  for (const char* name : kSpriteNames) folder.WriteFile(name, SpriteFile());
  RecordingEngine off;
  off.stored.iMus = 0;
  g_scene = SceneState{};
  g_scene.musicOffReason = "no music lock: /run/x/starvane-music.lock: Permission denied";
  ASSERT_TRUE(SceneStart(g_scene, off, 7));
  SceneStop(g_scene, off);
  const std::string log = folder.ReadLog();
  EXPECT_NE(std::string::npos,
            log.find(Crlf("Load logo<br />\nOK<br />\nLoad sound track... " + red + "FAILED" + end +
                          red + g_scene.musicOffReason + end + "Reset timer<br />\n")))
      << log;
  for (const std::string& call : off.calls) EXPECT_NE(0, call.compare(0, 5, "sound")) << call;
}

// Sets up its own folder because the log has to be blocked before the start, and because
// StartAndStop would look for the log's head.
TEST(SceneStartup, StartsWithoutALog) {
  TempFolder folder;
  for (const char* name : kSpriteNames) folder.WriteFile(name, SpriteFile());
  // A directory already holding the log's name makes opening a file there fail.
  std::filesystem::create_directory(folder.LogFile());  // cannot be created
  RecordingEngine engine;
  g_scene = SceneState{};
  EXPECT_TRUE(SceneStart(g_scene, engine, 3));
  SceneStop(g_scene, engine);
  // The last call of a normal tear-down, so SceneStop also ran to its end without a log to close.
  EXPECT_EQ("gfx-uninit", engine.calls.back());
}

// A stop the host asks for while the scene starts ends the start-up before its next step, with a
// plain line; the tear-down then releases what was taken and closes the log.
TEST(SceneStartup, StopRequestEndsTheStartUpAtTheNextStep) {
  struct Case {
    const char* stopAfter;  // nullptr: from the start
    const char* notCalled;  // the next step's call, never made
  } cases[] = {
      {nullptr, "gfx-init"},
      {"gfx-init", "sky data\\skyboxm.xml"},
      {"sky data\\skyboxm.xml", "sky data\\fogsm.xml"},
      {"sky data\\planetsm.xml", "sky data\\clouds.xml"},
      {"particles free", "logo"},
      {"logo", "sound-load"},
  };
  for (const Case& c : cases) {
    const std::string name = c.stopAfter ? c.stopAfter : "(start)";
    RecordingEngine engine;
    engine.stored.iMus = 1;
    engine.stopFromStart = c.stopAfter == nullptr;
    engine.stopAfter = c.stopAfter ? c.stopAfter : "";
    const StartUp run = StartAndStop(engine);
    EXPECT_FALSE(run.ok) << name;
    for (const std::string& call : run.calls) EXPECT_NE(call.rfind(c.notCalled, 0), 0u) << name;
    EXPECT_EQ("gfx-uninit", run.calls.back()) << name;
    EXPECT_NE(std::find(run.calls.begin(), run.calls.end(), "sound-uninit"), run.calls.end())
        << name << ": the audio device opened before the stop is closed";
    const std::string tail = Crlf("Stop requested<br />\n" + kTail);
    ASSERT_GE(run.log.size(), tail.size()) << name;
    EXPECT_EQ(tail, run.log.substr(run.log.size() - tail.size())) << name;
    EXPECT_EQ(run.log.find("FAILED"), std::string::npos) << name;
  }
}

// A new window size reaches the engine's view and the logo's place; no size is no change.
TEST(SceneStartup, ResizeFollowsTheWindow) {
  RecordingEngine engine;
  const StartUp run = StartAndStop(engine, true, false);
  ASSERT_TRUE(run.ok);
  engine.calls.clear();
  SceneResize(g_scene, engine, 1600, 1200);
  SceneResize(g_scene, engine, 0, 600);
  SceneResize(g_scene, engine, 400, 300);
  EXPECT_EQ((std::vector<std::string>{"resize 1600x1200", "resize 400x300"}), engine.calls);
  EXPECT_EQ(400, g_scene.width);
  EXPECT_EQ(300, g_scene.height);
  EXPECT_EQ(400, g_scene.animation.setup.width);
  EXPECT_EQ(300, g_scene.animation.setup.height);
  SceneStop(g_scene, engine);
}

}  // namespace
