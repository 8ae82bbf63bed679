// What each drawable leaves to nobody else: drawn after every render, stage and sampler state
// was set to a hostile value (the GL equivalents on OpenGL), it reads back the same pixels as on
// a device in the state it starts with. And what the engine's handles guarantee: a copy of a
// released texture never draws the texture that took its name or address since; with both
// back-end bits every drawable follows the back end that opened.
#include "device_test.h"
#include "sv_frame_readback.h"
#include "sv_test_paths.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <d3d9.h>

#include <cstdio>
#include <functional>

namespace {

// Runs three groups of device tests on the DeviceTest fixture, each judging a drawable by the
// pixels read back from the open frame. PoisonedState saves the state of the newly opened device,
// then draws each case twice, fresh and after a poison function, and compares the two frames. A
// table of function pointers, picked by the test's back end, supplies the save, restore, drop and
// poison steps, so the test bodies stay the same for both. StaleCopies draws a sprite copy whose
// texture was released and its name or address taken again. BothBackEndBits opens with both mode
// bits and expects OpenGL. The helpers reach the device through the engine's global, so it must be
// open first.
const Rgb kBlack{0, 0, 0};

// ---- hostile state -----------------------------------------------------------------------------

void PoisonDirect3D() {
  // Several of these values hide a drawing on their own (depth and alpha tests that never pass, a
  // zero colour write mask), so a drawable that forgets to set just one of them already loses its
  // pixels.
  IDirect3DDevice9* d = vlEngine.device;
  const float one = 1.0f, zero = 0.0f;
  // SetRenderState takes a DWORD even for float states, so the float's bits are passed unchanged:
  // 1.0f goes in as 0x3F800000, where a plain conversion would give the integer 1.
  const DWORD oneBits = *reinterpret_cast<const DWORD*>(&one);
  const DWORD zeroBits = *reinterpret_cast<const DWORD*>(&zero);
  const struct {
    D3DRENDERSTATETYPE state;
    DWORD value;
  } render[] = {
      {D3DRS_FILLMODE, D3DFILL_WIREFRAME},
      {D3DRS_SHADEMODE, D3DSHADE_FLAT},
      {D3DRS_CULLMODE, D3DCULL_CW},
      {D3DRS_ZENABLE, D3DZB_TRUE},
      {D3DRS_ZWRITEENABLE, FALSE},
      {D3DRS_ZFUNC, D3DCMP_NEVER},
      {D3DRS_ALPHATESTENABLE, TRUE},
      {D3DRS_ALPHAFUNC, D3DCMP_NEVER},
      {D3DRS_ALPHABLENDENABLE, TRUE},
      {D3DRS_SRCBLEND, D3DBLEND_ZERO},
      {D3DRS_DESTBLEND, D3DBLEND_ZERO},
      {D3DRS_BLENDOP, D3DBLENDOP_REVSUBTRACT},
      {D3DRS_SEPARATEALPHABLENDENABLE, TRUE},
      {D3DRS_COLORWRITEENABLE, 0},
      {D3DRS_LIGHTING, TRUE},
      {D3DRS_SPECULARENABLE, TRUE},
      {D3DRS_COLORVERTEX, FALSE},
      {D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL},
      {D3DRS_FOGENABLE, TRUE},
      {D3DRS_FOGCOLOR, 0xFFFF0000},
      {D3DRS_FOGTABLEMODE, D3DFOG_LINEAR},
      {D3DRS_FOGSTART, zeroBits},
      {D3DRS_FOGEND, oneBits},
      {D3DRS_STENCILENABLE, TRUE},
      {D3DRS_STENCILFUNC, D3DCMP_NEVER},
      {D3DRS_CLIPPLANEENABLE, D3DCLIPPLANE0},
      {D3DRS_SCISSORTESTENABLE, TRUE},
      {D3DRS_SRGBWRITEENABLE, TRUE},
      {D3DRS_WRAP0, D3DWRAP_U | D3DWRAP_V},
      {D3DRS_POINTSPRITEENABLE, TRUE},
      {D3DRS_POINTSCALEENABLE, TRUE},
      {D3DRS_POINTSIZE, oneBits},
      {D3DRS_TEXTUREFACTOR, 0xFF00FF00},
  };
  for (const auto& r : render) d->SetRenderState(r.state, r.value);
  // A point is kept where ax + by + cz + dw is not negative. With (0, 0, 0, -1) and w = 1 the sum
  // is -1 everywhere, so the plane cuts away all geometry while it is enabled.
  const float cutAll[4] = {0.0f, 0.0f, 0.0f, -1.0f};
  d->SetClipPlane(0, cutAll);
  const RECT corner = {0, 0, 1, 1};
  d->SetScissorRect(&corner);
  // TEXCOORDINDEX 1 makes stage 0 read the second coordinate set, and RESULTARG sends its result
  // to the temporary register, so a drawable has to set these as well as the colour and alpha
  // operations.
  const struct {
    DWORD stage;
    D3DTEXTURESTAGESTATETYPE state;
    DWORD value;
  } stage[] = {
      {0, D3DTSS_COLOROP, D3DTOP_SUBTRACT},  {0, D3DTSS_COLORARG1, D3DTA_TFACTOR},
      {0, D3DTSS_COLORARG2, D3DTA_SPECULAR}, {0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1},
      {0, D3DTSS_ALPHAARG1, D3DTA_TFACTOR},  {0, D3DTSS_TEXCOORDINDEX, 1},
      {0, D3DTSS_RESULTARG, D3DTA_TEMP},     {1, D3DTSS_COLOROP, D3DTOP_ADD},
      {1, D3DTSS_COLORARG1, D3DTA_TFACTOR},  {1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1},
  };
  for (const auto& s : stage) d->SetTextureStageState(s.stage, s.state, s.value);
  // Border addressing with a red border and linear filtering show up at the edges of a texture and
  // between its texels, where a drawable that sets only its stage states would differ.
  const struct {
    D3DSAMPLERSTATETYPE state;
    DWORD value;
  } sampler[] = {
      {D3DSAMP_ADDRESSU, D3DTADDRESS_BORDER},
      {D3DSAMP_ADDRESSV, D3DTADDRESS_BORDER},
      {D3DSAMP_BORDERCOLOR, 0xFFFF0000},
      {D3DSAMP_MINFILTER, D3DTEXF_LINEAR},
      {D3DSAMP_MAGFILTER, D3DTEXF_LINEAR},
      {D3DSAMP_MIPFILTER, D3DTEXF_LINEAR},
      {D3DSAMP_SRGBTEXTURE, TRUE},
      {D3DSAMP_MIPMAPLODBIAS, oneBits},
  };
  for (const auto& s : sampler) d->SetSamplerState(0, s.state, s.value);
}

// The OpenGL counterpart, which needs the context to be current. Culling both faces and the empty
// stipple stop polygons only; points are stopped by the depth, alpha, stencil and scissor tests
// and by the colour mask.
void PoisonOpenGL() {
  for (GLenum on :
       {GL_CULL_FACE, GL_ALPHA_TEST, GL_STENCIL_TEST, GL_SCISSOR_TEST, GL_FOG, GL_LIGHTING,
        GL_COLOR_MATERIAL, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_1D, GL_COLOR_LOGIC_OP,
        GL_POLYGON_STIPPLE, GL_POINT_SMOOTH, GL_DEPTH_TEST, GL_BLEND})
    glEnable(on);
  glDisable(GL_TEXTURE_2D);
  glCullFace(GL_FRONT_AND_BACK);
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  glAlphaFunc(GL_NEVER, 0.0f);
  glStencilFunc(GL_NEVER, 0, 0);
  glScissor(0, 0, 1, 1);
  const GLfloat red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
  glFogfv(GL_FOG_COLOR, red);
  glFogi(GL_FOG_MODE, GL_LINEAR);
  glFogf(GL_FOG_START, 0.0f);
  glFogf(GL_FOG_END, 1.0f);
  glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
  glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
  // With logic operations enabled, GL_CLEAR writes zero whatever the fragment's colour, and it
  // takes the place of blending.
  glLogicOp(GL_CLEAR);
  // The stipple is a 32 x 32 bit mask, hence 128 bytes; with all bits zero no fragment of a filled
  // polygon passes.
  const GLubyte noStipple[128] = {};
  glPolygonStipple(noStipple);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glDepthFunc(GL_NEVER);
  glDepthMask(GL_FALSE);
  glBlendFunc(GL_ZERO, GL_ZERO);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD);
  glShadeModel(GL_FLAT);
  glColor4f(0.0f, 0.0f, 0.0f, 0.0f);
  glTexCoord2f(0.7f, 0.7f);
  // The point parameters are extension functions, so their addresses are asked of the current
  // context at run time. If one is missing, the assertion leaves this function only: the test is
  // marked failed, but the caller goes on to draw its frame.
  auto parameterfv = reinterpret_cast<PFNGLPOINTPARAMETERFVARBPROC>(
      reinterpret_cast<void*>(wglGetProcAddress("glPointParameterfvARB")));
  auto parameterf = reinterpret_cast<PFNGLPOINTPARAMETERFARBPROC>(
      reinterpret_cast<void*>(wglGetProcAddress("glPointParameterfARB")));
  ASSERT_NE(parameterfv, nullptr);
  ASSERT_NE(parameterf, nullptr);
  // Point size is divided by the square root of a + b*d + c*d*d. With (0, 0, 1) that is the
  // distance itself, so a 60 pixel point at distance 60 shrinks to 1 pixel.
  const GLfloat shrink[3] = {0.0f, 0.0f, 1.0f};
  parameterfv(GL_POINT_DISTANCE_ATTENUATION_ARB, shrink);
  parameterf(GL_POINT_SIZE_MAX_ARB, 2.0f);
  glTexEnvf(GL_POINT_SPRITE_ARB, GL_COORD_REPLACE_ARB, 1.0f);
}

