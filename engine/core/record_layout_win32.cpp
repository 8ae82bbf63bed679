// record_layout_win32.cpp - the layout of the engine's public records on Windows, where
// programs built against earlier headers read their fields: every offset is fixed. The platform
// types of vl_platform.h are the Win32 types themselves, so nothing may move here; the
// engine-private fields (the pool handles) take what was padding, except the sky's, which had
// none and follows its fields.
#include <cstddef>

#include "VELO.h"

// The records hold objects with a destructor slot; their offsets are still fixed by the ABI.
#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
#endif

// Checks at compile time that the public records keep their 64-bit Windows layout, and generates
// no code. Each record has a run of offset checks closed by one on its size, so a listed field
// that moves, or an addition that enlarges the record, stops the build with the name given in the
// message. CVL_TEXTURE's 40 bytes matter beyond its own block, because the texture fields of the
// particle, sprite and text records each span that much; if it grew, their later offsets would
// fail too.
static_assert(offsetof(SVL_ENGINE, mode) == 0, "SVL_ENGINE::mode");
static_assert(offsetof(SVL_ENGINE, initialised) == 4, "SVL_ENGINE::initialised");
static_assert(offsetof(SVL_ENGINE, screenWidth) == 8, "SVL_ENGINE::screenWidth");
static_assert(offsetof(SVL_ENGINE, screenHeight) == 12, "SVL_ENGINE::screenHeight");
static_assert(offsetof(SVL_ENGINE, nearPlane) == 16, "SVL_ENGINE::nearPlane");
static_assert(offsetof(SVL_ENGINE, farPlane) == 20, "SVL_ENGINE::farPlane");
static_assert(offsetof(SVL_ENGINE, d3d) == 24, "SVL_ENGINE::d3d");
static_assert(offsetof(SVL_ENGINE, device) == 32, "SVL_ENGINE::device");
static_assert(offsetof(SVL_ENGINE, sprite) == 40, "SVL_ENGINE::sprite");
static_assert(offsetof(SVL_ENGINE, desktopMode) == 48, "SVL_ENGINE::desktopMode");
// The step of 156 bytes from desktopMode at 48 is the size of the ANSI DEVMODEA; the wide DEVMODEW
// takes 220 and would push this field to 268.
static_assert(offsetof(SVL_ENGINE, displayMode) == 204, "SVL_ENGINE::displayMode");
static_assert(offsetof(SVL_ENGINE, cullFaceWasOn) == 360, "SVL_ENGINE::cullFaceWasOn");
static_assert(offsetof(SVL_ENGINE, lightingWasOn) == 361, "SVL_ENGINE::lightingWasOn");
// The two one-byte flags end at 362, so two bytes of padding bring this field to a multiple of 4.
static_assert(offsetof(SVL_ENGINE, clearColor) == 364, "SVL_ENGINE::clearColor");
static_assert(offsetof(SVL_ENGINE, hdc) == 384, "SVL_ENGINE::hdc");
static_assert(offsetof(SVL_ENGINE, hglrc) == 392, "SVL_ENGINE::hglrc");
static_assert(offsetof(SVL_ENGINE, shotCounter) == 400, "SVL_ENGINE::shotCounter");
static_assert(offsetof(SVL_ENGINE, imageImporters) == 408, "SVL_ENGINE::imageImporters");
// The two registries take 24 bytes each at the record's end: 408 + 24 = 432 and 432 + 24 = 456, so
// a registry that grows fails here.
static_assert(offsetof(SVL_ENGINE, modelImporters) == 432, "SVL_ENGINE::modelImporters");
static_assert(sizeof(SVL_ENGINE) == 456, "SVL_ENGINE size");

// Bytes 0 to 7 hold the virtual table pointer that the destructor slot brings, which is why the
// first field of these classes starts at 8.
static_assert(offsetof(CVL_TEXTURE, glTexture) == 8, "CVL_TEXTURE::glTexture");
static_assert(offsetof(CVL_TEXTURE, width) == 12, "CVL_TEXTURE::width");
static_assert(offsetof(CVL_TEXTURE, height) == 16, "CVL_TEXTURE::height");
// The height takes bytes 16 to 19 and a pointer needs a multiple of 8, so 20 to 23 can hold a
// four-byte private field without moving pixels.
static_assert(offsetof(CVL_TEXTURE, pixels) == 24, "CVL_TEXTURE::pixels");
static_assert(offsetof(CVL_TEXTURE, d3dTexture) == 32, "CVL_TEXTURE::d3dTexture");
static_assert(sizeof(CVL_TEXTURE) == 40, "CVL_TEXTURE size");

