// The real SVan.ssp loaded by the real loader in this process, on a real device under Wine:
// start-up logs byte for byte on both back ends, the failure paths, frames drawn and read back,
// the preview painted into a child window.
#include <windows.h>
#include <d3d9.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene_module_loader.h"
#include "test_data.h"
#include "vl_engine.h"
#include "vl_errors.h"

using namespace scenetest;

namespace {

// An export as the function type it has (through void*: FARPROC says nothing of the type).
template <typename T>
T Export(HMODULE library, const char* name) {
  return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

// The real module, loaded by the saver's loader, unloaded at the end of the scope.
struct LoadedScene : SceneModule {
  bool Load() {
    SceneModuleFailure failure;
    return LoadSceneModule((DistFolder() + "\\SVan.ssp").c_str(), *this, failure);
  }
  ~LoadedScene() { UnloadSceneModule(*this); }
};

const char kSetsKey[] = "Software\\Korvath\\Starvane Nimbus\\Sets";

// What the registry holds for a start-up: every value of the record (the defaults unless a
// test changes one). The resolution is the desktop's (iDef 0) in every test.
typedef SaverSettings Settings;

void StoreSettings(const Settings& s) {
  RegDeleteKeyA(HKEY_CURRENT_USER, kSetsKey);
  HKEY key;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, kSetsKey, 0, nullptr, 0, KEY_WRITE,
                                           nullptr, &key, nullptr));
  for (const SaverSetting& setting : kSaverSettings) {
    const DWORD value = static_cast<DWORD>(s.*setting.field);
    RegSetValueExA(key, setting.name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4);
  }
  RegCloseKey(key);
}

// The rate the scene must find: the lowest that Direct3D 9 offers in 60..99 Hz at the size,
// else the highest below 60, else 0.
int ExpectedRefreshRate(int width, int height) {
  IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
  if (!d3d) return 0;
  std::vector<int> rates;
  UINT n = d3d->GetAdapterModeCount(0, D3DFMT_X8R8G8B8);
  for (UINT i = 0; i < n; ++i) {
    D3DDISPLAYMODE m;
    if (SUCCEEDED(d3d->EnumAdapterModes(0, D3DFMT_X8R8G8B8, i, &m)) &&
        static_cast<int>(m.Width) == width && static_cast<int>(m.Height) == height)
      rates.push_back(static_cast<int>(m.RefreshRate));
  }
  d3d->Release();
  int best = 0;
  for (int candidate = 60; candidate <= 99 && best < 60; ++candidate) {
    best = 0;
    for (int r : rates)
      if (r <= candidate && r > best) best = r;
  }
  return best;
}

LRESULT CALLBACK PlainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  return DefWindowProcA(w, m, wp, lp);
}

HWND MakeWindow(DWORD style, HWND parent, int x, int y, int w, int h, WNDPROC proc = PlainProc) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  char name[32];
  snprintf(name, sizeof name, "svan-test-%p", reinterpret_cast<void*>(proc));
  wc.lpszClassName = name;
  RegisterClassA(&wc);
  HWND window = CreateWindowExA(0, name, "svan test", style, x, y, w, h, parent, nullptr,
                                wc.hInstance, nullptr);
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  return window;
}

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

const std::string kHead =
    "<html>\n<head><title>KorLogger file</title></head>\n"
    "<body text=\"BLACK\" bgcolor=\"WHITE\">\n<font size=\"2\" face=\"Verdana\">\n";
const std::string kTail = "</font>\n</body></html>\n";

class SceneModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GetCurrentDirectoryA(sizeof previous_, previous_);
    folder_ = ScratchFolder("module");
    ASSERT_TRUE(MakeDataFolder(folder_));
    ASSERT_TRUE(SetCurrentDirectoryA(folder_.c_str()));
    width_ = GetSystemMetrics(SM_CXSCREEN);
    height_ = GetSystemMetrics(SM_CYSCREEN);
  }
  void TearDown() override {
    SetCurrentDirectoryA(previous_);
    RegDeleteKeyA(HKEY_CURRENT_USER, kSetsKey);
    RemoveFolder(folder_);
  }
  std::string File(const char* name) const { return folder_ + "\\" + name; }
  // The lines before the first load step: the adapter, the refresh rate, the device.
  std::string AdapterLines(int mode) const {
    char text[256];
    snprintf(text, sizeof text,
             "Initialize graphic adapter at %dx%dx32 mode.<br />\n"
             "Searching best refresh rate... %d<br />Initialize... (Mode: %d)  ",
             width_, height_, ExpectedRefreshRate(width_, height_), mode);
    return text;
  }
  std::string Head() const { return kHead + "LOG PATH: " + folder_ + "\\log.htm<br />\n"; }

  char previous_[MAX_PATH] = {};
  std::string folder_;
  int width_ = 0, height_ = 0;
};

TEST_F(SceneModuleTest, ExportsArePlainNames) {
  LoadedScene scene;
  ASSERT_TRUE(scene.Load());
  // No decorated or ordinal-only exports are needed: each plain name the saver binds resolves
  // on its own.
  for (const SceneEntryPoint& entryPoint : kSceneEntryPoints) {
    if ((entryPoint.hosts & kSceneWindowsHost) == 0) continue;
    EXPECT_NE(nullptr, GetProcAddress(static_cast<HMODULE>(scene.library), entryPoint.name))
        << entryPoint.name;
  }
  // Nothing was started: the preview has nothing to paint.
  EXPECT_FALSE(scene.PluginPreview());
}

struct StartCase {
  const char* name;
  Settings settings;
  int mode;
  std::string loads;  // the log from "Attach PlugIns" to "Reset timer"
};

// One start-up per process: each takes some 20 seconds under Wine.
class SceneStartUp : public SceneModuleTest, public ::testing::WithParamInterface<int> {};

