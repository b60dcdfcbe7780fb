#pragma once
// The camera view's frustum volume, built here in the layer that owns convex
// volumes so that the camera view itself depends on nothing above the core.
#include "core/math/CameraView.h"

// Replaces the view's volume with one built from its lens: six planes with
// the near plane, five (sides through the eye and far) without.
void BuildFrustum(CameraView& view, bool withNearPlane);
