#include "scene/anim/KeyTrack.h"

#include <cmath>
#include <cstring>

#include "core/DebugLog.h"

namespace {

// For time(0) < t < time(n − 1): a key i below n − 1 with time(i) ≤ t (on
// sorted input the one with time(i) ≤ t < time(i + 1)). Keys are nearly
// always evenly spaced, so the proportional guess is checked first, a step
// either way; otherwise a halving search without data-dependent branches
// (a bone's lookups do not predict). Both stay in bounds on any input.
template <class Key>
size_t LastKeyAtOrBefore(const Key* keys, size_t n, float t) {
  const size_t last = n - 2;  // highest candidate
  const float first = keys[0].fTime;
  const float ratio = (t - first) / (keys[n - 1].fTime - first);  // in (0, 1) here
  size_t g = ratio > 0.0f ? static_cast<size_t>(ratio * static_cast<float>(n - 1)) : 0;
  if (g > last) g = last;
  if (keys[g].fTime > t && g > 0) --g;
  else if (g < last && keys[g + 1].fTime <= t) ++g;
  if (keys[g].fTime <= t && (g == last || keys[g + 1].fTime > t)) return g;

  const Key* base = keys;
  size_t len = n - 1;  // candidates 0 .. n − 2
  while (len > 1) {
    size_t half = len / 2;
    base = base[half].fTime <= t ? base + half : base;
    len -= half;
  }
  return static_cast<size_t>(base - keys);
}

// Finds the key pair around t in a time-sorted channel: key i and the
// fraction f towards key i + 1, limited to [0, 1]. Times at or before the
// first key give the first key; at or after the last key, the last one
// (both with fraction 0, so key i + 1 is only read when it exists). False
// when the channel has no keys. The search stays in bounds on unsorted
// input too; a NaN fraction counts as 0.
template <class Key>
bool FindKey(const std::vector<Key>& keys, float t, size_t& i, float& f) {
  const size_t n = keys.size();
  if (n == 0) return false;
  f = 0.0f;
  if (!(t > keys[0].fTime)) {
    i = 0;
    return true;
  }
  if (t >= keys[n - 1].fTime) {
    i = n - 1;
    return true;
  }
  i = LastKeyAtOrBefore(keys.data(), n, t);
  float frac = (t - keys[i].fTime) * keys[i].fInvSpan;
  if (!(frac > 0.0f)) frac = 0.0f;
  if (frac > 1.0f) frac = 1.0f;
  f = frac;
  return true;
}

// FindKey, trying key hint first: channels exported together share their
// key times, so the position channel's key is usually the rotation
// channel's too, and checking it costs no search.
template <class Key>
bool FindKeyWithHint(const std::vector<Key>& keys, float t, size_t hint, size_t& i, float& f) {
  const size_t n = keys.size();
  if (hint + 1 < n && keys[hint].fTime <= t && t < keys[hint + 1].fTime && t > keys[0].fTime &&
      t < keys[n - 1].fTime) {
    i = hint;
    float frac = (t - keys[i].fTime) * keys[i].fInvSpan;
    if (!(frac > 0.0f)) frac = 0.0f;
    if (frac > 1.0f) frac = 1.0f;
    f = frac;
    return true;
  }
  return FindKey(keys, t, i, f);
}

// The rotation keys' slerp, the same arc as TQuaternion::Slerp (shorter
// arc, a plain blend when the keys are nearly equal, renormalised) with
// fewer transcendental calls, since it runs for every bone every step:
// sin θ = sqrt(1 − dot²) and sin((1 − t)θ) = sin θ cos tθ − cos θ sin tθ,
// so one arc cosine and one sine/cosine pair do.
TQuaternion& SlerpKeys(TQuaternion& out, const TQuaternion& a, TQuaternion b, float t) {
  float dot = a.Dot(b);
  if (dot < 0.0f) {
    b = TQuaternion(-b.x, -b.y, -b.z, -b.w);
    dot = -dot;
  }
  float ka, kb;
  if (1.0f - dot > 0.001f) {
    const float theta = std::acos(dot);
    const float sinTheta = std::sqrt((1.0f - dot) * (1.0f + dot));
    const float st = std::sin(t * theta);
    const float ct = std::cos(t * theta);
    kb = st / sinTheta;
    ka = ct - dot * kb;
  } else {
    ka = 1.0f - t;
    kb = t;
  }
  TQuaternion r(a.x * ka + b.x * kb, a.y * ka + b.y * kb, a.z * ka + b.z * kb, a.w * ka + b.w * kb);
  float len = std::sqrt(r.Dot(r));
  if (len == 0.0f) len = 1.0f;
  out = TQuaternion(r.x / len, r.y / len, r.z / len, r.w / len);
  return out;
}

template <class Key>
void RecomputeChannelSpans(std::vector<Key>& keys) {
  for (size_t i = 0; i < keys.size(); ++i) {
    float span = i + 1 < keys.size() ? keys[i + 1].fTime - keys[i].fTime : 0.0f;
    keys[i].fInvSpan = span != 0.0f ? 1.0f / span : 0.0f;
  }
}

bool Refuse(const char* what) {
  DebugPrintf("KeyTrack: refusing damaged track block (%s)\n", what);
  return false;
}

// Reads a count and makes sure that many keys of keySize bytes are there
// before anything is allocated.
bool ReadCount(CByteReader& src, size_t keySize, uint32_t& count) {
  if (!src.Has(4)) return false;
  count = src.U32();
  return count <= src.Remaining() / keySize;
}

void ReadVector(CByteReader& src, TVector3& v) {
  v.x = src.F32();
  v.y = src.F32();
  v.z = src.F32();
}

void WriteVector(CByteWriter& dst, const TVector3& v) {
  dst.F32(v.x);
  dst.F32(v.y);
  dst.F32(v.z);
}

}  // namespace

