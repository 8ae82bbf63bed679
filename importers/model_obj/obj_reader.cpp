// obj_reader.cpp - Wavefront OBJ text to triangles (see obj_reader.h).
#include "obj_reader.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <string>

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

const char* SkipSpace(const char* p) {
  while (IsSpace(*p)) ++p;
  return p;
}

// Reads `n` finite floats (the rest of the line may hold more, as "v x y z w" does).
bool ReadFloats(const char* p, int n, int required, float* out) {
  for (int i = 0; i < n; ++i) {
    p = SkipSpace(p);
    char* end = nullptr;
    const float value = strtof(p, &end);
    if (end == p) {
      if (i < required) return false;
      out[i] = 0.0f;
      continue;
    }
    if (!isfinite(value)) return false;
    out[i] = value;
    p = end;
  }
  return true;
}

// One index of a face corner: 1-based, or negative counting back from the latest element.
bool ResolveIndex(long raw, size_t count, uint32_t* index) {
  if (raw > 0 && static_cast<unsigned long>(raw) <= KOR_OBJ_MAX_ELEMENTS) {
    *index = static_cast<uint32_t>(raw - 1);
    return true;
  }
  // The distance back is taken in unsigned arithmetic: -raw overflows for the smallest long.
  const unsigned long back = 0ul - static_cast<unsigned long>(raw);
  if (raw < 0 && back <= count) {
    *index = static_cast<uint32_t>(count - back);
    return true;
  }
  return false;
}

