// model_import_obj.cpp - model-import plug-in (ModelOBJ.dmi): Wavefront OBJ files as triangle
// models. vertices, normals and faces as the engine draws them; aux1 holds the texture
// coordinates (u, v floats, auxCount1 of them; faces' extra words index them); aux2 is empty.
// Limits: files up to 64 MiB and the element limits of obj_reader.h; beyond them, or for a
// damaged file, Execute returns false.
#include <new>
#include <stdio.h>
#include <string.h>

#include <string>

#include "KorPlugInContract.h"
#include "obj_reader.h"
#include "plugin_entry_points.h"

namespace {

bool ReadFile(const char* path, std::string* text) {
  FILE* file = fopen(path, "rb");
  if (file == nullptr) return false;
  bool ok = fseek(file, 0, SEEK_END) == 0;
  const long size = ok ? ftell(file) : -1;
  ok = ok && size >= 0 && static_cast<unsigned long>(size) <= KOR_OBJ_MAX_FILE_BYTES &&
       fseek(file, 0, SEEK_SET) == 0;
  if (ok) {
    text->resize(static_cast<size_t>(size));
    ok = size == 0 ||
         fread(&(*text)[0], 1, static_cast<size_t>(size), file) == static_cast<size_t>(size);
  }
  fclose(file);
  return ok;
}

// A copy of `items` in a buffer from the shared runtime's ::operator new (none when empty).
template <typename T>
bool Publish(const std::vector<T>& items, T** out) {
  *out = nullptr;
  if (items.empty()) return true;
  *out = static_cast<T*>(::operator new(items.size() * sizeof(T), std::nothrow));
  if (*out == nullptr) return false;
  memcpy(*out, items.data(), items.size() * sizeof(T));
  return true;
}

}  // namespace

KORPI_PLUGIN_EXPORT bool InitPlugin(SKorPLUGININFO* info) {
  return DescribePlugin(info, "Korvath Wavefront OBJ import", KORPI_FLAGS_MODEL,
                        "Wavefront OBJ model|*.obj");
}

KORPI_PLUGIN_EXPORT bool Execute(void* record, char* path) {
  SKorMODEL* model = ClearedRecord<SKorMODEL>(record, path);
  if (model == nullptr) return false;
  std::string text;
  ObjModel obj;
  if (!ReadFile(path, &text) || !ReadObj(text.data(), text.size(), &obj)) return false;

  float* vertices = nullptr;
  float* normals = nullptr;
  float* texcoords = nullptr;
  SKorFACE* faces = nullptr;
  if (!Publish(obj.positions, &vertices) || !Publish(obj.normals, &normals) ||
      !Publish(obj.texcoords, &texcoords) || !Publish(obj.faces, &faces)) {
    ::operator delete(vertices);
    ::operator delete(normals);
    ::operator delete(texcoords);
    ::operator delete(faces);
    return false;
  }
  model->vertexCount = static_cast<uint32_t>(obj.positions.size() / 3);
  model->normalCount = static_cast<uint32_t>(obj.normals.size() / 3);
  model->faceCount = static_cast<uint32_t>(obj.faces.size());
  model->auxCount1 = static_cast<uint32_t>(obj.texcoords.size() / 2);
  model->auxCount2 = 0;
  model->vertices = vertices;
  model->normals = normals;
  model->aux1 = texcoords;
  model->faces = faces;
  model->aux2 = nullptr;
  return true;
}

// No information requests of its own.
KORPI_PLUGIN_EXPORT void GetInfo(int32_t request, unsigned char* data) {}
