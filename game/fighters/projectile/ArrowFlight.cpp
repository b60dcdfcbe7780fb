/*
 * Moves one projectile either straight at a point above its target or along a falling curve. Fly
 * advances the true position in transform and decides when the shot ends; UpdateDisplay derives
 * displayTransform from it and feeds nothing back, so the drawn arc cannot change the arrival.
 * UpdateAim can turn a homing shot into a falling one, but not the reverse.
 */
#include "game/fighters/projectile/ArrowFlight.h"

#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979f;

TVector3 Normalised(TVector3 v) {
  v.Normalize();
  return v;
}

}  // namespace

void CArrowFlight::Launch(const TVector3& shooterPosition, const TVector3& shooterForward,
                          const TVector3* targetPosition, bool homing, int projectileType, float u) {
  vLaunchPoint = shooterPosition + TVector3(0, 0, kAimHeight);
  transform.SetIdentity();
  transform.rot.rows[0] = shooterForward;
  transform.origin = vLaunchPoint;
  vPreviousPosition = vLaunchPoint;
  vPreviousDisplay = vLaunchPoint;
  TVector3 direction;
  bHoming = homing && targetPosition != nullptr;
  if (!bHoming) {
    // Adding 0.4 upward tilts a level unit forward by about 22 degrees, so a missed shot climbs
    // before it falls.
    direction = Normalised(shooterForward + TVector3(0, 0, 0.4f));
    transform.rot.rows[0] = direction;
    fFlightDistance = 0.0f;
  } else {
    vAimPoint = *targetPosition + TVector3(0, 0, kAimHeight);
    TVector3 toAim = vAimPoint - vLaunchPoint;
    fFlightDistance = toAim.Length();
    direction = Normalised(toAim);
  }
  // With u from 0 to 1 an arrow leaves at 13 to 16.9 and a stone at 10 to 13.
  vVelocity = direction * (GetBaseSpeed(projectileType) * (1.0f + 0.3f * u));
  bStopped = false;
  displayTransform = transform;
}

void CArrowFlight::UpdateAim(const TVector3* targetPosition) {
  if (!bHoming) return;
  if (!targetPosition) {
    bHoming = false;
    return;
  }
  TVector3 p = *targetPosition + TVector3(0, 0, kAimHeight);
  // Target moves of up to 0.01 are ignored, so a still target leaves the launch speed untouched; a
  // larger move resets it to kHomingSpeed.
  if ((p - vAimPoint).LengthSquared() <= 0.0001f) return;
  vAimPoint = p;
  fFlightDistance = (vAimPoint - vLaunchPoint).Length();
  vVelocity = Normalised(vAimPoint - transform.origin) * kHomingSpeed;
}

bool CArrowFlight::Fly(float seconds, ArrowRayTest rayTest, void* context) {
  if (bStopped) return false;
  vPreviousPosition = transform.origin;
  if (bHoming) {
    transform.origin += vVelocity * seconds;
    // The dot product drops to zero or below once the aim point is level or behind, which also
    // catches a step that overshoots: with 1.0 left, a step of 1.3 still counts as arrival.
    if (vVelocity.Dot(vAimPoint - transform.origin) <= 0.0f) {
      bStopped = true;
      return true;
    }
    return false;
  }
  TVector3 newVelocity = vVelocity + TVector3(0, 0, kGravity * seconds);
  // Averaging the old and new velocity is exact under constant gravity, so the curve does not
  // depend on the step length.
  transform.origin += (vVelocity + newVelocity) * (0.5f * seconds);
  vVelocity = newVelocity;
  transform.rot.rows[0] = Normalised(newVelocity);
  TVector3 hit;
  if (rayTest && rayTest(context, vPreviousPosition, transform.origin, hit)) {
    transform.origin = hit;
    bStopped = true;
    return true;
  }
  return false;
}

const TVector3& CArrowFlight::UpdateDisplay() {
  if (!bHoming || bStopped) {
    displayTransform = transform;
    return displayTransform.origin;
  }
  // A target standing on the shooter's own spot leaves no distance to arc
  // over; the shot is drawn on its straight line then.
  float h = 0.0f;
  if (fFlightDistance > 0.0f) h = (transform.origin - vLaunchPoint).Length() / fFlightDistance;
  // The lift peaks halfway: at h = 0.5 a flight of 20 is drawn 2 higher, and at both ends the lift
  // is zero.
  TVector3 display = transform.origin + TVector3(0, 0, std::sin(h * kPi) * fFlightDistance * 0.1f);
  TVector3 moved = display - vPreviousDisplay;
  if (moved.LengthSquared() > 0.001f) displayTransform.rot.rows[0] = Normalised(moved);
  vPreviousDisplay = display;
  displayTransform.origin = display;
  return displayTransform.origin;
}