// An index follows directly: strtol would also skip spaces into the next corner.
bool StartsNumber(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+'; }

struct Corner {
  uint32_t vertex, texcoord, normal;  // KOR_OBJ_NO_INDEX where the corner has none
};

// "v", "v/t", "v//n" or "v/t/n".
bool ReadCorner(const char*& p, const ObjModel& m, Corner* corner) {
  char* end = nullptr;
  const long v = strtol(p, &end, 10);
  if (end == p || !ResolveIndex(v, m.positions.size() / 3, &corner->vertex)) return false;
  p = end;
  corner->texcoord = KOR_OBJ_NO_INDEX;
  corner->normal = KOR_OBJ_NO_INDEX;
  if (*p != '/') return true;
  ++p;
  if (StartsNumber(*p)) {
    const long t = strtol(p, &end, 10);
    if (end == p || !ResolveIndex(t, m.texcoords.size() / 2, &corner->texcoord)) return false;
    p = end;
  }
  if (*p != '/') return true;
  ++p;
  if (!StartsNumber(*p)) return false;
  const long n = strtol(p, &end, 10);
  if (end == p || !ResolveIndex(n, m.normals.size() / 3, &corner->normal)) return false;
  p = end;
  return true;
}

// The unit normal of the triangle a, b, c (counter-clockwise front), or +z if it has no area.
void FlatNormal(const float* a, const float* b, const float* c, float out[3]) {
  const float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const float v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
  float n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
  const float length = sqrtf(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (!(length > 0.0f) || !isfinite(length)) {
    out[0] = out[1] = 0.0f;
    out[2] = 1.0f;
    return;
  }
  for (int i = 0; i < 3; ++i) out[i] = n[i] / length;
}

bool ReadFace(const char* p, uint32_t polygon, ObjModel* m) {
  std::vector<Corner> corners;
  for (p = SkipSpace(p); *p != '\0' && *p != '#'; p = SkipSpace(p)) {
    Corner corner;
    if (!ReadCorner(p, *m, &corner) || !(IsSpace(*p) || *p == '\0' || *p == '#')) return false;
    if (corners.size() >= KOR_OBJ_MAX_ELEMENTS) return false;
    corners.push_back(corner);
  }
  if (corners.size() < 3) return false;
  for (size_t k = 1; k + 1 < corners.size(); ++k) {
    if (m->faces.size() >= KOR_OBJ_MAX_ELEMENTS) return false;
    const Corner* tri[3] = {&corners[0], &corners[k], &corners[k + 1]};
    SKorFACE face;
    memset(&face, 0, sizeof face);
    face.tag0 = polygon;
    for (int i = 0; i < 3; ++i) {
      face.vertex[i] = tri[i]->vertex;
      face.normal[i] = tri[i]->normal;
      face.extra[i] = tri[i]->texcoord;
    }
    m->faces.push_back(face);
  }
  return true;
}

// Checks every index, and gives the corners without a normal their triangle's flat normal.
bool FinishFaces(ObjModel* m) {
  const size_t vertices = m->positions.size() / 3, fileNormals = m->normals.size() / 3,
               texcoords = m->texcoords.size() / 2;
  for (SKorFACE& face : m->faces) {
    bool missing = false;
    for (int i = 0; i < 3; ++i) {
      if (face.vertex[i] >= vertices) return false;
      if (face.extra[i] != KOR_OBJ_NO_INDEX && face.extra[i] >= texcoords) return false;
      if (face.normal[i] == KOR_OBJ_NO_INDEX)
        missing = true;
      else if (face.normal[i] >= fileNormals)
        return false;
    }
    if (!missing) continue;
    if (m->normals.size() / 3 >= KOR_OBJ_MAX_ELEMENTS) return false;
    float n[3];
    FlatNormal(&m->positions[3 * face.vertex[0]], &m->positions[3 * face.vertex[1]],
               &m->positions[3 * face.vertex[2]], n);
    const uint32_t index = static_cast<uint32_t>(m->normals.size() / 3);
    m->normals.insert(m->normals.end(), n, n + 3);
    for (int i = 0; i < 3; ++i)
      if (face.normal[i] == KOR_OBJ_NO_INDEX) face.normal[i] = index;
  }
  return true;
}

}  // namespace

bool ReadObj(const char* text, size_t size, ObjModel* model) {
  if (size > KOR_OBJ_MAX_FILE_BYTES) return false;
  *model = ObjModel();
  const std::string buffer(text, size);  // NUL-terminated for the number parsers
  uint32_t polygon = 0;
  size_t lineStart = 0;
  while (lineStart < buffer.size()) {
    size_t lineEnd = buffer.find('\n', lineStart);
    if (lineEnd == std::string::npos) lineEnd = buffer.size();
    std::string line = buffer.substr(lineStart, lineEnd - lineStart);
    lineStart = lineEnd + 1;
    if (line.find('\0') != std::string::npos) return false;  // not text
    const char* p = SkipSpace(line.c_str());
    if (p[0] == 'v' && IsSpace(p[1])) {
      float xyz[3];
      if (model->positions.size() / 3 >= KOR_OBJ_MAX_ELEMENTS || !ReadFloats(p + 2, 3, 3, xyz))
        return false;
      model->positions.insert(model->positions.end(), xyz, xyz + 3);
    } else if (p[0] == 'v' && p[1] == 'n' && IsSpace(p[2])) {
      float xyz[3];
      if (model->normals.size() / 3 >= KOR_OBJ_MAX_ELEMENTS || !ReadFloats(p + 3, 3, 3, xyz))
        return false;
      model->normals.insert(model->normals.end(), xyz, xyz + 3);
    } else if (p[0] == 'v' && p[1] == 't' && IsSpace(p[2])) {
      float uv[2];
      if (model->texcoords.size() / 2 >= KOR_OBJ_MAX_ELEMENTS || !ReadFloats(p + 3, 2, 1, uv))
        return false;
      model->texcoords.insert(model->texcoords.end(), uv, uv + 2);
    } else if (p[0] == 'f' && IsSpace(p[1])) {
      if (!ReadFace(p + 2, polygon++, model)) return false;
    }
    // Anything else (comments, groups, materials, smoothing, lines, points) is not drawn.
  }
  return FinishFaces(model);
}
