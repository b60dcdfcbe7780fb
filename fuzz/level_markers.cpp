// Feeds arbitrary data blocks to the level-marker readers: the first byte
// picks the marker type, the rest is its block; then the skeleton cache
// check on the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/math/Vector.h"
#include "game/match/level/LevelLoader.h"
#include "game/match/level/LevelMarkerRecords.h"
#include "scene/mesh/MeshAttribute.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const int32_t kTypes[] = {60, 107, 1001, 1002, 1006, 1017, 1018, 1020, 50003};
  if (size == 0) return 0;
  MeshAttribute a;
  a.iType = kTypes[data[0] % (sizeof(kTypes) / sizeof(kTypes[0]))];
  a.vData.assign(data + 1, data + size);
  int32_t word = 0;
  (void)ReadMarkerWord(a, 0, word);
  (void)ReadMarkerWord(a, 1, word);
  PickupSetup pickup;
  (void)ReadPickupMarker(a, 6, pickup);
  (void)ReadPickupMarker(a, 0, pickup);
  std::string file;
  (void)CheckAttachSourceName(a, "data/terrain/Arena/", "data", file);
  float zoom = 0.0f;
  (void)ReadFlyOverCamera(a, zoom);
  TAabb box;
  (void)ReadCameraBounds(a, box);
  const uint32_t words[4] = {0, 0, 0, 0};
  (void)SkeletonCacheMatches(data, size, words, TAabb{{0, 0, 0}, {0, 0, 0}});
  return 0;
}