// The device's state as it starts, kept to go back to before each drawable's first frame.
IDirect3DStateBlock9* freshDirect3D = nullptr;

// The saved state is an entry on the context's attribute stack, so there is no object to hold
// here.
void KeepOpenGL() { glPushAttrib(GL_ALL_ATTRIB_BITS); }
// Popping restores the saved state but also uses up the entry, so it is pushed again at once for
// the next case. Each call therefore leaves the stack as deep as it found it.
void BackToOpenGL() {
  glPopAttrib();
  glPushAttrib(GL_ALL_ATTRIB_BITS);
}
// Present so that the table has a function to call for both back ends; OpenGL has no separate
// object to release.
void DropOpenGL() {}
// A state block of type D3DSBT_ALL captures the current values when it is created, so this must
// run before anything draws or poisons the device.
void KeepDirect3D() {
  ASSERT_EQ(vlEngine.device->CreateStateBlock(D3DSBT_ALL, &freshDirect3D), D3D_OK);
}
// Applying the block does not use it up, so it serves every case without being captured again.
void BackToDirect3D() { freshDirect3D->Apply(); }
// The block holds a reference to the device and must go before the device closes. The null check
// matters because TearDown also runs after a SetUp that failed before the block was made; clearing
// the pointer keeps the next test from seeing a released block.
void DropDirect3D() {
  if (freshDirect3D) freshDirect3D->Release();
  freshDirect3D = nullptr;
}