TEST_P(SceneStartUp, DrawsAndLogsOnBothBackEnds) {
  Settings defaults;
  Settings openGl;
  openGl.iMod = 1, openGl.iMus = 0, openGl.iSky = 2, openGl.iSpr = 2;
  openGl.iFog = openGl.iCld = openGl.iPln = 0;
  Settings low;
  low.iMus = 0, low.iSky = 0, low.iSpr = 0;
  Settings glHigh = defaults;
  glHigh.iMod = 1, glHigh.iSky = 2;
  const std::string particles = "Init particles... OK<br />\nOK<br />\n";
  const std::string rest = "Sprites color correction<br />\nLoad logo<br />\nOK<br />\n";
  const StartCase cases[] = {
      {"defaults", defaults, 2,
       "Attach PlugIns<br />\nLoad SkyBox \xAB"
       "data\\skyboxm.xml\xBB... OK<br />\n"
       "Load fogs \xAB"
       "data\\fogsm.xml\xBB... OK<br />\n"
       "Load planets \xAB"
       "data\\planetsm.xml\xBB... OK<br />\n"
       "Load clouds...OK<br />\n" +
           particles +
           "Load sprites \xAB"
           "data\\res_med.usf\xBB<br />\n" +
           rest + "Load sound track... OK<br />\nReset timer<br />\n"},
      {"opengl, no layers, no music", openGl, 1,
       "Attach PlugIns<br />\nLoad SkyBox \xAB"
       "data\\skyboxh.xml\xBB... OK<br />\n" +
           particles +
           "Load sprites \xAB"
           "data\\res_high.usf\xBB<br />\n" +
           rest + "Reset timer<br />\n"},
      {"low quality", low, 2,
       "Attach PlugIns<br />\nLoad SkyBox \xAB"
       "data\\skyboxl.xml\xBB... OK<br />\n"
       "Load fogs \xAB"
       "data\\fogsl.xml\xBB... OK<br />\n"
       "Load planets \xAB"
       "data\\planetsl.xml\xBB... OK<br />\n"
       "Load clouds...OK<br />\n" +
           particles +
           "Load sprites \xAB"
           "data\\res_low.usf\xBB<br />\n" +
           rest + "Reset timer<br />\n"},
      {"opengl, high, music", glHigh, 1,
       "Attach PlugIns<br />\nLoad SkyBox \xAB"
       "data\\skyboxh.xml\xBB... OK<br />\n"
       "Load fogs \xAB"
       "data\\fogsh.xml\xBB... OK<br />\n"
       "Load planets \xAB"
       "data\\planetsh.xml\xBB... OK<br />\n"
       "Load clouds...OK<br />\n" +
           particles +
           "Load sprites \xAB"
           "data\\res_med.usf\xBB<br />\n" +
           rest + "Load sound track... OK<br />\nReset timer<br />\n"},
  };
  {
    const StartCase& c = cases[GetParam()];
    SCOPED_TRACE(c.name);
    StoreSettings(c.settings);
    LoadedScene scene;
    ASSERT_TRUE(scene.Load());
    HWND window = MakeWindow(WS_POPUP | WS_VISIBLE, nullptr, 0, 0, width_, height_);
    ASSERT_TRUE(scene.PluginInit(window));
    EXPECT_EQ(Crlf(Head() + AdapterLines(c.mode) + "Done<br />\n" + c.loads),
              ReadAll(File("log.htm")));
    EXPECT_FALSE(scene.PluginPreview());  // saver mode: nothing to paint
    for (int frame = 0; frame < 40; ++frame) {
      Pump();
      EXPECT_TRUE(scene.PluginExecute()) << frame;
      Sleep(10);
    }
    Capture shot = CaptureScreen();
    shot.Save(std::string("svan_module_") + (c.mode == 2 ? "d3d9_" : "gl_") +
              std::to_string(c.settings.iSky));
    // The sky box planes and the stars: neither black nor one colour.
    EXPECT_GT(shot.MeanBrightness(0, 0, shot.width, shot.height), 8.0);
    EXPECT_GT(shot.DistinctColours(), 50);
    // The logo (128 x 64, grey 0xE0) has its top-left corner at (width - 270, height - 180).
    const int lx = width_ - 270, ly = height_ - 180;
    EXPECT_EQ(0xE0E0E0u, shot.At(lx + 1, ly + 1));
    EXPECT_EQ(0xE0E0E0u, shot.At(lx + 126, ly + 62));
    EXPECT_NE(0xE0E0E0u, shot.At(lx - 2, ly + 30));
    EXPECT_NE(0xE0E0E0u, shot.At(lx + 60, ly - 2));
    EXPECT_TRUE(scene.PluginDestroy(window));
    EXPECT_EQ(Crlf(Head() + AdapterLines(c.mode) + "Done<br />\n" + c.loads + kTail),
              ReadAll(File("log.htm")));
    DestroyWindow(window);
  }
}

struct FailureCase {
  const char* name;
  void (*prepare)(const std::string& folder);
  std::string logEnd;  // the end of the log before the tail
};

class SceneFailure : public SceneModuleTest, public ::testing::WithParamInterface<int> {};

