/*
 * Holds the drop table and turns ground points, given relative to the platform's origin, into
 * section indices and drop numbers.
 */
#include "game/match/modes/PedestalLayout.h"

#include <cmath>

namespace pedestal {

const int kDropOrder[kSide][kSide] = {
    {0, 0, 0, 0, 0}, {2, 3, 3, 3, 2}, {2, -1, -1, -1, 2}, {2, 4, 4, 4, 2}, {1, 1, 1, 1, 1},
};

bool SectionAt(float dx, float dy, int& i, int& j) {
  // Written as a negated conjunction so that a NaN coordinate fails as well and never reaches the
  // cast to int.
  if (!(dx >= 0.0f && dy >= 0.0f && dx < kPlatformSize && dy < kPlatformSize)) return false;
  i = static_cast<int>(std::floor(dx / kSectionSize));
  j = static_cast<int>(std::floor(dy / kSectionSize));
  return i >= 0 && i < kSide && j >= 0 && j < kSide;
}

bool SectionAtInclusive(float dx, float dy, int& i, int& j) {
  if (!(dx >= 0.0f && dy >= 0.0f && dx <= kPlatformSize && dy <= kPlatformSize)) return false;
  i = static_cast<int>(std::floor(dx / kSectionSize));
  j = static_cast<int>(std::floor(dy / kSectionSize));
  // A point at exactly 10 gives 5 and is pulled back to index 4.
  if (i > kSide - 1) i = kSide - 1;
  if (j > kSide - 1) j = kSide - 1;
  return true;
}

int DropNumberAt(float dx, float dy) {
  int i = 0, j = 0;
  return SectionAt(dx, dy, i, j) ? kDropOrder[i][j] : -2;
}

}  // namespace pedestal
