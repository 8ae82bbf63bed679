// device_test.cpp - window, device, frames and pixels of the engine's device fixture.
#include "device_test.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "sv_test_paths.h"

// Supplies what device tests share: the back ends to run on, a fixture that owns a window and an
// engine device, and helpers that make images, draw simple shapes and measure pixels. SetUp
// initialises the engine, attaches importers, enters a working folder and opens the window and
// device, each stage depending on the options; TearDown undoes the last two in reverse. A test
// draws between BeginFrame and EndFrame and inspects pixels through the Frame that ReadFrame
// returns. Importer attachment is remembered for the whole process, while window and device belong
// to one fixture.
bool Near(const Rgb& a, const Rgb& b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

void PrintTo(const DeviceBackEnd& backEnd, std::ostream* out) {
  *out << backEnd.name << " (mode " << backEnd.mode << ")";
}

// OpenGL is listed first and unconditionally; Direct3D9BackEnd adds nothing where Direct3D 9 is
// absent, so parameterised tests then run on OpenGL alone.
std::vector<DeviceBackEnd> BuildBackEnds() {
  std::vector<DeviceBackEnd> backEnds = OpenGLBackEnd();
  for (const DeviceBackEnd& d3d9 : Direct3D9BackEnd()) backEnds.push_back(d3d9);
  return backEnds;
}

std::vector<DeviceBackEnd> OpenGLBackEnd() { return {{VL_MODE_OPENGL, "OpenGL"}}; }

std::vector<DeviceBackEnd> Direct3D9BackEnd() {
  if (!HasDirect3D9()) return {};
  return {{VL_MODE_D3D9, "Direct3D9"}};
}

// GoogleTest accepts only letters, digits and underscores in a parameter name, so a back end's
// name must keep to them, as "OpenGL" and "Direct3D9" do.
std::string BackEndName(const ::testing::TestParamInfo<DeviceBackEnd>& info) {
  return info.param.name;
}

DeviceOptions FullScreen() {
  DeviceOptions options;
  options.width = kDisplayWidth;
  options.height = kDisplayHeight;
  options.fullScreen = true;
  return options;
}

std::string OnDisk(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

DeviceOptions ViewerOptions() {
  DeviceOptions options;
  options.importers = TestImporters::InstallFolder;
  options.farPlane = 1000.0f;
  return options;
}

// Walks outward from (x, y) along its row until an exactly black pixel or the frame's edge. With
// pixels 3 to 6 lit, starting at 4 gives left 3, right 6 and a width of 4; a black start gives 0.
int Frame::RunWidth(int x, int y) const {
  const Rgb black{0, 0, 0};
  if (At(x, y) == black) return 0;
  int left = x, right = x;
  while (left > 0 && At(left - 1, y) != black) --left;
  while (right < width - 1 && At(right + 1, y) != black) ++right;
  return right - left + 1;
}

// Both corners are inclusive, so (0, 0, 1, 1) examines four pixels. A Sum of exactly 30 does not
// count as lit.
int Frame::LitPixels(int x0, int y0, int x1, int y1) const {
  int n = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) n += At(x, y).Sum() > 30;
  return n;
}

Texels::Texels(unsigned w, unsigned h, Rgb colour, int alpha)
    : width(w), height(h), bytes(size_t(w) * h * 4) {
  Fill(0, 0, w, h, colour, alpha);
}

// The rectangle is clipped to the image: in a 4-texel-wide image, x0 = 3 with w = 5 writes column
// 3 only. Texels take four bytes, row by row, so (1, 2) there starts at byte (2 * 4 + 1) * 4 = 36.
void Texels::Fill(unsigned x0, unsigned y0, unsigned w, unsigned h, Rgb colour, int alpha) {
  for (unsigned y = y0; y < y0 + h && y < height; ++y)
    for (unsigned x = x0; x < x0 + w && x < width; ++x) {
      unsigned char* t = &bytes[(size_t(y) * width + x) * 4];
      t[0] = static_cast<unsigned char>(colour.r);
      t[1] = static_cast<unsigned char>(colour.g);
      t[2] = static_cast<unsigned char>(colour.b);
      t[3] = static_cast<unsigned char>(alpha);
    }
}

namespace {

// Each kind and file is attached once per process: the engine's registry keeps it.
void AttachImporters(TestImporters importers, const std::vector<std::string>& files) {
  static bool raw = false, installed = false;
  static std::set<std::string> attached;
  CVL_PLUGINS plugins;
  for (const std::string& file : files) {
    if (attached.count(file)) continue;
    ASSERT_EQ(plugins.AttachImageImportPlugin(file.c_str()), VL_OK) << file;
    // Recorded only after the assertion has passed, so a file that failed to attach is tried again
    // by the next test.
    attached.insert(file);
  }
  if (importers == TestImporters::RawImages && !raw) {
    const std::string importer = svtest::TestBinPath("drawables/raw_rgba.dii");
    ASSERT_EQ(plugins.AttachImageImportPlugin(importer.c_str()), VL_OK) << importer;
    raw = true;
  } else if (importers == TestImporters::InstallFolder && !installed) {
    const std::string folder = svtest::DistPath("PlugIns");
    plugins.SearchAndAttachImageImportPlugins(folder.c_str());
    plugins.SearchAndAttachModelImportPlugins(folder.c_str());
    installed = true;
  }
}

const PerBackEnd<float> kAheadSign = {-1.0f, 1.0f};

}  // namespace

EngineDevice::EngineDevice(const DeviceBackEnd& backEnd, DeviceOptions givenOptions)
    : options(std::move(givenOptions)), backEnd_(backEnd) {}

void EngineDevice::SetUp() {
  VL_Init(false);
  AttachImporters(options.importers, options.moreImporters);
  // A failed ASSERT in AttachImporters returns from that function only, so SetUp has to check for
  // it before going on.
  if (HasFatalFailure()) return;
  // An explicit folder wins over scratch. The scratch name gets the back end's name as a suffix,
  // so runs of one test on two back ends ask for different folders. With neither set, the working
  // directory stays as it is.
  const std::string folder = !options.folder.empty() ? options.folder
                             : !options.scratch.empty()
                                 ? svtest::NewRunFolder(options.scratch + "-" + backEnd_.name)
                                 : "";
  if (!folder.empty()) {
    std::error_code entered;
    std::filesystem::current_path(std::filesystem::u8path(folder), entered);
    ASSERT_FALSE(entered) << folder;
  }
  if (!options.window) return;
  window = OpenTestWindow(options.width, options.height);
  ASSERT_NE(window, VL_NO_WINDOW);
  if (options.open) ASSERT_EQ(OpenDevice(), VL_OK) << backEnd_.name;
}

void EngineDevice::TearDown() {
  // The device goes first because Uninit is still given the window.
  CloseDevice();
  if (window != VL_NO_WINDOW) CloseTestWindow(window);
  window = VL_NO_WINDOW;
}

uint32_t EngineDevice::OpenDevice(uint16_t bits) {
  const uint32_t result =
      gfx.Init(window, Mode(), static_cast<uint16_t>(options.width),
               static_cast<uint16_t>(options.height), bits, 0, options.fullScreen);
  open_ = true;  // Uninit also undoes what a failed Init left
  if (result == VL_OK) {
    // SetProjection leaves the projection stack selected; Resize reapplies it and selects the
    // model-view stack, which RenderBegin then pushes.
    gfx.SetProjection(options.width, options.height, options.nearPlane, options.farPlane);
    gfx.Resize(options.width, options.height);
  }
  return result;
}

void EngineDevice::CloseDevice() {
  // The flag makes a second call harmless, so a test may close the device itself before TearDown
  // does.
  if (open_) gfx.Uninit(window);
  open_ = false;
}

// Turns a distance into a signed coordinate for the current back end: 5 becomes -5 or 5 according
// to kAheadSign.
float EngineDevice::Ahead(float d) const { return Expected(kAheadSign) * d; }

void EngineDevice::BeginFrame(Rgb clear) {
  gfx.Resize(options.width,
             options.height);  // the model-view stack selected, with the perspective projection
  gfx.SetClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, 1.0f);
  gfx.RenderBegin();
}

