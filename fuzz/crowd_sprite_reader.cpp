// Feeds arbitrary bytes to the crowd sprite-set reader as the files of one
// set: thirteen u32 sizes (Frames.dat, then Direction0..11.dat) cut the
// following bytes into those files, and the rest is materials.mob. An
// accepted set has every page loaded and a frame picked from every
// direction, as drawing would.
#include <cstdint>
#include <cstring>

#include "core/ByteStream.h"
#include "game/match/audience/CrowdSpriteCache.h"
#include "game/match/audience/CrowdSpriteSet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kHeader = 4 * (1 + kCrowdDirections);
  if (size < kHeader) return 0;
  CrowdSpriteFiles files;
  size_t at = kHeader;
  for (int i = 0; i <= kCrowdDirections; ++i) {
    size_t n = ReadU32(data + 4 * i);
    if (n > size - at) n = size - at;
    std::vector<uint8_t>& file = i == 0 ? files.vFrames : files.aDirections[i - 1];
    file.assign(data + at, data + at + n);
    at += n;
  }
  files.vMaterials.assign(data + at, data + size);
  CrowdSpriteSet set;
  if (!ParseCrowdSpriteSet(files, set)) return 0;
  CCrowdSpriteCache cache;
  cache.Init(1);
  for (size_t p = 0; p < set.vPages.size(); ++p) cache.GetPageTexture(0, set, int(p), nullptr);
  CameraView view;
  TTransform seat = TTransform::Identity();
  for (int d = 0; d < kCrowdDirections; ++d) {
    seat.rot.rows[0] = set.aDirections[d];
    const SpriteFrameRecord& r = SelectSpriteFrame(set, seat, view, d * 7 - 3);
    if (r.uPage >= set.vPages.size()) __builtin_trap();
  }
  return 0;
}