TEST_P(SceneFailure, LogsAndReleases) {
  char particleCode[64];
  snprintf(particleCode, sizeof particleCode, "FAILED: %d",
           static_cast<int>(VL_ERR_IMAGE_NOT_LOADED));
  const FailureCase cases[] = {
      {"missing sky box",
       [](const std::string& f) { DeleteFileA((f + "\\data\\skyboxm.xml").c_str()); },
       "Load SkyBox \xAB"
       "data\\skyboxm.xml\xBB... "
       "<b><font color=\"RED\">FAILED: 2</font></b><br />\n"
       "<b><font color=\"RED\">\xAB"
       "data\\skyboxm.xml\xBB: the file is missing</font></b><br />\n"},
      {"missing particle image",
       [](const std::string& f) { DeleteFileA((f + "\\data\\particle.png").c_str()); },
       std::string("Init particles... <b><font color=\"RED\">") + particleCode +
           "</font></b><br />\n<b><font color=\"RED\">\xAB"
           "data\\particle.png\xBB: the file is missing</font></b><br />\n"},
      {"sprite set with edge 129",
       [](const std::string& f) { WriteAll(f + "\\data\\res_med.usf", HalfLitSpriteSet(2, 129)); },
       "Load sprites \xAB"
       "data\\res_med.usf\xBB<br />\n"
       "<b><font color=\"RED\">FAILED</font></b><br />\n"
       "<b><font color=\"RED\">\xAB"
       "data\\res_med.usf\xBB: not a sprite set</font></b><br />\n"},
      {"missing sprite set",
       [](const std::string& f) { DeleteFileA((f + "\\data\\res_med.usf").c_str()); },
       "Load sprites \xAB"
       "data\\res_med.usf\xBB<br />\n"
       "<b><font color=\"RED\">FAILED</font></b><br />\n"
       "<b><font color=\"RED\">\xAB"
       "data\\res_med.usf\xBB: the file is missing</font></b><br />\n"},
  };
  {
    const FailureCase& c = cases[GetParam()];
    SCOPED_TRACE(c.name);
    c.prepare(folder_);
    Settings s;
    s.iMus = 0;
    StoreSettings(s);
    LoadedScene scene;
    ASSERT_TRUE(scene.Load());
    HWND window = MakeWindow(WS_POPUP | WS_VISIBLE, nullptr, 0, 0, width_, height_);
    EXPECT_FALSE(scene.PluginInit(window));
    std::string log = ReadAll(File("log.htm"));
    const std::string end = Crlf(c.logEnd);
    ASSERT_GE(log.size(), end.size());
    EXPECT_EQ(end, log.substr(log.size() - end.size()));
    // The device is already released: a new one opens on the same window.
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(nullptr, d3d);
    D3DPRESENT_PARAMETERS pp = {};
    pp.Windowed = TRUE;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.hDeviceWindow = window;
    IDirect3DDevice9* device = nullptr;
    EXPECT_EQ(D3D_OK, d3d->CreateDevice(0, D3DDEVTYPE_HAL, window,
                                        D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp, &device));
    if (device) device->Release();
    d3d->Release();
    // The host still calls PluginDestroy after a failed start: the log gets its tail.
    EXPECT_TRUE(scene.PluginDestroy(window));
    EXPECT_EQ(end + Crlf(kTail), ReadAll(File("log.htm")).substr(log.size() - end.size()));
    DestroyWindow(window);
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, SceneStartUp, ::testing::Range(0, 4));
INSTANTIATE_TEST_SUITE_P(Paths, SceneFailure, ::testing::Range(0, 4));

// A second of a quiet tone as a RIFF WAVE file in a sample format of its own.
std::string Wave(uint16_t formatTag, uint16_t channels, uint16_t bits) {
  const uint32_t rate = 44100, frames = rate, block = channels * bits / 8u;
  std::string data(frames * block, '\0');
  for (uint32_t i = 0; i < frames; ++i) data[i * block + block - 1] = (i / 50) % 2 ? 0x08 : 0x78;
  auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
  return "RIFF" + u32(36 + static_cast<uint32_t>(data.size())) + "WAVE" + "fmt " + u32(16) +
         u16(formatTag) + u16(channels) + u32(rate) + u32(rate * block) +
         u16(static_cast<uint16_t>(block)) + u16(bits) + "data" +
         u32(static_cast<uint32_t>(data.size())) + data;
}

// An MP3 whose ID3v2 tag claims a megabyte: more than the whole file.
std::string OversizedTagMp3() {
  std::string tag = "ID3\x04";
  tag += std::string("\x00\x00", 2);
  tag += std::string("\x00\x40\x00\x00", 4);  // 2^20 bytes, seven bits per byte
  return tag + std::string(400, '\xFF');
}

struct SoundCase {
  const char* name;
  bool holdOutput;     // the audio output is taken: the scene finds no device to open
  std::string track;   // data\track.mp3; empty: the data set's playable one
  std::string reason;  // the red line after the sound step's
};

const std::string kUndecodable =
    "\xAB"
    "data\\track.mp3\xBB: not a sound track the audio library can decode (audio "
    "library error 41)";

// One start-up per process, as above.
class SceneSound : public SceneModuleTest, public ::testing::WithParamInterface<int> {};

// Music is optional: no audio device, or a track our bass.dll cannot play, is logged in the sound
// step's line and the scene starts and draws without music.
TEST_P(SceneSound, StartsWithoutMusicWhenTheSoundFails) {
  const SoundCase cases[] = {
      {"no audio device", true, "", "the audio library failed (audio library error 14)"},
      {"float WAVE", false, Wave(3, 2, 32), kUndecodable},
      {"24-bit WAVE", false, Wave(1, 2, 24), kUndecodable},
      {"6 channels", false, Wave(1, 6, 16), kUndecodable},
      {"ID3 tag larger than the file", false, OversizedTagMp3(), kUndecodable},
  };
  const SoundCase& c = cases[GetParam()];
  SCOPED_TRACE(c.name);
  if (!c.track.empty()) ASSERT_TRUE(WriteAll(File("data\\track.mp3"), c.track));
  // Our bass.dll refuses a second BASS_Init: holding the output makes the scene's fail.
  HMODULE bass = LoadLibraryA("bass.dll");
  ASSERT_NE(nullptr, bass);
  typedef BOOL(WINAPI * InitFn)(int, DWORD, DWORD, HWND, const void*);
  typedef BOOL(WINAPI * FreeFn)();
  auto init = Export<InitFn>(bass, "BASS_Init");
  auto free = Export<FreeFn>(bass, "BASS_Free");
  ASSERT_TRUE(init && free);
  if (c.holdOutput) ASSERT_TRUE(init(-1, 44100, 0, nullptr, nullptr));
  StoreSettings(Settings{});  // music on
  {
    LoadedScene scene;
    ASSERT_TRUE(scene.Load());
    HWND window = MakeWindow(WS_POPUP | WS_VISIBLE, nullptr, 0, 0, width_, height_);
    ASSERT_TRUE(scene.PluginInit(window));
    const std::string end = Crlf(
        "Load logo<br />\nOK<br />\n"
        "Load sound track... <b><font color=\"RED\">FAILED: 1</font></b><br />\n"
        "<b><font color=\"RED\">" +
        c.reason +
        "</font></b><br />\n"
        "Reset timer<br />\n");
    std::string log = ReadAll(File("log.htm"));
    ASSERT_GE(log.size(), end.size());
    EXPECT_EQ(end, log.substr(log.size() - end.size()));
    EXPECT_EQ(Crlf(Head() + AdapterLines(2) + "Done<br />\n"), log.substr(0, log.find("Attach")));
    for (int frame = 0; frame < 20; ++frame) {
      Pump();
      EXPECT_TRUE(scene.PluginExecute()) << frame;
      Sleep(10);
    }
    Capture shot = CaptureScreen();
    EXPECT_GT(shot.MeanBrightness(0, 0, shot.width, shot.height), 8.0);
    EXPECT_EQ(0xE0E0E0u, shot.At(width_ - 270 + 1, height_ - 180 + 1));  // the logo
    EXPECT_TRUE(scene.PluginDestroy(window));
    EXPECT_EQ(log + Crlf(kTail), ReadAll(File("log.htm")));
    DestroyWindow(window);
  }
  // The scene left the audio library as it found it: held by us, or closed.
  if (c.holdOutput) {
    EXPECT_TRUE(free());
  } else {
    EXPECT_FALSE(free());
  }
  EXPECT_TRUE(init(-1, 44100, 0, nullptr, nullptr));  // and the output opens again
  EXPECT_TRUE(free());
  FreeLibrary(bass);
}
INSTANTIATE_TEST_SUITE_P(Faults, SceneSound, ::testing::Range(0, 5));

TEST_F(SceneModuleTest, StartsWhenTheLogCannotBeCreated) {
  CreateDirectoryA(File("log.htm").c_str(), nullptr);  // a folder where the file would go
  Settings s;
  s.iMus = 0;
  StoreSettings(s);
  LoadedScene scene;
  ASSERT_TRUE(scene.Load());
  HWND window = MakeWindow(WS_POPUP | WS_VISIBLE, nullptr, 0, 0, width_, height_);
  EXPECT_TRUE(scene.PluginInit(window));
  EXPECT_TRUE(scene.PluginExecute());
  EXPECT_TRUE(scene.PluginDestroy(window));
  DestroyWindow(window);
}

// Preview: the host's child window paints through PluginPreview on WM_PAINT.
SceneProc g_preview = nullptr;
LRESULT CALLBACK PreviewProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_PAINT && g_preview && g_preview()) return 0;
  return DefWindowProcA(w, m, wp, lp);
}

