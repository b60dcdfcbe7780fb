#include "spatial/convex/CameraFrustum.h"

#include "spatial/convex/ConvexVolume.h"

void BuildFrustum(CameraView& view, bool withNearPlane) {
  view.SetFrustum(CameraView::FrustumPtr(CConvexVolume::FromLens(view, withNearPlane).release(),
                                         [](CConvexVolume* v) { delete v; }));
}
