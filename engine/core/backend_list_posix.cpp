// backend_list_posix.cpp - the back ends of the Linux build: OpenGL only. The Direct3D 9 bit
// names no back end here: an operation then does no drawing work, as with neither bit.
#include "backend.h"

#include <iterator>

#include "vl_engine.h"

namespace {
constexpr const vl::BackEnd* kBackEnds[] = {&vl::kOpenGLBackEnd};
}

vl::BackEndList vl::AllBackEnds() { return {std::begin(kBackEnds), std::end(kBackEnds)}; }

const vl::BackEnd* vl::BackEndNamedBy(uint32_t mode) {
  if (mode & VL_MODE_OPENGL) return &kOpenGLBackEnd;
  return nullptr;
}
