/*
 * Each update first offers the view to a followed creature's own eye. Otherwise it reads the
 * offsets from the target's mesh, turns the chase frame, applies the mouse orbit, springs the
 * camera towards its point in that frame and aims it. The camera velocity, previous chase point
 * and target history carry over between updates. Setup seeds them and builds the spring; until
 * then the camera has no lag.
 */
#include "objects/camera/ChaseCam.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/input/InputMan.h"
#include "objects/camera/FirstPersonViewSource.h"
#include "scene/instance/MeshInstance.h"
#include "spatial/octree/BoundedObject.h"
#include "spatial/octree/ObjectFlags.h"
#include "spatial/octree/Octree.h"
#include "spatial/sweep/SweptQueries.h"

namespace {
const TVector3 kDefaultChaseOffset{-6.0f, 0.0f, 1.5f};
const TVector3 kDefaultLookOffset{2.0f, 0.0f, 1.0f};
const TVector3 kUp{0.0f, 0.0f, 1.0f};

// The spring is solved in double; a result beyond float's range (a spring
// set up to grow, or a huge step) is clamped rather than converted, which
// would be undefined. Not-a-number leaves the camera on its chase point.
float SaturateToFloat(double v) {
  if (std::isnan(v)) return 0.0f;
  if (v > FLT_MAX) return FLT_MAX;
  if (v < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(v);
}

float ClampAngle(float a, float limit) { return std::clamp(a, -limit, limit); }

// Moves an angle towards 0 by its own share; it stops at 0 rather than
// swinging past.
float DecayAngle(float a, float rate, float dt) {
  // With rate 5 and dt 0.1 an angle of 1.0 becomes 0.5; with dt 0.3 the step would reach -0.5, so
  // it ends at 0. Angles within kOrbitRest are left untouched.
  if (a > CChaseCam::kOrbitRest) {
    a -= a * rate * dt;
    if (a < 0.0f) a = 0.0f;
  } else if (a < -CChaseCam::kOrbitRest) {
    a -= a * rate * dt;
    if (a > 0.0f) a = 0.0f;
  }
  return a;
}
}  // namespace

CChaseCam::CChaseCam() = default;
CChaseCam::~CChaseCam() = default;

const char* CChaseCam::GetName() const { return "CChaseCam"; }

void CChaseCam::SetZoom(float zoom) { fZoom = std::clamp(zoom, 0.0f, 1.0f); }

void CChaseCam::Setup(const TVector3& position, const TVector3& chaseOffset, const TVector3& lookOffset,
                      float stiffness, float damping, float maxStretch, bool mouseOrbit) {
  view.view.origin = position;
  for (TVector3& h : vTargetHistory) h = position;
  vPrevChasePoint = position;
  vTargetVelocity.Set(0, 0, 0);
  vCameraVelocity.Set(0, 0, 0);
  tChaseFrame.rot.SetIdentity();  // lead direction (1, 0, 0)
  vChaseOffset = chaseOffset;
  vLookOffset = lookOffset;
  fStiffness = stiffness;
  fDamping = damping;
  fMaxStretch = maxStretch;
  bMouseOrbit = mouseOrbit;
  pSpring = std::make_unique<CSecondOrderGeneralSolution>(1.0, damping, stiffness);
  fOffsetScale = 1.0f;
  fZoom = 1.0f;
  fSensitivity = 1.0f;
  fOrbitYaw = fOrbitPitch = 0.0f;
  bReturning = false;
  fOrbitLimit = 1.5707964f;
}

bool CChaseCam::TakeCreatureView(CInputMan* input, COctree* octree, CBoundedObject* targetObject) {
  auto* source = dynamic_cast<CFirstPersonViewSource*>(targetObject);
  if (!source) return false;
  CMeshInstance* instance = targetObject->pMeshInstance;
  ShadedMesh* mesh = instance ? instance->GetMesh() : nullptr;
  const int mount = mesh ? mesh->FindAttributeByType(CameraMarker::Mount) : -1;
  if (mount < 0) return false;
  source->GetViewTransform(view.view);
  if (source->IsViewOwnerAlive()) {
    TVector3 marker;
    instance->GetWorldTransform().TransformPoint(marker, mesh->vAttributes[static_cast<size_t>(mount)].transform.origin);
    const TVector3 eye = view.view.origin;
    TVector3 at = marker;
    if (octree) {
      // Only static terrain stops the camera on its way from the eye to the marker. hit.t is the
      // fraction of that path: 0.25 over 4 units leaves the camera 1 unit from the eye.
      BeamInfo sweep(eye, marker, view.near);
      if (octree->IntersectNearest(sweep, nullptr, ObjectFlags::StaticTerrain) && sweep.hit.t >= 0.0f &&
          sweep.hit.t <= 1.0f)
        at = eye + (marker - eye) * sweep.hit.t;
    }
    view.view.origin = at;
  }
  if (input) input->CenterMouse();
  return true;
}

void CChaseCam::ReadOffsets(CMeshInstance* targetInstance) {
  if (!targetInstance) {
    vChaseOffset = kDefaultChaseOffset;
    vLookOffset = kDefaultLookOffset;
    return;
  }
  vLookOffset = kDefaultLookOffset;
  const ShadedMesh* mesh = targetInstance->GetMesh();
  if (!mesh) return;
  // The last matching attribute wins. When none matches, vChaseOffset keeps its earlier value,
  // while vLookOffset has already gone back to its default.
  for (const MeshAttribute& a : mesh->vAttributes)
    if (a.iType == CameraMarker::ChaseOffset && a.GetDataLength() >= 4 && a.GetDataWord(0) == 1)
      vChaseOffset = a.transform.origin;
  const int look = mesh->FindAttributeByType(CameraMarker::LookPoint);
  if (look >= 0) vLookOffset = mesh->vAttributes[static_cast<size_t>(look)].transform.origin;
}

void CChaseCam::LeadTarget(const TTransform& target, float dt) {
  vTargetHistory[0] = target.origin;
  // The history spans two updates, hence the half: 1 unit over two updates of 0.1 s gives 5 units
  // per second. The estimate takes both steps as equally long.
  TVector3 velocity = (vTargetHistory[0] - vTargetHistory[2]) * (0.5f / dt);
  if (velocity.LengthSquared() > kMaxTargetSpeed * kMaxTargetSpeed)
    velocity = velocity * (kMaxTargetSpeed / velocity.Length());
  vTargetVelocity = velocity;
  // The forward pull of 20 outweighs the velocity, capped at 10, so with a unit forward axis the
  // lead stays within 30 degrees of it, even when the target slides sideways or backs up.
  TVector3 lead = velocity + target.rot.rows[0] * kForwardLead;
  tChaseFrame.origin = target.origin;
  if (!lead.Normalize()) return;
  TVector3 side = Cross(kUp, lead);
  // Straight up or down there is no horizontal side: the frame keeps its
  // axes.
  if (!side.Normalize()) return;
  tChaseFrame.rot.rows[0] = lead;
  tChaseFrame.rot.rows[1] = side;
  tChaseFrame.rot.rows[2] = Cross(lead, side);
}

void CChaseCam::UpdateOrbit(CInputMan* input, float dt) {
  const bool first = input->IsButtonHeld(1);
  const bool second = input->IsButtonHeld(2);
  if (first || second) {
    input->HoldMouseThisFrame();
    float x = 0.0f, y = 0.0f;
    input->GetMouseAxes(x, y);
    // Zooming in slows the orbit in proportion: at fZoom 0.2 the same mouse motion turns a fifth
    // as far.
    const float s = fSensitivity * fZoom;
    fOrbitYaw = ClampAngle(fOrbitYaw - s * x * dt, fOrbitLimit);
    fOrbitPitch = ClampAngle(fOrbitPitch + s * y * dt, fOrbitLimit);
    if (second) {
      fZoom -= kZoomRate * dt;
      if (fZoom < kMinZoom)
        fZoom = kMinZoom;
      else
        view.SetFov(fWideAngle * fZoom);
    }
    if (iDragFrames == 0) {
      fDragSumX = fDragSumY = 0.0f;
      bReturning = false;
    }
    ++iDragFrames;
    fDragSumX += x;
    fDragSumY += y;
    return;
  }
  // Reads the count before it is cleared. A press of 1 to 4 updates starts the swing back; one of
  // 5 leaves the orbit where it was dragged. bReturning then stays set until the next press.
  if (iDragFrames >= 1 && iDragFrames <= kLongestClick) bReturning = true;
  iDragFrames = 0;
  if (bReturning) ReturnOrbit(dt);
}

void CChaseCam::ReturnOrbit(float dt) {
  fOrbitYaw = DecayAngle(fOrbitYaw, kOrbitReturnRate, dt);
  fOrbitPitch = DecayAngle(fOrbitPitch, kOrbitReturnRate, dt);
  if (fZoom < 1.0f) {
    fZoom = std::min(1.0f, fZoom + kZoomRate * dt);
    view.SetFov(fWideAngle * fZoom);
  }
}

// Solves the spring in one dimension, along the line from the chase point to the camera and
// relative to the moving chase point. Motion across that line is dropped. When the camera is
// practically on the point, the relative velocity gives the direction instead.
TVector3 CChaseCam::Spring(const TVector3& chasePoint, const TVector3& chasePointVelocity, float dt) {
  const TVector3 r = view.view.origin - chasePoint;
  const TVector3 w = vCameraVelocity - chasePointVelocity;
  const float displacement = r.Length();
  TVector3 direction{0, 0, 0};
  float speed;
  if (displacement > 0.001f) {
    direction = r * (1.0f / displacement);
    speed = w.Dot(direction);
  } else {
    speed = w.Length();
    if (speed > 0.001f) direction = w * (1.0f / speed);
  }
  float newDisplacement = 0.0f, newSpeed = 0.0f;
  // Without Setup there is no spring: the camera sits on its chase point.
  if (pSpring && pSpring->SetInitialConditions(displacement, speed)) {
    newDisplacement = SaturateToFloat(pSpring->Value(dt));
    newSpeed = SaturateToFloat(pSpring->Derivative(dt));
  }
  vCameraVelocity = direction * newSpeed + chasePointVelocity;
  return chasePoint + direction * newDisplacement;
}

void CChaseCam::UpdateCamera(const TTransform& target, float dt, CInputMan* input, COctree* octree,
                             CMeshInstance* targetInstance, CBoundedObject* targetObject) {
  if (TakeCreatureView(input, octree, targetObject)) return;
  // Every estimate below divides by the step: a step of no time (a paused
  // frame) leaves the camera as it was.
  if (!(dt > 0.0f) || !std::isfinite(dt)) return;

  ReadOffsets(targetInstance);
  LeadTarget(target, dt);
  if (input && bMouseOrbit) UpdateOrbit(input, dt);
  // LeadTarget writes the frame's axes, so the yaw has to come after it. It swings both the chase
  // point and the look point about the target.
  if (fOrbitYaw != 0.0f) tChaseFrame.rot.RotateAxisAngle(kUp, fOrbitYaw);

  TVector3 chasePoint;
  tChaseFrame.TransformPoint(chasePoint, vChaseOffset * fOffsetScale);
  const TVector3 chasePointVelocity = (chasePoint - vPrevChasePoint) * (1.0f / dt);
  TVector3 position = Spring(chasePoint, chasePointVelocity, dt);

  TVector3 look;
  tChaseFrame.TransformPoint(look, vLookOffset);
  // The limit is measured from the look point: the default offsets lie about 8.02 apart, so a
  // stretch of 1.5 lets the camera out to about 12.02. fOffsetScale does not widen it.
  const float reach = (vChaseOffset - vLookOffset).Length() * fMaxStretch;
  TVector3 out = position - look;
  float distance = out.Length();
  if (!std::isfinite(distance)) {
    // A spring that ran away (set up to grow) restarts from its chase point.
    position = chasePoint;
    vCameraVelocity = chasePointVelocity;
    out = position - look;
    distance = out.Length();
  }
  if (distance > reach) position = look + out * (reach / distance);

  view.view.origin = position;
  view.view.LookAt(look, true);
  // Pitch tilts only the finished view, not the position, and follows LookAt because that sets the
  // rotation anew.
  if (fOrbitPitch != 0.0f) view.view.rot.RotateAboutY(fOrbitPitch);

  vPrevChasePoint = chasePoint;
  // Oldest first: the other order would copy the newest origin into both slots.
  vTargetHistory[2] = vTargetHistory[1];
  vTargetHistory[1] = vTargetHistory[0];
}
