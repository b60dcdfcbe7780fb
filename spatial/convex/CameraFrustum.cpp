/*
 * Gives a camera view its frustum volume, rebuilding the one it already holds in place or creating
 * one when it has none.
 */
#include "spatial/convex/CameraFrustum.h"

#include "spatial/convex/ConvexVolume.h"

void BuildFrustum(CameraView& view, bool withNearPlane) {
  if (CConvexVolume* held = view.EditFrustum()) {
    held->RebuildFromLens(view, withNearPlane);
    return;
  }
  view.SetFrustum(CameraView::FrustumPtr(CConvexVolume::FromLens(view, withNearPlane).release(),
                                         [](CConvexVolume* v) { delete v; }));
}