KeyTrack::KeyTrack() : szName{}, uNameId(0), fDuration(0.0f), uReserved(0), fFrameTime(0.0f) {}

void KeyTrack::Clear() {
  std::memset(szName, 0, sizeof(szName));
  uNameId = 0;
  fDuration = 0.0f;
  uReserved = 0;
  fFrameTime = 0.0f;
  vPositionKeys.clear();
  vRotationKeys.clear();
  vMatrixKeys.clear();
  vScalarKeys.clear();
}

void KeyTrack::RecomputeDuration() {
  fDuration = 0.0f;
  if (!vPositionKeys.empty() && vPositionKeys.back().fTime > 0.0f) fDuration = vPositionKeys.back().fTime;
  if (!vRotationKeys.empty() && vRotationKeys.back().fTime > fDuration) fDuration = vRotationKeys.back().fTime;
  if (!vMatrixKeys.empty() && vMatrixKeys.back().fTime > fDuration) fDuration = vMatrixKeys.back().fTime;
  if (!vScalarKeys.empty() && vScalarKeys.back().fTime > fDuration) fDuration = vScalarKeys.back().fTime;
}

void KeyTrack::RecomputeSpans() {
  RecomputeChannelSpans(vPositionKeys);
  RecomputeChannelSpans(vRotationKeys);
  RecomputeChannelSpans(vMatrixKeys);
  RecomputeChannelSpans(vScalarKeys);
}

