// gl_names.h - the OpenGL back end's pool of GL names (internal): texture names and ranges of
// display lists, each with the context it belongs to and the object that made it. Fonts,
// sprites, skies and textures keep their names here; the owner deletes them when it goes, and
// copies (which hold the same handle) reach nothing once it has.
#pragma once

#include <cstdint>

#include "pool.h"

namespace gl_names {

enum class Kind : uint8_t { kTexture, kLists };

// Records `count` names from `first` made in the current context by `owner`.
vl::Handle Add(Kind kind, uint32_t first, uint32_t count, const void* owner);
// The first name of a live entry of the current context; 0 when the handle is stale.
uint32_t First(vl::Handle handle);
// Deletes the entry's names (while their context is current) when `owner` made them; true when
// it did.
bool Release(vl::Handle handle, const void* owner);
// Deletes the entry's names whoever made them (a texture's Create replaces the texture that its
// copies share too).
void ReleaseAny(vl::Handle handle);
// The context goes and takes its names with it: every entry is forgotten.
void ForgetAll();

}  // namespace gl_names
