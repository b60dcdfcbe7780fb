#pragma once
// The movement values, action ids and wire record shared by every walking
// body: the engine creature and the arena's fighter body.
#include <cstddef>
#include <cstdint>

#include "core/math/Vector.h"

// Thirty tuning values in their stored order. Values marked "unused" are
// kept for the layout; the walking core does not read them.
struct CreatureMovementParams {
  float fGravity = 20.0f;
  float fUnused1 = 200.0f;
  float fWalkableNormalZ = 0.6f;
  float fUnused3 = 50.0f;
  float fTurnSpeed = 4.5f;
  float fPitchSpeed = 4.5f;
  float fTurnSlew = 10.0f;
  float fPitchSlew = 10.0f;
  float fMaxPitch = 1.0f;
  float fMinPitch = -1.0f;
  float fLookExponent = 1.0f;
  float fViewBlendFov = 2.0f;
  float fViewBlendWeight = 0.8f;
  float fJumpSpeed = 6.5f;
  uint8_t bAirControl = 1;  // a one-byte flag in a 32-bit slot
  float fAirAcceleration = 15.0f;
  float fUnused16 = 0.1f;
  float fGroundAcceleration = 50.0f;
  // {forward, backward, side} for walk, run, sneak and crouch. The crouch
  // side speed is also the peak speed of a roll.
  float speeds[4][3] = {{8.0f, 6.0f, 7.0f}, {13.0f, 8.0f, 8.0f}, {4.0f, 3.0f, 3.0f}, {0.0f, 0.0f, 6.0f}};
};

namespace CreatureMode {
constexpr int Walk = 0;
constexpr int Run = 1;
constexpr int Sneak = 2;
constexpr int Crouch = 3;
constexpr int Count = 4;
}  // namespace CreatureMode

namespace CreatureAction {
constexpr int Idle = 0;
constexpr int Forward = 3;
constexpr int Backward = 4;
constexpr int StrafeLeft = 5;
constexpr int StrafeRight = 6;
constexpr int TurnLeft = 7;
constexpr int TurnRight = 8;
constexpr int RunForward = 11;
constexpr int SneakForward = 15;
constexpr int Crouch = 19;
constexpr int CrouchIdle = 20;
constexpr int RollLeft = 21;
constexpr int RollRight = 22;
constexpr int GetUp = 23;
constexpr int Jump = 24;
constexpr int JumpStand = 25;
constexpr int Fall = 26;
constexpr int FallStand = 27;
constexpr int Land = 28;
constexpr int LandStand = 29;
constexpr int LookLeft = 67;
constexpr int LookRight = 68;
constexpr int Count = 71;
}  // namespace CreatureAction

// The clip name of an action id (0..70), null outside the table.
const char* GetCreatureActionName(int action);
// Actions that play to the end of their clip before locomotion may replace
// them, and whose motion comes from the action itself.
bool IsLockedCreatureAction(int action);

// The 34-byte motion record of a walking body, little-endian, packed.
struct CreatureMotionRecord {
  static constexpr size_t kSize = 34;
  TVector3 vPosition{0, 0, 0};
  TVector3 vVelocity{0, 0, 0};
  float fHeading = 0.0f;
  uint8_t uMode = 0;
  uint8_t uAction = 0;
  float fClipTime = 0.0f;
  float fForwardInput = 0.0f;
  float fSideInput = 0.0f;
  float fFallStartHeight = 0.0f;
  float fMaxDrop = 0.0f;
  float fAirTime = 0.0f;

  void Write(uint8_t* out) const;
  // Reads the fields as they stand; the caller judges them.
  static CreatureMotionRecord Read(const uint8_t* in);
};

// Shortens a (forward, side) stick input longer than one to length one, so
// that a diagonal is no faster than a straight line.
void LimitToUnitDisc(float& forward, float& side);

// value × scale truncated toward zero into 16 bits; out-of-range values and
// NaN saturate (NaN gives 0) instead of wrapping.
int16_t ScaleToS16(float value, float scale);
