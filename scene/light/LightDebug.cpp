// Wire shapes of the lights for the debug view.
#include <cmath>

#include "scene/light/Light.h"
#include "scene/render/RenderManager.h"

namespace {
constexpr float kFullCircle = 6.2831855f;
}

void CAmbientLight::DrawDebug(CRenderManager* rm) {
  if (rm) rm->DrawDebugBox(box, DebugColour());
}

// Shows the centre, the box and both range spheres. When the ranges are equal, as without explicit
// ranges, the two spheres coincide.
void CPointLight::DrawDebug(CRenderManager* rm) {
  if (!rm) return;
  TColor c = DebugColour();
  const TTransform& t = GetWorldTransform();
  rm->DrawDebugCross(t.origin, 1.0f, c);
  rm->DrawDebugBox(box, c);
  rm->DrawDebugSphere(t, fInnerRange, c);
  rm->DrawDebugSphere(t, fOuterRange, c);
}

void CDirectionalLight::DrawDebug(CRenderManager* rm) {
  if (!rm) return;
  TColor c = DebugColour();
  const TTransform& t = GetWorldTransform();
  const TVector3 &O = t.origin, &x = t.rot.rows[0], &y = t.rot.rows[1], &z = t.rot.rows[2];
  const float r = fInnerRadius;
  rm->DrawDebugBox(box, c);
  // Draws one tube of the inner radius per length: a ring at each end, joined by four lines along
  // the local y and z directions.
  for (float length : {fOuterLength, fInnerLength}) {
    TVector3 far = O + x * length;
    rm->DrawDebugArc(O, y, z, r, 0.0f, kFullCircle, c);
    rm->DrawDebugArc(far, y, z, r, 0.0f, kFullCircle, c);
    for (const TVector3& off : {y * r, y * -r, z * r, z * -r}) rm->DrawLine(O + off, far + off, c);
  }
}

void CSpotLight::DrawDebug(CRenderManager* rm) {
  if (!rm) return;
  TColor c = DebugColour();
  const TTransform& t = GetWorldTransform();
  const TVector3 &O = t.origin, &x = t.rot.rows[0], &y = t.rot.rows[1], &z = t.rot.rows[2];
  const float R = fInnerRange;
  rm->DrawDebugBox(box, c);
  for (float theta : {fInnerHalfAngle, fOuterHalfAngle}) {
    // The ring lies on the sphere of radius R, so the edge lines and the arcs meet it. With R = 10
    // and a half angle of 30 degrees, it sits 8.66 along the axis with radius 5.
    float along = R * std::cos(theta), across = R * std::sin(theta);
    TVector3 centre = O + x * along;
    rm->DrawDebugArc(centre, y, z, across, 0.0f, kFullCircle, c);
    rm->DrawDebugArc(O, x, y, R, -theta, theta, c);
    rm->DrawDebugArc(O, x, z, R, -theta, theta, c);
    for (const TVector3& off : {y * across, y * -across, z * across, z * -across}) rm->DrawLine(O, centre + off, c);
  }
}
