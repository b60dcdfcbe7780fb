// The vehicle's drivers: the local player's input actions, the input
// events, and the behaviour script's AI operations.
#include <cmath>

#include "core/input/ControlInterface.h"
#include "core/settings/Settings.h"
#include "objects/body/GameCollisionInfo.h"
#include "objects/items/Inventory.h"
#include "objects/vehicle/Vehicle.h"
#include "physics/wheel/Wheel.h"
#include "world/GameWorld.h"

namespace {
constexpr float kPi = 3.14159265358979f;
float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
}  // namespace

// Polls the held actions into the control fields. Without an input the fields keep their last
// values.
void CVehicle::ReadControls(CControlInterface* input, float dt) {
  if (!input) return;
  auto act = [input](int n) { return input->GetActionValue(n); };
  // Whichever pair was used last picks the throttle mode, and a wins when both are in use. With
  // neither in use the mode stays as it was.
  const float a = act(19) - act(20);
  const float b = act(23) - act(24);
  if (a != 0.0f)
    bAnalogThrottle = false;
  else if (b != 0.0f)
    bAnalogThrottle = true;
  if (bAnalogThrottle) {
    // In this mode the throttle stays where it was left. At full input it moves by 0.7 a second,
    // so going from 0 to 1 takes about 1.4 seconds.
    fThrottle = Clamp(fThrottle + b * dt * 0.7f, -1.0f, 1.0f);
  } else {
    fThrottleHoldTime += dt;
    // Within half a second of the timer's reset a full press gives full throttle at once; later it
    // climbs from its present value by fThrottleRamp a second. HandleInput resets the timer on
    // action -19.
    if (a == 1.0f && fThrottleHoldTime < 0.5f)
      fThrottle = 1.0f;
    else if (a == 1.0f)
      fThrottle = std::fmin(1.0f, fThrottle + dt * Params().fThrottleRamp);
    else
      fThrottle = a;
  }
  fAxis2122 = act(22) - act(21);
  fAxis3536 = act(35) - act(36);
  fSteeringInput = act(22) - act(21);
  const CSettings* settings = GetCurrentSettings();
  fSensitivity = settings && settings->GetBinding(4, 27) == 0 ? -1.0f : act(27) - act(28);
  fAxis2526 = act(25) - act(26);
  fAxis2930 = act(30) - act(29);
  fAxis2728 = act(27) - act(28);
  bFrontLock = act(33) > 0.0f;
  bRearLock = act(32) > 0.0f;
  // Reverse throttle while rolling forward faster than 5 acts as a brake: -1 becomes 1 with the
  // rear locked. This has to follow the reading of action 32, which would overwrite the lock.
  if (body.transform.rot.rows[0].Dot(body.vVelocity) > 5.0f && fThrottle < 0.0f) {
    bRearLock = true;
    fThrottle = -fThrottle;
  }
}

// Takes single events, where a negative action undoes the positive one of the same number, as with
// 34 and -34. A dead vehicle ignores them all and passes none to its linked vehicle.
void CVehicle::HandleInput(const InputEvent& event) {
  if (!IsAlive()) return;
  CGameWorld* w = GetGameWorld();
  const float step = w ? w->fStep : 0.0f;
  switch (event.iAction) {
    case 31:
      if (AnyWheelOnGround()) body.vVelocity.z += Params().fJumpSpeed;
      break;
    // Boosting starts only if more than one step's worth of boost is left.
    case 34: bBoosting = fBoost > step; break;
    case -34: bBoosting = false; break;
    case 40: bAction40 = true; break;
    case -40: bAction40 = false; break;
    case 41: bAction41 = true; break;
    case -41: bAction41 = false; break;
    case 42:
      // A type of -1 means there is nothing to fire, so the request stays off.
      iFireType = pInventory ? pInventory->GetSelectedType() : -1;
      bFireRequest = iFireType != -1;
      break;
    case 43:
      if (pInventory) pInventory->SelectNext();
      break;
    case 44:
      if (pInventory) pInventory->SelectPrevious();
      break;
    case 45: case 46: case 47: case 48:
      bFireRequest = true;
      // Actions 45 to 48 fire types 0 to 3 directly, whatever is selected: 47 gives 2.
      iFireType = event.iAction - 45;
      break;
    case -42: case -45: case -46: case -47: case -48: bFireRequest = false; break;
    case -19: fThrottleHoldTime = 0.0f; break;
    default: break;
  }
  if (pLinked) pLinked->HandleInput(event);
}

