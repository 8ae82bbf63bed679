// record_layout.cpp - the exported records' sizes and field offsets on 64-bit Windows, held
// here so that an engine-private field (the pool handles) can only ever take what was padding.
#include <cstddef>

#include "VELO.h"

#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Winvalid-offsetof"  // classes with a virtual destructor
#endif

// Both sides of the || are compiled even where pointers are not 8 bytes and the check passes
// unasked, so renaming a listed field breaks every build.
#define VL_LAYOUT(type, field, offset) \
  static_assert(sizeof(void*) != 8 || offsetof(type, field) == (offset), #type "::" #field)
// Catches what the offsets miss: a member added after the last listed field moves none of them but
// can enlarge the record.
#define VL_SIZE(type, size) static_assert(sizeof(void*) != 8 || sizeof(type) == (size), #type)

VL_SIZE(CVL_TEXTURE, 40);
VL_LAYOUT(CVL_TEXTURE, glTexture, 8);
VL_LAYOUT(CVL_TEXTURE, width, 12);
VL_LAYOUT(CVL_TEXTURE, height, 16);
VL_LAYOUT(CVL_TEXTURE, pixels, 24);
VL_LAYOUT(CVL_TEXTURE, d3dTexture, 32);

VL_SIZE(CVL_PARTICLE, 112);
// The texture spans 8 to 48, the 40 bytes fixed for CVL_TEXTURE above; if that record grew, the
// fields after it here would move too.
VL_LAYOUT(CVL_PARTICLE, texture, 8);
VL_LAYOUT(CVL_PARTICLE, maxPointSize, 48);
VL_LAYOUT(CVL_PARTICLE, vertexBuffer, 56);
VL_LAYOUT(CVL_PARTICLE, capacity, 64);
VL_LAYOUT(CVL_PARTICLE, base, 68);
VL_LAYOUT(CVL_PARTICLE, flush, 72);
VL_LAYOUT(CVL_PARTICLE, writePointer, 80);
VL_LAYOUT(CVL_PARTICLE, size, 88);
VL_LAYOUT(CVL_PARTICLE, color, 92);

VL_SIZE(CVL_SPRITE, 96);
VL_LAYOUT(CVL_SPRITE, texture, 8);
VL_LAYOUT(CVL_SPRITE, frameCount, 48);
VL_LAYOUT(CVL_SPRITE, frameWidth, 52);
VL_LAYOUT(CVL_SPRITE, frameHeight, 56);
VL_LAYOUT(CVL_SPRITE, frames, 64);
VL_LAYOUT(CVL_SPRITE, anchorRect, 72);
VL_LAYOUT(CVL_SPRITE, listBase, 88);

VL_SIZE(CVL_TEXT, 6216);
VL_LAYOUT(CVL_TEXT, texture, 8);
VL_LAYOUT(CVL_TEXT, listBase, 48);
VL_LAYOUT(CVL_TEXT, gfx, 56);
VL_LAYOUT(CVL_TEXT, glyphWidth, 64);
// 1088 - 64 leaves 1024 bytes for glyphWidth, so resizing it shifts this field and glyphs.
VL_LAYOUT(CVL_TEXT, lineHeight, 1088);
VL_LAYOUT(CVL_TEXT, glyphs, 1092);

VL_SIZE(CVL_SKY, 288);
VL_LAYOUT(CVL_SKY, planes, 8);
VL_LAYOUT(CVL_SKY, geometry, 248);
VL_LAYOUT(CVL_SKY, distance, 252);
VL_LAYOUT(CVL_SKY, disp, 256);
// 280 + 8 = 288, the whole record: no room is left behind an 8-byte pointer here.
VL_LAYOUT(CVL_SKY, vertexBuffer, 280);
