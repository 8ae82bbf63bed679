// vl_camera.h - CVL_OBJECT (a positioned, oriented thing) and CVL_CAMERA (sets the view).
// orientation has two readings: a unit quaternion for Rotate, the moves and the unit vectors;
// three angles in degrees (x pitch, y heading, z roll) for LookAt and CVL_CAMERA::Apply.
#pragma once

#include "vl_math.h"

class VELO_API CVL_OBJECT {
 public:
  CVL_QUAT orientation;
  CVL_VECTOR position;
  float turn1, turn2, turn3;     // degrees, used by Rotate
  float speedX, speedY, speedZ;  // distances of the argument-less moves
  float factor;                  // scales turns and speeds

  CVL_OBJECT();
  CVL_OBJECT(const CVL_OBJECT&) = default;
  CVL_OBJECT& operator=(const CVL_OBJECT&) = default;
  virtual ~CVL_OBJECT();

  void Reset();  // keeps factor
  void Rotate(bool incremental);
  void MoveX();
  void MoveY();
  void MoveZ();
  void MoveX(float distance);
  void MoveY(float distance);
  void MoveZ(float distance);
  CVL_VECTOR GetXUnit();
  CVL_VECTOR GetYUnit();
  CVL_VECTOR GetZUnit();
  void LookAt(float x, float y, float z);  // sets pitch (orientation.x) and heading (.y)
  void UpdatePosition();                   // moves by the speeds, then clears them
  void UpdatePosition(float dx, float dy, float dz);
};

class VELO_API CVL_CAMERA : public CVL_OBJECT {
 public:
  CVL_MATRIX matrix;  // identity; not read by the camera itself

  CVL_CAMERA();
  CVL_CAMERA(const CVL_CAMERA&) = default;
  CVL_CAMERA& operator=(const CVL_CAMERA&) = default;
  virtual ~CVL_CAMERA();

  void Reset();  // keeps the speeds and factor
  void Update(bool incremental);
  bool Apply();  // puts the view on the device; false with no back end
};
