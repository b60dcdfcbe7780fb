/*
 * Maps playback time onto frames for animation clips kept in one contiguous table, and reads and
 * writes that table. A group header is followed directly by its member records, so lookups walk by
 * pointer from the header, and table validation checks that no group runs past the end. Time first
 * goes through the clip's time mode, giving a local time that the frame functions scale by inverse
 * length and frame count. Event markers borrow length, rate and start frame from the record before
 * them to decide whether they are active.
 */
#include "scene/anim/AnimationClip.h"

#include <cmath>
#include <cstring>

#include "core/DebugLog.h"

namespace {

// Truncation towards zero that stays defined for any float a damaged clip
// may produce: NaN gives 0 and the result is kept inside the int range.
int TruncToInt(double v) {
  if (!(v == v)) return 0;
  v = std::trunc(v);
  // Casting a float outside the int range is undefined, so both ends are caught before the cast.
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(v);
}

// The lower bound is applied last and wins when hi is below lo: a clamped clip of length 0.02 at
// 30 frames per second has hi = -0.013 and yields 0.
float Limit(float v, float lo, float hi) {
  if (v > hi) v = hi;
  if (v < lo) v = lo;
  return v;
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The field may fill all its bytes without a terminator, so fieldSize bounds the scan.
bool NameEqualsNoCase(const char* field, size_t fieldSize, const char* name) {
  size_t i = 0;
  for (; i < fieldSize && field[i]; ++i)
    if (LowerAscii(field[i]) != LowerAscii(name[i])) return false;  // also stops at the end of name
  return name[i] == '\0';
}

}  // namespace

AnimationClip AnimationClip::Make(const char* name, int32_t type, int32_t timeMode, int32_t startFrame,
                                  int32_t frameCount, float frameRate, float length, int32_t idOrCount) {
  AnimationClip c{};
  c.SetName(name);
  c.iType = type;
  c.iTimeMode = timeMode;
  c.iStartFrame = startFrame;
  c.iFrameCount = frameCount;
  c.fFrameRate = frameRate;
  c.fLength = length;
  // A zero length stores an inverse of 0, which avoids a division by zero and keeps the looping
  // phase at 0.
  c.fInvLength = length != 0.0f ? 1.0f / length : 0.0f;
  c.iIdOrCount = idOrCount;
  return c;
}

void AnimationClip::SetName(const char* name) {
  std::memset(szName, 0, sizeof(szName));
  for (size_t i = 0; name && name[i] && i + 1 < kNameSize; ++i) szName[i] = name[i];
}

// Must be called on a record inside its table, because members are read at this + k; a copied
// header has none behind it.
const AnimationClip* AnimationClip::FindChild(int32_t type, int n) const {
  if (iType == type && n == 0) return this;
  if (iType != kGroupHeader) return nullptr;
  const int members = GetMemberCount();
  for (int k = 1; k <= members; ++k) {
    const AnimationClip* m = this + k;
    if (m->iType == type && n-- == 0) return m;
  }
  return nullptr;
}

float AnimationClip::MapTimeWithMode(float t, int32_t mode) const {
  const float len = fLength;
  const float rate = fFrameRate;
  switch (mode) {
    case kClamp:
      // The end is the start of the last frame: the last frame is held.
      return Limit(t, 0.0f, rate != 0.0f ? len - 1.0f / rate : len);
    case kLoop: {
      float x = t * fInvLength;
      // Floor, unlike truncation, wraps negative times from the end: t = -0.5 with length 2 gives
      // phase 0.75 and returns 1.5.
      return (x - std::floor(x)) * len;
    }
    case kPingPong: {
      float x = t * fInvLength;
      double k = std::floor(static_cast<double>(x));
      float frac = static_cast<float>(static_cast<double>(x) - k);
      bool odd = std::fmod(k, 2.0) != 0.0;  // negative periods keep the same parity rule
      // With length 2, t = 2.5 falls in period 1 at fraction 0.25 and plays backwards, returning
      // 1.5.
      return odd ? (1.0f - frac) * len : frac * len;
    }
    case kReverseLoop: {
      float x = t * fInvLength;
      return (1.0f - (x - std::floor(x))) * len;
    }
    case kReverseOnce:
      return Limit(len - t, rate != 0.0f ? 1.0f / rate : 0.0f, len);
    default:
      return Limit(t, 0.0f, len);
  }
}

int AnimationClip::GetVertexFrame(float local) const {
  // With length 2, 60 frames and start 10, local time 1 gives 30 and returns 40. The 64-bit sum
  // cannot overflow before it is clamped.
  int64_t frame = TruncToInt(static_cast<double>(local * fInvLength * static_cast<float>(iFrameCount)));
  return TruncToInt(static_cast<double>(frame + iStartFrame));
}

int AnimationClip::GetTextureFrame(float local, int animationFrameCount) const {
  int64_t frame = TruncToInt(static_cast<double>(local * fInvLength * static_cast<float>(iFrameCount)));
  frame += iStartFrame;
  int64_t cap = static_cast<int64_t>(iFrameCount < animationFrameCount ? iFrameCount : animationFrameCount) - 1;
  if (frame > cap) frame = cap;
  // The frame indexes the texture's frames: never below the first.
  return frame < 0 ? 0 : static_cast<int>(frame);
}

bool AnimationClip::IsMarkerActive(const AnimationClip& reference, float t) const {
  // Written as a negated test so that a NaN time is rejected too.
  if (!(t >= kMarkerStartTime)) return false;
  float local = reference.MapTimeWithMode(t, iTimeMode);
  double frame = std::trunc(static_cast<double>(local * reference.fFrameRate + static_cast<float>(reference.iStartFrame)));
  if (!(frame == frame)) return false;
  // The range is half-open: start 10 and count 5 cover frames 10 to 14. Doubles keep the sum from
  // overflowing.
  double first = iStartFrame;
  double end = first + static_cast<double>(iFrameCount);
  return frame >= first && frame < end;
}

// Field order must match Write exactly. The inverse length is taken as stored, not recomputed.
void AnimationClip::Read(CByteReader& src) {
  src.Bytes(szName, kNameSize);
  szName[kNameSize - 1] = '\0';
  iUserWord = src.I32();
  iType = src.I32();
  iTimeMode = src.I32();
  iStartFrame = src.I32();
  iFrameCount = src.I32();
  fFrameRate = src.F32();
  fLength = src.F32();
  fInvLength = src.F32();
  iIdOrCount = src.I32();
}

void AnimationClip::Write(CByteWriter& dst) const {
  dst.Bytes(szName, kNameSize);
  dst.I32(iUserWord);
  dst.I32(iType);
  dst.I32(iTimeMode);
  dst.I32(iStartFrame);
  dst.I32(iFrameCount);
  dst.F32(fFrameRate);
  dst.F32(fLength);
  dst.F32(fInvLength);
  dst.I32(iIdOrCount);
}

// The first match wins, and the pointer holds only until the table's storage changes.
const AnimationClip* AnimationClipTable::FindClip(const char* name) const {
  if (!name) return nullptr;
  for (const AnimationClip& c : vClips)
    if (NameEqualsNoCase(c.szName, AnimationClip::kNameSize, name)) return &c;
  return nullptr;
}

float AnimationClipTable::GetMarkerValue(const AnimationClip* group, int32_t id, float t) {
  if (!group) return 0.0f;
  const AnimationClip* marker = nullptr;
  for (int n = 0;; ++n) {
    const AnimationClip* m = group->FindChild(AnimationClip::kEventMarker, n);
    if (!m) return 0.0f;
    if (m->iIdOrCount == id) {
      marker = m;
      break;
    }
  }
  // The frames are those of the record just before the run of markers; the
  // walk never passes the group's own header.
  const AnimationClip* ref = marker;
  while (ref != group && ref->iType == AnimationClip::kEventMarker) --ref;
  return marker->IsMarkerActive(*ref, t) ? 1.0f : 0.0f;
}

bool AnimationClipTable::IsValid() const {
  const size_t n = vClips.size();
  for (size_t i = 0; i < n; ++i) {
    const AnimationClip& c = vClips[i];
    // In a table of 5, a header at index 2 has room for 2 members. Testing for a positive count
    // first keeps a negative one from becoming huge in the cast.
    if (c.iType == AnimationClip::kGroupHeader && c.iIdOrCount > 0 &&
        static_cast<size_t>(c.iIdOrCount) > n - 1 - i)
      return false;
  }
  return true;
}

void AnimationClipTable::Write(CByteWriter& dst) const {
  dst.I32(GetCount());
  for (const AnimationClip& c : vClips) c.Write(dst);
}

bool AnimationClipTable::Read(CByteReader& src) {
  vClips.clear();
  if (!src.Has(4)) {
    DebugPrintf("AnimationClipTable: refusing damaged clip table (cut short)\n");
    return false;
  }
  int32_t count = src.I32();
  // Checked before the resize, so a damaged count cannot trigger a huge allocation; dividing
  // avoids an overflowing product.
  if (count < 0 || static_cast<size_t>(count) > src.Remaining() / AnimationClip::kRecordSize) {
    DebugPrintf("AnimationClipTable: refusing damaged clip table (count %d)\n", count);
    return false;
  }
  vClips.resize(static_cast<size_t>(count));
  for (AnimationClip& c : vClips) c.Read(src);
  if (!IsValid()) {
    DebugPrintf("AnimationClipTable: refusing damaged clip table (group runs past the end)\n");
    vClips.clear();
    return false;
  }
  return true;
}