// What the shared test needs from a back end. The calls go keep once, backToFresh before each
// case, poison inside the second frame, and drop at the end.
struct HostileState {
  void (*keep)(), (*backToFresh)(), (*drop)(), (*poison)();
  float pointSize;  // the stars' points at the distance drawn
};
const PerBackEnd<HostileState> kHostileState = {
    /*OpenGL*/ {KeepOpenGL, BackToOpenGL, DropOpenGL, PoisonOpenGL, 60.0f},
    /*Direct3D 9*/ {KeepDirect3D, BackToDirect3D, DropDirect3D, PoisonDirect3D, 80.0f},
};

// ---- the drawables -----------------------------------------------------------------------------

class PoisonedState : public DeviceTest {
 protected:
  // The state is kept before any drawable loads, so that loading cannot alter what counts as
  // fresh. A failed assertion returns only from the function it stands in, hence the checks after
  // the base SetUp and after keep.
  void SetUp() override {
    DeviceTest::SetUp();
    if (HasFatalFailure()) return;
    hostile.keep();
    if (HasFatalFailure()) return;
    ASSERT_EQ(box.LoadFromXML(WriteSky("state_box", 100, {200, 40, 40}, 255).c_str()), VL_OK);
    ASSERT_EQ(layer.LoadFromXML(WriteSky("state_layer", 90, {40, 40, 200}, 128).c_str()), VL_OK);
    Texels star(16, 16, {255, 255, 255});
    star.Fill(4, 4, 8, 8, {255, 220, 120});
    particle.size = hostile.pointSize;
    particle.color[0] = 0.9f, particle.color[1] = 0.8f, particle.color[2] = 0.6f;
    particle.color[3] = 1.0f;
    ASSERT_EQ(particle.Create(WriteImage("state_star.rga", star).c_str()), VL_OK);
    // The half-transparent blue corner makes the sprite's result depend on blending, and the two
    // colours make it depend on the texture coordinates.
    Texels logo(64, 32, {250, 200, 10}, 255);
    logo.Fill(0, 0, 16, 16, {10, 20, 250}, 128);
    ASSERT_EQ(sprite.LoadFromFile(WriteImage("state_logo.rga", logo).c_str()), VL_OK);
  }
  // Drops the saved state first, while the device is still open.
  void TearDown() override {
    hostile.drop();
    DeviceTest::TearDown();
  }

