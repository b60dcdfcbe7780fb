/*
 * Turns input and level data into the view of four cameras, each rebuilt or advanced once per
 * UpdateCamera call. The chase and overview cameras read the heading step from the arena world,
 * move by the cursor at the screen edges and clamp to bounds that FindCameraBounds works out
 * beforehand. The first-person camera takes its view from the target or its mesh marker, and the
 * flying camera leaves movement to CObserverCam and sets only the field of view. Setup or Init
 * must run before the first update of a scrolling camera, or the bounds are still a zero box.
 */
#include "game/match/camera/ArenaCameras.h"

#include <algorithm>
#include <cmath>

#include <cstring>

#include "core/input/InputMan.h"
#include "spatial/octree/BoundedObject.h"
#include "spatial/octree/Octree.h"
#include "game/match/SarvokWorld.h"
#include "game/match/level/LevelMarkerRecords.h"
#include "objects/camera/CameraActions.h"
#include "objects/camera/FirstPersonViewSource.h"
#include "platform/window/PlatformWindow.h"
#include "scene/instance/MeshInstance.h"
#include "scene/mesh/ShadedMesh.h"

namespace {
constexpr int kKeyUp = 0x26;
constexpr int kKeyDown = 0x28;
// The two factors are reciprocal, so one step in and one step out cancel: 2.0 x 0.9 x 1.11111 is
// 2.0 again.
constexpr float kZoomIn = 0.9f;
constexpr float kZoomOut = 1.11111f;
// Steps of 33 ms: the pan speeds are per step.
constexpr float kStepsPerSecond = 30.30303f;
constexpr float kTwoPi = 6.2831853f;

CSarvokWorld* ArenaWorld() { return dynamic_cast<CSarvokWorld*>(GetGameWorld()); }

TMatrix Heading(float angle) {
  TMatrix r;
  r.SetIdentity();
  TMatrix::AxisAngleMatrix(r, TVector3{0, 0, 1}, angle);
  return r;
}

float Clamp01(float v) { return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v; }

// Largest component plus a quarter of the other two.
float ApproxLength(const TVector3& v) {
  // Avoids a square root at the cost of accuracy: (3, 4, 0) gives 4 + 0.25 x 3 = 4.75 instead of
  // 5. A vector along one axis comes out exact.
  const float a = std::fabs(v.x), b = std::fabs(v.y), c = std::fabs(v.z);
  const float m = std::max(a, std::max(b, c));
  return m + 0.25f * (a + b + c - m);
}

void Corners(const TAabb& b, TVector3 out[8]) {
  // Bits 0, 1 and 2 of i choose max over min for x, y and z, so corner 5 is (max x, min y, max z).
  for (int i = 0; i < 8; ++i)
    out[i] = {(i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z};
}
}  // namespace

TAabb FindCameraBounds(const TAabb& levelBox, const ShadedMesh* terrain) {
  TAabb bounds = levelBox;
  for (uint32_t i = 0; terrain && i < terrain->GetAttributeCount(); ++i) {
    TAabb marked;
    if (ReadCameraBounds(terrain->vAttributes[i], marked)) bounds = marked;
  }
  return bounds;
}

// ---- first person

void CSarvokCam::SetZoom(float zoom) { fZoom = Clamp01(zoom); }

// Sets only the rate; the zoom itself moves in UpdateCamera. Zoom 0 is the wide angle and 1 the
// narrow one, so a rate of 2 crosses the whole range in half a second. Negative codes stop the
// zoom, except -17, which runs it back out at the speed 17 ran it in.
void CSarvokCam::HandleInput(const InputEvent& event) {
  switch (event.iAction) {
    case CameraAction::ZoomIn: fZoomRate += 2.0f; break;
    case CameraAction::ZoomOut: fZoomRate -= 2.0f; break;
    case 17: fZoomRate = 4.0f; break;
    // Any zoom above 0, even one part of the way in, goes back out.
    case CameraAction::CycleMode: fZoomRate = fZoom == 0.0f ? 2.0f : -2.0f; break;
    case -CameraAction::ZoomIn:
    case -CameraAction::ZoomOut: fZoomRate = 0.0f; break;
    case -17: fZoomRate = -4.0f; break;
    default: break;
  }
}

void CSarvokCam::UpdateCamera(const TTransform& target, float dt, CInputMan* input, COctree*,
                              CMeshInstance* targetInstance, CBoundedObject* targetObject) {
  fZoom = Clamp01(fZoom + dt * fZoomRate);
  // Uses the wide angle as it stands before the marker loop below, so an angle read from a marker
  // shows from the next update on.
  view.SetFov(fWideAngle + fZoom * (fNarrowAngle - fWideAngle));
  // A target object that supplies its own eye transform wins, and neither the target transform nor
  // the mesh markers are looked at.
  if (auto* eye = dynamic_cast<CFirstPersonViewSource*>(targetObject)) {
    if (input) input->CenterMouse();
    eye->GetViewTransform(view.view);
    return;
  }
  view.view = target;
  ShadedMesh* mesh = targetInstance ? targetInstance->GetMesh() : nullptr;
  for (uint32_t i = 0; mesh && i < mesh->GetAttributeCount(); ++i) {
    const MeshAttribute& a = mesh->vAttributes[i];
    // The size test comes first because both words read here, at bytes 0 and 4, need eight bytes
    // of data. Only markers whose first word is 0 count, and the last of them wins.
    if (a.iType != levelmarker::kCameraMarker || a.vData.size() < 8 || a.GetDataWord(0) != 0) continue;
    target.Compose(view.view, a.transform);
    const uint32_t bits = a.GetDataWord(4);
    float wide;
    // The word holds the bits of a float; copying them keeps the value, where a cast would convert
    // the integer.
    std::memcpy(&wide, &bits, 4);
    fWideAngle = wide;
  }
  if (input) input->CenterMouse();
}

// ---- chase

void CSarvokChaseCam::Init(const TTransform& transform, const TVector3& chaseOffset, float stiffness,
                           const TVector3& lookOffset, float damping, float maxStretch, bool mouseOrbit) {
  (void)maxStretch;  // the arena camera never stretches
  // The base follows an origin, not a full transform, so the rotation of the transform passed in
  // is dropped.
  Setup(transform.origin, chaseOffset, lookOffset, stiffness, damping, 1.0f, mouseOrbit);
  CGameWorld* w = GetGameWorld();
  COctree* octree = w ? w->GetOctree() : nullptr;
  const TAabb level = octree && octree->GetRoot() ? octree->GetRoot()->box : TAabb{{0, 0, 0}, {0, 0, 0}};
  const ShadedMesh* terrain = w && !w->GetStaticMeshes().empty() && w->GetStaticMeshes()[0]
                                  ? w->GetStaticMeshes()[0]->GetMesh()
                                  : nullptr;
  bounds = FindCameraBounds(level, terrain);
}

// Factors build up on the current distance and stop at the limits: from 2.0 one zoom-in gives 1.8,
// and from 5.8 one zoom-out gives 6.0 rather than 6.44.
void CSarvokChaseCam::ScaleDistance(float factor) {
  fDistanceFactor = std::clamp(factor * fDistanceFactor, kMinDistance, kMaxDistance);
}

void CSarvokChaseCam::HandleInput(const InputEvent& event) {
  if (event.iAction == CameraAction::ZoomIn) ScaleDistance(kZoomIn);
  if (event.iAction == CameraAction::ZoomOut) ScaleDistance(kZoomOut);
}

void CSarvokChaseCam::Pan(float cursorX, float cursorY, float dt, int headingStep) {
  const TMatrix r = Heading(static_cast<float>(headingStep) * kHeadingStepAngle);
  // The stretch by 1.05 lets the cursor pass the threshold of 1 just before the screen edge, from
  // about 0.952 on, so the scroll has a narrow ramp instead of a switch.
  const float x = std::clamp(cursorX, -1.0f, 1.0f) * 1.05f;
  const float y = std::clamp(cursorY, -1.0f, 1.0f) * 1.05f;
  // Scroll speed grows with the camera distance. At distance 2 and dt 0.033, k is 8, so a cursor
  // at the right edge moves the point by 8 x 0.05 = 0.4 units.
  const float k = 4.0f * fDistanceFactor * dt * kStepsPerSecond;
  TVector3& p = tPanFrame.origin;
  if (x > 1.0f) p += r.rows[1] * (k * (x - 1.0f));
  // x + 1 is negative here, so the same row serves both directions.
  if (x < -1.0f) p += r.rows[1] * (k * (x + 1.0f));
  if (y > 0.75f) p += r.rows[0] * (k * (y - 0.75f));
  if (y < -0.75f) p += r.rows[0] * (k * (y + 0.75f));
  p.x = std::clamp(p.x, bounds.min.x, bounds.max.x);
  p.y = std::clamp(p.y, bounds.min.y, bounds.max.y);
  p.z = std::clamp(p.z, bounds.min.z, bounds.max.z);
}

void CSarvokChaseCam::UpdateCamera(const TTransform&, float dt, CInputMan* input, COctree*, CMeshInstance*,
                                   CBoundedObject*) {
  CSarvokWorld* w = ArenaWorld();
  const int heading = w ? w->iHeadingStep : 0;
  const TMatrix r = Heading(static_cast<float>(heading) * kHeadingStepAngle);
  float mx = 0.0f, my = 0.0f;
  if (input) input->GetNormalizedMousePosition(mx, my);
  // Pans before the origin is read, so the eye and the look point below already use this update's
  // position.
  Pan(mx, my, dt, heading);
  const TVector3 p = tPanFrame.origin;

  // Set on every update, so a value stored in the field from outside does not last.
  fLookSmoothing = 0.5f;
  // Seeds the smoothed values so that the camera does not glide in from the world origin. While
  // the pan point is exactly (0, 0, 0) the seeding waits, since that is also the field's initial
  // value.
  if (bFirstUpdate && (p.x != 0.0f || p.y != 0.0f || p.z != 0.0f)) {
    tPanFrame.TransformPoint(vPreviousEye, vFollowOffset);
    vSmoothedLook = p;
    bFirstUpdate = false;
  }
  vLookOffset = {0.01f, 0.0f, 1.0f};
  if (plat::IsKeyHeld(kKeyDown)) ScaleDistance(kZoomOut);
  if (plat::IsKeyHeld(kKeyUp)) ScaleDistance(kZoomIn);
  // Each request is cleared as it is used, so it counts for one step. When both are set, zoom-in
  // goes first and zoom-out waits for the next update.
  if (w && w->bZoomInRequest) {
    w->bZoomInRequest = 0;
    ScaleDistance(kZoomIn);
  } else if (w && w->bZoomOutRequest) {
    w->bZoomOutRequest = 0;
    ScaleDistance(kZoomOut);
  }
  // Scaled first, then turned: at distance 2 the offset (-3, 0, 3) becomes (-6, 0, 6) before the
  // heading rotates it about z.
  const TVector3 e = (vFollowOffset * fDistanceFactor) * r;
  vChaseOffset = e;
  vSmoothedLook = p + (vSmoothedLook - p) * fLookSmoothing;
  tChaseFrame.rot = r;
  tChaseFrame.origin = p;
  // Looks along world -x whatever the heading is; the heading reaches the eye through e.
  tChaseFrame.LookAt(p - TVector3{1, 0, 0}, true);
  TVector3 eyeTarget;
  tChaseFrame.TransformPoint(eyeTarget, e);
  tChaseFrame.origin = eyeTarget;
  // Each update closes 40% of the gap to the target, independent of dt: a gap of 10 units becomes
  // 6, then 3.6.
  const TVector3 eye = eyeTarget + (vPreviousEye - eyeTarget) * 0.6f;
  view.view.origin = eye;
  vPreviousEye = eye;
  view.view.LookAt(vSmoothedLook + vLookOffset, true);
}

// ---- overview

void CSarvokObserverCam::Setup(const TTransform& transform, int mode, float damping, bool mouseNeedsButton,
                               const TAabb& level, const ShadedMesh* terrain) {
  CObserverCam::Setup(transform, mode, damping, mouseNeedsButton);
  levelBox = level;
  // Both boxes must be in place before KeepLevelInFront at the end, which measures levelBox. The
  // scroll limits use bounds, which a terrain marker can make different.
  bounds = FindCameraBounds(level, terrain);
  view.view = TTransform::Identity();
  view.view.origin = (bounds.min + bounds.max) * 0.5f;
  vLookPoint = view.view.origin;
  view.view.rot.RotateAboutZ(0.0f);
  view.view.rot.RotateAboutY(kDownAngle);
  KeepLevelInFront();
}

// Rebuilds the view only when the step changes, and returns whether it did. iLastHeadingStep
// starts at -1, so the first call with step 0 also goes through.
bool CSarvokObserverCam::ApplyHeading(int headingStep) {
  if (headingStep == iLastHeadingStep) return false;
  iLastHeadingStep = headingStep;
  // Must run before the view is reset, because the ray follows the old view direction. Turning
  // about this ground point keeps the same spot in the middle of the picture.
  vLookPoint = FindGroundPoint(view.view.origin);
  view.view = TTransform::Identity();
  view.view.origin = vLookPoint;
  // One step is a sixteenth of a turn, so step 4 is 90 degrees.
  view.view.rot.RotateAboutZ(static_cast<float>(headingStep) * 0.0625f * kTwoPi);
  view.view.rot.RotateAboutY(kDownAngle);
  KeepLevelInFront();
  return true;
}

TVector3 CSarvokObserverCam::FindGroundPoint(const TVector3& p) const {
  // The ray along the view meets the horizontal plane through the ground
  // point; the plane stands for a triangle that covers the level.
  const TVector3 f = view.view.rot.rows[0] * view.far;
  // Starting one far distance behind p also finds ground that p has already passed. Looking
  // straight down with far 100, p.z 50 and ground 0, the ray runs from 150 to -150 and t is 0.5. A
  // miss returns p unchanged.
  const TVector3 from = p - f;
  const TVector3 to = p + f * 2.0f;
  const float dz = to.z - from.z;
  if (dz >= 0.0f) return p;  // an upward-facing floor is met only from above
  const float t = (vGroundPoint.z - from.z) / dz;
  if (t < 0.0f || t > 1.0f) return p;
  return from + (to - from) * t;
}

void CSarvokObserverCam::KeepLevelInFront() {
  TVector3 c[8];
  Corners(levelBox, c);
  float m = 0.0f;
  for (int i = 0; i < 8; ++i) {
    TVector3 local;
    view.view.InverseTransformPoint(local, c[i]);
    m = i == 0 ? local.x : std::min(m, local.x);
  }
  // Slides along the view direction until the nearest corner of the level lies 100 units ahead: if
  // it was at 30, the camera moves back by 70. In an orthographic view this leaves the picture's
  // framing alone.
  view.view.origin += view.view.rot.rows[0] * (m - 100.0f);
}

void CSarvokObserverCam::ClampToBounds() {
  TVector3 c[8];
  Corners(bounds, c);
  TVector3 local[8];
  // The corners are transformed once for both axes; a move along one view axis does not change the
  // coordinates on the other.
  for (int i = 0; i < 8; ++i) view.view.InverseTransformPoint(local[i], c[i]);
  for (int axis = 1; axis <= 2; ++axis) {
    float lo = 0.0f, hi = 0.0f;
    for (int i = 0; i < 8; ++i) {
      const float v = axis == 1 ? local[i].y : local[i].z;
      lo = i == 0 ? v : std::min(lo, v);
      hi = i == 0 ? v : std::max(hi, v);
    }
    float move = 0.0f;
    // The camera sits at 0 in its own space, so it is outside when the whole range lies on one
    // side. With hi = -5 it moves by -5 and ends on the border; a range that spans 0 needs no
    // move.
    if (hi < 0.0f) move = hi;
    if (lo > 0.0f) move = lo;
    view.view.origin += view.view.rot.rows[axis] * move;
  }
}

void CSarvokObserverCam::Scroll(int edgeX, int edgeY, float dt) {
  if (edgeX == 0 && edgeY == 0) {
    // Halves the speed per call after UpdateCamera has set fDamping to 0.5. The cut-off below 1
    // ends the coasting, which would otherwise only approach zero.
    vVelocity *= fDamping;
    if (ApproxLength(vVelocity) < 1.0f) vVelocity = {0, 0, 0};
  } else {
    // Left edge scrolls towards the view's left, top edge towards its up.
    TVector3 d{0.0f, static_cast<float>(-edgeX), static_cast<float>(-edgeY)};
    // Normalised so that a corner scrolls no faster than a single edge.
    d.Normalize();
    TVector3 wanted;
    view.view.TransformVector(wanted, d);
    wanted *= kScrollSpeed;
    TVector3 change = wanted - vVelocity;
    // Caps the change of velocity per call, in proportion to the visible width: width 10 and dt
    // 0.033 allow 1.65.
    const float limit = view.orthoWidth * dt * 250.0f * 0.02f;
    if (ApproxLength(change) > limit) {
      change.Normalize();
      change *= limit;
    }
    vVelocity += change;
  }
  view.view.origin += vVelocity * dt;
  // The clamp moves only sideways and up or down in the view, the next call only along it, so the
  // second does not undo the first.
  ClampToBounds();
  KeepLevelInFront();
}

void CSarvokObserverCam::UpdateCamera(const TTransform&, float dt, CInputMan* input, COctree*, CMeshInstance*,
                                      CBoundedObject*) {
  // Overrides the damping given to Setup on every update.
  fDamping = 0.5f;
  CSarvokWorld* w = ArenaWorld();
  ApplyHeading(w ? w->iHeadingStep : 0);
  view.view.LookAt(view.view.origin + view.view.rot.rows[0], true);
  int edgeX = 0, edgeY = 0;
  int mx = 0, my = 0;
  // Without a world, an input manager or a mouse position the edges stay 0, and any scroll under
  // way coasts to a stop.
  if (input && w && input->GetMousePosition(mx, my)) {
    const int width = w->GetScreenWidth(), height = w->GetScreenHeight();
    if (mx <= 0) edgeX = -1;
    if (mx >= width - 1) edgeX = 1;
    if (my <= 0) edgeY = -1;
    if (my >= height - 1) edgeY = 1;
  }
  Scroll(edgeX, edgeY, dt);
}

// ---- flying

void CSarvokFlyingCam::SetStartTransform(const TTransform& transform, int mode, float damping,
                                         bool mouseNeedsButton) {
  CObserverCam::Setup(transform, mode, damping, mouseNeedsButton);
  view.view = transform;
  // Resets the zoom angles to the defaults, so a caller with angles of its own must set them after
  // this call.
  SetZoomAngles(kDefaultWideAngle, kDefaultNarrowAngle);
  vVelocity = {0, 0, 0};
  fFlyZoom = 1.0f;
}

void CSarvokFlyingCam::UpdateCamera(const TTransform& target, float dt, CInputMan* input, COctree* octree,
                                    CMeshInstance* targetInstance, CBoundedObject* targetObject) {
  // Framing is the observer's; the flying camera has no such mode.
  if (iMode == ObserverMode::Frame) iMode = ObserverMode::Free;
  CObserverCam::UpdateCamera(target, dt, input, octree, targetInstance, targetObject);
  fFlyZoom = Clamp01(fFlyZoom);
  // Runs after the base update so that this field of view is the one that stays. Zoom runs the
  // other way from CSarvokCam: 1 is wide and 0 is narrow.
  view.SetFov(fNarrowAngle + fFlyZoom * (fWideAngle - fNarrowAngle));
}