TTransform& KeyTrack::Evaluate(float t, TTransform& out) const {
  // Built in locals and stored once: out is read back at once by the
  // caller's composition.
  TVector3 origin(0.0f, 0.0f, 0.0f);
  TMatrix rot;
  rot.SetIdentity();
  size_t i = 0;
  float f;
  if (FindKey(vPositionKeys, t, i, f)) {
    if (f == 0.0f)
      origin = vPositionKeys[i].vPosition;
    else if (f == 1.0f)
      origin = vPositionKeys[i + 1].vPosition;
    else
      LerpVectors(origin, vPositionKeys[i].vPosition, vPositionKeys[i + 1].vPosition, f);
  }
  if (FindKeyWithHint(vRotationKeys, t, i, i, f)) {
    TQuaternion q;
    if (f == 0.0f)
      q = vRotationKeys[i].qRotation;
    else if (f == 1.0f)
      q = vRotationKeys[i + 1].qRotation;
    else
      SlerpKeys(q, vRotationKeys[i].qRotation, vRotationKeys[i + 1].qRotation, f);
    q.ToMatrix(rot);
  }
  if (FindKeyWithHint(vMatrixKeys, t, i, i, f)) {
    TMatrix m;
    if (f == 0.0f) {
      m = vMatrixKeys[i].mMatrix;
    } else if (f == 1.0f) {
      m = vMatrixKeys[i + 1].mMatrix;
    } else {
      const TMatrix& a = vMatrixKeys[i].mMatrix;
      const TMatrix& b = vMatrixKeys[i + 1].mMatrix;
      for (int r = 0; r < 3; ++r) m.rows[r] = a.rows[r] + (b.rows[r] - a.rows[r]) * f;
    }
    // The matrix keys carry scale and shear in the node's own frame, so they
    // apply before the turn (row vectors: v × M × R), at keys and between them alike.
    rot = m * rot;
  }
  out.rot = rot;
  out.origin = origin;
  return out;
}

float KeyTrack::EvaluateScalar(float t) const {
  const size_t n = vScalarKeys.size();
  if (n == 0) return 1.0f;
  if (!(t > vScalarKeys[0].fTime)) return vScalarKeys[0].fValue;
  if (t >= vScalarKeys[n - 1].fTime) return vScalarKeys[n - 1].fValue;
  const size_t lo = LastKeyAtOrBefore(vScalarKeys.data(), n, t);
  const ScalarKey& k = vScalarKeys[lo];
  float a = (t - k.fTime) * k.fInvSpan;
  if (!(a >= 0.0f)) return k.fValue;
  if (a >= 1.0f) return vScalarKeys[lo + 1].fValue;
  return k.fValue + a * (k.fEndValue - k.fValue);
}

float KeyTrack::GetMaxMatrixElement() const {
  float best = 1.0f;
  for (const MatrixKey& k : vMatrixKeys)
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) {
        float v = std::fabs(k.mMatrix.rows[r][c]);
        if (v > best) best = v;
      }
  return best;
}

void KeyTrack::SetName(const char* name) {
  std::memset(szName, 0, sizeof(szName));
  for (size_t i = 0; name && name[i] && i + 1 < kNameSize; ++i) szName[i] = name[i];
}

bool KeyTrack::Matches(const char* name, uint32_t nameId) const {
  return name && nameId == uNameId && std::strncmp(szName, name, kNameSize) == 0;
}

size_t KeyTrack::GetSerializedSize() const {
  return kHeaderSize + kPositionKeySize * vPositionKeys.size() + 4 + kRotationKeySize * vRotationKeys.size() + 4 +
         kMatrixKeySize * vMatrixKeys.size() + 4 + kScalarKeySize * vScalarKeys.size();
}

void KeyTrack::Write(CByteWriter& dst) {
  RecomputeDuration();
  dst.Bytes(szName, kNameSize);
  dst.U32(uNameId);
  dst.F32(fDuration);
  dst.U32(uReserved);
  dst.F32(fFrameTime);
  dst.U32(static_cast<uint32_t>(vPositionKeys.size()));
  for (const PositionKey& k : vPositionKeys) {
    dst.F32(k.fTime);
    dst.F32(k.fInvSpan);
    WriteVector(dst, k.vPosition);
  }
  dst.U32(static_cast<uint32_t>(vRotationKeys.size()));
  for (const RotationKey& k : vRotationKeys) {
    dst.F32(k.fTime);
    dst.F32(k.fInvSpan);
    dst.F32(k.qRotation.x);
    dst.F32(k.qRotation.y);
    dst.F32(k.qRotation.z);
    dst.F32(k.qRotation.w);
  }
  dst.U32(static_cast<uint32_t>(vMatrixKeys.size()));
  for (const MatrixKey& k : vMatrixKeys) {
    dst.F32(k.fTime);
    dst.F32(k.fInvSpan);
    for (int r = 0; r < 3; ++r) WriteVector(dst, k.mMatrix.rows[r]);
  }
  dst.U32(static_cast<uint32_t>(vScalarKeys.size()));
  for (const ScalarKey& k : vScalarKeys) {
    dst.F32(k.fTime);
    dst.F32(k.fInvSpan);
    dst.F32(k.fValue);
    dst.F32(k.fEndValue);
  }
}