  // Writes one face image and a sky description that uses it for all six planes, and returns the
  // description's path. The near-white quarter makes a change of texture coordinates visible,
  // which a plain face would hide. Failures are reported with EXPECT because ASSERT cannot be used
  // in a function that returns a value.
  std::string WriteSky(const char* name, float distance, Rgb colour, int alpha) {
    Texels face(16, 16, colour, alpha);
    face.Fill(0, 0, 8, 8, {250, 250, 250}, alpha);
    const std::string image = WriteImage((std::string(name) + ".rga").c_str(), face);
    const std::string path = svtest::RunPath(std::string(name) + ".xml");
    std::FILE* file = std::fopen(path.c_str(), "w");
    EXPECT_NE(file, nullptr);
    if (!file) return path;
    std::fprintf(file, "<Sky>\n<Desc type=\"Box\" distance=\"%g\"/>\n", distance);
    for (const char* plane : {"Front", "Back", "Left", "Right", "Top", "Bottom"})
      std::fprintf(file, "<%sPlane texture=\"%s\"/>\n", plane, image.c_str());
    std::fprintf(file, "</Sky>\n");
    std::fclose(file);
    return path;
  }

  // One frame of `draw`, with the state poisoned first when asked.
  Frame DrawFrame(const std::function<void()>& draw, bool poison) {
    // The clear comes before the poison, since the colour mask and the scissor would also limit a
    // clear. The camera is applied after it, as part of what draws the scene, and the frame is
    // read while still open.
    BeginFrame({0, 30, 0});
    if (poison) hostile.poison();
    camera.Apply();
    draw();
    const Frame frame = ReadFrame();
    EndFrame();
    return frame;
  }

  // Refers to the entry in the namespace-level table, which outlives the fixture; the base class
  // already knows its back end when this is initialised.
  const HostileState& hostile = Expected(kHostileState);
  CVL_SKY box, layer;
  CVL_PARTICLE particle;
  CVL_SPRITE sprite;
  CVL_CAMERA camera;  // at the origin, looking straight ahead
};