static_assert(offsetof(CVL_PARTICLE, texture) == 8, "CVL_PARTICLE::texture");
static_assert(offsetof(CVL_PARTICLE, maxPointSize) == 48, "CVL_PARTICLE::maxPointSize");
static_assert(offsetof(CVL_PARTICLE, vertexBuffer) == 56, "CVL_PARTICLE::vertexBuffer");
static_assert(offsetof(CVL_PARTICLE, capacity) == 64, "CVL_PARTICLE::capacity");
static_assert(offsetof(CVL_PARTICLE, base) == 68, "CVL_PARTICLE::base");
static_assert(offsetof(CVL_PARTICLE, flush) == 72, "CVL_PARTICLE::flush");
static_assert(offsetof(CVL_PARTICLE, writePointer) == 80, "CVL_PARTICLE::writePointer");
static_assert(offsetof(CVL_PARTICLE, size) == 88, "CVL_PARTICLE::size");
static_assert(offsetof(CVL_PARTICLE, color) == 92, "CVL_PARTICLE::color");
static_assert(sizeof(CVL_PARTICLE) == 112, "CVL_PARTICLE size");

static_assert(offsetof(CVL_SPRITE, texture) == 8, "CVL_SPRITE::texture");
static_assert(offsetof(CVL_SPRITE, frameCount) == 48, "CVL_SPRITE::frameCount");
static_assert(offsetof(CVL_SPRITE, frameWidth) == 52, "CVL_SPRITE::frameWidth");
static_assert(offsetof(CVL_SPRITE, frameHeight) == 56, "CVL_SPRITE::frameHeight");
static_assert(offsetof(CVL_SPRITE, frames) == 64, "CVL_SPRITE::frames");
static_assert(offsetof(CVL_SPRITE, anchorRect) == 72, "CVL_SPRITE::anchorRect");
static_assert(offsetof(CVL_SPRITE, listBase) == 88, "CVL_SPRITE::listBase");
static_assert(sizeof(CVL_SPRITE) == 96, "CVL_SPRITE size");

static_assert(offsetof(CVL_TEXT, texture) == 8, "CVL_TEXT::texture");
static_assert(offsetof(CVL_TEXT, listBase) == 48, "CVL_TEXT::listBase");
static_assert(offsetof(CVL_TEXT, gfx) == 56, "CVL_TEXT::gfx");
static_assert(offsetof(CVL_TEXT, glyphWidth) == 64, "CVL_TEXT::glyphWidth");
// glyphWidth spans 1088 - 64 = 1024 bytes, room for 256 four-byte widths.
static_assert(offsetof(CVL_TEXT, lineHeight) == 1088, "CVL_TEXT::lineHeight");
static_assert(offsetof(CVL_TEXT, glyphs) == 1092, "CVL_TEXT::glyphs");
static_assert(sizeof(CVL_TEXT) == 6216, "CVL_TEXT size");

static_assert(offsetof(CVL_SKY, planes) == 8, "CVL_SKY::planes");
// planes spans 248 - 8 = 240 bytes, six times the 40 of a CVL_TEXTURE.
static_assert(offsetof(CVL_SKY, geometry) == 248, "CVL_SKY::geometry");
static_assert(offsetof(CVL_SKY, distance) == 252, "CVL_SKY::distance");
static_assert(offsetof(CVL_SKY, disp) == 256, "CVL_SKY::disp");
static_assert(offsetof(CVL_SKY, vertexBuffer) == 280, "CVL_SKY::vertexBuffer");
// The sky had no padding: its handle follows the five fields, which keep their offsets.
static_assert(offsetof(CVL_SKY, poolHandle) == 288, "CVL_SKY::poolHandle");
// The handle's four bytes end at 292, and the 8-byte alignment of the pointers rounds the size up
// to 296.
static_assert(sizeof(CVL_SKY) == 296, "CVL_SKY size");

static_assert(offsetof(CVL_WINDOW, name) == 8, "CVL_WINDOW::name");
static_assert(offsetof(CVL_WINDOW, windowClass) == 136, "CVL_WINDOW::windowClass");
// windowClass spans 216 - 136 = 80 bytes, the size of WNDCLASSEX on 64-bit Windows.
static_assert(offsetof(CVL_WINDOW, instance) == 216, "CVL_WINDOW::instance");
static_assert(offsetof(CVL_WINDOW, window) == 224, "CVL_WINDOW::window");
static_assert(sizeof(CVL_WINDOW) == 232, "CVL_WINDOW size");