bool KeyTrack::Read(CByteReader& src) {
  Clear();
  if (!src.Has(kHeaderSize - 4)) return Refuse("header cut short");
  src.Bytes(szName, kNameSize);
  szName[kNameSize - 1] = '\0';
  uNameId = src.U32();
  fDuration = src.F32();
  uReserved = src.U32();
  fFrameTime = src.F32();

  uint32_t n = 0;
  if (!ReadCount(src, kPositionKeySize, n)) {
    Clear();
    return Refuse("position key count");
  }
  vPositionKeys.resize(n);
  for (PositionKey& k : vPositionKeys) {
    k.fTime = src.F32();
    k.fInvSpan = src.F32();
    ReadVector(src, k.vPosition);
  }
  if (!ReadCount(src, kRotationKeySize, n)) {
    Clear();
    return Refuse("rotation key count");
  }
  vRotationKeys.resize(n);
  for (RotationKey& k : vRotationKeys) {
    k.fTime = src.F32();
    k.fInvSpan = src.F32();
    k.qRotation.x = src.F32();
    k.qRotation.y = src.F32();
    k.qRotation.z = src.F32();
    k.qRotation.w = src.F32();
  }
  if (!ReadCount(src, kMatrixKeySize, n)) {
    Clear();
    return Refuse("matrix key count");
  }
  vMatrixKeys.resize(n);
  for (MatrixKey& k : vMatrixKeys) {
    k.fTime = src.F32();
    k.fInvSpan = src.F32();
    for (int r = 0; r < 3; ++r) ReadVector(src, k.mMatrix.rows[r]);
  }
  if (!ReadCount(src, kScalarKeySize, n)) {
    Clear();
    return Refuse("scalar key count");
  }
  vScalarKeys.resize(n);
  for (ScalarKey& k : vScalarKeys) {
    k.fTime = src.F32();
    k.fInvSpan = src.F32();
    k.fValue = src.F32();
    k.fEndValue = src.F32();
  }
  return true;
}

float KeyTrackSet::GetMaxMatrixElement() const {
  float best = 1.0f;
  for (const KeyTrack& t : vTracks) {
    float v = t.GetMaxMatrixElement();
    if (v > best) best = v;
  }
  return best;
}

const KeyTrack* KeyTrackSet::FindTrack(const char* name, uint32_t nameId) const {
  for (const KeyTrack& t : vTracks)
    if (t.Matches(name, nameId)) return &t;
  return nullptr;
}

size_t KeyTrackSet::GetSerializedSize() const {
  size_t size = 8;
  for (const KeyTrack& t : vTracks) size += t.GetSerializedSize();
  return size;
}

void KeyTrackSet::Write(CByteWriter& dst) {
  dst.U32(uVersion);
  dst.U32(GetCount());
  for (KeyTrack& t : vTracks) t.Write(dst);
}

void KeyTrackSet::Clear() {
  uVersion = 1;
  vTracks.clear();
}

bool KeyTrackSet::Read(CByteReader& src) {
  Clear();
  if (!src.Has(8)) return Refuse("set header cut short");
  uint32_t version = src.U32();
  uint32_t count = src.U32();
  if (count > src.Remaining() / KeyTrack::kMinSerializedSize) return Refuse("track count");
  vTracks.resize(count);
  for (KeyTrack& t : vTracks) {
    if (!t.Read(src)) {
      Clear();
      return false;
    }
  }
  uVersion = version;
  return true;
}