// Each case's fresh frame is the reference for its own poisoned frame, so no expected picture is
// stored and the back ends may differ from each other.
TEST_P(PoisonedState, EveryDrawableSetsTheStateItDrawsWith) {
  const float d = Ahead(60.0f);
  const struct {
    const char* name;
    std::function<void()> draw;
  } cases[] = {
      {"sky box", [&] { EXPECT_EQ(box.Render(camera, false), VL_OK); }},
      {"blended layer",
       [&] {
         EXPECT_EQ(box.Render(camera, false), VL_OK);
         EXPECT_EQ(layer.Render(camera, true), VL_OK);
       }},
      {"point batch",
       [&] {
         EXPECT_EQ(particle.RenderMassBegin(), VL_OK);
         // Five points in a row at x = -10, -5, 0, 5 and 10, all at the same depth.
         for (int i = 0; i < 5; ++i) EXPECT_EQ(particle.RenderMass(-10.0f + 5 * i, 3, d), VL_OK);
         EXPECT_EQ(particle.RenderMassFinish(), VL_OK);
       }},
      {"single point", [&] { EXPECT_EQ(particle.Render(4, -4, d), VL_OK); }},
      {"sprite", [&] { EXPECT_EQ(sprite.Render(100, 80, 0, 0), VL_OK); }},
      {"sprite part, turned",
       [&] {
         EXPECT_EQ(sprite.Render(300, 200, 30, 0, RECT{8, 0, 40, 24}), VL_OK);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Undoes both the poison and whatever the previous case's drawable left set.
    hostile.backToFresh();
    const Frame expected = DrawFrame(c.draw, false);
    const Frame poisoned = DrawFrame(c.draw, true);
    int lit = 0, differing = 0;
    for (size_t i = 0; i < expected.pixels.size(); ++i) {
      // Counts pixels that differ from the clear colour, so that two equally empty frames cannot
      // pass as a match.
      lit += expected.pixels[i] != Rgb{0, 30, 0};
      // The count goes up only when the pixels differ, and only the first difference is printed.
      // The index turns back into a position by width: 1290 is (10, 2), as 2 * 640 + 10.
      if (expected.pixels[i] != poisoned.pixels[i] && differing++ == 0)
        ADD_FAILURE() << "first difference at (" << i % kWidth << ", " << i / kWidth
                      << "): " << expected.pixels[i] << " on a fresh device, " << poisoned.pixels[i]
                      << " after the hostile state";
    }
    EXPECT_GT(lit, 20) << "the drawable drew nothing to compare";
    EXPECT_EQ(differing, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(BackEnds, PoisonedState, DEVICE_BACKENDS);

// ---- checked handles ---------------------------------------------------------------------------

using StaleCopies = DeviceTest;

// A new texture made where the copy's released one was: OpenGL under its name (returned, for the
// test to delete), Direct3D 9 at its address (textures are made until one takes it).
GLuint GreenUnderTheName(const CVL_SPRITE& copy, CVL_SPRITE&, const Texels& green) {
  // Binding a released name creates a texture under it again, so the copy's old name now means the
  // green one.
  const GLuint taken = copy.texture.glTexture;
  EXPECT_FALSE(glIsTexture(taken)) << "the red texture's name was not released";
  glBindTexture(GL_TEXTURE_2D, taken);
  // The default minifying filter expects mipmaps. With level 0 alone the texture would be
  // incomplete and could not be sampled, and the test would pass without proving anything.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 32, 32, 0, GL_RGBA, GL_UNSIGNED_BYTE, green.bytes.data());
  return taken;
}
GLuint GreenAtTheAddress(const CVL_SPRITE& copy, CVL_SPRITE& original, const Texels& green) {
  CVL_TEXTURE others[32];
  // Only pointer values are compared; the released texture is never followed. The replacement made
  // by the test may already have taken the address, and then no further textures are needed.
  bool reused = original.texture.d3dTexture == copy.texture.d3dTexture;
  // The textures made so far stay in the array, so each new one has to find another place until
  // the old address comes up.
  for (int i = 0; i < 32 && !reused; ++i) {
    EXPECT_EQ(MakeTexture(others[i], green), VL_OK);
    reused = others[i].d3dTexture == copy.texture.d3dTexture;
  }
  EXPECT_TRUE(reused) << "no new texture took the released one's address";
  return 0;
}

// How a back end brings about the reuse, and what Render then returns: success on OpenGL, an error
// on Direct3D 9.
struct StaleDraw {
  GLuint (*reuse)(const CVL_SPRITE& copy, CVL_SPRITE& original, const Texels& green);
  uint32_t result;  // of drawing the copy: OpenGL draws it bound to no texture
};
const PerBackEnd<StaleDraw> kStaleDraw = {{GreenUnderTheName, VL_OK},
                                          {GreenAtTheAddress, VL_ERR_SPRITE_NO_TEXTURE}};

// The texture a copy shares is replaced, and a new one takes the old one's address (Direct3D)
// or name (OpenGL). The copy draws nothing of it.
TEST_P(StaleCopies, AReleasedTextureReachedThroughAReusedAddressDrawsNothingOfTheNewOne) {
  CVL_SPRITE original;
  ASSERT_EQ(MakeTexture(original.texture, Texels(32, 32, {250, 0, 0})), VL_OK);
  ASSERT_EQ(original.Create(32, 32, 1, 0), VL_OK);
  // Taken while the red texture is alive, so the copy keeps the handle that the next MakeTexture
  // on the original makes stale.
  const CVL_SPRITE copy = original;
  Texels green(32, 32, {0, 250, 0});
  ASSERT_EQ(MakeTexture(original.texture, green), VL_OK);  // releases the red one
  const GLuint taken = Expected(kStaleDraw).reuse(copy, original, green);
  // Stops here if the name or address was not reused, since the draw below would then say nothing
  // about stale handles.
  ASSERT_FALSE(HasFailure());
  BeginFrame();
  CVL_SPRITE stale = copy;
  EXPECT_EQ(stale.Render(200, 200, 0, 0), Expected(kStaleDraw).result);
  const Frame frame = ReadFrame();
  EndFrame();
  // (216, 216) is the middle of a 32 pixel sprite drawn from (200, 200).
  EXPECT_NE(frame.At(216, 216), (Rgb{0, 250, 0})) << "the copy drew the new texture";
  // Only the OpenGL helper returns a name; it was made directly, not through an engine object, so
  // the test deletes it.
  if (taken) glDeleteTextures(1, &taken);
}

INSTANTIATE_TEST_SUITE_P(BackEnds, StaleCopies, DEVICE_BACKENDS);

// ---- both back-end bits ------------------------------------------------------------------------

// The device opens on OpenGL; every drawable draws there (a sprite part went to Direct3D 9).
class BothBackEndBits : public DeviceTest {};

TEST_P(BothBackEndBits, EveryDrawableDrawsOnTheBackEndThatOpened) {
  ASSERT_NE(vlEngine.hglrc, nullptr);
  ASSERT_EQ(vlEngine.device, nullptr);
  CVL_SPRITE sprite;  // constructing it resets the mode word: the open back end stays
  ASSERT_EQ(MakeTexture(sprite.texture, Texels(32, 32, {250, 200, 10})), VL_OK);
  ASSERT_EQ(sprite.Create(32, 32, 1, 0), VL_OK);
  // A display list under the sprite's base shows that Create prepared it for OpenGL.
  EXPECT_TRUE(glIsList(sprite.listBase));
  CVL_PARTICLE particle;
  particle.size = 60.0f;
  particle.color[0] = particle.color[1] = particle.color[2] = particle.color[3] = 1.0f;
  ASSERT_EQ(particle.Create(WriteImage("both_star.rga", Texels(8, 8, {255, 255, 255})).c_str()),
            VL_OK);
  CVL_CAMERA camera;
  BeginFrame();
  camera.Apply();
  EXPECT_EQ(particle.RenderMassBegin(), VL_OK);
  EXPECT_EQ(particle.RenderMass(0, 0, -60.0f), VL_OK);  // OpenGL looks along -z
  EXPECT_EQ(particle.RenderMassFinish(), VL_OK);
  EXPECT_EQ(sprite.Render(20, 20, 0, 0), VL_OK);
  EXPECT_EQ(sprite.Render(100, 20, 0, 0, RECT{0, 0, 16, 16}), VL_OK);
  std::vector<uint8_t> rgb;
  ASSERT_TRUE(svtest::ReadGlFrame(kWidth, kHeight, rgb));
  EndFrame();
  // Three bytes per pixel, rows from the top: (30, 30) starts at byte (30 * 640 + 30) * 3 = 57690.
  auto at = [&](int x, int y) {
    const uint8_t* p = &rgb[(size_t(y) * kWidth + x) * 3];
    return Rgb{p[0], p[1], p[2]};
  };
  EXPECT_EQ(at(30, 30), (Rgb{250, 200, 10})) << "sprite";
  EXPECT_EQ(at(108, 28), (Rgb{250, 200, 10})) << "sprite part";
  // The point lies straight ahead of the camera, so it covers the centre of the window.
  EXPECT_NE(at(kWidth / 2, kHeight / 2), kBlack) << "points";
}

// One instance only, with its own name, because this combined mode word is not an entry of the
// usual back-end lists.
INSTANTIATE_TEST_SUITE_P(OpenGLAndDirect3D9, BothBackEndBits,
                         ::testing::Values(DeviceBackEnd{VL_MODE_OPENGL | VL_MODE_D3D9,
                                                         "BothBits"}),
                         BackEndName);

}  // namespace
