/*
 * Flies an observer's camera from polled keys and the mouse, with modes that turn it freely,
 * follow a target or frame it with the lens. UpdateCamera orients the view, adds key thrust along
 * the new axes, damps and moves, and only then sets the field of view, which needs the final
 * distance. HandleInput changes the mode and zoom rate that later updates read.
 */
#include "objects/camera/ObserverCam.h"

#include "core/input/InputMan.h"
#include "platform/input/KeyState.h"
#include "platform/input/VirtualKeys.h"
#include "scene/instance/MeshInstance.h"

namespace {
bool KeyHeld(int virtualKey) { return (plat::GetAsyncKeyState(virtualKey) & plat::kKeyDownBit) != 0; }

float StepSpeed() {
  if (KeyHeld(plat::VKey::Shift)) return CObserverCam::kFastSpeed;
  if (KeyHeld(plat::VKey::Control)) return CObserverCam::kSlowSpeed;
  return CObserverCam::kSpeed;
}
}  // namespace

const char* CObserverCam::GetName() const { return "CObserverCam"; }

void CObserverCam::Setup(const TTransform& transform, int mode, float damping, bool mouseNeedsButton) {
  view.view = transform;
  iMode = mode;
  fDamping = damping;
  bMouseNeedsButton = mouseNeedsButton;
  vVelocity.Set(0, 0, 0);
  fZoomFactor = 1.0f;
  fZoomRate = 1.0f;
  SetZoomAngles(kDefaultWideAngle, kDefaultNarrowAngle);
}

void CObserverCam::HandleInput(const InputEvent& event) {
  switch (event.iAction) {
    case CameraAction::ZoomIn:
      // The rate set on press stays until the release of either zoom action puts it back to 1.
      fZoomRate = kZoomInRate;
      break;
    case CameraAction::ZoomOut:
      fZoomRate = kZoomOutRate;
      break;
    case -CameraAction::ZoomIn:
    case -CameraAction::ZoomOut:
      fZoomRate = 1.0f;
      break;
    case CameraAction::CycleMode:
      fZoomFactor = 1.0f;
      iMode = (iMode + 1) % ObserverMode::Count;
      break;
    default:
      break;
  }
}

void CObserverCam::Orient(const TTransform& target, float dt, CInputMan* input) {
  if (iMode != ObserverMode::Free) {
    view.view.LookAt(target.origin, true);
    return;
  }
  if (!input) return;
  bool buttonHeld = input->IsButtonHeld(1) || input->IsButtonHeld(2) || input->IsButtonHeld(3);
  if (bMouseNeedsButton && !buttonHeld) return;
  float x = 0.0f, y = 0.0f;
  input->GetMouseAxes(x, y);
  view.view.rot.RotateAboutZ(x * dt * kMouseTurnRate);
  view.view.rot.RotateAboutY(y * dt * -kMouseTurnRate);
  // Looking along its own forward axis with the up flag levels the view
  // again: mouse turns never roll it.
  view.view.LookAt(view.view.origin + view.view.rot.rows[0], true);
}

void CObserverCam::Steer(float dt, CInputMan* input) {
  input->CenterMouse();
  input->HoldMouseThisFrame();
  // This is a change of velocity, not a distance: the key speeds act as accelerations, and
  // opposite keys cancel.
  const float step = StepSpeed() * dt;
  const TMatrix& axes = view.view.rot;
  struct KeyAxis {
    int key;
    int axis;
    float sign;
  };
  static constexpr KeyAxis kKeys[] = {{'F', 0, 1.0f}, {'R', 0, -1.0f}, {'A', 1, 1.0f},
                                      {'D', 1, -1.0f}, {'W', 2, 1.0f}, {'S', 2, -1.0f}};
  for (const KeyAxis& k : kKeys)
    if (KeyHeld(k.key)) vVelocity += axes.rows[k.axis] * (step * k.sign);
}

void CObserverCam::UpdateFieldOfView(CMeshInstance* targetInstance) {
  if (iMode != ObserverMode::Frame || !targetInstance) {
    view.SetFov(fWideAngle);
    return;
  }
  fZoomFactor *= fZoomRate;
  const TVector3 toTarget = view.view.origin - targetInstance->GetWorldTransform().origin;
  const float d = ApproxVectorLength(toTarget);
  if (!(d > 0.0f)) {
    view.SetFov(fWideAngle);
    return;
  }
  const float radius = targetInstance->GetMesh() ? targetInstance->GetMesh()->GetRadius() : 0.0f;
  // The lens is fitted to the target's radius times the zoom factor: radius 5 and factor 2 ask for
  // a half width of 10 at distance d. The result is then held between the narrow and wide angles.
  view.SetFovFromHalfWidth(d, radius * fZoomFactor);
  if (view.fov < fNarrowAngle)
    view.SetFov(fNarrowAngle);
  else if (view.fov > fWideAngle)
    view.SetFov(fWideAngle);
}

void CObserverCam::UpdateCamera(const TTransform& target, float dt, CInputMan* input, COctree*,
                                CMeshInstance* targetInstance, CBoundedObject*) {
  Orient(target, dt, input);
  if (input) Steer(dt, input);
  // fDamping is a factor per update, whatever dt is: at 0.9 a velocity of 10 falls to 9, then 8.1.
  vVelocity = vVelocity * fDamping;
  view.view.origin += vVelocity * dt;
  if (targetInstance) {
    const TVector3& at = targetInstance->GetWorldTransform().origin;
    // Follow replaces the move with the stored offset. The other modes keep storing it, so
    // switching to Follow holds the camera where it stood relative to the target.
    if (iMode == ObserverMode::Follow)
      view.view.origin = at + vOffset;
    else
      vOffset = view.view.origin - at;
  }
  UpdateFieldOfView(targetInstance);
}