// One step of driving to the target, to be called again each step. Drive kinds up to kAll steer
// with wheels, kCraft pushes along its own axes, and a negative kind does nothing.
void CVehicle::MoveToward(const TVector3& target, float seconds, float speed, float tolerance) {
  (void)seconds;
  const VehicleParamBlock& p = Params();
  if (p.iDriveKind < 0) return;
  TVector3 local;
  body.transform.InverseTransformPoint(local, target);
  const float distance = ApproxLength(target - body.vPosition);
  if (p.iDriveKind <= VehicleDrive::kAll) {
    if (!(distance > tolerance)) {
      fSteeringAngle = 0.0f;
      fThrottle = 0.0f;
      bFrontLock = bRearLock = true;
      return;
    }
    CGameWorld* w = GetGameWorld();
    const float inverseStep = w && w->fInverseStep > 0.0f ? w->fInverseStep : 0.0f;
    // The bearing of the target in the body's frame: 0 is straight ahead, and near plus or minus
    // pi is behind. r is how fast it changes, which damps the steering.
    const float a = std::atan2(local.y, local.x);
    const float r = (a - fLastHeading) * inverseStep;
    fLastHeading = a;
    const float q = 0.025f * ApproxLength(body.vVelocity);
    // Steers against the bearing, harder at speed. At speed 20, q is 0.5, so a bearing of 0.2 with
    // no change gives -(1.4 * 0.2) = -0.28; at a standstill it is just -a.
    const float wanted = -((0.8f * q + 1.0f) * a + 0.3f * q * r);
    fSteeringAngle = Clamp(wanted, -p.fMaxSteering, p.fMaxSteering);
    bFrontLock = bRearLock = false;
    fThrottle = speed;
    // The clamp changed the value, so the target lies too far to the side for the steering lock.
    // The code below reverses throttle and steering together, since backing with the wheels turned
    // the other way swings the nose the same way.
    if (fSteeringAngle != wanted) {
      if (body.transform.rot.rows[0].Dot(body.vVelocity) > 2.0f) {
        // Still rolling forward faster than 2, so the rear is locked to shed speed before the
        // vehicle can back up.
        bRearLock = true;
      } else if (std::fabs(a) > 0.9f * kPi) {
        fSteeringAngle = p.fMaxSteering;
      }
      // It backs up.
      fThrottle = -fThrottle;
      fSteeringAngle = -fSteeringAngle;
    }
    return;
  }
  if (p.iDriveKind == VehicleDrive::kCraft) {
    // Close in, the craft slows to half and stops turning, because the bearing of a near target
    // swings widely with small moves.
    if (distance < 16.0f)
      speed *= 0.5f;
    else
      TurnToward(target, seconds);
    fThrottle = local.x > 0.0f ? speed : -speed;
    fAxis2122 = local.y > 0.0f ? -speed : speed;
    fAxis3536 = local.z > 0.0f ? speed : -speed;
  }
}

// Wheels are locked with the throttle left alone. A craft instead thrusts at 0.3 against its
// motion on each of its own axes; fAxis2122 has the opposite sign because it pushes towards
// negative y, as in MoveToward.
void CVehicle::Stop() {
  const int32_t kind = Params().iDriveKind;
  if (kind < 0) return;
  if (kind <= VehicleDrive::kAll) {
    bFrontLock = bRearLock = true;
    return;
  }
  if (kind == VehicleDrive::kCraft) {
    TVector3 v;
    body.transform.InverseTransformVector(v, body.vVelocity);
    fThrottle = v.x > 0.0f ? -0.3f : 0.3f;
    fAxis2122 = v.y > 0.0f ? 0.3f : -0.3f;
    fAxis3536 = v.z > 0.0f ? -0.3f : 0.3f;
  }
}

void CVehicle::TurnToward(const TVector3& target, float seconds) {
  (void)seconds;
  if (Params().iDriveKind != VehicleDrive::kCraft) return;
  TVector3 local;
  body.transform.InverseTransformPoint(local, target);
  // Positive y needs a negative axis value. A target 0.3 radians to that side gives -0.3, and
  // anything beyond 1 radian gives full turn.
  fAxis2930 = Clamp(-std::atan2(local.y, local.x), -1.0f, 1.0f);
}

// The aim point is set before the use and remains set if the use fails. UseItem reports success as
// 0.
bool CVehicle::UseItemAt(int32_t itemType, const TVector3& target) {
  if (Params().iDriveKind < 0 || !pInventory || GetNetworkMode() == 4) return false;
  pInventory->vAimPoint = target;
  pInventory->bAimValid = 1;
  return pInventory->UseItem(itemType) == 0;
}
