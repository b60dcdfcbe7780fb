#pragma once
// The flight of one projectile, apart from the world object that carries
// it: a landed shot homes on a point above its target at constant speed, a
// missed one falls under gravity until its step ray meets the level. The
// world object feeds it the target's position and a ray test each step.
#include "core/math/Matrix.h"
#include "core/math/Vector.h"

// Nearest static hit on the segment from a to b; true with the point.
using ArrowRayTest = bool (*)(void* context, const TVector3& from, const TVector3& to, TVector3& hitPoint);

class CArrowFlight {
public:
  static constexpr float kAimHeight = 1.35f;
  static constexpr float kHomingSpeed = 13.0f;
  static constexpr float kGravity = -9.8f;

  // Base speed by projectile type: the arrow (1) is faster than stones.
  static float GetBaseSpeed(int projectileType) { return projectileType == 1 ? 13.0f : 10.0f; }

  // Sets the shot off from the shooter. target null, or homing false, makes
  // it a falling shot ahead of the shooter; u is the speed fraction drawn
  // by the caller.
  void Launch(const TVector3& shooterPosition, const TVector3& shooterForward, const TVector3* targetPosition,
              bool homing, int projectileType, float u);
  // Follows a moving target; null (the target is gone) turns the shot into
  // a falling one.
  void UpdateAim(const TVector3* targetPosition);
  // One step; true when the shot stopped in this step (arrived or struck
  // the level).
  bool Fly(float seconds, ArrowRayTest rayTest, void* context);
  // Where the shot is drawn: homing shots rise into an arc over the straight
  // line; updates the drawn rotation.
  const TVector3& UpdateDisplay();

  bool IsHoming() const { return bHoming; }
  bool IsStopped() const { return bStopped; }

  TTransform transform = TTransform::Identity();
  TTransform displayTransform = TTransform::Identity();
  TVector3 vPreviousPosition{0, 0, 0};
  TVector3 vPreviousDisplay{0, 0, 0};
  TVector3 vVelocity{0, 0, 0};
  TVector3 vLaunchPoint{0, 0, 0};
  TVector3 vAimPoint{0, 0, 0};
  float fFlightDistance = 0.0f;
  bool bHoming = false;
  bool bStopped = false;
};
