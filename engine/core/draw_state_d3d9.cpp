// draw_state_d3d9.cpp - the device state that every drawing of the Direct3D 9 back end starts
// from. Each drawable calls it first and then sets its own part, so that nothing it draws
// depends on what another drawable, a test or a Reset left behind.
#include "gfx_d3d9.h"

#include <d3d9.h>

namespace {

struct RenderState {
  D3DRENDERSTATETYPE state;
  DWORD value;
};

// The device's own defaults except lighting (off: the engine's vertices carry their colour) and
// culling (off, as Init and SetProjection set it); stage 0 modulates the texture with the
// vertex colour, which draws an uncoloured vertex as the texture alone.
constexpr RenderState kRenderStates[] = {
    {D3DRS_FILLMODE, D3DFILL_SOLID},
    {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
    {D3DRS_CULLMODE, D3DCULL_NONE},
    {D3DRS_ZENABLE, D3DZB_TRUE},
    {D3DRS_ZWRITEENABLE, TRUE},
    {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
    {D3DRS_DEPTHBIAS, 0},
    {D3DRS_SLOPESCALEDEPTHBIAS, 0},
    {D3DRS_ALPHATESTENABLE, FALSE},
    {D3DRS_ALPHABLENDENABLE, FALSE},
    {D3DRS_SRCBLEND, D3DBLEND_ONE},
    {D3DRS_DESTBLEND, D3DBLEND_ZERO},
    {D3DRS_BLENDOP, D3DBLENDOP_ADD},
    {D3DRS_SEPARATEALPHABLENDENABLE, FALSE},
    {D3DRS_COLORWRITEENABLE, 0xF},
    {D3DRS_LIGHTING, FALSE},
    {D3DRS_SPECULARENABLE, FALSE},
    {D3DRS_COLORVERTEX, TRUE},
    {D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1},
    {D3DRS_VERTEXBLEND, D3DVBF_DISABLE},
    {D3DRS_INDEXEDVERTEXBLENDENABLE, FALSE},
    {D3DRS_FOGENABLE, FALSE},
    {D3DRS_RANGEFOGENABLE, FALSE},
    {D3DRS_STENCILENABLE, FALSE},
    {D3DRS_TWOSIDEDSTENCILMODE, FALSE},
    {D3DRS_CLIPPING, TRUE},
    {D3DRS_CLIPPLANEENABLE, 0},
    {D3DRS_SCISSORTESTENABLE, FALSE},
    {D3DRS_DITHERENABLE, FALSE},
    {D3DRS_SRGBWRITEENABLE, FALSE},
    {D3DRS_WRAP0, 0},
    {D3DRS_POINTSPRITEENABLE, FALSE},
    {D3DRS_POINTSCALEENABLE, FALSE},
};

struct StageState {
  D3DTEXTURESTAGESTATETYPE state;
  DWORD value;
};

constexpr StageState kStage0[] = {
    {D3DTSS_COLOROP, D3DTOP_MODULATE}, {D3DTSS_COLORARG1, D3DTA_TEXTURE},
    {D3DTSS_COLORARG2, D3DTA_DIFFUSE}, {D3DTSS_ALPHAOP, D3DTOP_MODULATE},
    {D3DTSS_ALPHAARG1, D3DTA_TEXTURE}, {D3DTSS_ALPHAARG2, D3DTA_DIFFUSE},
    {D3DTSS_TEXCOORDINDEX, 0},         {D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE},
    {D3DTSS_RESULTARG, D3DTA_CURRENT},
};

struct SamplerState {
  D3DSAMPLERSTATETYPE state;
  DWORD value;
};

// The filter is the texture's own: Bind sets it.
constexpr SamplerState kSampler0[] = {
    {D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP},
    {D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP},
    {D3DSAMP_ADDRESSW, D3DTADDRESS_WRAP},
    {D3DSAMP_MIPFILTER, D3DTEXF_NONE},
    {D3DSAMP_MAXMIPLEVEL, 0},
    {D3DSAMP_MIPMAPLODBIAS, 0},
    {D3DSAMP_SRGBTEXTURE, 0},
};

// The common value of a render state, from the table above.
DWORD CommonValue(D3DRENDERSTATETYPE state) {
  for (const RenderState& r : kRenderStates)
    if (r.state == state) return r.value;
  return 0;
}

}  // namespace

void gfx_d3d9::SetDeviceState() {
  vlEngine.device->SetRenderState(D3DRS_CULLMODE, CommonValue(D3DRS_CULLMODE));
}

void gfx_d3d9::Set2DState() {
  vlEngine.device->SetRenderState(D3DRS_LIGHTING, CommonValue(D3DRS_LIGHTING));
}

void gfx_d3d9::RestoreCommonStates(std::initializer_list<D3DRENDERSTATETYPE> states) {
  for (const D3DRENDERSTATETYPE state : states)
    vlEngine.device->SetRenderState(state, CommonValue(state));
}

void gfx_d3d9::SetCommonDrawState() {
  IDirect3DDevice9* device = vlEngine.device;
  device->SetVertexShader(nullptr);
  device->SetPixelShader(nullptr);
  for (const RenderState& r : kRenderStates) device->SetRenderState(r.state, r.value);
  for (const StageState& s : kStage0) device->SetTextureStageState(0, s.state, s.value);
  device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  for (const SamplerState& s : kSampler0) device->SetSamplerState(0, s.state, s.value);
}
