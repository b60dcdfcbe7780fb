#pragma once
// Named clips: spans of frames of a mesh's key tracks (and of its vertex
// frames and texture animations) with the way play time maps onto them.
// A clip as played is a group: a group-header record followed directly by
// its member records; any other record stands for itself. Records live in
// an AnimationClipTable, contiguous, so a header reaches its members by
// position; the table's reader refuses groups that run past its end.
//
// Stored record, 100 bytes little-endian:
//   0  name (64 bytes, NUL-terminated)   64 a word the engine leaves alone
//   68 type   72 timeMode   76 startFrame   80 frameCount   (i32)
//   84 frameRate   88 length   92 invLength                 (f32)
//   96 idOrCount (i32: member count of a header, id of a marker, texture
//      animation index of a texture channel, −1 none)
// A table is an i32 count followed by count records.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/ByteStream.h"

struct AnimationClip {
  enum Type : int32_t {
    kVertexFrames = 0,
    kKeyTrackRange = 1,
    kTextureAnimation = 2,
    kEventMarker = 3,
    kGroupHeader = 4,
  };
  enum TimeMode : int32_t {
    kClamp = 0,
    kLoop = 1,
    kPingPong = 2,
    kReverseLoop = 3,
    kReverseOnce = 4,
  };
  static constexpr size_t kNameSize = 64;
  static constexpr size_t kRecordSize = 100;
  // A marker is never active this early in a play, so that a clip restarted
  // on a marker frame does not fire it again at once.
  static constexpr float kMarkerStartTime = 0.05f;

  char szName[kNameSize];
  int32_t iUserWord;  // bytes 64..67: not read by the engine, kept as stored
  int32_t iType;
  int32_t iTimeMode;
  int32_t iStartFrame;
  int32_t iFrameCount;
  float fFrameRate;  // frames per time unit (may be 0)
  float fLength;
  float fInvLength;
  int32_t iIdOrCount;

  // A zeroed clamp record of the given type; length and rate set the
  // derived invLength.
  static AnimationClip Make(const char* name, int32_t type, int32_t timeMode, int32_t startFrame, int32_t frameCount,
                            float frameRate, float length, int32_t idOrCount);
  void SetName(const char* name);
  const char* GetName() const { return szName; }

  // This record when it has the type and n is 0; for a group header the
  // n-th (from 0) member of that type; otherwise null.
  const AnimationClip* FindChild(int32_t type, int n) const;
  // Members of a header (0 for any other record).
  int GetMemberCount() const { return iType == kGroupHeader && iIdOrCount > 0 ? iIdOrCount : 0; }

  // Clip-local time for play time t, by the record's own mode or another.
  float MapTime(float t) const { return MapTimeWithMode(t, iTimeMode); }
  float MapTimeWithMode(float t, int32_t mode) const;

  // Track time of a key-track range for a clip-local time:
  // (local × frameRate + startFrame) × frameTime of the driven track.
  float GetTrackTime(float local, float trackFrameTime) const {
    return (local * fFrameRate + static_cast<float>(iStartFrame)) * trackFrameTime;
  }
  // Frame of a vertex-frame channel for a clip-local time.
  int GetVertexFrame(float local) const;
  // Frame of a texture-animation channel, kept inside both this span and
  // the animation's own frames (never below 0).
  int GetTextureFrame(float local, int animationFrameCount) const;

  // For an event marker: active at play time t, judged on the frames of
  // reference (the record before the run of markers that holds this one).
  bool IsMarkerActive(const AnimationClip& reference, float t) const;

  void Read(CByteReader& src);
  void Write(CByteWriter& dst) const;
};

class AnimationClipTable {
public:
  // The first record whose name equals name ignoring ASCII case; null for
  // a null name or none.
  const AnimationClip* FindClip(const char* name) const;
  // 1.0 when the first marker of that id among group's members is active
  // at play time t, else 0.0.
  static float GetMarkerValue(const AnimationClip* group, int32_t id, float t);

  int GetCount() const { return static_cast<int>(vClips.size()); }
  // Every group header's members lie inside the table.
  bool IsValid() const;

  size_t GetSerializedSize() const { return 4 + AnimationClip::kRecordSize * vClips.size(); }
  void Write(CByteWriter& dst) const;
  // False, with the table left empty, on a count that does not fit the
  // bytes left or a group running past the end.
  bool Read(CByteReader& src);

  std::vector<AnimationClip> vClips;
};
