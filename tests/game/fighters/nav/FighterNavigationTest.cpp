// A real fighter led by its navigation script over the grid of a level
// floor made of terrain polygons, around a wall and a ledge.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "game/fighters/nav/NavGrid.h"
#include "game/fighters/scripts/ZubNavAI.h"
#include "support/FighterTestWorld.h"
#include "support/TerrainBox.h"

namespace {

class FighterNavigation : public FighterWorldTest {
protected:
  // The grid sits where every coordinate is positive, as arenas do.
  static constexpr float kX = 5.0f, kY = 5.0f;
  void TearDown() override {
    // The grid was built on the world and the octree was given plain pointers to the blocks, so
    // both go before the base class removes the world.
    grid.reset();
    blocks.clear();
    FighterWorldTest::TearDown();
  }
  // Covers the cells from (c0, r0) to (c1, r1) inclusive, reaching half a cell past the outer
  // centres. Block(10, 0, 10, 14, 3) spans x 14.5 to 15.5 and y 4.5 to 19.5.
  void Block(int c0, int r0, int c1, int r1, float top) {
    const TAabb b{{kX + c0 - 0.5f, kY + r0 - 0.5f, 0}, {kX + c1 + 0.5f, kY + r1 + 0.5f, top}};
    blocks.push_back(std::make_unique<CTerrainBox>(b));
    world->GetOctree()->Insert(blocks.back().get());
  }
  TVector3 At(int c, int r) const { return {kX + static_cast<float>(c), kY + static_cast<float>(r), 0}; }
  std::vector<std::unique_ptr<CTerrainBox>> blocks;
  std::unique_ptr<CNavGrid> grid;
};

}  // namespace

TEST_F(FighterNavigation, AFighterWalksTheGridAroundAWallAndALedge) {
  Block(10, 0, 10, 14, 3.0f);  // a wall over column 10, open from row 15
  Block(4, 8, 8, 12, 1.3f);    // a platform a ledge high
  // The blocks have to stand before this point, because the cells take their heights from the
  // ground when they are allocated.
  grid = std::make_unique<CNavGrid>(world.get());
  ASSERT_TRUE(grid->SetLayout({kX, kY, 0}, 20, 20));
  testing::internal::CaptureStderr();
  ASSERT_TRUE(grid->AllocateNodes());
  testing::internal::GetCapturedStderr();
  // Walkability spreads from the fighter's corner, so a walkable cell at (15, 5) proves that a way
  // round the wall exists.
  grid->FloodFromPoint(At(2, 2));
  ASSERT_FALSE(grid->GetNode(grid->FindNearestNode(At(6, 10)))->IsWalkable()) << "the ledge";
  ASSERT_FALSE(grid->GetNode(grid->FindNearestNode(At(10, 5)))->IsWalkable()) << "the wall";
  ASSERT_TRUE(grid->GetNode(grid->FindNearestNode(At(15, 5)))->IsWalkable()) << "round the wall";

  CSarvokAvatar* f = Standing(fightertest::Record(5, false), At(2, 2) + TVector3{0, 0, 0.1f});
  auto* nav = new CZubNavAI;
  nav->SetGrid(grid.get());
  f->SetBehaviour(nav);
  const TVector3 goal = At(15, 5);
  nav->MoveTo(goal);
  ASSERT_NE(nav->iState, CZubNavAI::kWalkStraight) << "the goal lies behind the wall";

  bool followed = false;
  float farthestRow = 0.0f;
  int steps = 0;
  // The limit of 1800 steps ends the loop if the fighter gets stuck; the distance checks after it
  // then fail.
  for (; steps < 30 * 60 && nav->iState != CZubNavAI::kArrived; ++steps) {
    Step(f, 1);
    followed = followed || nav->iState == CZubNavAI::kFollowPath;
    const TVector3 p = f->transform.origin;
    // Cells are one unit wide, so taking off kY turns the position into a row number.
    farthestRow = std::max(farthestRow, p.y - kY);
    const CGridNode* under = grid->GetNode(grid->FindNearestNode(p));
    EXPECT_TRUE(under->IsWalkable()) << "off the walkable cells at " << p.x << ", " << p.y;
  }
  EXPECT_TRUE(followed);
  const TVector3 p = f->transform.origin;
  EXPECT_NEAR(p.x, goal.x, 0.6f);
  EXPECT_NEAR(p.y, goal.y, 0.6f);
  // The wall fills rows 0 to 14, so a fighter that never got beyond 14 cannot have used the open
  // end.
  EXPECT_GT(farthestRow, 14.0f) << "round by the wall's open end";
}
