// gl_names.cpp - the pool of GL names of the OpenGL back end.
#include "gl_names.h"

#include "vl_engine.h"

#include <GL/gl.h>

#include "gfx_gl_window.h"

namespace gl_names {

namespace {

struct Names {
  Kind kind;
  uint32_t first;
  uint32_t count;
  void* context;
  const void* owner;
};

vl::Pool<Names>& Entries() {
  static auto* entries = new vl::Pool<Names>(vl::kOpenGLPoolIndex);  // outlives static objects
  return *entries;
}

// Names of another context are not ours to delete: they may belong to someone else there.
void Delete(const Names& names) {
  if (!names.context || names.context != gl_window::CurrentContext()) return;
  if (names.kind == Kind::kTexture) {
    for (uint32_t i = 0; i < names.count; ++i) {
      const GLuint name = names.first + i;
      glDeleteTextures(1, &name);
    }
  } else {
    glDeleteLists(names.first, static_cast<GLsizei>(names.count));
  }
}

}  // namespace

vl::Handle Add(Kind kind, uint32_t first, uint32_t count, const void* owner) {
  return Entries().Add(Names{kind, first, count, gl_window::CurrentContext(), owner});
}

uint32_t First(vl::Handle handle) {
  const Names* names = Entries().Get(handle);
  return names && names->context == gl_window::CurrentContext() ? names->first : 0;
}

bool Release(vl::Handle handle, const void* owner) {
  const Names* names = Entries().Get(handle);
  if (!names || names->owner != owner) return false;
  Delete(*names);
  Entries().Remove(handle);
  return true;
}

void ReleaseAny(vl::Handle handle) {
  if (const Names* names = Entries().Get(handle)) {
    Delete(*names);
    Entries().Remove(handle);
  }
}

void ForgetAll() {
  Entries().ForEach([](vl::Handle handle, Names&) { Entries().Remove(handle); });
}

}  // namespace gl_names