TEST_F(SceneModuleTest, PreviewStretchesTheShotToThePane) {
  LoadedScene scene;
  ASSERT_TRUE(scene.Load());
  g_preview = scene.PluginPreview;
  HWND parent = MakeWindow(WS_POPUP | WS_VISIBLE, nullptr, 100, 100, 400, 300);
  struct Size {
    int w, h;
    bool ok;
  } sizes[] = {{15, 100, false}, {100, 15, false}, {16, 16, true}, {152, 112, true}};
  for (const Size& s : sizes) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, parent, 0, 0, s.w, s.h, PreviewProc);
    EXPECT_EQ(s.ok, scene.PluginInitPreview(child));
    if (s.ok && s.w == 152) {
      InvalidateRect(child, nullptr, FALSE);
      UpdateWindow(child);
      Pump();
      Capture c = CaptureWindow(child);
      ASSERT_EQ(152, c.width);
      // Quadrants of shot.jpg, stretched over the whole pane (no letterbox): red, green, blue,
      // white, each sampled inside its quarter and near the pane's corners.
      const struct {
        int x, y;
        uint32_t rgb;
      } samples[] = {{20, 15, 0xFF0000},  {131, 15, 0x00FF00}, {20, 96, 0x0000FF},
                     {131, 96, 0xFFFFFF}, {2, 2, 0xFF0000},    {149, 2, 0x00FF00},
                     {2, 109, 0x0000FF},  {149, 109, 0xFFFFFF}};
      for (const auto& p : samples) {
        uint32_t got = c.At(p.x, p.y);
        for (int shift : {16, 8, 0}) {
          int want = (p.rgb >> shift) & 0xFF, have = (got >> shift) & 0xFF;
          EXPECT_NEAR(want, have, 48) << p.x << "," << p.y << " got " << std::hex << got;
        }
      }
    }
    DestroyWindow(child);
  }
  g_preview = nullptr;
  DestroyWindow(parent);
}

}  // namespace

