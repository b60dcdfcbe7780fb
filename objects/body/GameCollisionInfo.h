#pragma once
// The game's collision descriptors, the kinds after the physics' own 1 to
// 3. Bodies and structures read them in OnCollision; the objects that send
// them fill one of these and show it as their CollisionInfo. Kind 4 is the
// rigid bodies' impact report (RigidImpactInfo): its impulse is the contact
// strength, its normal speed the slide threshold and its tangent velocity
// the sliding velocity; the contact point is the hit's.
#include <cstdint>

#include "core/math/Vector.h"
#include "spatial/collision/CollisionObject.h"

namespace GameCollisionKind {
constexpr int32_t Contact = 4;
constexpr int32_t Damage = 5;
constexpr int32_t Impact = 6;
constexpr int32_t Push = 7;
constexpr int32_t AreaDamage = 8;
constexpr int32_t AreaImpact = 9;
constexpr int32_t AreaPush = 10;
}  // namespace GameCollisionKind

struct DamageCollisionInfo : CollisionInfo {  // kind 5
  float fAmount = 0.0f;
};

struct ImpactCollisionInfo : CollisionInfo {  // kind 6
  float fStrength = 0.0f;
};

struct PushCollisionInfo : CollisionInfo {  // kind 7
  TVector3 vForce{0, 0, 0};
  // The push acts at the hit point, else at the struck object's position.
  bool bAtHitPoint = false;
};

struct AreaCollisionInfo : CollisionInfo {  // kinds 8 to 10
  const TVector3* pCentre = nullptr;
  float fAmount = 0.0f;
  float fRadius = 0.0f;
  float fFalloff = 0.0f;
};

// The largest |component| plus a quarter of the other two.
inline float ApproxLength(const TVector3& d) {
  float a = d.x < 0 ? -d.x : d.x, b = d.y < 0 ? -d.y : d.y, c = d.z < 0 ? -d.z : d.z;
  float m = a > b ? (a > c ? a : c) : (b > c ? b : c);
  return m + 0.25f * (a + b + c - m);
}

// An area descriptor's strength at the hit point: false (out untouched)
// outside its radius, without a centre or with a radius of 0 or less.
inline bool AreaStrength(const AreaCollisionInfo& area, const TVector3& point, float& out) {
  if (!area.pCentre || !(area.fRadius > 0.0f)) return false;
  TVector3 d{point.x - area.pCentre->x, point.y - area.pCentre->y, point.z - area.pCentre->z};
  float u = ApproxLength(d) / area.fRadius;
  if (!(u <= 1.0f)) return false;
  out = area.fAmount * (1.0f - area.fFalloff * u);
  return true;
}
