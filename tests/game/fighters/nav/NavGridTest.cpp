/*
 * Checks the navigation grid on small arenas, from laying out cells to finding paths over them.
 * Building drops the cells onto the ground, a flood or a blanket call then marks them walkable,
 * and the path search reads those marks together with heights, occupants and threats. Tests change
 * nodes directly where they need a special case. A cell's index is its row times the width plus
 * its column.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "support/NavArena.h"

TEST_F(NavArena, CellsDropOntoTheGroundAndTheFloodStopsAtLedgesAndWalls) {
  RaiseCell(3, 3, 0.9f);  // a step
  RaiseCell(6, 6, 1.3f);  // a ledge
  // A thin wall between columns 8 and 9, from row 0 to row 11: the right
  // strip is closed off.
  AddBox({{kX + 8.4f, 0, 0}, {kX + 8.6f, 40, 3}});
  // The boxes are in place before the build, because that is when the cells take their heights.
  CNavGrid& g = Build(12, 12);
  EXPECT_FLOAT_EQ(g.GetNode(Cell(0, 0))->position.z, 0.0f);
  EXPECT_NEAR(g.GetNode(Cell(3, 3))->position.z, 0.9f, 1e-3f);
  EXPECT_FLOAT_EQ(g.GetNode(Cell(6, 6))->position.x, kX + 6);
  EXPECT_FALSE(Walkable(0, 0)) << "no start marker: nothing is walkable";

  // The flood starts at cell (1, 1) and moves from neighbour to neighbour. The thin wall stands
  // between the centres of columns 8 and 9, so no cell rests on it and heights alone would let the
  // flood through; the view between the cells has to be tested too.
  g.FloodFromPoint({kX + 1, kY + 1, 0});
  EXPECT_TRUE(Walkable(0, 0));
  EXPECT_TRUE(Walkable(7, 11));
  EXPECT_TRUE(Walkable(3, 3)) << "0.9 up is a step";
  EXPECT_FALSE(Walkable(6, 6)) << "1.3 up is a ledge, from every side";
  EXPECT_TRUE(Walkable(8, 5));
  EXPECT_FALSE(Walkable(9, 5)) << "the wall at sight height parts the columns";
  EXPECT_FALSE(Walkable(11, 0));

  // This call asks about neither heights nor walls, so it opens the cells the flood refused.
  g.MarkAllWalkable();
  EXPECT_TRUE(Walkable(9, 5) && Walkable(6, 6));
}

TEST_F(NavArena, SearchNeighboursFollowHeightLimitsAndOccupants) {
  CNavGrid& g = Build(6, 6);
  g.MarkAllWalkable();
  std::vector<int> n;
  // The vector is refilled by each call, so it can be reused without clearing.
  g.GetNeighbours(Cell(0, 0), n);
  EXPECT_EQ(n, (std::vector<int>{Cell(0, 1), Cell(1, 0), Cell(1, 1)})) << "a corner: +width, +1, then the diagonal";
  g.GetNeighbours(Cell(2, 2), n);
  // The exact order is part of the check: row above, row below, right, left, then the four
  // diagonals.
  EXPECT_EQ(n, (std::vector<int>{Cell(2, 3), Cell(2, 1), Cell(3, 2), Cell(1, 2), Cell(3, 3), Cell(1, 3),
                                 Cell(3, 1), Cell(1, 1)}));

  // A diagonal 1.3 higher is a neighbour; an orthogonal one is not.
  g.GetNode(Cell(3, 3))->position.z = 1.3f;
  // Cell (3, 3) is diagonal to (2, 2) but straight above (3, 2), so the same height of 1.3 passes
  // from one and fails from the other.
  g.GetNeighbours(Cell(2, 2), n);
  EXPECT_NE(std::find(n.begin(), n.end(), Cell(3, 3)), n.end());
  g.GetNeighbours(Cell(3, 2), n);
  EXPECT_EQ(std::find(n.begin(), n.end(), Cell(3, 3)), n.end());
  g.GetNode(Cell(3, 3))->position.z = 1.5f;
  g.GetNeighbours(Cell(2, 2), n);
  EXPECT_EQ(std::find(n.begin(), n.end(), Cell(3, 3)), n.end()) << "1.414 is the diagonal limit";
  // Level again, so that the next check sees only the effect of the blocked cell.
  g.GetNode(Cell(3, 3))->position.z = 0.0f;

  // A blocked orthogonal cell takes its diagonals with it.
  g.GetNode(Cell(2, 3))->uFlags = 0;
  // Blocking (2, 3) removes it along with (3, 3) and (1, 3), which leaves five of the eight. A
  // path therefore cannot cut the corner of a blocked cell.
  g.GetNeighbours(Cell(2, 2), n);
  EXPECT_EQ(n, (std::vector<int>{Cell(2, 1), Cell(3, 2), Cell(1, 2), Cell(3, 1), Cell(1, 1)}));
}

TEST_F(NavArena, StepCostsAndTheEstimate) {
  CNavGrid& g = Build(5, 5);
  g.MarkAllWalkable();
  EXPECT_FLOAT_EQ(g.GetStepCost(Cell(1, 1), Cell(2, 1)), 1.0f);
  // One column and one row apart: 1 + 0.25 * 1 = 1.25.
  EXPECT_FLOAT_EQ(g.GetStepCost(Cell(1, 1), Cell(2, 2)), 1.25f) << "max + 0.25 min";
  g.GetNode(Cell(2, 2))->position.z = 1.2f;
  // The climb of 1.2 is made expensive, not forbidden; a diagonal neighbour may be up to 1.414
  // higher.
  EXPECT_FLOAT_EQ(g.GetStepCost(Cell(1, 1), Cell(2, 2)), 1000.0f) << "a step over 1.0 up";
  // Four columns and two rows give 6 + 0.75 = 6.75, while the cheapest flat way costs 2 * 1.25 + 2
  // * 1 = 4.5. The estimate can exceed the true cost, so the search leans towards the goal and
  // does not promise the cheapest path.
  EXPECT_FLOAT_EQ(g.GetEstimate(Cell(0, 0), Cell(4, 2)), 1.5f * 4 + 0.375f * 2);
  g.GetNode(Cell(3, 1))->AddOccupant(77);
  EXPECT_FLOAT_EQ(g.GetNodeCost(Cell(3, 1)), 1000.0f);
  // The occupied cell's own cost of 1000 is added to the ordinary step of 1.
  EXPECT_FLOAT_EQ(g.GetStepCost(Cell(2, 1), Cell(3, 1)), 1001.0f);
}

TEST_F(NavArena, AStarRoutesAroundAWallThroughItsGap) {
  // A wall three high over column 5, rows 0 to 7; rows 8 and 9 are open.
  for (int r = 0; r <= 7; ++r) RaiseCell(5, r, 3.0f);
  CNavGrid& g = Build(10, 10);
  // The flood starts left of the wall and can reach the right side only through rows 8 and 9. The
  // wall's cells sit on its top, three units up, and stay unwalkable.
  g.FloodFromPoint({kX, kY, 0});
  ASSERT_TRUE(Walkable(9, 0)) << "reached through the gap";
  ASSERT_FALSE(Walkable(5, 3));

  std::vector<int> path;
  // The second round must give a valid path although the nodes still carry what the first search
  // left in them.
  for (int round = 0; round < 2; ++round) {  // nothing is reset between searches
    ASSERT_TRUE(g.FindPath(1, -1, Cell(2, 2), Cell(8, 2), path, false));
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), Cell(8, 2)) << "goal first";
    bool throughGap = false;
    int previous = Cell(2, 2);
    // The path is stored from the goal back, so it is read in reverse to follow the walk. The
    // start is not in it, which is why `previous` begins there.
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
      const CGridNode* n = g.GetNode(*it);
      EXPECT_NE(n->iIndex, Cell(2, 2)) << "the start is left out";
      EXPECT_TRUE(n->IsWalkable());
      const CGridNode* p = g.GetNode(previous);
      // Consecutive cells may differ by at most one column and one row, so the path has no jumps,
      // the first step from the start included.
      EXPECT_LE(std::abs(n->iColumn - p->iColumn), 1);
      EXPECT_LE(std::abs(n->iRow - p->iRow), 1);
      throughGap = throughGap || (n->iColumn == 5 && n->iRow >= 8);
      previous = *it;
    }
    EXPECT_TRUE(throughGap);
    // The searcher's id is set only while a search runs; left behind, it would make later occupant
    // checks ignore that fighter.
    EXPECT_EQ(g.iSearcherId, -1);
  }

  EXPECT_TRUE(g.FindPath(1, -1, Cell(3, 3), Cell(4, 4), path, false));
  EXPECT_EQ(path, std::vector<int>{Cell(4, 4)}) << "a neighbour: the goal alone";
  EXPECT_TRUE(g.FindPath(1, -1, Cell(3, 3), Cell(3, 3), path, false));
  EXPECT_EQ(path, std::vector<int>{Cell(3, 3)});
  EXPECT_FALSE(g.FindPath(1, -1, -4, Cell(3, 3), path, false));
  EXPECT_EQ(path, std::vector<int>{Cell(3, 3)}) << "a bad index: the goal alone";
  // Valid indices end at 99. The goal is still written to the path when the search fails, so the
  // result has to be checked before an entry is used as an index.
  EXPECT_FALSE(g.FindPath(1, -1, Cell(3, 3), 100, path, false));
  EXPECT_EQ(path, std::vector<int>{100});
  EXPECT_FALSE(g.FindPath(1, -1, Cell(3, 3), Cell(5, 3), path, false)) << "the wall top is not walkable";
}

TEST_F(NavArena, OccupiedCellsBlockEveryoneButTheSearcherAndItsTarget) {
  CNavGrid& g = Build(6, 3);
  g.MarkAllWalkable();
  // A corridor one cell wide: row 1 only.
  for (int c = 0; c < 6; ++c) g.GetNode(Cell(c, 0))->uFlags = g.GetNode(Cell(c, 2))->uFlags = 0;
  // Takes the cell held so far, -1 for none, and returns the new one. The caller has to keep the
  // result and pass it next time, or the old cell would not be left.
  int searcherCell = g.UpdateOccupancy(-1, 10, {kX, kY + 1, 0});
  EXPECT_EQ(searcherCell, Cell(0, 1));
  const int targetCell = g.UpdateOccupancy(-1, 20, {kX + 5, kY + 1, 0});
  std::vector<int> path;
  // Fighters 10 and 20 stand on the two ends of the path, but they are named as searcher and
  // target and so do not block it.
  EXPECT_TRUE(g.FindPath(10, 20, Cell(0, 1), Cell(5, 1), path, false));
  EXPECT_TRUE(g.HasOtherOccupant(targetCell)) << "outside a search every occupant counts";

  int third = g.UpdateOccupancy(-1, 30, {kX + 3, kY + 1, 0});
  std::vector<int> n;
  g.GetNeighbours(Cell(2, 1), n);
  EXPECT_EQ(std::find(n.begin(), n.end(), Cell(3, 1)), n.end());
  // Fighter 30 is neither, and with rows 0 and 2 closed there is no way round cell (3, 1).
  EXPECT_FALSE(g.FindPath(10, 20, Cell(0, 1), Cell(5, 1), path, false)) << "a third fighter shuts the corridor";

  // (3.2, 1.1) still rounds to column 3, row 1.
  third = g.UpdateOccupancy(third, 30, {kX + 3.2f, kY + 1.1f, 0});
  EXPECT_EQ(third, Cell(3, 1)) << "same cell: nothing moves";
  // Cell (4, 2) is not walkable but can be occupied all the same, and leaving the corridor opens
  // it again.
  third = g.UpdateOccupancy(third, 30, {kX + 4, kY + 2, 0});
  EXPECT_EQ(third, Cell(4, 2));
  EXPECT_TRUE(g.GetNode(Cell(3, 1))->viOccupants.empty());
  EXPECT_TRUE(g.FindPath(10, 20, Cell(0, 1), Cell(5, 1), path, false));
  g.GetNode(third)->AddOccupant(30);
  EXPECT_EQ(g.GetNode(third)->viOccupants.size(), 1u) << "not added twice";
  // The returned -1 is meant to be stored as the fighter's new cell. Clearing with -1 is allowed
  // and does nothing.
  EXPECT_EQ(g.ClearOccupancy(third, 30), -1);
  EXPECT_TRUE(g.GetNode(Cell(4, 2))->viOccupants.empty());
  EXPECT_EQ(g.ClearOccupancy(-1, 30), -1);
  searcherCell = g.ClearOccupancy(searcherCell, 10);
}

TEST_F(NavArena, ThreatsOfTheSourceMakeTheSearchDetour) {
  CNavGrid& g = Build(12, 12);
  g.MarkAllWalkable();
  // Stands in for the real source: it notes who asked and reports one threat of reach 2 centred on
  // cell (6, 6), in the middle of the straight way.
  struct CSource : CNavThreatSource {
    void CollectThreats(int32_t searcherId, std::vector<NavThreat>& out) override {
      seen.push_back(searcherId);
      out.push_back({{kX + 6, kY + 6, 0}, {kX + 6, kY + 6, 0}, 2.0f});
    }
    std::vector<int32_t> seen;
  } source;
  std::vector<int> path;
  ASSERT_TRUE(g.FindPath(5, -1, Cell(1, 6), Cell(11, 6), path, false));
  // From column 1 to column 11 makes ten cells, as the start is left out. This run without a
  // source shows that the detour below comes from the threat.
  EXPECT_EQ(path.size(), 10u) << "straight along the row";

  SetNavThreatSource(&source);
  ASSERT_TRUE(g.FindPath(5, -1, Cell(1, 6), Cell(11, 6), path, false));
  // The grid code keeps a plain pointer to this local object, so it is withdrawn before the object
  // goes out of scope.
  SetNavThreatSource(nullptr);
  // The source is asked once per search, not once per cell, and is given the searcher's id.
  EXPECT_EQ(source.seen, std::vector<int32_t>{5});
  for (int i : path) {
    const TVector3 d = g.GetNode(i)->position - TVector3{kX + 6, kY + 6, 0};
    // Squared distance against the squared reach, 2 * 2 = 4.
    EXPECT_GT(d.LengthSquared(), 4.0f) << "cell " << i << " lies in the threat's reach";
  }
  EXPECT_FLOAT_EQ(g.GetNodeCost(Cell(6, 6)), 0.0f) << "threats last one search";
}

TEST_F(NavArena, TheCellUnderAPosition) {
  CNavGrid& g = Build(10, 5);
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    TVector3 p;
    int column, row;
  };
  // The column is clamped within its row, but a row outside the grid leads to the first or last
  // cell whatever the column: x at column 2 past the last row gives (9, 4), not (2, 4). Values
  // that are not finite must still give a valid index.
  const std::vector<Case> cases = {
      {"inside", {kX + 3.2f, kY + 2.4f, 0}, 3, 2},
      {"rounds at half a cell", {kX + 3.5f, kY + 2.49f, 0}, 4, 2},
      {"left of the first column stays in its row", {kX - 4.0f, kY + 3, 0}, 0, 3},
      {"right of the last column stays in its row", {kX + 30.0f, kY + 1, 0}, 9, 1},
      {"below row 0", {kX + 6, kY - 3.0f, 0}, 0, 0},
      {"past the last row", {kX + 2, kY + 40.0f, 0}, 9, 4},
      {"far away", {1e30f, -1e30f, 0}, 0, 0},
      {"not a number", {std::nanf(""), std::nanf(""), 0}, 0, 0},
      {"infinite", {inf, inf, 0}, 9, 4},
  };
  for (const Case& c : cases) EXPECT_EQ(g.FindNearestNode(c.p), Cell(c.column, c.row)) << c.name;
  CNavGrid empty(world.get());
  // A grid without nodes has no cell to offer, so callers have to expect -1.
  EXPECT_EQ(empty.FindNearestNode({0, 0, 0}), -1);
}

TEST_F(NavArena, LayoutsThatCannotBeBuiltAreRefused) {
  CNavGrid g(world.get());
  // A good layout goes in first, so that the checks after the loop can show that the refused ones
  // left it alone.
  ASSERT_TRUE(g.SetLayout({5, 6, 7}, 20, 30));
  const float nan = std::nanf("");
  struct Case {
    const char* name;
    TVector3 origin;
    int64_t width, height;
  };
  // Sizes are 64-bit so that the check sees the real value: 2^32 cut down to 32 bits would be 0.
  // Sides and total are limited separately, as 100000 by 1 fails on its side and 4096 by 4096 on
  // its 16777216 cells.
  const std::vector<Case> cases = {
      {"zero width", {0, 0, 0}, 0, 10},
      {"zero height", {0, 0, 0}, 10, 0},
      {"negative", {0, 0, 0}, -5, 10},
      {"huge side", {0, 0, 0}, 100000, 1},
      {"too many cells", {0, 0, 0}, 4096, 4096},
      {"32-bit overflow", {0, 0, 0}, int64_t{1} << 32, 1},
      {"origin not a number", {nan, 0, 0}, 10, 10},
      {"origin far out", {0, 0, 1e9f}, 10, 10},
  };
  testing::internal::CaptureStderr();
  for (const Case& c : cases) EXPECT_FALSE(g.SetLayout(c.origin, c.width, c.height)) << c.name;
  EXPECT_NE(testing::internal::GetCapturedStderr().find("CNavGrid: Refused"), std::string::npos);
  EXPECT_EQ(g.GetWidth(), 20);
  EXPECT_EQ(g.GetHeight(), 30);
  EXPECT_EQ(g.GetOrigin(), (TVector3{5, 6, 7})) << "a refused layout changes nothing";

  g.iWidth = -3;  // set behind the check's back
  testing::internal::CaptureStderr();
  // Allocation tests the size again by itself, as the fields can be written without SetLayout. It
  // leaves no nodes, so even a search from cell 0 to cell 0 fails.
  EXPECT_FALSE(g.AllocateNodes());
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(g.GetNodeCount(), 0);
  std::vector<int> path;
  EXPECT_FALSE(g.FindPath(1, -1, 0, 0, path, false));
}

TEST_F(NavArena, DroppingAgainFollowsTheGroundThatIsLeft) {
  CNavGrid& g = Build(4, 4);
  EXPECT_FLOAT_EQ(g.GetNode(Cell(1, 1))->position.z, 0.0f);
  // The first box is the floor. It is destroyed and its empty slot removed before the cells are
  // dropped again.
  boxes.front().reset();  // the floor falls away
  boxes.erase(boxes.begin());
  RaiseCell(2, 2, 0.5f);
  // Cells do not follow changes in the world by themselves; this call reads the ground anew.
  g.DropNodesToGround();
  EXPECT_NEAR(g.GetNode(Cell(2, 2))->position.z, 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(g.GetNode(Cell(1, 1))->position.z, 0.0f) << "no ground: the origin height";
}