// The saver's full-screen Direct3D 9 device lost while another application is active (a lock
// screen, a prompt): the frames go on without error, and once the saver is active again the
// device is back and the sky, stars and logo are drawn as before.
TEST_F(SceneModuleTest, DrawsAgainAfterTheDeviceWasLost) {
  Settings settings;
  settings.iMus = 0;  // Direct3D 9, the default
  StoreSettings(settings);
  LoadedScene scene;
  ASSERT_TRUE(scene.Load());
  const SVL_ENGINE* engine = reinterpret_cast<const SVL_ENGINE*>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("VELO.dll"), "vlEngine")));
  ASSERT_NE(engine, nullptr);
  HWND window = MakeWindow(WS_POPUP | WS_VISIBLE, nullptr, 0, 0, width_, height_);
  ASSERT_TRUE(scene.PluginInit(window));
  ASSERT_NE(engine->device, nullptr);
  auto frames = [&](int count) {
    for (int frame = 0; frame < count; ++frame) {
      Pump();
      EXPECT_TRUE(scene.PluginExecute()) << frame;
      Sleep(10);
    }
  };
  frames(10);
  SendMessageA(window, WM_ACTIVATEAPP, FALSE, 0);
  frames(10);
  EXPECT_EQ(engine->device->TestCooperativeLevel(), D3DERR_DEVICELOST);
  EXPECT_TRUE(IsIconic(window));  // Wine minimises a full-screen window that loses activation
  // Back as a user brings it back: restored, then active.
  SendMessageA(window, WM_SYSCOMMAND, SC_RESTORE, 0);
  SendMessageA(window, WM_ACTIVATEAPP, TRUE, 0);
  frames(40);
  EXPECT_EQ(engine->device->TestCooperativeLevel(), D3D_OK);
  Capture shot = CaptureScreen();
  shot.Save("svan_module_after_lost_device");
  EXPECT_GT(shot.MeanBrightness(0, 0, shot.width, shot.height), 8.0);
  EXPECT_GT(shot.DistinctColours(), 50);
  const int lx = width_ - 270, ly = height_ - 180;
  EXPECT_EQ(0xE0E0E0u, shot.At(lx + 1, ly + 1));
  EXPECT_TRUE(scene.PluginDestroy(window));
  DestroyWindow(window);
}

