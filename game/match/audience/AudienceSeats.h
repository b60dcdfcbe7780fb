#pragma once
// Where the spectators sit: the arena's seat markers sorted into the 64
// cells of a 4 by 4 by 4 split of the level box (one group per cell, so the
// spatial database can drop whole blocks), and which crowd type takes each
// seat.
#include <cstdint>
#include <vector>

#include "core/math/Matrix.h"
#include "core/math/Vector.h"

class CCrowdRandom;

constexpr int kSeatCells = 64;
// Chance that a seat marker gets a spectator: 12 in 16.
constexpr int kSeatTakenOf16 = 12;

// cx x 16 + cy x 4 + cz with each c = int(4 x (p - min) / size), held to
// 0..3: a seat on the box's maximum face, outside the box or on an axis of
// zero size still lands in a cell.
int SeatCellIndex(const TAabb& box, const TVector3& position);

// A seat marker turned upright: one whose up axis points down is turned by
// pi about (0, 1, 0).
TTransform UprightSeat(const TTransform& marker);

// The group number of cell c: the visit order of outer 0, 16, 32, 48,
// middle 0..3, inner 0..3 numbers cell c as (outer + middle) x 16 + inner.
int SeatGroupNumber(int cell);

// The seats of each cell in marker order; 25% stay empty.
void SortSeatsIntoCells(const std::vector<TTransform>& markers, const TAabb& box, CCrowdRandom& random,
                        std::vector<TTransform> cells[kSeatCells]);

// The box around a group's seats, 1.5 units taller than the highest.
TAabb SeatGroupBox(const std::vector<TTransform>& seats);

// The crowd type of a seat: a hash of its position and the group number,
// rehashed until it differs from the two picks before it. With two types
// only the previous pick is avoided (both can never be), and the rehash is
// bounded, so a pick always ends.
class CCrowdTypePicker {
public:
  static constexpr int kMaxRehash = 64;
  int Pick(int typeCount, int groupNumber, const TVector3& seat);
  void Reset() { iPrevious = iLast = -1; }

private:
  int iPrevious = -1;
  int iLast = -1;
};
// The picker the audience uses: its history runs on across matches.
CCrowdTypePicker& GetCrowdTypePicker();
