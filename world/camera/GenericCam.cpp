/*
 * Gives the plain camera: it starts at the identity transform and ignores zoom and update calls,
 * so its view moves only when other code writes it.
 */
#include "world/camera/GenericCam.h"

CGenericCam::CGenericCam() : CGameObject(-1, 0) {
  view.view = TTransform::Identity();
  view.SetFov(kDefaultWideAngle);
}

CGenericCam::~CGenericCam() { view.ReleaseFrustum(); }

const char* CGenericCam::GetName() const { return "CGenericCam"; }

void CGenericCam::SetZoomAngles(float wide, float narrow) {
  fWideAngle = wide;
  fNarrowAngle = narrow;
  float span = wide - narrow;
  // Angles 0.5 and 0.25 give a span of 0.25 and an inverse of 4.
  if (span != 0.0f) fInvZoomSpan = 1.0f / span;
}

void CGenericCam::SetZoom(float) {}

void CGenericCam::UpdateCamera(const TTransform&, float, CInputMan*, COctree*, CMeshInstance*, CBoundedObject*) {}

int CGenericCam::GetViewMode() const { return CameraViewMode::Observer; }