Frame EngineDevice::ReadFrame() {
  Frame frame;
  frame.width = options.width;
  frame.height = options.height;
  // EXPECT rather than ASSERT, since a function returning a value cannot use ASSERT; a failed read
  // is reported and the frame is still returned.
  EXPECT_TRUE(svtest::ReadFrame(vlEngine.device, options.width, options.height, frame.pixels))
      << "frame not readable";
  return frame;
}

void EngineDevice::EndFrame() { gfx.RenderFinish(); }

// The device releases the textures made on it when it closes; the objects only drop their
// handles so that nothing points at a released texture afterwards.
void ReleaseTextures(CVL_TEXTURE* textures, int count) {
  for (int i = 0; i < count; ++i) textures[i].d3dTexture = nullptr;
}

uint32_t MakeTexture(CVL_TEXTURE& texture, const Texels& texels, bool smooth) {
  // Create may reorder the bytes in place (Direct3D 9) and the texture keeps no copy.
  std::vector<unsigned char> bytes = texels.bytes;
  return texture.Create(bytes.data(), texels.width, texels.height, smooth);
}

std::string WriteImage(const char* name, const Texels& texels) {
  const std::string path = svtest::RunPath(name);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  EXPECT_NE(file, nullptr) << path;
  if (!file) return path;
  // The file is a 4-byte tag, width and height as 32-bit values in the machine's byte order, then
  // the texels. A 2 x 2 image takes 4 + 8 + 16 = 28 bytes.
  const uint32_t size[2] = {texels.width, texels.height};
  std::fwrite("RGBA", 1, 4, file);
  std::fwrite(size, 4, 2, file);
  std::fwrite(texels.bytes.data(), 1, texels.bytes.size(), file);
  std::fclose(file);
  return path;
}

