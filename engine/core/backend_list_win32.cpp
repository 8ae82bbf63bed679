// backend_list_win32.cpp - the back ends of the Windows build: OpenGL and Direct3D 9.
#include "backend.h"

#include <iterator>

#include "vl_engine.h"

namespace {
constexpr const vl::BackEnd* kBackEnds[] = {&vl::kOpenGLBackEnd, &vl::kDirect3D9BackEnd};
}

vl::BackEndList vl::AllBackEnds() { return {std::begin(kBackEnds), std::end(kBackEnds)}; }

const vl::BackEnd* vl::BackEndNamedBy(uint32_t mode) {
  if (mode & VL_MODE_OPENGL) return &kOpenGLBackEnd;
  if (mode & VL_MODE_D3D9) return &kDirect3D9BackEnd;
  return nullptr;
}
