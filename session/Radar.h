#pragma once
// The radar: objects register where they are and who may see them; once a
// second every player gets the list of contacts it may see, quantised to
// the level's extent, and this machine keeps the last list it received.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/math/Vector.h"

class COctree;
class CPlayer;

namespace RadarVisibility {
constexpr int32_t Always = 0;
constexpr int32_t InSphere = 1;
constexpr int32_t InSphereAndSight = 2;
}  // namespace RadarVisibility

struct RadarContactRecord {
  int32_t iTeamId = -1;
  const TVector3* pPosition = nullptr;  // valid while the object lives
  const TVector3* pVelocity = nullptr;  // kept, not read by the lists
  int32_t iKind = 0;                    // only the low byte travels
  int32_t iVisibility = RadarVisibility::Always;
};

// One 6-byte entry of the radar list: x and y in 0..9998, the kind and the
// team index (0 for no team).
struct RadarContact {
  uint16_t uX = 0;
  uint16_t uY = 0;
  uint8_t uKind = 0;
  uint8_t uTeamIndex = 0;
};

void WriteRadarEntry(uint8_t* out, const RadarContact& contact);
RadarContact ReadRadarEntry(const uint8_t* in);

// A coordinate as a fraction of the extent, clamped to 0..0.9999 and scaled
// by 10000: the far edge gives 9998.
uint16_t QuantiseRadarCoordinate(float value, float minimum, float maximum);

// A viewer's sphere: the centre of its avatar's box and the radius it sees.
struct RadarViewSphere {
  TVector3 vCentre;
  float fRadius;
};

class RadarContactMap {
public:
  // Replaces a record of the same ID.
  void Insert(const RadarContactRecord& record, uint32_t objectId) { records[objectId] = record; }
  void Erase(uint32_t objectId) { records.erase(objectId); }
  void Clear() { records.clear(); }
  size_t Size() const { return records.size(); }
  // Appends the viewer's visible entries.
  void BuildList(const CPlayer* viewer, std::vector<RadarContact>& out) const;

private:
  std::unordered_map<uint32_t, RadarContactRecord> records;
};

class CRadarClient {
public:
  static constexpr float kStartRange = 50.0f;
  static constexpr float kMinRange = 10.0f;
  static constexpr float kMaxRange = 1000.0f;

  void SetContacts(const uint8_t* entries, uint32_t count);
  void AddTime(float seconds) { fTimer += seconds; }
  // Scales the range and clamps it to 10..1000.
  void ScaleRange(float factor);

  float fRange = kStartRange;
  uint8_t bShown = 0;
  float fTimer = 0.0f;
  std::vector<RadarContact> vContacts;
  // The object pass in which the range keys were last read, so that they
  // act once per step however many players update.
  int32_t iKeysReadInPass = -1;
};
