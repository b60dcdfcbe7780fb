#pragma once
// The pedestal's platform: 5 by 5 square sections of 2 units from its
// origin, each with the number of the drop that takes it (-1: never).
namespace pedestal {

constexpr int kSide = 5;
constexpr int kSections = kSide * kSide;
constexpr float kSectionSize = 2.0f;
constexpr float kPlatformSize = kSide * kSectionSize;

// Drop number of section (i, j), i along x, j along y.
extern const int kDropOrder[kSide][kSide];

// The section (i, j) under a ground point given relative to the origin;
// false off the platform. A point short of the origin is off it (rounding
// towards zero would put it on row 0), and so is the far edge itself.
bool SectionAt(float dx, float dy, int& i, int& j);
// The same for the inclusive square the safe-node search walks: the far
// edge belongs to the last row and column.
bool SectionAtInclusive(float dx, float dy, int& i, int& j);
// The drop number of the section under the point, or -2 off the platform.
int DropNumberAt(float dx, float dy);

}  // namespace pedestal
