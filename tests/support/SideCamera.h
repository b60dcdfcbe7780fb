#pragma once
// A camera six units along -x from a body at the origin, looking at its
// chest: what the drawing tests of bodies and creatures draw through.
#include "core/math/CameraView.h"
#include "core/math/Matrix.h"

namespace drawtest {

inline CameraView SideCamera() {
  CameraView camera;
  camera.near = 0.1f;
  camera.far = 1000.0f;
  camera.view = TTransform::Identity();
  camera.view.origin = {-6, 0, 1};
  camera.view.LookAt({0, 0, 1}, true);
  return camera;
}

}  // namespace drawtest
