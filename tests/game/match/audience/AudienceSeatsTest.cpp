/*
 * Checks how level markers become crowd seats. Markers collected from a terrain are sorted into a
 * grid of 4 by 4 by 4 cells, with a random draw leaving about a quarter of them empty, and a
 * cell's seats then give the group its box and number. Seats authored upside down are turned
 * upright, and a picker gives each seat a crowd type. The picker remembers its last two picks, so
 * its test feeds one picker in seat order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "game/match/audience/AudienceSeats.h"
#include "game/match/audience/CrowdRandom.h"

namespace {

// Sides of 40, 80 and 20 make cells of 10, 20 and 5, so mixing up two axes changes the expected
// index.
const TAabb kBox{{1000, 1000, 1000}, {1040, 1080, 1020}};

TEST(AudienceSeats, CellIndexStaysInsideTheGrid) {
  // The index is cx * 16 + cy * 4 + cz. The point (1015, 1045, 1012) lies 15, 45 and 12 from the
  // minimum, which is cell 1, 2, 2 and index 26.
  struct Case {
    TAabb box;
    TVector3 p;
    int cell;
  } cases[] = {
      {kBox, {1000, 1000, 1000}, 0},
      {kBox, {1015, 1045, 1012}, 1 * 16 + 2 * 4 + 2},
      {kBox, {1039.9f, 1079.9f, 1019.9f}, 63},
      {kBox, {1040, 1080, 1020}, 63},   // the maximum face
      {kBox, {1100, 1200, 1300}, 63},   // past the maximum
      {kBox, {900, 950, 10}, 0},        // below the minimum
      {kBox, {1000, 1100, 900}, 12},    // mixed
      {{{5, 5, 5}, {5, 5, 5}}, {5, 5, 5}, 0},  // a box of zero size
      {{{5, 0, 0}, {5, 8, 8}}, {7, 7, 7}, 15},  // zero size on x only
      {kBox, {std::numeric_limits<float>::quiet_NaN(), 1000, 1000}, 0},
  };
  for (const Case& c : cases) {
    // The result indexes an array of kSeatCells lists, so it has to stay in range for every input:
    // outside points clamp to the border cell, and a zero-sized axis or a NaN gives 0 on that
    // axis.
    int cell = SeatCellIndex(c.box, c.p);
    EXPECT_EQ(cell, c.cell) << c.p.x << " " << c.p.y << " " << c.p.z;
    EXPECT_GE(cell, 0);
    EXPECT_LT(cell, kSeatCells);
  }
}

TEST(AudienceSeats, DownwardSeatsAreTurnedAboutY) {
  TTransform down = TTransform::Identity();
  down.rot.rows[0].Set(1, 0, 0);
  down.rot.rows[1].Set(0, 1, 0);
  down.rot.rows[2].Set(0, 0, -1);
  // A z row pointing down marks the seat as upside down. A half turn about y negates the x and z
  // rows and leaves y, so the seat stands up but faces the other way along x.
  TTransform up = UprightSeat(down);
  EXPECT_FLOAT_EQ(up.rot.rows[0].x, -1.0f);
  EXPECT_FLOAT_EQ(up.rot.rows[1].y, 1.0f);
  EXPECT_FLOAT_EQ(up.rot.rows[2].z, 1.0f);
  TTransform level = TTransform::Identity();
  EXPECT_FLOAT_EQ(UprightSeat(level).rot.rows[0].x, 1.0f);
}

TEST(AudienceSeats, GroupNumbersFollowTheVisitOrder) {
  EXPECT_EQ(SeatGroupNumber(0), 0);
  EXPECT_EQ(SeatGroupNumber(3), 3);
  // Here each axis has a weight of 16: (cx * 16 + cy) * 16 + cz. Cell 4 is cy = 1 and gives 16, so
  // the numbers have gaps and cannot stand in for cell indices.
  EXPECT_EQ(SeatGroupNumber(4), 16);
  EXPECT_EQ(SeatGroupNumber(16), 256);
  EXPECT_EQ(SeatGroupNumber(63), (48 + 3) * 16 + 3);
}

TEST(AudienceSeats, ABoxOfSeatsFillsAboutThreeQuartersOfThem) {
  std::vector<TTransform> markers;
  for (int x = 0; x < 40; ++x)
    for (int y = 0; y < 50; ++y) {
      TTransform t = TTransform::Identity();
      t.origin.Set(1000.5f + float(x), 1000.5f + 1.6f * float(y), 1005.0f);
      markers.push_back(t);
    }
  // The fixed seed makes the draw, and so the counts below, repeat on each run.
  CCrowdRandom random(7);
  std::vector<TTransform> cells[kSeatCells];
  SortSeatsIntoCells(markers, kBox, random, cells);
  size_t seated = 0;
  for (int c = 0; c < kSeatCells; ++c) {
    for (const TTransform& s : cells[c]) EXPECT_EQ(SeatCellIndex(kBox, s.origin), c);
    seated += cells[c].size();
  }
  // With 2000 markers the tolerance is 80 seats, about four standard deviations of a 0.75 draw.
  EXPECT_NEAR(double(seated) / double(markers.size()), 0.75, 0.04);
  // z = 1005 is the first quarter of the height: only cz = 1 cells.
  for (int c = 0; c < kSeatCells; ++c)
    if (c % 4 != 1) {
      EXPECT_TRUE(cells[c].empty()) << c;
    }

  // Cell 1, 1, 1 spans x from 1010 to 1020. Only the top is raised, by 1.5 over the seats' 1005;
  // the sides stay at the outermost seat origins.
  TAabb box = SeatGroupBox(cells[1 * 16 + 1 * 4 + 1]);
  EXPECT_FLOAT_EQ(box.max.z, 1006.5f);
  EXPECT_GE(box.min.x, 1010.0f);
  EXPECT_LT(box.max.x, 1020.0f);
}

TEST(AudienceSeats, GroupBoxHoldsEverySeatsTop) {
  std::vector<TTransform> seats(3, TTransform::Identity());
  seats[0].origin.Set(0, 0, 0);
  seats[1].origin.Set(-2, 3, 1);
  seats[2].origin.Set(4, -1, -2);
  TAabb box = SeatGroupBox(seats);
  EXPECT_EQ(box.min.x, -2);
  EXPECT_EQ(box.max.x, 4);
  EXPECT_EQ(box.min.y, -1);
  EXPECT_EQ(box.max.y, 3);
  EXPECT_EQ(box.min.z, -2);
  // The highest seat is at 1, plus 1.5 for the spectator. The minimum above stays at the lowest
  // origin.
  EXPECT_EQ(box.max.z, 2.5f);
}

TEST(AudienceSeats, PicksEndAndAvoidThePreviousTypes) {
  for (int types : {1, 2, 3, 4, 12}) {
    CCrowdTypePicker picker;
    int previous = -1, last = -1;
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
      TVector3 seat(1000.0f + float(i % 20), 1000.0f + float(i / 20), 1003.0f);
      int t = picker.Pick(types, 16 * (i % 7), seat);
      ASSERT_GE(t, 0);
      ASSERT_LT(t, types);
      seen.insert(t);
      if (types == 2) {
        // With two types, avoiding the last pick leaves one choice, so the types strictly
        // alternate. With a single type a repeat is unavoidable and is not checked.
        EXPECT_NE(t, last);
      }
      // Three or more types can almost always differ from both; the bounded
      // rehash may give up only in a rare corner.
      if (types >= 4) {
        EXPECT_TRUE(t != last && t != previous) << types << " " << i;
      }
      // The older pick has to be saved before last is overwritten.
      previous = last;
      last = t;
    }
    EXPECT_EQ(int(seen.size()), types);
  }
}

}  // namespace

#include "game/match/audience/Audience.h"
#include "scene/instance/MeshInstance.h"
#include "support/TestMeshes.h"

namespace {

TEST(AudienceSeats, OnlyTeamZeroStartMarkersAreSeats) {
  MeshDescription d = testmesh::Square("terrain");
  auto team = [](uint32_t t) { return std::vector<uint8_t>{uint8_t(t), 0, 0, 0}; };
  // Of the four markers only the first and the last have both id 1001 and team 0. The team is read
  // from four bytes, lowest first.
  testmesh::AddAttribute(d, 1001, team(0), {1, 2, 3});
  testmesh::AddAttribute(d, 1001, team(1), {4, 5, 6});
  testmesh::AddAttribute(d, 1002, team(0), {7, 8, 9});
  testmesh::AddAttribute(d, 1001, team(0), {10, 11, 12});
  auto mesh = testmesh::Build(d);
  CMeshInstance terrain;
  ASSERT_TRUE(testmesh::Bind(terrain, mesh.get()));
  TTransform at = TTransform::Identity();
  at.origin.Set(1000, 1000, 1000);
  terrain.SetLocalTransform(at, true);
  std::vector<TTransform> seats;
  CAudience::CollectSeatMarkers(terrain, seats);
  ASSERT_EQ(seats.size(), 2u);
  // Seats come out in world space and in marker order: 1000 + 1 here, 1000 + 12 for the second.
  EXPECT_FLOAT_EQ(seats[0].origin.x, 1001.0f);
  EXPECT_FLOAT_EQ(seats[1].origin.z, 1012.0f);
}

TEST(AudienceSeats, TextureDetailSetsTheCrowdTypes) {
  EXPECT_EQ(CAudience::CrowdTypesForDetail(1.0f), 12);
  // Both limits are inclusive: just under 1.0 halves the twelve types, and just under 0.3 leaves
  // one.
  EXPECT_EQ(CAudience::CrowdTypesForDetail(0.99f), 6);
  EXPECT_EQ(CAudience::CrowdTypesForDetail(0.3f), 6);
  EXPECT_EQ(CAudience::CrowdTypesForDetail(0.29f), 1);
}

}  // namespace
