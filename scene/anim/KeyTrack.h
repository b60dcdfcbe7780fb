#pragma once
// Keyframes of one animated thing: a node or bone (position, rotation and a
// 3 by 3 matrix channel), an instance's opacity (the scalar channel) or a
// texture's UV transform. Every key keeps the reciprocal of the distance to
// the next key's time so that evaluation needs no division.
//
// The serialized form (little-endian, inside the mesh file's track block and
// inside texture records) is:
//   0   60  name, NUL-terminated          64  4  duration (f32)
//   60   4  nameId (u32)                   68  4  reserved (u32)
//   72   4  frameTime (f32)
//   76   4  position key count nP, then nP × 20 bytes {time, invSpan, x, y, z}
//   then 4  rotation key count nR, then nR × 24 bytes {time, invSpan, qx, qy, qz, qw}
//   then 4  matrix key count nM,   then nM × 44 bytes {time, invSpan, nine floats row by row}
//   then 4  scalar key count nS,   then nS × 16 bytes {time, invSpan, value, endValue}
// A track set is u32 version, u32 count, then the tracks back to back.
//
// Reading checks every count against the bytes that are left before it
// allocates anything: a damaged block is refused (false, one debug line)
// and the track or set is left empty, never over-read.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/ByteStream.h"
#include "core/math/Matrix.h"

struct PositionKey {
  float fTime;
  float fInvSpan;
  TVector3 vPosition;
};

struct RotationKey {
  float fTime;
  float fInvSpan;
  TQuaternion qRotation;
};

struct MatrixKey {
  float fTime;
  float fInvSpan;
  TMatrix mMatrix;
};

struct ScalarKey {
  float fTime;
  float fInvSpan;
  float fValue;
  float fEndValue;  // the value reached at the next key
};

class KeyTrack {
public:
  static constexpr size_t kNameSize = 60;
  static constexpr size_t kHeaderSize = 80;  // name, id, duration, reserved, frameTime, position count
  static constexpr size_t kPositionKeySize = 20;
  static constexpr size_t kRotationKeySize = 24;
  static constexpr size_t kMatrixKeySize = 44;
  static constexpr size_t kScalarKeySize = 16;
  static constexpr size_t kMinSerializedSize = kHeaderSize + 12;

  KeyTrack();

  float GetDuration() const { return fDuration; }
  // The latest key time over the four channels (a lone position key at or
  // below 0 does not count).
  void RecomputeDuration();
  // Sets each key's invSpan from the key times (the last key of a channel
  // gets 0, as does a key whose successor has the same time). For tools and
  // code-built tracks; loaded tracks keep the stored values.
  void RecomputeSpans();

  // The transform at track time t: identity and zero origin, then the
  // position, rotation and matrix channels that have keys.
  TTransform& Evaluate(float t, TTransform& out) const;
  // The scalar channel at t; 1.0 without scalar keys.
  float EvaluateScalar(float t) const;
  // The largest absolute element over all matrix keys, at least 1.0.
  float GetMaxMatrixElement() const;

  bool HasScalarKeys() const { return !vScalarKeys.empty(); }
  bool HasMatrixKeys() const { return !vMatrixKeys.empty(); }

  // Name helpers: the name is compared case-sensitively, within its field.
  void SetName(const char* name);
  const char* GetName() const { return szName; }
  bool Matches(const char* name, uint32_t nameId) const;

  size_t GetSerializedSize() const;
  // Recomputes the duration, then appends the serialized form.
  void Write(CByteWriter& dst);
  // Reads one serialized track at the reader's position. False on a
  // truncated or inconsistent block: the track is then left empty and the
  // reader's position is unspecified.
  bool Read(CByteReader& src);
  void Clear();

  char szName[kNameSize];
  uint32_t uNameId;
  float fDuration;
  uint32_t uReserved;  // kept and written back unchanged
  float fFrameTime;    // time units per animation frame
  std::vector<PositionKey> vPositionKeys;
  std::vector<RotationKey> vRotationKeys;
  std::vector<MatrixKey> vMatrixKeys;
  std::vector<ScalarKey> vScalarKeys;
};

class KeyTrackSet {
public:
  KeyTrackSet() = default;

  uint32_t GetCount() const { return static_cast<uint32_t>(vTracks.size()); }
  float GetMaxMatrixElement() const;
  // The first track whose id and name both equal the bone's, or null.
  const KeyTrack* FindTrack(const char* name, uint32_t nameId) const;

  size_t GetSerializedSize() const;
  void Write(CByteWriter& dst);
  // False on a damaged block; the set is then left empty with version 1.
  bool Read(CByteReader& src);
  void Clear();

  uint32_t uVersion = 1;
  std::vector<KeyTrack> vTracks;
};
