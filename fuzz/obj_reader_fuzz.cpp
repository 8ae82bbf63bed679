// Wavefront OBJ text as the model plug-in reads it.
#include "fuzz_input.h"
#include "obj_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ObjModel model;
  if (!ReadObj(reinterpret_cast<const char*>(data), size, &model)) return 0;
  // Every index of an accepted model points into its arrays.
  const size_t positions = model.positions.size() / 3;
  const size_t normals = model.normals.size() / 3;
  const size_t texcoords = model.texcoords.size() / 2;
  for (const SKorFACE& face : model.faces) {
    for (int corner = 0; corner < 3; ++corner) {
      if (face.vertex[corner] >= positions) __builtin_trap();
      if (face.normal[corner] >= normals) __builtin_trap();
      if (face.extra[corner] != KOR_OBJ_NO_INDEX && face.extra[corner] >= texcoords)
        __builtin_trap();
    }
  }
  return 0;
}
