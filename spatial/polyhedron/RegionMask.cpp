/*
 * Starts from all 27 cells and strikes out, one axis at a time, those that box b cannot reach.
 */
#include "spatial/polyhedron/RegionMask.h"

namespace {

// With a from 0 to 10 and b from 3 to 12, the first test drops low and the second drops nothing.
uint32_t NarrowAxis(uint32_t mask, float aMin, float aMax, float bMin, float bMax, uint32_t low, uint32_t mid,
                    uint32_t high) {
  if (bMin >= aMax)
    mask &= high;
  else if (bMin >= aMin)
    mask &= mid | high;
  if (aMin >= bMax)
    mask &= low;
  else if (aMax >= bMax)
    mask &= low | mid;
  return mask;
}

}  // namespace

uint32_t ClassifyBoxRegions(const TAabb& a, const TAabb& b) {
  uint32_t m = RegionMaskAll;
  m = NarrowAxis(m, a.min.x, a.max.x, b.min.x, b.max.x, RegionMaskXLow, RegionMaskXMid, RegionMaskXHigh);
  m = NarrowAxis(m, a.min.y, a.max.y, b.min.y, b.max.y, RegionMaskYLow, RegionMaskYMid, RegionMaskYHigh);
  m = NarrowAxis(m, a.min.z, a.max.z, b.min.z, b.max.z, RegionMaskZLow, RegionMaskZMid, RegionMaskZHigh);
  return m;
}
