// vl_model.h - CVL_MODEL (a triangle model read by a model-import plug-in, drawn lit in white)
// and CVL_LIGHT (a fixed two-light set-up). Both issue OpenGL calls only, whatever the back end.
#pragma once

#include "vl_camera.h"
#include "vl_engine.h"

class VELO_API CVL_MODEL : public CVL_OBJECT {
 public:
  SKorMODEL mesh;  // filled by the plug-in; empty (all counts 0) after construction

  CVL_MODEL();
  CVL_MODEL(const CVL_MODEL&) = default;  // shares the arrays
  CVL_MODEL& operator=(const CVL_MODEL&) = default;
  virtual ~CVL_MODEL();  // releases nothing: copies share the arrays

  void Create();  // releases the arrays (of non-zero count) and empties the model
  // Reads a model through the engine's model importers: 0, or 1 on any failure (the model is
  // then unchanged). A model already loaded is released first when the new one has loaded.
  // The registry lower-cases the path's last three characters in place (on Linux its
  // backslashes also become slashes).
  uint32_t Load(char* path);
  // Draws at (x, y, -z) of the current model-view frame, turned by the three angles (degrees).
  void Render(float x, float y, float z, float angleX, float angleY, float angleZ);
};

class VELO_API CVL_LIGHT : public CVL_OBJECT {
 public:
  CVL_LIGHT();
  CVL_LIGHT(const CVL_LIGHT&) = default;
  CVL_LIGHT& operator=(const CVL_LIGHT&) = default;
  virtual ~CVL_LIGHT();

  // White GL_LIGHT0 far below, dim GL_LIGHT1 far above (transformed by the model-view matrix
  // in force), ambient 0.25; lighting and depth test on.
  void Enable();
};
