#pragma once
// The particle record: a 32-byte base that every system has, and the
// fields that larger records add at fixed places. A module touches only the
// fields that the system's record size covers.
#include <cstddef>
#include <cstdint>

#include "core/math/Matrix.h"
#include "core/math/Vector.h"
#include "effects/particles/ParticleSystemDef.h"
#include "world/interfaces/ParticleTagList.h"

namespace ParticleField {
constexpr size_t kNext = 0;            // next index in the live or free list, -1 at the end
constexpr size_t kLife = 4;            // 1 at birth, dead at 0 or less
constexpr size_t kLifeRate = 8;        // per second
constexpr size_t kPosition = 12;       // world units
constexpr size_t kSize = 24;
constexpr size_t kColor = 28;          // bytes blue, green, red, alpha
constexpr size_t kVelocity = 32;       // records of 44 bytes and more
constexpr size_t kInverseMass = 44;    // 48 and more
constexpr size_t kStretch = 48;        // 52 and more
constexpr size_t kAngle = 52;          // 60 and more
constexpr size_t kAngularVelocity = 56;
constexpr size_t kOrientation = 60;    // 108: nine floats, rows are the local axes
constexpr size_t kAxis = 96;

constexpr uint32_t kBaseSize = 32;
constexpr uint32_t kVelocitySize = 44;
constexpr uint32_t kMassSize = 48;
constexpr uint32_t kStretchSize = 52;
constexpr uint32_t kRotationSize = 60;
constexpr uint32_t kOrientationSize = 108;
}  // namespace ParticleField

inline TVector3 LoadVec3(const uint8_t* p) { return TVector3(LoadF32(p), LoadF32(p + 4), LoadF32(p + 8)); }
inline void StoreVec3(uint8_t* p, const TVector3& v) {
  StoreF32(p, v.x);
  StoreF32(p + 4, v.y);
  StoreF32(p + 8, v.z);
}
inline TMatrix LoadMatrix(const uint8_t* p) {
  TMatrix m;
  for (int r = 0; r < 3; ++r) m.rows[r] = LoadVec3(p + 12 * r);
  return m;
}
inline void StoreMatrix(uint8_t* p, const TMatrix& m) {
  for (int r = 0; r < 3; ++r) StoreVec3(p + 12 * r, m.rows[r]);
}

// Typed access to one record.
struct ParticleRef {
  uint8_t* p;

  int32_t Next() const { return LoadI32(p + ParticleField::kNext); }
  float Life() const { return LoadF32(p + ParticleField::kLife); }
  void SetLife(float v) { StoreF32(p + ParticleField::kLife, v); }
  float LifeRate() const { return LoadF32(p + ParticleField::kLifeRate); }
  void SetLifeRate(float v) { StoreF32(p + ParticleField::kLifeRate, v); }
  TVector3 Position() const { return LoadVec3(p + ParticleField::kPosition); }
  void SetPosition(const TVector3& v) { StoreVec3(p + ParticleField::kPosition, v); }
  float Size() const { return LoadF32(p + ParticleField::kSize); }
  void SetSize(float v) { StoreF32(p + ParticleField::kSize, v); }
  uint32_t Color() const { return LoadU32(p + ParticleField::kColor); }
  void SetColor(uint32_t v) { StoreU32(p + ParticleField::kColor, v); }
  TVector3 Velocity() const { return LoadVec3(p + ParticleField::kVelocity); }
  void SetVelocity(const TVector3& v) { StoreVec3(p + ParticleField::kVelocity, v); }
  float InverseMass() const { return LoadF32(p + ParticleField::kInverseMass); }
  void SetInverseMass(float v) { StoreF32(p + ParticleField::kInverseMass, v); }
  float Stretch() const { return LoadF32(p + ParticleField::kStretch); }
  void SetStretch(float v) { StoreF32(p + ParticleField::kStretch, v); }
  float Angle() const { return LoadF32(p + ParticleField::kAngle); }
  void SetAngle(float v) { StoreF32(p + ParticleField::kAngle, v); }
  float AngularVelocity() const { return LoadF32(p + ParticleField::kAngularVelocity); }
  void SetAngularVelocity(float v) { StoreF32(p + ParticleField::kAngularVelocity, v); }
  TMatrix Orientation() const { return LoadMatrix(p + ParticleField::kOrientation); }
  void SetOrientation(const TMatrix& m) { StoreMatrix(p + ParticleField::kOrientation, m); }
  TVector3 Axis() const { return LoadVec3(p + ParticleField::kAxis); }
  void SetAxis(const TVector3& v) { StoreVec3(p + ParticleField::kAxis, v); }
};

// What CParticleSystemInstance::CreateParticle is given.
struct ParticleCreateInfo {
  const TTransform* pEmitter = nullptr;  // its origin is the new particle's position
  const TVector3* pEmitterVelocity = nullptr;
  float fEmitScalar = 1.0f;
  ParticleTagList* pTagOwner = nullptr;
  uint32_t uColor = 0xFFFFFFFFu;
};
