// camera_d3d9.cpp - the Direct3D 9 view matrix from pitch and heading (the roll is not used).
#include "camera_backend.h"

#include <d3d9.h>
#include <d3dx9.h>
#include "vl_engine.h"

namespace {
constexpr float kDegToRad = 0.01745329238474369f;
}

namespace camera_d3d9 {

namespace {

// orientation.x and .y are read as angles in degrees, the form LookAt stores, not as quaternion
// parts.
bool ApplyView(const CVL_CAMERA& camera) {
  const float pitch = camera.orientation.x;
  const float heading = camera.orientation.y;
  D3DXVECTOR3 look(0.0f, 0.0f, 1.0f), up(0.0f, 1.0f, 0.0f), right(1.0f, 0.0f, 0.0f);
  D3DXMATRIX turn;

  const D3DXVECTOR3 xAxis(1.0f, 0.0f, 0.0f), yAxis(0.0f, 1.0f, 0.0f);
  // Pitch comes before heading: D3DX multiplies row vectors, so each turn acts on the already
  // turned axes, and swapping the two would tilt the horizon.
  D3DXMatrixRotationAxis(&turn, &xAxis, -pitch * kDegToRad);
  D3DXVec3TransformCoord(&look, &look, &turn);
  D3DXVec3TransformCoord(&up, &up, &turn);
  D3DXMatrixRotationAxis(&turn, &yAxis, -heading * kDegToRad);
  D3DXVec3TransformCoord(&look, &look, &turn);
  D3DXVec3TransformCoord(&up, &up, &turn);

  D3DXVec3Normalize(&look, &look);
  // Crossing up with look in this order gives a left-handed basis; up is then rebuilt so that
  // rounding cannot leave the axes skewed.
  D3DXVec3Cross(&right, &up, &look);
  D3DXVec3Normalize(&right, &right);
  D3DXVec3Cross(&up, &look, &right);
  D3DXVec3Normalize(&up, &up);

  const D3DXVECTOR3 eye(camera.position.x, camera.position.y, camera.position.z);
  // The axes form the columns and the last row moves the eye to the origin. With the eye at (0, 0,
  // 50), pitch 0 and heading -180, look is (0, 0, -1), so the world origin lands at depth 50.
  D3DXMATRIX view(right.x, up.x, look.x, 0.0f, right.y, up.y, look.y, 0.0f, right.z, up.z, look.z,
                  0.0f, -D3DXVec3Dot(&eye, &right), -D3DXVec3Dot(&eye, &up),
                  -D3DXVec3Dot(&eye, &look), 1.0f);
  vlEngine.device->SetTransform(D3DTS_VIEW, &view);
  return true;
}

}  // namespace

const vl::CameraOps kOps = {ApplyView};

}  // namespace camera_d3d9
