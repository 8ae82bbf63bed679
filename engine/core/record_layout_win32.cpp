// record_layout_win32.cpp - the layout of the engine's public records on Windows, where
// programs built against earlier headers read their fields: every offset is fixed. The platform
// types of vl_platform.h are the Win32 types themselves, so nothing may move here.
#include <cstddef>

#include "vl_sprite.h"
#include "vl_texture.h"
#include "vl_window.h"

// The records hold objects with a destructor slot; their offsets are still fixed by the ABI.
#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
#endif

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
static_assert(offsetof(SVL_ENGINE, displayMode) == 204, "SVL_ENGINE::displayMode");
static_assert(offsetof(SVL_ENGINE, cullFaceWasOn) == 360, "SVL_ENGINE::cullFaceWasOn");
static_assert(offsetof(SVL_ENGINE, lightingWasOn) == 361, "SVL_ENGINE::lightingWasOn");
static_assert(offsetof(SVL_ENGINE, clearColor) == 364, "SVL_ENGINE::clearColor");
static_assert(offsetof(SVL_ENGINE, hdc) == 384, "SVL_ENGINE::hdc");
static_assert(offsetof(SVL_ENGINE, hglrc) == 392, "SVL_ENGINE::hglrc");
static_assert(offsetof(SVL_ENGINE, shotCounter) == 400, "SVL_ENGINE::shotCounter");
static_assert(offsetof(SVL_ENGINE, imageImporters) == 408, "SVL_ENGINE::imageImporters");
static_assert(offsetof(SVL_ENGINE, modelImporters) == 432, "SVL_ENGINE::modelImporters");
static_assert(sizeof(SVL_ENGINE) == 456, "SVL_ENGINE size");

static_assert(offsetof(CVL_TEXTURE, glTexture) == 8, "CVL_TEXTURE::glTexture");
static_assert(offsetof(CVL_TEXTURE, width) == 12, "CVL_TEXTURE::width");
static_assert(offsetof(CVL_TEXTURE, height) == 16, "CVL_TEXTURE::height");
static_assert(offsetof(CVL_TEXTURE, pixels) == 24, "CVL_TEXTURE::pixels");
static_assert(offsetof(CVL_TEXTURE, d3dTexture) == 32, "CVL_TEXTURE::d3dTexture");
static_assert(sizeof(CVL_TEXTURE) == 40, "CVL_TEXTURE size");

static_assert(offsetof(CVL_SPRITE, texture) == 8, "CVL_SPRITE::texture");
static_assert(offsetof(CVL_SPRITE, frames) == 64, "CVL_SPRITE::frames");
static_assert(offsetof(CVL_SPRITE, anchorRect) == 72, "CVL_SPRITE::anchorRect");
static_assert(offsetof(CVL_SPRITE, listBase) == 88, "CVL_SPRITE::listBase");
static_assert(sizeof(CVL_SPRITE) == 96, "CVL_SPRITE size");

static_assert(offsetof(CVL_WINDOW, name) == 8, "CVL_WINDOW::name");
static_assert(offsetof(CVL_WINDOW, windowClass) == 136, "CVL_WINDOW::windowClass");
static_assert(offsetof(CVL_WINDOW, instance) == 216, "CVL_WINDOW::instance");
static_assert(offsetof(CVL_WINDOW, window) == 224, "CVL_WINDOW::window");
static_assert(sizeof(CVL_WINDOW) == 232, "CVL_WINDOW size");
