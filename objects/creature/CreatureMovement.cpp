/*
 * Holds the action name table, the stick and 16-bit scaling helpers, and the packing of the motion
 * record. Write sends every scaled field through ScaleToS16, and Read multiplies by the inverse
 * scale, so a value comes back rounded toward zero to its field's step. The functions keep no
 * state and can be called in any order.
 */
#include "objects/creature/CreatureMovement.h"

#include <cmath>
#include <cstring>

#include "core/ByteStream.h"

namespace {
// The position in this table is the action id, so the order must match the CreatureAction
// constants: "forward" is 3, "lookleft" is 67. A missing name would shift the later ones and leave
// a null at the end.
const char* const kActionNames[CreatureAction::Count] = {
    "Idle", "Idle2", "Idle3", "forward", "backward", "strafeleft", "straferight", "turnleft", "turnright",
    "crouchturnleft", "crouchturnright", "runforward", "runback", "RunStrafeLeft", "RunStrafeRight", "sneakforward",
    "sneakback", "SneakStrafeLeft", "SneakStrafeRight", "crouch", "crouch_idle", "rollleft", "rollright", "getup",
    "jump", "jumpstand", "fall", "fallstand", "land", "landstand", "peekLeft", "peekLeftIdle", "peekLeftOut",
    "peekRight", "peekRightIdle", "peekRightOut", "peekCrouchLeft", "peekCrouchLeftIdle", "peekCrouchLeftOut",
    "peekCrouchRight", "peekCrouchRightIdle", "peekCrouchRightOut", "hitStand", "hitCrouch", "hitStandHead",
    "hitStandChest", "hitStandArmRight", "hitStandArmLeft", "hitStandGroin", "hitStandLegRight", "hitStandLegLeft",
    "hitCrouchHead", "hitCrouchChest", "hitCrouchArmRight", "hitCrouchArmLeft", "hitCrouchGroin",
    "hitCrouchLegRight", "hitCrouchLegLeft", "hitSurrenderHead", "hitSurrenderChest", "hitSurrenderArmRight",
    "hitSurrenderArmLeft", "hitSurrenderArmGroin", "hitSurrenderLegRight", "hitSurrenderLegLeft", "surrenderidle",
    "throw", "lookleft", "lookright", "crouchlookleft", "crouchlookright"};

void WriteS16(uint8_t* p, int16_t v) { WriteU16(p, static_cast<uint16_t>(v)); }
float ReadS16(const uint8_t* p, float inverseScale) {
  return static_cast<float>(static_cast<int16_t>(ReadU16(p))) * inverseScale;
}
}  // namespace

const char* GetCreatureActionName(int action) {
  return action >= 0 && action < CreatureAction::Count ? kActionNames[action] : nullptr;
}

// Covers the rolls (21, 22), everything from "peekLeft" to "surrenderidle" (30 to 65) and the four
// looks (67 to 70). "throw" (66) stays outside.
bool IsLockedCreatureAction(int action) {
  return action == 21 || action == 22 || (action >= 30 && action <= 65) || (action >= 67 && action <= 70);
}

// Full forward and side (1, 1) has squared length 2 and becomes about (0.707, 0.707); (0.5, 0.5)
// stays as it is, so partial stick input keeps its strength.
void LimitToUnitDisc(float& forward, float& side) {
  const float lengthSq = forward * forward + side * side;
  if (lengthSq > 1.0f) {
    const float k = 1.0f / std::sqrt(lengthSq);
    forward *= k;
    side *= k;
  }
}

int16_t ScaleToS16(float value, float scale) {
  const float v = std::trunc(value * scale);
  // NaN and the limits are dealt with before the cast, because converting a float that does not
  // fit the integer type is undefined.
  if (std::isnan(v)) return 0;
  if (v >= 32767.0f) return 32767;
  if (v <= -32768.0f) return -32768;
  return static_cast<int16_t>(v);
}

// Needs kSize bytes at out. The scale sets both step and reach: a heading has steps of 0.001 up to
// about 32.767, a fall start height steps of 0.05 up to about 1638.
void CreatureMotionRecord::Write(uint8_t* out) const {
  WriteF32(out + 0, vPosition.x);
  WriteF32(out + 4, vPosition.y);
  WriteF32(out + 8, vPosition.z);
  WriteS16(out + 12, ScaleToS16(vVelocity.x, 100.0f));
  WriteS16(out + 14, ScaleToS16(vVelocity.y, 100.0f));
  WriteS16(out + 16, ScaleToS16(vVelocity.z, 100.0f));
  WriteS16(out + 18, ScaleToS16(fHeading, 1000.0f));
  out[20] = uMode;
  out[21] = uAction;
  WriteS16(out + 22, ScaleToS16(fClipTime, 100.0f));
  WriteS16(out + 24, ScaleToS16(fForwardInput, 1000.0f));
  WriteS16(out + 26, ScaleToS16(fSideInput, 1000.0f));
  WriteS16(out + 28, ScaleToS16(fFallStartHeight, 20.0f));
  WriteS16(out + 30, ScaleToS16(fMaxDrop, 100.0f));
  WriteS16(out + 32, ScaleToS16(fAirTime, 100.0f));
}

// Each factor must stay the inverse of the scale in Write. A fall start height of 12.34 is stored
// as 246 (× 20, truncated) and read as 12.3.
CreatureMotionRecord CreatureMotionRecord::Read(const uint8_t* in) {
  CreatureMotionRecord r;
  r.vPosition.Set(ReadF32(in), ReadF32(in + 4), ReadF32(in + 8));
  r.vVelocity.Set(ReadS16(in + 12, 0.01f), ReadS16(in + 14, 0.01f), ReadS16(in + 16, 0.01f));
  r.fHeading = ReadS16(in + 18, 0.001f);
  r.uMode = in[20];
  r.uAction = in[21];
  r.fClipTime = ReadS16(in + 22, 0.01f);
  r.fForwardInput = ReadS16(in + 24, 0.001f);
  r.fSideInput = ReadS16(in + 26, 0.001f);
  r.fFallStartHeight = ReadS16(in + 28, 0.05f);
  r.fMaxDrop = ReadS16(in + 30, 0.01f);
  r.fAirTime = ReadS16(in + 32, 0.01f);
  return r;
}
