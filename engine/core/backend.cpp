// backend.cpp - the choice of the back end: with backend_list_*.cpp the one place that reads
// the mode word's back-end bits. Init picks the table once and the device keeps it: what the word
// holds afterwards (both bits, none, a caller's own value) changes nothing until Uninit.
#include "backend.h"

#include "vl_engine.h"

namespace {
constexpr uint32_t kBackEndBits = VL_MODE_OPENGL | VL_MODE_D3D9;
const vl::BackEnd* deviceBackEnd = nullptr;  // the device's, from Init to Uninit
}  // namespace

const vl::BackEnd* vl::CurrentBackEnd() {
  return deviceBackEnd ? deviceBackEnd : BackEndNamedBy(vlEngine.mode);
}

void vl::UseBackEnd(const BackEnd* backEnd) { deviceBackEnd = backEnd; }

void vl::CloseBackEnd() { deviceBackEnd = nullptr; }

bool vl::In2DMode() { return (vlEngine.mode & VL_MODE_2D) != 0; }

void vl::Enter2DMode() { vlEngine.mode = (vlEngine.mode & kBackEndBits) | VL_MODE_2D; }

void vl::Leave2DMode() { vlEngine.mode = (vlEngine.mode & kBackEndBits) | VL_MODE_3D; }
