// model.cpp - CVL_MODEL: a triangle model read through the engine's model-import plug-ins.
// Drawing is OpenGL only (model_gl.cpp); no mode word is tested.
#include "vl_model.h"

#include <new>

#include "file_path.h"

CVL_MODEL::CVL_MODEL() : mesh{} {}

CVL_MODEL::~CVL_MODEL() {}

void CVL_MODEL::Create() {
  if (mesh.faceCount) ::operator delete(mesh.faces);
  if (mesh.auxCount2) ::operator delete(mesh.aux2);
  if (mesh.normalCount) ::operator delete(mesh.normals);
  if (mesh.auxCount1) ::operator delete(mesh.aux1);
  if (mesh.vertexCount) ::operator delete(mesh.vertices);
  mesh.faceCount = mesh.auxCount2 = mesh.normalCount = mesh.auxCount1 = mesh.vertexCount = 0;
}

uint32_t CVL_MODEL::Load(char* path) {
  // The plug-in fills a fresh record, so a failed load leaves the model as it was and no
  // half-filled record is ever released.
  SKorMODEL loaded{};
  vl::NativePathInPlace(path);
  if (!path || vlEngine.modelImporters.LoadFromFile(path, &loaded) != 0) return 1;
  Create();
  mesh = loaded;
  return 0;
}