// Points of OpenGL: unlit, untextured, white.
void DrawPoint(float x, float y, float z, float size) {
  if (vlEngine.device) {
    D3DDrawWhitePoint(x, y, z, size);
    return;
  }
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glPointSize(size);
  glColor3f(1, 1, 1);
  glBegin(GL_POINTS);
  glVertex3f(x, y, z);
  glEnd();
}

// Issues OpenGL calls only, and leaves texturing off and the colour white for whatever is drawn
// next.
void DrawScreenQuad2D(float left, float top, float right, float bottom) {
  glDisable(GL_TEXTURE_2D);
  glColor3f(1, 1, 1);
  glBegin(GL_QUADS);
  glVertex2f(left, top);  // counter-clockwise as seen on the screen (y grows downward)
  glVertex2f(left, bottom);
  glVertex2f(right, bottom);
  glVertex2f(right, top);
  glEnd();
}

GLint StackDepth(GLenum which) {
  GLint depth = 0;
  glGetIntegerv(which, &depth);
  return depth;
}

unsigned GLSamplesDrawn(const std::function<void()>& draw) {
  using GenQueries = void(APIENTRY*)(GLsizei, GLuint*);
  using QueryOp = void(APIENTRY*)(GLenum, GLuint);
  using EndQuery = void(APIENTRY*)(GLenum);
  using QueryResult = void(APIENTRY*)(GLuint, GLenum, GLuint*);
  using DeleteQueries = void(APIENTRY*)(GLsizei, const GLuint*);
  // Query functions are newer than the OpenGL 1.1 that Windows exports directly, so they are
  // looked up at run time.
  auto gen = reinterpret_cast<GenQueries>(GLEntryPoint("glGenQueries"));
  auto begin = reinterpret_cast<QueryOp>(GLEntryPoint("glBeginQuery"));
  auto end = reinterpret_cast<EndQuery>(GLEntryPoint("glEndQuery"));
  auto result = reinterpret_cast<QueryResult>(GLEntryPoint("glGetQueryObjectuiv"));
  auto release = reinterpret_cast<DeleteQueries>(GLEntryPoint("glDeleteQueries"));
  if (!gen || !begin || !end || !result || !release) {
    // Here draw is never called, and the returned 0 comes with a recorded test failure.
    ADD_FAILURE() << "no occlusion queries";
    return 0;
  }
  const GLenum kSamplesPassed = 0x8914, kQueryResult = 0x8866;
  GLuint query = 0, samples = 0;
  gen(1, &query);
  begin(kSamplesPassed, query);
  draw();
  end(kSamplesPassed);
  // Asking for the result waits until the GPU has finished counting, so samples is final before
  // the query is deleted.
  result(query, kQueryResult, &samples);
  release(1, &query);
  return samples;
}
