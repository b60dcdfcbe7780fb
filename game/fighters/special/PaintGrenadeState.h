#pragma once
// The 68-byte state and create message of a paint grenade, packed
// little-endian field by field:
//   0 u16 size 68, 2 u32 object ID, 6 u8 kind (3, or 2 to create),
//   7 u32 the world's update count, 11 u8 object type 53, 12 u32 owner ID,
//  16 3 f32 position, 28 3 f32 velocity, 40 7 f32 throw parameters.
#include <cstddef>
#include <cstdint>

#include "core/math/Vector.h"

struct PaintThrowParams {
  static constexpr int kCount = 7;
  // Blast lifetime, growth time, largest radius, starting radius, grenade
  // radius, restitution, first surface value.
  float f[kCount] = {1.8f, 1.0f, 1.5f, 0.5f, 0.05f, 0.5f, 0.5f};

  float Lifetime() const { return f[0]; }
  float GrowthTime() const { return f[1]; }
  float LargestRadius() const { return f[2]; }
  float StartRadius() const { return f[3]; }
  float GrenadeRadius() const { return f[4]; }
  // Every value finite, times and radii within sane bounds and the grenade
  // radius above 0: a peer's message must not make a sphere that fills
  // the world or never ends.
  bool IsSane() const;
};

struct PaintGrenadeState {
  static constexpr uint16_t kSize = 68;
  static constexpr uint8_t kObjectType = 53;

  int32_t iObjectId = -1;
  uint8_t uKind = 3;
  uint32_t uWord = 0;
  int32_t iOwnerId = -1;
  TVector3 vPosition{0, 0, 0};
  TVector3 vVelocity{0, 0, 0};
  PaintThrowParams params;

  void Write(uint8_t* out) const;  // kSize bytes
  // False (logged) for fewer than kSize bytes (or a size field below it), a
  // position or velocity that is not finite, or parameters that are not
  // sane.
  bool Read(const uint8_t* bytes, size_t received);
};

// The blast's radius t seconds after the explosion: it grows from the
// starting to the largest radius over the growth time, then shrinks back
// by the end of the lifetime.
float PaintBlastRadius(float t, const PaintThrowParams& p);
