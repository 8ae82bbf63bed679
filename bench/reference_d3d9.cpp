// reference_d3d9.cpp - the reference frame on Direct3D 9: dynamic textures in the default pool
// filled by one lock, the sky faces as triangle fans, point sprites from a user-memory list, the
// logo through ID3DXSprite.
#include <d3d9.h>
#include <d3dx9.h>

#include <cstring>

#include "reference_backend.h"
#include "sv_d3d9_present.h"

namespace reference_d3d9 {

namespace {

// Draws the reference scene with one Direct3D 9 device, held in these file-wide variables, so only
// one can be open at a time. Open creates the device, then the sprite helper and the textures
// copied from the scene's images. Frame draws skies, stars and logo in that order, changing the
// device's render states between them, and Close releases what was made. With an empty scene only
// the device is created, and Frame just clears and presents.
IDirect3D9* d3d = nullptr;
IDirect3DDevice9* device = nullptr;
ID3DXSprite* sprite = nullptr;
int screenW = 0, screenH = 0;
bool empty = false;
int starCount = 0;
struct Sky {
  float distance;
  bool blend;
  IDirect3DTexture9* faces[6];
};
std::vector<Sky> skies;
IDirect3DTexture9* particle = nullptr;
IDirect3DTexture9* logo = nullptr;

struct TexVertex {
  float x, y, z, u, v;
};
struct PointVertex {
  float x, y, z;
  D3DCOLOR colour;
};

// SetRenderState takes a DWORD, so float states are passed as their bit pattern: 1.0f goes in as
// 0x3F800000, where a cast would give 1.
DWORD FloatBits(float f) {
  DWORD d;
  std::memcpy(&d, &f, 4);
  return d;
}

// Makes a one-level texture from tightly packed RGBA rows. Null when creation fails; Open stores
// that as it is and Close skips it.
IDirect3DTexture9* Texture(const RefImage& image) {
  IDirect3DTexture9* texture = nullptr;
  if (FAILED(device->CreateTexture(image.width, image.height, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8,
                                   D3DPOOL_DEFAULT, &texture, nullptr)))
    return nullptr;
  D3DLOCKED_RECT locked;
  if (SUCCEEDED(texture->LockRect(0, &locked, nullptr, 0)) && locked.pBits) {
    for (unsigned y = 0; y < image.height; ++y) {
      const unsigned char* in = &image.rgba[static_cast<size_t>(y) * image.width * 4];
      // Rows are stepped by Pitch, which may be larger than width * 4.
      unsigned char* out = static_cast<unsigned char*>(locked.pBits) + y * locked.Pitch;
      for (unsigned x = 0; x < image.width; ++x) {  // RGBA to BGRA
        // D3DFMT_A8R8G8B8 lies in memory as blue, green, red, alpha, so the pixel 10, 20, 30, 40
        // is written as 30, 20, 10, 40.
        out[x * 4 + 0] = in[x * 4 + 2];
        out[x * 4 + 1] = in[x * 4 + 1];
        out[x * 4 + 2] = in[x * 4 + 0];
        out[x * 4 + 3] = in[x * 4 + 3];
      }
    }
    texture->UnlockRect(0);
  }
  return texture;
}

// Draws one side of a cube centred on the origin, with half-edge d. The corners run bottom-left,
// bottom-right, top-right, top-left as seen from inside, matching uv, whose v is 1 at the bottom.
// The fan makes triangles 0-1-2 and 0-2-3. Texture, view and vertex format must be set before the
// call.
void Face(int face, float d) {
  static const float corners[6][4][3] = {
      {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},      // front
      {{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}},  // back
      {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}},  // left
      {{1, -1, 1}, {1, -1, -1}, {1, 1, -1}, {1, 1, 1}},      // right
      {{-1, 1, 1}, {1, 1, 1}, {1, 1, -1}, {-1, 1, -1}},      // top
      {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}},  // bottom
  };
  static const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  TexVertex v[4];
  for (int c = 0; c < 4; ++c)
    v[c] = {corners[face][c][0] * d, corners[face][c][1] * d, corners[face][c][2] * d, uv[c][0],
            uv[c][1]};
  device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, v, sizeof(TexVertex));
}

}  // namespace

bool Open(HWND window, int width, int height, RefScene& scene) {
  screenW = width;
  screenH = height;
  empty = scene.empty;
  starCount = scene.stars;
  d3d = Direct3DCreate9(D3D_SDK_VERSION);
  if (!d3d) return false;
  // The device the saver opens: the same back buffer, depth and vertex processing, presented
  // at once, paced or not.
  D3DPRESENT_PARAMETERS present = svtest::FullScreenPresentParameters(width, height);
  device = svtest::CreateFullScreenDevice(d3d, window, present);
  if (!device) return false;
  // A clear needs no sprite or textures, so those pointers stay null and Close has to test them.
  if (empty) return true;
  if (FAILED(D3DXCreateSprite(device, &sprite))) return false;
  for (const RefSky& s : scene.skies) {
    Sky sky = {s.distance, s.blend, {}};
    for (int f = 0; f < 6; ++f) sky.faces[f] = Texture(s.faces[f]);
    skies.push_back(sky);
  }
  particle = Texture(scene.particle);
  logo = Texture(scene.logo);
  return true;
}

