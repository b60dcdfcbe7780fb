/*
 * Turns seat markers into blocks of spectators: each marker is set upright, placed in one of 64
 * cells and kept or dropped by a random draw, and the cell then yields a group number and a box.
 * The random generator and the type picker carry state, so results depend on the order in which
 * seats are handled.
 */
#include "game/match/audience/AudienceSeats.h"

#include <cmath>

#include "game/match/audience/CrowdRandom.h"

namespace {

int CellAxis(float p, float min, float size) {
  if (!(size > 0.0f)) return 0;
  float c = 4.0f * (p - min) / size;
  if (!(c >= 0.0f)) return 0;  // below the box, or not a number
  // Clamping before the cast keeps huge values out of the int conversion. With min 1000 and size
  // 200, 1130 gives 2.6, so cell 2, while 1200 gives 4 and is held to 3.
  if (c >= 3.0f) return 3;
  return static_cast<int>(c);
}

}  // namespace

int SeatCellIndex(const TAabb& box, const TVector3& p) {
  int cx = CellAxis(p.x, box.min.x, box.max.x - box.min.x);
  int cy = CellAxis(p.y, box.min.y, box.max.y - box.min.y);
  int cz = CellAxis(p.z, box.min.z, box.max.z - box.min.z);
  return cx * 16 + cy * 4 + cz;
}

TTransform UprightSeat(const TTransform& marker) {
  TTransform seat = marker;
  if (seat.rot.rows[2].z < 0.0f) {
    // Turning by pi about y negates the x and z components of every row.
    for (TVector3& row : seat.rot.rows) {
      row.x = -row.x;
      row.z = -row.z;
    }
  }
  return seat;
}

int SeatGroupNumber(int cell) {
  int outer = (cell / 16) * 16, middle = (cell / 4) % 4, inner = cell % 4;
  return (outer + middle) * 16 + inner;
}

void SortSeatsIntoCells(const std::vector<TTransform>& markers, const TAabb& box, CCrowdRandom& random,
                        std::vector<TTransform> cells[kSeatCells]) {
  for (const TTransform& marker : markers) {
    TTransform seat = UprightSeat(marker);
    int cell = SeatCellIndex(box, seat.origin);
    if ((random.Next() & 15) < kSeatTakenOf16) cells[cell].push_back(seat);
  }
}

TAabb SeatGroupBox(const std::vector<TTransform>& seats) {
  TAabb box{{0, 0, 0}, {0, 0, 0}};
  for (size_t i = 0; i < seats.size(); ++i) {
    const TVector3& p = seats[i].origin;
    if (i == 0) {
      box.min = p;
      box.max = p;
      box.max.z = p.z + 1.5f;
      continue;
    }
    for (int a = 0; a < 3; ++a) {
      float top = a == 2 ? p[a] + 1.5f : p[a];
      // The else loses nothing, because max.z starts 1.5 above min.z: after a seat at z 10, one at
      // 9.5 tops out at 11, still under 11.5.
      if (p[a] < box.min[a])
        box.min[a] = p[a];
      else if (top > box.max[a])
        box.max[a] = top;
    }
  }
  return box;
}

int CCrowdTypePicker::Pick(int typeCount, int groupNumber, const TVector3& seat) {
  if (typeCount < 2) return 0;
  float dx = seat.x - 900.0f, dy = seat.y - 900.0f, dz = seat.z - 900.0f;
  double squared = double(dx) * dx + double(dy) * dy + double(dz) * dz;
  uint32_t h = squared < 4294967295.0 ? static_cast<uint32_t>(static_cast<int64_t>(squared)) : 0xFFFFFFFFu;
  const uint32_t n = static_cast<uint32_t>(groupNumber);
  int type = 0;
  // When the tries run out, the last candidate stands even if it repeats. A hash of 0 stays 0 when
  // multiplied, so group 0 with a seat at (900, 900, 900) gets type 6 of 12 on each try.
  for (int tries = 0; tries < kMaxRehash; ++tries) {
    uint32_t x = n ^ h;
    uint32_t t = ((x << 16) ^ x) * 1664525u + 1013904223u;
    type = static_cast<int>((t >> 20) % static_cast<uint32_t>(typeCount));
    h *= 12345u;
    bool clear = type != iLast && (typeCount == 2 || type != iPrevious);
    if (clear) break;
  }
  iPrevious = iLast;
  iLast = type;
  return type;
}

CCrowdTypePicker& GetCrowdTypePicker() {
  static CCrowdTypePicker picker;
  return picker;
}