double SecondsNow() {
  LARGE_INTEGER f, t;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) / static_cast<double>(f.QuadPart);
}

// Under Xvfb nothing waits for a vertical blank: the scene's own pacer holds the frames to the
// refresh rate the start-up found (60 Hz where it found none), on both back ends: no frame
// begins before its time, so there are never more frames than the display shows. (A busy machine
// may draw fewer; that the sleep ends for a message is the frame clock's own test.) The frame is
// kept cheap (no layers).
TEST_F(SceneModuleTest, PacesFramesToTheRefresh) {
  const int found = ExpectedRefreshRate(width_, height_);
  const double period = 1.0 / (found > 0 ? found : 60);
  for (DWORD mode : {0u, 1u}) {
    SCOPED_TRACE(mode == 0 ? "Direct3D 9" : "OpenGL");
    Settings settings;
    settings.iMod = mode;
    settings.iMus = 0;
    settings.iSky = 0;
    settings.iFog = settings.iCld = settings.iPln = 0;
    StoreSettings(settings);
    LoadedScene scene;
    ASSERT_TRUE(scene.Load());
    HWND window = MakeWindow(WS_POPUP | WS_VISIBLE, nullptr, 0, 0, width_, height_);
    ASSERT_TRUE(scene.PluginInit(window));
    for (int frame = 0; frame < 10; ++frame) {  // the first frames build the pipelines
      Pump();
      scene.PluginExecute();
    }
    // The host's loop: the queue emptied, then a frame.
    std::vector<double> ends;
    for (int frame = 0; frame < 60; ++frame) {
      Pump();
      EXPECT_TRUE(scene.PluginExecute());
      ends.push_back(SecondsNow());
    }
    // Each frame begins a period after the one before at the earliest, so 59 frames take 59
    // periods at least; the slack of two is for the drawing times around them, which vary.
    const double took = ends.back() - ends.front();
    EXPECT_GE(took, (ends.size() - 3) * period) << "60 frames in " << took * 1000 << " ms";
    EXPECT_TRUE(scene.PluginDestroy(window));
    DestroyWindow(window);
  }
}