void Frame(float seconds) {
  // The empty frame is not black, so that it can be seen from outside.
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER,
                empty ? D3DCOLOR_XRGB(32, 48, 64) : 0, 1.0f, 0);
  if (empty) {
    device->Present(nullptr, nullptr, nullptr, nullptr);
    return;
  }
  device->BeginScene();
  D3DXMATRIX projection, view, world;
  D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 4, static_cast<float>(screenW) / screenH, 0.1f,
                             30000.0f);
  device->SetTransform(D3DTS_PROJECTION, &projection);
  D3DXMatrixIdentity(&world);
  device->SetTransform(D3DTS_WORLD, &world);
  device->SetRenderState(D3DRS_LIGHTING, FALSE);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);

  // Sky sets: turned, never nearer; no depth.
  device->SetRenderState(D3DRS_ZENABLE, FALSE);
  device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
  for (size_t k = 0; k < skies.size(); ++k) {
    // Each set turns at a multiple of the first one's speed: after 10 s the first is at 0.35 rad,
    // the second at 0.70. The view only rotates, so the eye stays at the centre of the cube.
    D3DXMatrixRotationY(&view, seconds * 0.035f * static_cast<float>(k + 1));
    device->SetTransform(D3DTS_VIEW, &view);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, skies[k].blend);
    // Takes effect where blending is on: colour times its alpha is added to the sets already
    // drawn. A set without blending covers those before it, so the order of skies matters.
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    for (int f = 0; f < 6; ++f) {
      device->SetTexture(0, skies[k].faces[f]);
      // Half the distance is the half-edge: a set at distance 1000 has its faces 500 units from
      // the eye.
      Face(f, skies[k].distance * 0.5f);
    }
  }

  // Stars: one list of point sprites.
  D3DXMatrixTranslation(&view, 0, 0, 120);
  device->SetTransform(D3DTS_VIEW, &view);
  device->SetRenderState(D3DRS_ZENABLE, TRUE);
  // Depth is tested but not written, so the square of one sprite does not hide stars drawn later
  // behind it.
  device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_DESTALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  device->SetRenderState(D3DRS_POINTSPRITEENABLE, TRUE);
  // With A and B zero and C one, the size in pixels is viewport height * 3.5 / distance: 1024
  // lines at distance 120 give about 30 pixels.
  device->SetRenderState(D3DRS_POINTSCALEENABLE, TRUE);
  device->SetRenderState(D3DRS_POINTSIZE, FloatBits(3.5f));
  device->SetRenderState(D3DRS_POINTSIZE_MIN, FloatBits(1.0f));
  device->SetRenderState(D3DRS_POINTSCALE_A, FloatBits(0.0f));
  device->SetRenderState(D3DRS_POINTSCALE_B, FloatBits(0.0f));
  device->SetRenderState(D3DRS_POINTSCALE_C, FloatBits(1.0f));
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
  device->SetTexture(0, particle);
  device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
  std::vector<PointVertex> points(static_cast<size_t>(starCount));
  for (int i = 0; i < starCount; ++i) {
    float x, y, z;
    StarPosition(i, seconds, x, y, z);
    // The sign of z changes because this view looks along positive z: with the shift of 120, a
    // star at z 20 ends up 100 units ahead of the eye.
    points[i] = {x, y, -z, D3DCOLOR_ARGB(230, 191, 191, 191)};
  }
  // A draw of zero primitives is not a valid call, so an empty list is skipped.
  if (starCount > 0)
    device->DrawPrimitiveUP(D3DPT_POINTLIST, starCount, points.data(), sizeof(PointVertex));
  // Render states stay on the device until changed, so the point and depth-write settings are put
  // back before anything else is drawn.
  device->SetRenderState(D3DRS_POINTSPRITEENABLE, FALSE);
  device->SetRenderState(D3DRS_POINTSCALEENABLE, FALSE);
  device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);

  // Logo: screen pixels, 270 and 180 in from the corner.
  sprite->Begin(D3DXSPRITE_ALPHABLEND);
  // With no centre given, this is where the logo's top-left corner goes: 1010, 844 on a 1280x1024
  // screen.
  const D3DXVECTOR3 at(static_cast<float>(screenW - 270), static_cast<float>(screenH - 180), 0);
  sprite->Draw(logo, nullptr, nullptr, &at, 0xFFFFFFFF);
  sprite->End();
  device->EndScene();
  device->Present(nullptr, nullptr, nullptr, nullptr);
}

// Releases the textures and sprite before the device that made them, and the device before the
// Direct3D object. The null tests cover an empty scene and an Open that stopped halfway; the
// pointers are nulled at the end so that a repeated call releases nothing twice.
void Close(HWND) {
  for (Sky& s : skies)
    for (IDirect3DTexture9* t : s.faces)
      if (t) t->Release();
  skies.clear();
  if (particle) particle->Release();
  if (logo) logo->Release();
  if (sprite) sprite->Release();
  if (device) device->Release();
  if (d3d) d3d->Release();
  particle = logo = nullptr;
  sprite = nullptr;
  device = nullptr;
  d3d = nullptr;
}

}  // namespace reference_d3d9
