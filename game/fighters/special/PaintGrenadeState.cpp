/*
 * Packs a grenade's state into its fixed message, reads it back and works out the blast radius
 * over time. Read checks sizes first, then the decoded values, using the parameter check, so a
 * refused message changes nothing. The offsets in Write and Read must stay in step.
 */
#include "game/fighters/special/PaintGrenadeState.h"

#include <cmath>

#include "core/ByteStream.h"
#include "core/DebugLog.h"

namespace {

constexpr float kMaxTime = 60.0f;
constexpr float kMaxRadius = 20.0f;

bool Finite(const TVector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

bool PaintThrowParams::IsSane() const {
  for (float v : f)
    if (!std::isfinite(v)) return false;
  // Written as negated range tests with both ends allowed: a time of 0 passes. The last two
  // parameters need only be finite.
  if (!(f[0] >= 0.0f && f[0] <= kMaxTime) || !(f[1] >= 0.0f && f[1] <= kMaxTime)) return false;
  if (!(f[2] >= 0.0f && f[2] <= kMaxRadius) || !(f[3] >= 0.0f && f[3] <= kMaxRadius)) return false;
  return f[4] > 0.0f && f[4] <= kMaxRadius;
}

// Does not check the buffer: the caller must provide kSize bytes. The seven parameters start at 40
// and end exactly at 68.
void PaintGrenadeState::Write(uint8_t* out) const {
  WriteU16(out, kSize);
  WriteU32(out + 2, static_cast<uint32_t>(iObjectId));
  out[6] = uKind;
  WriteU32(out + 7, uWord);
  out[11] = kObjectType;
  WriteU32(out + 12, static_cast<uint32_t>(iOwnerId));
  const float v[6] = {vPosition.x, vPosition.y, vPosition.z, vVelocity.x, vVelocity.y, vVelocity.z};
  for (int i = 0; i < 6; ++i) WriteF32(out + 16 + 4 * i, v[i]);
  for (int i = 0; i < PaintThrowParams::kCount; ++i) WriteF32(out + 40 + 4 * i, params.f[i]);
}

bool PaintGrenadeState::Read(const uint8_t* bytes, size_t received) {
  if (!bytes || received < kSize || ReadU16(bytes) < kSize) {
    DebugPrintf("CPaintGrenade: state message of %u bytes refused\n", static_cast<unsigned>(received));
    return false;
  }
  // Decoded into a local first, so the object keeps its old state when a check below fails.
  PaintGrenadeState s;
  s.iObjectId = static_cast<int32_t>(ReadU32(bytes + 2));
  s.uKind = bytes[6];
  s.uWord = ReadU32(bytes + 7);
  s.iOwnerId = static_cast<int32_t>(ReadU32(bytes + 12));
  s.vPosition.Set(ReadF32(bytes + 16), ReadF32(bytes + 20), ReadF32(bytes + 24));
  s.vVelocity.Set(ReadF32(bytes + 28), ReadF32(bytes + 32), ReadF32(bytes + 36));
  for (int i = 0; i < PaintThrowParams::kCount; ++i) s.params.f[i] = ReadF32(bytes + 40 + 4 * i);
  if (!Finite(s.vPosition) || !Finite(s.vVelocity) || !s.params.IsSane()) {
    DebugPrintf("CPaintGrenade: state message with a placement or throw values out of range refused\n");
    return false;
  }
  *this = s;
  return true;
}

// With the default parameters, t = 0.5 gives u = 0.5 and radius 1.0; t = 1.4 is halfway through
// shrinking and gives 1.0 again; t = 1.8 is back at 0.5. With a growth time of 0, t < growth fails
// for t from 0 up, so nothing is divided by zero.
float PaintBlastRadius(float t, const PaintThrowParams& p) {
  const float lifetime = p.Lifetime(), growth = p.GrowthTime();
  float u;
  if (t < growth)
    u = t / growth;
  else if (lifetime > growth)
    u = 1.0f - (t - growth) / (lifetime - growth);
  else
    u = 0.0f;  // no shrinking phase: the blast is over once grown
  return p.StartRadius() + u * (p.LargestRadius() - p.StartRadius());
}
