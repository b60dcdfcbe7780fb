// The camera view's frustum volume is built here, in the spatial layer that
// owns convex volumes, so the camera view itself depends on nothing above
// the core.
#include "core/math/CameraView.h"
#include "spatial/convex/ConvexVolume.h"

CameraView::~CameraView() { delete frustum; }

void CameraView::BuildFrustum(bool withNearPlane) {
  delete frustum;
  frustum = CConvexVolume::FromLens(*this, withNearPlane).release();
}

void CameraView::ReleaseFrustum() {
  delete frustum;
  frustum = nullptr;
}
